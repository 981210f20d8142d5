// Every window the program opens lies whole on the screen, title bar and frame included, on a
// small screen and with the main window maximised: the tool windows placed at the main window's
// bottom (Find and Replace, Go To, Symbols), and every dialog and window a menu item of the menu
// bar opens. The document windows keep their maximised state when one of them closes, and the
// keys reach the document right after a menu closed.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ProgramTestSupport.h"
#include "dialogs/ui/FindReplaceForm.h"
#include "dialogs/ui/FontFormatForm.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "document/layout/Boxes.h"
#include "editing/Selection.h"
#include "document/view/DocView.h"
#include "shell/CommandDispatcher.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/MainForm.h"
#include "window/DocForm.h"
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
  // Every control a person can see lies whole inside its window: none cut off at an edge of a
  // window too small for it (what a scroll area holds may scroll).
  static void ExpectNoControlCut(QWidget& window, const std::string& what) {
    for (QWidget* control : window.findChildren<QWidget*>()) {
      if (!control->isVisible() || control->size().isEmpty()) continue;
      if (!qobject_cast<QAbstractSpinBox*>(control) && !qobject_cast<QAbstractButton*>(control) &&
          !qobject_cast<QComboBox*>(control) && !qobject_cast<QLineEdit*>(control))
        continue;
      bool scrolls = false;
      for (QWidget* parent = control->parentWidget(); parent && parent != &window; parent = parent->parentWidget())
        scrolls = scrolls || qobject_cast<QAbstractScrollArea*>(parent) != nullptr;
      if (scrolls) continue;
      // Inside every widget that holds it (a tab page as much as the window).
      for (QWidget* holder = control->parentWidget(); holder; holder = holder->parentWidget()) {
        const QRect placed(control->mapTo(holder, QPoint(0, 0)), control->size());
        if (!holder->rect().contains(placed)) {
          ADD_FAILURE() << what << ": " << NameOf(window) << " cuts off its " << control->metaObject()->className()
                        << " \"" << control->objectName().toStdString() << "\" at " << placed.x() << "," << placed.y()
                        << " size " << placed.width() << "x" << placed.height() << " in a "
                        << holder->metaObject()->className() << " of " << holder->width() << "x" << holder->height();
          break;
        }
        if (holder == &window) break;
      }
    }
  }
  static void Trigger(int32_t tag) {
    QAction* action = MainMenuItem(tag);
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

// Print preview of a landscape page shows the whole page in the window (the right part was cut
// off: the page was fitted to a width that counted the rulers and the scroll bar).
TEST_P(WindowPlacementProgramTest, PrintPreviewOfALandscapePageShowsItWhole) {
  testsupport::WriteFileBytes(home / "wide.rtf",
                              "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\paperw15840\\paperh12240"
                              "\\landscape\\margl1440\\margr1440\\sectd\\lndscpsxn\\pgwsxn15840\\pghsxn12240\\pard\\plain "
                              "A wide page.\\par}");
  ASSERT_TRUE(DocDispatcherInstance()->OpenPath((home / "wide.rtf").string()));
  QApplication::processEvents();
  TDoc& doc = ActiveDocument();
  Trigger(290);
  QTest::qWait(50);
  ASSERT_NE(doc.PrintPreview, 0);
  TDocView* view = FirstView(doc);
  ASSERT_NE(view, nullptr);
  ASSERT_GT(doc.PageCount(), 0);
  const TPage* page = doc.PageAt(0);
  ASSERT_NE(page, nullptr);
  EXPECT_GT(page->Width(), page->Height()) << "a landscape page";
  // Where the page shows on the surface, and the part of the surface the rulers and scroll bars
  // leave to the pages.
  const TRect area = DocFormWidgetOf(doc)->Form()->TextArea();
  const int32_t left = area.Left + page->ViewRect.Left - view->ScrollX;
  const int32_t right = area.Left + page->ViewRect.Right - view->ScrollX;
  EXPECT_GE(left, area.Left);
  EXPECT_LE(right, area.Right) << "the page's right edge shows at zoom " << view->ZoomPercent << " (mode "
                               << view->ZoomMode << ")";
  EXPECT_LE(area.Top + page->ViewRect.Bottom - view->ScrollY, area.Bottom);
  KeepPicture(MainForm(), ("print-preview-landscape-" + std::to_string(GetParam().width()) + ".png").c_str());
  Trigger(290);
  QTest::qWait(20);
  EXPECT_EQ(doc.PrintPreview, 0);
}

// Every item of the menu bar that opens a window (its text ends in "...", or it is one of the
// few that open one without saying so), run in the census document at the place its menu is
// for: each window it opens, modal or not, lies whole on the screen; then it is closed.
TEST_P(WindowPlacementProgramTest, EveryWindowAMenuBarItemOpensLiesWholeOnScreen) {
  TDocDispatcher& documents = *DocDispatcherInstance();
  std::filesystem::copy_file(CensusDocument(), home / "census.rtf");
  ASSERT_TRUE(documents.OpenPath((home / "census.rtf").string()));
  QApplication::processEvents();
  TDoc& doc = ActiveDocument();
  // Items that reach outside the program (mail, the web) are left out.
  const std::set<int32_t> notRun = {300, 305, 320, 325, 360, 101120, 101210};
  const std::set<int32_t> windowsWithoutDots = {3641, 3580, 290, 3600, 3620, 100000, 100070};
  std::vector<std::pair<int32_t, std::string>> items;
  std::function<void(QMenu&)> collect = [&](QMenu& menu) {
    emit menu.aboutToShow();
    for (QAction* action : menu.actions()) {
      if (QMenu* submenu = action->menu()) {
        collect(*submenu);
        continue;
      }
      const int32_t tag = action->data().toInt();
      const QString text = action->text().section(QLatin1Char('\t'), 0, 0);
      if (action->isSeparator() || tag <= 0 || notRun.count(tag)) continue;
      if (text.endsWith(QStringLiteral("...")) || text.endsWith(QChar(0x2026)) || windowsWithoutDots.count(tag))
        items.emplace_back(tag, text.toStdString());
    }
  };
  for (QAction* top : MainForm().menuBar()->actions())
    if (QMenu* menu = top->menu()) collect(*menu);
  ASSERT_GT(items.size(), 40u);

  const auto place = [&](int32_t tag) {
    // The table's commands in a cell, the picture's with the picture selected, the rest in text.
    const char* text = tag >= 15900 && tag < 16200 ? "first cell" : tag >= 15000 && tag < 15100 ? "A picture: " : "The quick";
    for (int32_t par = 0; par < doc.ParCount(); ++par) {
      const TPar* p = doc.ParAt(par);
      const std::string chars(reinterpret_cast<const char*>(p->CharCodes().Data()), p->CharCount());
      const size_t at = chars.find(text);
      if (at == std::string::npos) continue;
      const int32_t from = static_cast<int32_t>(at) + (tag >= 15000 && tag < 15100 ? 11 : 2);
      SetSelection(doc, par, from, 0, tag >= 15000 && tag < 15100 ? from + 1 : from, par);
      return;
    }
    ADD_FAILURE() << "the census document lacks \"" << text << "\"";
  };

  int checked = 0;
  for (const auto& [tag, text] : items) {
    if (documents.ActiveDoc() != &doc) documents.ActivateDoc(doc);
    place(tag);
    QApplication::processEvents();
    QAction* action = MainMenuItem(tag);
    if (!action || !action->isEnabled()) continue;
    // Modal windows are looked at and closed while they run; the others once the item is done.
    // (A window that runs a loop of its own, as AutoCorrect's questions do, counts as modal.)
    const std::set<QWidget*> before = OtherWindows();
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&, text = text] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal)
        for (QWidget* window : OtherWindows())
          if (!before.count(window) && qobject_cast<QDialog*>(window)) modal = window;
      if (!modal || !modal->isVisible()) return;
      ExpectWholeOnScreen(*modal, text);
      ExpectNoControlCut(*modal, text);
      ++checked;
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
      else modal->close();
      if (modal->isVisible()) modal->hide();
    });
    watch.start(30);
    action->trigger();
    QTest::qWait(40);
    watch.stop();
    for (QWidget* window : OtherWindows())
      if (!before.count(window)) {
        ExpectWholeOnScreen(*window, text);
        ExpectNoControlCut(*window, text);
        ++checked;
        window->close();
      }
    QApplication::processEvents();
  }
  EXPECT_GT(checked, 30) << "windows looked at";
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

