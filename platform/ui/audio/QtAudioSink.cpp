#include "platform/ui/QtAudioOut.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

#include "platform/SoundMixer.h"

namespace {

constexpr int kAudioOutFrameBytes = 4;  // stereo 16-bit

}  // namespace

TQtAudioOut::TQtAudioOut() {
  FTimer.setInterval(kBlockMs);
  FTimer.setTimerType(Qt::PreciseTimer);
  connect(&FTimer, &QTimer::timeout, this, [this] { Feed(); });
}

TQtAudioOut::~TQtAudioOut() { Close(); }

bool TQtAudioOut::Start(IAudioSource& source) {
  FSource = &source;
  FSilentMs = 0;
  if (FSink) return true;
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull()) return false;
  QAudioFormat format;
  format.setSampleRate(int(TSoundMixer::kRate));
  format.setChannelCount(2);
  format.setSampleFormat(QAudioFormat::Int16);
  if (!device.isFormatSupported(format)) return false;
  FSink = std::make_unique<QAudioSink>(device, format);
  // A tenth of a second buffered: enough for a late timer tick, short enough for key clicks.
  FSink->setBufferSize(int(TSoundMixer::kRate) / 10 * kAudioOutFrameBytes);
  FDevice = FSink->start();
  if (!FDevice || FSink->error() != QAudio::NoError) {
    Close();
    return false;
  }
  Feed();
  FTimer.start();
  return true;
}

void TQtAudioOut::Feed() {
  if (!FSink || !FDevice || !FSource) return;
  if (FSink->error() != QAudio::NoError && FSink->error() != QAudio::UnderrunError) {
    Close();
    return;
  }
  const bool active = FSource->Active();
  FSilentMs = active ? 0 : FSilentMs + kBlockMs;
  if (FSilentMs >= kCloseAfterSilenceMs) {
    Close();
    return;
  }
  const qsizetype frames = FSink->bytesFree() / kAudioOutFrameBytes;
  if (frames <= 0) return;
  FBlock.assign(size_t(frames) * 2, 0);
  FSource->Mix(FBlock.data(), size_t(frames));
  FDevice->write(reinterpret_cast<const char*>(FBlock.data()), frames * kAudioOutFrameBytes);
}

void TQtAudioOut::Close() {
  FTimer.stop();
  if (FSink) FSink->stop();
  FSink.reset();
  FDevice = nullptr;
}
