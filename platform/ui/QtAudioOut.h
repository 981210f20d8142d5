#pragma once
// The program's sound device: a Qt audio sink (PulseAudio or PipeWire underneath), 48 kHz stereo
// 16-bit, opened by the first sound and closed after two seconds of silence. The sink lives in a
// module of its own (platform/ui/audio, the only code linking Qt Multimedia), which the first
// sound loads: the program's start maps neither Qt Multimedia nor the sound server's libraries.
// With no output device, or when the module cannot be loaded (said once on the error output),
// the program is silent: Start answers false.
#include <memory>
#include <string>

#include "platform/AudioOut.h"

// What the sound module makes: the sink behind the program's sound device.
class IAudioSinkOut : public IAudioOut {
public:
  // The device is open (a sound is playing or has just ended).
  virtual bool IsOpen() const = 0;
};

// The module's entry point: a new sink, which the caller owns.
using TMakeAudioSinkOut = IAudioSinkOut* (*)();
inline constexpr const char kMakeAudioSinkOutName[] = "QuilloraMakeAudioSinkOut";

class TQtAudioOut final : public IAudioOut {
public:
  TQtAudioOut();
  ~TQtAudioOut() override;

  bool Start(IAudioSource& source) override;
  bool IsOpen() const { return FSink && FSink->IsOpen(); }
  // Loads the module and makes the sink, once; false (error saying why) when it cannot.
  bool LoadSink(std::string* error = nullptr);

  static constexpr int kBlockMs = 10;
  static constexpr int kCloseAfterSilenceMs = 2000;

private:
  std::unique_ptr<IAudioSinkOut> FSink;
  bool FLoadTried = false;
  std::string FLoadError;
};
