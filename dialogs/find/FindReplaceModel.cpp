/*
 * Carries out find next, replace, replace all and select all on the active document, and keeps the
 * state of the window behind them. A command first compiles its patterns, then settles the search
 * scope, scans with a matcher built for that one scan, and finally selects the hit or rewrites it.
 * While a scan runs, Busy holds off further commands and the host is asked whether the document
 * was closed; once it was, nothing of the document may be touched. ReplaceOccurrence depends on
 * the token positions of the scan just before it, so no other search may come between the two. The
 * scope moves from the selection to the remainder to the whole text as the user agrees to go on.
 */
#include "dialogs/find/FindReplaceModel.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "core/LangCompare.h"
#include "core/Memory.h"
#include "core/RichMessage.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocFlags.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "document/StyleList.h"
#include "document/view/DocView.h"
#include "editing/AttributeQueries.h"
#include "editing/CaretMoves.h"
#include "editing/Deleting.h"
#include "editing/EditFlags.h"
#include "editing/Formatting.h"
#include "editing/Operation.h"
#include "editing/Selection.h"
#include "editing/TextOperations.h"
#include "editing/TextQueries.h"
#include "editing/TextToStream.h"
#include "editing/Typing.h"
#include "editing/UndoHistory.h"
#include "platform/Collation.h"

namespace {

constexpr uint8_t kReplaceOperation = 23;
// The limit on ranges gathered by ReplaceAll in its select mode. The next hit ends the scan, and
// the same number goes into the message.
constexpr int32_t kMaxSelectedRanges = 32767;

const char16_t* kNoInstance = u"No (other) instance of the search item could be found.";

// Widening char by char is enough here, since std::to_string gives just ASCII digits and a minus
// sign.
WideString Number(int32_t value) {
  const std::string text = std::to_string(value);
  return WideString(text.begin(), text.end());
}

// Puts the number in place of the first %d; a pattern without one comes back unchanged. "Replaced
// %d occurrence(s)." with 3 gives "Replaced 3 occurrence(s)."
WideString Format1(const char16_t* pattern, int32_t value) {
  WideString out(pattern);
  const size_t at = out.find(u"%d");
  if (at != WideString::npos) out.replace(at, 2, Number(value));
  return out;
}

// A missing paragraph counts as 0 characters. The paragraph end is counted, so a position equal to
// the count lies behind the mark and count - 1 stands just before it.
int32_t CharCountOf(const TDoc& doc, int32_t par) {
  const TPar* p = doc.ParAt(par);
  return p ? p->CharCount() : 0;
}

// A position after an edit that deleted [from, to) and put text ending at insertEnd in its
// place.
TDocPos AdjustPos(TDocPos p, const TDocPos& from, const TDocPos& to, const TDocPos& insertEnd) {
  // Worked example: [(2,5), (4,3)) is replaced by text ending at (2,9). Position (2,1) stays.
  // Position (4,10) first becomes (2,5+7) = (2,12) through the deletion, then (2,9+7) = (2,16)
  // through the insertion. Position (6,1) moves up two paragraphs to (4,1).
  if (ComparePositions(p, from) < 0) return p;
  if (ComparePositions(p, to) < 0) {
    // A position inside the deleted text falls to its start, and the insertion step below then
    // carries it on to insertEnd.
    p = from;
  } else if (p.Par == to.Par) {
    p = TDocPos{from.Par, from.Char + (p.Char - to.Char), 0, 0};
  } else {
    p.Par -= to.Par - from.Par;
  }
  // The comparison includes from itself, so a position exactly at an insertion point moves behind
  // the new text. AdjustRange undoes this where a range ends there.
  if (p.Par == from.Par && p.Char >= from.Char)
    return TDocPos{insertEnd.Par, insertEnd.Char + (p.Char - from.Char), 0, 0};
  if (p.Par > from.Par) p.Par += insertEnd.Par - from.Par;
  return p;
}

// The attributes in force at a character, the stored ones.
TCharFormat AttrsAt(TDoc& doc, const TDocPos& pos) {
  TCharFormat attrs = DefaultCharAttrs;
  // The index is held to the last character, so a position behind the paragraph end reads the
  // attributes of the mark. Without the paragraph the defaults stay.
  if (const TPar* par = doc.ParAt(pos.Par)) par->CharAttrsAt(std::min(pos.Char, std::max(par->CharCount() - 1, 0)), attrs);
  return attrs;
}

// A piece of the found text as stored content: the attributes at its start, its characters and
// paragraph ends; range markers, pictures and objects are left out.
void PieceContent(TDoc& doc, const TDocRange& range, TMemory& out, int32_t& breaks) {
  breaks = 0;
  const TCharFormat start = AttrsAt(doc, range.Start);
  // The full set of attributes goes first, because the stream from the start offset on holds just
  // the changes that follow. Without it the copy would take its look from the place where it
  // lands.
  for (int slot = 0; slot < kCharSlotCount; ++slot) AppendControlRecord(out, static_cast<uint8_t>(slot), start[slot]);
  for (int32_t p = range.Start.Par; p <= range.End.Par; ++p) {
    const TPar* par = doc.ParAt(p);
    if (!par) break;
    const int32_t from = p == range.Start.Par ? par->CharToOffset(range.Start.Char) : 0;
    // An end at or behind the character count takes the stream to its last byte, paragraph end
    // included.
    const int32_t to = p == range.End.Par && range.End.Char < par->CharCount() ? par->CharToOffset(range.End.Char)
                                                                             : par->Stream.Size();
    TStreamWalker walker(par->Stream, from);
    TStreamItem item;
    while (walker.Position() < to && walker.Next(item)) {
      if (item.Kind == TStreamItemKind::Text) {
        // A text run can reach past the end of the range; it is cut at the end offset.
        const int32_t length = std::min(item.Length, to - item.Offset);
        out.Append(par->Stream.Data() + item.Offset, length);
        continue;
      }
      if (item.Kind != TStreamItemKind::Record) continue;
      const int code = CharCodeOfRecord(item.Code, item.Value);
      if (IsAttrCode(item.Code)) {
        AppendControlRecord(out, item.Code, item.Value);
      } else if (code >= 0 && IsParEndCharCode(static_cast<uint8_t>(code))) {
        // Whatever kind of paragraph end stood here, the copy gets a plain paragraph mark and a
        // piece end. The count has to agree with the ends written, since InsertStream is given it
        // along with the bytes.
        AppendControlRecord(out, rcSpecialChar, ccParMark);
        out.AppendByte(kPieceEnd);
        ++breaks;
      } else if (item.Code == rcSpecialChar || item.Code == rcWideChar) {
        AppendControlRecord(out, item.Code, item.Value);
      }
    }
  }
}

// The text a run of replacement characters inserts.
char16_t ReplacementUnit(uint16_t code) {
  // Turns pattern codes into the characters handed to InsertText; a code without an entry stands
  // for itself. The clipboard code does not come through here, as ReplaceOccurrence splits runs at
  // it.
  switch (code) {
    case fcParEnd: return 13;
    case fcColumnBreak: return 15;
    case fcLineBreak: return 11;
    case fcPageBreak: return 12;
    case fcTab: return 9;
    case fcNonBreakingSpace: return 160;
    case fcNonBreakingHyphen: return 16;
    case fcEmDash: return 151;
    case fcEnDash: return 150;
    case fcOptionalHyphen: return 31;
    case fcEnSpace: return 8194;
    case fcEmSpace: return 8195;
    case fcQuarterEmSpace: return 8197;
    default: return static_cast<char16_t>(code);
  }
}

// A piece of the found text: where it stands in the document, where its placed copy is.
struct TPiece {
  // Compared by address with the token a group reference leads to, which is how a reference finds
  // its piece.
  TToken* Token = nullptr;
  TDocRange Range{};
  TDocRange Moved{};
  // Set by the first reference that places the piece. From then on Moved tells where the placed
  // text is, and further references copy from there.
  bool Used = false;
  bool Kept = false;  // left where it was, as part of the result
};

// A range after an edit: a pure insertion at its end leaves it as it is.
TDocRange AdjustRange(const TDocRange& range, const TDocPos& from, const TDocPos& to, const TDocPos& insertEnd) {
  // Take the range (0,2) to (0,5) and three characters inserted at (0,5): AdjustPos moves the end
  // to (0,8), and the next line puts it back to (0,5). So a piece does not swallow text inserted
  // right behind it, while a piece that starts at the insertion point is pushed along whole.
  TDocRange out{AdjustPos(range.Start, from, to, insertEnd), AdjustPos(range.End, from, to, insertEnd)};
  if (SamePosition(from, to) && SamePosition(range.End, from)) out.End = range.End;
  // An empty range at the insertion point stays put as a whole; otherwise its start would end up
  // behind its restored end.
  if (SamePosition(from, to) && SamePosition(range.Start, from) && SamePosition(range.End, from)) out = range;
  return out;
}

}  // namespace

