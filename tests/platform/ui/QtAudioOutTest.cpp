// The program's real sound device against a PulseAudio server the test starts itself, with a
// null sink whose monitor the test records: what the mixer plays must arrive there.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/SoundMixer.h"
#include "platform/ui/QtAudioOut.h"
#include "support/TestSupport.h"
#include "tools/SoundSchemeWriter.h"

namespace {

class QtAudioOutTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "tests";
    static char* argv[] = {name, nullptr};
    if (!qGuiApp) new QGuiApplication(argc, argv);
  }

  void TearDown() override {
    for (QProcess* process : {&Recorder, &Server}) {
      if (process->state() == QProcess::NotRunning) continue;
      process->terminate();
      if (!process->waitForFinished(5000)) {
        process->kill();
        process->waitForFinished(5000);
      }
    }
  }

  // Pumps events until done() or the deadline; done()'s answer.
  template <class F>
  static bool Until(F done, int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    while (!done() && !deadline.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(5);
    }
    return done();
  }

  testsupport::TempDir Home;
  QProcess Server;
  QProcess Recorder;
};

TEST_F(QtAudioOutTest, ASoundReachesTheSinkOfAPulseAudioServer) {
  const QString pulseaudio = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
  const QString parec = QStandardPaths::findExecutable(QStringLiteral("parec"));
  if (pulseaudio.isEmpty() || parec.isEmpty()) GTEST_SKIP() << "pulseaudio and pulseaudio-utils are not installed";
  // The server, its socket and the client's look-up all in the test process's private runtime
  // folder (tests/support/TestMain.cpp).
  ASSERT_NE(std::getenv("XDG_RUNTIME_DIR"), nullptr);
  const std::filesystem::path socket = std::filesystem::path(std::getenv("XDG_RUNTIME_DIR")) / "pulse" / "native";
  Server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  Server.setStandardOutputFile(QProcess::nullDevice());
  Server.start(pulseaudio, {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                            QStringLiteral("--use-pid-file=no"), QStringLiteral("--log-level=error"), QStringLiteral("--enable-memfd=no"),
                            QStringLiteral("--load=module-null-sink sink_name=quillora_test"),
                            QStringLiteral("--load=module-native-protocol-unix"),
                            QStringLiteral("--load=module-always-sink")});
  ASSERT_TRUE(Server.waitForStarted(10000));
  ASSERT_TRUE(Until([&] { return std::filesystem::exists(socket); }, 20000)) << "the PulseAudio server did not start";

  const QString recording = QString::fromStdString((Home / "monitor.raw").string());
  Recorder.setStandardOutputFile(recording);
  Recorder.start(parec, {QStringLiteral("-d"), QStringLiteral("quillora_test.monitor"), QStringLiteral("--raw"),
                         QStringLiteral("--format=s16le"), QStringLiteral("--rate=48000"), QStringLiteral("--channels=2")});
  ASSERT_TRUE(Recorder.waitForStarted(10000));
  // The recorder is connected once it has written its first silence.
  ASSERT_TRUE(Until([&] { return QFile(recording).size() > 0; }, 20000)) << "parec recorded nothing";

  const std::string wav = soundscheme::SineWav(22050, 1, 16, 22050 / 2, 440.0, 0.5);  // half a second
  TSoundMixer mixer;
  ASSERT_EQ(mixer.Start(1, reinterpret_cast<const uint8_t*>(wav.data()), wav.size(), 0, false), TSoundMixer::TStart::Started);
  TQtAudioOut out;
  ASSERT_TRUE(out.Start(mixer)) << "no output device through the PulseAudio server";
  ASSERT_TRUE(Until([&] { return !mixer.Active(); }, 20000)) << "the sound never finished playing";
  // What is still in the device's buffer reaches the sink too; the recording holds it a little
  // later, so wait for loud samples rather than for a time.
  size_t loud = 0;
  Until(
      [&] {
        QFile file(recording);
        if (!file.open(QIODevice::ReadOnly)) return false;
        const QByteArray bytes = file.readAll();
        const auto* samples = reinterpret_cast<const int16_t*>(bytes.constData());
        loud = 0;
        for (qsizetype i = 0; i < bytes.size() / 2; ++i) loud += std::abs(int(samples[i])) > 4000;
        return loud > 20000;  // a 440 Hz sine at half scale: most of 48,000 stereo samples
      },
      20000);
  EXPECT_GT(loud, 20000u);
  // After two seconds of silence the device is closed.
  EXPECT_TRUE(Until([&] { return !out.IsOpen(); }, 20000));
}

}  // namespace
