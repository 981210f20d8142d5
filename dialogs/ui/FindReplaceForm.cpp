/*
 * Runs the floating Find / Replace window over a TFindReplaceModel, which does the searching and
 * keeps the texts, flags, formats and histories. ReadBoxes carries the typed texts into the model
 * and WriteBoxes brings texts and histories back, while UpdateControls sets the other widgets from
 * the model. The search buttons go through Action, which puts these steps around the model call
 * and then saves to the program options with SyncToOptions. FLayoutDone is false while code
 * changes the widgets, and the change handlers then return at once, so an update by code is not
 * mistaken for the user's input.
 */
#include "dialogs/ui/FindReplaceForm.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Options.h"
#include "core/ui/WideControls.h"
#include "document/FormatDescription.h"

namespace {

// The double chevron of the More/Less button, pointing down (collapsed) or up.
QIcon Chevron(bool up) {
  // Two strokes, each 4 pixels high, start at rows 2 and 6 and so fill rows 2 to 10 of the
  // 12-pixel square. For the upward form the tip is at the top of the stroke, for the downward one
  // at its bottom.
  QPixmap pixmap(12, 12);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(QPen(Qt::black, 1.5));
  for (int row : {2, 6}) {
    if (up)
      painter.drawPolyline(QPolygon({QPoint(2, row + 4), QPoint(6, row), QPoint(10, row + 4)}));
    else
      painter.drawPolyline(QPolygon({QPoint(2, row), QPoint(6, row + 4), QPoint(10, row)}));
  }
  return QIcon(pixmap);
}

QString Q(const char* text) { return QString::fromUtf8(text); }

// Both tables run in the order Font, Language, Paragraph, Style, as the names in the constructor
// do, because one index serves all three.
const int32_t kFindFormatCommands[4] = {12001, 12441, 9001, 9301};
const int32_t kReplaceFormatCommands[4] = {12002, 12442, 9002, 9302};

}  // namespace

