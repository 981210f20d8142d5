/*
 * Shows the AutoCorrect options of one language and passes the edits to a
 * TAutocorrectOptionsEditor, which decides what can be added, replaced or deleted. A toggled
 * switch is written at once by WriteSwitches, and UpdateControls then asks the editor which
 * controls to enable. Changes to the pairs go through FillPairs, which rebuilds the list and ends
 * in UpdateControls. OK and Cancel reach the editor through DlgButtonsClick. Two smaller forms,
 * for the spacing rules and the language flags, write back only on OK, and the functions at the
 * end run the forms modally.
 */
#include "language/ui/AutocorrectOptionsForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>

#include <algorithm>
#include <stdexcept>

#include "core/CharClasses.h"
#include "core/LangManager.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/WideControls.h"
#include "language/AutocorrectManager.h"
#include "language/StringListEditor.h"
#include "language/ui/SpeedButtonPictures.h"
#include "platform/CodePage.h"

namespace {

// The toolbar picture of the character map's speed buttons.
constexpr int32_t kCharacterMapPicture = 3580;

constexpr uint8_t kOptMsgCloseWithoutAdding = 42;

// A modal dialog that is already open becomes the parent, so that the new form stands over it and
// not behind it; otherwise the main form does.
QWidget* DialogParent() {
  return QApplication::activeModalWidget() ? QApplication::activeModalWidget() : MainFormWidget();
}

// Captions are read as UTF-8 because one of them holds a fraction sign, which is not ASCII.
QCheckBox* Check(QWidget* parent, const char* caption, int x, int y, int width) {
  auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
  box->setGeometry(x, y, width, 20);
  return box;
}

// In a QDialog a push button is auto-default and would take the Return key while it has the focus.
// Switching that off leaves Return to the dialog's own default button.
QPushButton* Button(QWidget* parent, const char* caption, int x, int y, int width) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setGeometry(x, y, width, 24);
  button->setAutoDefault(false);
  return button;
}

// Takes only the texts, in list order, as the plain strings that the string list editor works on.
// SetWordListItems is the way back.
std::vector<AnsiString> WordListItems(const TWordList& list) {
  std::vector<AnsiString> items;
  for (const TWordList::TItem& item : list.Items) items.push_back(item.Text);
  return items;
}

void SetWordListItems(TWordList& list, const std::vector<AnsiString>& items) {
  // Emptied first, so that entries removed in the editor do not survive beside the ones added
  // again.
  list.Clear();
  for (const AnsiString& item : items) list.Add(item);
}

}  // namespace

// ---- TAutocorrectPairDelegate ----

TAutocorrectPairDelegate::TAutocorrectPairDelegate(const TAutocorrectOptionsEditor& editor, QObject* parent)
    : QStyledItemDelegate(parent), FEditor(editor) {}

// Draws each pair by hand, because a list item has a single text while a pair needs two columns
// and possibly a smaller, raised end.
void TAutocorrectPairDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
  // The row's background and selection as the style draws them; the texts drawn here.
  QStyleOptionViewItem plain = option;
  initStyleOption(&plain, index);
  // initStyleOption has just filled in the item's text; left there, the style would draw it
  // underneath the two columns.
  plain.text.clear();
  QStyle* style = plain.widget ? plain.widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, plain.widget);
  // The list is refilled only after the editor has changed, so for a moment a row may have no pair
  // behind it.
  if (index.row() < 0 || index.row() >= FEditor.PairCount()) return;
  const TAutocorrectPairView pair = FEditor.PairView(index.row());
  painter->save();
  const bool selected = (option.state & QStyle::State_Selected) != 0;
  painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
  painter->setFont(option.font);
  const QRect row = option.rect.adjusted(2, 0, -2, 0);
  // The right column starts at half the width. A row 282 wide from 0 is narrowed to 278 from 2, so
  // the middle is 141, and the left text gets 135 with a gap of 4 before the right one.
  const int middle = row.left() + row.width() / 2;
  painter->drawText(QRect(row.left(), row.top(), middle - row.left() - 4, row.height()), Qt::AlignVCenter | Qt::AlignLeft,
                    WideToQString(pair.Left));
  const QString right = WideToQString(pair.Right);
  const QRect rightRect(middle, row.top(), row.right() - middle, row.height());
  painter->drawText(rightRect, Qt::AlignVCenter | Qt::AlignLeft, right);
  if (!pair.Superscript.empty()) {
    // Measured while the painter still has the normal font, in which the right text was drawn.
    // With the middle at 141 and a text 20 wide, the superscript starts at 161.
    const int after = middle + painter->fontMetrics().horizontalAdvance(right);
    QFont smaller = option.font;
    // A font set in pixels reports a point size of -1, and 8 is assumed instead. So 9 becomes 8, a
    // pixel font becomes 7, and the result never drops below 1.
    smaller.setPointSizeF(std::max(1.0, (smaller.pointSizeF() > 0 ? smaller.pointSizeF() : 8.0) - 1.0));
    painter->setFont(smaller);
    painter->drawText(QRect(after, row.top() - 2, row.right() - after, row.height()), Qt::AlignVCenter | Qt::AlignLeft,
                      WideToQString(pair.Superscript));
  }
  painter->restore();
}

