// The program's real sound device: its sink comes from a module of its own, which alone brings
// Qt Multimedia; against a PulseAudio server the test starts itself, with a null sink whose
// monitor the test records, what the mixer plays must arrive there.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <elf.h>
#include <link.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

// The shared libraries an executable file names as needed (its dynamic section's DT_NEEDED).
std::vector<std::string> NeededLibraries(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> needed;
  if (bytes.size() < sizeof(Elf64_Ehdr)) return needed;
  Elf64_Ehdr header;
  std::memcpy(&header, bytes.data(), sizeof header);
  std::vector<Elf64_Phdr> segments(header.e_phnum);
  if (header.e_phoff + segments.size() * sizeof(Elf64_Phdr) > bytes.size()) return needed;
  std::memcpy(segments.data(), bytes.data() + header.e_phoff, segments.size() * sizeof(Elf64_Phdr));
  // A virtual address of a loaded segment as an offset in the file.
  const auto offsetOf = [&segments](uint64_t address) -> uint64_t {
    for (const Elf64_Phdr& segment : segments)
      if (segment.p_type == PT_LOAD && address >= segment.p_vaddr && address < segment.p_vaddr + segment.p_filesz)
        return address - segment.p_vaddr + segment.p_offset;
    return 0;
  };
  for (const Elf64_Phdr& segment : segments) {
    if (segment.p_type != PT_DYNAMIC || segment.p_offset + segment.p_filesz > bytes.size()) continue;
    std::vector<Elf64_Dyn> entries(segment.p_filesz / sizeof(Elf64_Dyn));
    std::memcpy(entries.data(), bytes.data() + segment.p_offset, entries.size() * sizeof(Elf64_Dyn));
    uint64_t strings = 0;
    for (const Elf64_Dyn& entry : entries)
      if (entry.d_tag == DT_STRTAB) strings = offsetOf(entry.d_un.d_ptr);
    for (const Elf64_Dyn& entry : entries)
      if (entry.d_tag == DT_NEEDED && strings + entry.d_un.d_val < bytes.size())
        needed.emplace_back(bytes.data() + strings + entry.d_un.d_val);
  }
  return needed;
}

// Whether a shared object whose name contains part is loaded in this process.
bool Loaded(const char* part) {
  struct TSearch {
    const char* Part;
    bool Found;
  } search{part, false};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* wanted = static_cast<TSearch*>(data);
        if (info->dlpi_name && std::strstr(info->dlpi_name, wanted->Part)) wanted->Found = true;
        return 0;
      },
      &search);
  return search.Found;
}

// The program's libraries leave Qt Multimedia and the sound server's libraries out: the sink's
// module brings them with the first sound.
TEST_F(QtAudioOutTest, QtMultimediaComesWithTheSinkModuleNotWithTheProgram) {
  const std::vector<std::string> needed = NeededLibraries("/proc/self/exe");
  ASSERT_FALSE(needed.empty()) << "the executable's dynamic section was not read";
  EXPECT_NE(std::find(needed.begin(), needed.end(), "libQt6Widgets.so.6"), needed.end());
  for (const std::string& library : needed) {
    EXPECT_EQ(library.find("Multimedia"), std::string::npos) << library;
    EXPECT_EQ(library.find("pulse"), std::string::npos) << library;
  }
  TQtAudioOut out;
  std::string error;
  ASSERT_TRUE(out.LoadSink(&error)) << error;
  EXPECT_TRUE(error.empty());
  EXPECT_TRUE(Loaded("libQt6Multimedia")) << "the module brings Qt Multimedia";
  EXPECT_FALSE(out.IsOpen()) << "loading opens no device";
}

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