// Builds the widgets, connects them and only then sets FLayoutDone, so that signals sent while the
// window is being built change nothing in the model.
TFindReplaceForm::TFindReplaceForm(QWidget* parent, IFindReplaceHost& host)
    : TFloatingNonModalForm(parent), FHost(host), FModel(std::make_unique<TFindReplaceModel>(host)) {
  setObjectName("FindReplaceForm");
  setWindowTitle(Q("Find / Replace"));
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  setWindowFlag(Qt::Tool, true);

  auto* outer = new QVBoxLayout(this);
  PageControl = new QTabBar(this);
  // The tab index is stored as ActivePage: 0 is Find and 1 is Replace, so the order of the tabs
  // must stay.
  PageControl->addTab(Q("Find"));
  PageControl->addTab(Q("Replace"));
  outer->addWidget(PageControl);

  Panel = new QWidget(this);
  QWidget* panel = Panel;
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(6, 6, 6, 6);
  outer->addWidget(panel);

  auto* findLabel = new QLabel(Q("&Find what:"), panel);
  FindCmbBx = new QComboBox(panel);
  FindCmbBx->setEditable(true);
  // Keeps Enter from adding the typed text to the list; the entries come from the model's history
  // through WriteBoxes.
  FindCmbBx->setInsertPolicy(QComboBox::NoInsert);
  FindCmbBx->setMinimumWidth(260);
  findLabel->setBuddy(FindCmbBx);
  AddSymbToFindSpdBtn = new QToolButton(panel);
  AddSymbToFindSpdBtn->setText(Q("^"));
  AddSymbToFindSpdBtn->setToolTip(Q("Add special symbol"));
  FindFmtChkBx = new QCheckBox(Q("For&mat"), panel);
  FindFmtPanel = new QWidget(panel);
  FindFmtBar = new QToolBar(FindFmtPanel);
  (new QHBoxLayout(FindFmtPanel))->addWidget(FindFmtBar);
  FindFmtPanel->layout()->setContentsMargins(0, 0, 0, 0);
  ReplaceLbl = new QLabel(Q("&Replace with:"), panel);
  ReplaceCmbBx = new QComboBox(panel);
  ReplaceCmbBx->setEditable(true);
  ReplaceCmbBx->setInsertPolicy(QComboBox::NoInsert);
  ReplaceLbl->setBuddy(ReplaceCmbBx);
  AddSymbToRplcSpdBtn = new QToolButton(panel);
  AddSymbToRplcSpdBtn->setText(Q("^"));
  AddSymbToRplcSpdBtn->setToolTip(Q("Add special symbol"));
  RplcFmtChkBx = new QCheckBox(Q("Forma&t"), panel);
  RplcFmtPanel = new QWidget(panel);
  RplcFmtBar = new QToolBar(RplcFmtPanel);
  (new QHBoxLayout(RplcFmtPanel))->addWidget(RplcFmtBar);
  RplcFmtPanel->layout()->setContentsMargins(0, 0, 0, 0);
  const char* const names[4] = {"Font", "Language", "Paragraph", "Style"};
  for (int i = 0; i < 4; ++i) {
    for (bool find : {true, false}) {
      QToolBar* bar = find ? FindFmtBar : RplcFmtBar;
      QAction* action = bar->addAction(Q(names[i]));
      const int32_t command = (find ? kFindFormatCommands : kReplaceFormatCommands)[i];
      // The number stored with the action is how SetFormatCommandEnabled finds it again.
      action->setData(command);
      connect(action, &QAction::triggered, this, [this, command] {
        // The typed texts go into the model before the command runs, so the model is up to date
        // for whatever the command does. Afterwards the hints and check boxes are refreshed, as
        // the formats may have changed.
        ReadBoxes();
        if (RunFormatCommand) RunFormatCommand(command);
        RefreshFormatHints();
        UpdateControls(false);
      });
    }
  }

  grid->addWidget(findLabel, 0, 0);
  grid->addWidget(FindCmbBx, 0, 1);
  grid->addWidget(AddSymbToFindSpdBtn, 0, 2);
  grid->addWidget(FindFmtChkBx, 1, 0);
  grid->addWidget(FindFmtPanel, 1, 1, 1, 2);
  grid->addWidget(ReplaceLbl, 2, 0);
  grid->addWidget(ReplaceCmbBx, 2, 1);
  grid->addWidget(AddSymbToRplcSpdBtn, 2, 2);
  grid->addWidget(RplcFmtChkBx, 3, 0);
  grid->addWidget(RplcFmtPanel, 3, 1, 1, 2);

  OptPanel = new QGroupBox(Q("Options"), panel);
  auto* options = new QGridLayout(OptPanel);
  WholeWordsChkBx = new QCheckBox(Q("&Whole words"), OptPanel);
  MatchChkBx = new QCheckBox(Q("&Exact match"), OptPanel);
  WildcardChkBx = new QCheckBox(Q("&Use wildcards"), OptPanel);
  auto* directionLabel = new QLabel(Q("Search &direction:"), OptPanel);
  DirectionCmbBx = new QComboBox(OptPanel);
  // Index 0 means backward, both where OptionChanged reads the box and where UpdateControls sets
  // it.
  DirectionCmbBx->addItems({Q("Backward"), Q("Forward")});
  directionLabel->setBuddy(DirectionCmbBx);
  options->addWidget(WholeWordsChkBx, 0, 0);
  options->addWidget(MatchChkBx, 1, 0);
  options->addWidget(WildcardChkBx, 2, 0);
  options->addWidget(directionLabel, 0, 1);
  options->addWidget(DirectionCmbBx, 1, 1);
  grid->addWidget(OptPanel, 4, 0, 1, 3);

  auto* scopeRow = new QHBoxLayout;
  SearchScopeLbl = new QLabel(panel);
  QFont bold = SearchScopeLbl->font();
  bold.setBold(true);
  SearchScopeLbl->setFont(bold);
  SearchScopeLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  SearchScopeLbl2 = new QLabel(Q("Search:"), panel);
  SearchScopeLbl2->setFont(bold);
  SelRadBtn = new QRadioButton(Q("se&lection"), panel);
  WholeDocRadBtn = new QRadioButton(Q("w&hole document"), panel);
  SelRadBtn->setFont(bold);
  WholeDocRadBtn->setFont(bold);
  scopeRow->addWidget(SearchScopeLbl2);
  scopeRow->addWidget(SelRadBtn);
  scopeRow->addWidget(WholeDocRadBtn);
  scopeRow->addStretch();
  scopeRow->addWidget(SearchScopeLbl);
  grid->addLayout(scopeRow, 5, 0, 1, 3);

  auto* buttons = new QVBoxLayout;
  FindNextBtn = new QPushButton(Q("Find &Next"), this);
  FindNextBtn->setDefault(true);
  // The doubled ampersand shows as one; the single one marks S as the shortcut letter.
  FindAllBtn = new QPushButton(Q("Find && &Select All"), this);
  RplcBtn = new QPushButton(Q("Re&place"), this);
  RplcAllBtn = new QPushButton(Q("Replace &All"), this);
  MoreLessSpdBtn = new QPushButton(Q("More"), this);
  CloseBtn = new QPushButton(Q("Close"), this);
  for (QPushButton* b : {FindNextBtn, FindAllBtn, RplcBtn, RplcAllBtn, MoreLessSpdBtn, CloseBtn}) buttons->addWidget(b);
  buttons->addStretch();
  grid->addLayout(buttons, 0, 3, 6, 1);

  // One menu serves both boxes and is filled anew for the box whose button is pressed.
  FSymbolMenu = new QMenu(this);

  connect(PageControl, &QTabBar::currentChanged, this, [this] { PageControlChange(); });
  connect(FindNextBtn, &QPushButton::clicked, this, [this] { FindNextBtnClick(); });
  connect(RplcBtn, &QPushButton::clicked, this, [this] { RplcBtnClick(); });
  connect(FindAllBtn, &QPushButton::clicked, this, [this] { FindAllBtnClick(); });
  connect(RplcAllBtn, &QPushButton::clicked, this, [this] { RplcAllBtnClick(); });
  connect(MoreLessSpdBtn, &QPushButton::clicked, this, [this] { MoreLessSpdBtnClick(); });
  connect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(); });
  // The toggled signal also comes when code calls setChecked, which is why OptionChanged tests
  // FLayoutDone first.
  for (QCheckBox* box : {WholeWordsChkBx, MatchChkBx, WildcardChkBx, FindFmtChkBx, RplcFmtChkBx})
    connect(box, &QCheckBox::toggled, this, [this] { OptionChanged(); });
  connect(DirectionCmbBx, &QComboBox::currentIndexChanged, this, [this] { OptionChanged(); });
  // Watching one button of the pair is enough: choosing the other unchecks this one and so toggles
  // it too.
  connect(SelRadBtn, &QRadioButton::toggled, this, [this] { ScopeChoiceChanged(); });
  connect(AddSymbToFindSpdBtn, &QToolButton::clicked, this, [this] {
    FillSymbolMenu(true);
    FSymbolMenu->popup(AddSymbToFindSpdBtn->mapToGlobal(AddSymbToFindSpdBtn->rect().topRight()));
  });
  connect(AddSymbToRplcSpdBtn, &QToolButton::clicked, this, [this] {
    FillSymbolMenu(false);
    FSymbolMenu->popup(AddSymbToRplcSpdBtn->mapToGlobal(AddSymbToRplcSpdBtn->rect().topRight()));
  });
  // A tab can only come into a box by a paste: it becomes "^t".
  for (QComboBox* box : {FindCmbBx, ReplaceCmbBx}) {
    QLineEdit* edit = box->lineEdit();
    // The textEdited signal is sent for the user's edits and not for setText, so the correction
    // below doesn't call this handler again.
    connect(edit, &QLineEdit::textEdited, this, [edit](const QString& text) {
      if (!text.contains(QChar('\t'))) return;
      const int cursor = edit->cursorPosition();
      QString fixed = text;
      fixed.replace(QChar('\t'), Q("^t"));
      edit->setText(fixed);
      // setText leaves the cursor at the end, so it is put back, moved on by the growth of the
      // text. After pasting a tab behind "a" the cursor is at 2; "a^t" is one character longer, so
      // it goes to 3.
      edit->setCursorPosition(cursor + static_cast<int>(fixed.size() - text.size()));
    });
  }
  // Has to be set before UpdateControls, which restores the value it found; set the other way
  // round, the handlers would work just the same, but the first update could send its signals into
  // them only if the flag were left true during it.
  FLayoutDone = true;
  UpdateControls(true);
}

