#pragma once
// The sound device replaced by a recorder: it says whether a device is there, and the test pulls
// the mixed 48 kHz stereo frames as the device would, keeping every sample pulled.
#include <cstdint>
#include <vector>

#include "platform/AudioOut.h"

namespace testsupport {

class TRecordingAudioOut final : public IAudioOut {
public:
  bool DeviceAvailable = true;
  int Starts = 0;
  IAudioSource* Source = nullptr;
  std::vector<int16_t> Samples;  // interleaved stereo, in the order pulled

  bool Start(IAudioSource& source) override {
    ++Starts;
    if (!DeviceAvailable) return false;
    Source = &source;
    return true;
  }

  // Pulls frames (silence when nothing started the device).
  void Pull(size_t frames) {
    std::vector<int16_t> block(frames * 2, 0);
    if (Source) Source->Mix(block.data(), frames);
    Samples.insert(Samples.end(), block.begin(), block.end());
  }
  // Pulls 10 ms blocks until nothing plays; the frames pulled.
  size_t PullUntilSilent(size_t maxFrames = 48000 * 10) {
    size_t pulled = 0;
    while (Source && Source->Active() && pulled < maxFrames) {
      Pull(480);
      pulled += 480;
    }
    return pulled;
  }
  // The frames pulled so far holding sound (any sample not 0).
  size_t AudibleFrames() const {
    size_t frames = 0;
    for (size_t i = 0; i + 1 < Samples.size(); i += 2) frames += Samples[i] != 0 || Samples[i + 1] != 0;
    return frames;
  }
};

}  // namespace testsupport
