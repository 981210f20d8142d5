// The program itself killed after its Safe Copy timer wrote a copy: the quillora binary runs on
// Qt's VNC platform, a document is opened from its command line, text is typed through the VNC
// connection as a user's key presses, the timer's round writes the Safe Copy, more is typed and
// the process is killed. The next start asks whether to restore, and Yes brings back what was
// typed before the round.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QTimer>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "ProgramTestSupport.h"
#include "core/DataLocations.h"
#include "core/Messages.h"
#include "core/ui/MessageDlgForm.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/Startup.h"
#include "support/TestSupport.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using testsupport::gArgc;
using testsupport::gArgv;

// A port nobody listens on now.
int FreePort() {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(s);
  return ntohs(address.sin_port);
}

// The keyboard of a VNC viewer: connects without a password and sends key presses.
class TVncKeyboard {
public:
  ~TVncKeyboard() {
    if (FSocket >= 0) ::close(FSocket);
  }
  // Tries until the server answers the handshake or the time is up.
  bool Connect(int port, std::chrono::seconds patience) {
    const auto end = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < end) {
      if (TryConnect(port)) return true;
      std::this_thread::sleep_for(200ms);
    }
    return false;
  }
  void Type(const std::string& text) {
    for (const char c : text) {
      Key(static_cast<uint32_t>(static_cast<unsigned char>(c)), true);
      Key(static_cast<uint32_t>(static_cast<unsigned char>(c)), false);
      std::this_thread::sleep_for(20ms);
    }
  }

