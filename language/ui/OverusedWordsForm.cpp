/*
 * Runs a floating window with three pages that search the active document for close word
 * repetitions, list its word and phrase frequencies, and find overlong sentences. The buttons
 * fetch the document anew from the host, call the search or counting functions and show the result
 * as a selection in the document. The frequencies page keeps FList in step with the rows of
 * FWordList, and FSource records what that list was built from, so it is rebuilt only when
 * something has changed. FSelectedRepetition, valid while FRepetitionSelected is set, links a
 * search to the next one, to "Always Ignore" and to the language EditList picks. Settings live in
 * the global options, word lists in the store for each language.
 */
#include "language/ui/OverusedWordsForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/CodePages.h"
#include "core/LangManager.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "core/OverusedWordsData.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "editing/Selection.h"
#include "editing/TextQueries.h"
#include "editing/WordFrequencies.h"
#include "language/SpellingText.h"
#include "language/StringListEditor.h"
#include "language/ui/OverusedWordsListHint.h"

namespace {

constexpr int32_t kHelpTopic = 20020;
// Item data set by RefreshFrequencies, read when an entry is painted and handed to the list's hint
// as well.
constexpr int kUnwantedRole = Qt::UserRole + 1;
constexpr int kCountRole = Qt::UserRole + 2;

// The option toggles of the frequencies page, by their command number.
constexpr int32_t kUnwantedToTop = 895, kGroupInflected = 896, kNumerals = 897, kPhrases = 898;

// Returns a reference, so the same lookup serves for reading in RefreshControls and for writing
// when a button is clicked. Any number other than the first three ends at ReportPhrases.
bool& ToggleOption(int32_t tag) {
  TOverusedWordsOptions& options = Options().OverusedWords;
  switch (tag) {
    case kUnwantedToTop: return options.BringUnwantedToTop;
    case kGroupInflected: return options.GroupInflected;
    case kNumerals: return options.ReportNumerals;
    default: return options.ReportPhrases;
  }
}

// Reads the 8-bit text as code page 1252, whatever the language of the document.
QString Qt8(const AnsiString& text) {
  WideString wide;
  AnsiToWideCP(text, 1252, wide);
  return QString::fromStdU16String(wide);
}

// An entry: its text at the left (red when unwanted), shortened to keep room for its count in bold
// at the right.
class TEntryDelegate final : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem base = option;
    initStyleOption(&base, index);
    base.text.clear();
    QStyledItemDelegate::paint(painter, base, index);
    const QRect area = option.rect.adjusted(4, 0, -4, 0);
    QFont bold = option.font;
    bold.setBold(true);
    const QString count = index.data(kCountRole).toString();
    const int countWidth = QFontMetrics(bold).horizontalAdvance(count);
    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    QColor colour = selected ? option.palette.highlightedText().color() : option.palette.text().color();
    // Red also replaces the highlight colour, so an unwanted entry stays recognizable while it is
    // selected.
    if (index.data(kUnwantedRole).toBool()) colour = Qt::red;
    painter->setPen(colour);
    painter->setFont(option.font);
    // The text gets what the count leaves, less a gap of 15 pixels: in a row 208 wide the area is
    // 200, and a count 24 wide leaves 161 for the text. A very narrow list would give a negative
    // width, hence the limit at 0.
    const QString text = QFontMetrics(option.font).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                              std::max(0, area.width() - countWidth - 15));
    painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, text);
    painter->setFont(bold);
    painter->drawText(area, Qt::AlignRight | Qt::AlignVCenter, count);
    painter->restore();
  }
};

// Each line trimmed, no blanks around its commas, empty items dropped; lines left with fewer than
// two items go.
std::vector<AnsiString> TidyLines(const std::vector<AnsiString>& lines) {
  std::vector<AnsiString> result;
  for (const AnsiString& line : lines) {
    std::vector<AnsiString> items;
    size_t start = 0;
    // Runs once more after the last comma, so the final item is taken too. " bad , worse,,worst"
    // becomes "bad,worse,worst", while "alone, " keeps a single item and is dropped below. Only
    // spaces are trimmed, not tabs.
    for (;;) {
      const size_t comma = line.find(',', start);
      AnsiString item = line.substr(start, comma == AnsiString::npos ? AnsiString::npos : comma - start);
      const size_t first = item.find_first_not_of(' ');
      const size_t last = item.find_last_not_of(' ');
      if (first != AnsiString::npos) items.push_back(item.substr(first, last - first + 1));
      if (comma == AnsiString::npos) break;
      start = comma + 1;
    }
    if (items.size() < 2) continue;
    AnsiString joined;
    for (size_t i = 0; i < items.size(); ++i) joined += (i ? "," : "") + items[i];
    result.push_back(joined);
  }
  return result;
}

}  // namespace

