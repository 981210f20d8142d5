/*
 * Runs the list-editing window over a TStringListEditor that holds the working items. Widget
 * signals hand typed text, clicks and button presses to the editor, after which FillList or
 * UpdateButtons redraws the rows, the highlight and the button states from it. The caller's list
 * is written only in accept, once the closing question and the caller's own check have let the
 * window go, so Cancel leaves it as it was. The request is held by reference and must outlive the
 * form.
 */
#include "language/ui/StringListEditForm.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFont>
#include <QSignalBlocker>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "core/DataLocations.h"
#include "core/Messages.h"
#include "core/TextLines.h"

namespace {

// The length is passed along, so the text needs no terminating zero and zeros inside it don't cut
// it short.
QString ToQt(const WideString& text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The size counts UTF-16 units, not characters: a character outside the basic plane counts as two.
WideString FromQt(const QString& text) {
  return WideString(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

}  // namespace

TStringListEditForm::TStringListEditForm(TStringListRequest& request, QWidget* parent)
    : TFormEx(parent), FRequest(request) {
  setWindowTitle(QString::fromStdString(request.Caption));
  SetHelpTopic(request.HelpTopic);
  // The conditional yields a temporary, so the editor never works on the caller's own vector. A
  // null List starts an empty editor. This has to come before the choices below, which are turned
  // into text by the editor.
  FEditor = std::make_unique<TStringListEditor>(request.List ? *request.List : std::vector<AnsiString>(),
                                                request.Language, request.Validate);
  auto* outer = new QVBoxLayout(this);
  FTopPanels = new QVBoxLayout;
  FTopPanels->setContentsMargins(0, 0, 0, 0);
  outer->addLayout(FTopPanels);
  auto* layout = new QGridLayout;
  layout->setContentsMargins(0, 0, 0, 0);
  outer->addLayout(layout);
  MainLabel = new QLabel(QString::fromStdString(request.Label));
  layout->addWidget(MainLabel, 0, 0);
  EntryEdit = new QLineEdit;
  // Zero or less leaves the field at Qt's own default limit.
  if (request.MaxEntryLength > 0) EntryEdit->setMaxLength(request.MaxEntryLength);
  MainLabel->setBuddy(EntryEdit);
  layout->addWidget(EntryEdit, 1, 0);
  // Choice mode: the entry is one of the caller's choices, picked from a drop-down list.
  PredefCmbBx = new QComboBox;
  PredefCmbBx->setEditable(false);
  PredefCmbBx->setMaxVisibleItems(16);
  // Both entry widgets share this grid cell. The branches below hide one of them, so the cell
  // shows the one that fits the mode.
  layout->addWidget(PredefCmbBx, 1, 0);
  if (request.Predefined) {
    for (const AnsiString& choice : *request.Predefined) {
      const QString text = ToQt(FEditor->TextOf(choice));
      PredefCmbBx->addItem(text);
      if (request.FontPreviews) {
        // The choice's text doubles as a font family name, so each row is drawn in the font it
        // names.
        QFont preview(text);
        preview.setPointSize(10);
        PredefCmbBx->setItemData(PredefCmbBx->count() - 1, preview, Qt::FontRole);
      }
    }
    // Adding the first item to an empty combo box makes it current, so the selection is taken back
    // to none. The change signal isn't connected yet, so the editor hears of neither step.
    PredefCmbBx->setCurrentIndex(-1);
    EntryEdit->hide();
    MainLabel->setBuddy(PredefCmbBx);
  } else {
    PredefCmbBx->hide();
  }
  ItemList = new QListWidget;
  layout->addWidget(ItemList, 2, 0);
  if (!request.HelpText.empty()) {
    QString help = QString::fromStdString(request.HelpText);
    // Carriage returns in the help text become line feeds, at which the label breaks its lines:
    // "a\rb" shows as two lines.
    help.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    HelpLabel = new QLabel(help);
    layout->addWidget(HelpLabel, 3, 0, 1, 2);
  }
  auto* buttons = new QVBoxLayout;
  AddButton = new QPushButton(QStringLiteral("&Add"));
  DeleteButton = new QPushButton(QStringLiteral("&Delete"));
  DeleteAllButton = new QPushButton(QStringLiteral("D&elete All"));
  LoadButton = new QPushButton(QStringLiteral("Load From File..."));
  SaveButton = new QPushButton(QStringLiteral("Save To File..."));
  for (QPushButton* button : {AddButton, DeleteButton, DeleteAllButton, LoadButton, SaveButton}) {
    // Push buttons in a dialog are auto-default unless told otherwise; left so, Enter in the entry
    // field could press one of these instead of OK.
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  LoadButton->setVisible(request.ShowLoadSave);
  SaveButton->setVisible(request.ShowLoadSave);
  buttons->addStretch();
  layout->addLayout(buttons, 1, 1, 2, 1);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  layout->addWidget(box, 4, 0, 1, 2);
  // accept is virtual, so OK reaches the override below with its checks, not just the base method.
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);

  // textEdited is raised by the user's typing but not by setText, so text put in by the code
  // doesn't come back here as a new entry.
  connect(EntryEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
    FEditor->SetEntry(FromQt(text));
    UpdateButtons();
  });
  connect(PredefCmbBx, &QComboBox::currentIndexChanged, this, [this](int index) {
    FEditor->SetEntry(index >= 0 ? FromQt(PredefCmbBx->itemText(index)) : WideString());
    UpdateButtons();
  });
  // The row number is passed to the editor as an item index, which works because FillList adds the
  // rows in the editor's order.
  connect(ItemList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    FEditor->ClickItem(ItemList->row(item));
    if (FRequest.Predefined) {
      // The clicked item is the entry (Delete takes it away); the list shows it when it is a choice.
      const QSignalBlocker quiet(PredefCmbBx);
      // MatchFixedString ignores case. An item that is not among the choices gives -1 and empties
      // the box; were signals not blocked, that change would call SetEntry with empty text and
      // replace the clicked item as the entry.
      PredefCmbBx->setCurrentIndex(PredefCmbBx->findText(ToQt(FEditor->Entry()), Qt::MatchFixedString));
      UpdateButtons();
      return;
    }
    EntryEdit->setText(ToQt(FEditor->Entry()));
    EntryEdit->setFocus();
    EntryEdit->selectAll();
    UpdateButtons();
  });
  connect(AddButton, &QPushButton::clicked, this, [this] {
    FEditor->Add();
    FillList();
  });
  connect(DeleteButton, &QPushButton::clicked, this, [this] {
    FEditor->Delete();
    FillList();
  });
  connect(DeleteAllButton, &QPushButton::clicked, this, [this] {
    // Any answer but Yes keeps the items.
    if (ShowMessageDlg("Are you sure that you want to delete all items in this list?", mtConfirmation, mbYesNo) != mrYes)
      return;
    FEditor->DeleteAll();
    FillList();
  });
  connect(LoadButton, &QPushButton::clicked, this, &TStringListEditForm::LoadFromFile);
  connect(SaveButton, &QPushButton::clicked, this, &TStringListEditForm::SaveToFile);

  if (!request.Predefined) {
    // setText doesn't raise textEdited, so the editor is told of the starting text directly.
    FEditor->SetEntry(request.InitialText);
    EntryEdit->setText(ToQt(request.InitialText));
  }
  FillList();
  if (request.Predefined)
    PredefCmbBx->setFocus();
  else
    EntryEdit->setFocus();
}

TStringListEditForm::~TStringListEditForm() = default;

// Rebuilds every row from the editor, so row and item indexes agree again after a change. While
// FFilling is set, UpdateButtons leaves the current row alone; it must be cleared before the last
// call, or the editor's highlight would not be shown.
void TStringListEditForm::FillList() {
  FFilling = true;
  ItemList->clear();
  for (int i = 0; i < FEditor->Count(); ++i) ItemList->addItem(ToQt(FEditor->ItemText(i)));
  FFilling = false;
  UpdateButtons();
}

// Must follow whatever may change the entry or the items, as the editor alone decides what is
// allowed. Setting the current row doesn't raise itemClicked, so the highlight can't loop back
// into ClickItem.
void TStringListEditForm::UpdateButtons() {
  if (!FFilling) ItemList->setCurrentRow(FEditor->Highlighted());
  AddButton->setEnabled(FEditor->CanAdd());
  DeleteButton->setEnabled(FEditor->CanDelete());
  DeleteAllButton->setEnabled(FEditor->CanDeleteAll());
}

// A cancelled dialog or a file that can't be opened leaves the items alone. The file is read
// without text translation, so SplitLines gets its line ends as they are stored.
void TStringListEditForm::LoadFromFile() {
  const QString name = QFileDialog::getOpenFileName(this, QStringLiteral("Load From File"),
                                                    QString::fromStdString(GetDocFolder()),
                                                    QStringLiteral("Text files (*.txt);;All files (*)"));
  if (name.isEmpty()) return;
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) return;
  const QByteArray bytes = file.readAll();
  FEditor->LoadLines(SplitLines(AnsiString(bytes.constData(), static_cast<size_t>(bytes.size()))));
  FillList();
}