// ---- TAutocorrectOptionsForm ----

TAutocorrectOptionsForm::TAutocorrectOptionsForm(QWidget* parent, TAutocorrectLangOptions& rules,
                                                 TAutocorrectOptions& switches, const AnsiString& word,
                                                 TAutocorrectSymbolPicker chooseSymbol)
    : TStdDlgForm(parent, 714, 431),
      FEditor(std::make_unique<TAutocorrectOptionsEditor>(rules, switches)),
      FChooseSymbol(std::move(chooseSymbol)) {
  setObjectName(QStringLiteral("AutocorrectOptionsForm"));
  Position = TFormPosition::poScreenCenter;
  SetHelpTopic(20150);
  // The name is looked up with bit 0x400 set in the language number, so 9 becomes 0x409. EditList
  // builds its language the same way.
  setWindowTitle(QStringLiteral("AutoCorrect Options: %1")
                     .arg(QString::fromStdString(LangManager().GetLangName(static_cast<uint32_t>(rules.Lang) | 0x400))));
  // The switches on the left, wide enough for the longest caption.
  constexpr int kLeft = 8, kWidth = 392, kRight = kLeft + kWidth + 8;
  AsYouTypeChkBx = Check(this, "Autocorrect as you &type", kLeft, 8, kWidth);
  InitCapsChkBx = Check(this, "Correct TWo INitial CApita&ls", kLeft, 34, kWidth);
  CapSentChkBx = Check(this, "Capitalize first letter of &sentences", kLeft, 58, 270);
  CapSentExceptBtn = Button(this, "Except&ions...", 284, 56, 84);
  CapsLockChkBx = Check(this, "Correct accidental use of &cAPS LOCK key", kLeft, 84, kWidth);
  RmvSpacesChkBx = Check(this, "Smart space &management", kLeft, 110, 270);
  RulesBtn = Button(this, "Rules...", 284, 108, 84);
  RplcQuotesChkBx = Check(this, "Replace \"quotes\" with", kLeft, 136, kWidth);
  static const char* const kQuotes[4] = {"\u201C \u201D", "\u00AB \u00BB", "\u201E \u201C", "\u00BB \u00AB"};
  for (int i = 0; i < 4; ++i) {
    QuoteRadBtns[i] = new QRadioButton(QString::fromUtf8(kQuotes[i]), this);
    // The buttons stand 64 apart, at x 24, 88, 152 and 216. Their index is the value kept in the
    // rules' Quotes, so the order of kQuotes must not change.
    QuoteRadBtns[i]->setGeometry(kLeft + 16 + i * 64, 158, 60, 20);
  }
  QuoteRadBtns[0]->setObjectName(QStringLiteral("SmartQuotesRadBtn"));
  QuoteRadBtns[1]->setObjectName(QStringLiteral("FrQuotesRadBtn"));
  QuoteRadBtns[2]->setObjectName(QStringLiteral("GerQuotesRadBtn"));
  QuoteRadBtns[3]->setObjectName(QStringLiteral("GerGuillQuotesRadBtn"));
  FmtUrlChkBx = Check(this, "Format Internet addresses with &hyperlinks", kLeft, 186, kWidth);
  OrdinalChkBx = Check(this, "Format ordinals (&1st, 2nd, etc) with superscript", kLeft, 212, kWidth);
  OrdinalBtn = Button(this, "Ordi&nals...", kLeft + 16, 236, 100);
  FileExtsBtn = Button(this, "Supp&orted File Extensions...", kLeft + 16, 264, 200);
  FractChkBx = Check(this, "Format fractions (1/2) with s&uperscript and subscript (\u00BD)", kLeft, 294, kWidth);
  OtherExBtn = Button(this, "Other E&xceptions...", kLeft, 322, 140);
  NumberingChkBx = Check(this, "Replace manual &bulleting or numbering with automatic", kLeft, 352, kWidth);
  MoreOptBtn = Button(this, "More Options...", kLeft, 380, 140);
  // The replacement pairs on the right.
  RplcChkBx = Check(this, "R&eplace text", kRight, 8, 200);
  RplcGrpBx = new QGroupBox(this);
  RplcGrpBx->setGeometry(kRight, 30, 298, 364);
  auto* replaceLabel = new QLabel(QStringLiteral("&Replace:"), RplcGrpBx);
  replaceLabel->setGeometry(8, 10, 120, 16);
  RplcEdt = new QLineEdit(RplcGrpBx);
  RplcEdt->setGeometry(8, 28, 130, 22);
  // The field stops at the editor's own limit, so typing cannot go past it.
  RplcEdt->setMaxLength(static_cast<int>(TAutocorrectOptionsEditor::kMaxReplaceLength));
  replaceLabel->setBuddy(RplcEdt);
  auto* withLabel = new QLabel(QStringLiteral("&With:"), RplcGrpBx);
  withLabel->setGeometry(146, 10, 110, 16);
  WithEdt = new QLineEdit(RplcGrpBx);
  WithEdt->setGeometry(146, 28, 116, 22);
  withLabel->setBuddy(WithEdt);
  CharMapSpdBtn = new QToolButton(RplcGrpBx);
  CharMapSpdBtn->setGeometry(266, 28, 24, 22);
  CharMapSpdBtn->setText(QStringLiteral("\u03A9"));
  CharMapSpdBtn->setToolTip(QStringLiteral("Character map"));
  SetSpeedButtonPicture(*CharMapSpdBtn, kCharacterMapPicture);
  RplcLstBx = new QListWidget(RplcGrpBx);
  RplcLstBx->setGeometry(8, 56, 282, 200);
  // The view does not take ownership of a delegate, so the list is also made its parent. The
  // delegate asks the editor for the pairs at every paint instead of using the item texts.
  RplcLstBx->setItemDelegate(new TAutocorrectPairDelegate(*FEditor, RplcLstBx));
  AddBtn = Button(RplcGrpBx, "&Add", 8, 262, 90);
  RplcBtn = Button(RplcGrpBx, "Re&place", 104, 262, 90);
  DelBtn = Button(RplcGrpBx, "&Delete", 200, 262, 90);
  RestoreBtn = Button(RplcGrpBx, "Restore De&fault...", 8, 292, 140);
  // The long caption wraps in a label beside its box.
  SplchkChkBx = new QCheckBox(RplcGrpBx);
  SplchkChkBx->setGeometry(8, 324, 20, 20);
  auto* splchkLabel =
      new QLabel(QStringLiteral("Spellchec&ker's \"Change All\" automatically adds associated words to this list"), RplcGrpBx);
  splchkLabel->setGeometry(30, 320, 260, 36);
  splchkLabel->setWordWrap(true);
  splchkLabel->setBuddy(SplchkChkBx);

  // The values.
  const TAutocorrectOptions& values = FEditor->Switches();
  // The controls are filled before the signals are connected. WriteSwitches copies all the
  // controls at once, so a toggle during loading would write the boxes not yet filled over the
  // stored values.
  AsYouTypeChkBx->setChecked(values.AsYouType);
  InitCapsChkBx->setChecked(values.IniCaps);
  CapSentChkBx->setChecked(values.CapSent);
  CapsLockChkBx->setChecked(values.CapsLock);
  RmvSpacesChkBx->setChecked(values.RmvSpcs);
  RplcQuotesChkBx->setChecked(rules.AllowQuotes);
  // The mask keeps the index within the four buttons: a stored 5 would check button 1.
  QuoteRadBtns[rules.Quotes & 3]->setChecked(true);
  FmtUrlChkBx->setChecked(values.FmtURL);
  OrdinalChkBx->setChecked(values.SuperscriptOrdinals);
  FractChkBx->setChecked(values.ScriptFract);
  NumberingChkBx->setChecked(values.AutoLists);
  RplcChkBx->setChecked(values.ReplTxt);
  SplchkChkBx->setChecked(values.SplChkrAdds);
  OrdinalBtn->setVisible(FEditor->OrdinalButtonVisible());
  MoreOptBtn->setVisible(FEditor->MoreOptionsVisible());
  FillPairs();

  for (QCheckBox* box : {AsYouTypeChkBx, InitCapsChkBx, CapSentChkBx, CapsLockChkBx, RmvSpacesChkBx, RplcQuotesChkBx,
                         FmtUrlChkBx, OrdinalChkBx, FractChkBx, NumberingChkBx, RplcChkBx, SplchkChkBx})
    connect(box, &QCheckBox::toggled, this, [this] {
      // Written first, because UpdateControls asks the editor, which must already hold the new
      // state.
      WriteSwitches();
      UpdateControls();
    });
  // Moving the mark toggles two buttons, the one left and the one chosen. WriteSwitches reads all
  // four, so it does not matter which of them sent the signal.
  for (QRadioButton* radio : QuoteRadBtns)
    connect(radio, &QRadioButton::toggled, this, [this] { WriteSwitches(); });
  // textEdited comes only from the user's editing, not from setText, so filling this field in code
  // never returns here and needs no guard. Such code has to tell the editor itself.
  connect(RplcEdt, &QLineEdit::textEdited, this, [this](const QString& text) {
    FEditor->SetReplaceText(QStringToWide(text));
    UpdateControls();
  });
  // textChanged is used here because the character map inserts its sign in code, and the editor
  // must learn of that too. FUpdating keeps out the texts that come from the editor in the first
  // place.
  connect(WithEdt, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (FUpdating) return;
    FEditor->SetWithText(QStringToWide(text));
    UpdateControls();
  });
  connect(RplcLstBx, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    // The editor takes the pair first, since both fields are then filled from it.
    FEditor->ClickPair(RplcLstBx->row(item));
    FUpdating = true;
    RplcEdt->setText(WideToQString(FEditor->ReplaceText()));
    WithEdt->setText(WideToQString(FEditor->WithText()));
    FUpdating = false;
    RplcEdt->setFocus();
    // With everything selected, the next key typed replaces the pair's text.
    RplcEdt->selectAll();
    UpdateControls();
  });
  RplcEdt->installEventFilter(this);
  connect(AddBtn, &QPushButton::clicked, this, [this] {
    FEditor->Add();
    // The rows are rebuilt because the editor's pairs and its selection may both have moved.
    FillPairs();
  });
  connect(RplcBtn, &QPushButton::clicked, this, [this] {
    FEditor->Replace();
    FillPairs();
  });
  connect(DelBtn, &QPushButton::clicked, this, [this] {
    FEditor->Delete();
    FillPairs();
  });
  connect(RestoreBtn, &QPushButton::clicked, this, [this] {
    // Anything but Yes, closing the message included, leaves the pairs as they are.
    if (ShowMessageDlg("Do you want to restore the default \"Replace With\" pairs?", mtConfirmation, mbYesNo) != mrYes)
      return;
    FEditor->RestoreDefaults();
    FillPairs();
  });
  connect(CharMapSpdBtn, &QToolButton::clicked, this, [this] {
    if (!FChooseSymbol) throw std::logic_error("no symbol picker is registered for the AutoCorrect options");
    AnsiString font = "Arial";
    // No list of signs is passed, unlike in PickSign. The font serves only this call, since the
    // field takes just the character.
    const int32_t code = FChooseSymbol(font, nullptr);
    // Zero and below give no character, and a code above 0xFFFF does not fit one UTF-16 unit:
    // 0x1F600 would be cut to 0xF600.
    if (code <= 0 || code > 0xFFFF) return;
    // Goes in at the cursor, replacing a selection, and reaches the editor through textChanged.
    WithEdt->insert(QString(QChar(static_cast<char16_t>(code))));
    WithEdt->setFocus();
  });
  // The handlers below capture this reference. They stay bound to the editor's rules, not to the
  // local name, so they remain valid after the constructor returns for as long as the editor
  // lives.
  TAutocorrectLangOptions& live = FEditor->Rules();
  connect(CapSentExceptBtn, &QPushButton::clicked, this, [this, &live] {
    // The dialog edits a copy of the texts, and the word list is rebuilt from that copy
    // afterwards.
    std::vector<AnsiString> items = WordListItems(live.CapSentEx);
    EditList("AutoCorrect Exceptions", "Do&n't capitalize after:", items, ValidCapSentException, 0);
    SetWordListItems(live.CapSentEx, items);
  });
  connect(OtherExBtn, &QPushButton::clicked, this, [this, &live] {
    std::vector<AnsiString> items = WordListItems(live.OtherEx);
    EditList("AutoCorrect Exceptions", "Do&n't correct:", items, {}, 0);
    SetWordListItems(live.OtherEx, items);
  });
  connect(OrdinalBtn, &QPushButton::clicked, this, [this, &live] {
    EditList("AutoCorrect Ordinals", "&Superscript ordinals terminated with:", live.Ordinals, {}, 20200);
    // The list was edited in place, so the rules have to be told. UpdateControls follows because
    // the ordinals box is enabled by the editor's answer.
    live.OrdinalsChanged();
    UpdateControls();
  });
  connect(FileExtsBtn, &QPushButton::clicked, this, [this] {
    std::vector<AnsiString>& extensions = FEditor->Switches().FileExts;
    EditList("Supported File Extensions", "File e&xtensions:", extensions, ValidFileExtension, 0);
    // New extensions may come in any order; the stored list is left sorted.
    std::sort(extensions.begin(), extensions.end());
  });
  connect(RulesBtn, &QPushButton::clicked, this, [this, &live] { EditSpacingRules(this, live, FChooseSymbol); });
  connect(MoreOptBtn, &QPushButton::clicked, this, [this, &live] {
    EditLangFlags(this, QStringLiteral("AutoCorrect - Additional Options"), live.FlagsRow, live.Flags);
  });

  if (!word.empty()) {
    const WideString text = CodePageToWide(FEditor->CodePage(), word);
    // setText does not fire textEdited, so the editor is told directly. The field then shows what
    // the editor holds, and the focus goes to the replacement still to be typed.
    FEditor->SetReplaceText(text);
    RplcEdt->setText(WideToQString(FEditor->ReplaceText()));
    WithEdt->setFocus();
  }
  UpdateControls();
}

