#pragma once
// "Assigned Hot Keys": every binding, the key under "Hot keys:" and its holder under
// "Commands:", the keys the user gave in bold; the list goes to the clipboard as text.
#include <vector>

#include "core/ui/Forms.h"
#include "shell/AssignedHotKeys.h"

class QLabel;
class QListWidget;
class QPushButton;

class TAssignedHotKeysForm : public TFormEx {
  Q_OBJECT
public:
  TAssignedHotKeysForm(QWidget* parent, std::vector<TAssignedHotKeyRow> rows);

  QLabel* KeysLbl;
  QLabel* CommandsLbl;
  QListWidget* LstBx;
  QPushButton* CopyBtn;
  QPushButton* CloseBtn;

private:
  std::vector<TAssignedHotKeyRow> FRows;
};

// Builds the list of the hot-key manager's bindings and shows it.
void ShowAssignedHotKeys();
