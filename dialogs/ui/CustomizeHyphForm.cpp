/*
 * Edits a language's hyphenated words through a TCustomizeHyphModel, which holds the lines, the
 * selection and the typed pattern, while the widgets mirror it. User input goes to the model
 * first; ShowList and ShowState then redraw from it. FFilling is set during such redrawing so that
 * the widgets' signals are not taken for new input. The model's text is in one ANSI code page,
 * converted by FromAnsi and ToAnsi at the border to Qt.
 */
#include "dialogs/ui/CustomizeHyphForm.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "core/CodePages.h"
#include "core/DataLocations.h"
#include "core/FileDialogs.h"
#include "core/LangManager.h"
#include "core/Messages.h"
#include "core/RichMessage.h"
#include "platform/CodePage.h"

namespace {

constexpr int32_t kHelpCustomizeHyphenation = 37500;

}  // namespace

TCustomizeHyphForm::TCustomizeHyphForm(TCustomizeHyphModel& model, const QString& languageName, int codePage,
                                       QWidget* parent)
    : TFormEx(parent), FModel(model), FCodePage(codePage) {
  setWindowTitle(QStringLiteral("Customize Hyphenation: %1").arg(languageName));
  SetHelpTopic(kHelpCustomizeHyphenation);
  Position = TFormPosition::poScreenCenter;
  const QFont arial(QStringLiteral("Arial"));
  auto* a = new QLabel(QStringLiteral(
                           "Use this dialog to create custom lists of hyphenation patterns for specific words. The "
                           "custom patterns found in the current list will substitute for the default patterns "
                           "normally used or suggested by Automatic Hyphenation."),
                       this);
  a->setWordWrap(true);
  a->setGeometry(10, 10, 400, 64);
  auto* c = new QLabel(QStringLiteral("Examples: com-bi-na-tion, draught."), this);
  c->setGeometry(10, 78, 400, 18);
  auto* b = new QLabel(QStringLiteral("Hyphenation &pattern:"), this);
  QFont bold = b->font();
  bold.setBold(true);
  b->setFont(bold);
  b->setGeometry(10, 104, 280, 18);
  PatternEdt = new QLineEdit(this);
  PatternEdt->setFont(arial);
  PatternEdt->setGeometry(10, 124, 280, 24);
  b->setBuddy(PatternEdt);
  AddBtn = new QPushButton(QStringLiteral("&Add"), this);
  AddBtn->setGeometry(300, 123, 110, 26);
  AddBtn->setDefault(true);
  PatternLstBx = new QListWidget(this);
  PatternLstBx->setFont(arial);
  PatternLstBx->setGeometry(10, 156, 280, 180);
  DelBtn = new QPushButton(QStringLiteral("&Delete"), this);
  DelBtn->setGeometry(300, 156, 110, 26);
  LoadBtn = new QPushButton(QStringLiteral("&Load from File..."), this);
  LoadBtn->setGeometry(300, 190, 110, 26);
  SaveBtn = new QPushButton(QStringLiteral("&Save to File..."), this);
  SaveBtn->setGeometry(300, 224, 110, 26);
  OkBtn = new QPushButton(QStringLiteral("OK"), this);
  OkBtn->setGeometry(300, 276, 110, 26);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  CancelBtn->setGeometry(300, 310, 110, 26);
  // In a Qt dialog a focused auto-default button takes over the Enter key; with that off, Enter
  // stays with Add and does not close the form by way of OK.
  for (QPushButton* button : {DelBtn, LoadBtn, SaveBtn, OkBtn, CancelBtn}) button->setAutoDefault(false);
  setFixedSize(420, 346);

  connect(PatternEdt, &QLineEdit::textChanged, this, [this] { PatternChanged(); });
  connect(PatternLstBx, &QListWidget::currentRowChanged, this, [this](int row) {
    // Row -1 arrives when the list loses its current row and names no line the model could take.
    if (FFilling || row < 0) return;
    FModel.Click(row);
    // Without the flag, setText would run PatternChanged and send the clicked line back to the
    // model as typed text.
    FFilling = true;
    PatternEdt->setText(FromAnsi(FModel.Typed()));
    FFilling = false;
    ShowState(false);
  });
  connect(AddBtn, &QPushButton::clicked, this, [this] { AddClick(); });
  connect(DelBtn, &QPushButton::clicked, this, [this] { DeleteClick(); });
  connect(LoadBtn, &QPushButton::clicked, this, [this] { LoadClick(); });
  connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveClick(); });
  connect(OkBtn, &QPushButton::clicked, this, [this] { OkClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
  // The lines must exist before ShowState can select one of them. An empty initial pattern raises
  // no textChanged, so the explicit ShowState call is what sets the buttons in that case.
  ShowList();
  PatternEdt->setText(FromAnsi(FModel.Typed()));
  ShowState(true);
}

QString TCustomizeHyphForm::FromAnsi(const AnsiString& text) const {
  const std::u16string wide = CodePageToWide(FCodePage, text);
  return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

AnsiString TCustomizeHyphForm::ToAnsi(const QString& text) const {
  // QString holds UTF-16, so its code units are taken over unchanged, with the length given rather
  // than found by a terminator.
  return WideToCodePage(FCodePage, std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), text.size()));
}