TAutocorrectOptionsForm::~TAutocorrectOptionsForm() = default;

// Edits the caller's vector through a pointer, so the vector must stay in place until
// EditStringList returns.
void TAutocorrectOptionsForm::EditList(const char* caption, const char* label, std::vector<AnsiString>& items,
                                       std::function<bool(const AnsiString&)> validate, int32_t helpTopic) {
  TStringListRequest request;
  request.List = &items;
  request.Caption = caption;
  request.Label = label;
  request.Language = FEditor->Language() | 0x400;
  request.Validate = std::move(validate);
  request.ShowLoadSave = true;
  request.HelpTopic = helpTopic;
  EditStringList(request);
}

// Row i must stand for pair i: the delegate, the click handler and UpdateControls all use the row
// number as the pair's index. The signals are blocked while the rows are taken out and put back.
void TAutocorrectOptionsForm::FillPairs() {
  const QSignalBlocker block(RplcLstBx);
  RplcLstBx->clear();
  for (int i = 0; i < FEditor->PairCount(); ++i) {
    const TAutocorrectPairView pair = FEditor->PairView(i);
    RplcLstBx->addItem(WideToQString(pair.Left) + QLatin1Char('\t') + WideToQString(pair.Right + pair.Superscript));
  }
  UpdateControls();
}

