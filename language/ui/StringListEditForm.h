#pragma once
// The list editor's window: an entry field (or a drop-down list of the caller's choices), the sorted list and the Add, Delete, Delete All,
// Load From File and Save To File buttons over a TStringListEditor.
#include "core/ui/Forms.h"

#include <memory>

#include "language/StringListEditor.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QVBoxLayout;
class QPushButton;

class TStringListEditForm : public TFormEx {
  Q_OBJECT
public:
  TStringListEditForm(TStringListRequest& request, QWidget* parent = nullptr);
  ~TStringListEditForm() override;

  TStringListEditor& Editor() { return *FEditor; }
  // A caller's panel above everything else (the form grows to hold it).
  void AddTopPanel(QWidget* panel);
  void accept() override;

  QLabel* MainLabel;
  QLabel* HelpLabel = nullptr;  // the caller's help text under the list, when it gives one
  QLineEdit* EntryEdit;
  // The entry in choice mode (the request's Predefined), hidden in free-text mode.
  QComboBox* PredefCmbBx;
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
  QVBoxLayout* FTopPanels;
  std::unique_ptr<TStringListEditor> FEditor;
  bool FFilling = false;
};

// The dialog as the language tools open it.
class TStringListEditDialog final : public TStringListDialog {
public:
  bool Edit(TStringListRequest& request) override;
};
