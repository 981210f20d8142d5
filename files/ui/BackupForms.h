#pragma once
// The backup dialogs: "Backup Files" (the backup settings and the space used), "Delete Backup
// Files" and "Quillora System Folders" (what to do with a moved folder's files), over the models
// of files/BackupDialogs.h.
#include <filesystem>
#include <functional>

#include "core/ui/Forms.h"
#include "files/BackupDialogs.h"

class QCheckBox;
class TLoadUi;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;

// What "Backup Files" needs from the program around it.
struct TBackupFormHost {
  // Picks a folder, starting at start; false when cancelled. Empty: the desktop's folder dialog.
  std::function<bool(const std::filesystem::path& start, std::filesystem::path& chosen)> PickFolder;
  // Opens the backup folder in the file manager (the browse-backup-folder command); empty hides
  // the button.
  std::function<void()> BrowseBackupFolder;
  // The status bar that shows "Delete Backup Files" deleting; the program gives its main
  // window's. Needed once that dialog deletes.
  TLoadUi* Progress = nullptr;
};

class TBackupFilesForm : public TStdDlgForm {
  Q_OBJECT
public:
  TBackupFilesForm(const TBackupSettings& settings, TBackupFormHost host, QWidget* parent = nullptr);

  TBackupOptionsEdit& Edit() { return FEdit; }

  QCheckBox* DoBackupChkBx;
  QComboBox* TimeDiffCmbBx;
  QLineEdit* LocatEdt;
  QPushButton* ChooseFldrBtn;
  QCheckBox* SepFldrChkBx;
  QComboBox* BackupFileNumLimitCmbBx;
  QSlider* TrackBar;
  QSpinBox* MaxAmountUpDnEdt;
  QLabel* SizeLbl;
  QPushButton* BrowseBtn;
  QPushButton* DelBtn;

  void ChooseFldrBtnClick();
  void DelBtnClick();

protected:
  bool event(QEvent* event) override;

private:
  void FillControls();
  void ShowSpace();
  void SetSizeRange();
  void ControlChange(QObject* sender);

  TBackupOptionsEdit FEdit;
  TBackupFormHost FHost;
  bool FReady = false;
};

class TDelBackupFilesForm : public TStdDlgForm {
  Q_OBJECT
public:
  TDelBackupFilesForm(const std::filesystem::path& folder, TLoadUi& progress, QWidget* parent = nullptr);

  QListWidget* ChkLstBx;
  QPushButton* SelectAllBtn;

protected:
  void DlgButtonsClick(QObject* sender) override;

private:
  TBackupDeletion FDeletion;
  TLoadUi& FProgress;
};

class TChangeSysFolderFrm : public TStdDlgForm {
  Q_OBJECT
public:
  explicit TChangeSysFolderFrm(QWidget* parent = nullptr);

  QRadioButton* RadBtn1;
  QRadioButton* RadBtn2;
  QRadioButton* RadBtn3;
  QCheckBox* OverwriteChkBx;

  int32_t Action() const;

private:
  void RadBtnClick();
};

// Shows "Backup Files" on a copy of the settings; copies them back on OK (and after a folder
// change, which cannot be undone). True when the settings were copied back.
bool EditBackupOptions(TBackupSettings& settings, const TBackupFormHost& host);
// The same on the LoadSave settings of the option store's record.
bool EditBackupOptions(TLoadSaveOptions& options, const TBackupFormHost& host);
// Action 0 ignore, 1 copy, 2 move; false when cancelled.
bool AskSysFolderChange(int32_t& action, bool& overwrite);
