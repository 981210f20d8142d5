#pragma once
// "Check for Updates": Continue fetches the update server's signed information file on a worker
// while a small window says the server is being contacted; newer releases are then described,
// newest first, and "Update >" opens the download page on the update server in the browser
// (nothing is downloaded to be run). Without news the dialog says so, or offers a newer beta.
#include <QTimer>
#include <QWidget>

#include <memory>
#include <string>
#include <thread>

#include "core/ui/Forms.h"
#include "shell/desktop/UpdateCheck.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// The window shown while the server is contacted: it cannot be closed by the user.
class TContactingForm : public QWidget {
  Q_OBJECT
public:
  TContactingForm(QWidget* parent, const QString& caption, const std::string& host);
  QLabel* TextLbl;
  // Lets the program close it.
  void Dismiss();

protected:
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  QPixmap FBitmap;
  bool FDismissed = false;
};

class TCheckUpdateForm : public TFormEx {
  Q_OBJECT
public:
  explicit TCheckUpdateForm(QWidget* parent);
  ~TCheckUpdateForm() override;

  QLabel *LogoImg, *IntroLbl, *NewVerFoundLbl, *UpdtPromptLbl, *PreparingLbl;
  QCheckBox* AutoCheckChkBx;
  QFrame* Bevel;
  QPlainTextEdit* DetailsMemo;
  QProgressBar* ProgressBar;
  QPushButton *ContinueBtn, *MoreDetailsBtn, *UpdtBtn, *CloseBtn;
  // Shown while the information file is fetched; nullptr otherwise.
  TContactingForm* ContactingForm() const { return FContacting.get(); }

protected:
  void FormCloseQuery(bool& canClose) override;

private:
  void ContinueBtnClick();
  void MoreDetailsBtnClick();
  void UpdtBtnClick();
  void TimerTick();
  // The worker ended: what it fetched is shown (or what went wrong).
  void ShowFetched();
  void StopWorker();

  TUpdateServer FServer;
  TDownloadThreadStatus FStatus;
  std::thread FWorker;
  TUpdateFetch FFetch = TUpdateFetch::Failed;
  std::string FText;
  TUpdateInfo FInfo;
  QTimer FTimer;
  std::unique_ptr<TContactingForm> FContacting;
  bool FShowingResult = false;
};

// Command 101210 and the reminder at the program's end: the dialog, then the day of this check
// is remembered, whatever happened.
void CheckForUpdates();
// At the program's end: runs the check when the monthly reminder is due. A program that never
// checked starts counting at its first end instead of asking at once.
void RemindOfUpdatesAtExit();
