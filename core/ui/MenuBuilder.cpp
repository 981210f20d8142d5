#include "core/ui/MenuBuilder.h"

#include <QAction>
#include <QMenu>


void AppendMenuNodes(QMenu& menu, const std::vector<TMenuNode>& items,
                     const std::function<AnsiString(int32_t command)>& keyText) {
  for (const TMenuNode& node : items) {
    if (node.Caption == "-") {
      menu.addSeparator()->setData(node.Tag);
      continue;
    }
    QString text = QString::fromLatin1(node.Caption.data(), static_cast<int>(node.Caption.size()));
    if (!node.Items.empty()) {
      QMenu* submenu = menu.addMenu(text);
      submenu->menuAction()->setData(node.Tag);
      submenu->menuAction()->setEnabled(node.Enabled);
      AppendMenuNodes(*submenu, node.Items, keyText);
      continue;
    }
    const AnsiString key = keyText ? keyText(node.Tag) : AnsiString();
    if (!key.empty()) text += QLatin1Char('\t') + QString::fromLatin1(key.data(), static_cast<int>(key.size()));
    QAction* action = menu.addAction(text);
    action->setData(node.Tag);
    action->setEnabled(node.Enabled);
  }
}