// Copies every switch, whichever control changed, so it may run only once all of them show their
// values.
void TAutocorrectOptionsForm::WriteSwitches() {
  TAutocorrectOptions& values = FEditor->Switches();
  values.AsYouType = AsYouTypeChkBx->isChecked();
  values.IniCaps = InitCapsChkBx->isChecked();
  values.CapSent = CapSentChkBx->isChecked();
  values.CapsLock = CapsLockChkBx->isChecked();
  values.RmvSpcs = RmvSpacesChkBx->isChecked();
  values.FmtURL = FmtUrlChkBx->isChecked();
  values.SuperscriptOrdinals = OrdinalChkBx->isChecked();
  values.ScriptFract = FractChkBx->isChecked();
  values.AutoLists = NumberingChkBx->isChecked();
  values.ReplTxt = RplcChkBx->isChecked();
  values.SplChkrAdds = SplchkChkBx->isChecked();
  TAutocorrectLangOptions& rules = FEditor->Rules();
  rules.AllowQuotes = RplcQuotesChkBx->isChecked();
  // With no button checked, the stored quote style stays as it was.
  for (int i = 0; i < 4; ++i)
    if (QuoteRadBtns[i]->isChecked()) rules.Quotes = static_cast<uint8_t>(i);
}

void TAutocorrectOptionsForm::UpdateControls() {
  CapSentExceptBtn->setEnabled(CapSentChkBx->isChecked());
  RulesBtn->setEnabled(RmvSpacesChkBx->isChecked());
  for (QRadioButton* radio : QuoteRadBtns) radio->setEnabled(RplcQuotesChkBx->isChecked());
  OrdinalChkBx->setEnabled(FEditor->OrdinalCheckEnabled());
  AddBtn->setEnabled(FEditor->CanAdd());
  RplcBtn->setEnabled(FEditor->CanReplace());
  DelBtn->setEnabled(FEditor->CanDelete());
  const QSignalBlocker block(RplcLstBx);
  // With nothing selected the row is -1, which clears the list's current row; there is then no
  // item to scroll to.
  RplcLstBx->setCurrentRow(FEditor->Selected());
  if (FEditor->Selected() >= 0) RplcLstBx->scrollToItem(RplcLstBx->item(FEditor->Selected()));
}