TFindReplaceModel::TFindReplaceModel(IFindReplaceHost& host, TFindPatterns& patterns)
    : FHost(host), FPatterns(patterns) {}

// ---- histories and options

void TFindReplaceModel::AddToHistory(std::vector<WideString>& history, const WideString& text, int32_t keep,
                                     bool starting) {
  if (text.empty()) return;
  // Entries count as equal by the same case rule as the search: without the exact option "Cat" and
  // "cat" are one entry.
  const unsigned flags = (Options & foExact) ? kCompareStringSort : (kCompareStringSort | kCompareIgnoreCase);
  for (size_t i = 0; i < history.size(); ++i) {
    if (CompareStringLocale(TextLocale(), history[i], text, flags) == 0) {
      // The old spelling is kept and moved to the front, not the text just typed. The copy is
      // needed because erase destroys the element.
      const WideString existing = history[i];
      history.erase(history.begin() + static_cast<std::ptrdiff_t>(i));
      history.insert(history.begin(), existing);
      return;
    }
  }
  // Room is made before the insertion: with keep 3 and three entries, one is dropped and the list
  // is back at three. The lower bound of 1 also stops the loop from popping an empty list when
  // keep is 0 or negative.
  const size_t limit = static_cast<size_t>(std::max(1, keep));
  if (!starting)
    while (history.size() >= limit) history.pop_back();
  history.insert(history.begin(), text);
}

// State 0 has no format patterns: both are switched off and wiped. ValidateInput relies on this
// when it asks just for text in that state.
void TFindReplaceModel::SetMoreState(uint8_t state) {
  MoreState = state;
  if (state == 0) {
    SetFindFormatOn(false);
    SetReplaceFormatOn(false);
  }
}

// Switching off throws the pattern away, so switching on again starts from an empty one. An empty
// pattern that is on counts as no pattern in Find.
void TFindReplaceModel::SetFindFormatOn(bool on) {
  FindFormatOn = on;
  if (!on) FindFormat.Reset();
}

void TFindReplaceModel::SetReplaceFormatOn(bool on) {
  ReplaceFormatOn = on;
  if (!on) ReplaceFormat.Reset();
}

// Offers a text to search for: the selection if there is one, else the word at the caret. A
// selection has to be a single range within one paragraph and at most 64 characters long. With 65
// the result is empty, not cut short, and the word at the caret is not tried instead.
WideString TFindReplaceModel::TextForFindBox(TDoc& doc) {
  const TEditState& edit = doc.Edit;
  if (edit.HasSelection()) {
    if (edit.Selection.Count() != 1) return {};
    const TDocRange& range = *edit.Selection.GetRange(0);
    if (range.Start.Par != range.End.Par) return {};
    const WideString text = GetRangeTextForFind(doc, range, false);
    return text.size() <= 64 ? text : WideString();
  }
  TDocSpan span;
  GetWordAt(doc, edit.Caret, span);
  if (span.Count <= 0) return {};
  TDocRange range;
  SpanToRange(span, range);
  return GetRangeTextForFind(doc, range, false);
}

// ---- validation

bool TFindReplaceModel::ValidateInput(bool silent) {
  // An empty text is acceptable when a format pattern has something in it; the search then looks
  // for formatting alone.
  const bool formatOnly = FindText.empty() && FindFormatOn && !FindFormat.IsEmpty();
  WideString message;
  if (FindText.empty() && !formatOnly) {
    if (MoreState == 0)
      message = u"Please specify text to find.";
    else if (!FindFormatOn)
      message = u"Please either specify text to find, or check \"Format\" below the \"Find\" box and specify a format "
                u"pattern to search for.";
    else
      message = u"Please either specify text to find, or use the buttons below the \"Find\" box to specify a format "
                u"pattern to search for.";
  } else {
    // For a format search a pattern is made up, chosen by whether the format has a paragraph part.
    // It is compiled with wildcards on whatever the user's option says.
    const bool compiled = formatOnly
                              ? FPatterns.CompileFind(TFindPatterns::AutomaticPatternText(FindFormat.HasParPart()), true,
                                                      WholeWords(), true)
                              : FPatterns.CompileFind(FindText, Wildcards(), WholeWords());
    if (compiled) return true;
    message = u"The \"Find what\" pattern is invalid.";
    if (!FPatterns.ErrorDetail.empty()) message += u"\r\r" + RichLiteral(FPatterns.ErrorDetail);
  }
  // The silent flag holds back the message alone; the focus still moves to the box.
  FHost.FocusPatternBox(true);
  if (!silent) FHost.ShowInformation(message);
  return false;
}

// Needs a find pattern compiled by ValidateInput first, since the group references of the
// replacement point into it. ReplaceOccurrence later reads the Referenced marks to tell which
// pieces of the found text must survive until they are placed.
bool TFindReplaceModel::ValidateReplace() {
  if (FPatterns.CompileReplace(ReplaceText, Wildcards())) {
    FPatterns.MarkReferences();
    return true;
  }
  FHost.FocusPatternBox(false);
  WideString message = u"The \"Replace with\" pattern is invalid.";
  if (!FPatterns.ErrorDetail.empty()) message += u"\r\r" + RichLiteral(FPatterns.ErrorDetail);
  FHost.ShowInformation(message);
  return false;
}

// ---- scope

