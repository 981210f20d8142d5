// Event sounds on the main thread: asking for a key's sound with a scheme loaded (target: under
// 50 microseconds, the voice converted to 48 kHz included), and one 10 ms block of the mixer with
// six voices playing (target: under 0.2 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/SoundMixer.h"
#include "shell/sounds/SoundManager.h"
#include "tests/support/RecordingAudioOut.h"
#include "tests/support/RecordingSoundManagerHost.h"
#include "tools/SoundSchemeWriter.h"

namespace {

// A 30 ms key click as schemes carry them: 44.1 kHz, 16-bit mono.
std::string KeyClick() { return soundscheme::SineWav(44100, 1, 16, 44100 * 30 / 1000, 1800.0, 0.4); }

void BM_PlayEventSoundForAKeyWithAScheme(benchmark::State& state) {
  const std::filesystem::path scheme = std::filesystem::temp_directory_path() / "quillora-bench-keys.qsn";
  {
    std::ofstream out(scheme, std::ios::binary);
    out << soundscheme::Scheme({{"TYPE_KEY_A", KeyClick()}});
  }
  testsupport::TRecordingAudioOut device;
  testsupport::TRecordingSoundManagerHost host;
  TSoundManager manager(device, host);
  manager.Settings.SchemeFile = scheme.string();
  manager.LoadScheme();
  manager.HasSoundFor(12100);
  SetSoundManager(&manager);
  for (auto _ : state) {
    PlayEventSound(12100, 1);
    state.PauseTiming();
    device.PullUntilSilent();
    device.Samples.clear();
    state.ResumeTiming();
  }
  SetSoundManager(nullptr);
  std::filesystem::remove(scheme);
}
BENCHMARK(BM_PlayEventSoundForAKeyWithAScheme)->Unit(benchmark::kMicrosecond);

void BM_MixerBlockOfSixVoices(benchmark::State& state) {
  const std::string wav = soundscheme::SineWav(22050, 2, 16, 22050 * 20, 440.0, 0.1);  // 20 s each
  TSoundMixer mixer;
  int16_t block[480 * 2];
  for (auto _ : state) {
    if (mixer.PlayingCount() < 6) {
      state.PauseTiming();
      while (mixer.PlayingCount() < 6)
        mixer.Start(int32_t(mixer.PlayingCount()) + 1, reinterpret_cast<const uint8_t*>(wav.data()), wav.size(), 0, false);
      state.ResumeTiming();
    }
    mixer.Mix(block, 480);
    benchmark::DoNotOptimize(block);
  }
}
BENCHMARK(BM_MixerBlockOfSixVoices)->Unit(benchmark::kMicrosecond);

}  // namespace
