/*
 * Lets the user associate file extensions with the program and dissociate them again. The buttons
 * pass the typed or selected extension to the model, and ShowLists then refills both controls from
 * it, so the dialog keeps no list of its own. An event filter moves the default button along with
 * the focus.
 */
#include "shell/ui/AssociateForm.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "core/Messages.h"
#include "shell/desktop/AssociateModel.h"
#include "shell/desktop/FileAssociations.h"
#include "shell/ui/HelperRunner.h"

namespace {

// The parent owns the label; the text wraps inside the given rectangle, from its top left corner.
QLabel* BoldLabel(QWidget* parent, const QString& text, const QRect& place) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setGeometry(place);
  return label;
}

}  // namespace

TAssociateForm::TAssociateForm(QWidget* parent, TFileAssociations& associations)
    : TFormEx(parent), FModel(std::make_unique<TAssociateModel>(associations)) {
  setWindowTitle(QStringLiteral("File Associations"));
  Position = TFormPosition::poScreenCenter;
  setFixedSize(470, 272);
  BoldLabel(this,
            QStringLiteral("Quillora can be associated with any text file type.\nPlease make a selection in the drop-down list "
                           "below or type your choice of file extension, then press \"Associate\"."),
            QRect(8, 8, 222, 128));
  auto* comboLabel = new QLabel(QStringLiteral("File &extension:"), this);
  comboLabel->setGeometry(8, 142, 200, 18);
  CmbBx = new QComboBox(this);
  CmbBx->setEditable(true);
  // Typed text must not become an entry by itself, as the entries are those the model offers.
  CmbBx->setInsertPolicy(QComboBox::NoInsert);
  CmbBx->setGeometry(8, 162, 126, 24);
  comboLabel->setBuddy(CmbBx);
  AssocBtn = new QPushButton(QStringLiteral("Associate..."), this);
  AssocBtn->setGeometry(140, 162, 90, 24);

  BoldLabel(this,
            QStringLiteral("Quillora is currently associated with the following document types.\nTo dissociate Quillora from any "
                           "of these file extensions, please make your choice, then press \"Dissociate\"."),
            QRect(242, 8, 222, 128));
  auto* listLabel = new QLabel(QStringLiteral("File e&xtensions:"), this);
  listLabel->setGeometry(242, 142, 126, 18);
  LstBx = new QListWidget(this);
  LstBx->setGeometry(242, 162, 126, 98);
  listLabel->setBuddy(LstBx);
  UnAssocBtn = new QPushButton(QStringLiteral("Dissociate..."), this);
  UnAssocBtn->setGeometry(374, 162, 90, 24);
  CloseBtn = new QPushButton(QStringLiteral("Close"), this);
  CloseBtn->setGeometry(374, 236, 90, 24);

  CmbBx->installEventFilter(this);
  // An editable combo box has an inner line edit with events of its own, so both are watched.
  if (CmbBx->lineEdit()) CmbBx->lineEdit()->installEventFilter(this);
  LstBx->installEventFilter(this);
  connect(AssocBtn, &QPushButton::clicked, this, [this] {
    // On success the field is emptied for the next extension; otherwise ShowLists leaves the typed
    // text in place to be corrected.
    if (FModel->Associate(CmbBx->currentText().toStdString())) {
      ShowLists();
      CmbBx->setEditText(QString());
    } else {
      ShowLists();
    }
    CmbBx->setFocus();
  });
  connect(UnAssocBtn, &QPushButton::clicked, this, [this] {
    const QListWidgetItem* item = LstBx->currentItem();
    // The item's text is converted before ShowLists clears the list and deletes the item.
    if (item) FModel->Dissociate(item->text().toStdString());
    ShowLists();
    LstBx->setFocus();
  });
  connect(CloseBtn, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
  ShowLists();
  CmbBx->setEditText(QString());
  CmbBx->setFocus();
}

// Defined here because the header only declares TAssociateModel, and unique_ptr needs the complete
// type to delete it.
TAssociateForm::~TAssociateForm() = default;

void TAssociateForm::ShowLists() {
  // Clearing and refilling the combo box changes its edit text, so what the user typed is saved
  // first and put back at the end.
  const QString typed = CmbBx->currentText();
  LstBx->clear();
  for (const std::string& extension : FModel->Associated()) LstBx->addItem(QString::fromStdString(extension));
  const bool any = LstBx->count() > 0;
  if (any) LstBx->setCurrentRow(0);
  // With no associated extension there is nothing to select, so the list and its button are
  // disabled together.
  LstBx->setEnabled(any);
  UnAssocBtn->setEnabled(any);
  CmbBx->clear();
  for (const std::string& extension : FModel->Offered()) CmbBx->addItem(QString::fromStdString(extension));
  CmbBx->setEditText(typed);
}

bool TAssociateForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    const bool combo = watched == CmbBx || watched == CmbBx->lineEdit();
    if (combo || watched == LstBx) {
      AssocBtn->setDefault(combo);
      UnAssocBtn->setDefault(!combo);
    }
  }
  // The focus event is only observed and still goes on to the base class.
  return TFormEx::eventFilter(watched, event);
}

void ShowAssociateForm() {
  TQtHelperRunner helpers;
  // The form holds on to objects built from these two locals, so they are declared before it and
  // destroyed after it.
  TFileAssociations associations = TFileAssociations::ForCurrentUser(helpers);
  TAssociateForm form(MainFormWidget(), associations);
  form.ShowModal();
}
