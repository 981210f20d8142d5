/*
 * Lists the address books of one folder and lets the user open that folder or create, edit and
 * delete books. The model does the work on the files, and each action ends in Refresh, which reads
 * the folder again and rebuilds the list. Rows of the list box serve as indexes into FModel.Books,
 * so the two must be refilled together.
 */
#include "dialogs/ui/ManageAddrBookForm.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <cstdio>

#include "core/DataLocations.h"
#include "core/FileDialogs.h"
#include "core/FileRoutines.h"
#include "core/Messages.h"
#include "core/RichMessage.h"
#include "core/ui/DesktopServices.h"
#include "dialogs/ui/EditAddrBookForm.h"

namespace {

constexpr int32_t kHelpAddressBooks = 36500;
bool gManagerRunning = false;

}  // namespace

TManageAddrBookFrm::TManageAddrBookFrm(QWidget* parent) : TFormEx(parent) {
  setWindowTitle(QStringLiteral("Address Books"));
  SetHelpTopic(kHelpAddressBooks);
  Position = TFormPosition::poScreenCenter;
  setFixedSize(420, 300);
  auto* folderLabel = new QLabel(QStringLiteral("Address Books folder:"), this);
  folderLabel->setGeometry(10, 8, 300, 18);
  FldrEdt = new QLineEdit(this);
  FldrEdt->setReadOnly(true);
  FldrEdt->setGeometry(10, 28, 400, 24);
  auto* listLabel = new QLabel(QStringLiteral("&Available Address Books:"), this);
  listLabel->setGeometry(10, 60, 300, 18);
  AvailLstBx = new QListWidget(this);
  AvailLstBx->setGeometry(10, 80, 290, 210);
  listLabel->setBuddy(AvailLstBx);
  ViewBtn = new QPushButton(QStringLiteral("&View..."), this);
  NewBtn = new QPushButton(QStringLiteral("&New..."), this);
  EditBtn = new QPushButton(QStringLiteral("&Edit..."), this);
  DelBtn = new QPushButton(QStringLiteral("&Delete"), this);
  CloseBtn = new QPushButton(QStringLiteral("Close"), this);
  int y = 80;
  for (QPushButton* button : {ViewBtn, NewBtn, EditBtn, DelBtn}) {
    button->setGeometry(310, y, 100, 26);
    y += 32;
  }
  CloseBtn->setGeometry(310, 264, 100, 26);
  connect(ViewBtn, &QPushButton::clicked, this, [this] {
    // The folder is created first, as it may not exist yet when the desktop is asked to open it.
    CreateFolderTree(FModel.Folder);
    OpenFileOnDesktop(FModel.Folder);
  });
  connect(NewBtn, &QPushButton::clicked, this, [this] { NewBook(); });
  connect(EditBtn, &QPushButton::clicked, this, [this] { EditBook(); });
  connect(AvailLstBx, &QListWidget::itemDoubleClicked, this, [this] { EditBook(); });
  connect(DelBtn, &QPushButton::clicked, this, [this] { DeleteBook(); });
  connect(CloseBtn, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
  // Books may have been added or removed in another program meanwhile, so the folder is read again
  // when the application becomes active.
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive) Refresh();
  });
  Refresh(0);
}

void TManageAddrBookFrm::Refresh(int32_t select) {
  const QListWidgetItem* current = AvailLstBx->currentItem();
  // The name is taken before the model and the list are refilled, as both the item and its text
  // are gone afterwards. With no books there is no name to keep.
  const std::string selectedName = current && !FModel.Books.empty() ? current->text().toStdString() : std::string();
  FModel.Refresh();
  FldrEdt->setText(QString::fromStdString(FModel.Folder));
  FldrEdt->setToolTip(QString::fromStdString(FModel.Folder));
  AvailLstBx->clear();
  for (const std::string& item : AddressBookListItems(FModel.Books)) AvailLstBx->addItem(QString::fromStdString(item));
  const bool books = !FModel.Books.empty();
  int32_t row = select >= 0 ? select : KeptBookSelection(FModel.Books, selectedName);
  // A row of 0 or more in select wins; a negative one falls back on the kept name. The result is
  // held within the list: row 5 with 3 books becomes 2, and -1 becomes 0.
  if (books) AvailLstBx->setCurrentRow(std::min<int32_t>(std::max(row, 0), static_cast<int32_t>(FModel.Books.size()) - 1));
  AvailLstBx->setEnabled(books);
  EditBtn->setEnabled(books);
  DelBtn->setEnabled(books);
}

void TManageAddrBookFrm::NewBook() {
  const TKeptCurrentDirectory directory;
  TSaveDialog dialog;
  dialog.Title = "Create New Address Book";
  dialog.Filter = "Text Files (*.txt)|*.txt|";
  dialog.DefaultExt = "txt";
  dialog.Options = ofOverwritePrompt | ofPathMustExist;
  dialog.SetInitialDir(FModel.Folder);
  dialog.FileName = FModel.Folder + FModel.ProposedNewName();
  // A name the model refuses brings the message and then the dialog again; the loop ends when a
  // book is created or the dialog is cancelled.
  for (;;) {
    if (!dialog.Execute()) return;
    int32_t created = -1;
    if (FModel.CreateBook(dialog.FileName.string(), created)) {
      Refresh(created);
      return;
    }
    ShowInfoMsg(FillInValues(kBooksOnlyInTheirFolder, {FModel.Folder}));
  }
}

void TManageAddrBookFrm::EditBook() {
  const int row = AvailLstBx->currentRow();
  // Covers both no selection (-1) and a row without a book behind it.
  if (row < 0 || static_cast<size_t>(row) >= FModel.Books.size()) return;
  EditAddressBookFile(FModel.Books[static_cast<size_t>(row)]);
  Refresh();
}

void TManageAddrBookFrm::DeleteBook() {
  const int row = AvailLstBx->currentRow();
  if (row < 0 || static_cast<size_t>(row) >= FModel.Books.size()) return;
  if (ShowMessageDlg(kDeleteAddressBook, mtConfirmation, mbYesNo) != mrYes) return;
  int32_t next = -1;
  FModel.DeleteBook(row, next);
  // The model names the row to select next; if it leaves -1, Refresh goes by the name selected
  // before.
  Refresh(next);
}

void ShowManageAddrBookForm() {
  // The earlier value is put back on both ways out, so a nested call leaves the flag true for the
  // outer one, and an exception does not leave it set.
  const bool was = gManagerRunning;
  gManagerRunning = true;
  try {
    TManageAddrBookFrm form(MainFormWidget());
    form.ShowModal();
  } catch (...) {
    gManagerRunning = was;
    throw;
  }
  gManagerRunning = was;
}

bool AddressBookManagerRunning() { return gManagerRunning; }