void TStringListEditForm::SaveToFile() {
  QString caption = windowTitle();
  // A colon can't stand in a Windows file name, so a title such as "Words: mine" proposes "Words
  // mine.txt".
  caption.remove(QLatin1Char(':'));
  const QString name = QFileDialog::getSaveFileName(
      this, QStringLiteral("Save To File"),
      QString::fromStdString(WithTrailingSlash(GetDocFolder())) + caption + QStringLiteral(".txt"),
      QStringLiteral("Text files (*.txt)"));
  if (name.isEmpty()) return;
  QFile file(name);
  // Truncate drops the old contents first; otherwise a shorter list would leave the tail of a
  // longer file behind.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  const AnsiString text = FEditor->SaveText();
  file.write(text.data(), static_cast<qint64>(text.size()));
}

// The layout already belongs to the form, so adding the panel makes the form its parent, which
// deletes it in the end. Further panels go below earlier ones.
void TStringListEditForm::AddTopPanel(QWidget* panel) {
  FTopPanels->addWidget(panel);
  adjustSize();
}

// Only a No to the editor's question keeps the window open; other results go on to the caller's
// check. The items are copied out after both, so a refusal at either point leaves the caller's
// list unchanged and the window open for more editing.
void TStringListEditForm::accept() {
  const std::string question = FEditor->CloseQuestion();
  if (!question.empty() && ShowOptionalMessage(question, mtConfirmation, 42) == mrNo) return;
  if (FRequest.CloseCheck && !FRequest.CloseCheck()) return;
  if (FRequest.List) *FRequest.List = FEditor->Items();
  TFormEx::accept();
}

// True means OK went through. With a null List there is nowhere to put the items, and the result
// is still true.
bool TStringListEditDialog::Edit(TStringListRequest& request) {
  TStringListEditForm form(request);
  return form.exec() == QDialog::Accepted;
}
