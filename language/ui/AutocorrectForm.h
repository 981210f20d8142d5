#pragma once
// The AutoCorrect pop-up of a whole-document run: "Suggested correction:" with the change's
// description, Accept, Accept All, AutoCorrect All, Reject, Reject All and Cancel, and a button
// that adds the corrected word to the language's exceptions (and rejects the change). It stays
// out of the way of the document: not modal, its answer waited for in a local event loop.
#include <QDialog>
#include <QPointer>

#include <functional>

#include "language/AutocorrectDocument.h"

class QEventLoop;
class QLabel;
class QPushButton;
class QTimer;
class QToolButton;

// What opens the AutoCorrect options of a language from the pop-up, the word to replace preset.
class IAutocorrectOptionsOpener {
public:
  virtual void ShowAutocorrectOptions(int32_t language, const AnsiString& word) = 0;

protected:
  ~IAutocorrectOptionsOpener() = default;
};

class TAutocorrectForm : public QDialog {
  Q_OBJECT
public:
  explicit TAutocorrectForm(QWidget* parent = nullptr);

  // Shows the change and waits for an answer (1 to 6; closing the window is Cancel); during a run
  // it then stays up busy, else it hides. With blink,
  // the change blinks every 200 ms: shown six ticks, the text before it one tick; it is back on
  // display before the answer returns.
  int Ask(const WideString& description, const AnsiString& word, int32_t language,
          std::function<void(bool original)> blink = {});
  // One tick of the blink (the timer's, or a test's).
  void BlinkTick();
  bool ShowsOriginal() const { return FUndone; }
  // Shown busy (every control but Cancel disabled), one round of pending events handled: Cancel
  // (6) when it was pressed meanwhile, else 0.
  int PollBusy();
  // While a run lasts the pop-up takes the program's input alone whenever it shows.
  void SetRunning(bool running);

  QLabel* Description;
  QToolButton* AddExceptionButton;
  QToolButton* OptionsButton;  // the AutoCorrect options of the language, the word to replace preset
  // What the options button opens (the program sets it).
  std::function<void(int32_t language, const AnsiString& word)> OnOptions;
  QPushButton* Buttons[6];  // Accept, Accept All, AutoCorrect All, Reject, Reject All, Cancel

  void reject() override;

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void Answer(int answer);
  void Place();
  void SetBusy(bool busy);
  int FAnswer = aaNone;
  bool FRunning = false;
  // The blink: its timer, tick counter and whether the text before the change is on display.
  QTimer* FBlink = nullptr;
  int FTick = 0;
  bool FUndone = false;
  std::function<void(bool)> FShow;
  int32_t FLanguage = 0;
  AnsiString FWord;
  QEventLoop* FLoop = nullptr;
};

// The pop-up as the whole-document run asks it.
class TAutocorrectPopupDialog final : public TAutocorrectPopup {
public:
  ~TAutocorrectPopupDialog() override;
  int Ask(const WideString& description, const AnsiString& word, int32_t language,
          const std::function<void(bool original)>& blink) override;
  void BeginRun() override;
  void EndRun() override;
  int Poll() override;
  TAutocorrectForm* Form() const { return FForm.data(); }
  // What the options button opens, provided once it stands and withdrawn (nullptr) before it
  // goes; the button is refused without it.
  void ProvideOptions(IAutocorrectOptionsOpener* options) { FOptions = options; }

private:
  TAutocorrectForm& MakeForm();
  IAutocorrectOptionsOpener* FOptions = nullptr;
  // Made on first use over the main window, which may free it first.
  QPointer<TAutocorrectForm> FForm;
  bool FShown = false;  // the pop-up was shown in the current run
};