TFindReplaceForm::~TFindReplaceForm() = default;

void TFindReplaceForm::PageControlChange() {
  // UpdateControls selects the tab itself, and that signal must not start another update.
  if (!FLayoutDone) return;
  FModel->ActivePage = static_cast<uint8_t>(PageControl->currentIndex());
  UpdateControls(false);
}

void TFindReplaceForm::FindNextBtnClick() {
  Action([this] { FModel->FindNext(); });
}

void TFindReplaceForm::FindAllBtnClick() {
  // The same model method serves both buttons: true finds and selects, false replaces.
  Action([this] { FModel->ReplaceAll(true); });
}

void TFindReplaceForm::RplcBtnClick() {
  Action([this] { FModel->Replace(); });
}

void TFindReplaceForm::RplcAllBtnClick() {
  Action([this] { FModel->ReplaceAll(false); });
}

void TFindReplaceForm::MoreLessSpdBtnClick() {
  // Texts still being typed are put into the model first, so it holds the current input when its
  // state changes.
  ReadBoxes();
  FModel->SetMoreState(FModel->MoreState ? 0 : 1);
  UpdateControls(true);
}

// Closing goes through closeEvent, so a busy model refuses this button as well.
void TFindReplaceForm::CloseBtnClick() { close(); }

// Loads the saved settings into the model and then into the widgets. The search and replacement
// texts start empty; only their histories are kept between runs.
void TFindReplaceForm::LoadFromOptions(bool programStarting) {
  const TFindReplaceOptions& o = Options().FindReplace;
  TFindReplaceModel& m = *FModel;
  m.MoreState = o.Size ? 1 : 0;
  // Keeps the low four bits and drops the rest: a stored 0x1F becomes 0x0F.
  m.Options = static_cast<uint8_t>(o.FindTextFlags & 15);
  m.HistoryKeep = Options().General.DocsToKeep;
  m.FindHistory.clear();
  m.ReplaceHistory.clear();
  // Goes from the last entry to the first. The test comes before the decrement, so three entries
  // give 2, 1, 0 and an empty history gives no step, without the unsigned index wrapping round.
  // HistoryKeep must be set by now, as it is passed along.
  for (size_t i = o.FindHistory.size(); i-- > 0;) m.AddToHistory(m.FindHistory, o.FindHistory[i], m.HistoryKeep, programStarting);
  for (size_t i = o.ReplaceHistory.size(); i-- > 0;)
    m.AddToHistory(m.ReplaceHistory, o.ReplaceHistory[i], m.HistoryKeep, programStarting);
  m.FindText.clear();
  m.ReplaceText.clear();
  // A position counts only when both coordinates are stored; otherwise the saved place stays as it
  // was.
  if (o.X != kUndefined && o.Y != kUndefined) {
    SavedLeft = o.X;
    SavedTop = o.Y;
  }
  WriteBoxes();
  UpdateControls(true);
}