// The host callbacks ActiveDoc, StatusMessage and ToolbarPicture may be empty, as they are tested
// before use. LeaveHeaderFooter and OpenDocs are called without a test, so the host has to supply
// them.
TOverusedWordsForm::TOverusedWordsForm(TOverusedWordsStore& store, THost host) : FStore(store), FHost(std::move(host)) {
  setWindowTitle(QStringLiteral("Overused Words"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  SetHelpTopic(kHelpTopic);
  const TOverusedWordsOptions& options = Options().OverusedWords;
  // The position is taken over only when both coordinates were stored, which hideEvent does.
  if (options.X != kUndefined && options.Y != kUndefined) {
    SavedLeft = options.X;
    SavedTop = options.Y;
  }
  auto* layout = new QVBoxLayout(this);
  FPages = new QTabWidget(this);
  auto* repetitions = new QWidget;
  auto* frequencies = new QWidget;
  auto* sentences = new QWidget;
  FPages->addTab(repetitions, QStringLiteral(" Repetitions "));
  FPages->addTab(frequencies, QStringLiteral(" Frequencies "));
  FPages->addTab(sentences, QStringLiteral("Overlong Sentences"));
  BuildRepetitionsPage(*repetitions);
  BuildFrequenciesPage(*frequencies);
  BuildSentencesPage(*sentences);
  layout->addWidget(FPages);
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(close);
  layout->addLayout(bottom);
  connect(close, &QPushButton::clicked, this, [this] { hide(); });
  // Connected only after all pages are built: adding the first tab already changes the current
  // page, and the handler reaches into widgets of the repetitions and frequencies pages.
  connect(FPages, &QTabWidget::currentChanged, this, [this](int page) {
    if (page == pgFrequencies) RefreshFrequencies();
    RefreshControls();
  });
  resize(360, 360);
  RefreshControls();
}

void TOverusedWordsForm::BuildRepetitionsPage(QWidget& page) {
  auto* grid = new QGridLayout(&page);
  FInflected = new QCheckBox(QStringLiteral("Report in&flected forms"));
  auto* inflectedCustom = new QPushButton(QStringLiteral("&Custom..."));
  FHomophones = new QCheckBox(QStringLiteral("Report &homophones"));
  auto* homophonesCustom = new QPushButton(QStringLiteral("C&ustom..."));
  auto* distanceLabel = new QLabel(QStringLiteral("Ign&ore repetitions\nseparated by at least"));
  FDistance = new QSpinBox;
  FDistance->setRange(1, 500);
  // Brings a stored value into the range of the box: 0 shows as 1, and 900 as 500. FindRepetition
  // writes the shown value back to the options.
  FDistance->setValue(std::clamp(Options().OverusedWords.MinDistance, 1, 500));
  distanceLabel->setBuddy(FDistance);
  auto* previous = new QPushButton(QStringLiteral("&Previous"));
  FNext = new QPushButton(QStringLiteral("&Next"));
  FNext->setDefault(true);
  FIgnore = new QPushButton(QStringLiteral("Always &Ignore"));
  auto* ignored = new QPushButton(QStringLiteral("Words to I&gnore..."));
  grid->addWidget(FInflected, 0, 0, 1, 2);
  grid->addWidget(inflectedCustom, 0, 2);
  grid->addWidget(FHomophones, 1, 0, 1, 2);
  grid->addWidget(homophonesCustom, 1, 2);
  grid->addWidget(distanceLabel, 2, 0);
  grid->addWidget(FDistance, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("words")), 2, 2);
  grid->addWidget(previous, 3, 0);
  grid->addWidget(FNext, 3, 1);
  grid->addWidget(FIgnore, 4, 0);
  grid->addWidget(ignored, 4, 1, 1, 2);
  grid->setRowStretch(5, 1);
  connect(FInflected, &QCheckBox::toggled, this, [](bool on) { Options().OverusedWords.ReportInflected = on; });
  connect(FHomophones, &QCheckBox::toggled, this, [](bool on) { Options().OverusedWords.ReportHomophones = on; });
  connect(inflectedCustom, &QPushButton::clicked, this, [this] { EditList(1); });
  connect(homophonesCustom, &QPushButton::clicked, this, [this] { EditList(2); });
  connect(ignored, &QPushButton::clicked, this, [this] { EditList(0); });
  connect(previous, &QPushButton::clicked, this, [this] { FindRepetition(false, false); });
  connect(FNext, &QPushButton::clicked, this, [this] { FindRepetition(true, false); });
  // Adds the selected repetition to the ignored pairs of the language in which its first word
  // stands. The two texts are cut from their paragraphs by character position, so each occurrence
  // has to lie within one paragraph. They are joined as "first,second", the same form that
  // EditList accepts for this list.
  connect(FIgnore, &QPushButton::clicked, this, [this] {
    TDoc* doc = FHost.ActiveDoc ? FHost.ActiveDoc() : nullptr;
    if (!doc || !FRepetitionSelected) return;
    const TPar* par = doc->ParAt(FSelectedRepetition.First.Start.Par);
    const TPar* second = doc->ParAt(FSelectedRepetition.Second.Start.Par);
    if (!par || !second) return;
    const auto text = [](const TPar& p, const TDocRange& r) {
      return NormalizeQuotes(ParagraphText(p).substr(static_cast<size_t>(r.Start.Char),
                                                     static_cast<size_t>(r.End.Char - r.Start.Char)),
                             LanguageAt(p, r.Start.Char));
    };
    TOverusedWordsLangData& data =
        FStore.GetOverusedWordsLangData(static_cast<uint32_t>(LanguageAt(*par, FSelectedRepetition.First.Start.Char)));
    data.IgnoredPairs.push_back(text(*par, FSelectedRepetition.First) + "," + text(*second, FSelectedRepetition.Second));
    data.SortList(data.IgnoredPairs);
    // The pair is dealt with, so the button goes grey and the next search starts from the caret
    // instead of from this repetition.
    FRepetitionSelected = false;
    Deselect(*doc, 0);
    RefreshControls();
  });
}

void TOverusedWordsForm::BuildFrequenciesPage(QWidget& page) {
  auto* layout = new QVBoxLayout(&page);
  auto* top = new QHBoxLayout;
  auto* label = new QLabel(QStringLiteral("&Words && phrases:"));
  top->addWidget(label);
  top->addStretch();
  // Makes a checkable button whose tag is the number of its toolbar picture. Without a host
  // callback or a picture, the number itself is shown as text.
  const auto speedButton = [&](int32_t tag, const char* hint) {
    auto* button = new QToolButton;
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setToolTip(QString::fromLatin1(hint));
    const QPixmap picture = FHost.ToolbarPicture ? FHost.ToolbarPicture(tag) : QPixmap();
    if (!picture.isNull()) button->setIcon(QIcon(picture));
    else button->setText(QString::number(tag));
    top->addWidget(button);
    return button;
  };
  FSortAZ = speedButton(3930, "Sort in alphabetical order");
  FSort90 = speedButton(150340, "Sort by frequency");
  // The sort order is not part of FSource, so an ordinary refresh would find nothing changed and
  // leave the list as it is. Passing true builds it again from the counts already made.
  connect(FSortAZ, &QToolButton::clicked, this, [this] {
    Options().OverusedWords.AlphaSort = true;
    RefreshFrequencies(true);
  });
  connect(FSort90, &QToolButton::clicked, this, [this] {
    Options().OverusedWords.AlphaSort = false;
    RefreshFrequencies(true);
  });
  const std::pair<int32_t, const char*> toggles[] = {{kUnwantedToTop, "Bring unwanted words to top"},
                                                     {kGroupInflected, "Group inflected forms"},
                                                     {kNumerals, "Report numerals"},
                                                     {kPhrases, "Report phrases"}};
  // The order of this table has to match tags in RefreshControls, which pairs the buttons in
  // FToggles with their options by index alone.
  for (const auto& [tag, hint] : toggles) {
    QToolButton* button = speedButton(tag, hint);
    FToggles.push_back(button);
    // A plain copy for the lambda, since a structured binding cannot be captured before C++20.
    const int32_t option = tag;
    connect(button, &QToolButton::clicked, this, [this, option](bool on) {
      ToggleOption(option) = on;
      // No forced refresh is needed here: the four options are part of FSource, so the changed one
      // makes the comparison fail and the list is rebuilt.
      RefreshFrequencies();
    });
  }
  layout->addLayout(top);
  FWordList = new QListWidget;
  FWordList->setFont(QFont(QStringLiteral("Arial")));
  FWordList->setItemDelegate(new TEntryDelegate(FWordList));
  new TOverusedWordsListHint(*FWordList, kCountRole, kUnwantedRole);
  FWordList->setContextMenuPolicy(Qt::CustomContextMenu);
  label->setBuddy(FWordList);
  // After Esc the panel stands in the list's place until Resume.
  FAbortedPanel = new QWidget;
  auto* aborted = new QVBoxLayout(FAbortedPanel);
  aborted->addStretch();
  aborted->addWidget(new QLabel(QStringLiteral("Operation aborted by user.")), 0, Qt::AlignHCenter);
  FResume = new QPushButton(QStringLiteral("Resume"));
  aborted->addWidget(FResume, 0, Qt::AlignHCenter);
  aborted->addStretch();
  connect(FResume, &QPushButton::clicked, this, [this] { Resume(); });
  FListStack = new QStackedWidget;
  FListStack->addWidget(FWordList);
  FListStack->addWidget(FAbortedPanel);
  layout->addWidget(FListStack, 1);
  connect(FWordList, &QListWidget::itemDoubleClicked, this, [this] { SelectAllOccurrences(); });
  connect(FWordList, &QListWidget::currentRowChanged, this, [this] { RefreshControls(); });
  connect(FWordList, &QListWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    menu.addAction(QStringLiteral("Send to &Clipboard"), this, [this] { SendToClipboard(); });
    menu.exec(FWordList->viewport()->mapToGlobal(at));
  });
  auto* occurrences = new QHBoxLayout;
  FPreviousOccurrence = new QPushButton(QStringLiteral("&Previous Occurence"));
  FNextOccurrence = new QPushButton(QStringLiteral("&Next Occurence"));
  FSelectAll = new QPushButton(QStringLiteral("Select &All Occurences"));
  occurrences->addWidget(FPreviousOccurrence);
  occurrences->addWidget(FNextOccurrence);
  occurrences->addWidget(FSelectAll);
  layout->addLayout(occurrences);
  connect(FPreviousOccurrence, &QPushButton::clicked, this, [this] { SelectOccurrence(false); });
  connect(FNextOccurrence, &QPushButton::clicked, this, [this] { SelectOccurrence(true); });
  connect(FSelectAll, &QPushButton::clicked, this, [this] { SelectAllOccurrences(); });
  auto* unwanted = new QHBoxLayout;
  auto* edit = FUnwanted = new QPushButton(QStringLiteral("&Unwanted Words && Phrases..."));
  FAddUnwanted = new QPushButton(QStringLiteral("+"));
  FRemoveUnwanted = new QPushButton(QString(QChar(0x2013)));
  FAddUnwanted->setToolTip(QStringLiteral("Add highlighted item to Unwanted Words & Phrases"));
  FRemoveUnwanted->setToolTip(QStringLiteral("Remove highlighted item from Unwanted Words & Phrases"));
  unwanted->addWidget(edit);
  unwanted->addWidget(FAddUnwanted);
  unwanted->addWidget(FRemoveUnwanted);
  layout->addLayout(unwanted);
  connect(edit, &QPushButton::clicked, this, [this] { EditList(3); });
  connect(FAddUnwanted, &QPushButton::clicked, this, [this] { ToggleUnwanted(true); });
  connect(FRemoveUnwanted, &QPushButton::clicked, this, [this] { ToggleUnwanted(false); });
}

