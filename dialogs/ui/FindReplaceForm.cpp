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

const int32_t kFindFormatCommands[4] = {12001, 12441, 9001, 9301};
const int32_t kReplaceFormatCommands[4] = {12002, 12442, 9002, 9302};

}  // namespace

TFindReplaceForm::TFindReplaceForm(QWidget* parent, IFindReplaceHost& host)
    : TFloatingNonModalForm(parent), FHost(host), FModel(std::make_unique<TFindReplaceModel>(host)) {
  setObjectName("FindReplaceForm");
  setWindowTitle(Q("Find / Replace"));
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  setWindowFlag(Qt::Tool, true);

  auto* outer = new QVBoxLayout(this);
  FTabs = new QTabBar(this);
  FTabs->addTab(Q("Find"));
  FTabs->addTab(Q("Replace"));
  outer->addWidget(FTabs);

  auto* panel = new QWidget(this);
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(6, 6, 6, 6);
  outer->addWidget(panel);

  auto* findLabel = new QLabel(Q("&Find what:"), panel);
  FFindBox = new QComboBox(panel);
  FFindBox->setEditable(true);
  FFindBox->setInsertPolicy(QComboBox::NoInsert);
  FFindBox->setMinimumWidth(260);
  findLabel->setBuddy(FFindBox);
  FFindSymbol = new QToolButton(panel);
  FFindSymbol->setText(Q("^"));
  FFindSymbol->setToolTip(Q("Add special symbol"));
  FFindFmt = new QCheckBox(Q("For&mat"), panel);
  FFindFmtBar = new QToolBar(panel);
  FReplaceLabel = new QLabel(Q("&Replace with:"), panel);
  FReplaceBox = new QComboBox(panel);
  FReplaceBox->setEditable(true);
  FReplaceBox->setInsertPolicy(QComboBox::NoInsert);
  FReplaceLabel->setBuddy(FReplaceBox);
  FReplaceSymbol = new QToolButton(panel);
  FReplaceSymbol->setText(Q("^"));
  FReplaceSymbol->setToolTip(Q("Add special symbol"));
  FRplcFmt = new QCheckBox(Q("Forma&t"), panel);
  FRplcFmtBar = new QToolBar(panel);
  const char* const names[4] = {"Font", "Language", "Paragraph", "Style"};
  for (int i = 0; i < 4; ++i) {
    for (bool find : {true, false}) {
      QToolBar* bar = find ? FFindFmtBar : FRplcFmtBar;
      QAction* action = bar->addAction(Q(names[i]));
      const int32_t command = (find ? kFindFormatCommands : kReplaceFormatCommands)[i];
      action->setData(command);
      connect(action, &QAction::triggered, this, [this, command] {
        ReadBoxes();
        if (RunFormatCommand) RunFormatCommand(command);
        RefreshFormatHints();
        UpdateControls(false);
      });
    }
  }

  grid->addWidget(findLabel, 0, 0);
  grid->addWidget(FFindBox, 0, 1);
  grid->addWidget(FFindSymbol, 0, 2);
  grid->addWidget(FFindFmt, 1, 0);
  grid->addWidget(FFindFmtBar, 1, 1, 1, 2);
  grid->addWidget(FReplaceLabel, 2, 0);
  grid->addWidget(FReplaceBox, 2, 1);
  grid->addWidget(FReplaceSymbol, 2, 2);
  grid->addWidget(FRplcFmt, 3, 0);
  grid->addWidget(FRplcFmtBar, 3, 1, 1, 2);

  FOptions = new QGroupBox(Q("Options"), panel);
  auto* options = new QGridLayout(FOptions);
  FWholeWords = new QCheckBox(Q("&Whole words"), FOptions);
  FExact = new QCheckBox(Q("&Exact match"), FOptions);
  FWildcards = new QCheckBox(Q("&Use wildcards"), FOptions);
  auto* directionLabel = new QLabel(Q("Search &direction:"), FOptions);
  FDirection = new QComboBox(FOptions);
  FDirection->addItems({Q("Backward"), Q("Forward")});
  directionLabel->setBuddy(FDirection);
  options->addWidget(FWholeWords, 0, 0);
  options->addWidget(FExact, 1, 0);
  options->addWidget(FWildcards, 2, 0);
  options->addWidget(directionLabel, 0, 1);
  options->addWidget(FDirection, 1, 1);
  grid->addWidget(FOptions, 4, 0, 1, 3);

  auto* scopeRow = new QHBoxLayout;
  FScopeLabel = new QLabel(panel);
  QFont bold = FScopeLabel->font();
  bold.setBold(true);
  FScopeLabel->setFont(bold);
  FScopeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  FScopeLabel2 = new QLabel(Q("Search:"), panel);
  FScopeLabel2->setFont(bold);
  FSelRadio = new QRadioButton(Q("se&lection"), panel);
  FWholeRadio = new QRadioButton(Q("w&hole document"), panel);
  FSelRadio->setFont(bold);
  FWholeRadio->setFont(bold);
  scopeRow->addWidget(FScopeLabel2);
  scopeRow->addWidget(FSelRadio);
  scopeRow->addWidget(FWholeRadio);
  scopeRow->addStretch();
  scopeRow->addWidget(FScopeLabel);
  grid->addLayout(scopeRow, 5, 0, 1, 3);

  auto* buttons = new QVBoxLayout;
  FFindNext = new QPushButton(Q("Find &Next"), this);
  FFindNext->setDefault(true);
  FFindAll = new QPushButton(Q("Find && &Select All"), this);
  FReplace = new QPushButton(Q("Re&place"), this);
  FReplaceAll = new QPushButton(Q("Replace &All"), this);
  FMoreLess = new QPushButton(Q("More"), this);
  FClose = new QPushButton(Q("Close"), this);
  for (QPushButton* b : {FFindNext, FFindAll, FReplace, FReplaceAll, FMoreLess, FClose}) buttons->addWidget(b);
  buttons->addStretch();
  grid->addLayout(buttons, 0, 3, 6, 1);

  FSymbolMenu = new QMenu(this);

  connect(FTabs, &QTabBar::currentChanged, this, [this](int index) {
    if (!FLayoutDone) return;
    FModel->ActivePage = static_cast<uint8_t>(index);
    UpdateControls(false);
  });
  connect(FFindNext, &QPushButton::clicked, this, [this] { Action([this] { FModel->FindNext(); }); });
  connect(FReplace, &QPushButton::clicked, this, [this] { Action([this] { FModel->Replace(); }); });
  connect(FFindAll, &QPushButton::clicked, this, [this] { Action([this] { FModel->ReplaceAll(true); }); });
  connect(FReplaceAll, &QPushButton::clicked, this, [this] { Action([this] { FModel->ReplaceAll(false); }); });
  connect(FMoreLess, &QPushButton::clicked, this, [this] {
    ReadBoxes();
    FModel->SetMoreState(FModel->MoreState ? 0 : 1);
    UpdateControls(true);
  });
  connect(FClose, &QPushButton::clicked, this, &QWidget::close);
  for (QCheckBox* box : {FWholeWords, FExact, FWildcards, FFindFmt, FRplcFmt})
    connect(box, &QCheckBox::toggled, this, [this] { OptionChanged(); });
  connect(FDirection, &QComboBox::currentIndexChanged, this, [this] { OptionChanged(); });
  connect(FSelRadio, &QRadioButton::toggled, this, [this] { ScopeChoiceChanged(); });
  connect(FFindSymbol, &QToolButton::clicked, this, [this] {
    FillSymbolMenu(true);
    FSymbolMenu->popup(FFindSymbol->mapToGlobal(FFindSymbol->rect().topRight()));
  });
  connect(FReplaceSymbol, &QToolButton::clicked, this, [this] {
    FillSymbolMenu(false);
    FSymbolMenu->popup(FReplaceSymbol->mapToGlobal(FReplaceSymbol->rect().topRight()));
  });
  // A tab can only come into a box by a paste: it becomes "^t".
  for (QComboBox* box : {FFindBox, FReplaceBox}) {
    QLineEdit* edit = box->lineEdit();
    connect(edit, &QLineEdit::textEdited, this, [edit](const QString& text) {
      if (!text.contains(QChar('\t'))) return;
      const int cursor = edit->cursorPosition();
      QString fixed = text;
      fixed.replace(QChar('\t'), Q("^t"));
      edit->setText(fixed);
      edit->setCursorPosition(cursor + static_cast<int>(fixed.size() - text.size()));
    });
  }
  FLayoutDone = true;
  UpdateControls(true);
}

