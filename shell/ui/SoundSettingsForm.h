#pragma once
// "Sounds" (Tools > Sounds...): the sound scheme, custom WAV files per event, events on and off,
// and a preview. The logic is TSoundSettingsModel's; this is its widget. Every edit is heard at
// once; Cancel, Escape and the close box put the settings back as they were.
#include <QPixmap>

#include <memory>

#include "core/ui/Forms.h"
#include "shell/sounds/SoundSettingsModel.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TSoundManager;

class TSoundSettingsForm : public TStdDlgForm {
  Q_OBJECT
public:
  TSoundSettingsForm(QWidget* parent, TSoundManager& manager);
  ~TSoundSettingsForm() override;

  TSoundSettingsModel& Model() { return FModel; }

  QLineEdit* SchemeEdt;
  QPushButton* BrowseBtn;
  QPushButton* RmvBtn;
  QListWidget* EventLstBx;
  QLineEdit* CustSndEdt;
  QPushButton* CustSndBrowseBtn;
  QPushButton* CustSndClearBtn;
  QPushButton* PlayBtn;
  QCheckBox* EnableChkBx;
  QPushButton* EnableAllBtn;
  QPushButton* DisableAllBtn;

  // The picture of one of the five states (TSoundSettingsModel::IconOf), its ground transparent.
  QPixmap Megaphone(int image) const;

protected:
  void DlgButtonsClick(QObject* sender) override;

private:
  void BrowseBtnClick();
  void RmvBtnClick();
  void CustSndBrowseBtnClick();
  void CustSndClearBtnClick();
  void PlayBtnClick();
  void EnableControlClick(QObject* sender);
  void ShowSchemeName();
  void UpdateEventControls();

  TSoundSettingsModel FModel;
  QPixmap FMegaphone;
  bool FReady = false;
};

// Shows the dialog modally over the main window.
void ShowSoundSettings(TSoundManager& manager);