void TOverusedWordsForm::BuildSentencesPage(QWidget& page) {
  auto* grid = new QGridLayout(&page);
  auto* label = new QLabel(QStringLiteral("&Sentences of at least"));
  FSentSize = new QSpinBox;
  FSentSize->setRange(2, 500);
  FSentSize->setValue(std::clamp(Options().OverusedWords.SentSize, 2, 500));
  label->setBuddy(FSentSize);
  auto* previous = new QPushButton(QStringLiteral("&Previous"));
  FSentNext = new QPushButton(QStringLiteral("&Next"));
  FSentNext->setDefault(true);
  grid->addWidget(label, 0, 0);
  grid->addWidget(FSentSize, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("words are overlong")), 0, 2);
  grid->addWidget(previous, 1, 0);
  grid->addWidget(FSentNext, 1, 1);
  grid->setRowStretch(2, 1);
  connect(previous, &QPushButton::clicked, this, [this] { FindOverlongSentence(false, false); });
  connect(FSentNext, &QPushButton::clicked, this, [this] { FindOverlongSentence(true, false); });
}

void TOverusedWordsForm::ShowPage(TPage page) {
  FPages->setCurrentIndex(page);
  ShowFloating();
}

// Refreshes here as well because ShowPage may pick the page that is already current, in which case
// the tab widget reports no change.
void TOverusedWordsForm::showEvent(QShowEvent* event) {
  TFloatingNonModalForm::showEvent(event);
  if (FPages->currentIndex() == pgFrequencies) RefreshFrequencies();
  RefreshControls();
}

