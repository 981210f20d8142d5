/*
 * Puts each AutoCorrect change to the user as a question that blocks its caller in a local event
 * loop. The buttons, Escape and closing the window all end in Answer, which stops the blink,
 * stores the answer and quits the loop. During a run the form stays up but busy between questions,
 * and PollBusy handles pending events so that a Cancel is noticed. TAutocorrectPopupDialog makes
 * the form on first use and brackets the run with BeginRun and EndRun, which set the flag that
 * decides modality and whether Ask hides the form.
 */
#include "language/ui/AutocorrectForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

#include "core/LangManager.h"
#include "language/AutocorrectManager.h"
#include "language/ui/SpeedButtonPictures.h"
#include "platform/CodePage.h"

namespace {

// The toolbar pictures of the speed buttons.
constexpr int32_t kAddExceptionPicture = 12170;
constexpr int32_t kOptionsPicture = 640;

QString FromUtf16(const WideString& text) { return QString::fromStdU16String(text); }

}  // namespace

TAutocorrectForm::TAutocorrectForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("AutocorrectForm"));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Suggested correction:"), this), 1);
  AddExceptionButton = new QToolButton(this);
  AddExceptionButton->setText(QStringLiteral("+"));
  AddExceptionButton->setAutoRaise(true);
  top->addWidget(AddExceptionButton);
  OptionsButton = new QToolButton(this);
  OptionsButton->setText(QStringLiteral("\u2026"));
  OptionsButton->setToolTip(QStringLiteral("Options"));
  OptionsButton->setAutoRaise(true);
  SetSpeedButtonPicture(*AddExceptionButton, kAddExceptionPicture);
  SetSpeedButtonPicture(*OptionsButton, kOptionsPicture);
  top->addWidget(OptionsButton);
  layout->addLayout(top);
  Description = new QLabel(this);
  Description->setFrameShape(QFrame::Panel);
  Description->setFrameShadow(QFrame::Sunken);
  QFont bold(QStringLiteral("Arial"));
  bold.setBold(true);
  Description->setFont(bold);
  Description->setMinimumWidth(440);
  Description->setMinimumHeight(40);
  layout->addWidget(Description);
  auto* row = new QHBoxLayout;
  static const char* const kCaptions[6] = {"&Accept", "Accept A&ll", "A&utoCorrect All", "&Reject", "R&eject All", "Cancel"};
  for (int i = 0; i < 6; ++i) {
    Buttons[i] = new QPushButton(QString::fromLatin1(kCaptions[i]), this);
    row->addWidget(Buttons[i]);
    // The answers are the button positions counted from 1, so Accept gives 1 and Cancel 6. SetBusy
    // relies on the same order.
    connect(Buttons[i], &QPushButton::clicked, this, [this, i] { Answer(i + 1); });
  }
  Buttons[0]->setDefault(true);
  FBlink = new QTimer(this);
  FBlink->setInterval(200);
  connect(FBlink, &QTimer::timeout, this, &TAutocorrectForm::BlinkTick);
  layout->addLayout(row);
  // The word goes to the exceptions and the change is rejected.
  connect(AddExceptionButton, &QToolButton::clicked, this, [this] {
    // With no word or no manager nothing is added, but the change is still rejected.
    if (!FWord.empty() && HasAutocorrectManager()) AutocorrectManager().GetLangOptions(FLanguage).OtherEx.Add(FWord);
    Answer(aaReject);
  });
  // This gives no answer, so the question stays open while the options are used.
  connect(OptionsButton, &QToolButton::clicked, this, [this] {
    if (!OnOptions) throw std::logic_error("nothing opens the AutoCorrect options from the pop-up");
    OnOptions(FLanguage, FWord);
  });
}

int TAutocorrectForm::Ask(const WideString& description, const AnsiString& word, int32_t language,
                          std::function<void(bool original)> blink) {
  FShow = std::move(blink);
  FTick = 0;
  FUndone = false;
  if (FShow) FBlink->start();
  FLanguage = language;
  FWord = word;
  // Cleared before the form shows, since aaNone is what tells Ask that the question is still open.
  FAnswer = aaNone;
  setWindowTitle(QStringLiteral("AutoCorrect: %1").arg(QString::fromStdString(LangManager().GetLangName(static_cast<uint32_t>(language)))));
  const QString shown = QString::fromStdU16String(CodePageToWide(LanguageCodePage(static_cast<uint32_t>(language)), word));
  AddExceptionButton->setToolTip(QStringLiteral("Add \"%1\" to the exceptions").arg(shown));
  AddExceptionButton->setVisible(!word.empty());
  // QLabel breaks lines at a line feed, not at a carriage return.
  Description->setText(FromUtf16(description).replace(QLatin1Char('\r'), QLatin1Char('\n')));
  SetBusy(false);
  // The size must be settled first, because Place computes the position from it.
  adjustSize();
  Place();
  // Qt applies a new modality only when the window is next shown, hence before show.
  setWindowModality(FRunning ? Qt::ApplicationModal : Qt::NonModal);
  show();
  raise();
  QEventLoop loop;
  FLoop = &loop;
  // Quitting a loop that has not started has no effect, so an answer already given must skip exec
  // or Ask would wait for another one.
  if (FAnswer == aaNone) loop.exec();
  // The loop lives on this stack frame, and Answer can be called later, from PollBusy.
  FLoop = nullptr;
  // During a run the pop-up stays up, busy (only Cancel works), until the next question or the
  // run's end; it does not flicker away between questions.
  if (FRunning) SetBusy(true);
  else hide();
  return FAnswer;
}

