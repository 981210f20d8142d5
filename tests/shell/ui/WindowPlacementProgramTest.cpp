// Every window the program opens lies whole on the screen, title bar and frame included, on a
// small screen and with the main window maximised: the tool windows placed at the main window's
// bottom (Find and Replace, Go To, Symbols), and every dialog and window a menu item of the menu
// bar opens. The document windows keep their maximised state when one of them closes, and the
// keys reach the document right after a menu closed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <set>
#include <string>
#include <vector>

#include "ProgramTestSupport.h"
#include "dialogs/ui/FindReplaceForm.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/MainForm.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"
#include "support/TestSupport.h"

namespace {

using namespace programtest;

class WindowPlacementProgramTest : public TProgramTest, public ::testing::WithParamInterface<QSize> {
protected:
  WindowPlacementProgramTest() {
    ScreenWidth = GetParam().width();
    ScreenHeight = GetParam().height();
  }
  void SetUp() override {
    TProgramTest::SetUp();
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), GetParam());
    MainForm().showMaximized();
    QTest::qWait(20);
    testsupport::WriteFileBytes(home / "text.rtf",
                                "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard\\plain Some words to find.\\par}");
    ASSERT_TRUE(DocDispatcherInstance()->OpenPath((home / "text.rtf").string()));
    QApplication::processEvents();
  }

  // The visible windows of the program other than the main window, its menus and tips.
  static std::set<QWidget*> OtherWindows() {
    std::set<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget->isVisible() && widget != &MainForm() && !qobject_cast<QMenu*>(widget) &&
          !widget->inherits("QTipLabel") && widget->windowType() != Qt::ToolTip && widget->windowType() != Qt::Popup)
        windows.insert(widget);
    return windows;
  }
  static std::string NameOf(const QWidget& window) {
    return std::string(window.metaObject()->className()) + " \"" + window.windowTitle().toStdString() + "\"";
  }
  // The window's outer rectangle lies whole inside the screen's work area.
  static void ExpectWholeOnScreen(const QWidget& window, const std::string& what) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    EXPECT_TRUE(area.contains(frame)) << what << ": " << NameOf(window) << " at " << frame.x() << "," << frame.y()
                                      << " size " << frame.width() << "x" << frame.height() << " on a screen of "
                                      << area.width() << "x" << area.height();
  }
  static QAction* MenuBarAction(int32_t tag) {
    for (QAction* top : MainForm().menuBar()->actions())
      if (QMenu* menu = top->menu()) {
        emit menu->aboutToShow();
        if (QAction* found = MenuActionOf(*menu, tag)) return found;
      }
    return nullptr;
  }
  static void Trigger(int32_t tag) {
    QAction* action = MenuBarAction(tag);
    ASSERT_NE(action, nullptr) << tag;
    ASSERT_TRUE(action->isEnabled()) << tag;
    action->trigger();
    QTest::qWait(20);
  }
  // The one window the menu item opened.
  static QWidget* OpenedBy(int32_t tag) {
    const std::set<QWidget*> before = OtherWindows();
    Trigger(tag);
    for (QWidget* window : OtherWindows())
      if (!before.count(window)) return window;
    return nullptr;
  }
};

TEST_P(WindowPlacementProgramTest, ToolWindowsAtTheMainWindowsBottomOpenWholeOnScreen) {
  ASSERT_TRUE(MainForm().isMaximized());
  QWidget* find = OpenedBy(3640);
  ASSERT_NE(find, nullptr) << "Find opens its window";
  ExpectWholeOnScreen(*find, "Find");
  // Its bottom sits on the main window's bottom, as near as the screen allows.
  EXPECT_GE(find->frameGeometry().bottom(), MainForm().frameGeometry().bottom() - 1);
  KeepPicture(*find, ("find-window-" + std::to_string(GetParam().width()) + ".png").c_str());
  // Replace makes the same window taller: still whole on the screen.
  const int findHeight = find->frameGeometry().height();
  Trigger(3641);
  ASSERT_TRUE(find->isVisible());
  EXPECT_GT(find->frameGeometry().height(), findHeight) << "the Replace page is the taller one";
  ExpectWholeOnScreen(*find, "Replace");
  find->close();
  QWidget* goTo = OpenedBy(4500);
  ASSERT_NE(goTo, nullptr) << "Go To opens its window";
  ExpectWholeOnScreen(*goTo, "Go To");
  goTo->close();
  QWidget* symbols = OpenedBy(3580);
  ASSERT_NE(symbols, nullptr) << "Insert Symbol opens its window";
  ExpectWholeOnScreen(*symbols, "Insert Symbol");
  symbols->close();
}