TFindReplaceForm::~TFindReplaceForm() = default;

void TFindReplaceForm::LoadFromOptions(bool programStarting) {
  const TFindReplaceOptions& o = Options().FindReplace;
  TFindReplaceModel& m = *FModel;
  m.MoreState = o.Size ? 1 : 0;
  m.Options = static_cast<uint8_t>(o.FindTextFlags & 15);
  m.HistoryKeep = Options().General.DocsToKeep;
  m.FindHistory.clear();
  m.ReplaceHistory.clear();
  for (size_t i = o.FindHistory.size(); i-- > 0;) m.AddToHistory(m.FindHistory, o.FindHistory[i], m.HistoryKeep, programStarting);
  for (size_t i = o.ReplaceHistory.size(); i-- > 0;)
    m.AddToHistory(m.ReplaceHistory, o.ReplaceHistory[i], m.HistoryKeep, programStarting);
  m.FindText.clear();
  m.ReplaceText.clear();
  if (o.X != kUndefined && o.Y != kUndefined) {
    SavedLeft = o.X;
    SavedTop = o.Y;
  }
  WriteBoxes();
  UpdateControls(true);
}

void TFindReplaceForm::SyncToOptions() {
  TFindReplaceOptions& o = Options().FindReplace;
  const TFindReplaceModel& m = *FModel;
  o.Size = m.MoreState;
  o.FindTextFlags = m.Options;
  o.FindHistory = m.FindHistory;
  o.ReplaceHistory = m.ReplaceHistory;
  if (ShowCount > 0) {
    o.X = x();
    o.Y = y();
  }
}

