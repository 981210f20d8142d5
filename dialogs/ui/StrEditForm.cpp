/*
 * Lets the user edit one string and passes it to TStrEditModel for checking when the dialog is
 * confirmed. A refusal leaves the form open; on acceptance EditString copies the model's text to
 * the caller.
 */
#include "dialogs/ui/StrEditForm.h"

#include <QLineEdit>

#include "core/Messages.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/WideControls.h"

TStrEditForm::TStrEditForm(QWidget* parent, const char* caption, const AnsiString& text, int maxLength,
                           std::function<bool(const AnsiString&)> validate)
    : TStdDlgForm(parent, 320, 84), FModel(std::make_unique<TStrEditModel>(text, maxLength, std::move(validate))) {
  setWindowTitle(QString::fromUtf8(caption));
  Position = TFormPosition::poScreenCenter;
  StrEdt = new QLineEdit(this);
  StrEdt->setGeometry(10, 10, 300, 22);
  // Set before the text, so a longer starting text is cut to the limit. 0 must not reach the edit,
  // which would then take no characters at all.
  if (FModel->MaxLength() > 0) StrEdt->setMaxLength(FModel->MaxLength());
  StrEdt->setText(WideToQString(FModel->Text()));
  StrEdt->selectAll();
  StrEdt->setFocus();
}

TStrEditForm::~TStrEditForm() = default;

void TStrEditForm::DlgButtonsClick(QObject* sender) {
  auto* button = qobject_cast<TDlgButton*>(sender);
  if (button && button->Kind() == dbkCancel) return;
  FModel->SetText(QStringToWide(StrEdt->text()));
  if (FModel->Accept()) return;
  // The check said why; the text stays to be mended.
  SetModalResult(mrNone);
  StrEdt->setFocus();
}

bool EditString(AnsiString& text, const char* caption, int maxLength, const std::function<bool(const AnsiString&)>& validate) {
  TStrEditForm form(MainFormWidget(), caption, text, maxLength, validate);
  if (form.ShowModal() != mrOk) return false;
  // The caller's string is replaced here alone; a cancelled dialog leaves it as it was.
  text = form.Model().AnsiText();
  return true;
}
