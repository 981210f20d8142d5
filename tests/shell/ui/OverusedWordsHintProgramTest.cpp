// The Overused Words frequency list in the real program: an entry too wide for the list shows
// whole in a hint over its item while the mouse rests on it; entries that fit show none.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <string>

#include "ProgramTestSupport.h"
#include "language/ui/OverusedWordsForm.h"
#include "language/ui/OverusedWordsListHint.h"
#include "shell/documents/DocDispatcher.h"
#include "window/ui/DocFormWidget.h"

namespace {

// Longer than any list is wide.
constexpr const char* kLongWord =
    "pneumonoultramicroscopicsilicovolcanoconiosisandmorewordsbesidesthatmakeitlongerthananylistiswide"
    "pneumonoultramicroscopicsilicovolcanoconiosisandmorewordsbesidesthatmakeitlongerthananylistiswide";

// Each test types its own document, opens the window from the menu and sends mouse events straight
// to the list's viewport, so the real pointer's position plays no part.
class OverusedWordsHintProgramTest : public programtest::TProgramTest {
protected:
  // Finds the window among the application's top-level widgets. A hidden form is passed over, so
  // null means that none is on screen.
  static TOverusedWordsForm* Window() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* form = dynamic_cast<TOverusedWordsForm*>(widget); form && form->isVisible()) return form;
    return nullptr;
  }
  // The ASSERT here ends only this helper, not the test that called it; the caller's own checks
  // must catch a document that was never typed.
  static void TypeInNewDocument(const std::string& text) {
    TDocDispatcher& documents = *DocDispatcherInstance();
    documents.NewDocumentQuietly();
    QApplication::processEvents();
    TDocFormWidget* window = DocFormWidgetOf(ActiveDocument());
    ASSERT_NE(window, nullptr);
    window->Surface().setFocus();
    QTest::keyClicks(&window->Surface(), QString::fromStdString(text));
    QApplication::processEvents();
  }
  // Tools > Overused Words... as a person picks it.
  static void OpenFromToolsMenu() {
    // Doubles as the stop flag: once a menu yields the item, the remaining menus are skipped.
    QAction* item = nullptr;
    for (QAction* top : MainForm().menuBar()->actions())
      if (QMenu* menu = top->menu(); menu && !item) {
        // The menu is never really opened, so the signal is sent by hand to let any handlers that
        // prepare its items run before the search.
        emit menu->aboutToShow();
        item = programtest::MenuActionOf(*menu, 890);
      }
    ASSERT_NE(item, nullptr);
    item->trigger();
    QApplication::processEvents();
  }
  // The event carries the same point in viewport and in screen coordinates, with no button down,
  // so it reads as hovering and not as a drag.
  static void MoveMouse(QWidget& viewport, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(viewport.mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&viewport, &move);
    QApplication::processEvents();
  }
};

TEST_F(OverusedWordsHintProgramTest, AnEntryTooWideForTheListShowsWholeInAHintOverIt) {
  // Each word occurs exactly twice, ignoring case: some, the long word, and, again. That is why
  // "2" serves as the count for whichever entry is measured below.
  TypeInNewDocument(std::string("Some ") + kLongWord + " and some " + kLongWord + " again and again.");
  OpenFromToolsMenu();
  TOverusedWordsForm* window = Window();
  ASSERT_NE(window, nullptr);
  window->Pages().setCurrentIndex(TOverusedWordsForm::pgFrequencies);
  QApplication::processEvents();
  QListWidget& list = window->WordList();
  // MatchFixedString ignores case by default, so the entry is found however the list capitalises
  // it. One match means both occurrences share an entry.
  const QList<QListWidgetItem*> wide = list.findItems(QString::fromLatin1(kLongWord), Qt::MatchFixedString);
  ASSERT_EQ(wide.size(), 1);
  QListWidgetItem* narrow = nullptr;
  // Takes the first other entry that fits, measured against the part of its row the viewport can
  // show.
  for (int k = 0; k < list.count() && !narrow; ++k)
    if (list.item(k) != wide.front() &&
        !TOverusedWordsListHint::EntryClipped(list.font(), list.item(k)->text(), QStringLiteral("2"),
                                              std::min(list.visualItemRect(list.item(k)).width(),
                                                       list.viewport()->width())))
      narrow = list.item(k);
  ASSERT_NE(narrow, nullptr) << list.count() << " entries";
  const QRect wideRow = list.visualItemRect(wide.front());
  // A row may be wider than the viewport, so the smaller width is what can be seen.
  const int shown = std::min(wideRow.width(), list.viewport()->width());
  ASSERT_TRUE(TOverusedWordsListHint::EntryClipped(list.font(), wide.front()->text(), QStringLiteral("2"), shown));

  MoveMouse(*list.viewport(), wideRow.center());
  auto* hint = list.findChild<TOverusedWordsLstBxHintWindow*>();
  ASSERT_NE(hint, nullptr);
  ASSERT_TRUE(hint->isVisible());
  EXPECT_EQ(hint->Text().toLower().toStdString(), kLongWord);
  EXPECT_EQ(hint->Count().toStdString(), "2");
  EXPECT_FALSE(hint->Unwanted());
  // Over the item, as wide as the whole entry, never taking the focus.
  EXPECT_EQ(hint->geometry().topLeft(), list.viewport()->mapToGlobal(wideRow.topLeft()));
  EXPECT_GT(hint->width(), shown);
  EXPECT_EQ(hint->height(), wideRow.height());
  EXPECT_TRUE(hint->testAttribute(Qt::WA_ShowWithoutActivating));
  KeepPicture(*hint, "overused-entry-hint.png");

  // An entry that fits shows none; leaving the list hides it too.
  MoveMouse(*list.viewport(), list.visualItemRect(narrow).center());
  EXPECT_FALSE(hint->isVisible());
  MoveMouse(*list.viewport(), wideRow.center());
  // Shown again first, so that the leave event below has a visible hint to hide.
  EXPECT_TRUE(hint->isVisible());
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(list.viewport(), &leave);
  EXPECT_FALSE(hint->isVisible());
}

}  // namespace
