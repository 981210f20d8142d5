#include "editing/ManualHyphenation.h"

#include <algorithm>
#include <string>

#include "core/Messages.h"
#include "core/Options.h"
#include "document/CompoundFragment.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/Services.h"
#include "document/PostActions.h"
#include "document/layout/Boxes.h"
#include "document/layout/ParLines.h"
#include "document/view/DocView.h"
#include "editing/AttributeQueries.h"
#include "editing/CaretMoves.h"
#include "editing/EditDispatcher.h"
#include "editing/FormatOperations.h"
#include "editing/Selection.h"
#include "editing/TextQueries.h"
#include "editing/UndoHistory.h"

TManualHyphenationDialog::~TManualHyphenationDialog() = default;
bool TManualHyphenationDialog::ManualHyphenateWord(TDoc&, const AnsiString&, int32_t, const std::vector<int32_t>&,
                                                   int32_t, int32_t&) {
  return false;
}

THyphenationOptionsDialog::~THyphenationOptionsDialog() = default;
int32_t THyphenationOptionsDialog::EditHyphenationOptions(THyphenationSettings&, int32_t) { return hoCancelled; }

namespace {

TManualHyphenationDialog* RegisteredDialog = nullptr;
THyphenationOptionsDialog* RegisteredOptionsDialog = nullptr;

TManualHyphenationDialog& Dialog() {
  static TManualHyphenationDialog builtin;
  return RegisteredDialog ? *RegisteredDialog : builtin;
}

constexpr uint8_t kHyphenationOperation = 57;  // "Hyphenation"
constexpr int32_t kSpellFlagDuringHyphenation = 0x80;

// The width a paragraph's lines take: the width of the box (column, cell, frame) it stands in
// when it is placed, the same as the page layout gives it; else the text width of its section
// less its left indent.
int32_t LineWidthOf(TDoc& doc, int32_t par) {
  if (const TPar* p = doc.ParAt(par); p && p->LineCount() > 0)
    if (TBox* box = p->Lines[0]->Box) return box->ContentWidth(par);
  const TSection* section = doc.PageSectionOfPar(par);
  const TPageParams page = section ? section->Page : TPageParams{};
  const int32_t width = page.Width - page.Left - page.Right - std::max(doc.ParAt(par)->Format[psLeftIndent], 0);
  return std::max(width, 720);
}

// The page of the paragraph's first line as laid out; -1 while it is not placed.
int32_t PlacedPage(const TPar& par) {
  if (par.LineCount() == 0) return -1;
  const TLine& line = *par.Lines[0];
  return line.Box && line.Box->Page ? line.Box->Page->Index : -1;
}

// The probe took the paragraph's lines: it is laid out on its pages again from the page before
// the one it stood on, and the view shows the selection given.
void RestorePlacement(TDoc& doc, int32_t par, int32_t page, const TDocPos& caret, const TDocRange& selection) {
  if (TPar* p = doc.ParAt(par)) p->InvalidateLines();
  TPostActions& post = GetPostActions(doc);
  post.FirstPageToRepaginate = std::max(page - 1, 0);
  post.Caret = caret;
  post.Selection.SetRange(selection.Start.Par, selection.Start.Char, selection.End.Par, selection.End.Char);
  RunPostActions(doc);
}

// One word offered: where it stands, its letters and where its optional hyphens are.
struct TOfferedWord {
  int32_t Start = 0;
  int32_t Count = 0;
  AnsiString Letters;
  std::vector<int32_t> Hyphens;  // character indexes of its optional hyphens
};

TOfferedWord WordAt(TDoc& doc, int32_t par, int32_t index) {
  TOfferedWord word;
  TDocSpan span;
  GetWordAt(doc, TDocPos{par, index, 0, 0}, span);
  if (span.Count <= 0 || span.Pos.Char != index) return word;
  word.Start = span.Pos.Char;
  word.Count = span.Count;
  const uint8_t* codes = doc.ParAt(par)->CharCodes().Data();
  for (int32_t i = word.Start; i < word.Start + word.Count; ++i) {
    if (codes[i] == ccOptionalHyphen)
      word.Hyphens.push_back(i);
    else
      word.Letters += static_cast<char>(codes[i]);
  }
  return word;
}

// The character index after the given number of letters of the word.
int32_t IndexAfterLetters(const TDoc& doc, int32_t par, const TOfferedWord& word, int32_t letters) {
  const uint8_t* codes = doc.ParAt(par)->CharCodes().Data();
  int32_t i = word.Start;
  for (int32_t seen = 0; i < word.Start + word.Count && seen < letters; ++i)
    if (codes[i] != ccOptionalHyphen) ++seen;
  return i;
}

// Replaces the word's optional hyphens by one after the chosen letters (none for -1), each step
// its own linked command, so that one undo reverts the word.
void ChangeWordHyphens(TDoc& doc, int32_t par, const TOfferedWord& word, int32_t position) {
  bool first = true;
  auto run = [&](auto& args) {
    if (first) {
      SetKindOverride(doc, kHyphenationOperation);
      ExecuteCommand(doc, args);
      first = false;
    } else {
      ExecuteLinkedCommand(doc, kHyphenationOperation, args);
    }
  };
  for (auto it = word.Hyphens.rbegin(); it != word.Hyphens.rend(); ++it) {
    TDeleteRangeArgs remove;
    remove.Start = TDocPos{par, *it, 0, 0};
    remove.End = TDocPos{par, *it + 1, 0, 0};
    run(remove);
  }
  if (position < 0) return;
  TOfferedWord without = word;
  without.Count -= static_cast<int32_t>(word.Hyphens.size());
  without.Hyphens.clear();
  const int32_t at = IndexAfterLetters(doc, par, without, position);
  // The caret moves there, so that the hyphen takes the attributes of the word around it.
  doc.Edit.Selection.SetRange(par, at, par, at);
  SetCaretPos(doc, TDocPos{par, at, 0, 0}, cmDeselect);
  TTypeTextArgs type;
  type.Text = WideString(1, u'\x1F');  // the optional hyphen
  run(type);
}

// Offers the words of the paragraph between the characters; false when cancelled.
bool HyphenateParagraph(TDoc& doc, int32_t par, int32_t from, int32_t to) {
  // Taken while the paragraph is placed: laying it out on its own unplaces it.
  const int32_t width = LineWidthOf(doc, par);
  for (int32_t line = 0;; ++line) {
    TPar* p = doc.ParAt(par);
    if (!p) return true;
    const int32_t page = PlacedPage(*p);
    // The line laid out with the probe on: the line formatter records the word that overflows
    // it and how much of that word fits with a hyphen.
    doc.ManualHyphenation = TManualHyphenationState{true, par, line, 0, 0, 0};
    FormatLines(*p, width);
    const TManualHyphenationState probe = doc.ManualHyphenation;
    doc.ManualHyphenation = TManualHyphenationState{};
    if (line + 1 >= static_cast<int32_t>(p->Lines.size())) return true;
    const int32_t next = p->Lines[static_cast<size_t>(line + 1)]->FirstChar;
    if (next >= to) return true;
    if (next < from || probe.WordLength <= 0) continue;
    const TOfferedWord word = WordAt(doc, par, probe.WordStart);
    if (word.Count <= 1 || word.Letters.size() < 2) continue;
    // The letters before the recorded break: a break after more of them would not fit the line.
    int32_t fitting = 0;
    for (int32_t i = word.Start; i < word.Start + std::min(probe.BreakOffset, word.Count); ++i)
      if (p->CharCodes().Data()[i] != ccOptionalHyphen) ++fitting;
    const int32_t keptRight = static_cast<int32_t>(word.Letters.size()) - fitting;
    const int32_t language = GetLanguageAt(doc, par, word.Start);
    const THyphenation& hyphenation = Hyphenation();
    std::vector<int32_t> suggestions;
    if (hyphenation.HasHyphenationData(language)) hyphenation.HyphenateWordPositions(language, word.Letters, suggestions);
    if (suggestions.empty() && word.Hyphens.empty()) continue;
    // The word selected and shown on its page, then offered.
    const TDocPos end{par, word.Start + word.Count, 0, 0};
    RestorePlacement(doc, par, page, end, TDocRange{TDocPos{par, word.Start, 0, 0}, end});
    doc.Edit.Caret = end;
    doc.Edit.Selection.SetRange(par, word.Start, par, word.Start + word.Count);
    if (TDocView* view = FirstView(doc)) view->ScrollCaretIntoView(1);
    int32_t position = -1;
    if (!word.Hyphens.empty()) {
      position = 0;
      for (int32_t i = word.Start; i < word.Hyphens.front(); ++i) ++position;
    }
    if (!Dialog().ManualHyphenateWord(doc, word.Letters, language, suggestions, keptRight, position)) return false;
    position = position < 1 || position >= static_cast<int32_t>(word.Letters.size()) ? -1 : position;
    const bool unchanged = word.Hyphens.size() == 1 && position >= 0 &&
                           IndexAfterLetters(doc, par, word, position) == word.Hyphens.front();
    if (!unchanged && (position >= 0 || !word.Hyphens.empty())) ChangeWordHyphens(doc, par, word, position);
  }
}

}  // namespace

