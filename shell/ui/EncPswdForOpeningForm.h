#pragma once
// The "Specify Password" form for opening an encrypted document, over TEncPswdForOpening.
#include <string>

#include "core/ui/Forms.h"
#include "shell/documents/EncPswdForOpening.h"

class QCheckBox;
class QLineEdit;

class TEncPswdForOpeningForm : public TStdDlgForm {
  Q_OBJECT
public:
  TEncPswdForOpeningForm(int32_t& reuseEncPass, std::string& remembered, QWidget* parent = nullptr);
  ~TEncPswdForOpeningForm() override;

  QLineEdit* PasswordEdt;
  QCheckBox* MemChkBx;

  // The password once the form has closed with OK; wiped with the form.
  std::string Password;

protected:
  void DlgButtonsClick(QObject* sender) override;

private:
  void MemChkBxClick();

  TEncPswdForOpening FModel;
};

// The loader's password question (TLoadUi::AskPasswordForOpening), with the "ReuseEncPass"
// setting of the option store and RememberedOpenPassword. True on OK, with the password (UTF-8).
bool AskPasswordForOpening(std::string& password);
