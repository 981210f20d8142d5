/*
 * Runs one form in two modes: an editor that changes the addresses of a book, and a chooser that
 * picks addresses from one of several books. FModel holds the books and addresses; a list row is
 * an index into FModel.Addresses. A change goes to the model first, then RefreshList rebuilds the
 * list and SelectAddress sets the selection, in that order because rebuilding drops it.
 * UpdateButtons derives the memo and buttons from the selection. The free functions at the end run
 * the form and, on OK, save the book or return the choice.
 */
#include "dialogs/ui/EditAddrBookForm.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cstdio>

#include "core/DataLocations.h"
#include "core/FileDialogs.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "core/ui/DlgButtons.h"
#include "dialogs/ui/EditAddrForm.h"
#include "dialogs/ui/ImportCSVForm.h"
#include "dialogs/ui/ManageAddrBookForm.h"

namespace {

// For display only: "A\r\nB" becomes "A\nB", while the model's address keeps its own line ends.
QString ShownText(const std::string& text) {
  QString shown = QString::fromStdString(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return shown;
}

// The glyph of "Import Addresses": a small black triangle pointing down on white.
QIcon DropDownGlyph() {
  QPixmap glyph(7, 7);
  glyph.fill(Qt::white);
  QPainter painter(&glyph);
  painter.setPen(Qt::black);
  // Row 0 runs from x = 0 to 6 at y = 1 and row 3 is the single point (3, 4), so the lines are 7,
  // 5, 3 and 1 pixels wide.
  for (int row = 0; row < 4; ++row) painter.drawLine(row, row + 1, 6 - row, row + 1);
  return QIcon(glyph);
}

}  // namespace

TEditAddrBookFrm::TEditAddrBookFrm(QWidget* parent, bool chooser, bool multiSelect, const std::string& bookPath,
                                   const std::string& excludedBook)
    : TStdDlgForm(parent, 480, chooser ? 384 : 330) {
  // The model has to know its mode and paths before Caption is asked and before FillBooks loads
  // the books.
  FModel.Chooser = chooser;
  FModel.MultiSelect = multiSelect;
  FModel.BookPath = bookPath;
  FModel.ExcludedBook = excludedBook;
  setWindowTitle(QString::fromStdString(FModel.Caption()));
  Position = TFormPosition::poScreenCenter;

  BookPanel = new QWidget(this);
  BookPanel->setGeometry(0, 0, 480, 56);
  auto* bookLabel = new QLabel(QStringLiteral("Address &Book:"), BookPanel);
  bookLabel->setGeometry(10, 6, 200, 18);
  BookCmbBx = new QComboBox(BookPanel);
  BookCmbBx->setGeometry(10, 24, 300, 24);
  bookLabel->setBuddy(BookCmbBx);
  // In the chooser everything moves down by the height of the book panel; in the editor that panel
  // is hidden and the list starts at the top.
  const int top = chooser ? 56 : 0;
  auto* listLabel = new QLabel(QStringLiteral("&Addresses:"), this);
  listLabel->setGeometry(10, top + 6, 200, 18);
  AddrLstBx = new QListWidget(this);
  listLabel->setBuddy(AddrLstBx);
  AddrLstBx->setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  HintLbl = new QLabel(QStringLiteral("Hold Ctrl then click addresses to make multiple selections. Press Ctrl+A to "
                                      "select all addresses."),
                       this);
  HintLbl->setWordWrap(true);
  auto* memoLabel = new QLabel(QStringLiteral("&Selected Address:"), this);
  memoLabel->setGeometry(250, top + 6, 200, 18);
  AddrMemo = new QPlainTextEdit(this);
  AddrMemo->setReadOnly(true);
  memoLabel->setBuddy(AddrMemo);
  QPalette grey = AddrMemo->palette();
  grey.setColor(QPalette::Base, palette().color(QPalette::Window));
  AddrMemo->setPalette(grey);
  NewBtn = new QPushButton(QStringLiteral("&New..."), this);
  EditBtn = new QPushButton(QStringLiteral("&Modify..."), this);
  DelBtn = new QPushButton(QStringLiteral("&Delete"), this);
  AddBtn = new QPushButton(QStringLiteral("Import Addresses"), this);
  AddBtn->setIcon(DropDownGlyph());
  // Right-to-left layout puts the icon behind the caption, where a drop-down arrow is expected.
  AddBtn->setLayoutDirection(Qt::RightToLeft);
  AddMenu = new QMenu(AddBtn);
  QAction* fromBook = AddMenu->addAction(QStringLiteral("From another &Quillora Address Book..."));
  QAction* fromCsv = AddMenu->addAction(QStringLiteral("From a CSV file..."));
  EditMailListBtn = new QPushButton(QStringLiteral("&Manage Address Books..."), this);

  // The list, the hint and the memo: a single-select list grows by two items where the hint was.
  const int listHeight = multiSelect ? 170 : 170 + 2 * 18;
  AddrLstBx->setGeometry(10, top + 26, 230, listHeight);
  HintLbl->setGeometry(10, top + 26 + 172, 230, 52);
  HintLbl->setVisible(multiSelect);
  // In the editor the memo ends at top + 146, leaving 8 pixels above the button row at top + 154.
  // The chooser hides those buttons, so the memo can be as high as the list.
  AddrMemo->setGeometry(250, top + 26, 220, chooser ? listHeight : 120);
  int x = 250;
  // The buttons start at 250, 325 and 400; the last ends at 470, flush with the memo's right edge.
  for (QPushButton* button : {NewBtn, EditBtn, DelBtn}) {
    button->setGeometry(x, top + 154, 70, 26);
    x += 75;
  }
  AddBtn->setGeometry(250, top + 186, 220, 26);
  EditMailListBtn->setGeometry(10, height() - 40, 200, 26);
  for (QWidget* widget : {static_cast<QWidget*>(NewBtn), static_cast<QWidget*>(EditBtn), static_cast<QWidget*>(DelBtn),
                          static_cast<QWidget*>(AddBtn)})
    widget->setVisible(!chooser);
  BookPanel->setVisible(chooser);
  if (!chooser) setFixedHeight(height());
  // Hidden while the address book manager is already running, so that this form cannot start it
  // again.
  EditMailListBtn->setVisible(!AddressBookManagerRunning());

  // FillBooks clears and refills the box, which changes its index; only a change by the user may
  // choose a book.
  connect(BookCmbBx, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (FFilling) return;
    FModel.ChooseBook(index);
    RefreshList(false);
  });
  connect(AddrLstBx, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
  connect(AddrLstBx, &QListWidget::itemDoubleClicked, this, [this] {
    if (FModel.Chooser)
      DlgButtons()->Buttons[dbkOK]->Click();
    else
      ModifyAddress();
  });
  connect(NewBtn, &QPushButton::clicked, this, [this] { NewAddress(); });
  connect(EditBtn, &QPushButton::clicked, this, [this] { ModifyAddress(); });
  connect(DelBtn, &QPushButton::clicked, this, [this] { DeleteAddresses(); });
  connect(AddBtn, &QPushButton::clicked, this, [this] { AddMenu->popup(AddBtn->mapToGlobal(QPoint(0, AddBtn->height()))); });
  connect(fromBook, &QAction::triggered, this, [this] { ImportFromBook(); });
  connect(fromCsv, &QAction::triggered, this, [this] { ImportFromCsv(); });
  connect(EditMailListBtn, &QPushButton::clicked, this, [this] { ManageBooks(); });

  FillBooks();
  // The chooser starts on the address chosen last; a title that is not in this book gives a
  // negative index and the first address is taken instead.
  if (chooser) {
    const int32_t last = FModel.IndexOfTitle(Options().Internal.Envelopes.LastAddr);
    SelectAddress(last >= 0 ? last : 0);
  }
  AddrLstBx->setFocus();
}

void TEditAddrBookFrm::FillBooks() {
  FFilling = true;
  const std::string selected = BookCmbBx->count() > 0 && BookCmbBx->isEnabled() ? BookCmbBx->currentText().toStdString() : "";
  const int32_t index = FModel.LoadBooks(selected);
  BookCmbBx->clear();
  for (const std::string& item : AddressBookListItems(FModel.Books)) BookCmbBx->addItem(QString::fromStdString(item));
  BookCmbBx->setCurrentIndex(std::max(index, 0));
  BookCmbBx->setEnabled(!FModel.Books.empty());
  FFilling = false;
  RefreshList(false);
}

// With keepSelection and an unchanged number of items only the texts are replaced, so the
// selection survives. Otherwise the list is rebuilt, and with multiple selection the first row is
// made current; a single-selection list is left to the caller.
void TEditAddrBookFrm::RefreshList(bool keepSelection) {
  const std::vector<std::string> items = FModel.ListItems();
  if (keepSelection && AddrLstBx->count() == static_cast<int>(items.size())) {
    for (int i = 0; i < AddrLstBx->count(); ++i) AddrLstBx->item(i)->setText(QString::fromStdString(items[static_cast<size_t>(i)]));
  } else {
    AddrLstBx->clear();
    for (const std::string& item : items) AddrLstBx->addItem(QString::fromStdString(item));
    if (FModel.ListEnabled() && FModel.MultiSelect) AddrLstBx->setCurrentRow(0);
  }
  AddrLstBx->setEnabled(FModel.ListEnabled());
  if (!FModel.ListEnabled()) AddrLstBx->clearSelection();
  UpdateButtons();
}

// A disabled list gives no rows, even if it has lines. Callers rely on this, as they use the rows
// as indices into FModel.Addresses without a further check.
std::vector<int32_t> TEditAddrBookFrm::SelectedRows() const {
  std::vector<int32_t> rows;
  if (!FModel.ListEnabled()) return rows;
  for (int i = 0; i < AddrLstBx->count(); ++i)
    if (AddrLstBx->item(i)->isSelected()) rows.push_back(i);
  return rows;
}

// An index out of range or a disabled list leaves the selection as it is and only updates the
// buttons, so callers can pass on what the model returned unchecked.
void TEditAddrBookFrm::SelectAddress(int32_t index) {
  if (!FModel.ListEnabled() || index < 0 || index >= AddrLstBx->count()) {
    UpdateButtons();
    return;
  }
  AddrLstBx->clearSelection();
  AddrLstBx->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
  AddrLstBx->scrollToItem(AddrLstBx->item(index));
  UpdateButtons();
}

// The memo shows an address only when exactly one is selected; with none or several it is emptied.
// Delete depends on the book having addresses, not on the selection, and DeleteAddresses returns
// by itself when no row is selected.
void TEditAddrBookFrm::UpdateButtons() {
  const std::vector<int32_t> rows = SelectedRows();
  AddrMemo->setPlainText(rows.size() == 1 ? ShownText(FModel.Addresses[static_cast<size_t>(rows[0])].Address) : QString());
  EditBtn->setEnabled(rows.size() == 1);
  DelBtn->setEnabled(!FModel.Addresses.empty());
  DlgButtons()->Buttons[dbkOK]->setEnabled(FModel.OkEnabled());
}

void TEditAddrBookFrm::NewAddress() {
  std::string title, address, book;
  if (!EditAddress(title, address, book, false)) return;
  // Add tells where the new address stands; the list must be rebuilt before that index can be
  // selected.
  const int32_t index = FModel.Add({title, address});
  RefreshList(false);
  SelectAddress(index);
}

void TEditAddrBookFrm::ModifyAddress() {
  // Ctrl and Shift clicks extend the selection, so a double click with either held is not a
  // request to edit. The test also applies to the Modify button, which comes through here.
  if (QGuiApplication::keyboardModifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) return;
  const std::vector<int32_t> rows = SelectedRows();
  if (rows.size() != 1) return;
  const TEnvAddress& current = FModel.Addresses[static_cast<size_t>(rows[0])];
  // The address editor works on copies, so cancelling it leaves the model's entry unchanged.
  std::string title = current.Title, address = current.Address, book;
  if (!EditAddress(title, address, book, false)) return;
  const int32_t index = FModel.Replace(rows[0], {title, address});
  RefreshList(false);
  SelectAddress(index);
}

void TEditAddrBookFrm::DeleteAddresses() {
  const std::vector<int32_t> rows = SelectedRows();
  if (rows.empty()) return;
  // MessageDlgInfo is shared by message dialogs, so the index is reset right after the answer,
  // before any return; otherwise the next message would inherit it.
  MessageDlgInfo.OptionalMsgIndex = 21;
  const int answer = ShowMessageDlg(kDeleteAddresses, mtConfirmation, mbYesNo);
  MessageDlgInfo.OptionalMsgIndex = kNoIndex;
  if (answer != mrYes) return;
  const int32_t next = FModel.Delete(rows);
  RefreshList(false);
  SelectAddress(next);
}

void TEditAddrBookFrm::ImportFromBook() {
  // With a single book there is nothing to import from, as the chooser leaves out the book being
  // edited.
  if (FindAddressBooks().size() <= 1) {
    ShowInfoMsg(kNoOtherAddressBook);
    return;
  }
  TAddressList chosen;
  // Opens a second form of this class as a chooser. Its OK also updates the remembered book and
  // address.
  if (!EditAddressBook(FModel.BookPath, chosen, true)) return;
  FModel.Import(chosen);
  RefreshList(false);
}

void TEditAddrBookFrm::ImportFromCsv() {
  const TKeptCurrentDirectory directory;
  TOpenDialog dialog;
  dialog.Title = "Open CSV File";
  dialog.Filter = "Comma Separated Values Files (*.csv)|*.csv|";
  dialog.DefaultExt = "csv";
  dialog.Options = ofPathMustExist | ofFileMustExist;
  if (!dialog.Execute()) return;
  TAddressList imported;
  // A failed import and one without addresses both end here, with the model and the list
  // unchanged.
  if (!ImportCsvAddresses(dialog.FileName, imported) || imported.empty()) return;
  FModel.Import(imported);
  RefreshList(false);
  char text[128];
  std::snprintf(text, sizeof text, kImportedAddresses, static_cast<int>(imported.size()));
  ShowInfoMsg(text);
}

void TEditAddrBookFrm::ManageBooks() {
  // The manager may have changed the set of books, so they are loaded again after it closes.
  ShowManageAddrBookForm();
  FillBooks();
}

void TEditAddrBookFrm::DlgButtonsClick(QObject* sender) {
  // The cast gives null for a sender that is not a dialog button, and only then is the result set
  // here; for dialog buttons this method changes nothing.
  auto* button = qobject_cast<TDlgButton*>(sender);
  if (button && button->Kind() != dbkOK) return;
  if (!button) SetModalResult(mrOk);  // a double click in the chooser
}

void EditAddressBookFile(const std::string& bookPath) {
  const TKeptCurrentDirectory directory;
  TEditAddrBookFrm form(MainFormWidget(), false, true, bookPath);
  // Edits live only in the form's model until Save; without OK they are dropped with the form.
  if (form.ShowModal() != mrOk) return;
  form.Model().Save();
}

bool EditAddressBook(const std::string& excludedBook, TAddressList& result, bool multiSelect) {
  TEnvelopeOptions& options = Options().Internal.Envelopes;
  TEditAddrBookFrm form(MainFormWidget(), true, multiSelect, ExpandStoredPath(options.LastAddrBook), excludedBook);
  if (form.ShowModal() != mrOk) return false;
  const TAddressList chosen = form.Model().Selected(form.SelectedRows());
  // Appends, so addresses already in result stay in front. Without OK, neither result nor the
  // options are touched here.
  result.insert(result.end(), chosen.begin(), chosen.end());
  options.LastAddrBook = ShortenStoredPath(form.Model().BookPath);
  // With several addresses chosen there is no single one to return to, so the earlier remembered
  // title stays.
  if (chosen.size() == 1) options.LastAddr = chosen.front().Title;
  return true;
}
