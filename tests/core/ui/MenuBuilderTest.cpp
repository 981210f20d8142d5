/*
 * Builds a menu from a small node tree and checks what each node turns into: an action carrying
 * its command number, a separator for the caption "-", or a submenu for a node with children.
 */
#include "core/ui/MenuBuilder.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>

namespace {

TEST(MenuBuilder, ActionsCarryCommandsAndKeyTextsButNoShortcuts) {
  std::vector<TMenuNode> items(3);
  items[0].Caption = "&Save Document";
  items[0].Tag = 180;
  items[1].Caption = "-";
  items[2].Caption = "Recent";
  items[2].Items.resize(1);
  items[2].Items[0].Caption = "a.rtf";
  items[2].Items[0].Tag = 1301;
  items[2].Items[0].Enabled = false;
  QMenu menu;
  // Key text exists for command 180 alone; it is joined to the caption after a tab, which shows it
  // without making it a working shortcut.
  AppendMenuNodes(menu, items, [](int32_t command) { return command == 180 ? AnsiString("Ctrl+S") : AnsiString(); });
  const QList<QAction*> actions = menu.actions();
  ASSERT_EQ(actions.size(), 3);
  EXPECT_EQ(actions[0]->text(), "&Save Document\tCtrl+S");
  EXPECT_EQ(actions[0]->data().toInt(), 180);
  EXPECT_TRUE(actions[0]->shortcut().isEmpty());
  EXPECT_TRUE(actions[1]->isSeparator());
  ASSERT_NE(actions[2]->menu(), nullptr);
  const QAction* recent = actions[2]->menu()->actions().value(0);
  ASSERT_NE(recent, nullptr);
  EXPECT_EQ(recent->data().toInt(), 1301);
  EXPECT_FALSE(recent->isEnabled());
}

}  // namespace
