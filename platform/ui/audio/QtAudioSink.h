#pragma once
// The sink behind the program's sound device: one Qt audio sink (PulseAudio or PipeWire
// underneath) in push mode, 48 kHz stereo 16-bit, fed from the mixer by a 10 ms timer on the main
// thread. It is opened by the first sound and closed after two seconds of silence; with no output
// device Start answers false. It is built as a module of its own, the only code that links Qt
// Multimedia (platform/ui/QtAudioOut loads it at the first sound).
#include <QObject>
#include <QTimer>

#include <memory>
#include <vector>

#include "platform/ui/QtAudioOut.h"

class QAudioSink;
class QIODevice;

class TQtAudioSink final : public QObject, public IAudioSinkOut {
public:
  TQtAudioSink();
  ~TQtAudioSink() override;

  bool Start(IAudioSource& source) override;
  bool IsOpen() const override { return FSink != nullptr; }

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
