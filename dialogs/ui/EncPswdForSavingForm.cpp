/*
 * Asks twice for the password of a document to be encrypted and hands it over when the model
 * accepts the pair. The text travels from the two boxes into the model, from there into Password,
 * and on to the caller by swap. Strings and boxes are wiped or cleared along the way and again in
 * the destructor. The suggestion check box works on its own: it changes the model at the click,
 * not at OK.
 */
#include "dialogs/ui/EncPswdForSavingForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "core/Messages.h"
#include "core/Options.h"
#include "core/ui/ControlHelpers.h"
#include "core/ui/DlgButtons.h"
#include "files/EncryptionManager.h"

namespace {

QLabel* WrappedLabel(QWidget* parent, const char* text, int top, int height, bool bold) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setWordWrap(true);
  label->setGeometry(12, top, 496, height);
  if (bold) {
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
  }
  return label;
}

QLineEdit* PasswordEdit(QWidget* parent, const char* caption, int top) {
  auto* edit = new QLineEdit(parent);
  edit->setEchoMode(QLineEdit::Password);
  edit->setMaxLength(kMaxPasswordChars);
  edit->setGeometry(150, top, 358, 22);
  auto* label = new QLabel(QString::fromUtf8(caption), parent);
  label->setBuddy(edit);
  label->setGeometry(12, top + 3, 136, 18);
  return edit;
}

}  // namespace

TEncPswdForSavingForm::TEncPswdForSavingForm(int32_t& reuseEncPass, std::string& remembered, QWidget* parent)
    : TStdDlgForm(parent, 520, 336), FModel(reuseEncPass, remembered) {
  setWindowTitle("Specify Password");
  Position = TFormPosition::poScreenCenter;
  WrappedLabel(this,
               "Please specify the password you would like to use to open this document in future "
               "(Quillora passwords are case sensitive).",
               8, 40, false);
  PasswordEdt = PasswordEdit(this, "&Enter password:", 56);
  RetypePasswordEdt = PasswordEdit(this, "&Re-enter password:", 86);
  MemChkBx = new QCheckBox("&Suggest this password when creating other encrypted documents.", this);
  MemChkBx->setGeometry(12, 118, 496, 20);
  QFont bold = MemChkBx->font();
  bold.setBold(true);
  MemChkBx->setFont(bold);
  WrappedLabel(this,
               "For maximum security, this password will be encrypted and stored in RAM for the current "
               "Quillora working session only. No password will ever be saved to your hard disk.",
               144, 52, false);
  WrappedLabel(this,
               "Attention! Quillora uses a very strong type of encryption which cannot be cracked. "
               "Safeguard your password very carefully. If you lose a document password, you will not be "
               "able to open that document and access the information inside. Please be cautious!",
               202, 84, true);
  PasswordEdt->setText(QString::fromStdString(FModel.Password));
  RetypePasswordEdt->setText(QString::fromStdString(FModel.Retyped));
  MemChkBx->setChecked(FModel.Suggest());
  // clicked answers the user and not setChecked, so filling the box above does not count as a
  // choice.
  connect(MemChkBx, &QCheckBox::clicked, this, [this] { MemChkBxClick(); });
  PasswordEdt->setFocus();
}

TEncPswdForSavingForm::~TEncPswdForSavingForm() {
  // The boxes still exist here: child widgets are deleted by QWidget's destructor, which runs
  // after this body.
  ClearEdits();
  WipeSecret(Password);
}

void TEncPswdForSavingForm::MemChkBxClick() {
  FModel.SetSuggest(MemChkBx->isChecked());
  // The choice has already reached the model and Cancel does not take it back, hence the new
  // caption.
  if (TDlgButton* cancel = DlgButtons()->Buttons[dbkCancel]) cancel->setText("Close");
}

void TEncPswdForSavingForm::ClearEdits() {
  PasswordEdt->clear();
  RetypePasswordEdt->clear();
}

void TEncPswdForSavingForm::DlgButtonsClick(QObject* sender) {
  auto* button = qobject_cast<TDlgButton*>(sender);
  if (!button || button->Kind() != dbkOK) return;
  TakeSecretText(PasswordEdt, FModel.Password);
  TakeSecretText(RetypePasswordEdt, FModel.Retyped);
  if (FModel.Ok(Password)) {
    ClearEdits();
    return;
  }
  // Ok refused the pair. The form stays open, and the boxes get the texts back before the model's
  // copies are wiped; in the other order they would be filled from wiped strings.
  SetModalResult(mrNone);
  PasswordEdt->setText(QString::fromStdString(FModel.Password));
  RetypePasswordEdt->setText(QString::fromStdString(FModel.Retyped));
  WipeSecret(FModel.Password);
  WipeSecret(FModel.Retyped);
  (FModel.Focus == TPasswordBox::Retype ? RetypePasswordEdt : PasswordEdt)->setFocus();
}

bool AskPasswordForSaving(std::string& password) {
  TEncPswdForSavingForm form(Options().LoadSave.ReuseEncPass, RememberedSavePassword, MainFormWidget());
  if (form.ShowModal() != mrOk) return false;
  // The old value is wiped first and then swapped into the form, whose destructor wipes it again,
  // so the password changes hands without another string. On Cancel the caller's string is
  // untouched.
  WipeSecret(password);
  password.swap(form.Password);
  return true;
}
