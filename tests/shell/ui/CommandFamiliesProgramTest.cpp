// The window and view commands and the background work in the real program: tiling the
// document windows, and the emergency close of a document whose sensitive operation failed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <cstdlib>

#include "core/Options.h"
#include "core/ScriptedMessagePresenter.h"
#include "core/MessageServices.h"
#include "document/Doc.h"
#include "document/DocHost.h"
#include "document/view/DocView.h"
#include "shell/CommandDispatcher.h"
#include "shell/DocDispatcher.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/Startup.h"
#include "support/TestSupport.h"

namespace {

int gArgc = 1;
char gName[] = "tests";
char* gArgv[] = {gName, nullptr};

class CommandFamiliesProgramTest : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    testsupport::UseAsHome(home);
    app = std::make_unique<QApplication>(gArgc, gArgv);
    ASSERT_TRUE(Startup({"-dls", "-dss"}));
    SetMessagePresenter(&presenter);
    MainForm().resize(1000, 700);
    MainForm().show();
    QTest::qWait(50);
  }
  void TearDown() override {
    SetMessagePresenter(nullptr);
    Shutdown();
    app.reset();
  }
  TDocDispatcher& Documents() { return *DocDispatcherInstance(); }

  testsupport::TempDir home;
  std::unique_ptr<QApplication> app;
  TScriptedMessagePresenter presenter;
};

