#pragma once
// Writing data plugins and sound schemes, for the scheme generator, the tests and the fuzz
// seeds (the program itself only reads them): elements, a plugin file's bytes, sine-wave WAV
// images and zlib-compressed WAVE elements.
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace soundscheme {

inline std::string LE16(uint16_t value) { return {char(value & 0xFF), char(value >> 8)}; }
inline std::string LE32(uint32_t value) {
  return {char(value & 0xFF), char((value >> 8) & 0xFF), char((value >> 16) & 0xFF), char(value >> 24)};
}

// One element: Size, kind, name length, name, data.
inline std::string Element(const std::string& name, const std::string& data, uint8_t kind = 0) {
  return LE32(uint32_t(2 + name.size() + data.size())) + char(kind) + char(name.size()) + name + data;
}

inline std::string Plugin(uint32_t signature, const std::string& elements) { return LE32(signature) + elements; }

inline constexpr uint32_t kSchemeSignature = 0xAFE54C04u;

// A RIFF WAVE image of PCM samples as given (bytes already in the sample format).
inline std::string WavImage(uint16_t formatTag, uint16_t channels, uint32_t rate, uint16_t bits, const std::string& data) {
  const uint16_t blockAlign = uint16_t(channels * bits / 8);
  std::string fmt = LE16(formatTag) + LE16(channels) + LE32(rate) + LE32(rate * blockAlign) + LE16(blockAlign) + LE16(bits);
  std::string body = "WAVE" + std::string("fmt ") + LE32(uint32_t(fmt.size())) + fmt + "data" + LE32(uint32_t(data.size())) + data;
  if (data.size() % 2) body += '\0';
  return "RIFF" + LE32(uint32_t(body.size())) + body;
}

// frames of a sine wave of the given frequency and peak (0..1) as PCM of 8 or 16 bits.
inline std::string SineWav(uint32_t rate, uint16_t channels, uint16_t bits, uint32_t frames, double frequency,
                           double peak = 0.5) {
  std::string data;
  for (uint32_t i = 0; i < frames; ++i) {
    const double value = peak * std::sin(2 * M_PI * frequency * double(i) / double(rate));
    for (uint16_t c = 0; c < channels; ++c) {
      if (bits == 8) {
        data += char(uint8_t(std::lround(128 + 127 * value)));
      } else {
        data += LE16(uint16_t(int16_t(std::lround(32767 * value))));
      }
    }
  }
  return WavImage(1, channels, rate, bits, data);
}

inline std::string Deflate(const std::string& bytes) {
  uLongf size = compressBound(uLong(bytes.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                uLong(bytes.size()), 9) != Z_OK) {
    throw std::runtime_error("zlib compression failed");
  }
  out.resize(size);
  return out;
}

// A SOUND element naming an event and carrying a WAV image.
inline std::string Sound(const std::string& event, const std::string& wav) {
  return Element("SOUND", Element("EVENT", event) + Element("WAVE", Deflate(wav)));
}

// A scheme file of (event name, WAV image) pairs, in order.
inline std::string Scheme(const std::vector<std::pair<std::string, std::string>>& sounds) {
  std::string elements;
  for (const auto& [event, wav] : sounds) elements += Sound(event, wav);
  return Plugin(kSchemeSignature, elements);
}

}  // namespace soundscheme