// The font dialog of a Find format pattern belongs to the Find window, so that the window
// manager shows it above the Find window (it opened behind it).
TEST_F(DocumentWindowsProgramTest, AFormatPatternsFontDialogOpensAboveTheFindWindow) {
  DocumentSurface();
  PressInDocument(Qt::Key_F, Qt::ControlModifier);
  QTest::qWait(20);
  TFindReplaceForm* find = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* form = qobject_cast<TFindReplaceForm*>(widget); form && form->isVisible()) find = form;
  ASSERT_NE(find, nullptr);
  find->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(find));
  QAction* font = nullptr;
  for (QToolBar* bar : find->findChildren<QToolBar*>())
    for (QAction* action : bar->actions())
      if (action->data().toInt() == 12001) font = action;
  ASSERT_NE(font, nullptr);
  bool shown = false;
  WhenModal<TFontFormatForm>([&](TFontFormatForm& form) {
    shown = true;
    ASSERT_NE(form.windowHandle(), nullptr);
    EXPECT_EQ(form.windowHandle()->transientParent(), find->windowHandle()) << "stacked above the Find window";
    form.reject();
  });
  font->trigger();
  for (int i = 0; i < 50 && !shown; ++i) QTest::qWait(20);
  EXPECT_TRUE(shown);
  // A dialog opened from the main window still belongs to the main window.
  MainForm().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&MainForm()));
  shown = false;
  WhenModal<TFontFormatForm>([&](TFontFormatForm& form) {
    shown = true;
    EXPECT_EQ(form.windowHandle()->transientParent(), MainForm().windowHandle());
    form.reject();
  });
  QAction* fontItem = MainMenuItem(12000);
  ASSERT_NE(fontItem, nullptr);
  fontItem->trigger();
  for (int i = 0; i < 50 && !shown; ++i) QTest::qWait(20);
  EXPECT_TRUE(shown);
  find->close();
}

