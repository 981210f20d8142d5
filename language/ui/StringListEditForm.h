#pragma once
// The list editor's window: an entry field, the sorted list and the Add, Delete, Delete All,
// Load From File and Save To File buttons over a TStringListEditor.
#include <QDialog>

#include <memory>

#include "language/StringListEditor.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TStringListEditForm : public QDialog {
  Q_OBJECT
public:
  TStringListEditForm(TStringListRequest& request, QWidget* parent = nullptr);
  ~TStringListEditForm() override;

  TStringListEditor& Editor() { return *FEditor; }
  void accept() override;

  QLabel* MainLabel;
  QLineEdit* EntryEdit;
  QListWidget* ItemList;
  QPushButton* AddButton;
  QPushButton* DeleteButton;
  QPushButton* DeleteAllButton;
  QPushButton* LoadButton;
  QPushButton* SaveButton;

private:
  void FillList();
  void UpdateButtons();
  void LoadFromFile();
  void SaveToFile();
  TStringListRequest& FRequest;
  std::unique_ptr<TStringListEditor> FEditor;
  bool FFilling = false;
};

// The dialog as the language tools open it.
class TStringListEditDialog final : public TStringListDialog {
public:
  bool Edit(TStringListRequest& request) override;
};
