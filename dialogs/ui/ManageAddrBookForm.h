#pragma once
// "Address Books": the folder of the books, the sorted list of their names, and the buttons that
// open the folder on the desktop, make a book (only in that folder), edit one and move one to the
// trash. The list follows the folder again whenever the program becomes active.
#include "core/ui/Forms.h"
#include "dialogs/AddressBookDialogs.h"

class QLineEdit;
class QListWidget;
class QPushButton;

class TManageAddrBookFrm : public TFormEx {
  Q_OBJECT
public:
  explicit TManageAddrBookFrm(QWidget* parent = nullptr);

  QLineEdit* FldrEdt;
  QListWidget* AvailLstBx;
  QPushButton* ViewBtn;
  QPushButton* NewBtn;
  QPushButton* EditBtn;
  QPushButton* DelBtn;
  QPushButton* CloseBtn;

  const TManageAddrBookModel& Model() const { return FModel; }
  // The folder made when missing, the books searched again and shown; the selection kept by
  // name (else the given row).
  void Refresh(int32_t select = -1);
  void NewBook();
  void EditBook();
  void DeleteBook();

private:
  TManageAddrBookModel FModel;
};

// Runs the manager modally; editors opened from it hide "&Manage Address Books...".
void ShowManageAddrBookForm();
bool AddressBookManagerRunning();