void RegisterManualHyphenationDialog(TManualHyphenationDialog* dialog) { RegisteredDialog = dialog; }

void RegisterHyphenationOptionsDialog(THyphenationOptionsDialog* dialog) { RegisteredOptionsDialog = dialog; }

THyphenationSettings HyphenationSettingsOf(const TDoc& doc) {
  return THyphenationSettings{doc.AutoHyphenation != 0, doc.HyphenateCaps != 0, doc.HyphenationZone,
                              doc.ConsecutiveHyphens};
}

void HyphenationValues(const THyphenationSettings& settings, int32_t values[3]) {
  values[0] = (settings.AutoHyphenate ? 1 : 0) | ((settings.HyphenateCaps ? 1 : 0) << 8);
  values[1] = settings.HyphenationZone;
  values[2] = settings.ConsecutiveHyphenLimit;
}

void EditHyphenation(TDoc& doc) {
  int32_t language = kUndefined;
  if (HasSelection(doc)) {
    TCharFormat attrs{};
    GetCommonCharAttrs(doc, doc.Edit.Selection, attrs);
    language = attrs[csLanguage];
  }
  if (language == kUndefined) language = GetLanguageAt(doc, doc.Edit.Caret.Par, doc.Edit.Caret.Char);
  static THyphenationOptionsDialog builtin;
  THyphenationOptionsDialog& dialog = RegisteredOptionsDialog ? *RegisteredOptionsDialog : builtin;
  THyphenationSettings settings = HyphenationSettingsOf(doc);
  const int32_t result = dialog.EditHyphenationOptions(settings, language);
  if (result == hoCancelled) return;
  int32_t values[3];
  HyphenationValues(settings, values);
  if (result == hoManual) {
    HyphenateRange(doc, values);
    return;
  }
  TChangeHyphOptionsArgs args;
  std::copy(values, values + 3, args.Values);
  ExecuteCommand(doc, args);
}