uint8_t TFindReplaceModel::SelectionScopeKind(TDoc& doc) {
  TEditState& edit = doc.Edit;
  // A scope already chosen stays in force, so a search through a selection goes on there although
  // each hit replaces the selection itself.
  if (edit.SearchScopeKind != sskWhole) return edit.SearchScopeKind;
  // A selection made by a find is a hit, not a wish to search inside it.
  if (!edit.HasSelection() || edit.SelectionIsFound) return sskWhole;
  TDocRange stories;
  GetTextStoriesRange(doc, stories);
  if (edit.Selection.Count() == 1) {
    const TDocRange& range = *edit.Selection.GetRange(0);
    if (SameRange(range, stories)) return sskWhole;
    if (range.Start.Par != range.End.Par) return sskSelection;
    const WideString text = GetRangeTextForFind(doc, range, false);
    int32_t words = 0;
    bool inWord = false;
    for (char16_t c : text) {
      const bool blank = c == u' ' || c == u'\t' || c == 160;
      // A word is counted where a blank, or the start, is followed by a non-blank, so double
      // spaces add nothing.
      if (!blank && !inWord) ++words;
      inWord = !blank;
    }
    // Within one paragraph a selection becomes the scope from 128 characters or from six words on.
    // "one two three four five six" is searched in; "one two" is taken as text the user merely has
    // selected. A long selection equal to the find text is left out too, as it is what is being
    // looked for.
    if ((range.End.Char - range.Start.Char >= 128 || words > 5) && text != FindText) return sskSelection;
    return sskWhole;
  }
  return sskSelection;
}

// Tells whether the user may choose between the selection and the whole text. One unfit range
// refuses the choice for the whole selection: a range of at most one character, or a part of a
// word. Ranges that cross paragraphs or have 128 characters or more pass unchecked.
bool TFindReplaceModel::SelectionQualifiesForChoice(TDoc& doc) {
  const TCompoundFragment& selection = doc.Edit.Selection;
  if (!doc.Edit.HasSelection()) return false;
  for (int32_t k = 0; k < selection.Count(); ++k) {
    const TDocRange& range = *selection.GetRange(k);
    if (range.Start.Par != range.End.Par || range.End.Char - range.Start.Char >= 128) continue;
    if (range.End.Char - range.Start.Char <= 1) return false;
    // A proper part of one word: the word found at its second character holds it.
    TDocSpan word;
    // With a word at characters 10 to 17, a selection of 12 to 14 lies inside it and refuses the
    // choice. Selecting 10 to 17 exactly is the word itself and passes.
    GetWordAt(doc, TDocPos{range.Start.Par, range.Start.Char + 1, 0, 0}, word);
    if (word.Count > 0 && word.Pos.Par == range.Start.Par && word.Pos.Char <= range.Start.Char &&
        word.Pos.Char + word.Count >= range.End.Char &&
        (word.Pos.Char != range.Start.Char || word.Pos.Char + word.Count != range.End.Char))
      return false;
  }
  return true;
}

// Settles the scope before a search and places the caret to match. It can change both selection
// and caret, so callers save them first and read the starting position afterwards.
void TFindReplaceModel::UpdateSearchScope(TDoc& doc) {
  TEditState& edit = doc.Edit;
  uint8_t kind = SelectionScopeKind(doc);
  // The user's choice wins over the rule, except in the remainder, which AskWrapAround has set up
  // and where no choice is shown.
  if (ScopeChoiceShown && edit.SearchScopeKind != sskRemainder) kind = ScopeChoiceSelection ? sskSelection : sskWhole;
  const uint8_t old = edit.SearchScopeKind;
  TDocRange stories;
  GetTextStoriesRange(doc, stories);
  // Just the change from whole to selection copies the selection. Later calls must leave the
  // stored scope alone, because by then the selection is a hit inside it.
  if (kind == sskSelection && old == sskWhole) {
    edit.SearchScope.Assign(edit.Selection);
    edit.SearchScope.Normalize();
    TDocRange bounds;
    edit.SearchScope.GetBounds(bounds);
    TScopedFlag moving(doc, dfFindMoving);
    SetCaretPos(doc, Backward() ? bounds.End : bounds.Start, 0);
  } else if (kind == sskWhole) {
    edit.SearchScope.SetRange(stories.Start.Par, stories.Start.Char, stories.End.Par, stories.End.Char);
    // With the whole text selected, a forward FindNext would start at the end of the selection and
    // have nothing left to scan.
    if (edit.Selection.Count() == 1 && SameRange(*edit.Selection.GetRange(0), stories)) {
      TScopedFlag moving(doc, dfFindMoving);
      SetCaretPos(doc, stories.Start, cmDeselect);
    }
  }
  edit.SearchScopeKind = kind;
  UpdateScopeDisplay(&doc);
}

// Derives the label and the choice from the scope kind; without a document the kind counts as
// whole. ScopeChoiceShown and ScopeChoiceSelection are read back by UpdateSearchScope, so they are
// also input to the next search. The host is told last, when the new state is complete.
void TFindReplaceModel::UpdateScopeDisplay(TDoc* doc) {
  const uint8_t kind = doc ? doc->Edit.SearchScopeKind : static_cast<uint8_t>(sskWhole);
  const bool qualifies = doc && SelectionQualifiesForChoice(*doc);
  ScopeLabel.clear();
  ScopeChoiceShown = false;
  if (kind == sskSelection) {
    if (qualifies) {
      ScopeChoiceShown = true;
      ScopeChoiceSelection = true;
    } else {
      ScopeLabel = u"Searching selection";
    }
  } else if (kind == sskRemainder) {
    ScopeLabel = u"Searching document remainder";
  } else if (qualifies) {
    ScopeChoiceShown = true;
    ScopeChoiceSelection = false;
  }
  FHost.ScopeChanged();
}

// ---- searching

bool TFindReplaceModel::Find(TDoc& doc, const TDocPos& from, const TDocPos& origin, TFindResult& result,
                             int32_t progressTotal, bool showProgress) {
  TFindSearch search;
  search.Backward = Backward();
  search.Exact = (Options & foExact) != 0;
  // The matcher gets a pointer to the model's own pattern, which is fine as it lives just for this
  // call. An empty pattern is passed as none.
  search.Format = FindFormatOn && !FindFormat.IsEmpty() ? &FindFormat : nullptr;
  TPatternMatcher matcher(doc, FPatterns, search, &FHost);
  return matcher.FindOccurrence(from, origin, result, progressTotal, showProgress);
}

// Selects the hit and scrolls to it, with the document flagged as moved by a find.
void TFindReplaceModel::SelectFound(TDoc& doc, const TFindResult& result) {
  TScopedFlag moving(doc, dfFindMoving);
  SetSelection(doc, result.Start.Par, result.Start.Char, 0, result.End.Char, result.End.Par);
  MoveCaretByKey(doc, result.End, 2, 0);
  if (TDocView* view = FirstView(doc)) view->ScrollCaretIntoView(FHost.WindowVisible() ? 1 : 4);
  // Set after the moves, so that it stands whatever they do to it. SelectionScopeKind then does
  // not take the hit for a scope, and Replace scans from the remembered match.
  doc.Edit.SelectionIsFound = true;
}