void TFindReplaceForm::Action(const std::function<void()>& run) {
  if (FModel->Busy) return;
  ReadBoxes();
  run();
  WriteBoxes();
  SyncToOptions();
}

void TFindReplaceForm::ReadBoxes() {
  FModel->FindText = QStringToWide(FFindBox->currentText());
  FModel->ReplaceText = QStringToWide(FReplaceBox->currentText());
}

void TFindReplaceForm::WriteBoxes() {
  const bool was = FLayoutDone;
  FLayoutDone = false;
  for (bool find : {true, false}) {
    QComboBox* box = find ? FFindBox : FReplaceBox;
    const std::vector<WideString>& history = find ? FModel->FindHistory : FModel->ReplaceHistory;
    const QString text = WideToQString(find ? FModel->FindText : FModel->ReplaceText);
    box->blockSignals(true);
    box->clear();
    for (const WideString& entry : history) box->addItem(WideToQString(entry));
    box->setEditText(text);
    box->blockSignals(false);
  }
  FLayoutDone = was;
}

void TFindReplaceForm::SetFormatCommandEnabled(int32_t command, bool enabled) {
  for (QToolBar* bar : {FFindFmtBar, FRplcFmtBar})
    for (QAction* action : bar->actions())
      if (action->data().toInt() == command) action->setEnabled(enabled);
}

QMenu* TFindReplaceForm::SymbolMenu(bool findBox) {
  FillSymbolMenu(findBox);
  return FSymbolMenu;
}

void TFindReplaceForm::FillSymbolMenu(bool findBox) {
  FSymbolMenu->clear();
  QComboBox* box = findBox ? FFindBox : FReplaceBox;
  for (const TSpecialSymbol& symbol : kSpecialSymbols) {
    if (!(symbol.Where & (findBox ? 1 : 2))) continue;
    QAction* action = FSymbolMenu->addAction(Q(symbol.Caption));
    const QString code = QString(QChar('^')) + QChar(symbol.Letter);
    connect(action, &QAction::triggered, this, [box, code] {
      QLineEdit* edit = box->lineEdit();
      edit->insert(code);
      edit->setFocus();
    });
  }
}

void TFindReplaceForm::OptionChanged() {
  if (!FLayoutDone) return;
  uint8_t& options = FModel->Options;
  auto set = [&](uint8_t bit, bool on) { options = static_cast<uint8_t>(on ? options | bit : options & ~bit); };
  // The whole-words box stands for the stored bit only while it is enabled.
  if (FWholeWords->isEnabled()) set(foWholeWords, FWholeWords->isChecked());
  set(foExact, FExact->isChecked());
  set(foWildcards, FWildcards->isChecked());
  set(foBackward, FDirection->currentIndex() == 0);
  if (FFindFmt->isChecked() != FModel->FindFormatOn) FModel->SetFindFormatOn(FFindFmt->isChecked());
  if (FRplcFmt->isChecked() != FModel->ReplaceFormatOn) FModel->SetReplaceFormatOn(FRplcFmt->isChecked());
  UpdateControls(false);
  SyncToOptions();
}

