#pragma once
// "Install to Removable Drive" / "Install to PC" (Tools menu): the introduction, then the drive
// and folder of the destination, then the copy with its progress, over the dialog's model
// (shell/desktop/InstallToModel.h). The relabelled OK button installs; Next takes its place at
// first. While a portable copy's destination shows, the drives are looked at every second; while
// the worker copies, its progress and questions every 50 ms.
#include <QTimer>

#include "core/ui/Forms.h"
#include "shell/desktop/InstallToModel.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;

class TInstallToForm : public TStdDlgForm {
  Q_OBJECT
public:
  TInstallToForm(QWidget* parent, bool toPC, IInstallHost& host, TInstallSources sources);
  ~TInstallToForm() override;

  TInstallToModel& Model() { return FModel; }
  // The standard OK button, relabelled "Install".
  QPushButton* InstallBtn() const;

  QLabel *Img, *IntroLbl, *DestLbl, *PSLbl, *ProgressLbl;
  QComboBox* DestDirCmbBx;
  QLineEdit* DestDirEdt;
  QListWidget* DestDirLstBx;
  QProgressBar* ProgressBar;
  QPushButton* NextBtn;

protected:
  void FormCloseQuery(bool& canClose) override;
  void DlgButtonsClick(QObject* sender) override;

private:
  void NextBtnClick();
  void DestDirCmbBxChange(int index);
  void DestDirLstBxChange(QListWidgetItem* item);
  // The destination controls show the model.
  void ShowDestination();
  void FillFolderList();
  void DriveTimerTick();
  void ProgressTimerTick();
  QPixmap Picture() const;

  TInstallToModel FModel;
  QTimer FDriveTimer, FProgressTimer;
  bool FFilling = false;
};

// Command 660: the dialog for the running copy (portable: to the PC; else to removable media).
void ShowInstallToForm();
