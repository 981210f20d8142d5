/*
 * Answers which character and paragraph attributes apply at a position or across a selection, and
 * keeps the edit state's typing and position attributes current. Queries for one position read the
 * stored run attributes and then, right at the edge of some range objects, swap a few slots for
 * those of the nearest text outside. Queries over ranges walk the stream records paragraph by
 * paragraph and merge the results. The document flag dfStoredAttrs switches the edge adjustment
 * off for as long as it is held. Line height and the paragraph ranges of the stories are worked
 * out here too.
 */
#include "editing/AttributeQueries.h"

#include <algorithm>
#include <cstdlib>

#include "core/Options.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "document/Services.h"
#include "editing/EditingHost.h"
#include "editing/ParCharCount.h"
#include "editing/Typing.h"

namespace {

// The stored attributes in force at character max(0, index - 1).
void StoredAttrs(TPar& par, int32_t index, TCharFormat& attrs) {
  par.NormalizeRuns();
  // Index 0 and index 1 both read character 0; index 5 reads character 4.
  par.CharAttrsAt(std::max(0, index - 1), attrs);
}

// The end is exclusive: a field from 3 to 7 in one paragraph holds positions 3 to 6, and an empty
// field holds none.
bool Contains(const TField& field, const TDocPos& pos) {
  return ComparePositions(field.Start, pos) <= 0 && ComparePositions(pos, field.End) < 0;
}

// The attributes of the nearest character outside every range object around R, in R's
// paragraph; false when the walk leaves the paragraph first.
bool ReferenceAttrs(TDoc& doc, TPar& par, const TField& range, int32_t index, TCharFormat& attrs) {
  const int32_t p = par.Index;
  // The text to the left is tried first. At index 0, or when the range began in an earlier
  // paragraph, only the right side is left to search.
  if (index > 0 && range.Start.Par == p) {
    int32_t k = range.Start.Char;
    while (k > 0) {
      // Character k - 1 stands just before the range. If another object holds it, the walk jumps
      // to that object's start: with a range starting at 8 and a neighbour from 5 to 8, k becomes
      // 5 and character 4 is tested next.
      const TField* q = InnermostRangeObjectAt(doc, TDocPos{p, k - 1, 0, 0});
      if (!q) {
        StoredAttrs(par, k, attrs);
        return true;
      }
      // An object reaching back into an earlier paragraph ends the left search, and the right side
      // is tried instead. The second test makes sure k falls in every round, so the loop ends.
      if (q->Start.Par < p || q->Start.Char >= k) break;
      k = q->Start.Char;
    }
  }
  // This relies on the range ending in this paragraph, which GetParCharAttrs has checked before
  // the call.
  int32_t k = range.End.Char;
  const int32_t count = par.CharCount();
  while (k < count) {
    const TField* q = InnermostRangeObjectAt(doc, TDocPos{p, k, 0, 0});
    if (!q) {
      // StoredAttrs reads the character before its index, so k + 1 asks for character k, the one
      // just found free of range objects.
      StoredAttrs(par, k + 1, attrs);
      return true;
    }
    if (q->End.Par > p || q->End.Char <= k) return false;
    k = q->End.Char;
  }
  return false;
}

// Walks the stream from `from` to `to` (byte offsets): with `differ` off every attribute record
// sets its slot; with it on a record that differs from the slot makes it undefined.
void WalkAttrs(const TPar& par, int32_t from, int32_t to, bool differ, TCharFormat& attrs) {
  TStreamWalker walker(par.Stream, from);
  TStreamItem item;
  // The position is tested before the read, so a record standing exactly at `to` is not taken in.
  while (walker.Position() < to && walker.Next(item)) {
    if (item.Kind != TStreamItemKind::Record || !IsAttrCode(item.Code)) continue;
    int32_t& slot = attrs[item.Code];
    if (!differ) {
      // Later records overwrite earlier ones, which leaves the state in force at `to`.
      slot = item.Value;
    } else if (slot != kUndefined && slot != item.Value) {
      // Different font values with the same face do not count as a difference; the slot keeps the
      // first one.
      if (item.Code == csFont && FontFaces().SameFace(slot, item.Value)) continue;
      slot = kUndefined;
    }
  }
}

// Multiplies in 64 bits and rounds halves away from zero: 15 * 120 / 240 is 7.5 and gives 8, and
// -15 gives -8. The denominator must not be 0, and the result has to fit 32 bits.
int32_t MulDivRounded(int32_t value, int32_t numerator, int32_t denominator) {
  const int64_t product = static_cast<int64_t>(value) * numerator;
  const int64_t half = std::llabs(denominator) / 2;
  const bool negative = (product < 0) != (denominator < 0);
  const int64_t magnitude = (std::llabs(product) + half) / std::llabs(denominator);
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

// Undefined and automatic both count as no colour.
bool IsColour(int32_t slot) { return slot != kUndefined && slot != static_cast<int32_t>(kAutoColor); }

// Test A of the typing attributes: the caret stands directly behind the end of a field, a note
// reference or a note label (other range marks between them).
bool FollowsRangeEnd(TDoc& doc, const TPar& par, int32_t index) {
  if (index <= 0) return false;
  // The walk starts at the character before the caret; that unit is consumed first, and the
  // records behind it are then examined.
  TStreamWalker walker(par.Stream, par.CharToOffset(index - 1));
  TStreamItem item;
  // A run of plain characters goes on behind the character.
  if (!walker.Next(item) || (item.Kind == TStreamItemKind::Text && item.Length > 1)) return false;
  while (walker.Next(item)) {
    if (item.Kind != TStreamItemKind::Record || !IsMarkerCode(item.Code)) return false;
    // Other markers, and range ends of other types, are stepped over. The first item that is not a
    // marker record ends the test.
    if (item.Code != rcRangeEnd) continue;
    // The record carries only the object's handle, so its type has to be looked up in the field
    // list.
    for (int32_t k = 0; k < doc.FieldCount(); ++k) {
      const TField* field = doc.FieldAt(k);
      if (field->Handle == static_cast<uint32_t>(item.Value) &&
          (field->Type == rtField || field->Type == rtNoteRef || field->Type == rtNoteLabel))
        return true;
    }
  }
  return false;
}

// Test B: a range start record follows the unit before the caret.
bool PrecedesRangeStart(const TPar& par, int32_t index) {
  TStreamWalker walker(par.Stream, index > 0 ? par.CharToOffset(index - 1) : 0);
  TStreamItem item;
  if (!walker.Next(item) || (item.Kind == TStreamItemKind::Text && item.Length > 1)) return false;
  // Only the item directly behind the unit counts; unlike in FollowsRangeEnd, no other marker may
  // stand between.
  return walker.Next(item) && item.Kind == TStreamItemKind::Record && item.Code == rcRangeStart;
}

void UnadjustedAttrsAt(TDoc& doc, const TDocPos& pos, TCharFormat& attrs) {
  // While the flag is held, GetParCharAttrs returns before its range object adjustment. The scope
  // ends with this call, so the caller's later queries are adjusted again.
  TScopedFlag stored(doc, dfStoredAttrs);
  GetCharAttrsAt(doc, pos, attrs);
}

void StoryRange(const TDoc& doc, int32_t first, int32_t last, TDocRange& range) {
  // An end before the start is raised to the start, so the range is never inverted: first 5 and
  // last 4 cover paragraph 5.
  last = std::max(last, first);
  MakeDocRange(first, 0, last, ParCharCount(doc, last), range);
}

}  // namespace

TField* InnermostRangeObjectAt(TDoc& doc, const TDocPos& pos) {
  TField* found = nullptr;
  for (int32_t k = 0; k < doc.FieldCount(); ++k) {
    TField* field = doc.FieldAt(k);
    if (!field || !Contains(*field, pos)) continue;
    // A field lying within the best one so far replaces it: of 2 to 20 and 5 to 9 around position
    // 6, the second wins in either list order. With equal ranges the later one in the list wins.
    if (!found || (ComparePositions(field->Start, found->Start) >= 0 && ComparePositions(field->End, found->End) <= 0))
      found = field;
  }
  return found;
}

void GetParCharAttrs(TDoc& doc, TPar& par, int32_t index, TCharFormat& attrs) {
  StoredAttrs(par, index, attrs);
  if (doc.Flag(dfStoredAttrs) || doc.FieldCount() == 0) return;
  const int32_t p = par.Index;
  // The object is looked up at the same character whose attributes were just read.
  const TField* range = InnermostRangeObjectAt(doc, TDocPos{p, std::max(0, index - 1), 0, 0});
  if (!range) return;
  // Only the edge is adjusted. For a hyperlink from 3 to 8, index 8 gives way to the outside text,
  // while index 7 keeps the link's look. At index 0 the object must start at character 0 and end
  // in this paragraph.
  const bool atEnd = index == 0 ? (range->Start.Par == p && range->Start.Char == 0 && range->End.Par == p)
                                : (range->End.Par == p && range->End.Char == index);
  if (!atEnd) return;
  TCharFormat reference;
  // With no character outside range objects in the paragraph, the stored attributes stand.
  if (!ReferenceAttrs(doc, par, *range, index, reference)) return;
  // Only the slots named here are replaced; other object types and field kinds keep all their
  // stored attributes.
  if (range->Type == rtNoteRef || range->Type == rtNoteLabel) {
    attrs[csVertPos] = reference[csVertPos];
  } else if (range->Type == rtField && range->Kind == fkSymbol) {
    attrs[csFont] = reference[csFont];
  } else if (range->Type == rtField && range->Kind == fkHyperlink) {
    attrs[csUnderline] = reference[csUnderline];
    attrs[csColor] = reference[csColor];
  }
}

void GetCharAttrsAt(TDoc& doc, const TDocPos& pos, TCharFormat& attrs) {
  TPar* par = doc.ParAt(pos.Par);
  if (!par) {
    // A position without a paragraph gets the defaults, so callers may pass one.
    attrs = DefaultCharAttrs;
    return;
  }
  GetParCharAttrs(doc, *par, pos.Char, attrs);
}

int32_t GetLanguageAt(TDoc& doc, int32_t par, int32_t index) {
  TCharFormat attrs;
  GetCharAttrsAt(doc, TDocPos{par, index, 0, 0}, attrs);
  return attrs[csLanguage];
}

void GetCommonCharAttrs(TDoc& doc, const TCompoundFragment& fragment, TCharFormat& attrs) {
  bool first = true;
  for (int32_t r = 0; r < fragment.Count(); ++r) {
    const TDocRange& range = *fragment.GetRange(r);
    for (int32_t p = range.Start.Par; p <= range.End.Par; ++p) {
      TPar* par = doc.ParAt(p);
      if (!par || par->CharCount() == 0 || doc.IsRowEndPar(p)) continue;
      // Nothing of the end paragraph is selected when the range ends at its start.
      if (p == range.End.Par && p > range.Start.Par && range.End.Char <= 0) continue;
      par->NormalizeRuns();
      const int32_t from = p == range.Start.Par ? par->CharToOffset(range.Start.Char) : par->CharToOffset(0);
      // The end is the offset of the last selected character, so a change of attributes directly
      // behind the selection does not count. For an end at 5 the walk stops at character 4.
      const int32_t to = p == range.End.Par ? par->CharToOffset(std::max(range.End.Char - 1, 0)) : par->Stream.Size();
      TCharFormat part = DefaultCharAttrs;
      // The first walk brings the defaults up to the state at the first selected character; the
      // second compares each later record with that state. The std::max turns an empty range into
      // an empty walk.
      WalkAttrs(*par, 0, from, false, part);
      WalkAttrs(*par, from, std::max(to, from), true, part);
      if (first) {
        attrs = part;
        first = false;
      } else {
        MergeCharAttrs(attrs, part);
      }
    }
  }
  if (first) attrs = DefaultCharAttrs;
}

void GetCommonCharAttrs(TDoc& doc, const TDocRange& range, TCharFormat& attrs) {
  TCompoundFragment fragment;
  fragment.SetRange(range.Start.Par, range.Start.Char, range.End.Par, range.End.Char);
  GetCommonCharAttrs(doc, fragment, attrs);
}

void GetCommonParFormat(TDoc& doc, const TCompoundFragment& fragment, TParFormat& format) {
  bool first = true;
  for (int32_t r = 0; r < fragment.Count(); ++r) {
    const TDocRange& range = *fragment.GetRange(r);
    for (int32_t p = range.Start.Par; p <= range.End.Par; ++p) {
      const TPar* par = doc.ParAt(p);
      // Empty paragraphs count here, unlike in GetCommonCharAttrs, and so does an end paragraph of
      // which no character is selected.
      if (!par || doc.IsRowEndPar(p)) continue;
      if (first) {
        format = par->Format;
        first = false;
      } else {
        MergeParAttrs(format, par->Format);
      }
    }
  }
  if (first) format = TableCellParFormat;
}

void GetCommonParFormat(TDoc& doc, const TDocRange& range, TParFormat& format) {
  TCompoundFragment fragment;
  fragment.SetRange(range.Start.Par, range.Start.Char, range.End.Par, range.End.Char);
  GetCommonParFormat(doc, fragment, format);
}

// Handles three cases: a selection, a forced update or a position away from the caret, and the
// caret where it stands. Each fills both PositionAttrs and TypingAttrs, and the pointer tool is
// applied last. CurrentCharAttrs is read but not refreshed here, so it must be up to date before
// the call.
void UpdateTypingAttrs(TDoc& doc, TDocPos pos, bool force) {
  TEditState& edit = doc.Edit;
  if (pos.Par >= doc.ParCount()) {
    pos.Par = doc.ParCount() - 1;
    pos.Char = ParCharCount(doc, pos.Par);
  }
  if (edit.HasSelection() && !force) {
    // With several selected ranges only the first one counts.
    const TDocRange range = *edit.Selection.GetRange(0);
    if (doc.Flag(dfListParBreak))
      GetCharAttrsAt(doc, TDocPos{range.End.Par, ParCharCount(doc, range.End.Par), 0, 0}, edit.TypingAttrs);
    else
      GetCharAttrsAt(doc, range.Start, edit.TypingAttrs);
    TDocPos end = range.End;
    // PositionAttrs describe the character just behind the selection. At a paragraph's end that is
    // the next paragraph's first character, unless the main text ends here.
    if (end.Char >= ParCharCount(doc, end.Par) && end.Par < doc.StoryEnd(stMain)) {
      ++end.Par;
      end.Char = 0;
    }
    // The query reads the character before its index, so a selection ending at 5 asks at 6 to get
    // character 5.
    if (end.Char < ParCharCount(doc, end.Par)) ++end.Char;
    GetCharAttrsAt(doc, end, edit.PositionAttrs);
    const int32_t highlight = edit.CurrentCharAttrs[csHighlight];
    // A selection with mixed highlighting gives typed text none.
    edit.TypingAttrs[csHighlight] = highlight == kUndefined ? static_cast<int32_t>(kAutoColor) : highlight;
  } else if (force || !SamePosition(pos, edit.Caret)) {
    UnadjustedAttrsAt(doc, pos, edit.PositionAttrs);
    GetCharAttrsAt(doc, pos, edit.TypingAttrs);
    if (pos.Char < ParCharCount(doc, pos.Par)) {
      TCharFormat next;
      GetCharAttrsAt(doc, TDocPos{pos.Par, pos.Char + 1, 0, 0}, next);
      // The highlight comes from the character behind the position, so typing at the end of
      // highlighted text is not highlighted.
      edit.TypingAttrs[csHighlight] = next[csHighlight];
    }
  } else {
    const TDocPos caret = edit.Caret;
    if (doc.Flag(dfListParBreak))
      GetCharAttrsAt(doc, TDocPos{caret.Par, ParCharCount(doc, caret.Par), 0, 0}, edit.TypingAttrs);
    else {
      edit.TypingAttrs = edit.CurrentCharAttrs;
      ChooseTypingLanguage(doc);
    }
    TPar* par = doc.ParAt(caret.Par);
    const TDocPos next{caret.Par, caret.Char + 1, 0, 0};
    // Beside a range boundary the character behind the caret is read, without adjustment;
    // elsewhere it is the one before the caret.
    if (par && (FollowsRangeEnd(doc, *par, caret.Char) || PrecedesRangeStart(*par, caret.Char)))
      UnadjustedAttrsAt(doc, next, edit.PositionAttrs);
    else
      GetCharAttrsAt(doc, caret, edit.PositionAttrs);
    if (IsColour(edit.TypingAttrs[csHighlight])) {
      // In a paragraph of 10 characters a caret at 9 or 10 drops the highlight; at 8 the highlight
      // of character 8 decides.
      if (caret.Char >= ParCharCount(doc, caret.Par) - 1) {
        edit.TypingAttrs[csHighlight] = static_cast<int32_t>(kAutoColor);
      } else {
        TCharFormat after;
        GetCharAttrsAt(doc, next, after);
        edit.TypingAttrs[csHighlight] = after[csHighlight];
      }
    }
  }
  TEditingHost& host = EditingHost();
  // The tools override slots set above, so this has to follow the three cases.
  switch (host.PointerTool()) {
    case ptFormatBrush: {
      TCharFormat brush;
      host.BrushCharAttrs(brush);
      // The slots the brush leaves undefined are filled from the typing attributes before the
      // brush replaces them as a whole.
      FillUndefinedCharSlots(brush, edit.TypingAttrs);
      edit.TypingAttrs = brush;
      ChooseTypingLanguage(doc);
      break;
    }
    case ptHighlight:
      edit.TypingAttrs[csHighlight] = Options().Internal.HiliteCol;
      break;
    case ptFontColor:
      edit.TypingAttrs[csColor] = Options().Internal.FontCol;
      break;
    case ptNormal:
      break;
  }
}

void SaveRangeEdgeAttrs(TDoc& doc, const TDocRange& range) {
  // Must run while the range is still in the text. Index + 1 addresses the character itself: for 3
  // to 7, characters 3 and 7 are read, in their stored form.
  TScopedFlag stored(doc, dfStoredAttrs);
  GetCharAttrsAt(doc, TDocPos{range.Start.Par, range.Start.Char + 1, 0, 0}, doc.Edit.DeletionStartAttrs);
  GetCharAttrsAt(doc, TDocPos{range.End.Par, range.End.Char + 1, 0, 0}, doc.Edit.DeletionEndAttrs);
}

int32_t LineHeightForSpacing(const TDoc& doc, int32_t naturalHeight, int32_t textHeight, const TParFormat& format) {
  const int32_t value = format[psLineSpacing];
  switch (format[psLineMultiple]) {
    case 1:
      // The value counts 240ths of a line, and only the part beyond 240 scales the text height.
      // Natural height 20, text height 16 and value 360 give 20 + 8 = 28; value 120 gives 12. The
      // result is at least 1.
      return std::max(naturalHeight + MulDivRounded(textHeight, value - 240, 240), 1);
    case 0:
      // A negative value is an exact height in twips, even if the line is naturally taller;
      // otherwise the value is a minimum.
      if (value < 0) return doc.TwipsToDev(-value);
      return std::max(naturalHeight, doc.TwipsToDev(value));
    default:
      return naturalHeight;
  }
}

void SelectionFragment(const TDoc& doc, TCompoundFragment& fragment) {
  if (doc.Edit.HasSelection()) {
    fragment.Assign(doc.Edit.Selection);
  } else {
    const int32_t par = doc.Edit.Caret.Par;
    fragment.SetRange(par, 0, par, 0);
  }
}

void GetWholeRange(const TDoc& doc, TDocRange& range) { StoryRange(doc, 0, doc.ParCount() - 1, range); }

void GetMainTextRange(const TDoc& doc, TDocRange& range) { StoryRange(doc, 0, doc.StoryEnd(stMain), range); }

void GetEditedHeaderFooterRange(const TDoc& doc, TDocRange& range) {
  if (doc.EditedHeaderFooter) {
    range.Start = doc.EditedHeaderFooter->Start;
    range.End = doc.EditedHeaderFooter->End;
  } else {
    range.Start = range.End = doc.Edit.Caret;
  }
}

void GetCaretStoryRange(const TDoc& doc, TDocRange& range) {
  if (doc.IsEditingHeaderFooter()) {
    GetEditedHeaderFooterRange(doc, range);
    return;
  }
  const int32_t story = doc.StoryOfPar(doc.Edit.Caret.Par);
  StoryRange(doc, doc.StoryStart(story), doc.StoryEnd(story), range);
}

void GetTextStoriesRange(const TDoc& doc, TDocRange& range) {
  if (doc.IsEditingHeaderFooter()) {
    GetEditedHeaderFooterRange(doc, range);
    return;
  }
  StoryRange(doc, 0, doc.StoryEnd(stEndnotes), range);
}
