/*
 * Shows popup menus on the real screen and checks how they are put together, placed, typed into
 * and freed. A command popup is a new menu joined from several source menus, and its items pass
 * their clicks back to the originals. The placement test works from the active screen's rectangle,
 * so it does not depend on a fixed resolution, and the typing test needs the menu exposed before
 * keys are sent to it.
 */
#include "core/ui/PopupMenus.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "core/ui/Forms.h"

namespace {

// Deletions requested with deleteLater wait for an event loop to come round; this carries them out
// at once, for whichever objects have one pending.
void FreeClosedMenus() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

TEST(PopupMenus, TheCommandPopupJoinsMenusWithSeparatorsForEmptySlots) {
  TPopupMenu edit, spelling;
  QAction* cut = edit.addAction(QStringLiteral("Cu&t"));
  cut->setData(3300);
  int cuts = 0;
  QObject::connect(cut, &QAction::triggered, [&cuts] { ++cuts; });
  QAction* paste = edit.addAction(QStringLiteral("&Paste"));
  paste->setData(3320);
  paste->setEnabled(false);
  QMenu* options = spelling.addMenu(QStringLiteral("Options"));
  options->addAction(QStringLiteral("Check as you type"))->setCheckable(true);
  options->actions().front()->setChecked(true);
  int filled = 0;
  // Items added here have to reach the joined popup, so the callback must run before the menu's
  // items are copied.
  spelling.OnPopup = [&filled](TPopupMenu& menu) {
    ++filled;
    menu.addAction(QStringLiteral("colour"))->setData(9001);
  };

  std::vector<int> updated;
  // The null between the two menus becomes the separator; the two nulls at the end add nothing,
  // which leaves five items.
  TPopupMenu* shown = ShowCommandPopup(10, 10, {&edit, nullptr, &spelling, nullptr, nullptr}, [&](QMenu& menu) {
    for (QAction* action : menu.actions()) updated.push_back(action->data().toInt());
  });
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(filled, 1);
  const QList<QAction*> actions = shown->actions();
  ASSERT_EQ(actions.size(), 5);  // Cut, Paste, separator, Options, colour
  EXPECT_EQ(actions[0]->text(), "Cu&t");
  EXPECT_EQ(actions[0]->data().toInt(), 3300);
  EXPECT_FALSE(actions[1]->isEnabled());
  EXPECT_TRUE(actions[2]->isSeparator());
  ASSERT_NE(actions[3]->menu(), nullptr);
  EXPECT_TRUE(actions[3]->menu()->actions().front()->isChecked());
  EXPECT_EQ(actions[4]->data().toInt(), 9001);
  // The separator and the submenu carry no data, so they read as 0 in this list.
  EXPECT_EQ(updated, (std::vector<int>{3300, 3320, 0, 0, 9001}));
  // A copied item runs the original's click.
  actions[0]->trigger();
  EXPECT_EQ(cuts, 1);

  // The next command popup replaces this one.
  QPointer<TPopupMenu> first(shown);
  TPopupMenu* second = ShowCommandPopup(10, 10, {&edit}, {});
  // The first menu is gone as soon as the second call returns, with no flush, whereas the hidden
  // one below is checked after FreeClosedMenus.
  EXPECT_TRUE(first.isNull());
  ASSERT_EQ(second->actions().size(), 2);
  QPointer<TPopupMenu> last(second);
  second->hide();
  FreeClosedMenus();
  EXPECT_TRUE(last.isNull());
}

TEST(PopupMenus, AMenuBelowTheScreenOpensUpwardAboveItsControl) {
  const TScreenRect screen = ActiveScreenRect();
  QWidget bar;
  // The bar fills the last 30 pixels of the screen, so six items have no room below it.
  bar.setGeometry(screen.Left, screen.Top + screen.Height - 30, 400, 30);
  bar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
  TPopupMenu menu;
  for (int i = 0; i < 6; ++i) menu.addAction(QStringLiteral("Item %1").arg(i));
  menu.PopupComponent = &bar;
  const int barTop = bar.mapToGlobal(QPoint(0, 0)).y();
  // Asks for a place 50 pixels past the right edge as well, so the menu must also move left.
  menu.Popup(screen.Left + screen.Width + 50, barTop + 10);
  // QRect::bottom() is the last row inside the rectangle; one more is the first row below it,
  // which must be the bar's top.
  EXPECT_EQ(menu.geometry().bottom() + 1, barTop);
  EXPECT_LE(menu.geometry().right() + 1, screen.Left + screen.Width);
  menu.hide();
  // Closing hands the control to the item handlers.
  EXPECT_EQ(LastPopupComponent(), &bar);
  EXPECT_EQ(menu.PopupComponent, nullptr);
}

TEST(PopupMenus, TypedCharactersRunItemsByAcceleratorOrFirstLetter) {
  TPopupMenu menu;
  QAction* open = menu.addAction(QStringLiteral("&Open"));
  QAction* report = menu.addAction(QStringLiteral("report.rtf\tCtrl+1"));
  QAction* review = menu.addAction(QStringLiteral("review.rtf"));
  QAction* gone = menu.addAction(QStringLiteral("gone.rtf"));
  gone->setEnabled(false);
  QAction* chosen = nullptr;
  QObject::connect(&menu, &QMenu::triggered, [&chosen](QAction* action) { chosen = action; });

  menu.popup(QPoint(20, 20));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
  QTest::keyClick(&menu, Qt::Key_R, Qt::NoModifier);  // two items start with "r": highlight
  EXPECT_EQ(menu.activeAction(), report);
  QTest::keyClick(&menu, Qt::Key_R, Qt::NoModifier);
  EXPECT_EQ(menu.activeAction(), review);
  EXPECT_EQ(chosen, nullptr);
  QTest::keyClick(&menu, Qt::Key_O, Qt::NoModifier);  // one: run it
  EXPECT_EQ(chosen, open);
  EXPECT_FALSE(menu.isVisible());

  menu.popup(QPoint(20, 20));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
  QTest::keyClick(&menu, Qt::Key_G, Qt::NoModifier);  // a disabled item closes the menu
  EXPECT_FALSE(menu.isVisible());
  // Still the item from the first round: the disabled one closed the menu without being triggered.
  EXPECT_EQ(chosen, open);
}

}  // namespace