// The document may have been edited while another window was active, so the frequencies are
// checked again on return; RefreshFrequencies does nothing by itself on the other pages. Leaving
// the window clears the message that FindOverlongSentence put in the status bar.
bool TOverusedWordsForm::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) RefreshFrequencies();
  if (event->type() == QEvent::WindowDeactivate && FHost.StatusMessage) FHost.StatusMessage("");
  return TFloatingNonModalForm::event(event);
}

void TOverusedWordsForm::hideEvent(QHideEvent* event) {
  Options().OverusedWords.X = x();
  Options().OverusedWords.Y = y();
  if (FHost.StatusMessage) FHost.StatusMessage("");
  TFloatingNonModalForm::hideEvent(event);
}

// Selects all the ranges together. The first is set without flags and replaces the old selection;
// before each further one KeepSelectionBase is called, and ssAddToBase adds the range to what is
// already selected. An empty list leaves the selection as it was. Scrolling and repainting wait
// until the last range is in.
void TOverusedWordsForm::Select(TDoc& doc, const std::vector<TDocRange>& ranges) {
  if (ranges.empty()) return;
  for (size_t i = 0; i < ranges.size(); ++i) {
    const TDocRange& r = ranges[i];
    if (i > 0) KeepSelectionBase(doc);
    SetSelection(doc, r.Start.Par, r.Start.Char, i > 0 ? static_cast<uint32_t>(ssAddToBase) : 0u, r.End.Char, r.End.Par);
  }
  ScrollSelectionIntoView(doc);
  doc.RepaintViews();
}