int TAutocorrectForm::PollBusy() {
  // An old answer must not count: only a Cancel handled in this round is reported.
  FAnswer = aaNone;
  SetBusy(true);
  if (!isVisible()) {
    Place();
    setWindowModality(FRunning ? Qt::ApplicationModal : Qt::NonModal);
    show();
  }
  QApplication::processEvents();
  return FAnswer == aaCancel ? aaCancel : aaNone;
}

// Starting a run only sets the flag; the form appears with the first question.
void TAutocorrectForm::SetRunning(bool running) {
  FRunning = running;
  if (!running) {
    hide();
    setWindowModality(Qt::NonModal);
  }
}

void TAutocorrectForm::SetBusy(bool busy) {
  for (QPushButton* button : Buttons) button->setEnabled(!busy || button == Buttons[aaCancel - 1]);
  AddExceptionButton->setEnabled(!busy);
  OptionsButton->setVisible(!busy);
}

void TAutocorrectForm::Place() {
  // Centred over the main window, its bottom on the main window's status bar.
  if (QWidget* main = parentWidget() ? parentWidget()->window() : QApplication::activeWindow()) {
    const QRect frame = main->frameGeometry();
    int bottom = frame.bottom();
    if (auto* status = main->findChild<QStatusBar*>(); status && status->isVisible()) bottom -= status->height();
    // With a frame centre at x 600, a bottom of 978 above the status bar, and a form 440 wide and
    // 150 high, the form goes to 380, 828.
    move(frame.center().x() - width() / 2, bottom - frameGeometry().height());
  }
}

void TAutocorrectForm::BlinkTick() {
  if (!FShow) return;
  // The counter runs 0 to 6. The sixth tick reaches 6 and shows the text before the change; the
  // next wraps to 0 and brings the change back, so the change shows for 1200 ms and the old text
  // for 200 ms.
  FTick = (FTick + 1) % 7;
  if (FTick == 6 && !FUndone) {
    FUndone = true;
    FShow(true);
  } else if (FTick == 0 && FUndone) {
    FUndone = false;
    FShow(false);
  }
}

void TAutocorrectForm::Answer(int answer) {
  // The change is on display again before the answer goes back.
  FBlink->stop();
  if (FUndone) {
    FUndone = false;
    FShow(false);
  }
  // Dropping the callback ends the caller's part in the blink; BlinkTick does nothing without it.
  FShow = nullptr;
  FAnswer = answer;
  // There is no loop when Cancel comes during PollBusy, which reads FAnswer itself.
  if (FLoop) FLoop->quit();
}

// The close is refused so that Ask or the end of the run decides when the form hides.
void TAutocorrectForm::closeEvent(QCloseEvent* event) {
  event->ignore();
  Answer(aaCancel);
}

void TAutocorrectForm::reject() {
  // Escape answers Cancel: the dialog's own reject would only hide the pop-up and leave the
  // question waiting for an answer that can no longer come.
  Answer(aaCancel);
}

// If the main window has already freed the form, the QPointer is null and the delete does nothing.
TAutocorrectPopupDialog::~TAutocorrectPopupDialog() { delete FForm.data(); }

TAutocorrectForm& TAutocorrectPopupDialog::MakeForm() {
  if (!FForm) {
    // Over the main window.
    QWidget* main = QApplication::activeWindow();
    // No window is active while another program has the focus; the first main window found then
    // serves as parent.
    for (QWidget* window : QApplication::topLevelWidgets())
      if (!main && qobject_cast<QMainWindow*>(window)) main = window;
    FForm = new TAutocorrectForm(main);
    // The callback holds this object, which therefore must not go before the form; the destructor
    // deletes the form for that reason.
    FForm->OnOptions = [this](int32_t language, const AnsiString& word) {
      if (!FOptions) throw std::logic_error("the pop-up's options button needs the AutoCorrect options, which are not made");
      FOptions->ShowAutocorrectOptions(language, word);
    };
  }
  return *FForm;
}

int TAutocorrectPopupDialog::Ask(const WideString& description, const AnsiString& word, int32_t language,
                                 const std::function<void(bool original)>& blink) {
  FShown = true;
  return MakeForm().Ask(description, word, language, blink);
}

void TAutocorrectPopupDialog::BeginRun() {
  // Until a question is asked in this run, Poll answers aaNone without showing anything, so a run
  // without questions brings up no pop-up.
  FShown = false;
  MakeForm().SetRunning(true);
}

void TAutocorrectPopupDialog::EndRun() {
  if (FForm) FForm->SetRunning(false);
  // The document window has the focus again.
  if (QWidget* main = FForm ? FForm->parentWidget() : nullptr) main->activateWindow();
}

int TAutocorrectPopupDialog::Poll() { return FShown && FForm ? FForm->PollBusy() : aaNone; }
