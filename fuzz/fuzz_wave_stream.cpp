// WAV files come from outside (custom sounds, scheme images): whatever the bytes hold, reading
// the header, the data and every sample, and mixing the sound, must stay inside the image.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/SoundMixer.h"
#include "platform/WaveStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly the input's size, so that any read past it is caught.
  const std::vector<uint8_t> image(data, data + size);
  TWaveStream wave(image.data(), image.size());
  if (wave.HasData()) {
    uint8_t buffer[256];
    wave.Seek(-7, 2);
    wave.Read(buffer, sizeof buffer);
    wave.Seek(3, 0);
    wave.Read(buffer, sizeof buffer);
    const size_t frames = wave.FrameCount();
    for (size_t frame = 0; frame < frames && frame < 4096; ++frame) {
      for (uint16_t channel = 0; channel < wave.Format().Channels; ++channel) wave.Sample16(frame, channel);
    }
    if (frames > 0) wave.Sample16(frames - 1, uint16_t(wave.Format().Channels - 1));
  }
  TSoundMixer mixer;
  mixer.Start(1, image.data(), image.size(), 0, false);
  int16_t block[480 * 2];
  for (int i = 0; i < 4 && mixer.Active(); ++i) mixer.Mix(block, 480);
  return 0;
}