// Stores the page's settings, finds the next or previous repetition and selects both its words.
// Returns false when there is no document or nothing was found; quiet only suppresses the message.
bool TOverusedWordsForm::FindRepetition(bool forward, bool quiet) {
  TDoc* doc = FHost.ActiveDoc ? FHost.ActiveDoc() : nullptr;
  if (!doc) return false;
  TOverusedWordsOptions& options = Options().OverusedWords;
  options.MinDistance = FDistance->value();
  options.ReportInflected = FInflected->isChecked();
  options.ReportHomophones = FHomophones->isChecked();
  if (doc->IsEditingHeaderFooter()) FHost.LeaveHeaderFooter(*doc);
  TDocPos from = doc->Edit.Caret;
  // The repetition this window selected, still selected: the search goes on from its first
  // occurrence, so that a repetition starting between the two is found next.
  const TDocRange* first = doc->Edit.Selection.Count() == 2 ? doc->Edit.Selection.GetRange(0) : nullptr;
  // The flag alone is not enough, since the user may have selected something else since. The
  // selection must still have two ranges, and the first must match the remembered one at both
  // ends.
  const bool selected = FRepetitionSelected && first && ComparePositions(first->Start, FSelectedRepetition.First.Start) == 0 &&
                        ComparePositions(first->End, FSelectedRepetition.First.End) == 0;
  if (selected) {
    from = forward ? FSelectedRepetition.First.End : FSelectedRepetition.First.Start;
  } else {
    TDocSpan word;
    GetWordAt(*doc, from, word);
    // Without a remembered repetition the search starts at a word boundary. For a word of 5
    // characters at 10, a forward search from caret 12 starts at 16, past the word and the
    // character after it, while caret 10 stays and includes the word. A backward search starts at
    // 10 in either case.
    if (word.Count > 0) {
      if (!forward) from = word.Pos;
      else if (from.Char != word.Pos.Char) from.Char = word.Pos.Char + word.Count + 1;
    }
  }
  TRepetition found;
  // The :: is needed to reach the free search function; the bare name would find this method.
  if (!::FindRepetition(*doc, FStore, options, from, forward, found)) {
    if (!quiet) ShowInfoMsg("No word repetitions.");
    return false;
  }
  Select(*doc, {found.First, found.Second});
  FSelectedRepetition = found;
  FRepetitionSelected = true;
  RefreshControls();
  return true;
}

// Starts at the beginning of the selection if there is one, otherwise at the caret, and tells the
// search which of the two it was. Like FindRepetition, it writes the setting of its page to the
// options first.
bool TOverusedWordsForm::FindOverlongSentence(bool forward, bool quiet) {
  TDoc* doc = FHost.ActiveDoc ? FHost.ActiveDoc() : nullptr;
  if (!doc) return false;
  Options().OverusedWords.SentSize = FSentSize->value();
  const bool selected = doc->Edit.HasSelection();
  TDocPos from = doc->Edit.Caret;
  if (selected) {
    TDocRange bounds;
    doc->Edit.Selection.GetBounds(bounds);
    from = bounds.Start;
  }
  TDocRange sentence;
  int32_t words = 0;
  if (!::FindOverlongSentence(*doc, from, forward, selected, FSentSize->value(), sentence, words)) {
    if (!quiet) ShowInfoMsg("No overlong sentences.");
    return false;
  }
  // The sentence replaces the selected repetition, so its remembered positions must no longer
  // steer "Always Ignore" or the language in EditList.
  FRepetitionSelected = false;
  Select(*doc, {sentence});
  if (FHost.StatusMessage) FHost.StatusMessage("Words in sentence: " + std::to_string(words));
  return true;
}