// Lets the arrow and page keys in the Replace field jump to the pair whose left side is typed
// there. With the pair for teh in row 5, Down selects row 5 and is consumed; once that pair is
// selected, or when no pair matches, the key goes on to the base class.
bool TAutocorrectOptionsForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == RplcEdt && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Up || key == Qt::Key_Down) {
      // The pairs are searched in the language's code page, so the field's Unicode text is
      // converted first.
      const int index = FEditor->Rules().IndexOfLeft(WideToCodePage(FEditor->CodePage(), QStringToWide(RplcEdt->text())));
      if (index >= 0 && index != FEditor->Selected()) {
        FEditor->ClickPair(index);
        FUpdating = true;
        // Only the With field needs filling, since the Replace field already holds the left side.
        WithEdt->setText(WideToQString(FEditor->WithText()));
        FUpdating = false;
        UpdateControls();
        return true;
      }
    }
  }
  return TStdDlgForm::eventFilter(watched, event);
}

// Cancel goes to the editor and other buttons, OK apart, do nothing here. A sender that is not a
// TDlgButton is treated as OK.
void TAutocorrectOptionsForm::DlgButtonsClick(QObject* sender) {
  auto* button = qobject_cast<TDlgButton*>(sender);
  if (button && button->Kind() == dbkCancel) {
    FEditor->Cancel();
    return;
  }
  if (button && button->Kind() != dbkOK) return;
  const std::string question = FEditor->CloseQuestion();
  // The editor returns an empty question when there is nothing to ask, and OK then goes straight
  // through.
  if (!question.empty() && ShowOptionalMessage(question, mtConfirmation, kOptMsgCloseWithoutAdding) == mrNo) {
    // Clearing the modal result keeps the form open, with the focus where the unfinished pair was
    // typed.
    SetModalResult(mrNone);
    RplcEdt->setFocus();
    return;
  }
  FEditor->Ok();
}

