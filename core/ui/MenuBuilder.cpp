/*
 * Builds a QMenu from a tree of TMenuNode by recursion, and converts captions between Windows-1252
 * bytes and Qt strings. Separators and submenu entries carry their node's Tag as data just as
 * plain commands do.
 */
#include "core/ui/MenuBuilder.h"

#include <QAction>
#include <QMenu>

#include "platform/CodePage.h"

QString MenuCaptionText(const AnsiString& caption) {
  const std::u16string wide = CodePageToWide(1252, caption);
  return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

AnsiString MenuCaptionBytes(const QString& text) {
  return WideToCodePage(1252, std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                  static_cast<size_t>(text.size())));
}

void AppendMenuNodes(QMenu& menu, const std::vector<TMenuNode>& items,
                     const std::function<AnsiString(int32_t command)>& keyText) {
  for (const TMenuNode& node : items) {
    if (node.Caption == "-") {
      menu.addSeparator()->setData(node.Tag);
      continue;
    }
    QString text = MenuCaptionText(node.Caption);
    // A node with children returns to the loop before the key lookup, so a submenu shows no key
    // text.
    if (!node.Items.empty()) {
      QMenu* submenu = menu.addMenu(text);
      submenu->menuAction()->setData(node.Tag);
      submenu->menuAction()->setEnabled(node.Enabled);
      AppendMenuNodes(*submenu, node.Items, keyText);
      continue;
    }
    // Calling an empty std::function throws, so it is tested first.
    const AnsiString key = keyText ? keyText(node.Tag) : AnsiString();
    // Qt draws what follows the tab in the menu's shortcut column.
    if (!key.empty()) text += QLatin1Char('\t') + MenuCaptionText(key);
    QAction* action = menu.addAction(text);
    action->setData(node.Tag);
    action->setEnabled(node.Enabled);
  }
}