// Brings the list up to date if the frequencies page is showing, a document is active and counting
// was not aborted. Normally it counts first and returns early when the result equals FSource; with
// force it skips both steps and rebuilds from the existing counts. Callers use force after changes
// that FSource does not record, such as the sort order or an unwanted mark.
void TOverusedWordsForm::RefreshFrequencies(bool force) {
  TDoc* doc = FHost.ActiveDoc ? FHost.ActiveDoc() : nullptr;
  if (FPages->currentIndex() != pgFrequencies || !doc || FAborted) return;
  // Only the list of the document it shows can be sorted again as it stands.
  if (FSource.Doc != doc) force = false;
  const TOverusedWordsOptions& options = Options().OverusedWords;
  // Describes everything that decides the content of the list: the document, its frequencies with
  // their Counts value, and the four toggles. Counts stays 0 as long as the document has no
  // frequencies.
  const auto sourceOf = [&](TDoc& d) {
    TListSource source{&d, WordFrequenciesOf(d), 0, options.BringUnwantedToTop, options.GroupInflected,
                       options.ReportNumerals, options.ReportPhrases};
    if (const TWordFrequencies* counted = WordFrequenciesOf(d)) source.Counts = counted->Counts;
    return source;
  };
  // Only the first form is remembered, because grouping can change the rest of the text. "close /
  // closing" is remembered as "close" and found again below whether it then stands alone or among
  // other forms.
  const QString remembered = FWordList->currentItem() ? FWordList->currentItem()->text().section(QStringLiteral(" / "), 0, 0)
                                                      : QString();
  const int rowFromTop = FWordList->currentRow() - FWordList->indexAt(QPoint(1, 1)).row();
  bool counted = true;
  if (!force) {
    // Counting a long document lets input through; Esc cancels it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    counted = CountWordFrequencies(*doc);
    QApplication::restoreOverrideCursor();
    // Returning before the list is touched keeps the user's row and scroll position when nothing
    // has changed.
    if (counted && sourceOf(*doc) == FSource) return;
  }
  // FList is emptied before the widget, so a row change reported during clearing finds no entry in
  // RefreshControls.
  FList.clear();
  FWordList->clear();
  if (!counted) {
    // From here on every refresh returns at the top until Resume clears the flag. FSource is reset
    // because the list is now empty and must not pass for the current one after Resume.
    FAborted = true;
    FSource = TListSource{};
    FListStack->setCurrentWidget(FAbortedPanel);
    RefreshControls();
    return;
  }
  if (WordFrequenciesOf(*doc)) FList = BuildFrequencyList(*doc, FStore, options);
  FSource = sourceOf(*doc);
  int selected = 0;
  // Row i of the widget shows FList[i]. The other methods look up entries by the current row, so
  // items must not be sorted or removed in the widget alone.
  for (size_t i = 0; i < FList.size(); ++i) {
    auto* item = new QListWidgetItem(Qt8(FList[i].Text), FWordList);
    item->setData(kUnwantedRole, FList[i].Unwanted);
    item->setData(kCountRole, QString::number(FList[i].Occurrences.size()));
    if (!remembered.isEmpty() && item->text().split(QStringLiteral(" / ")).contains(remembered)) selected = static_cast<int>(i);
  }
  if (FWordList->count() > 0) {
    FWordList->setCurrentRow(selected);
    // At the same distance from the top as before, where the list allows.
    FWordList->scrollToItem(FWordList->item(std::max(0, selected - std::max(0, rowFromTop))),
                            QAbstractItemView::PositionAtTop);
  }
  RefreshControls();
}

void TOverusedWordsForm::Resume() {
  // Has to come first, since RefreshFrequencies returns at once while the flag is set.
  FAborted = false;
  FListStack->setCurrentWidget(FWordList);
  RefreshFrequencies();
}

// Selects one occurrence of the current entry and wraps round at either end. Both loops rely on
// the occurrences being in document order. With starts at 5, 40 and 90 in one paragraph, Next from
// caret 45 takes 90, and from 95 it wraps to 5.
void TOverusedWordsForm::SelectOccurrence(bool next) {
  TDoc* doc = FHost.ActiveDoc ? FHost.ActiveDoc() : nullptr;
  const int row = FWordList->currentRow();
  if (!doc || row < 0 || static_cast<size_t>(row) >= FList.size()) return;
  const std::vector<TDocRange>& all = FList[static_cast<size_t>(row)].Occurrences;
  if (all.empty()) return;
  const TDocPos caret = doc->Edit.Caret;
  const auto before = [](const TDocPos& a, const TDocPos& b) { return a.Par < b.Par || (a.Par == b.Par && a.Char < b.Char); };
  const TDocRange* chosen = nullptr;
  if (next) {
    for (const TDocRange& r : all)
      if (before(caret, r.Start)) {
        chosen = &r;
        break;
      }
    if (!chosen) chosen = &all.front();
  } else {
    // Going back is measured from the start of the selection. With 40 to 45 selected and the caret
    // at 45, measuring from the caret would choose 40 again instead of 5.
    TDocRange bounds{caret, caret};
    if (doc->Edit.HasSelection()) doc->Edit.Selection.GetBounds(bounds);
    // No break here: the last match is the nearest one before the selection.
    for (const TDocRange& r : all)
      if (before(r.Start, bounds.Start)) chosen = &r;
    if (!chosen) chosen = &all.back();
  }
  Select(*doc, {*chosen});
}

