#pragma once
// The edit, memo, combo box, list box and label of the find, spellcheck, AutoCorrect, note,
// field and document-properties dialogs. Qt's controls hold UTF-16 text already; these read and
// write it as the program's WideString, keep item objects beside the texts, and show labels as
// plain text (they may show document text or file names, never markup).
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

#include "core/Types.h"
#include "core/WideStringList.h"

WideString QStringToWide(const QString& text);
QString WideToQString(const WideString& text);

class TEditW : public QLineEdit {
  Q_OBJECT
public:
  explicit TEditW(QWidget* parent = nullptr) : QLineEdit(parent) {}
  WideString GetTextW() const { return QStringToWide(text()); }
  // An equal text changes nothing and reports no change.
  void SetTextW(const WideString& text);
  // Replaces the selection (or inserts at the caret).
  void ReplaceSel(const WideString& text);
};

class TMemoW : public QPlainTextEdit {
  Q_OBJECT
public:
  explicit TMemoW(QWidget* parent = nullptr) : QPlainTextEdit(parent) {}
  WideString GetTextW() const { return QStringToWide(toPlainText()); }
  void SetTextW(const WideString& text);
};

class TComboBoxW : public QComboBox {
  Q_OBJECT
public:
  explicit TComboBoxW(QWidget* parent = nullptr) : QComboBox(parent) {}
  // The edit text of an editable combo box, else the selected item's text.
  WideString GetTextW() const { return QStringToWide(currentText()); }
  void SetTextW(const WideString& text);
  // The items with their objects.
  void GetItemsW(TWideStringList& items) const;
};

class TListBoxW : public QListWidget {
  Q_OBJECT
public:
  explicit TListBoxW(QWidget* parent = nullptr) : QListWidget(parent) {}
  void SetItemsW(const TWideStringList& items);
  // The object stored with an item.
  void* ItemObject(int index) const;
};

class TLabelW : public QLabel {
  Q_OBJECT
public:
  explicit TLabelW(QWidget* parent = nullptr);
  WideString GetTextW() const { return QStringToWide(text()); }
  void SetTextW(const WideString& text);
};

// Replaces a combo box's items (and their objects) in one update.
void SetComboBoxItemsW(QComboBox* combo, const TWideStringList& items);