TEST_F(CommandFamiliesProgramTest, TilingPutsTheWindowsSideBySideWithoutOverlap) {
  CommandDispatcher().ExecuteCommand(100);
  CommandDispatcher().ExecuteCommand(100);
  const int count = Documents().DocCount();
  ASSERT_GE(count, 2);
  for (const bool vertical : {true, false}) {
    CommandDispatcher().ExecuteCommand(vertical ? 90040 : 90020);
    QTest::qWait(20);
    const QList<QMdiSubWindow*> windows = MainForm().MdiArea().subWindowList();
    ASSERT_EQ(windows.size(), count);
    const QRect area = MainForm().MdiArea().viewport()->rect();
    int64_t covered = 0;
    for (int i = 0; i < windows.size(); ++i) {
      EXPECT_FALSE(windows[i]->isMaximized());
      EXPECT_TRUE(area.contains(windows[i]->geometry())) << vertical;
      covered += static_cast<int64_t>(windows[i]->width()) * windows[i]->height();
      for (int j = i + 1; j < windows.size(); ++j)
        EXPECT_FALSE(windows[i]->geometry().intersects(windows[j]->geometry())) << vertical << i << j;
    }
    // The sub-windows may round their sizes a little.
    EXPECT_GT(covered, static_cast<int64_t>(area.width()) * area.height() * 98 / 100);
    if (vertical) {
      QImage shot = MainForm().grab().toImage();
      EXPECT_TRUE(shot.save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/tiled-windows.png")));
    }
  }
  // Minimise all and undo it through the menu's enabled states.
  EXPECT_FALSE(CommandDispatcher().IsCommandEnabled(90080));
  CommandDispatcher().ExecuteCommand(90060);
  for (QMdiSubWindow* window : MainForm().MdiArea().subWindowList()) EXPECT_TRUE(window->isMinimized());
  ASSERT_TRUE(CommandDispatcher().IsCommandEnabled(90080));
  CommandDispatcher().ExecuteCommand(90080);
  for (QMdiSubWindow* window : MainForm().MdiArea().subWindowList()) EXPECT_FALSE(window->isMinimized());
}

TEST_F(CommandFamiliesProgramTest, AFailedSensitiveOperationClosesItsDocumentFromTheEventLoop) {
  CommandDispatcher().ExecuteCommand(100);
  const int count = Documents().DocCount();
  ASSERT_GE(count, 1);
  TDoc* doc = Documents().ActiveDoc();
  ASSERT_NE(doc, nullptr);
  presenter.Click(mbkOK);
  OpenDocList().SensitiveOperationFailed(*doc, "broken");
  EXPECT_EQ(Documents().DocCount(), count) << "closed only once the failed operation has unwound";
  // The event loop waits for events: the idle pass runs.
  QEventLoop loop;
  QTimer::singleShot(200, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_EQ(Documents().DocCount(), count - 1);
  ASSERT_FALSE(presenter.Shown.empty());
  EXPECT_NE(presenter.Shown[0].Text.find("raised while executing sensitive operation"), std::string::npos);
  EXPECT_FALSE(MainForm().isMinimized()) << "the main window is restored";
}

void SaveShot(const char* name) {
  QImage shot = MainForm().grab().toImage();
  EXPECT_TRUE(shot.save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/" + name)));
}

std::string Paragraphs(const std::string& word, int count) {
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\fs28 ";
  for (int i = 0; i < count; ++i) rtf += word + " paragraph " + std::to_string(i + 1) + "\\par ";
  return rtf + "}";
}

TEST_F(CommandFamiliesProgramTest, FullScreenCoversTheScreenWithoutTheStatusBarAndComesBack) {
  CommandDispatcher().ExecuteCommand(100);
  QTest::qWait(20);
  const QRect before = MainForm().geometry();
  ASSERT_TRUE(MainForm().statusBar()->isVisible());
  CommandDispatcher().ExecuteCommand(7000);
  QTest::qWait(50);
  EXPECT_TRUE(MainForm().isFullScreen());
  EXPECT_FALSE(MainForm().statusBar()->isVisible()) << "\"FS_GUI\" keeps no status bar";
  ASSERT_NE(MainForm().MdiArea().activeSubWindow(), nullptr);
  EXPECT_TRUE(MainForm().MdiArea().activeSubWindow()->isMaximized());
  EXPECT_TRUE(CommandDispatcher().IsCommandEnabled(7000));
  SaveShot("full-screen.png");
  CommandDispatcher().ExecuteCommand(7000);
  QTest::qWait(50);
  EXPECT_FALSE(MainForm().isFullScreen());
  EXPECT_EQ(MainForm().geometry(), before);
  EXPECT_TRUE(MainForm().statusBar()->isVisible());
}

TEST_F(CommandFamiliesProgramTest, TwoDocumentsSideBySideScrollTogether) {
  const std::filesystem::path left = home / "left.rtf", right = home / "right.rtf";
  testsupport::WriteFileBytes(left, Paragraphs("Left", 120));
  testsupport::WriteFileBytes(right, Paragraphs("Right", 120));
  ASSERT_TRUE(Documents().OpenDocumentFile(left, 7, 1));
  ASSERT_TRUE(Documents().OpenDocumentFile(right, 7, 1));
  // Only the two documents stay open.
  while (Documents().DocCount() > 2) Documents().CloseDocument(*Documents().Docs().front()->Doc);
  ASSERT_EQ(Documents().DocCount(), 2);
  TDoc* first = Documents().ActiveDoc();
  ASSERT_NE(first, nullptr);
  CommandDispatcher().ExecuteCommand(90400);
  QTest::qWait(50);
  ASSERT_NE(Documents().SideBySidePartner(*first), nullptr);
  TDoc* second = Documents().SideBySidePartner(*first);
  const QList<QMdiSubWindow*> windows = MainForm().MdiArea().subWindowList();
  ASSERT_EQ(windows.size(), 2);
  const QRect area = MainForm().MdiArea().viewport()->rect();
  for (QMdiSubWindow* window : windows) {
    EXPECT_FALSE(window->isMaximized());
    EXPECT_NEAR(window->width(), (area.width() - 4) / 2, 2);
    EXPECT_TRUE(area.contains(window->geometry()));
  }
  EXPECT_FALSE(windows[0]->geometry().intersects(windows[1]->geometry()));
  // The active one scrolls, the other follows.
  TDocView* firstView = FirstView(*first);
  TDocView* secondView = FirstView(*second);
  ASSERT_TRUE(firstView && secondView);
  first->PaginateRest();
  second->PaginateRest();
  firstView->ScrollTo(firstView->ScrollX, 600);
  QTest::qWait(50);
  EXPECT_EQ(secondView->ScrollY, firstView->ScrollY);
  EXPECT_GT(secondView->ScrollY, 0);
  SaveShot("side-by-side.png");
  CommandDispatcher().ExecuteCommand(90400);
  QTest::qWait(20);
  EXPECT_EQ(Documents().SideBySidePartner(*first), nullptr);
}

}  // namespace