void TOverusedWordsForm::SelectAllOccurrences() {
  TDoc* doc = FHost.ActiveDoc ? FHost.ActiveDoc() : nullptr;
  const int row = FWordList->currentRow();
  if (!doc || row < 0 || static_cast<size_t>(row) >= FList.size()) return;
  Select(*doc, FList[static_cast<size_t>(row)].Occurrences);
  if (!FList[static_cast<size_t>(row)].Occurrences.empty()) {
    const TDocRange& first = FList[static_cast<size_t>(row)].Occurrences.front();
    // Moves the caret to the first occurrence before scrolling again, so the view shows the start
    // of the series and Next goes on from there.
    doc->Edit.Caret = first.End;
    ScrollSelectionIntoView(*doc);
  }
}

// Copies the whole list, not just the current row. Without a document the language falls back to
// 1033, US English.
void TOverusedWordsForm::SendToClipboard() {
  TDoc* doc = FHost.ActiveDoc ? FHost.ActiveDoc() : nullptr;
  const int32_t language = doc ? PredominantLanguage(*doc) : 1033;
  const int32_t codePage = LocaleCodePage(static_cast<uint32_t>(language));
  // The text as Unicode, and as the 8-bit text of the language's code page for the programs that
  // ask for that form by name.
  auto* data = new QMimeData;
  data->setText(QString::fromStdU16String(FrequencyListText(FList, codePage)));
  const AnsiString charset = FrequencyListCharset(codePage);
  // Without a charset name for the code page, only the Unicode text is offered.
  if (!charset.empty()) {
    const AnsiString bytes = FrequencyListBytes(FList);
    data->setData(QStringLiteral("text/plain;charset=") + QString::fromStdString(charset),
                  QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  }
  // The clipboard takes ownership of data, so it must not be deleted here.
  QApplication::clipboard()->setMimeData(data);
}

// Adds the current entry to the unwanted words of the document's predominant language, or removes
// it. A grouped entry is handled form by form, so "go / goes" changes two words.
void TOverusedWordsForm::ToggleUnwanted(bool add) {
  TDoc* doc = FHost.ActiveDoc ? FHost.ActiveDoc() : nullptr;
  const int row = FWordList->currentRow();
  if (!doc || row < 0 || static_cast<size_t>(row) >= FList.size()) return;
  TOverusedWordsLangData& data = FStore.GetOverusedWordsLangData(static_cast<uint32_t>(PredominantLanguage(*doc)));
  TFrequencyEntry& entry = FList[static_cast<size_t>(row)];
  const QStringList forms = Qt8(entry.Text).split(QStringLiteral(" / "));
  size_t start = 0;
  for (int k = 0; k < forms.size(); ++k) {
    // Cuts the forms from the 8-bit text, which is what the store holds; forms only supplies their
    // number. In "go / goes" the separator is at 2, so the next form starts at 5, after its three
    // characters.
    const size_t end = entry.Text.find(" / ", start);
    const AnsiString form = entry.Text.substr(start, end == AnsiString::npos ? AnsiString::npos : end - start);
    start = end == AnsiString::npos ? entry.Text.size() : end + 3;
    // SameWord decides what counts as the same word, so adding one that is already listed makes no
    // duplicate. The search is linear, and the sorting can therefore wait until after the loop.
    const auto at = std::find_if(data.UnwantedWords.begin(), data.UnwantedWords.end(),
                                 [&](const AnsiString& w) { return data.SameWord(w, form); });
    if (add && at == data.UnwantedWords.end()) data.UnwantedWords.push_back(form);
    if (!add && at != data.UnwantedWords.end()) data.UnwantedWords.erase(at);
    // Every open document's list marks it as its next count would.
    for (TDoc* open : FHost.OpenDocs()) SetUnwantedMark(*open, form, add);
  }
  data.SortList(data.UnwantedWords);
  // The marks were set directly and the counts are unchanged, so a forced rebuild is enough and no
  // new count is needed.
  RefreshFrequencies(true);
}

// Edits one of four word lists, with tag as the index into the parallel arrays below: 0 ignored
// pairs, 1 inflected forms, 2 homophones, 3 unwanted words. The language is that of the selected
// repetition or else of the caret, but for unwanted words the predominant one, the same that
// ToggleUnwanted uses.
void TOverusedWordsForm::EditList(int tag) {
  TDoc* doc = FHost.ActiveDoc ? FHost.ActiveDoc() : nullptr;
  int32_t language = 1033;
  if (doc) {
    const TDocPos at = FRepetitionSelected ? FSelectedRepetition.First.Start : doc->Edit.Caret;
    if (const TPar* par = doc->ParAt(at.Par)) language = LanguageAt(*par, at.Char);
    if (tag == 3) language = PredominantLanguage(*doc);
  }
  TOverusedWordsLangData& data = FStore.GetOverusedWordsLangData(static_cast<uint32_t>(language));
  const std::string name = LangManager().GetLangName(static_cast<uint32_t>(language));
  std::vector<AnsiString>* lists[] = {&data.IgnoredPairs, &data.CustomFamilies, &data.CustomHomophones, &data.UnwantedWords};
  const char* captions[] = {"Words to ignore: ", "Inflected forms: ", "Homophones: ", "Unwanted words: "};
  const char* labels[] = {"Word to &ignore:", "&Inflected forms:", "&Homophones:", "&Unwanted words && phrases:"};
  const char* helpTexts[] = {
      "Enter word pairs.\rSeparate words with a comma.\r\rExample: problem,problematic",
      "Enter sets of two or more words.\rSeparate words with a comma.\r\rExamples:\rclose,closing\rbad,worse,worst",
      "Enter sets of two or more words.\rSeparate words with a comma.\r\rExamples:\rI,eye\rallusion,elusion,illusion",
      ""};
  // The editor works on a copy, so leaving it without OK keeps the stored list untouched.
  std::vector<AnsiString> edited = *lists[tag];
  TStringListRequest request;
  request.List = &edited;
  request.Caption = captions[tag] + name;
  request.Label = labels[tag];
  request.HelpText = helpTexts[tag];
  request.Language = language;
  if (tag < 3)
    request.Validate = [tag](const AnsiString& line) {
      // Refuses empty lines and empty items such as "a,", ",a" or "a,,b". "a,b,c" passes for tags
      // 1 and 2 but not for ignored pairs, which need exactly two items. An item made only of
      // spaces still passes here and is removed by TidyLines afterwards.
      if (line.empty() || line.back() == ',') return false;
      size_t items = 1;
      for (size_t k = 0; k < line.size(); ++k)
        if (line[k] == ',') {
          if (k == 0 || line[k - 1] == ',') return false;
          ++items;
        }
      return tag == 0 ? items == 2 : items >= 2;
    };
  if (!EditStringList(request)) return;
  *lists[tag] = tag < 3 ? TidyLines(edited) : edited;
  // Inflected forms and homophones keep the order in which they were entered.
  if (tag == 0 || tag == 3) data.SortList(*lists[tag]);
  // Has to follow the assignment, so that the indexes are built from the edited lists.
  data.BuildCustomIndexes();
  if (tag == 3) {
    // Every document's list marks the unwanted words again at its next count.
    WordUsageDataChanged();
    RefreshFrequencies();
  }
}

// Sets the controls from the options, FList and the two state flags. The check boxes may send
// toggled, which only writes the same value back to the options. The tool buttons are connected to
// clicked, which setChecked does not send, so no refresh is started from here.
void TOverusedWordsForm::RefreshControls() {
  const TOverusedWordsOptions& options = Options().OverusedWords;
  FInflected->setChecked(options.ReportInflected);
  FHomophones->setChecked(options.ReportHomophones);
  FIgnore->setEnabled(FRepetitionSelected);
  FSortAZ->setChecked(options.AlphaSort);
  FSort90->setChecked(!options.AlphaSort);
  const int32_t tags[] = {kUnwantedToTop, kGroupInflected, kNumerals, kPhrases};
  for (size_t i = 0; i < FToggles.size(); ++i) FToggles[i]->setChecked(ToggleOption(tags[i]));
  const int row = FWordList->currentRow();
  // The size is checked as well as the row, because widget and FList can differ for a moment while
  // the list is rebuilt. Without a valid entry, both the add and the remove button are disabled.
  const bool entry = row >= 0 && static_cast<size_t>(row) < FList.size();
  FAddUnwanted->setEnabled(!FAborted && entry && !FList[static_cast<size_t>(row)].Unwanted);
  FRemoveUnwanted->setEnabled(!FAborted && entry && FList[static_cast<size_t>(row)].Unwanted);
  FUnwanted->setEnabled(!FAborted);
  for (QPushButton* button : {FPreviousOccurrence, FNextOccurrence, FSelectAll}) button->setEnabled(!FAborted && !FList.empty());
}