bool HyphenateRange(TDoc& doc, const int32_t options[3]) {
  const int32_t spellFlags = Options().SpellFlags2;
  Options().SpellFlags2 &= ~kSpellFlagDuringHyphenation;
  TChangeHyphOptionsArgs settings;
  std::copy(options, options + 3, settings.Values);
  ExecuteCommand(doc, settings);

  // The ranges: the selection's, else the caret's story.
  const TDocPos caret = doc.Edit.Caret;
  TCompoundFragment ranges;
  if (HasSelection(doc)) {
    ranges.Assign(doc.Edit.Selection);
  } else {
    const int32_t story = doc.StoryOfPar(caret.Par);
    const int32_t last = doc.StoryEnd(story);
    ranges.SetRange(doc.StoryStart(story), 0, last, doc.ParAt(last) ? doc.ParAt(last)->CharCount() : 0);
  }
  int32_t skipped = 0;
  bool cancelled = false;
  const int32_t firstPage = ranges.Count() > 0 && doc.ParAt(ranges.GetRange(0)->Start.Par)
                                ? PlacedPage(*doc.ParAt(ranges.GetRange(0)->Start.Par))
                                : 0;
  for (int32_t r = 0; r < ranges.Count() && !cancelled; ++r) {
    const TDocRange range = *ranges.GetRange(r);
    for (int32_t p = range.Start.Par; p <= range.End.Par && !cancelled; ++p) {
      const TPar* par = doc.ParAt(p);
      if (!par) break;
      if (par->Format[psNoHyphenation] == 1) {
        ++skipped;
        continue;
      }
      const int32_t from = p == range.Start.Par ? range.Start.Char : 0;
      const int32_t to = p == range.End.Par ? range.End.Char : par->CharCount();
      cancelled = !HyphenateParagraph(doc, p, from, to);
      RelayoutChangedPar(doc, p);
    }
  }
  Options().SpellFlags2 = spellFlags;
  doc.RepaintViews();
  const TDocPos back = doc.ParAt(caret.Par) ? caret : TDocPos{doc.StoryStart(stMain), 0, 0, 0};
  RestorePlacement(doc, back.Par, firstPage, back, TDocRange{back, back});
  doc.Edit.Caret = back;
  doc.Edit.Selection.SetRange(back.Par, back.Char, back.Par, back.Char);
  if (cancelled) return false;
  if (skipped == 0)
    ShowInfoMsg("Hyphenation is complete.");
  else
    ShowInfoMsg("Hyphenation is complete.\r\rQuillora skipped over " + std::to_string(skipped) +
                " paragraph(s) which had the \"Do not hyphenate\" attribute set. If you now want to hyphenate these "
                "paragraphs either automatically or manually, you must first toggle the \"Do not hyphenate\" "
                "attribute off for these paragraphs (\"Format | Paragraph...\" dialog, \"Line and Page Breaks\" "
                "tab).");
  return true;
}
