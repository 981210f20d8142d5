/*
 * Applies, removes, converts and redefines automatic lists by setting the list, level and two
 * indent slots of paragraphs. Slot changes are gathered in TListFormats and applied in one step
 * that joins the undo history; list definitions and the style list have records of their own.
 * Paragraphs whose style carries a list are kept apart: applying and removing pass over them, and
 * a level change swaps their style. ApplyListToSelection works on the selection, so a caller
 * aiming at other paragraphs sets selection and caret first and puts them back afterwards.
 */
#include "editing/ListCommands.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "core/FontManager.h"
#include "core/Messages.h"
#include "core/GlobalObjects.h"
#include "core/RichMessage.h"
#include "document/AutoList.h"
#include "document/CompoundFragment.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/Field.h"
#include "document/FormatDefaults.h"
#include "document/Handles.h"
#include "document/Par.h"
#include "document/StyleList.h"
#include "editing/AttributeQueries.h"
#include "editing/Deleting.h"
#include "editing/EditDispatcher.h"
#include "editing/EditingState.h"
#include "editing/EditingServices.h"
#include "editing/FieldRegistry.h"
#include "editing/FormatOperations.h"
#include "editing/Formatting.h"
#include "editing/TextToStream.h"
#include "editing/Typing.h"
#include "editing/UndoHistory.h"

