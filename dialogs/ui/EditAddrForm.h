#pragma once
// "New Address" / "Modify Address": the title and the address, and with the book choice the
// book the address goes into.
#include <string>
#include <vector>

#include "core/ui/Forms.h"
#include "dialogs/AddressBookDialogs.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

class TEditAddrForm : public TStdDlgForm {
  Q_OBJECT
public:
  TEditAddrForm(QWidget* parent, const std::string& title, const std::string& address, bool bookChoice);

  QWidget* BookPanel;
  QComboBox* BookCmbBx;
  QLineEdit* AddrNameEdt;
  QPlainTextEdit* AddrMemo;

  TEditAddrModel Model;
  std::vector<std::string> Books;
  std::string ChosenBook() const;

protected:
  void DlgButtonsClick(QObject* sender) override;

private:
  void FillBooks();
  bool FBookChoice;
};

// The address editor: title and address in and out (the address's empty lines but the last
// become one space), with the book choice the chosen book's path. True on OK.
bool EditAddress(std::string& title, std::string& address, std::string& bookPath, bool bookChoice);