// Copies the state worth keeping into the program options. The current texts are left out, since
// LoadFromOptions starts with empty ones.
void TFindReplaceForm::SyncToOptions() {
  TFindReplaceOptions& o = Options().FindReplace;
  const TFindReplaceModel& m = *FModel;
  o.Size = m.MoreState;
  o.FindTextFlags = m.Options;
  o.FindHistory = m.FindHistory;
  o.ReplaceHistory = m.ReplaceHistory;
  // A window that has not been shown has no place chosen by the user, and writing its coordinates
  // would overwrite the stored ones.
  if (ShowCount > 0) {
    o.X = x();
    o.Y = y();
  }
}

// The order is fixed: the model needs the typed texts before it runs, and the boxes are rewritten
// afterwards because the run may have changed the texts or histories. While the model is busy, a
// further click does nothing.
void TFindReplaceForm::Action(const std::function<void()>& run) {
  if (FModel->Busy) return;
  ReadBoxes();
  run();
  WriteBoxes();
  SyncToOptions();
}

void TFindReplaceForm::ReadBoxes() {
  FModel->FindText = QStringToWide(FindCmbBx->currentText());
  FModel->ReplaceText = QStringToWide(ReplaceCmbBx->currentText());
}

// Rebuilds both boxes from the model. Text typed since the last ReadBoxes is lost here, so callers
// read the boxes first unless, like LoadFromOptions, they mean to replace the texts.
void TFindReplaceForm::WriteBoxes() {
  const bool was = FLayoutDone;
  FLayoutDone = false;
  for (bool find : {true, false}) {
    QComboBox* box = find ? FindCmbBx : ReplaceCmbBx;
    const std::vector<WideString>& history = find ? FModel->FindHistory : FModel->ReplaceHistory;
    const QString text = WideToQString(find ? FModel->FindText : FModel->ReplaceText);
    box->blockSignals(true);
    box->clear();
    for (const WideString& entry : history) box->addItem(WideToQString(entry));
    // Comes after the items: clearing empties the edit line, and the first item added to an empty
    // box puts its own text there.
    box->setEditText(text);
    box->blockSignals(false);
  }
  // Restores the earlier value instead of setting true, so a call made during another update
  // doesn't switch the handlers on too soon.
  FLayoutDone = was;
}

