/*
 * Runs the update check as a dialog whose download happens on a second thread. Continue starts the
 * worker; a 100 ms timer on the window's own thread answers the worker's questions and notices its
 * end through FStatus. The fetched text and outcome are read only after the worker has been
 * joined, and then either the news is shown in the same dialog or a message ends it. Closing or
 * destroying the form stops the worker first. Two functions at the end open the dialog and keep
 * the day of the last check.
 */
#include "shell/ui/CheckUpdateForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTransform>

#include "core/DateTime.h"
#include "core/DateTimeText.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "core/Resources.h"
#include "core/RichMessage.h"
#include "core/ui/DesktopServices.h"
#include "platform/HttpDownload.h"
#include "shell/commands/HelpCommands.h"
#include "shell/sounds/SoundManager.h"

namespace {

constexpr int32_t kHelpCheckForUpdates = 101210;
constexpr int32_t kSoundNewVersion = 1002;

const char* const kIntro =
    "When you press the Continue button below, Quillora will attempt to connect to our Web server to check for newer "
    "releases of Quillora.\n\n\n\nClick Continue to check for updates now,\nor click Close if you do not wish to do "
    "the checking at present.";
const char* const kNewVersionFound =
    "Version %1 of Quillora is available.\nCompared to your current version of Quillora, this latest version of "
    "Quillora contains the following changes:";
const char* const kMsgLatest = "You are using the latest version of Quillora.\r\rPlease try checking at a later date.";
const char* const kMsgBeta =
    "You are using the latest public version of Quillora.\r\rBut a new beta version of Quillora - %s - is available "
    "for download from our site.\r\rWould you like to visit the Betatesting page of the Quillora site for information "
    "on this new beta version?";

// A missing or unreadable resource gives a null picture, which the callers test for or which
// simply takes no room.
QPixmap ResourcePicture(const char* name) {
  QPixmap picture;
  if (const auto data = FindResourceData("PNG", name))
    picture.loadFromData(reinterpret_cast<const uchar*>(data->Data), static_cast<int>(data->Size));
  return picture;
}

QLabel* BoldLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  label->setWordWrap(true);
  return label;
}

// A day that does not exist, such as 30 February, gives an empty text instead of an error.
// ShowFetched hands this function to CollectUpdateNews.
std::string ShortDate(int year, int month, int day) {
  TDateTime date = 0;
  return TryEncodeDate(year, month, day, date) ? std::string(ShortDateText(date)) : std::string();
}

int32_t Today() { return DateToDayNumber(Now()); }

}  // namespace

TContactingForm::TContactingForm(QWidget* parent, const QString& caption, const std::string& host)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
  setWindowTitle(caption);
  FBitmap = ResourcePicture("CONNECTING");
  TextLbl = new QLabel(QStringLiteral("Contacting remote host %1. Please wait...").arg(QString::fromStdString(host)), this);
  TextLbl->adjustSize();
  // The 45 pixels are three gaps of 15: before the picture, between picture and text, and after
  // the text. A picture 32 wide and a text 200 wide make a window of 277, with the text starting
  // at 62.
  const int width = FBitmap.width() + TextLbl->width() + 45;
  const int height = std::max(FBitmap.height(), TextLbl->height()) + 30;
  setFixedSize(width, height);
  TextLbl->move(FBitmap.width() + 30, (height - TextLbl->height()) / 2);
}

// The flag has to be set before close(), because closeEvent refuses any close without it,
// including one by keyboard.
void TContactingForm::Dismiss() {
  FDismissed = true;
  close();
}

void TContactingForm::closeEvent(QCloseEvent* event) {
  if (!FDismissed) event->ignore();
}

void TContactingForm::paintEvent(QPaintEvent*) {
  if (FBitmap.isNull()) return;
  QPainter painter(this);
  painter.drawPixmap(15, 15, FBitmap);
}