// Puts the caret back where the search was begun. Replacements may have shortened the text since,
// so the mark is fitted in: (9,40) in a text whose last paragraph is 7 with 12 characters becomes
// (7,11). Without a mark nothing moves.
void TFindReplaceModel::ReturnToSearchStart(TDoc& doc) {
  TEditState& edit = doc.Edit;
  if (edit.SearchStart.Count() == 0 || edit.SearchStart.FirstRange()->Start.Par == kUndefined) return;
  TDocRange stories;
  GetTextStoriesRange(doc, stories);
  TDocPos pos = edit.SearchStart.FirstRange()->Start;
  pos.Par = std::clamp(pos.Par, stories.Start.Par, stories.End.Par);
  pos.Char = std::clamp(pos.Char, 0, std::max(CharCountOf(doc, pos.Par) - 1, 0));
  TScopedFlag moving(doc, dfFindMoving);
  SetCaretPos(doc, pos, cmDeselect);
  doc.RepaintViews();
}

// Asks whether to go on after a scan came to its end, and on yes widens the scope: selection to
// remainder, remainder to whole, whole to whole again. The caller sets the new start itself. On
// no, the view and selection are as they were before the question.
bool TFindReplaceModel::AskWrapAround(TDoc& doc) {
  TEditState& edit = doc.Edit;
  // A yes in the whole text raises the count. After sixteen of them the value is 16 and the next
  // call ends the search without asking.
  if (WrapCount > 15 || FHost.FindCancelled()) return false;
  TCompoundFragment selection;
  selection.Assign(edit.Selection);
  const TDocPos caret = edit.Caret;
  const bool found = edit.SelectionIsFound;
  const TCharFormat typing = edit.TypingAttrs;
  const TCharFormat current = edit.CurrentCharAttrs;
  TDocView* view = FirstView(doc);
  const int32_t scrollX = view ? view->ScrollX : 0;
  const int32_t scrollY = view ? view->ScrollY : 0;
  TDocRange stories;
  GetTextStoriesRange(doc, stories);
  // While the question is up the caret shows the end of the scope the search reached.
  {
    TDocRange scope = stories;
    if (edit.SearchScopeKind != sskWhole) edit.SearchScope.GetBounds(scope);
    const TDocPos end = Backward() ? scope.Start : scope.End;
    TScopedFlag moving(doc, dfFindMoving);
    MoveCaret(doc, end.Par, std::min(end.Char, std::max(CharCountOf(doc, end.Par) - 1, 0)), cmDeselect, 0);
  }
  const TPar* first = doc.ParAt(stories.Start.Par);
  // A single paragraph of at most two characters is too little to search again, so the answer is
  // no without a question.
  const bool ask = stories.End.Par > stories.Start.Par || (first && first->CharCount() > 2);
  bool yes = false;
  if (ask) {
    const bool headerFooter = doc.IsEditingHeaderFooter();
    if (edit.SearchScopeKind == sskSelection)
      yes = FHost.AskOptional(37, headerFooter ? u"Quillora has finished searching the selection.\rWould you like to "
                                                 u"search the remainder of the Header/Footer?"
                                               : u"Quillora has finished searching the selection.\rWould you like to "
                                                 u"search the remainder of this document?");
    else
      yes = FHost.AskOptional(19, headerFooter ? u"Quillora has reached one end of the Header/Footer.\rWould you like "
                                                 u"to relaunch searching from the other end of the Header/Footer?"
                                               : u"Quillora has reached one end of the document.\rWould you like to "
                                                 u"relaunch searching from the other end of this document?");
  }
  if (yes) {
    if (edit.SearchScopeKind == sskSelection) {
      TCompoundFragment rest;
      rest.SetRange(stories.Start.Par, stories.Start.Char, stories.End.Par, stories.End.Char);
      // The remainder is the whole text minus the scope searched so far, so it can lie on both
      // sides of the former selection.
      rest.Subtract(edit.SearchScope);
      edit.SearchScope.Assign(rest);
      edit.SearchScopeKind = sskRemainder;
    } else if (edit.SearchScopeKind == sskRemainder) {
      edit.SearchScopeKind = sskWhole;
      edit.SearchScope.SetRange(stories.Start.Par, stories.Start.Char, stories.End.Par, stories.End.Char);
    } else {
      ++WrapCount;
    }
  } else {
    TScopedFlag moving(doc, dfFindMoving);
    edit.Selection.Assign(selection);
    SetCaretPos(doc, caret, cmKeepAfterBreak);
    // The attributes and the found flag are written after the caret is placed, so the saved values
    // hold even if placing it changes them.
    edit.TypingAttrs = typing;
    edit.CurrentCharAttrs = current;
    edit.SelectionIsFound = found;
    if (view && (view->ScrollX != scrollX || view->ScrollY != scrollY)) view->ScrollTo(scrollX, scrollY);
    doc.RepaintViews();
  }
  UpdateScopeDisplay(&doc);
  return yes;
}

// Called after steps during which the document may have been closed. On true the caller has to
// return at once, without using its document reference; the search state is already wound up here.
// ReplaceAll passes the former visibility, because it hides the window.
bool TFindReplaceModel::EndedByClose(bool showWindow) {
  if (!FHost.SearchedDocumentClosed()) return false;
  FHost.EndSearch();
  Busy = false;
  if (showWindow) FHost.SetWindowVisible(true);
  return true;
}

void TFindReplaceModel::FindNext() {
  // The host can process messages in the middle of a scan, so the command may be given again while
  // one is running.
  if (Busy) return;
  TDoc* active = FHost.ActiveDocument();
  if (!active) return;
  TDoc& doc = *active;
  if (!ValidateInput(false)) return;
  TEditState& edit = doc.Edit;
  edit.MarkSearchStart();
  TCompoundFragment selection;
  // Saved before UpdateSearchScope, which may move the caret and change the selection.
  selection.Assign(edit.Selection);
  const TDocPos caret = edit.Caret;
  const bool wasFound = edit.SelectionIsFound;
  WrapCount = 0;
  AddToHistory(FindHistory, FindText, HistoryKeep);
  UpdateSearchScope(doc);
  Busy = true;
  FHost.BeginSearch();
  if (EndedByClose(false)) return;

  const bool backward = Backward();
  TDocRange stories;
  GetTextStoriesRange(doc, stories);
  // Read after the scope was decided, which drops a selection of the whole text.
  TDocPos start = edit.Caret;
  // The search goes on from the far side of the selection in its direction, so the present hit is
  // not found again.
  if (edit.HasSelection()) start = backward ? edit.Selection.FirstRange()->Start : edit.Selection.LastRange()->End;
  if (edit.HasSelection() && edit.Selection.Count() > 1) {
    TDocRange bounds;
    edit.Selection.GetBounds(bounds);
    start = backward ? bounds.Start : bounds.End;
  }
  const TDocPos origin = start;
  if (backward) {
    // Backward, the first position tried is one character before the origin. From (3,0) that is
    // the last character of paragraph 2.
    if (--start.Char < 0 && start.Par > 0) start = TDocPos{start.Par - 1, CharCountOf(doc, start.Par - 1) - 1, 0, 0};
  }
  TDocRange scope = stories;
  if (edit.SearchScopeKind != sskWhole) edit.SearchScope.GetBounds(scope);
  // Tells whether the scan starts at the edge of the scope and thus covers it completely. In the
  // whole text asking to wrap around would then bring nothing new.
  bool atEdge = backward ? ComparePositions(start, TDocPos{scope.End.Par, CharCountOf(doc, scope.End.Par) - 1, 0, 0}) >= 0
                         : ComparePositions(start, scope.Start) <= 0;
  TDocPos searchOrigin = origin;
  for (;;) {
    TFindResult result;
    const bool found = Find(doc, start, searchOrigin, result, 0, false);
    if (EndedByClose(false)) return;
    if (found) {
      SelectFound(doc, result);
      FHost.PlayFoundSound();
      break;
    }
    if ((!atEdge || edit.SearchScopeKind != sskWhole) && !FHost.FindCancelled() && AskWrapAround(doc)) {
      GetTextStoriesRange(doc, stories);
      start = backward ? TDocPos{stories.End.Par, CharCountOf(doc, stories.End.Par) - 1, 0, 0} : stories.Start;
      // The origin lies one behind the last character, since a backward match has to end before or
      // at it; with the same value as start the last character could not be found.
      searchOrigin = backward ? TDocPos{stories.End.Par, CharCountOf(doc, stories.End.Par), 0, 0} : stories.Start;
      // After a wrap into the remainder this is false, so one more question can lead on to the
      // whole text.
      atEdge = edit.SearchScopeKind == sskWhole;
      continue;
    }
    if (!wasFound && !selection.SameAs(edit.Selection)) {
      TScopedFlag moving(doc, dfFindMoving);
      edit.Selection.Assign(selection);
      edit.Caret = caret;
      doc.RepaintViews();
    }
    // Read before EndSearch, so the answer belongs to this search. After a cancel no message
    // follows.
    const bool cancelled = FHost.FindCancelled();
    ReturnToSearchStart(doc);
    if (!cancelled) {
      // The search is ended before the message box opens, and once more below for the other ways
      // out of the loop.
      FHost.EndSearch();
      FHost.ShowInformation(kNoInstance);
    }
    break;
  }
  FHost.EndSearch();
  Busy = false;
  // Set even if nothing was found: it records that a find was run, which RunFindCommand needs to
  // repeat it.
  FindDone = true;
  LastAction = faFind;
  UpdateScopeDisplay(&doc);
}

