#pragma once
// "Hot Keys": the categories, their commands or targets, the keys the selected one has and had,
// and a capture control to give it a new key. Works on the hot-key manager's bindings directly;
// Cancel gives back what they were.
#include <functional>

#include "core/ui/Forms.h"
#include "shell/HotKeysModel.h"

class QListWidget;
class QPushButton;
class THotKey;
class TToolbarButtonImages;

class THotKeysFrm : public TStdDlgForm {
  Q_OBJECT
public:
  // images: the toolbar pictures the command items show (nullptr: none).
  THotKeysFrm(QWidget* parent, THotKeyManager& keys, const TToolbarButtonImages* images = nullptr);

  THotKeysModel& Model() { return FModel; }

  QListWidget* CatLstBx;
  QListWidget* CmdLstBx;
  QListWidget* AssignedLstBx;
  QPushButton* RmvBtn;
  THotKey* HotKey;
  QPushButton* ChooseBtn;
  QPushButton* AssignBtn;
  QListWidget* OriginalLstBx;
  QPushButton* RestoreBtn;
  QPushButton* RestoreAllBtn;
  QPushButton* ShowAllBtn;

protected:
  void DlgButtonsClick(QObject* sender) override;

private:
  void CategoryClick();
  void CommandClick();
  void ShowKeys();
  void UpdateAssignBtn();
  void AssignClick();

  THotKeysModel FModel;
  bool FFilling = false;
};

// Runs "Hot Keys" with the global keys unregistered; on OK refresh runs (menus, toolbars and
// hints show the keys); on Cancel every binding is as before. True on OK.
bool CustomizeHotKeys(const std::function<void()>& refresh, const TToolbarButtonImages* images);
