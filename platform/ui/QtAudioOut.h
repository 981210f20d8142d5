#pragma once
// The program's sound device: one Qt audio sink (PulseAudio or PipeWire underneath) in push
// mode, 48 kHz stereo 16-bit, fed from the mixer by a 10 ms timer on the main thread. It is
// opened by the first sound and closed after two seconds of silence; with no output device the
// program is silent (Start answers false).
#include <QObject>
#include <QTimer>

#include <memory>
#include <vector>

#include "platform/AudioOut.h"

class QAudioSink;
class QIODevice;

class TQtAudioOut final : public QObject, public IAudioOut {
public:
  TQtAudioOut();
  ~TQtAudioOut() override;

  bool Start(IAudioSource& source) override;
  bool IsOpen() const { return FSink != nullptr; }

  static constexpr int kBlockMs = 10;
  static constexpr int kCloseAfterSilenceMs = 2000;

private:
  void Feed();
  void Close();

  std::unique_ptr<QAudioSink> FSink;
  QIODevice* FDevice = nullptr;  // the sink's, while open
  IAudioSource* FSource = nullptr;
  QTimer FTimer;
  int FSilentMs = 0;
  std::vector<int16_t> FBlock;
};