// Tells whether the range takes in the closing paragraph mark of its story, which must not be
// replaced. If the last paragraph has 10 characters, an end at 10 includes the mark and an end at
// 9 does not. The inNote result tells the caller which message fits.
bool TFindReplaceModel::HoldsStoryEnd(TDoc& doc, const TDocRange& range, bool& inNote) {
  inNote = false;
  const int32_t story = doc.StoryOfPar(range.Start.Par);
  if (story == stFootnotes || story == stEndnotes) {
    if (RangeHasNoteEnd(doc, range)) {
      inNote = true;
      return true;
    }
  }
  const int32_t last = doc.StoryEnd(doc.StoryOfPar(range.End.Par));
  return range.End.Par == last && range.End.Char >= CharCountOf(doc, last);
}

// Replaces the selection if it is an occurrence, then finds the next one. With some other text
// selected, the first call thus just finds and the second replaces.
void TFindReplaceModel::Replace() {
  if (Busy) return;
  TDoc* active = FHost.ActiveDocument();
  if (!active) return;
  TDoc& doc = *active;
  if (!ValidateInput(false) || !ValidateReplace()) return;
  TEditState& edit = doc.Edit;
  edit.MarkSearchStart();
  WrapCount = 0;
  AddToHistory(FindHistory, FindText, HistoryKeep);
  AddToHistory(ReplaceHistory, ReplaceText, HistoryKeep);
  if (edit.HasSelection() && edit.Selection.Count() == 1) {
    const TDocRange selected = *edit.Selection.GetRange(0);
    // The matched text can begin before the selected part when the pattern has context in front,
    // so after a find the scan starts at the remembered match.
    const TDocPos from = edit.SelectionIsFound ? edit.LastFindMatch.Start : selected.Start;
    TFindResult result;
    const bool backward = Backward();
    // The scan may go far when the selection is not an occurrence: input is held as in a search.
    Busy = true;
    FHost.BeginSearch();
    if (EndedByClose(false)) return;
    // The check has to run forward from the start of the match, and Find takes its direction from
    // Options. The bit is put back before the possible return below.
    if (backward) Options &= static_cast<uint8_t>(~foBackward);
    const bool found = Find(doc, from, from, result, 0, false);
    if (backward) Options |= foBackward;
    if (EndedByClose(false)) return;
    FHost.EndSearch();
    // Must be cleared before FindNext at the end, which does nothing while Busy is set.
    Busy = false;
    // The scan may have stopped at a later occurrence. Both ends must agree with the selection, or
    // the text is left alone.
    if (found && SamePosition(result.Start, selected.Start) && SamePosition(result.End, selected.End)) {
      bool inNote = false;
      if (!FormatOnlyReplace() && HoldsStoryEnd(doc, result.Start.Par >= 0 ? TDocRange{result.Start, result.End} : selected, inNote)) {
        FHost.ShowInformation(inNote ? u"This operation is not possible when the selection includes the last "
                                       u"paragraph mark of a footnote/endnote."
                                     : u"Sorry but the selected paragraph end marks cannot be replaced.");
      } else {
        TScopedFlag moving(doc, dfFindMoving);
        doc.BeginSensitiveOperation();
        auto operation = std::make_unique<TOperation>(doc, kReplaceOperation);
        BeginOperation(doc, operation.get());
        TDocRange done{};
        try {
          done = ReplaceOccurrence(doc, TDocRange{result.Start, result.End});
        } catch (...) {
          // Both brackets are closed in reverse order before the exception goes on, so the
          // document is not left inside an open operation.
          EndOperation(doc);
          doc.EndSensitiveOperation();
          throw;
        }
        EndOperation(doc);
        GetPostActions(doc).Caret = Backward() ? done.Start : done.End;
        // Without a window the caret is set directly and the operation is not committed; it is
        // dropped at the end of the block.
        if (doc.IsWindowless()) {
          doc.Edit.Caret = GetPostActions(doc).Caret;
          doc.Edit.PostActions.Reset();
        } else {
          RunPostActions(doc);
          CommitOperation(doc, std::move(operation));
        }
        doc.EndSensitiveOperation();
        // Backward, the next search starts before the replaced text.
        TScopedFlag moving2(doc, dfFindMoving);
        SetCaretPos(doc, Backward() ? done.Start : done.End, cmDeselect);
      }
    }
  }
  FindNext();
  ReplaceDone = true;
  LastAction = faReplace;
}

// Gives the number of paragraphs to cross, or 0 when a progress display is not worth it. A scope
// from paragraph 4 to 105 gives 101 and shows one; 4 to 104 gives 100 and yields 0, which
// ReplaceAll reads as no display.
void TFindReplaceModel::StartSearchProgress(TDoc& doc, int32_t& total) {
  TDocRange bounds;
  GetTextStoriesRange(doc, bounds);
  if (doc.Edit.SearchScopeKind != sskWhole) doc.Edit.SearchScope.GetBounds(bounds);
  total = bounds.End.Par - bounds.Start.Par;
  if (total > 100)
    FHost.StartProgress(total + 1, u"Searching... Press Esc to cancel.");
  else
    total = 0;
}

