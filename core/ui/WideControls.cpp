/*
 * Carries text between the program's WideString and Qt's QString, and item lists with an object
 * pointer beside each text. The SetTextW methods convert first and compare, so a handler that
 * writes back the text it was told of starts no endless round of change signals. Item objects
 * travel as integers in the items' user data.
 */
#include "core/ui/WideControls.h"

namespace {

// The control holds only the address and never deletes the object, so its owner must keep it alive
// while items refer to it. An item without data gives 0 and so a null pointer.
QVariant ObjectData(void* object) { return QVariant::fromValue(reinterpret_cast<quintptr>(object)); }
void* DataObject(const QVariant& data) { return reinterpret_cast<void*>(data.value<quintptr>()); }

}  // namespace

WideString QStringToWide(const QString& text) {
  return WideString(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

QString WideToQString(const WideString& text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

void TEditW::SetTextW(const WideString& text) {
  const QString shown = WideToQString(text);
  if (shown != this->text()) setText(shown);
}

void TEditW::ReplaceSel(const WideString& text) { insert(WideToQString(text)); }

void TMemoW::SetTextW(const WideString& text) {
  const QString shown = WideToQString(text);
  if (shown != toPlainText()) setPlainText(shown);
}

void TComboBoxW::SetTextW(const WideString& text) {
  const QString shown = WideToQString(text);
  if (shown == currentText()) return;
  // In a fixed list a text that matches no item gives index -1, which clears the selection.
  if (isEditable()) setEditText(shown);
  else setCurrentIndex(findText(shown));
}

void TComboBoxW::GetItemsW(TWideStringList& items) const {
  items.Clear();
  for (int i = 0; i < count(); ++i) items.AddObject(QStringToWide(itemText(i)), DataObject(itemData(i)));
}

void TListBoxW::SetItemsW(const TWideStringList& items) {
  setUpdatesEnabled(false);
  clear();
  for (int i = 0; i < items.Count(); ++i) {
    auto* item = new QListWidgetItem(WideToQString(items.GetString(i)), this);
    item->setData(Qt::UserRole, ObjectData(items.GetObject(i)));
  }
  setUpdatesEnabled(true);
}

void* TListBoxW::ItemObject(int index) const {
  const QListWidgetItem* it = item(index);
  return it ? DataObject(it->data(Qt::UserRole)) : nullptr;
}

TLabelW::TLabelW(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

void TLabelW::SetTextW(const WideString& text) {
  const QString shown = WideToQString(text);
  if (shown != this->text()) setText(shown);
}

void SetComboBoxItemsW(QComboBox* combo, const TWideStringList& items) {
  // Filling the list is no change the user made.
  const QSignalBlocker quiet(combo);
  combo->clear();
  for (int i = 0; i < items.Count(); ++i) combo->addItem(WideToQString(items.GetString(i)), ObjectData(items.GetObject(i)));
}
