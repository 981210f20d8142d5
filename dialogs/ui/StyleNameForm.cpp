/*
 * Lets the user name a style by typing or by picking from a list, with the description of the
 * matching style below. Edit and list follow each other: a picked row fills the edit, and typed
 * text selects the row the model finds for it. FPicking is shared by both directions and stops a
 * change made by one from starting the other. On confirmation the model may refuse the name.
 */
#include "dialogs/ui/StyleNameForm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

#include "core/Messages.h"
#include "core/ui/DlgButtons.h"
#include "dialogs/ui/EditStyleForm.h"

TStyleNameForm::TStyleNameForm(QWidget* parent, const TStyleList& styles, const AnsiString& name)
    : TStdDlgForm(parent, 266, 309), FModel(std::make_unique<TStyleNameModel>(styles)) {
  setWindowTitle(QStringLiteral("Style"));
  Position = TFormPosition::poScreenCenter;
  auto* label = new QLabel(QStringLiteral("&Style:"), this);
  label->setGeometry(8, 8, 250, 16);
  Edt = new QLineEdit(this);
  Edt->setGeometry(8, 24, 250, 22);
  label->setBuddy(Edt);
  LstBx = new QListWidget(this);
  LstBx->setGeometry(8, 48, 250, 132);
  // Rows are added in the order of Names(), so a row number is also the index into it.
  for (const auto& [text, index] : FModel->Names()) LstBx->addItem(QString::fromStdString(text));
  auto* descLabel = new QLabel(QStringLiteral("&Description:"), this);
  descLabel->setGeometry(8, 186, 250, 16);
  DescMemo = new QPlainTextEdit(this);
  DescMemo->setGeometry(8, 202, 250, 66);
  DescMemo->setReadOnly(true);
  DescMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  DescMemo->setBackgroundRole(QPalette::Button);
  descLabel->setBuddy(DescMemo);
  // Arrow and page keys typed in the edit move the list.
  Edt->installEventFilter(this);
  connect(Edt, &QLineEdit::textChanged, this, [this] { EdtChange(); });
  connect(LstBx, &QListWidget::currentRowChanged, this, [this](int row) {
    // Row -1 means the typed name matches no style; the edit must then keep its text.
    if (row < 0 || FPicking) return;
    FPicking = true;
    Edt->setText(QString::fromStdString(FModel->Names()[static_cast<size_t>(row)].first));
    FPicking = false;
    DescMemo->setPlainText(StyleDialogText(FModel->Description(row)));
  });
  connect(LstBx, &QListWidget::itemDoubleClicked, this, [this] { DlgButtons()->Buttons[dbkOK]->Click(); });
  Edt->setText(QString::fromStdString(name));
  // Needed for an empty name: the edit's text does not change then, so textChanged is not sent and
  // list and description would not be set.
  EdtChange();
  Edt->setFocus();
}

TStyleNameForm::~TStyleNameForm() = default;

AnsiString TStyleNameForm::Name() const { return Edt->text().toStdString(); }

void TStyleNameForm::EdtChange() {
  if (FPicking) return;
  const int32_t row = FModel->RowOf(Name());
  FPicking = true;
  LstBx->setCurrentRow(row);
  // With no match the selection is removed as well, so no row looks chosen for a new name.
  if (row < 0) LstBx->clearSelection();
  FPicking = false;
  DescMemo->setPlainText(StyleDialogText(FModel->Description(row)));
}

bool TStyleNameForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Edt && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
      // The list handles the key while the focus stays in the edit; returning true keeps the edit
      // from handling it too.
      QApplication::sendEvent(LstBx, event);
      return true;
    }
  }
  return TStdDlgForm::eventFilter(watched, event);
}

void TStyleNameForm::DlgButtonsClick(QObject* sender) {
  auto* button = qobject_cast<TDlgButton*>(sender);
  if (button && button->Kind() == dbkCancel) return;
  const std::string refusal = FModel->Refusal(Name());
  if (refusal.empty()) {
    // A sender that is not a dialog button brings no result of its own, so OK is set here.
    if (!button) SetModalResult(mrOk);
    return;
  }
  ShowInfoMsg(refusal);
  Edt->setFocus();
  // Cancels the closing, so the user can correct the refused name in the edit.
  SetModalResult(mrNone);
}

bool ChooseStyleName(const TStyleList& styles, AnsiString& name) {
  TStyleNameForm form(MainFormWidget(), styles, name);
  if (form.ShowModal() != mrOk) return false;
  // Read from the edit, so the name may be one that is not in the list.
  name = form.Name();
  return true;
}