// ---- TAutocorrectRulesForm ----

TAutocorrectRulesForm::TAutocorrectRulesForm(QWidget* parent, TAutocorrectLangOptions& rules,
                                             TAutocorrectSymbolPicker chooseSymbol)
    : TStdDlgForm(parent, 380, 219), FEditor(rules), FChooseSymbol(std::move(chooseSymbol)) {
  setObjectName(QStringLiteral("AutocorrectRulesForm"));
  setWindowTitle(QStringLiteral("Smart Space Management"));
  Position = TFormPosition::poScreenCenter;
  SetHelpTopic(20175);
  auto* before = new QLabel(QStringLiteral("Space &BEFORE the following punctuation signs:"), this);
  before->setGeometry(8, 8, 360, 16);
  RightAdjEdt = new QLineEdit(WideToQString(FEditor.SpaceBeforeText()), this);
  RightAdjEdt->setGeometry(8, 26, 332, 22);
  before->setBuddy(RightAdjEdt);
  RightAdjSpdBtn = new QToolButton(this);
  RightAdjSpdBtn->setGeometry(344, 26, 26, 22);
  auto* after = new QLabel(QStringLiteral("Space &AFTER the following punctuation signs:"), this);
  after->setGeometry(8, 58, 360, 16);
  LeftAdjEdt = new QLineEdit(WideToQString(FEditor.SpaceAfterText()), this);
  LeftAdjEdt->setGeometry(8, 76, 332, 22);
  after->setBuddy(LeftAdjEdt);
  LeftAdjSpdBtn = new QToolButton(this);
  LeftAdjSpdBtn->setGeometry(344, 76, 26, 22);
  for (QToolButton* button : {RightAdjSpdBtn, LeftAdjSpdBtn}) {
    button->setText(QStringLiteral("\u03A9"));
    button->setToolTip(QStringLiteral("Character map"));
    SetSpeedButtonPicture(*button, kCharacterMapPicture);
  }
  TwoSpacesChkBx = Check(this, "Allow double &space between sentences", 8, 112, 360);
  NonbrSpcsChkBx = Check(this, "Use &nonbreaking spaces when required", 8, 138, 360);
  TwoSpacesChkBx->setChecked(rules.TwoSentSpcs);
  NonbrSpcsChkBx->setChecked(rules.NonbrSpcs);
  connect(RightAdjSpdBtn, &QToolButton::clicked, this, [this] { PickSign(RightAdjEdt); });
  connect(LeftAdjSpdBtn, &QToolButton::clicked, this, [this] { PickSign(LeftAdjEdt); });
}

