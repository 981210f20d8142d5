#pragma once
// The AutoCorrect pop-up of a whole-document run: "Suggested correction:" with the change's
// description, Accept, Accept All, AutoCorrect All, Reject, Reject All and Cancel, and a button
// that adds the corrected word to the language's exceptions (and rejects the change). It stays
// out of the way of the document: not modal, its answer waited for in a local event loop.
#include <QDialog>
#include <QPointer>

#include "language/AutocorrectDocument.h"

class QEventLoop;
class QLabel;
class QPushButton;
class QToolButton;

class TAutocorrectForm : public QDialog {
  Q_OBJECT
public:
  explicit TAutocorrectForm(QWidget* parent = nullptr);

  // Shows the change and waits for an answer (1 to 6; closing the window is Cancel).
  int Ask(const WideString& description, const AnsiString& word, int32_t language);

  QLabel* Description;
  QToolButton* AddExceptionButton;
  QPushButton* Buttons[6];  // Accept, Accept All, AutoCorrect All, Reject, Reject All, Cancel

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void Answer(int answer);
  int FAnswer = aaNone;
  int32_t FLanguage = 0;
  AnsiString FWord;
  QEventLoop* FLoop = nullptr;
};

// The pop-up as the whole-document run asks it.
class TAutocorrectPopupDialog final : public TAutocorrectPopup {
public:
  ~TAutocorrectPopupDialog() override;
  int Ask(const WideString& description, const AnsiString& word, int32_t language) override;
  TAutocorrectForm* Form() const { return FForm.data(); }

private:
  // Made on first use over the main window, which may free it first.
  QPointer<TAutocorrectForm> FForm;
};