// Looks through both bars by command number. The eight numbers differ, so at most one action
// changes, and an unknown number changes none.
void TFindReplaceForm::SetFormatCommandEnabled(int32_t command, bool enabled) {
  for (QToolBar* bar : {FindFmtBar, RplcFmtBar})
    for (QAction* action : bar->actions())
      if (action->data().toInt() == command) action->setEnabled(enabled);
}

// The returned menu belongs to the form and is shared; asking for the other box's menu replaces
// its contents.
QMenu* TFindReplaceForm::SymbolMenu(bool findBox) {
  FillSymbolMenu(findBox);
  return FSymbolMenu;
}

void TFindReplaceForm::FillSymbolMenu(bool findBox) {
  FSymbolMenu->clear();
  QComboBox* box = findBox ? FindCmbBx : ReplaceCmbBx;
  for (const TSpecialSymbol& symbol : kSpecialSymbols) {
    // Bit 1 of Where offers the symbol for the find box and bit 2 for the replace box, so a value
    // of 3 appears in both menus.
    if (!(symbol.Where & (findBox ? 1 : 2))) continue;
    QAction* action = FSymbolMenu->addAction(Q(symbol.Caption));
    // The inserted code is a caret and the symbol's letter: the letter t gives "^t".
    const QString code = QString(QChar('^')) + QChar(symbol.Letter);
    connect(action, &QAction::triggered, this, [box, code] {
      QLineEdit* edit = box->lineEdit();
      // Inserts at the cursor, replacing selected text, and gives the focus back to the box so
      // that typing can go on.
      edit->insert(code);
      edit->setFocus();
    });
  }
}

// Gathers the option widgets into the model after any one of them changes. Ticking wildcards
// disables the whole-words box and clears its tick, but the stored bit remains, so the tick
// returns when wildcards are switched off.
void TFindReplaceForm::OptionChanged() {
  if (!FLayoutDone) return;
  uint8_t& options = FModel->Options;
  auto set = [&](uint8_t bit, bool on) { options = static_cast<uint8_t>(on ? options | bit : options & ~bit); };
  // The whole-words box stands for the stored bit only while it is enabled.
  if (WholeWordsChkBx->isEnabled()) set(foWholeWords, WholeWordsChkBx->isChecked());
  set(foExact, MatchChkBx->isChecked());
  set(foWildcards, WildcardChkBx->isChecked());
  set(foBackward, DirectionCmbBx->currentIndex() == 0);
  // This handler runs for the other options too, so the setter is called only when the box really
  // differs from the model.
  if (FindFmtChkBx->isChecked() != FModel->FindFormatOn) FModel->SetFindFormatOn(FindFmtChkBx->isChecked());
  if (RplcFmtChkBx->isChecked() != FModel->ReplaceFormatOn) FModel->SetReplaceFormatOn(RplcFmtChkBx->isChecked());
  UpdateControls(false);
  SyncToOptions();
}