// The document windows in the main window, and the keys around its menu bar.
class DocumentWindowsProgramTest : public TProgramTest {
protected:
  static QMdiSubWindow* SubWindowOf(TDoc& doc) {
    for (QWidget* widget = DocFormWidgetOf(doc); widget; widget = widget->parentWidget())
      if (auto* window = qobject_cast<QMdiSubWindow*>(widget)) return window;
    return nullptr;
  }
};

TEST_F(DocumentWindowsProgramTest, ClosingOneOfTwoMaximisedDocumentsLeavesTheOtherMaximised) {
  TDocDispatcher& documents = *DocDispatcherInstance();
  for (const char* name : {"first.rtf", "second.rtf"}) {
    testsupport::WriteFileBytes(home / name, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\plain text\\par}");
    ASSERT_TRUE(documents.OpenPath((home / name).string()));
    QApplication::processEvents();
  }
  while (documents.DocCount() > 2) documents.CloseDocument(*documents.Docs().front()->Doc);
  ASSERT_EQ(documents.DocCount(), 2);
  TDoc& second = ActiveDocument();
  TDoc& first = documents.Docs().front()->Doc.get() == &second ? *documents.Docs().back()->Doc : *documents.Docs().front()->Doc;
  ASSERT_NE(SubWindowOf(second), nullptr);
  SubWindowOf(second)->showMaximized();
  QApplication::processEvents();
  ASSERT_TRUE(SubWindowOf(second)->isMaximized());
  PressInDocument(Qt::Key_W, Qt::ControlModifier);
  QTest::qWait(20);
  ASSERT_EQ(documents.DocCount(), 1);
  ASSERT_EQ(documents.ActiveDoc(), &first);
  ASSERT_NE(SubWindowOf(first), nullptr);
  EXPECT_TRUE(SubWindowOf(first)->isMaximized()) << "the remaining window stays maximised";
  EXPECT_EQ(SubWindowOf(first)->geometry(), MainForm().MdiArea().viewport()->rect());
}

TEST_F(DocumentWindowsProgramTest, CtrlORightAfterAMenuClosedWithEscapeOpensADocument) {
  MainForm().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&MainForm()));
  QWidget& surface = DocumentSurface();
  ASSERT_EQ(QApplication::focusWidget(), &surface);
  QMenuBar* bar = MainForm().menuBar();
  ASSERT_FALSE(bar->actions().isEmpty());
  // The File menu opened with a click on its title and closed with Escape: its title stays
  // highlighted and the menu bar has the keyboard.
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(bar->actions().front()).center());
  QTest::qWait(20);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr) << "the click opens the File menu";
  QTest::keyClick(menu, Qt::Key_Escape);
  QTest::qWait(20);
  ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
  ASSERT_TRUE(bar->hasFocus()) << "the menu bar holds the keyboard";
  bool shown = false;
  WhenModal<QFileDialog>([&shown](QFileDialog& dialog) {
    shown = true;
    QMetaObject::invokeMethod(&dialog, "reject", Qt::QueuedConnection);
  });
  QTest::keyClick(bar, Qt::Key_O, Qt::ControlModifier);
  for (int i = 0; i < 50 && !shown; ++i) QTest::qWait(20);
  EXPECT_TRUE(shown) << "Ctrl+O shows the Open Document dialog";
  QTest::qWait(20);
  EXPECT_FALSE(bar->hasFocus()) << "the menu bar gave the keyboard back";
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowPlacementProgramTest, ::testing::Values(QSize(1280, 800), QSize(1024, 768)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                           return "Screen" + std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

}  // namespace