namespace {

TAutoList* ListOfPar(const TDoc& doc, const TPar& par) {
  const int32_t handle = par.Format[psList];
  return handle != 0 && IsDefined(handle) ? doc.ListOfHandle(static_cast<uint32_t>(handle)) : nullptr;
}

const TStyle* StyleOfPar(const TDoc& doc, const TPar& par) { return doc.Styles().At(par.Format[psStyle]); }

bool StyleHasList(const TDoc& doc, const TPar& par) {
  const TStyle* style = StyleOfPar(doc, par);
  return style && style->HasList();
}

// The paragraphs of the ranges (row ends left out), each once, in order.
std::vector<int32_t> ParagraphsOf(const TDoc& doc, const TCompoundFragment& fragment) {
  // The set merges paragraphs that two ranges share and sorts them; IsWholeListSelected and
  // FindContinuedList run binary searches on the result and depend on that order.
  std::set<int32_t> pars;
  for (int32_t r = 0; r < fragment.Count(); ++r) {
    const TDocRange& range = *fragment.GetRange(r);
    for (int32_t p = std::max(range.Start.Par, 0); p <= range.End.Par && p < doc.ParCount(); ++p)
      if (!doc.IsRowEndPar(p)) pars.insert(p);
  }
  return {pars.begin(), pars.end()};
}

// The selection's paragraphs, or the caret's.
std::vector<int32_t> SelectedParagraphs(const TDoc& doc) {
  if (doc.Edit.HasSelection()) return ParagraphsOf(doc, doc.Edit.Selection);
  TCompoundFragment caret;
  caret.SetRange(doc.Edit.Caret.Par, 0, doc.Edit.Caret.Par, 0);
  return ParagraphsOf(doc, caret);
}

// Paragraph slots for many paragraphs, recorded and applied as one change (one renumbering).
class TListFormats {
public:
  explicit TListFormats(TDoc& doc) : FDoc(doc), FRecord(std::make_unique<TFormatParsOperation>(doc)) {}
  // Changes nothing in the document until Commit, so code that reads formats in between still sees
  // the old values. Undefined values are ignored, which lets callers pass kUndefined to leave an
  // indent alone, and equal values are dropped so that an idle command records nothing.
  void Set(int32_t par, int32_t slot, int32_t value) {
    const TPar* p = FDoc.ParAt(par);
    if (p && IsDefined(value) && p->Format[slot] != value) FRecord->AddSlot(par, slot, value);
  }
  // Undo on the fresh record carries the change out, and the record then joins the undo history. A
  // new record takes its place so the object can be used again.
  void Commit() {
    if (FRecord->IsEmpty()) return;
    FRecord->Undo();
    AddSubOperation(FDoc, std::move(FRecord));
    FRecord = std::make_unique<TFormatParsOperation>(FDoc);
  }

private:
  TDoc& FDoc;
  std::unique_ptr<TFormatParsOperation> FRecord;
};

// Judges the paragraph's first character. The Unicode text must have been built, as
// TypedMarkerLength does, because a wide character is read from it. The wide range accepted, E000
// to F8FF, is Unicode's private use area, where symbol fonts keep their glyphs.
bool IsTypedBullet(TDoc& doc, const TPar& par) {
  if (par.CharCount() < 2) return false;
  TCharFormat attrs;
  par.CharAttrsAt(0, attrs);
  if (FontManager && IsDefined(attrs[csFont]) && FontManager->CharsetOf(attrs[csFont]) == 2) return true;
  // A SYMBOL field's character is drawn in the font the field names.
  if (FindFieldAt(doc, TDocPos{par.Index, 0, 0, 0}, nullptr, nullptr, fkSymbol, rtField)) return true;
  const uint8_t code = par.CharCodes().Data()[0];
  if (code == ccEmDash || code == ccEnDash || code == '*' || code == '-' || code == '>') return true;
  if (code == ccWideChar) {
    const char16_t ch = par.UnicodeChars()[0];
    return ch >= 0xE000 && ch <= 0xF8FF;
  }
  return false;
}

bool IsLetterOrDigit(char16_t ch) {
  return (ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || ch >= 0xC0;
}

// The number of characters of a typed bullet or list number (with its tab or space) at the
// paragraph's start; 0 when there is none.
int32_t TypedMarkerLength(TDoc& doc, TPar& par) {
  par.BuildUnicodeText();
  const int32_t count = par.CharCount();
  const char16_t* text = par.UnicodeChars();
  const uint8_t* codes = par.CharCodes().Data();
  auto blank = [&](int32_t i) { return codes[i] == ccTab || codes[i] == ' '; };
  if (IsTypedBullet(doc, par)) {
    // A bullet needs a blank and then a letter or digit behind it: "* Milk" gives 2, while "- - -"
    // and "-5" give 0 and keep their text.
    if (count > 2 && blank(1) && IsLetterOrDigit(text[2])) return 2;
    return 0;
  }
  // The first blank among characters 1 to 13 settles it. For "1." with a tab behind it the blank
  // is at 2, the text "1." is parsed and the result is 3, tab included. If the text before the
  // blank is no list number, later blanks are not tried.
  for (int32_t i = 1; i < std::min(count, 14); ++i) {
    if (!blank(i)) continue;
    WideString levelText;
    std::vector<int32_t> formats, starts;
    if (ParseTypedListNumber(WideString(text, static_cast<size_t>(i)), levelText, formats, starts)) return i + 1;
    return 0;
  }
  return 0;
}

// Deletes the typed markers at the starts of the paragraphs; the selection keeps its place.
void RemoveTypedMarkers(TDoc& doc, const std::vector<int32_t>& pars) {
  for (auto it = pars.rbegin(); it != pars.rend(); ++it) {
    TPar* par = doc.ParAt(*it);
    if (!par) continue;
    const int32_t length = TypedMarkerLength(doc, *par);
    if (length == 0) continue;
    // Deleting may move selection and caret, so both are saved and set again, with positions in
    // this paragraph moved left. With a marker of 3 characters, position 7 becomes 4 and position
    // 1 becomes 0.
    TCompoundFragment selection;
    selection.Assign(doc.Edit.Selection);
    const TDocPos caret = doc.Edit.Caret;
    DeleteRange(doc, nullptr, TDocPos{*it, 0, 0, 0}, TDocPos{*it, length, 0, 0}, 0);
    auto shift = [&](TDocPos& pos) {
      if (pos.Par == *it) pos.Char = std::max(0, pos.Char - length);
    };
    doc.Edit.Selection.Assign(selection);
    for (int32_t r = 0; r < doc.Edit.Selection.Count(); ++r) {
      shift(doc.Edit.Selection.GetRange(r)->Start);
      shift(doc.Edit.Selection.GetRange(r)->End);
    }
    doc.Edit.Caret = caret;
    shift(doc.Edit.Caret);
  }
}

// The indents that the list's paragraphs at a level in a story share; false when they differ or
// there are none.
bool SharedIndents(TDoc& doc, const TAutoList& list, int32_t level, int32_t story, int32_t& first, int32_t& left) {
  // Single-level lists ignore the level. After a false result first and left may hold the indents
  // of some paragraph, so callers must set them anew, as LevelIndents and ChangeListLevel do.
  bool found = false;
  for (int32_t p = doc.StoryStart(story); p < doc.StoryStart(story) + doc.StoryCount(story); ++p) {
    const TPar& par = *doc.ParAt(p);
    if (ListOfPar(doc, par) != &list) continue;
    if (!list.IsSingleLevel() && par.Format[psListLevel] != level) continue;
    if (found && (par.Format[psFirstIndent] != first || par.Format[psLeftIndent] != left)) return false;
    first = par.Format[psFirstIndent];
    left = par.Format[psLeftIndent];
    found = true;
  }
  return found;
}

// Indents already in use win over the list's definition, so new paragraphs line up with existing
// ones even after these were indented by hand. The story searched is the caret's.
void LevelIndents(TDoc& doc, const TAutoList& list, int32_t level, int32_t& first, int32_t& left) {
  if (SharedIndents(doc, list, level, doc.StoryOfPar(doc.Edit.Caret.Par), first, left)) return;
  const TParFormat& own = list.Level(level).ParFormat;
  first = own[psFirstIndent];
  left = own[psLeftIndent];
}

// The paragraphs leave their lists, in runs of one list and one style.
void RemoveListFormatOf(TDoc& doc, const std::vector<int32_t>& pars, bool keepIndents) {
  // The caret must be in the story of the paragraphs, because the search for indents to take over
  // is bounded by it. Nothing is applied before the last line, so an earlier run still counts as
  // listed while later runs look for a source.
  TListFormats formats(doc);
  const int32_t story = doc.StoryOfPar(doc.Edit.Caret.Par);
  const int32_t storyStart = doc.StoryStart(story), storyEnd = storyStart + doc.StoryCount(story) - 1;
  size_t i = 0;
  while (i < pars.size()) {
    const TPar& first = *doc.ParAt(pars[i]);
    // Paragraphs whose style carries a list are left as they are; to reach them
    // DeleteListDefinition clears the styles before it calls this.
    if (first.Format[psList] == 0 || StyleHasList(doc, first)) {
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < pars.size() && pars[j] == pars[j - 1] + 1 && ParsInSameList(doc, pars[j - 1], pars[j]) &&
           doc.ParAt(pars[j])->Format[psStyle] == first.Format[psStyle])
      ++j;
    const int32_t runStart = pars[i], runEnd = pars[j - 1];
    int32_t firstIndent = kUndefined, leftIndent = kUndefined;
    if (!keepIndents) {
      auto qualifies = [&](int32_t p) {
        const TPar* par = doc.ParAt(p);
        return par && p >= storyStart && p <= storyEnd && !doc.IsRowEndPar(p) && par->Format[psList] == 0 &&
               par->Format[psStyle] == first.Format[psStyle];
      };
      int32_t before = -1, after = -1;
      for (int32_t p = runStart - 1; p >= storyStart && before < 0; --p)
        if (qualifies(p)) before = p;
      for (int32_t p = runEnd + 1; p <= storyEnd && after < 0; ++p)
        if (qualifies(p)) after = p;
      int32_t source = -1;
      // A direct neighbour beats a distant one, and before beats after when both or neither are
      // direct. For a run 10 to 12 with candidates 7 and 13, paragraph 13 is taken; with 7 and 15
      // it is 7; with 9 and 13 it is 9.
      if (before >= 0 && (before == runStart - 1 || !qualifies(runEnd + 1)))
        source = before;
      else if (after >= 0)
        source = after;
      if (source >= 0) {
        firstIndent = doc.ParAt(source)->Format[psFirstIndent];
        leftIndent = doc.ParAt(source)->Format[psLeftIndent];
      } else if (const TStyle* style = StyleOfPar(doc, first)) {
        // No plain paragraph of this style was found in the story, so the style's own indents
        // serve.
        TParFormat own;
        style->GetFormats(nullptr, &own, 0);
        firstIndent = own[psFirstIndent];
        leftIndent = own[psLeftIndent];
      }
    }
    for (int32_t p = runStart; p <= runEnd; ++p) {
      formats.Set(p, psList, 0);
      formats.Set(p, psListLevel, 0);
      formats.Set(p, psFirstIndent, firstIndent);
      formats.Set(p, psLeftIndent, leftIndent);
    }
    i = j;
  }
  formats.Commit();
}

// The whole-paragraph ranges of the paragraphs, one range per paragraph.
// The candidate's paragraphs lie near the fragment's ranges.
bool LiesNear(const std::vector<int32_t>& pars, const TCompoundFragment& fragment) {
  if (pars.empty()) return false;
  for (int32_t r = 0; r < fragment.Count(); ++r) {
    const TDocRange& range = *fragment.GetRange(r);
    for (const int32_t p : pars)
      if (p >= range.Start.Par - 1 && p <= range.End.Par + 1) return true;
  }
  // Without contact the distance allowed depends on how the list is spread. A lone paragraph
  // reaches 10 paragraphs; a list with gaps reaches twice its average spacing, so paragraphs 10,
  // 14 and 18 give 2 * 8 / 2 = 8. A list without gaps keeps -1 and had to pass the first test.
  int64_t reach = -1;
  if (pars.size() == 1) {
    reach = 10;
  } else {
    bool gaps = false;
    for (size_t i = 1; i < pars.size(); ++i) gaps = gaps || pars[i] - pars[i - 1] > 1;
    if (gaps) reach = std::llrint(2.0 * (pars.back() - pars.front()) / static_cast<double>(pars.size() - 1));
  }
  if (reach < 0) return false;
  for (int32_t r = 0; r < fragment.Count(); ++r) {
    const TDocRange& range = *fragment.GetRange(r);
    for (const int32_t p : pars)
      for (const int32_t edge : {range.Start.Par, range.End.Par})
        if (std::llabs(static_cast<int64_t>(p) - edge) <= reach) return true;
  }
  return false;
}

bool ContinuesList(TDoc& doc, const TAutoList& candidate, const TAutoList& list, const TCompoundFragment& fragment,
                   bool headerFooter) {
  // The definitions must match and no style may use the candidate. A list without a numbered level
  // qualifies at any distance, because no count is carried on; in headers and footers distance
  // does not matter either.
  if (!candidate.SameAs(list, false) || IsListUsedByStyle(doc, candidate)) return false;
  if (candidate.HasNoNumberedLevel() || headerFooter) return true;
  return LiesNear(ListParagraphs(doc, candidate, lsBeforeHeadersFooters), fragment);
}

}  // namespace

bool IsListUsedByStyle(const TDoc& doc, const TAutoList& list) {
  const TStyleList& styles = doc.Styles();
  for (int32_t i = 0; i < styles.Count(); ++i)
    if (styles[i]->HasList() && static_cast<uint32_t>(styles[i]->ParFormat[psList]) == list.Handle) return true;
  return false;
}

// Two paragraphs without a list are not in the same list, although their slots are equal.
bool ParsInSameList(const TDoc& doc, int32_t a, int32_t b) {
  const TPar* first = doc.ParAt(a);
  const TPar* second = doc.ParAt(b);
  return first && second && first->Format[psList] != 0 && first->Format[psList] != kUndefined &&
         first->Format[psList] == second->Format[psList];
}

// Walks up to the story's start, passing lists with another definition, and returns the handle of
// the nearest equal one. 0 means there is none or the paragraph has no list.
int32_t PreviousEqualList(const TDoc& doc, int32_t par) {
  const auto listOf = [](const TPar* p) {
    return p && p->Format[psList] != 0 && IsDefined(p->Format[psList]) ? p->Format[psList] : 0;
  };
  const int32_t own = listOf(doc.ParAt(par));
  const TAutoList* list = own ? doc.ListOfHandle(static_cast<uint32_t>(own)) : nullptr;
  if (!list) return 0;
  for (int32_t p = par - 1; p >= doc.StoryStart(doc.StoryOfPar(par)); --p) {
    const int32_t other = listOf(doc.ParAt(p));
    if (other == 0 || other == own) continue;
    const TAutoList* candidate = doc.ListOfHandle(static_cast<uint32_t>(other));
    if (candidate && candidate->SameAs(*list, true)) return other;
  }
  return 0;
}

// A level that no paragraph of the list uses gives false: the flag keeps an empty comparison from
// counting as fully selected.
bool IsWholeListSelected(TDoc& doc, const TAutoList& list, int32_t level) {
  const std::vector<int32_t> selected = SelectedParagraphs(doc);
  bool any = false;
  for (const int32_t p : ListParagraphs(doc, list, lsWholeDocument)) {
    if (level != kAnyListLevel && doc.ParAt(p)->Format[psListLevel] != level) continue;
    if (!std::binary_search(selected.begin(), selected.end(), p)) return false;
    any = true;
  }
  return any;
}

void JoinPastedLists(TDoc& doc, const TDocRange* range) {
  TEditingState& state = EditingStateOf(doc);
  // The handles are taken out of the state before the work starts, so a later call does not join
  // the same lists again.
  const std::vector<uint32_t> pasted = std::move(state.PastedLists);
  state.PastedLists.clear();
  if (pasted.empty()) return;
  TCompoundFragment selection;
  selection.Assign(doc.Edit.Selection);
  const TDocPos caret = doc.Edit.Caret;
  TCompoundFragment postSelection;
  postSelection.Assign(GetPostActions(doc).Selection);
  for (const uint32_t handle : pasted) {
    const TAutoList* list = doc.ListOfHandle(handle);
    if (!list) continue;
    std::vector<int32_t> pars = ListParagraphs(doc, *list, lsWholeDocument);
    if (range)
      pars.erase(std::remove_if(pars.begin(), pars.end(), [&](int32_t p) { return p < range->Start.Par || p > range->End.Par; }),
                 pars.end());
    if (pars.empty()) continue;
    TCompoundFragment fragment;
    WholeParagraphRanges(doc, pars, fragment);
    // The pasted handles are excluded, so two lists that came in one paste are not joined to each
    // other but to a list that was there before.
    TAutoList* continued = FindContinuedList(doc, *list, fragment, &pasted);
    if (!continued) continue;
    // ApplyListToSelection reads the selection for its paragraphs and the caret for the story
    // whose indents it follows, so both are pointed at the pasted paragraphs. It also overwrites
    // the post-action selection, hence the copy restored below.
    doc.Edit.Selection.Assign(fragment);
    doc.Edit.Caret = fragment.GetRange(0)->Start;
    ApplyListToSelection(doc, *continued);
  }
  doc.Edit.Selection.Assign(selection);
  doc.Edit.Caret = caret;
  GetPostActions(doc).Selection.Assign(postSelection);
}

// Matches by address, so the list must be the document's own object and not a copy. The result
// ascends and is a snapshot: edits made afterwards do not show in it.
std::vector<int32_t> ListParagraphs(TDoc& doc, const TAutoList& list, TListScope scope) {
  int32_t from = 0, to = doc.ParCount();
  if (scope == lsHeadersFooters) {
    from = doc.StoryStart(stHeadersFooters);
    to = from + doc.StoryCount(stHeadersFooters);
  } else if (scope == lsBeforeHeadersFooters) {
    to = doc.StoryStart(stHeadersFooters);
  }
  std::vector<int32_t> pars;
  for (int32_t p = from; p < to; ++p)
    if (ListOfPar(doc, *doc.ParAt(p)) == &list) pars.push_back(p);
  return pars;
}

void ApplyListToSelection(TDoc& doc, TAutoList& list) {
  const std::vector<int32_t> selected = SelectedParagraphs(doc);
  if (selected.empty()) return;
  // Empty paragraphs outside lists are passed over when there is text in the selection, so blank
  // lines between items get no number; a selection of nothing but empty paragraphs does get
  // numbers.
  const bool allEmpty = std::all_of(selected.begin(), selected.end(), [&](int32_t p) { return doc.ParAt(p)->CharCount() <= 1; });
  std::vector<int32_t> pars;
  std::map<int32_t, int32_t> levels;
  for (const int32_t p : selected) {
    const TPar& par = *doc.ParAt(p);
    if (StyleHasList(doc, par)) continue;
    if (par.CharCount() <= 1 && !allEmpty && par.Format[psList] == 0) continue;
    pars.push_back(p);
    levels[p] = par.Format[psList] != 0 && IsDefined(par.Format[psListLevel]) ? std::clamp(par.Format[psListLevel], 0, 8) : 0;
  }
  if (pars.empty()) return;
  if (list.IsSingleLevel()) {
    for (auto& [p, level] : levels) level = 0;
  } else {
    // Paragraphs outside lists take the levels of their indents' ranks.
    std::set<int32_t> indents;
    // First-line plus left indent is where the first line begins. Distinct sums of 0, 360 and 720
    // become levels 0, 1 and 2. With one common sum, or more than eight, these paragraphs stay at
    // level 0.
    for (const int32_t p : pars)
      if (doc.ParAt(p)->Format[psList] == 0)
        indents.insert(doc.ParAt(p)->Format[psFirstIndent] + doc.ParAt(p)->Format[psLeftIndent]);
    if (indents.size() >= 2 && indents.size() <= 8)
      for (const int32_t p : pars)
        if (doc.ParAt(p)->Format[psList] == 0) {
          const int32_t indent = doc.ParAt(p)->Format[psFirstIndent] + doc.ParAt(p)->Format[psLeftIndent];
          levels[p] = static_cast<int32_t>(std::distance(indents.begin(), indents.find(indent)));
        }
  }
  // The markers go after the levels are settled and before the formats are set. The deletions stay
  // inside paragraphs, so pars and levels still name the right ones.
  RemoveTypedMarkers(doc, pars);
  std::map<int32_t, std::pair<int32_t, int32_t>> levelIndents;
  // Read before the commit, so the paragraphs about to join do not take part in the comparison in
  // SharedIndents.
  for (const auto& [p, level] : levels)
    if (!levelIndents.count(level)) LevelIndents(doc, list, level, levelIndents[level].first, levelIndents[level].second);
  TListFormats formats(doc);
  for (const int32_t p : pars) {
    const int32_t level = levels[p];
    formats.Set(p, psList, static_cast<int32_t>(list.Handle));
    formats.Set(p, psListLevel, level);
    formats.Set(p, psFirstIndent, levelIndents[level].first);
    formats.Set(p, psLeftIndent, levelIndents[level].second);
  }
  formats.Commit();
  GetPostActions(doc).Selection.Assign(doc.Edit.Selection);
  GetPostActions(doc).Caret = doc.Edit.Caret;
}

void RemoveListFormat(TDoc& doc) {
  RemoveListFormatOf(doc, SelectedParagraphs(doc), false);
  GetPostActions(doc).Selection.Assign(doc.Edit.Selection);
  GetPostActions(doc).Caret = doc.Edit.Caret;
}

void DeleteListDefinition(TDoc& doc, TAutoList& list, bool keepIndents) {
  if (IsListUsedByStyle(doc, list)) {
    // The styles must be cleared first, because RemoveListFormatOf skips paragraphs whose style
    // carries a list. The slots are reset in a full copy of the style list, which FormatStyleList
    // then takes over as one change.
    auto info = std::make_unique<TFormatStyleListInfo>();
    info->Styles = std::make_unique<TStyleList>(&doc);
    info->Styles->Assign(doc.Styles());
    for (int32_t i = 0; i < info->Styles->Count(); ++i) {
      TStyle& style = *(*info->Styles)[i];
      if (style.HasList() && static_cast<uint32_t>(style.ParFormat[psList]) == list.Handle) {
        style.ParFormat[psList] = 0;
        style.ParFormat[psListLevel] = 0;
      }
    }
    const TCompoundFragment none;
    FormatStyleList(doc, none, nullptr, std::move(info));
  }
  TCompoundFragment selection;
  selection.Assign(doc.Edit.Selection);
  const TDocPos caret = doc.Edit.Caret;
  std::vector<int32_t> first;
  // RemoveListFormatOf bounds its search by the caret's story, so headers and footers get a pass
  // of their own with the caret set to its first paragraph. They come first, so a list used in
  // both places leaves the final caret at a header or footer paragraph.
  for (const TListScope scope : {lsHeadersFooters, lsBeforeHeadersFooters}) {
    const std::vector<int32_t> pars = ListParagraphs(doc, list, scope);
    if (pars.empty()) continue;
    if (first.empty()) first = pars;
    doc.Edit.Caret = TDocPos{pars.front(), 0, 0, 0};
    RemoveListFormatOf(doc, pars, keepIndents);
  }
  doc.Edit.Selection.Assign(selection);
  doc.Edit.Caret = caret;
  GetPostActions(doc).Selection.Assign(selection);
  GetPostActions(doc).Caret = first.empty() ? caret : TDocPos{first.front(), 0, 0, 0};
}

// formats and attrs must have room for kListLevels entries. The first paragraph found at a level
// fills that level's entry, and later ones turn the slots that differ to undefined. What stays
// defined is what the level's paragraphs agree on.
void GetListLevelFormats(TDoc& doc, const TAutoList& list, TParFormat formats[], TCharFormat attrs[]) {
  bool seen[kListLevels] = {};
  for (int k = 0; k < kListLevels; ++k) {
    ClearParaFormat(formats[k]);
    ClearCharFormat(attrs[k]);
  }
  for (const int32_t p : ListParagraphs(doc, list, lsWholeDocument)) {
    const TPar& par = *doc.ParAt(p);
    const int32_t level = list.IsSingleLevel() ? 0 : std::clamp(par.Format[psListLevel], 0, kListLevels - 1);
    TCharFormat end;
    // The attributes at the stream's end are those of the paragraph mark. Slots that match the
    // whole text are dropped: with text in size 20 and a mark in size 24, both bold, the size of
    // 24 stays and bold does not.
    par.AttrsAtOffset(par.Stream.Size(), end);
    TCharFormat common;
    GetCommonCharAttrs(doc, TDocRange{TDocPos{p, 0, 0, 0}, TDocPos{p, std::max(par.CharCount() - 1, 0), 0, 0}}, common);
    for (int slot = 0; slot < kCharSlotCount; ++slot)
      if (end[slot] == common[slot]) end[slot] = kUndefined;
    TParFormat format = par.Format;
    format[psStyle] = format[psList] = format[psListLevel] = kUndefined;
    if (!seen[level]) {
      formats[level] = format;
      attrs[level] = end;
      seen[level] = true;
      continue;
    }
    for (int slot = 0; slot < kParSlotCount; ++slot)
      if (formats[level][slot] != format[slot]) formats[level][slot] = kUndefined;
    for (int slot = 0; slot < kCharSlotCount; ++slot)
      if (attrs[level][slot] != end[slot]) attrs[level][slot] = kUndefined;
  }
}

void ApplyListCopy(TDoc& doc, TAutoList& list) {
  TParFormat formats[kListLevels];
  TCharFormat attrs[kListLevels];
  // Read before ApplyListToSelection, which may move paragraphs of the original into the copy.
  GetListLevelFormats(doc, list, formats, attrs);
  TAutoList& copy = *doc.NewList();
  copy.AssignForDoc(list, doc);
  ApplyListToSelection(doc, copy);
  const int32_t levels = copy.CountedLevels();
  // Runs after the list is applied, so the paragraph formats taken from the original follow the
  // indents just set. The copy is new, so scanning the whole document finds the paragraphs just
  // put into it.
  for (int32_t level = 0; level < levels; ++level) {
    TCompoundFragment marks;
    for (const int32_t p : ListParagraphs(doc, copy, lsWholeDocument)) {
      const TPar& par = *doc.ParAt(p);
      if (!copy.IsSingleLevel() && par.Format[psListLevel] != level) continue;
      TDocRange mark;
      // The mark is the paragraph's last character: with 12 characters the range runs from 11 to
      // 12. The character attributes thus go to the mark and not to the text.
      MakeDocRange(p, par.CharCount() - 1, p, par.CharCount(), mark);
      marks.Insert(marks.Count(), mark);
    }
    if (marks.Count() == 0) continue;
    FormatParagraphs(doc, marks, nullptr, formats[level]);
    for (int32_t r = 0; r < marks.Count(); ++r) RecordFontFormat(doc, *marks.GetRange(r), attrs[level]);
  }
}

void ConvertListToText(TDoc& doc, TAutoList& list) {
  const std::vector<int32_t> pars = ListParagraphs(doc, list, lsWholeDocument);
  TDocPos caret = doc.Edit.Caret;
  for (auto it = pars.rbegin(); it != pars.rend(); ++it) {
    TPar& par = *doc.ParAt(*it);
    if (!par.ListLabel() || par.ListLabel()->CharCount() == 0) continue;
    const TPar& label = *par.ListLabel();
    TMemory stream;
    // A full set of default attributes goes first, so the number does not pick up the look of the
    // text at the insertion point.
    for (int slot = 0; slot < kCharSlotCount; ++slot) AppendControlRecord(stream, static_cast<uint8_t>(slot), DefaultCharAttrs[slot]);
    TStreamWalker walker(label.Stream);
    TStreamItem item;
    while (walker.Next(item)) {
      if (item.Kind == TStreamItemKind::Record && item.Code == rcPicture) {
        TDocPicture* picture = PictureFromHandle(static_cast<uint32_t>(item.Value));
        if (!picture) continue;
        // The picture is cloned so the text gets an object of its own instead of sharing the
        // list's; the clone takes the label's scale.
        TDocObject* copy = doc.CloneDocObject(*picture);
        copy->HScale = label.PictureBulletScaleX();
        copy->VScale = label.PictureBulletScaleY();
        AppendControlRecord(stream, rcPicture, static_cast<int32_t>(copy->Handle));
        continue;
      }
      stream.Append(label.Stream.Data() + item.Offset, item.Length);
    }
    // The text after the number keeps the attributes it had.
    TCharFormat there;
    GetCharAttrsAt(doc, TDocPos{*it, 0, 0, 0}, there);
    for (int slot = 0; slot < kCharSlotCount; ++slot) AppendControlRecord(stream, static_cast<uint8_t>(slot), there[slot]);
    const int32_t length = label.CharCount();
    InsertStream(doc, stream.Data(), stream.Size(), TDocPos{*it, 0, 0, 0}, 0, doc.StoryOfPar(*it), idTrailingAttrs);
    // The caret stays with its text: at character 5, a label of 3 characters moves it to 8.
    if (caret.Par == *it) caret.Char += length;
  }
  doc.Edit.Caret = caret;
  doc.Edit.Selection.Clear();
  // Comes after the loop because the labels read there belong to the list. Indents are kept, so
  // the paragraphs stay where the list had put them.
  DeleteListDefinition(doc, list, true);
  GetPostActions(doc).Selection.Clear();
  GetPostActions(doc).Caret = caret;
}

bool ChangeListNumberSize(TDoc& doc, bool grow, bool apply) {
  // Collecting levels in a set makes one change per list and level, however many of its paragraphs
  // are selected. With apply false the function reports whether a change is possible and makes
  // none.
  std::map<TAutoList*, std::set<int32_t>> marked;
  for (const int32_t p : SelectedParagraphs(doc)) {
    const TPar& par = *doc.ParAt(p);
    if (TAutoList* list = ListOfPar(doc, par))
      marked[list].insert(list->IsSingleLevel() ? 0 : std::clamp(par.Format[psListLevel], 0, kListLevels - 1));
  }
  bool changed = false;
  for (const auto& [list, levels] : marked) {
    for (const int32_t level : levels) {
      int32_t size = list->Levels[level].CharFormat[csSize];
      if (!IsDefined(size)) {
        // The level has no size of its own, so the paragraph marks supply one: the largest when
        // growing, the smallest when shrinking.
        for (const int32_t p : ListParagraphs(doc, *list, lsWholeDocument)) {
          const TPar& par = *doc.ParAt(p);
          if (!list->IsSingleLevel() && par.Format[psListLevel] != level) continue;
          TCharFormat end;
          par.AttrsAtOffset(par.Stream.Size(), end);
          if (!IsDefined(size) || (grow ? end[csSize] > size : end[csSize] < size)) size = end[csSize];
        }
      }
      if (!IsDefined(size)) continue;
      // The step is 15 percent, cut to a whole number, and at least 4. Size 20 gives 3, raised to
      // 4, and so 24 or 16; size 40 gives 6, and so 46 or 34. At the limits 2000 and 2 nothing
      // changes and no record is made.
      const int32_t step = std::max(size * 15 / 100, 4);
      const int32_t resized = grow ? std::min(size + step, 2000) : std::max(size - step, 2);
      if (resized == size) continue;
      changed = true;
      if (!apply) continue;
      TCharFormat attrs = list->Levels[level].CharFormat;
      attrs[csSize] = resized;
      auto record = std::make_unique<TFormatListLevelOperation>(doc, *list, level, attrs);
      record->Undo();
      AddSubOperation(doc, std::move(record));
    }
  }
  if (changed && apply) KeepCaretAndSelection(doc);
  return changed;
}

void FormatAutoList(TDoc& doc, TAutoList& list, const TAutoList& definition) {
  auto saved = std::make_unique<TAutoList>();
  saved->AssignForDoc(definition, doc);
  // Taken before the record is carried out, as the comparison below needs the previous type and
  // indents.
  TAutoList old;
  old.Assign(list);
  auto record = std::make_unique<TFormatAutoListOperation>(doc, list, std::move(saved));
  record->Undo();
  AddSubOperation(doc, std::move(record));
  // The list again for its paragraphs; levels whose indents changed bring them along.
  TCompoundFragment selection;
  selection.Assign(doc.Edit.Selection);
  const TDocPos caret = doc.Edit.Caret;
  const std::vector<int32_t> pars = ListParagraphs(doc, list, lsWholeDocument);
  TListFormats formats(doc);
  for (const int32_t p : pars) {
    const TPar& par = *doc.ParAt(p);
    const int32_t level = list.IsSingleLevel() ? 0 : std::clamp(par.Format[psListLevel], 0, kListLevels - 1);
    const TParFormat& now = list.Level(level).ParFormat;
    const TParFormat& before = old.Level(level).ParFormat;
    // With the type and the level's two indents unchanged, the paragraph is left alone and indents
    // set by hand survive.
    if (old.Type == list.Type && now[psFirstIndent] == before[psFirstIndent] && now[psLeftIndent] == before[psLeftIndent])
      continue;
    formats.Set(p, psFirstIndent, now[psFirstIndent]);
    formats.Set(p, psLeftIndent, now[psLeftIndent]);
    if (list.IsSingleLevel()) formats.Set(p, psListLevel, 0);
  }
  formats.Commit();
  doc.Edit.Selection.Assign(selection);
  doc.Edit.Caret = caret;
  GetPostActions(doc).Selection.Assign(selection);
  GetPostActions(doc).Caret = caret;
}

void ChangeListLevel(TDoc& doc, const TCompoundFragment& fragment, int32_t mode) {
  const int32_t step = mode == 6 ? -1 : 1;
  TListFormats formats(doc);
  std::vector<std::pair<int32_t, int32_t>> styled;  // paragraph, style to apply
  for (const int32_t p : ParagraphsOf(doc, fragment)) {
    const TPar& par = *doc.ParAt(p);
    TAutoList* list = ListOfPar(doc, par);
    if (!list || list->IsSingleLevel()) continue;
    const int32_t level = std::clamp(par.Format[psListLevel], 0, kListLevels - 1);
    const int32_t target = level + step;
    // A paragraph at either end of the range stays while the others move, so promoting levels 0
    // and 1 together gives 0 and 0.
    if (target < 0 || target >= kListLevels) continue;
    if (const TStyle* style = StyleOfPar(doc, par); style && style->HasList()) {
      // The level of such a paragraph belongs to its style, so it moves by taking the style tied
      // to the same list one level on. Without such a style it stays put.
      const int32_t other = doc.Styles().IndexOfListLevel(list->Handle, style->ParFormat[psListLevel] + step);
      if (other >= 0) styled.emplace_back(p, other);
      continue;
    }
    int32_t first = 0, left = 0;
    if (!SharedIndents(doc, *list, target, doc.StoryOfPar(p), first, left)) {
      first = list->Levels[target].ParFormat[psFirstIndent];
      left = list->Levels[target].ParFormat[psLeftIndent];
    }
    formats.Set(p, psListLevel, target);
    formats.Set(p, psFirstIndent, first);
    formats.Set(p, psLeftIndent, left);
  }
  formats.Commit();
  // Applied after the loop, since giving a paragraph a style changes the document that the loop
  // reads.
  for (const auto& [p, style] : styled) {
    TDocRange range;
    MakeDocRange(p, 0, p, doc.ParAt(p)->CharCount(), range);
    const TCompoundFragment none;
    ApplyStyle(doc, none, &range, nullptr, nullptr, true, style);
  }
}

TAutoList* FindContinuedList(TDoc& doc, const TAutoList& list, const TCompoundFragment& given,
                             const std::vector<uint32_t>* excluded) {
  TCompoundFragment fragment;
  if (given.IsEmpty() && doc.Edit.HasSelection())
    WholeParagraphRanges(doc, ParagraphsOf(doc, doc.Edit.Selection), fragment);
  else
    WholeParagraphRanges(doc, ParagraphsOf(doc, given), fragment);
  if (fragment.Count() == 0) return nullptr;
  const TDocRange& last = *fragment.LastRange();
  const int32_t story = doc.StoryOfPar(last.Start.Par);
  const bool headerFooter = story == stHeadersFooters;
  int32_t from = doc.StoryStart(story), to = from + doc.StoryCount(story) - 1;
  // While a header or footer is being edited the search is held to its paragraphs, so it cannot
  // pick up a list from another one in the same story.
  if (headerFooter && doc.EditedHeaderFooter) {
    from = doc.EditedHeaderFooter->Start.Par;
    to = doc.EditedHeaderFooter->End.Par;
  }
  const std::vector<int32_t> own = ParagraphsOf(doc, fragment);
  auto inFragment = [&](int32_t p) { return std::binary_search(own.begin(), own.end(), p); };
  // ContinuesList scans styles and paragraphs, so its answer is kept per list; a long list nearby
  // would otherwise be judged again for each of its paragraphs.
  std::map<const TAutoList*, bool> answers;
  auto candidate = [&](int32_t p) -> TAutoList* {
    if (inFragment(p)) return nullptr;
    TAutoList* other = ListOfPar(doc, *doc.ParAt(p));
    if (!other || other == &list) return nullptr;
    if (excluded && std::find(excluded->begin(), excluded->end(), other->Handle) != excluded->end()) return nullptr;
    auto known = answers.find(other);
    if (known == answers.end()) known = answers.emplace(other, ContinuesList(doc, *other, list, fragment, headerFooter)).first;
    return known->second ? other : nullptr;
  };
  // Upward first and nearest first, so a list before the fragment is preferred to one after it.
  // The search starts at the fragment's last range, and paragraphs of its other ranges are passed
  // over.
  for (int32_t p = last.Start.Par - 1; p >= from; --p)
    if (TAutoList* found = candidate(p)) return found;
  for (int32_t p = last.End.Par + 1; p <= to; ++p)
    if (TAutoList* found = candidate(p)) return found;
  return nullptr;
}

bool CanFormatListDirectly(TDoc& doc) {
  const TPar* par = doc.ParAt(doc.Edit.Caret.Par);
  const TStyle* style = par ? StyleOfPar(doc, *par) : nullptr;
  if (!style || !style->HasList()) return true;
  const std::string_view message =
      "The list format of the selected paragraphs is style-controlled. Direct formatting cannot be used to override "
      "style-controlled list formatting.\r\rIf you want to change the list formatting characteristics of the selected "
      "paragraphs, please open the \"Format | Style...\" dialog, select the associated \"%s\" style, click \"Modify > "
      "List\", and adjust the list formatting characteristics of this style to your liking.\r\rWould you like to adjust "
      "the list formatting characteristics of the \"%s\" style right now?";
  if (ShowMessageDlg(FillInValues(message, {style->Name, style->Name}), mtConfirmation, mbYesNo) == mrYes)
    EditStyleListFormat(doc, style->Index());
  // False even when the user went on to edit the style, so the caller does not add direct
  // formatting on top of that change.
  return false;
}

void EditStyleListFormat(TDoc& doc, int32_t styleIndex) {
  const TStyle* style = doc.Styles().At(styleIndex);
  if (!style) return;
  // Starting level for the dialog: the style's own list level, else the place of a heading (the
  // third heading style gives 2), else a usable outline level, else 0.
  int32_t level = 0;
  if (style->HasList() && IsDefined(style->ParFormat[psListLevel]))
    level = style->ParFormat[psListLevel];
  else if (style->IsHeading())
    level = style->BuiltinId - bsHeading1;
  else if (IsDefined(style->ParFormat[psOutlineLevel]) && style->ParFormat[psOutlineLevel] < kListLevels)
    level = style->ParFormat[psOutlineLevel];
  // The dialog works on copies; the originals stay until OK.
  std::vector<std::unique_ptr<TAutoList>> copies;
  std::map<const TAutoList*, TAutoList*> originals;
  TListFormatRequest request;
  request.Caption = "\"" + style->Name + "\" Style - List Format";
  request.StyleName = style->Name;
  request.Lists = &copies;
  request.Level = std::clamp(level, 0, kListLevels - 1);
  for (int32_t i = 0; i < doc.ListCount(); ++i) {
    copies.push_back(std::make_unique<TAutoList>());
    copies.back()->Assign(*doc.ListAt(i));
    originals[copies.back().get()] = doc.ListAt(i);
    if (style->HasList() && static_cast<uint32_t>(style->ParFormat[psList]) == doc.ListAt(i)->Handle)
      request.Chosen = copies.back().get();
  }
  if (!EditingDialogs().EditListFormat(doc, request)) return;
  uint32_t handle = 0;
  if (request.Chosen) {
    const auto known = originals.find(request.Chosen);
    // An unedited choice uses the document's list again. A copy changed in the dialog, or a list
    // made there, becomes a new list, so paragraphs that use the old one keep their definition.
    if (known != originals.end() && known->second->SameAs(*request.Chosen, false)) {
      handle = known->second->Handle;
    } else {
      TAutoList& added = *doc.NewList();
      added.AssignForDoc(*request.Chosen, doc);
      handle = added.Handle;
    }
  }
  auto info = std::make_unique<TFormatStyleListInfo>();
  info->Styles = std::make_unique<TStyleList>(&doc);
  info->Styles->Assign(doc.Styles());
  TStyle& changed = *(*info->Styles)[styleIndex];
  changed.ParFormat[psList] = static_cast<int32_t>(handle);
  changed.ParFormat[psListLevel] = handle ? std::clamp(request.Level, 0, kListLevels - 1) : 0;
  // The style's paragraphs take its list and level.
  info->Reapply = [styleIndex, handle, level = changed.ParFormat[psListLevel]](TDoc& target, TFormatStyleListInfo&) {
    // The index, handle and level are captured by value, since the style record may outlive this
    // function's variables. Setting the slots through TListFormats makes one recorded change of
    // them.
    TListFormats formats(target);
    for (int32_t p = 0; p < target.ParCount(); ++p) {
      if (target.ParAt(p)->Format[psStyle] != styleIndex || target.IsRowEndPar(p)) continue;
      formats.Set(p, psList, static_cast<int32_t>(handle));
      formats.Set(p, psListLevel, level);
    }
    formats.Commit();
  };
  TFormatStyleListArgs args;
  args.Info = info.release();  // the action takes it over
  ExecuteCommand(doc, args);
}

// Binds the edit actions to the functions above and must run before one of these commands is
// executed. A null list or definition makes the action do nothing.
void RegisterListEditActions() {
  RegisterEditAction<TApplyListToSelectionArgs>([](TDoc& doc, TApplyListToSelectionArgs& a) {
    if (a.List) ApplyListToSelection(doc, *a.List);
  });
  RegisterEditAction<TRemoveListFormatArgs>([](TDoc& doc, TRemoveListFormatArgs&) { RemoveListFormat(doc); });
  RegisterEditAction<TDeleteListDefinitionArgs>([](TDoc& doc, TDeleteListDefinitionArgs& a) {
    if (a.List) DeleteListDefinition(doc, *a.List);
  });
  RegisterEditAction<TApplyListCopyArgs>([](TDoc& doc, TApplyListCopyArgs& a) {
    if (a.List) ApplyListCopy(doc, *a.List);
  });
  RegisterEditAction<TConvertListToTextArgs>([](TDoc& doc, TConvertListToTextArgs& a) {
    if (a.List) ConvertListToText(doc, *a.List);
  });
  RegisterEditAction<TChangeListNumberSizeArgs>(
      [](TDoc& doc, TChangeListNumberSizeArgs& a) { ChangeListNumberSize(doc, a.Grow != 0, true); });
  RegisterEditAction<TFormatAutoListArgs>([](TDoc& doc, TFormatAutoListArgs& a) {
    if (a.List && a.Definition) FormatAutoList(doc, *a.List, *a.Definition);
  });
}
