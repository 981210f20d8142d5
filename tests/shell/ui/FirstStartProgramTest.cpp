// The first start on a screen of its own size: the main window takes its share of that screen
// (two thirds each way), not of a screen assumed to be 1024 x 768; maximised, it fills the screen
// even where no window manager maximises it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/MessageServices.h"
#include "core/Options.h"
#include "core/ScriptedMessagePresenter.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/Startup.h"
#include "support/TestSupport.h"

namespace {

TEST(FirstStartProgramTest, TheMainWindowTakesTwoThirdsOfTheRealScreen) {
  testsupport::TempDir home;
  testsupport::UseAsHome(home);
  const std::string screens = (home / "screens.json").string();
  std::ofstream(screens) << R"({"screens": [{"name": "wide", "x": 0, "y": 0, "width": 1280, "height": 800,)"
                         << R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
  const char* saved = std::getenv("QT_QPA_PLATFORM");
  const std::string savedPlatform = saved ? saved : "offscreen";
  setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens).c_str(), 1);
  {
    auto app = std::make_unique<QApplication>(testsupport::gArgc, testsupport::gArgv);
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1280, 800));
    TScriptedMessagePresenter presenter;
    ASSERT_TRUE(Startup({"-dls", "-dss"}));
    SetMessagePresenter(&presenter);
    // The stored normal size, and the window's own while it is not maximised.
    EXPECT_EQ(Options().Internal.MainWndCx, 1280 * 4 / 6);
    EXPECT_EQ(Options().Internal.MainWndCy, 800 * 4 / 6);
    const QRect normal = MainForm().normalGeometry().isValid() ? MainForm().normalGeometry() : MainForm().geometry();
    EXPECT_EQ(normal.width(), 1280 * 4 / 6);
    EXPECT_EQ(normal.height(), 800 * 4 / 6);
    SetMessagePresenter(nullptr);
    Shutdown();
  }
  setenv("QT_QPA_PLATFORM", savedPlatform.c_str(), 1);
}

// An X server of its own without a window manager (Xvfb, left out when it is not installed):
// its number, and the server ended with the object.
class TBareXServer {
public:
  TBareXServer() {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return;
    const std::string fd = std::to_string(pipeFds[1]);
    FPid = fork();
    if (FPid == 0) {
      close(pipeFds[0]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp", nullptr);
      _exit(127);
    }
    close(pipeFds[1]);
    std::string number;
    char c = 0;
    while (FPid > 0 && read(pipeFds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
    close(pipeFds[0]);
    if (!number.empty()) Display = ":" + number;
  }
  ~TBareXServer() {
    if (FPid <= 0) return;
    kill(FPid, SIGTERM);
    waitpid(FPid, nullptr, 0);
  }
  std::string Display;

private:
  pid_t FPid = -1;
};

// Where no window manager maximises the main window of a first start, it takes the screen's
// work area itself (it stayed at two thirds of the screen). The program runs on the X server
// in a process of its own: this test binary again, running only the test below.
TEST(FirstStartProgramTest, WithoutAWindowManagerTheFirstWindowStillFillsTheScreen) {
  if (!std::filesystem::exists("/usr/bin/Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  TBareXServer server;
  ASSERT_FALSE(server.Display.empty()) << "Xvfb starts";
  const pid_t child = fork();
  if (child == 0) {
    setenv("QUILLORA_BARE_X_DISPLAY", server.Display.c_str(), 1);
    // The X libraries' own string reads are outside the program's code.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    execl("/proc/self/exe", "tests_shell_ui", "--gtest_filter=FirstStartProgramTest.OnABareXServer*", nullptr);
    _exit(127);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run on the bare X server failed";
}

// Run by the test above, in a process of its own.
TEST(FirstStartProgramTest, OnABareXServerTheFirstWindowFillsTheScreen) {
  const char* display = std::getenv("QUILLORA_BARE_X_DISPLAY");
  if (!display) GTEST_SKIP() << "run by WithoutAWindowManagerTheFirstWindowStillFillsTheScreen";
  testsupport::TempDir home;
  testsupport::UseAsHome(home);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  setenv("DISPLAY", display, 1);
  auto app = std::make_unique<QApplication>(testsupport::gArgc, testsupport::gArgv);
  ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1280, 800));
  TScriptedMessagePresenter presenter;
  ASSERT_TRUE(Startup({"-dls", "-dss"}));
  SetMessagePresenter(&presenter);
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&MainForm()));
  QTest::qWait(200);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect frame = MainForm().frameGeometry();
  EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
  EXPECT_GE(frame.width(), area.width() * 9 / 10) << frame.width();
  EXPECT_GE(frame.height(), area.height() * 9 / 10) << frame.height();
  SetMessagePresenter(nullptr);
  Shutdown();
}

}  // namespace
