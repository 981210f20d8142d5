#pragma once
// The editor of one address book and the chooser of addresses (for envelopes, for inserting
// addresses and for importing from another book): the book (chooser only), the titles, the
// selected address, and in the editor the buttons that add, change, delete and import addresses.
#include <string>

#include "core/ui/Forms.h"
#include "dialogs/AddressBookDialogs.h"

class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;

class TEditAddrBookFrm : public TStdDlgForm {
  Q_OBJECT
public:
  // Editor: the book at bookPath. Chooser: the books but excluded, the one named like bookPath
  // first chosen.
  TEditAddrBookFrm(QWidget* parent, bool chooser, bool multiSelect, const std::string& bookPath,
                   const std::string& excludedBook = {});

  QWidget* BookPanel;
  QComboBox* BookCmbBx;
  QListWidget* AddrLstBx;
  QLabel* HintLbl;
  QPlainTextEdit* AddrMemo;
  QPushButton* NewBtn;
  QPushButton* EditBtn;
  QPushButton* DelBtn;
  QPushButton* AddBtn;
  QMenu* AddMenu;
  QPushButton* EditMailListBtn;

  TEditAddrBookModel& Model() { return FModel; }
  // The rows selected in list order.
  std::vector<int32_t> SelectedRows() const;
  void SelectAddress(int32_t index);

  void NewAddress();
  void ModifyAddress();
  void DeleteAddresses();
  void ImportFromBook();
  void ImportFromCsv();
  void ManageBooks();

protected:
  void DlgButtonsClick(QObject* sender) override;

private:
  void FillBooks();
  void RefreshList(bool keepSelection);
  void UpdateButtons();

  TEditAddrBookModel FModel;
  bool FFilling = false;
};

// The editor (several addresses at once) on a book; the book is saved on OK.
void EditAddressBookFile(const std::string& bookPath);
// The chooser on the book last chosen; on OK the chosen addresses are appended to result in list
// order and the book (and the address when only one) remembered. excludedBook: a book left out.
bool EditAddressBook(const std::string& excludedBook, TAddressList& result, bool multiSelect);