// Rebuilds the whole list from the model. Clearing loses the current row, so callers follow with
// ShowState to bring the selection back.
void TCustomizeHyphForm::ShowList() {
  FFilling = true;
  PatternLstBx->clear();
  for (const AnsiString& line : FModel.Lines) PatternLstBx->addItem(FromAnsi(line));
  FFilling = false;
}

// Copies the model's selection and button states to the widgets; Selected below 0 means no line.
// scroll is false where the list should not move, as after a click on a line.
void TCustomizeHyphForm::ShowState(bool scroll) {
  FFilling = true;
  PatternLstBx->setCurrentRow(FModel.Selected);
  if (FModel.Selected < 0) PatternLstBx->clearSelection();
  if (scroll && FModel.Selected >= 0) PatternLstBx->scrollToItem(PatternLstBx->item(FModel.Selected));
  FFilling = false;
  AddBtn->setEnabled(FModel.AddEnabled());
  AddBtn->setText(QString::fromLatin1(FModel.AddCaption()));
  DelBtn->setEnabled(FModel.DeleteEnabled());
}

void TCustomizeHyphForm::PatternChanged() {
  // Text written by the form itself came from the model, or was cleared on loading, and must not
  // be sent back to it.
  if (FFilling) return;
  FModel.SetTyped(ToAnsi(PatternEdt->text()));
  ShowState(true);
}

// The edit is not rewritten here, while DeleteClick shows the text the model holds after the
// deletion.
void TCustomizeHyphForm::AddClick() {
  FModel.Add();
  ShowList();
  ShowState(true);
}

void TCustomizeHyphForm::DeleteClick() {
  FModel.Delete();
  ShowList();
  FFilling = true;
  PatternEdt->setText(FromAnsi(FModel.Typed()));
  FFilling = false;
  ShowState(true);
}

void TCustomizeHyphForm::LoadClick() {
  TOpenDialog dialog;
  dialog.Title = "Load Hyphenation Patterns";
  dialog.DefaultExt = "txt";
  dialog.Filter = "Text Files (*.txt)|*.txt|All Files (*.*)|*.*";
  dialog.Options = ofPathMustExist | ofFileMustExist;
  dialog.SetInitialDir(GetDataFolder(4));
  // Cancelling the file dialog leaves the list and the typed pattern as they were.
  if (!dialog.Execute()) return;
  FModel.LoadLines(TCustomizeHyphModel::ReadLinesFile(dialog.FileName));
  ShowList();
  // The edit is emptied with the flag set, so SetTyped is not called and ShowState shows the state
  // that LoadLines left.
  FFilling = true;
  PatternEdt->clear();
  FFilling = false;
  ShowState(false);
}

void TCustomizeHyphForm::SaveClick() {
  // The proposal goes to the user's documents folder: the program's own folder is read-only.
  TSaveDialog dialog;
  dialog.Title = "Save Hyphenation Patterns";
  dialog.DefaultExt = "txt";
  dialog.Filter = "Text Files (*.txt)|*.txt";
  dialog.Options = ofPathMustExist | ofNoReadOnlyReturn | ofOverwritePrompt;
  const std::filesystem::path proposal = TCustomizeHyphModel::ProposedSaveFile(GetDataFolder(4));
  // The proposal is a full path: its folder opens the dialog and the path itself fills in the file
  // name.
  dialog.SetInitialDir(proposal.parent_path());
  dialog.FileName = proposal;
  if (!dialog.Execute()) return;
  // A failed write is reported and the form stays open with its lines, so another place can be
  // tried.
  if (!FModel.WriteLinesFile(dialog.FileName)) ShowErrorMsg("Cannot write file \"" + RichLiteral(dialog.FileName.string()) + "\".");
}

void TCustomizeHyphForm::OkClick() {
  // An enabled Add button means the typed pattern has not been added, and OK would drop it. Any
  // answer but Yes returns to the form.
  if (FModel.AddEnabled() &&
      ShowMessageDlg("Are you sure that you want to close this dialog without adding the \"" +
                         RichLiteral(WideToCodePage(kCodePageUtf8, CodePageToWide(FCodePage, FModel.Pattern()))) +
                         "\" pattern?",
                     mtConfirmation, mbYesNo) != mrYes)
    return;
  SetModalResult(mrOk);
}

bool CustomizeHyphenation(std::vector<AnsiString>& keys, std::vector<AnsiString>& lines, int32_t language,
                          const AnsiString& initialPattern) {
  TCustomizeHyphModel model(keys, lines);
  // Set before the form is built, because the constructor reads the typed text from the model.
  model.SetTyped(initialPattern);
  int codePage = LocaleCodePage(static_cast<uint32_t>(language));
  // Languages without an ANSI code page (0) and those with a multi-byte one, such as 932 for
  // Japanese, are edited in 1252 instead.
  if (codePage == 0 || IsMultiByteCodePage(codePage)) codePage = 1252;
  const QString name = QString::fromStdString(LangManager().GetLangName(static_cast<uint32_t>(language)));
  TCustomizeHyphForm form(model, name, codePage, MainFormWidget());
  if (form.ShowModal() != mrOk) return false;
  // Reached on OK only; both vectors are replaced together, so the caller does not get keys from
  // one state and lines from another.
  keys = model.Keys;
  lines = model.Lines;
  return true;
}