// Two documents shown side by side: the side-by-side bar is a tool window of the main window,
// not kept above every other window (it stayed over later dialogs); Cascade, Tile Horizontal or
// Tile Vertical ends side by side and the documents get back their zoom of before (a zoom
// fitted to the halves jumped with the new window sizes).
TEST_F(DocumentWindowsProgramTest, ArrangingTheWindowsEndsSideBySideWithTheZoomOfBefore) {
  TDocDispatcher& documents = *DocDispatcherInstance();
  for (const int32_t arrange : {90000, 90020, 90040}) {
    for (const char* side : {"left", "right"}) {
      const std::string name = side + std::to_string(arrange) + ".rtf";
      testsupport::WriteFileBytes(home / name, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\plain text\\par}");
      ASSERT_TRUE(documents.OpenPath((home / name).string()));
      QApplication::processEvents();
    }
    while (documents.DocCount() > 2) documents.CloseDocument(*documents.Docs().front()->Doc);
    ASSERT_EQ(documents.DocCount(), 2);
    TDoc& first = *documents.Docs().front()->Doc;
    TDoc& second = *documents.Docs().back()->Doc;
    ASSERT_TRUE(FirstView(first) && FirstView(second));
    const int32_t zoom = FirstView(first)->ZoomPercent, mode = FirstView(first)->ZoomMode;
    QAction* sideBySide = MainMenuItem(90400);
    ASSERT_NE(sideBySide, nullptr);
    sideBySide->trigger();
    QTest::qWait(30);
    ASSERT_NE(documents.SideBySidePartner(first), nullptr);
    QWidget* bar = nullptr;
    for (QWidget* widget : MainForm().findChildren<QWidget*>())
      if (widget->isWindow() && widget->isVisible() && widget->objectName().startsWith(QStringLiteral("FloatingToolbar")))
        bar = widget;
    ASSERT_NE(bar, nullptr) << "the side-by-side bar shows";
    EXPECT_EQ(bar->parentWidget(), &MainForm()) << "a tool window of the main window";
    EXPECT_FALSE(bar->windowFlags() & Qt::WindowStaysOnTopHint) << "not above the dialogs opened later";
    QAction* item = MainMenuItem(arrange);
    ASSERT_NE(item, nullptr);
    item->trigger();
    QTest::qWait(30);
    EXPECT_EQ(documents.SideBySidePartner(first), nullptr) << arrange;
    EXPECT_FALSE(bar->isVisible()) << arrange;
    for (TDoc* doc : {&first, &second}) {
      EXPECT_EQ(FirstView(*doc)->ZoomPercent, zoom) << arrange;
      EXPECT_EQ(FirstView(*doc)->ZoomMode, mode) << arrange;
    }
    const QList<QMdiSubWindow*> windows = MainForm().MdiArea().subWindowList();
    ASSERT_EQ(windows.size(), 2);
    if (arrange != 90000) {
      // Tile Horizontal: the windows one above the other, each the area's width; Tile Vertical:
      // side by side, each the area's height.
      const QRect area = MainForm().MdiArea().viewport()->rect();
      const QRect a = windows[0]->geometry(), b = windows[1]->geometry();
      EXPECT_FALSE(a.intersects(b)) << arrange;
      if (arrange == 90020) {
        EXPECT_EQ(a.width(), area.width());
        EXPECT_EQ(b.width(), area.width());
        EXPECT_NE(a.top(), b.top());
      } else {
        EXPECT_EQ(a.height(), area.height());
        EXPECT_EQ(b.height(), area.height());
        EXPECT_NE(a.left(), b.left());
      }
    }
    KeepPicture(MainForm(), ("arranged-" + std::to_string(arrange) + ".png").c_str());
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowPlacementProgramTest, ::testing::Values(QSize(1280, 800), QSize(1024, 768)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                           return "Screen" + std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

}  // namespace
