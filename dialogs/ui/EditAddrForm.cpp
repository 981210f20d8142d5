/*
 * Shows a modal dialog for one address and writes the result back only after OK. EditAddress
 * builds the form, whose constructor fills the controls from the given title and address. On OK,
 * DlgButtonsClick copies the controls into Model and checks it, and a refused check keeps the
 * dialog open. When the book choice is on, FillBooks loads the books at the start and again
 * whenever the application becomes active.
 */
#include "dialogs/ui/EditAddrForm.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "core/Messages.h"
#include "core/ui/DlgButtons.h"

TEditAddrForm::TEditAddrForm(QWidget* parent, const std::string& title, const std::string& address, bool bookChoice)
    : TStdDlgForm(parent, 400, bookChoice ? 290 : 234), FBookChoice(bookChoice) {
  Model.Title = title;
  Model.Address = address;
  setWindowTitle(QString::fromStdString(Model.Caption()));
  Position = TFormPosition::poScreenCenter;
  BookPanel = new QWidget(this);
  BookPanel->setGeometry(0, 0, 400, 56);
  auto* bookLabel = new QLabel(QStringLiteral("Address &Book:"), BookPanel);
  bookLabel->setGeometry(10, 6, 200, 18);
  BookCmbBx = new QComboBox(BookPanel);
  BookCmbBx->setGeometry(10, 24, 380, 24);
  bookLabel->setBuddy(BookCmbBx);
  BookPanel->setVisible(bookChoice);
  // With the book choice, everything below the panel moves down by its height of 56, which is also
  // the difference between the form heights 290 and 234.
  const int top = bookChoice ? 56 : 0;
  auto* titleLabel = new QLabel(QStringLiteral("Address &Title (e.g., \"Milky Way Co.\" or \"My Home Address\"):"), this);
  titleLabel->setGeometry(10, top + 6, 380, 18);
  AddrNameEdt = new QLineEdit(this);
  AddrNameEdt->setMaxLength(static_cast<int>(kMaxAddressTitle));
  AddrNameEdt->setGeometry(10, top + 24, 380, 24);
  titleLabel->setBuddy(AddrNameEdt);
  auto* addressLabel = new QLabel(QStringLiteral("&Address:"), this);
  addressLabel->setGeometry(10, top + 54, 200, 18);
  AddrMemo = new QPlainTextEdit(this);
  AddrMemo->setGeometry(10, top + 72, 220, 110);
  addressLabel->setBuddy(AddrMemo);
  auto* example = new QLabel(QStringLiteral("Example:\nMilky Way Co.\n12 Star Road\nSPRINGFIELD"), this);
  example->setGeometry(245, top + 72, 150, 80);
  example->setEnabled(false);
  AddrNameEdt->setText(QString::fromStdString(title));
  // The memo works with plain line feeds, so CR LF pairs are reduced here and put back in
  // DlgButtonsClick.
  AddrMemo->setPlainText(QString::fromStdString(address).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  // The address is at most 512 characters.
  connect(AddrMemo, &QPlainTextEdit::textChanged, this, [this] {
    const QString text = AddrMemo->toPlainText();
    if (text.size() <= static_cast<int>(kMaxAddressText)) return;
    // Setting the text emits textChanged again, but the nested call finds the text within the
    // limit and returns at once.
    AddrMemo->setPlainText(text.left(static_cast<int>(kMaxAddressText)));
    AddrMemo->moveCursor(QTextCursor::End);
  });
  if (bookChoice) {
    FillBooks();
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
      if (state == Qt::ApplicationActive) FillBooks();
    });
  }
  AddrNameEdt->setFocus();
}

void TEditAddrForm::FillBooks() {
  // The shown choice has to be read before the box is cleared, so that a refill can keep it. On
  // the first call Books is still empty and there is nothing to keep.
  const std::string selected = !Books.empty() ? BookCmbBx->currentText().toStdString() : std::string();
  Books = SortedAddressBooks();
  BookCmbBx->clear();
  for (const std::string& item : AddressBookListItems(Books)) BookCmbBx->addItem(QString::fromStdString(item));
  // A negative answer falls back to the first row. With no books the box stays without a current
  // row, and ChosenBook then returns an empty string.
  BookCmbBx->setCurrentIndex(std::max(KeptBookSelection(Books, selected), 0));
  BookCmbBx->setEnabled(!Books.empty());
  DlgButtons()->Buttons[dbkOK]->setEnabled(!Books.empty());
}

std::string TEditAddrForm::ChosenBook() const {
  const int index = BookCmbBx->currentIndex();
  return FBookChoice && index >= 0 && static_cast<size_t>(index) < Books.size() ? Books[static_cast<size_t>(index)]
                                                                               : std::string();
}

void TEditAddrForm::DlgButtonsClick(QObject* sender) {
  auto* button = qobject_cast<TDlgButton*>(sender);
  if (!button || button->Kind() != dbkOK) return;
  Model.Title = AddrNameEdt->text().toStdString();
  Model.Address = AddrMemo->toPlainText().replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toStdString();
  const std::string problem = Model.Check();
  if (problem.empty()) return;
  SetModalResult(mrNone);
  // The modal result is cleared before the message, so the dialog stays open, and the focus then
  // goes to the field at fault.
  ShowInfoMsg(problem);
  (problem == kSpecifyAddressTitle ? static_cast<QWidget*>(AddrNameEdt) : AddrMemo)->setFocus();
}

bool EditAddress(std::string& title, std::string& address, std::string& bookPath, bool bookChoice) {
  TEditAddrForm form(MainFormWidget(), title, address, bookChoice);
  if (form.ShowModal() != mrOk) return false;
  title = form.Model.Title;
  address = form.Model.KeptAddress();
  // Without the book choice the caller's bookPath is left as it was.
  if (bookChoice) bookPath = form.ChosenBook();
  return true;
}
