/*
 * Asks for the password of an encrypted document and passes it to the caller after OK. The form
 * only moves text between the edit and FModel, which decides whether the password is accepted and
 * handles the setting for trying it on other documents.
 */
#include "shell/ui/EncPswdForOpeningForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "core/Messages.h"
#include "core/Options.h"
#include "core/ui/ControlHelpers.h"
#include "core/ui/DlgButtons.h"
#include "files/EncryptionManager.h"

TEncPswdForOpeningForm::TEncPswdForOpeningForm(int32_t& reuseEncPass, std::string& remembered, QWidget* parent)
    : TStdDlgForm(parent, 500, 186), FModel(reuseEncPass, remembered) {
  setWindowTitle("Specify Password");
  Position = TFormPosition::poScreenCenter;
  PasswordEdt = new QLineEdit(this);
  PasswordEdt->setEchoMode(QLineEdit::Password);
  PasswordEdt->setMaxLength(kMaxPasswordChars);
  PasswordEdt->setGeometry(12, 32, 476, 22);
  auto* label = new QLabel("This document is password-protected. Specify &password:", this);
  label->setBuddy(PasswordEdt);
  label->setGeometry(12, 10, 476, 18);
  MemChkBx = new QCheckBox("Try opening &all encrypted documents with this password.", this);
  MemChkBx->setGeometry(12, 64, 476, 20);
  QFont bold = MemChkBx->font();
  bold.setBold(true);
  MemChkBx->setFont(bold);
  // The handler below listens to clicked, which setChecked does not emit, so this starting value
  // does not run it.
  MemChkBx->setChecked(FModel.TryAll());
  auto* note = new QLabel(
      "For maximum security, this password will be encrypted and stored in RAM for the current "
      "Quillora working session only. No password will ever be saved to your hard disk.",
      this);
  note->setWordWrap(true);
  note->setGeometry(12, 90, 476, 52);
  connect(MemChkBx, &QCheckBox::clicked, this, [this] { MemChkBxClick(); });
  PasswordEdt->setFocus();
}

TEncPswdForOpeningForm::~TEncPswdForOpeningForm() {
  PasswordEdt->clear();
  WipeSecret(Password);
}

// A click takes effect at once, without waiting for OK, so the typed text is given to the model
// before the setting changes.
void TEncPswdForOpeningForm::MemChkBxClick() {
  TakeSecretText(PasswordEdt, FModel.Password);
  FModel.SetTryAll(MemChkBx->isChecked());
  if (TDlgButton* cancel = DlgButtons()->Buttons[dbkCancel]) cancel->setText("Close");
}

void TEncPswdForOpeningForm::DlgButtonsClick(QObject* sender) {
  auto* button = qobject_cast<TDlgButton*>(sender);
  if (!button) return;
  TakeSecretText(PasswordEdt, FModel.Password);
  if (button->Kind() == dbkCancel) {
    FModel.Cancel();
  } else if (button->Kind() == dbkOK && !FModel.Ok(Password)) {
    SetModalResult(mrNone);
    PasswordEdt->setFocus();
    return;
  }
  PasswordEdt->clear();
}

bool AskPasswordForOpening(std::string& password) {
  TEncPswdForOpeningForm form(Options().LoadSave.ReuseEncPass, RememberedOpenPassword, MainFormWidget());
  if (form.ShowModal() != mrOk) return false;
  // The old content is wiped before the swap, because the swap leaves it in the form's string. If
  // the form is not closed with OK, the caller's string is not touched.
  WipeSecret(password);
  password.swap(form.Password);
  return true;
}
