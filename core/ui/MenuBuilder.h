#pragma once
// Qt menus from the neutral item tree: each action carries its command number in data(), the key
// text stands after a tab in its text (keys belong to the hot-key manager, so no action gets a
// shortcut of its own), "-" becomes a separator.
#include <QAction>
#include <QMenu>

#include <functional>
#include <vector>

#include "core/MenuData.h"

// Menu captions are Windows-1252 text (the trademark sign is byte 0x99); these turn them into
// what Qt shows and back.
QString MenuCaptionText(const AnsiString& caption);
AnsiString MenuCaptionBytes(const QString& text);

// keyText answers the text of a command's first key, "" for none; it may be empty.
void AppendMenuNodes(QMenu& menu, const std::vector<TMenuNode>& items,
                     const std::function<AnsiString(int32_t command)>& keyText);

// Visits every action of the menu tree, each submenu's actions before the action that holds it.
template <typename Visit>
void ForEachAction(QMenu& menu, const Visit& visit) {
  for (QAction* action : menu.actions()) {
    if (QMenu* submenu = action->menu()) ForEachAction(*submenu, visit);
    visit(*action);
  }
}