void TFindReplaceForm::ScopeChoiceChanged() {
  if (!FLayoutDone) return;
  // False stands for the whole document, the other button of the pair.
  FModel->ScopeChoiceSelection = SelRadBtn->isChecked();
}

// Writes the tool tips of the format buttons, which tell what is set for searching or for the
// replacement. The actions are addressed by position, 0 to 3, in the order in which the
// constructor added them.
void TFindReplaceForm::RefreshFormatHints() {
  for (bool find : {true, false}) {
    const TFindFormat& f = find ? FModel->FindFormat : FModel->ReplaceFormat;
    QToolBar* bar = find ? FindFmtBar : RplcFmtBar;
    const QList<QAction*> actions = bar->actions();
    if (actions.size() < 4) continue;
    TCharFormat chars = f.Char;
    // The language has a button of its own, so it is taken out of a copy; a format with nothing
    // but a language still reports that no font format is given.
    chars[csLanguage] = kUndefined;
    auto anySet = [](const auto& values) {
      for (int32_t slot : values)
        if (slot != kUndefined) return true;
      return false;
    };
    TParFormat none;
    // With its slots undefined, this paragraph format adds nothing of its own to the description
    // of the character format.
    for (int32_t& slot : none.Slots) slot = kUndefined;
    const bool anyChar = anySet(chars.Slots);
    const QString charText = QString::fromUtf8(DescribeFormat(chars, none, ", ", false).c_str());
    actions[0]->setToolTip(anyChar ? (find ? Q("Search for %1") : Q("Format found text with %1")).arg(charText)
                                   : (find ? Q("No font format specified to search for")
                                           : Q("No font format specified to format found text with")));
    const bool language = f.Char[csLanguage] != kUndefined;
    actions[1]->setToolTip(
        language ? (find ? Q("Search for text marked with the \"%1\" language") : Q("Mark found text with the \"%1\" language"))
                       .arg(f.Char[csLanguage])
                 : (find ? Q("No language specified to search for") : Q("No language specified to mark found text with")));
    TParFormat par = f.Par;
    // These slots are left out of the paragraph hint: if nothing else is set, it says that no
    // paragraph format is specified. The style is reported by the fourth button.
    for (int slot : {psStyle, psTabs, psList, psListLevel, psInTable}) par[slot] = kUndefined;
    TCharFormat noChars;
    ClearCharFormat(noChars);
    const bool anyPar = anySet(par.Slots);
    const QString parText = QString::fromUtf8(DescribeFormat(noChars, par, ", ", false).c_str());
    actions[2]->setToolTip(anyPar ? (find ? Q("Search for %1") : Q("Format found text with %1")).arg(parText)
                                  : (find ? Q("No paragraph format specified to search for")
                                          : Q("No paragraph format specified to format found text with")));
    const QString style = QString::fromUtf8(f.StyleName.c_str());
    actions[3]->setToolTip(!f.StyleName.empty()
                               ? (find ? Q("Search for \"%1\" style") : Q("Apply \"%1\" style to found text")).arg(style)
                               : (find ? Q("No style specified to search for") : Q("No style specified to apply to found text")));
  }
}