// Replaces or, with selectOnly, selects the occurrences in the scope. Replacing starts at the
// caret and works in passes: one scan to the end of the scope is one undo operation, and a yes to
// the wrap question opens the next. Selecting goes through the scope once from its edge, without
// questions or operations.
void TFindReplaceModel::ReplaceAll(bool selectOnly) {
  if (Busy) return;
  TDoc* active = FHost.ActiveDocument();
  if (!active) return;
  TDoc& doc = *active;
  if (!ValidateInput(false)) return;
  if (!selectOnly && !ValidateReplace()) return;
  TEditState& edit = doc.Edit;
  edit.MarkSearchStart();
  TCompoundFragment selection;
  selection.Assign(edit.Selection);
  const TDocPos caret = edit.Caret;
  UpdateSearchScope(doc);
  const bool wasVisible = FHost.WindowVisible();
  FHost.SetWindowVisible(false);
  Busy = true;
  FHost.BeginSearch();
  if (EndedByClose(wasVisible)) return;
  AddToHistory(FindHistory, FindText, HistoryKeep);
  // The depth is noted so that the three flags come off together at the end.
  const int32_t depth = doc.FlagStackDepth();
  doc.PushFlagOn(dfFindMoving);
  doc.PushFlagOn(dfNoSelectionRepaint);
  doc.PushFlagOn(dfHoldView);

  const bool backward = Backward();
  TDocRange stories;
  GetTextStoriesRange(doc, stories);
  TDocRange scope = stories;
  if (edit.SearchScopeKind != sskWhole) edit.SearchScope.GetBounds(scope);
  const TDocPos scopeLast{scope.End.Par, std::max(CharCountOf(doc, scope.End.Par) - 1, 0), 0, 0};
  // The start is read after the scope was decided: a selection of the whole text is dropped
  // there, with the caret put at the start.
  TDocPos pos;
  if (selectOnly)
    pos = backward ? scopeLast : scope.Start;
  else if (edit.HasSelection())
    pos = edit.Selection.FirstRange()->Start;
  else
    pos = edit.Caret;
  // Backward, the start is the end of the selection less one character, in place of the start read
  // above.
  if (!selectOnly && edit.HasSelection() && backward) {
    TDocRange bounds;
    edit.Selection.GetBounds(bounds);
    pos = bounds.End;
    if (--pos.Char < 0 && pos.Par > 0) pos = TDocPos{pos.Par - 1, CharCountOf(doc, pos.Par - 1) - 1, 0, 0};
  }
  bool atEdge = backward ? ComparePositions(pos, scopeLast) >= 0 : ComparePositions(pos, scope.Start) <= 0;
  // One behind the first position tried, so that the character at pos may itself be part of a
  // backward match.
  TDocPos origin = backward ? TDocPos{pos.Par, pos.Char + 1, 0, 0} : pos;

  if (!selectOnly) AddToHistory(ReplaceHistory, ReplaceText, HistoryKeep);
  std::unique_ptr<TOperation> operation;
  auto openOperation = [&] {
    doc.BeginSensitiveOperation();
    operation = std::make_unique<TOperation>(doc, kReplaceOperation);
    BeginOperation(doc, operation.get());
  };
  bool linkNext = false;
  // Ends the pass. Without a replacement, or without a window, the operation is dropped; otherwise
  // it goes to the undo history. The sensitive section is closed last, as it was opened first.
  auto closeOperation = [&](int32_t passCount) {
    EndOperation(doc);
    if (passCount == 0 || doc.IsWindowless()) {
      operation.reset();
      doc.Edit.PostActions.Reset();
    } else {
      operation->SaveFinalFieldResults();
      // The first pass committed stands alone; later ones are marked as linked to the one before.
      if (linkNext) operation->LinkedToPrevious = 1;
      GetPostActions(doc).Caret = doc.Edit.Caret;
      RunPostActions(doc);
      CommitOperation(doc, std::move(operation));
      linkNext = true;
    }
    doc.EndSensitiveOperation();
  };
  if (!selectOnly) openOperation();
  WrapCount = 0;
  int32_t total = 0, pass = 0;
  int32_t progressTotal = 0;
  StartSearchProgress(doc, progressTotal);
  TCompoundFragment chosen;
  chosen.SetCount(0);
  bool tooMany = false;
  for (;;) {
    TFindResult result;
    bool found = false;
    try {
      found = Find(doc, pos, origin, result, progressTotal, progressTotal > 0);
    } catch (...) {
      // In select mode no operation is open, hence the test.
      if (operation) closeOperation(pass);
      throw;
    }
    if (FHost.SearchedDocumentClosed()) {
      // Its records go without touching what the document held.
      if (operation) operation->DocumentGoing();
      operation.reset();
      EndedByClose(wasVisible);
      return;
    }
    // Hit number 32768 is treated as not found, which ends the loop with 32767 ranges and the flag
    // for the message.
    if (selectOnly && found && chosen.Count() >= kMaxSelectedRanges) {
      tooMany = true;
      found = false;
    }
    if (!found) {
      if (selectOnly) break;
      // Closed before the question comes up, so no operation is open while the user is deciding.
      closeOperation(pass);
      if (progressTotal > 0) FHost.StartProgress(0, {});
      GetTextStoriesRange(doc, stories);
      // A pass that began at the edge of the whole text and replaced nothing has seen it all, so
      // another round would find nothing either.
      if ((atEdge && edit.SearchScopeKind == sskWhole && pass == 0) || FHost.FindCancelled() || !AskWrapAround(doc))
        break;
      pos = backward ? TDocPos{stories.End.Par, CharCountOf(doc, stories.End.Par) - 1, 0, 0} : stories.Start;
      origin = backward ? TDocPos{stories.End.Par, CharCountOf(doc, stories.End.Par), 0, 0} : stories.Start;
      atEdge = true;
      openOperation();
      pass = 0;
      StartSearchProgress(doc, progressTotal);
      continue;
    }
    if (selectOnly) {
      // Hits are appended in the order found, so with a backward search the first range is the
      // last one in the text.
      chosen.Insert(chosen.Count(), TDocRange{result.Start, result.End});
      ++total;
      if (!backward) {
        pos = result.End;
      } else {
        pos = result.Start;
        if (--pos.Char < 0 && pos.Par > 0) pos = TDocPos{pos.Par - 1, CharCountOf(doc, pos.Par - 1) - 1, 0, 0};
      }
      continue;
    }
    bool inNote = false;
    const TDocRange foundRange{result.Start, result.End};
    // Such an occurrence is stepped over and not counted. Changing formats alone deletes no mark,
    // so it needs no check.
    if (!FormatOnlyReplace() && HoldsStoryEnd(doc, foundRange, inNote)) {
      if (!backward) {
        pos = result.End;
        // Behind the paragraph end the scan goes on at the start of the next paragraph.
        if (pos.Char >= CharCountOf(doc, pos.Par)) pos = TDocPos{pos.Par + 1, 0, 0, 0};
      } else {
        pos = result.Start;
        if (--pos.Char < 0 && pos.Par > 0) pos = TDocPos{pos.Par - 1, CharCountOf(doc, pos.Par - 1) - 1, 0, 0};
      }
      continue;
    }
    TDocRange done{};
    try {
      done = ReplaceOccurrence(doc, foundRange);
    } catch (...) {
      // Replacements finished earlier in this pass stay in an operation of their own; with none
      // finished the operation is dropped.
      closeOperation(pass);
      throw;
    }
    ++total, ++pass;
    if (!backward) {
      // Forward, the scan resumes behind the new text, so replacing "a" by "aa" does not run into
      // its own result.
      pos = done.End;
      doc.Edit.Caret = done.End;
    } else {
      // Backward the search goes on before the result: a result that holds the searched text
      // ("cat" made "tomcat") is never found again.
      pos = done.Start;
      if (--pos.Char < 0 && pos.Par > 0) pos = TDocPos{pos.Par - 1, CharCountOf(doc, pos.Par - 1) - 1, 0, 0};
      doc.Edit.Caret = done.Start;
      // The origin moves along too, so that a later match cannot reach into the text just
      // replaced.
      origin = done.Start;
    }
  }
  if (progressTotal > 0) FHost.StartProgress(0, {});
  const bool cancelled = FHost.FindCancelled();
  doc.PopFlagsTo(depth);
  if (total == 0) {
    // Nothing was changed or chosen, so the selection and caret saved at the start come back.
    edit.Selection.Assign(selection);
    edit.Caret = caret;
    doc.RepaintViews();
    if (!cancelled) {
      FHost.EndSearch();
      FHost.ShowInformation(kNoInstance);
    }
  } else if (!selectOnly) {
    // After a cancel the replacements made so far remain; just the message is left out.
    ReturnToSearchStart(doc);
    if (!cancelled) {
      FHost.EndSearch();
      FHost.ShowInformation(Format1(u"Search complete. Replaced %d occurrence(s).", total));
    }
  } else {
    {
      TScopedFlag moving(doc, dfFindMoving);
      edit.Selection.Assign(chosen);
      edit.SelectionBase.Clear();
      edit.Caret = chosen.FirstRange()->End;
      // Marks the ranges as hits, so the next search does not take them for its scope.
      edit.SelectionIsFound = true;
      UpdateCurrentFormat(doc);
      if (TDocView* view = FirstView(doc)) view->ScrollCaretIntoView(1);
      doc.RepaintViews();
    }
    if (!cancelled) {
      FHost.EndSearch();
      if (tooMany)
        FHost.ShowInformation(Format1(u"Quillora found too many items. They cannot all be selected together.\rOnly "
                                      u"the first %d items were actually selected.",
                                      kMaxSelectedRanges));
      else
        FHost.ShowInformation(Format1(u"Search complete. Quillora found and selected %d occurrence(s).", total));
    }
  }
  // The scope ends with the command; the next search decides it afresh from the selection.
  edit.SearchScopeKind = sskWhole;
  UpdateScopeDisplay(&doc);
  FHost.EndSearch();
  Busy = false;
  if (!selectOnly) {
    ReplaceDone = true;
    LastAction = faReplaceAll;
    if (wasVisible) FHost.SetWindowVisible(true);
  }
}

