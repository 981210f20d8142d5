// The first start on a screen of its own size: the main window takes its share of that screen
// (two thirds each way), not of a screen assumed to be 1024 x 768.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>

#include <cstdlib>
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

}  // namespace
