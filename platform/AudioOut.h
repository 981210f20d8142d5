#pragma once
// The sound device as the program's mixer sees it: 48 kHz stereo 16-bit frames pulled from a
// source. The program's output is one long-lived Qt audio sink (platform/ui/QtAudioOut); tests
// put a recording output in its place.
#include <cstddef>
#include <cstdint>

class IAudioSource {
public:
  virtual ~IAudioSource() = default;
  // Fills frames interleaved stereo frames (silence where nothing plays).
  virtual void Mix(int16_t* interleaved, size_t frames) = 0;
  // Something is still playing.
  virtual bool Active() const = 0;
};

class IAudioOut {
public:
  virtual ~IAudioOut() = default;
  // Makes sure the device is pulling from the source (opening it when it was closed); false
  // when there is no output device.
  virtual bool Start(IAudioSource& source) = 0;
};