// Repeats a find command: 0 find, 1 replace, 2 whichever ran last, 3 replace all. It returns -1
// when the command was run or the kind is unknown, 0 if no find has been done yet and 1 if no
// replace has.
int32_t TFindReplaceModel::RunFindCommand(int32_t kind) {
  switch (kind) {
    case 0:
      if (!FindDone) return 0;
      FindNext();
      return -1;
    case 1:
      if (!ReplaceDone) return 1;
      Replace();
      return -1;
    case 2:
      switch (LastAction) {
        case faReplace: return RunFindCommand(1);
        case faReplaceAll: return RunFindCommand(3);
        default: return RunFindCommand(0);
      }
    case 3:
      if (!ReplaceDone) return 1;
      ReplaceAll(false);
      return -1;
    default:
      return -1;
  }
}

// ---- one replacement

TDocRange TFindReplaceModel::ReplaceOccurrence(TDoc& doc, const TDocRange& found) {
  // Counts the steps recorded so far in the open operation. The same count at the end shows that
  // this replacement recorded none.
  const size_t subsBefore = UndoHistory(doc).OpenOperations.empty() || !UndoHistory(doc).OpenOperations.back()
                                ? 0
                                : UndoHistory(doc).OpenOperations.back()->SubOperations.size();
  TDocRange result = found;
  TEditState& edit = doc.Edit;
  if (!FormatOnlyReplace()) {
    TScopedFlag replacing(doc, dfFindReplacing);
    TCharFormat common;
    GetCommonCharAttrs(doc, found, common);
    TCharFormat typing = AttrsAt(doc, found.Start);
    // Inserted text gets the attributes shared by the whole found text; where they differ within
    // it, the value at its first character counts. A word in one font with just its first letter
    // bold gives bold text in that font.
    for (int slot = 0; slot < kCharSlotCount; ++slot)
      if (common[slot] != kUndefined) typing[slot] = common[slot];

    // The pieces of the found text the replacement may keep.
    TToken& root = FPatterns.FindRoot;
    std::vector<TPiece> pieces;
    bool wholeText = false;
    // A negative group index stands for the whole found text. It then has to be one piece, under
    // the root token, as separate pieces would overlap it.
    for (const auto& t : FPatterns.ReplaceRoot.Tokens)
      if (t->Kind == TTokenKind::GroupRef && t->GroupIndex < 0) wholeText = true;
    if (wholeText) {
      pieces.push_back(TPiece{&root, found, {}, false, false});
    } else {
      const int32_t count = static_cast<int32_t>(root.Tokens.size());
      // The bars part the found text from its context; tokens outside them were matched but must
      // stay untouched.
      const int32_t first = root.FirstBar == kNoBar ? 0 : std::min(root.FirstBar, count);
      const int32_t last = root.SecondBar == kNoBar ? count : std::min(root.SecondBar, count);
      for (int32_t i = first; i < last; ++i) {
        TToken* t = root.Tokens[static_cast<size_t>(i)].get();
        TDocRange range{t->Start, t->End};
        // Pieces are cut to the found range, and those left empty are dropped.
        if (ComparePositions(range.Start, found.Start) < 0) range.Start = found.Start;
        if (ComparePositions(range.End, found.End) > 0) range.End = found.End;
        if (ComparePositions(range.Start, range.End) < 0) pieces.push_back(TPiece{t, range, {}, false, false});
      }
    }
    TDocPos caret = found.Start;
    // A start behind the paragraph end is the same place as the start of the next paragraph. The
    // second form is used because pieces are compared with the caret by position.
    if (caret.Char >= CharCountOf(doc, caret.Par) && caret.Par + 1 < doc.ParCount()) caret = TDocPos{caret.Par + 1, 0, 0, 0};

    // Has to follow each edit. Pieces still to be placed, the search scope and the return mark are
    // positions in the same text and would otherwise point to the wrong characters.
    auto adjustAll = [&](const TDocPos& from, const TDocPos& to, const TDocPos& insertEnd) {
      for (TPiece& piece : pieces) {
        piece.Range = AdjustRange(piece.Range, from, to, insertEnd);
        piece.Moved = AdjustRange(piece.Moved, from, to, insertEnd);
      }
      edit.SearchScope.AdjustForEdit(TDocRange{from, to}, TDocRange{from, insertEnd});
      edit.SearchStart.AdjustForEdit(TDocRange{from, to}, TDocRange{from, insertEnd});
    };
    auto referenced = [&](const TPiece& piece) { return piece.Token->Referenced; };
    // A range that takes a paragraph mark ends at the start of the next paragraph, so that the
    // paragraphs join.
    auto deleteText = [&](const TDocPos& from, TDocPos to) {
      if (to.Char >= CharCountOf(doc, to.Par) && to.Par + 1 < doc.ParCount()) to = TDocPos{to.Par + 1, 0, 0, 0};
      DeleteRange(doc, nullptr, from, to, static_cast<uint16_t>(idExactEnd | idKeepNoteTexts));
      adjustAll(from, to, from);
    };
    auto insertContent = [&](const TMemory& content, int32_t breaks, const TDocPos& at) {
      const TCharFormat keptPosition = edit.PositionAttrs;
      // The attributes at the insertion point are in force during the insertion, and the former
      // ones are put back after it.
      edit.PositionAttrs = AttrsAt(doc, at);
      InsertStream(doc, content.Data(), content.Size(), at, breaks, doc.StoryOfPar(at.Par), 0);
      edit.PositionAttrs = keptPosition;
      return GetPostActions(doc).Caret;
    };

    const auto& tokens = FPatterns.ReplaceRoot.Tokens;
    for (size_t i = 0; i < tokens.size();) {
      const TToken& t = *tokens[i];
      if (t.Kind == TTokenKind::Char && t.Code == fcClipboard) {
        const TDocPos at = caret;
        // The paste works at the document's caret, so that is set first; the end of the pasted
        // text comes back through the post actions.
        edit.Caret = at;
        FHost.PasteClipboardAt(doc);
        const TDocPos end = GetPostActions(doc).Caret;
        adjustAll(at, at, end);
        caret = end;
        ++i;
        continue;
      }
      if (t.Kind == TTokenKind::Char) {
        WideString text;
        // Neighbouring characters are joined into one insertion. The run stops at a clipboard
        // code, which the branch above handles.
        while (i < tokens.size() && tokens[i]->Kind == TTokenKind::Char && tokens[i]->Code != fcClipboard)
          text += ReplacementUnit(tokens[i++]->Code);
        // The following pieces nobody refers to (or already placed) are overwritten.
        TDocPos overwriteEnd = caret;
        for (TPiece& piece : pieces) {
          if (piece.Kept || ComparePositions(piece.Range.Start, caret) < 0) continue;
          // Stops at the first piece that a reference still needs. With pieces A, B, C and a
          // replacement of "x" followed by B, the "x" overwrites A alone; B then stands at the
          // caret and C is removed at the end.
          if (referenced(piece) && !piece.Used) break;
          overwriteEnd = piece.Range.End;
          piece.Kept = true;  // gone with the overwritten text
        }
        const TDocPos at = caret;
        if (ComparePositions(overwriteEnd, at) > 0) {
          deleteText(at, overwriteEnd);
        }
        const TCharFormat keptTyping = edit.TypingAttrs;
        const TCharFormat keptPosition = edit.PositionAttrs;
        edit.TypingAttrs = typing;
        edit.PositionAttrs = AttrsAt(doc, at);
        {
          TScopedFlag commandText(doc, dfCommandText);
          InsertText(doc, WideEditText(text), at, idWide);
        }
        edit.TypingAttrs = keptTyping;
        edit.PositionAttrs = keptPosition;
        const TDocPos end = GetPostActions(doc).Caret;
        adjustAll(at, at, end);
        caret = end;
        continue;
      }
      if (t.Kind == TTokenKind::GroupRef) {
        TPiece* piece = nullptr;
        // An index beyond the groups leads to no piece, and the reference inserts nothing.
        const TToken* group = t.GroupIndex < 0 ? &root
                              : t.GroupIndex < static_cast<int32_t>(root.Groups.size())
                                  ? root.Groups[static_cast<size_t>(t.GroupIndex)]
                                  : nullptr;
        for (TPiece& p : pieces)
          if (p.Token == group) piece = &p;
        ++i;
        if (!piece) continue;
        // A piece already at the caret stays where it is and the caret steps over it, which spares
        // its contents a copy. For "ab" with the two pieces swapped, "b" is copied in front,
        // giving "bab"; "a" now stands at the caret and is kept, and the last "b" goes as
        // leftover, giving "ba".
        if (!piece->Used && SamePosition(piece->Range.Start, caret)) {
          caret = piece->Range.End;
          piece->Moved = piece->Range;
          piece->Kept = true;
        } else {
          int32_t breaks = 0;
          TMemory content;
          PieceContent(doc, piece->Used ? piece->Moved : piece->Range, content, breaks);
          const TDocPos at = caret;
          const TDocPos end = insertContent(content, breaks, at);
          adjustAll(at, at, end);
          // Noted after adjustAll, which would otherwise shift the new range by its own insertion.
          // The original stays unkept, so the cleanup below removes it.
          if (!piece->Used) piece->Moved = TDocRange{at, end};
          caret = end;
        }
        piece->Used = true;
        continue;
      }
      ++i;
    }
    // What is left of the found text goes.
    TDocPos furthest = caret;
    bool any = false;
    TDocPos firstLeft{};
    for (const TPiece& piece : pieces) {
      // Pieces kept in place or already overwritten are passed over, as are those starting before
      // the caret.
      if (piece.Kept || ComparePositions(piece.Range.Start, caret) < 0) continue;
      if (!any || ComparePositions(piece.Range.Start, firstLeft) < 0) firstLeft = piece.Range.Start;
      any = true;
      if (ComparePositions(piece.Range.End, furthest) > 0) furthest = piece.Range.End;
    }
    if (any && ComparePositions(furthest, firstLeft) > 0) {
      deleteText(firstLeft, furthest);
    }
    // The result spans from the old start to the caret. An end at the start of a paragraph is
    // written as the end of the one before, (3,0) as paragraph 2 with its full count, so that
    // formatting does not reach into paragraph 3.
    result = TDocRange{found.Start, caret};
    if (result.End.Char == 0 && result.End.Par > result.Start.Par)
      result.End = TDocPos{result.End.Par - 1, CharCountOf(doc, result.End.Par - 1), 0, 0};
  }
  // The replace format pattern.
  if (ReplaceFormatOn && !ReplaceFormat.IsEmpty() && ComparePositions(result.Start, result.End) < 0) {
    TCompoundFragment none;
    none.SetCount(0);
    if (!ReplaceFormat.StyleName.empty()) {
      // A style name the document does not know is passed over, and the rest of the format still
      // applies.
      const int32_t style = doc.Styles().IndexOfDisplayName(ReplaceFormat.StyleName);
      if (style >= 0) ApplyStyle(doc, none, &result, nullptr, nullptr, false, style);
    }
    TParFormat par = ReplaceFormat.Par;
    // The style was applied by name above, so its slot is taken out here. Paragraph and character
    // settings come after the style and so prevail over it.
    par[psStyle] = kUndefined;
    bool anyPar = false;
    for (int32_t slot : par.Slots)
      if (slot != kUndefined) anyPar = true;
    if (anyPar) FormatParagraphs(doc, none, &result, par);
    if (ReplaceFormat.HasCharPart()) FormatFont(doc, none, &result, 1, ReplaceFormat.Char);
  }
  edit.Caret = result.End;
  GetPostActions(doc).Caret = result.End;
  // A replacement that changed nothing still leaves a step of its own.
  TUndoHistory& history = UndoHistory(doc);
  if (!history.OpenOperations.empty() && history.OpenOperations.back() &&
      history.OpenOperations.back()->SubOperations.size() == subsBefore)
    AddSubOperation(doc, std::make_unique<TNullOperation>(doc, 0));
  return result;
}