// Brings the widgets, apart from the texts and histories, in line with the model. It may be called
// from a handler or inside another update, since FLayoutDone is saved and put back.
void TFindReplaceForm::UpdateControls(bool resize) {
  const bool was = FLayoutDone;
  FLayoutDone = false;
  const TFindReplaceModel& m = *FModel;
  const bool more = m.MoreState != 0;
  const bool replacePage = m.ActivePage == 1;
  PageControl->setCurrentIndex(m.ActivePage);
  FindFmtChkBx->setVisible(more);
  FindFmtChkBx->setChecked(m.FindFormatOn);
  // A format bar needs both the expanded window and its check box; the one for the replacement
  // needs the Replace tab as well.
  FindFmtPanel->setVisible(more && m.FindFormatOn);
  ReplaceLbl->setVisible(replacePage);
  ReplaceCmbBx->setVisible(replacePage);
  AddSymbToRplcSpdBtn->setVisible(replacePage);
  RplcFmtChkBx->setVisible(replacePage && more);
  RplcFmtChkBx->setChecked(m.ReplaceFormatOn);
  RplcFmtPanel->setVisible(replacePage && more && m.ReplaceFormatOn);
  OptPanel->setVisible(more);
  WholeWordsChkBx->setChecked((m.Options & foWholeWords) && !(m.Options & foWildcards));
  WholeWordsChkBx->setEnabled(!(m.Options & foWildcards));
  MatchChkBx->setChecked(m.Options & foExact);
  WildcardChkBx->setChecked(m.Options & foWildcards);
  DirectionCmbBx->setCurrentIndex((m.Options & foBackward) ? 0 : 1);
  RplcBtn->setVisible(replacePage);
  RplcAllBtn->setVisible(replacePage);
  MoreLessSpdBtn->setText(more ? Q("Less") : Q("More"));
  MoreLessSpdBtn->setIcon(Chevron(more));
  SearchScopeLbl->setText(WideToQString(m.ScopeLabel));
  SearchScopeLbl2->setVisible(m.ScopeChoiceShown);
  SelRadBtn->setVisible(m.ScopeChoiceShown);
  WholeDocRadBtn->setVisible(m.ScopeChoiceShown);
  // Checking one button unchecks the other. While the choice is hidden, both are left as they are.
  if (m.ScopeChoiceShown) (m.ScopeChoiceSelection ? SelRadBtn : WholeDocRadBtn)->setChecked(true);
  RefreshFormatHints();
  // Resizing is left to the callers that ask for it, such as the More/Less button; changing the
  // tab or an option keeps the window's size.
  if (resize) adjustSize();
  FLayoutDone = was;
}

// Opens the window on the given page, where anything but 1 means Find. Reading the boxes first
// keeps the texts typed earlier when WriteBoxes rewrites them.
void TFindReplaceForm::ShowFindReplace(int32_t page, TDoc* doc, bool findWordAtCursor) {
  ReadBoxes();
  if (findWordAtCursor && doc) {
    const WideString text = TFindReplaceModel::TextForFindBox(*doc);
    // Without usable text at the cursor, the previous search text stays.
    if (!text.empty()) FModel->FindText = text;
  }
  FModel->ActivePage = static_cast<uint8_t>(page == 1 ? 1 : 0);
  FModel->UpdateScopeDisplay(doc);
  WriteBoxes();
  // The size is fitted before the first showing; later the window keeps the size it has.
  UpdateControls(ShowCount == 0);
  ShowFloating();
  raise();
  activateWindow();
  FindCmbBx->setFocus();
  // With the whole text selected, the next key typed replaces it.
  FindCmbBx->lineEdit()->selectAll();
}

// Lets the model carry out the command and shows the window only if it returns a page; a negative
// result leaves the window as it is.
void TFindReplaceForm::RunFindCommand(int32_t kind, TDoc* doc, bool findWordAtCursor) {
  ReadBoxes();
  const int32_t page = FModel->RunFindCommand(kind);
  WriteBoxes();
  SyncToOptions();
  if (page >= 0) ShowFindReplace(page, doc, findWordAtCursor);
}

void TFindReplaceForm::closeEvent(QCloseEvent* event) {
  // A running search still uses the model and its window, so closing is refused until it has
  // ended.
  if (FModel->Busy) {
    event->ignore();
    return;
  }
  // The last typed texts and the window's position are taken over and the host is told before the
  // base class handles the close.
  ReadBoxes();
  SyncToOptions();
  FHost.WindowClosed();
  TFloatingNonModalForm::closeEvent(event);
}