// Lets the user pick a punctuation sign for one of the two fields and shows it selected there.
// Both speed buttons use it, each with its own field.
void TAutocorrectRulesForm::PickSign(QLineEdit* edit) {
  if (!FChooseSymbol) throw std::logic_error("no symbol picker is registered for the spacing rules");
  std::vector<char16_t> offered;
  // Goes through the codes 33 to 255 of code page 1252 and keeps the signs the editor offers.
  // Conversion is needed because the upper codes differ from Unicode: 128 is the euro sign,
  // U+20AC.
  for (int code = 33; code < 256; ++code) {
    const char16_t sign = CodePageToWide(1252, AnsiString(1, static_cast<char>(code)))[0];
    if (TAutocorrectSpacingEditor::OfferedSign(sign)) offered.push_back(sign);
  }
  AnsiString font = "Times New Roman";
  const int32_t code = FChooseSymbol(font, &offered);
  // The same limits as for the replacement text: one character that fits a single UTF-16 unit.
  if (code <= 0 || code > 0xFFFF) return;
  const char16_t sign = static_cast<char16_t>(code);
  const WideString text = TAutocorrectSpacingEditor::WithSign(QStringToWide(edit->text()), sign);
  edit->setText(WideToQString(text));
  // A sign that is not found gives npos, which becomes -1 as an int, and the selection is then
  // skipped.
  const int at = static_cast<int>(text.find(sign));
  if (at >= 0) edit->setSelection(at, 1);
  edit->setFocus();
}