// Builds the controls of both stages at once. Those of the result stage lie over the same area as
// the intro and start hidden, and ShowFetched swaps the two sets; Update even takes the exact
// place of Continue.
TCheckUpdateForm::TCheckUpdateForm(QWidget* parent) : TFormEx(parent), FServer(UpdateServer()) {
  setWindowTitle(QStringLiteral("Check for Updates"));
  SetHelpTopic(kHelpCheckForUpdates);
  Position = TFormPosition::poScreenCenter;
  setFixedSize(447, 280);
  LogoImg = new QLabel(this);
  LogoImg->setGeometry(10, 10, 60, 260);
  LogoImg->setAlignment(Qt::AlignCenter);
  const QPixmap logo = ResourcePicture("REMINDERLOGO");
  // Without the picture the label keeps its 60 pixel width and stays empty.
  if (!logo.isNull()) {
    // Turned a quarter to the left and stretched to the picture's height.
    const QPixmap turned = logo.transformed(QTransform().rotate(-90), Qt::SmoothTransformation);
    const QPixmap scaled = turned.scaledToHeight(260, Qt::SmoothTransformation);
    LogoImg->setPixmap(scaled);
    LogoImg->setFixedWidth(scaled.width());
  }
  Bevel = new QFrame(this);
  Bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
  Bevel->setGeometry(80, 10, 360, 228);
  IntroLbl = new QLabel(QString::fromUtf8(kIntro), this);
  IntroLbl->setWordWrap(true);
  IntroLbl->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  IntroLbl->setGeometry(90, 20, 340, 170);
  AutoCheckChkBx = new QCheckBox(QStringLiteral("&Remind me to check for updates on a monthly basis"), this);
  QFont bold = AutoCheckChkBx->font();
  bold.setBold(true);
  AutoCheckChkBx->setFont(bold);
  // The bold caption stays inside the frame with the screen's font.
  while (bold.pointSizeF() > 6 && QFontMetrics(bold).horizontalAdvance(AutoCheckChkBx->text()) > 320) {
    // Shrinks by half a point until the caption fits in 320 pixels or the size is down to 6
    // points. A font sized in pixels reports -1 here, so the loop leaves it alone.
    bold.setPointSizeF(bold.pointSizeF() - 0.5);
    AutoCheckChkBx->setFont(bold);
  }
  AutoCheckChkBx->move(90, 205);
  AutoCheckChkBx->adjustSize();
  // The option is read here and written back in the destructor, so the box's state is kept
  // whichever button ends the dialog.
  AutoCheckChkBx->setChecked(Options().Internal.ChkForUpdts);
  NewVerFoundLbl = BoldLabel(QString(), this);
  NewVerFoundLbl->setGeometry(90, 14, 340, 66);
  NewVerFoundLbl->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  NewVerFoundLbl->hide();
  DetailsMemo = new QPlainTextEdit(this);
  DetailsMemo->setReadOnly(true);
  DetailsMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  DetailsMemo->setGeometry(90, 82, 340, 120);
  DetailsMemo->hide();
  UpdtPromptLbl = BoldLabel(QStringLiteral("Click Update to continue."), this);
  UpdtPromptLbl->setGeometry(90, 210, 340, 20);
  UpdtPromptLbl->hide();
  PreparingLbl = BoldLabel(QStringLiteral("Preparing the Quillora update. Please wait..."), this);
  PreparingLbl->setAlignment(Qt::AlignCenter);
  PreparingLbl->setGeometry(90, 40, 340, 40);
  PreparingLbl->hide();
  ProgressBar = new QProgressBar(this);
  ProgressBar->setGeometry(90, 180, 340, 16);
  ProgressBar->setTextVisible(false);
  ProgressBar->hide();
  ContinueBtn = new QPushButton(QStringLiteral("Continue >"), this);
  ContinueBtn->setGeometry(252, 249, 90, 22);
  ContinueBtn->setDefault(true);
  MoreDetailsBtn = new QPushButton(QStringLiteral("More Details..."), this);
  MoreDetailsBtn->setGeometry(81, 248, 110, 24);
  MoreDetailsBtn->hide();
  UpdtBtn = new QPushButton(QStringLiteral("Update >"), this);
  UpdtBtn->setGeometry(252, 249, 90, 22);
  UpdtBtn->hide();
  CloseBtn = new QPushButton(QStringLiteral("Close"), this);
  CloseBtn->setGeometry(347, 249, 90, 22);
  connect(ContinueBtn, &QPushButton::clicked, this, [this] { ContinueBtnClick(); });
  connect(MoreDetailsBtn, &QPushButton::clicked, this, [this] { MoreDetailsBtnClick(); });
  connect(UpdtBtn, &QPushButton::clicked, this, [this] { UpdtBtnClick(); });
  connect(CloseBtn, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
  connect(&FTimer, &QTimer::timeout, this, [this] { TimerTick(); });
  // The timer runs for the form's whole life; its ticks do little until Continue has started a
  // worker.
  FTimer.start(100);
}

// The worker uses FServer, FStatus, FText and FFetch, so it must have ended before the members are
// destroyed. Destroying a std::thread that is still joinable would also end the program.
TCheckUpdateForm::~TCheckUpdateForm() {
  FTimer.stop();
  StopWorker();
  Options().Internal.ChkForUpdts = AutoCheckChkBx->isChecked();
}

// Asks the worker to stop and waits for it; without a worker it does nothing, so it can be called
// again, as FormCloseQuery and then the destructor do.
void TCheckUpdateForm::StopWorker() {
  if (!FWorker.joinable()) return;
  // The worker looks at its record while it connects and between pieces: it ends soon.
  const TThreadState state = FStatus.State();
  // A worker that has already ended keeps its state; only one still at work is asked to stop.
  if (state != TThreadState::Finished && state != TThreadState::Failed) FStatus.SetState(TThreadState::StopAsked);
  FWorker.join();
  FStatus.SetState(TThreadState::Idle);
  if (FContacting) FContacting->Dismiss();
  FContacting.reset();
}

// The worker is stopped before the base class decides, so the fetch is over even if the form then
// stays open.
void TCheckUpdateForm::FormCloseQuery(bool& canClose) {
  StopWorker();
  TFormEx::FormCloseQuery(canClose);
}

void TCheckUpdateForm::ContinueBtnClick() {
  // A thread not yet joined must not be assigned over, since std::thread ends the program in that
  // case.
  if (FWorker.joinable()) return;
  CloseBtn->setText(QStringLiteral("Cancel"));
  ContinueBtn->setEnabled(false);
  FContacting = std::make_unique<TContactingForm>(this, windowTitle(), FServer.Host);
  FContacting->show();
  // Paints the small window at once instead of waiting for the event loop.
  FContacting->repaint();
  // Set before the thread starts, so that it cannot overwrite a state the worker reports itself.
  FStatus.SetState(TThreadState::Running);
  // FFetch and FText belong to the worker from here until join(); the window's thread must not
  // touch them in between.
  FWorker = std::thread([this] { FFetch = FetchUpdateInfo(FServer, &FStatus, FText); });
}

// Runs on the window's thread, where message boxes may be shown. Each tick first answers a waiting
// question of the worker, then looks whether the worker has ended.
void TCheckUpdateForm::TimerTick() {
  FStatus.AnswerQuestion([this](const std::string& text, uint8_t kind, uint16_t buttons) {
    // The contacting window steps aside while the user is asked.
    if (FContacting) FContacting->hide();
    const int answer = ShowMessageDlg(text, kind, buttons);
    // If a stop was asked for while the question was open, the window stays hidden.
    if (FContacting && FStatus.State() != TThreadState::StopAsked) FContacting->show();
    return answer;
  });
  const TThreadState state = FStatus.State();
  // ShowFetched can open message boxes, and their event loops keep this timer firing;
  // FShowingResult stops those ticks from handling the result again.
  if (FShowingResult || !FWorker.joinable() || (state != TThreadState::Finished && state != TThreadState::Failed))
    return;
  FShowingResult = true;
  // After join() the worker's writes to FFetch and FText are complete and visible here. Idle then
  // marks the record as free for another run.
  FWorker.join();
  FStatus.SetState(TThreadState::Idle);
  if (FContacting) FContacting->Dismiss();
  FContacting.reset();
  ShowFetched();
  FShowingResult = false;
}

// Every outcome but one ends the dialog with a modal result. Only when there are newer releases
// does it stay open, for the user to choose between Update, More Details and Close.
void TCheckUpdateForm::ShowFetched() {
  if (FFetch == TUpdateFetch::Failed) {
    // The download told the user already.
    SetModalResult(mrCancel);
    return;
  }
  if (FFetch == TUpdateFetch::Unsigned) {
    ShowErrorMsg(UnsignedUpdateInfoMessage(FServer.Host));
    SetModalResult(mrCancel);
    return;
  }
  FInfo = ParseUpdateInfo(FText);
  const TUpdateNews news = CollectUpdateNews(FInfo, VersionToNumber(kProgramVersion), ShortDate);
  if (news.Any) {
    IntroLbl->hide();
    AutoCheckChkBx->hide();
    ContinueBtn->hide();
    NewVerFoundLbl->setText(QString::fromUtf8(kNewVersionFound).arg(QString::fromStdString(news.LatestVersion)));
    NewVerFoundLbl->show();
    DetailsMemo->setPlainText(QString::fromStdString(news.Text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    DetailsMemo->show();
    UpdtPromptLbl->show();
    MoreDetailsBtn->show();
    UpdtBtn->show();
    // Continue was the default button and is now hidden, so Enter has to go to Update instead.
    UpdtBtn->setDefault(true);
    UpdtBtn->setFocus();
    CloseBtn->setText(QStringLiteral("Close"));
    PlayEventSound(kSoundNewVersion, -1);
    return;
  }
  // Reached only without news of a release: a beta is offered as a question, otherwise the user is
  // told the version is the latest.
  if (!BetaOffered(FInfo, VersionToNumber(kProgramVersion))) {
    ShowInfoMsg(kMsgLatest);
  } else {
    // The version comes from the update server: shown as it stands.
    const std::string question = FillInValues(kMsgBeta, {FInfo.BetaVersion});
    if (ShowMessageDlg(question, mtConfirmation, mbYesNo) == mrYes) {
      const std::string address = UpdateServerAddress(FInfo.BetaUrl, FServer.Host);
      // An empty address means there is nothing to open, and the dialog ends quietly.
      if (!address.empty()) OpenUrlOnDesktop(address);
    }
  }
  SetModalResult(mrOk);
}

void TCheckUpdateForm::MoreDetailsBtnClick() {
  // The release notes are on the maker's web site.
  OpenUrlOnDesktop(MakersPage(std::string(kReleaseNotesPath) + "?v=" + kProgramVersion));
}

void TCheckUpdateForm::UpdtBtnClick() {
  // The download page on the update server: the browser fetches what the user chooses there.
  std::string address = UpdateServerAddress(FInfo.UpdateUrl, FServer.Host);
  // Without a usable address in the information file, the browser opens the server's front page.
  if (address.empty()) address = "https://" + FServer.Host + "/";
  OpenUrlOnDesktop(address);
  SetModalResult(mrOk);
}

// The inner block destroys the form before the day is stored, so its destructor has already saved
// the check box. The day is stored after a cancelled or failed check too.
void CheckForUpdates() {
  {
    TCheckUpdateForm form(MainFormWidget());
    form.ShowModal();
  }
  Options().Internal.LastChkForUpd = Today();
}

void RemindOfUpdatesAtExit() {
  // A reference into the options, so assigning to it stores the day. Zero stands for no check so
  // far: the first exit only records today, and the wait is counted from there.
  int32_t& last = Options().Internal.LastChkForUpd;
  if (last == 0) {
    last = Today();
    return;
  }
  // CheckForUpdates moves the stored day to today, so the same reminder does not come up at the
  // next exit.
  if (UpdateReminderDue(Options().Internal.ChkForUpdts, HttpTransfersAvailable(), Today(), last)) CheckForUpdates();
}
