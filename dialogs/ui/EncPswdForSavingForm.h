#pragma once
// The "Specify Password" form for saving an encrypted document, over TEncPswdForSaving.
#include <string>

#include "core/ui/Forms.h"
#include "dialogs/EncPswdForSaving.h"

class QCheckBox;
class QLineEdit;

class TEncPswdForSavingForm : public TStdDlgForm {
  Q_OBJECT
public:
  TEncPswdForSavingForm(int32_t& reuseEncPass, std::string& remembered, QWidget* parent = nullptr);
  ~TEncPswdForSavingForm() override;

  QLineEdit* PasswordEdt;
  QLineEdit* RetypePasswordEdt;
  QCheckBox* MemChkBx;

  // The accepted password once the form has closed with OK; wiped with the form.
  std::string Password;

protected:
  void DlgButtonsClick(QObject* sender) override;

private:
  void MemChkBxClick();
  void ClearEdits();

  TEncPswdForSaving FModel;
};

// Asks for the password of a document about to be encrypted, with the "ReuseEncPass" setting of
// the option store and RememberedSavePassword. True on OK, with the password (UTF-8).
bool AskPasswordForSaving(std::string& password);