void TFindReplaceForm::ScopeChoiceChanged() {
  if (!FLayoutDone) return;
  FModel->ScopeChoiceSelection = FSelRadio->isChecked();
}

void TFindReplaceForm::RefreshFormatHints() {
  for (bool find : {true, false}) {
    const TFindFormat& f = find ? FModel->FindFormat : FModel->ReplaceFormat;
    QToolBar* bar = find ? FFindFmtBar : FRplcFmtBar;
    const QList<QAction*> actions = bar->actions();
    if (actions.size() < 4) continue;
    TCharFormat chars = f.Char;
    chars[csLanguage] = kUndefined;
    auto anySet = [](const auto& values) {
      for (int32_t slot : values)
        if (slot != kUndefined) return true;
      return false;
    };
    TParFormat none;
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

void TFindReplaceForm::UpdateControls(bool resize) {
  const bool was = FLayoutDone;
  FLayoutDone = false;
  const TFindReplaceModel& m = *FModel;
  const bool more = m.MoreState != 0;
  const bool replacePage = m.ActivePage == 1;
  FTabs->setCurrentIndex(m.ActivePage);
  FFindFmt->setVisible(more);
  FFindFmt->setChecked(m.FindFormatOn);
  FFindFmtBar->setVisible(more && m.FindFormatOn);
  FReplaceLabel->setVisible(replacePage);
  FReplaceBox->setVisible(replacePage);
  FReplaceSymbol->setVisible(replacePage);
  FRplcFmt->setVisible(replacePage && more);
  FRplcFmt->setChecked(m.ReplaceFormatOn);
  FRplcFmtBar->setVisible(replacePage && more && m.ReplaceFormatOn);
  FOptions->setVisible(more);
  FWholeWords->setChecked((m.Options & foWholeWords) && !(m.Options & foWildcards));
  FWholeWords->setEnabled(!(m.Options & foWildcards));
  FExact->setChecked(m.Options & foExact);
  FWildcards->setChecked(m.Options & foWildcards);
  FDirection->setCurrentIndex((m.Options & foBackward) ? 0 : 1);
  FReplace->setVisible(replacePage);
  FReplaceAll->setVisible(replacePage);
  FMoreLess->setText(more ? Q("Less") : Q("More"));
  FMoreLess->setIcon(Chevron(more));
  FScopeLabel->setText(WideToQString(m.ScopeLabel));
  FScopeLabel2->setVisible(m.ScopeChoiceShown);
  FSelRadio->setVisible(m.ScopeChoiceShown);
  FWholeRadio->setVisible(m.ScopeChoiceShown);
  if (m.ScopeChoiceShown) (m.ScopeChoiceSelection ? FSelRadio : FWholeRadio)->setChecked(true);
  RefreshFormatHints();
  if (resize) adjustSize();
  FLayoutDone = was;
}

void TFindReplaceForm::ShowFindReplace(int32_t page, TDoc* doc, bool findWordAtCursor) {
  ReadBoxes();
  if (findWordAtCursor && doc) {
    const WideString text = TFindReplaceModel::TextForFindBox(*doc);
    if (!text.empty()) FModel->FindText = text;
  }
  FModel->ActivePage = static_cast<uint8_t>(page == 1 ? 1 : 0);
  FModel->UpdateScopeDisplay(doc);
  WriteBoxes();
  UpdateControls(ShowCount == 0);
  ShowFloating();
  raise();
  activateWindow();
  FFindBox->setFocus();
  FFindBox->lineEdit()->selectAll();
}

void TFindReplaceForm::RunFindCommand(int32_t kind, TDoc* doc, bool findWordAtCursor) {
  ReadBoxes();
  const int32_t page = FModel->RunFindCommand(kind);
  WriteBoxes();
  SyncToOptions();
  if (page >= 0) ShowFindReplace(page, doc, findWordAtCursor);
}

void TFindReplaceForm::closeEvent(QCloseEvent* event) {
  if (FModel->Busy) {
    event->ignore();
    return;
  }
  ReadBoxes();
  SyncToOptions();
  FHost.WindowClosed();
  TFloatingNonModalForm::closeEvent(event);
}