private:
  bool TryConnect(int port) {
    if (FSocket >= 0) ::close(FSocket);
    FSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(FSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return false;
    timeval timeout{5, 0};
    ::setsockopt(FSocket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    std::string version;
    if (!Read(12, version) || version.rfind("RFB 003.", 0) != 0) return false;
    if (version == "RFB 003.003\n") {
      // The server names the security type: none.
      std::string type;
      if (!Write(version) || !Read(4, type) || type != std::string("\0\0\0\x01", 4)) return false;
    } else {
      std::string count, types, result;
      if (!Write("RFB 003.008\n")) return false;
      if (!Read(1, count) || count[0] == 0 || !Read(static_cast<uint8_t>(count[0]), types)) return false;
      if (types.find('\x01') == std::string::npos || !Write(std::string(1, '\x01'))) return false;  // no password
      if (!Read(4, result) || result != std::string(4, '\0')) return false;
    }
    if (!Write(std::string(1, '\x01'))) return false;  // shared
    std::string init, nameLength, name;
    if (!Read(20, init) || !Read(4, nameLength)) return false;
    const uint32_t length = static_cast<uint8_t>(nameLength[3]) | static_cast<uint8_t>(nameLength[2]) << 8;
    return Read(length, name);
  }
  void Key(uint32_t keysym, bool down) {
    std::string message = {'\x04', down ? '\x01' : '\x00', '\0', '\0'};
    for (const int shift : {24, 16, 8, 0}) message += static_cast<char>((keysym >> shift) & 0xFF);
    Write(message);
  }
  bool Read(size_t count, std::string& out) {
    out.clear();
    char buffer[256];
    while (out.size() < count) {
      const ssize_t n = ::recv(FSocket, buffer, std::min(sizeof buffer, count - out.size()), 0);
      if (n <= 0) return false;
      out.append(buffer, static_cast<size_t>(n));
    }
    return true;
  }
  bool Write(const std::string& bytes) {
    return ::send(FSocket, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }
  int FSocket = -1;
};

// Another process holds the file locked (an open document keeps its file so).
bool DocumentFileLocked(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  const bool held = ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
  ::close(fd);
  return held;
}

// The Safe Copy files the program of this home writes, with their contents. (The folder is
// named here rather than asked of this process, which keeps the folders of its first home.)
std::vector<std::string> SafeCopyContents(const fs::path& home) {
  std::vector<std::string> contents;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(home / ".local/share/Quillora/SafeCopies", error))
    if (entry.path().extension() == ".qad") contents.push_back(testsupport::ReadFileBytes(entry.path()));
  return contents;
}

class SafeCopyProgramTest : public ::testing::Test {
protected:
  void SetUp() override {
    testsupport::UseAsHome(home);
    // Safe Copies every minute, the shortest interval there is.
    testsupport::WriteFileBytes(home / "settings.ini", "[\\Software\\Quillora Word Processor\\LoadSave]\nAutoSave=1\n");
    testsupport::WriteFileBytes(home / "a.rtf", "{\\rtf1 Alpha\\par}");
  }
  void TearDown() override {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
  // Starts the program on the VNC platform with the document.
  bool Launch(int port) {
    const std::string binary = std::string(QUILLORA_TEST_OUTPUT_DIR) + "/app/quillora";
    std::vector<std::string> args = {binary, "-lsi", "-sfn", (home / "settings.ini").string(), "-dss", (home / "a.rtf").string()};
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable)
      if (std::string(*variable).rfind("QT_QPA_PLATFORM=", 0) != 0) environment.emplace_back(*variable);
    environment.push_back("QT_QPA_PLATFORM=vnc:size=800x600:port=" + std::to_string(port));
    std::vector<char*> argv, envp;
    for (std::string& arg : args) argv.push_back(arg.data());
    for (std::string& variable : environment) envp.push_back(variable.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    return posix_spawn(&pid, binary.c_str(), nullptr, nullptr, argv.data(), envp.data()) == 0;
  }

  testsupport::TempDir home;
  pid_t pid = -1;
};

TEST_F(SafeCopyProgramTest, TheTimersCopyOutlivesAKillAndTheNextStartRestoresIt) {
  const int port = FreePort();
  ASSERT_TRUE(Launch(port));
  TVncKeyboard keyboard;
  ASSERT_TRUE(keyboard.Connect(port, 120s));
  // The document window takes the keys once the document is open, which holds its file locked.
  bool open = false;
  for (int waited = 0; waited < 600 && !open; ++waited) {
    open = DocumentFileLocked(home / "a.rtf");
    if (!open) std::this_thread::sleep_for(100ms);
  }
  ASSERT_TRUE(open);
  std::this_thread::sleep_for(3s);
  // The timer's first round comes a minute after the start. Keys that came before the window
  // had the focus are lost: then they are typed once more.
  std::vector<std::string> copies;
  for (int attempt = 0; attempt < 2 && copies.empty(); ++attempt) {
    keyboard.Type("Typed ");
    for (int waited = 0; waited < 100 && copies.empty(); ++waited) {
      std::this_thread::sleep_for(1s);
      copies = SafeCopyContents(home.Path());
      std::erase_if(copies, [](const std::string& copy) { return copy.find("Typed") == std::string::npos; });
    }
  }
  ASSERT_EQ(copies.size(), 1u) << "no Safe Copy with the typed text";
  keyboard.Type("More ");
  std::this_thread::sleep_for(1s);
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  pid = -1;

  // The next start, in this process: the question, and Yes restores.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(gArgc, gArgv);
  programtest::TYesToNextMessageBox answer;
  // This process found its folders under the home of an earlier test: they are found again.
  InitProgramLocation();
  ASSERT_TRUE(Startup({"-dls", "-dss"}));
  EXPECT_EQ(answer.Asked, "Quillora has found Safe Copies (1). Restore documents?");
  TDocDispatcher* documents = DocDispatcherInstance();
  ASSERT_NE(documents, nullptr);
  ASSERT_EQ(documents->DocCount(), 1);
  const TOpenDoc& restored = *documents->Docs()[0];
  const TPar* first = restored.Doc->ParAt(0);
  ASSERT_NE(first, nullptr);
  const std::string text(reinterpret_cast<const char*>(first->CharCodes().Data()), static_cast<size_t>(first->CharCount()));
  // What was typed before the round, once or twice, before the document's own text.
  EXPECT_TRUE(text.rfind("Typed Alpha", 0) == 0 || text.rfind("Typed Typed Alpha", 0) == 0) << text;
  EXPECT_EQ(text.find("More"), std::string::npos);
  EXPECT_EQ(restored.Doc->FileName, home / "a.rtf");
  Shutdown();
}

}  // namespace
