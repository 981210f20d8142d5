#pragma once
// "Edit Folder History List": the folders of a file dialog's history, sorted, with Add (a folder
// picker), Remove and the history's Locked flag (a locked history takes no new folders).
#include <functional>
#include <string>
#include <vector>

#include "core/ui/Forms.h"

class QCheckBox;
class QListWidget;
class QPushButton;

class TEdtFldrHistoryLstFrm : public TStdDlgForm {
  Q_OBJECT
public:
  TEdtFldrHistoryLstFrm(const std::vector<std::string>& folders, bool locked, QWidget* parent = nullptr);

  // The folder picker ("Choose a folder to add to the history list:"); empty when cancelled.
  std::function<std::string()> ChooseFolder;

  std::vector<std::string> Folders() const;
  bool Locked() const;

  QListWidget* LstBx;
  QPushButton* AddBtn;
  QPushButton* DelBtn;
  QCheckBox* LockChkBx;

  void AddBtnClick();
  void DelBtnClick();

private:
  void UpdateButtons();
};

// Runs the form over the folders and the lock; on OK both are written back and true is returned.
bool EditFolderHistory(std::vector<std::string>& folders, bool& locked);
