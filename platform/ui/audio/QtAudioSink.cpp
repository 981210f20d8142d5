/*
 * Turns a sound source into a stream: each timer tick measures the free room in the open sink,
 * lets the source mix that many frames and writes them. Start opens the default output and feeds
 * it once before the timer runs, so the first sound does not wait for a tick. Feed closes the sink
 * on a device error or after enough idle ticks in a row, and a later Start opens a new one.
 */
#include "platform/ui/audio/QtAudioSink.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

#include "platform/SoundMixer.h"

namespace {

constexpr int kAudioOutFrameBytes = 4;  // stereo 16-bit

}  // namespace

TQtAudioSink::TQtAudioSink() {
  FTimer.setInterval(TQtAudioOut::kBlockMs);
  FTimer.setTimerType(Qt::PreciseTimer);
  connect(&FTimer, &QTimer::timeout, this, [this] { Feed(); });
}

TQtAudioSink::~TQtAudioSink() { Close(); }

bool TQtAudioSink::Start(IAudioSource& source) {
  FSource = &source;
  FSilentMs = 0;
  // A sink still open just takes the new source, and with the silence count back at 0 it is not
  // closed under the new sound.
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

void TQtAudioSink::Feed() {
  if (!FSink || !FDevice || !FSource) return;
  // An underrun only means the buffer ran dry, which the write below cures; other errors end the
  // sink.
  if (FSink->error() != QAudio::NoError && FSink->error() != QAudio::UnderrunError) {
    Close();
    return;
  }
  const bool active = FSource->Active();
  FSilentMs = active ? 0 : FSilentMs + TQtAudioOut::kBlockMs;
  if (FSilentMs >= TQtAudioOut::kCloseAfterSilenceMs) {
    Close();
    return;
  }
  // Whole frames only: 19200 free bytes make 4800 frames, so 9600 samples in the block.
  const qsizetype frames = FSink->bytesFree() / kAudioOutFrameBytes;
  if (frames <= 0) return;
  FBlock.assign(size_t(frames) * 2, 0);
  FSource->Mix(FBlock.data(), size_t(frames));
  FDevice->write(reinterpret_cast<const char*>(FBlock.data()), frames * kAudioOutFrameBytes);
}

void TQtAudioSink::Close() {
  FTimer.stop();
  if (FSink) FSink->stop();
  FSink.reset();
  FDevice = nullptr;
}

// The module's entry point, looked up by name when the program loads it.
extern "C" __attribute__((visibility("default"))) IAudioSinkOut* QuilloraMakeAudioSinkOut() { return new TQtAudioSink; }