// Nothing reaches the rules before OK, so leaving the form in another way needs no undoing.
void TAutocorrectRulesForm::DlgButtonsClick(QObject* sender) {
  auto* button = qobject_cast<TDlgButton*>(sender);
  if (button && button->Kind() != dbkOK) return;
  FEditor.Apply(QStringToWide(RightAdjEdt->text()), QStringToWide(LeftAdjEdt->text()), TwoSpacesChkBx->isChecked(),
                NonbrSpcsChkBx->isChecked());
}

// ---- TLangSpecificFlagsForm ----

TLangSpecificFlagsForm::TLangSpecificFlagsForm(QWidget* parent, const QString& caption, int32_t row, int32_t flags)
    : TStdDlgForm(parent, 416, 112), FFlags(row, flags) {
  setObjectName(QStringLiteral("LangSpecificFlagsForm"));
  setWindowTitle(caption);
  Position = TFormPosition::poScreenCenter;
  ChkLstBx = new QListWidget(this);
  ChkLstBx->setGeometry(8, 8, 400, 64);
  ChkLstBx->setFont(QFont(QStringLiteral("Arial")));
  // Item i stands for check i of FFlags. DlgButtonsClick reads the marks back by the same index,
  // so the items must keep this order.
  for (int i = 0; i < FFlags.Count(); ++i) {
    auto* item = new QListWidgetItem(WideToQString(CodePageToWide(1252, FFlags.Name(i))), ChkLstBx);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(FFlags.Checks[static_cast<size_t>(i)] ? Qt::Checked : Qt::Unchecked);
  }
}

// OK moves the marks into FFlags only; EditLangFlags then turns them into the caller's number.
void TLangSpecificFlagsForm::DlgButtonsClick(QObject* sender) {
  auto* button = qobject_cast<TDlgButton*>(sender);
  if (button && button->Kind() != dbkOK) return;
  for (int i = 0; i < FFlags.Count(); ++i) FFlags.Checks[static_cast<size_t>(i)] = ChkLstBx->item(i)->checkState() == Qt::Checked;
}

// ---- entry points ----

bool ShowAutocorrectOptions(int32_t language, const AnsiString& word, const TAutocorrectSymbolPicker& chooseSymbol) {
  TAutocorrectLangOptions& rules = AutocorrectManager().GetLangOptions(language);
  // The form gets references to the manager's rules and the program's switches, not copies, so the
  // result only says whether OK closed it.
  TAutocorrectOptionsForm form(DialogParent(), rules, Options().Autocorrect, word, chooseSymbol);
  return form.ShowModal() == mrOk;
}

bool EditSpacingRules(QWidget* parent, TAutocorrectLangOptions& rules, const TAutocorrectSymbolPicker& chooseSymbol) {
  TAutocorrectRulesForm form(parent, rules, chooseSymbol);
  return form.ShowModal() == mrOk;
}

bool EditLangFlags(QWidget* parent, const QString& caption, int32_t row, int32_t& flags) {
  TLangSpecificFlagsForm form(parent, caption, row, flags);
  if (form.ShowModal() != mrOk) return false;
  // The old value goes into Apply and is replaced only after OK; after Cancel the caller's flags
  // are unchanged.
  flags = form.Flags().Apply(flags);
  return true;
}
