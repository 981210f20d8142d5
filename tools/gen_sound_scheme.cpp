// Writes a sound scheme (.qsn) of sine-wave sounds, for tests and for trying the Sounds dialog:
//   gen_sound_scheme OUT.qsn EVENT=FREQUENCY[:MILLISECONDS[:RATE[:BITS[:CHANNELS]]]] ...
// for example gen_sound_scheme keys.qsn TYPE_KEY_A=440 TYPE_DEFAULTKEY=660:30 WARNINGMSG=880:200:22050:8
// Each sound is a PCM WAV image at half of full scale (default 50 ms, 48 kHz, 16-bit, mono).
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tools/SoundSchemeWriter.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: gen_sound_scheme OUT.qsn EVENT=FREQUENCY[:MS[:RATE[:BITS[:CHANNELS]]]] ...\n";
    return 2;
  }
  std::vector<std::pair<std::string, std::string>> sounds;
  for (int i = 2; i < argc; ++i) {
    const std::string argument = argv[i];
    const size_t equals = argument.find('=');
    if (equals == std::string::npos || equals == 0) {
      std::cerr << "gen_sound_scheme: no EVENT=FREQUENCY in \"" << argument << "\"\n";
      return 2;
    }
    std::vector<double> values{0, 50, 48000, 16, 1};
    std::stringstream fields(argument.substr(equals + 1));
    std::string field;
    for (size_t n = 0; n < values.size() && std::getline(fields, field, ':'); ++n) values[n] = std::atof(field.c_str());
    const auto rate = uint32_t(values[2]);
    const auto bits = uint16_t(values[3]);
    const auto channels = uint16_t(values[4]);
    if (values[0] <= 0 || values[1] <= 0 || rate < 8000 || rate > 192000 || (bits != 8 && bits != 16) || channels < 1 ||
        channels > 8) {
      std::cerr << "gen_sound_scheme: bad sound \"" << argument << "\"\n";
      return 2;
    }
    const auto frames = uint32_t(values[1] * rate / 1000);
    sounds.emplace_back(argument.substr(0, equals), soundscheme::SineWav(rate, channels, bits, frames, values[0]));
  }
  std::ofstream out(argv[1], std::ios::binary);
  const std::string bytes = soundscheme::Scheme(sounds);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  if (!out.flush()) {
    std::cerr << "gen_sound_scheme: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
