/*
 * Keeps field positions, a field list ordered by start and the bookmark names in step with the
 * marks in the text, and answers which fields stand at a position or in a range. The lists and the
 * dirty paragraph span live in the document's editing state. A change marks the index dirty or
 * stale, and RefreshFieldIndex rescans when a query needs it. Range queries go through
 * FindFieldsAround, which sorts the list if needed and returns an index span of candidates for the
 * caller to filter.
 */
#include "editing/FieldRegistry.h"

#include <algorithm>

#include "core/LangCompare.h"
#include "core/Options.h"
#include "document/CompoundFragment.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/Handles.h"
#include "document/Par.h"
#include "document/Services.h"
#include "editing/EditingState.h"
#include "editing/FieldMarks.h"

namespace {

// Gives the range objects whose marks stand in one paragraph their positions. On a scan of the
// whole document depth carries the nesting over paragraphs and the bookmark names are collected.
void ScanParagraph(TDoc& doc, int32_t index, bool whole, int32_t& depth,
                   std::vector<std::pair<AnsiString, uint32_t>>& names) {
  const TPar* par = doc.ParAt(index);
  if (!par) return;
  for (const TSavedFieldMark& mark : RangeMarksIn(doc, TDocPos{index, 0, 0, 0}, TDocPos{index, par->CharCount(), 0, 0})) {
    TField* field = mark.Field;
    if (!mark.EndMark) {
      field->Start = mark.Pos;
      if (whole) {
        // Tells whether another object is open where this one starts. With A around B, B gets
        // StartsNested and EndsNested 1 and A gets 0 for both. A partial scan leaves these flags
        // alone, as the depth at its first paragraph is unknown.
        field->StartsNested = depth > 0 ? 1 : 0;
        ++depth;
        if (field->Type == rtBookmark) names.emplace_back(field->Text, field->Handle);
      }
    } else {
      field->End = mark.Pos;
      if (whole) {
        depth = std::max(depth - 1, 0);
        field->EndsNested = depth > 0 ? 1 : 0;
      }
    }
  }
}

// At a single position the start counts and the end does not: a field 3..7 meets 3 but not 7. A
// real range must overlap, so 7..9 does not meet it either.
bool Meets(const TField& field, const TDocRange& range) {
  if (SamePosition(range.Start, range.End))
    return ComparePositions(field.Start, range.Start) <= 0 && ComparePositions(range.Start, field.End) < 0;
  return ComparePositions(field.Start, range.End) < 0 && ComparePositions(field.End, range.Start) > 0;
}

bool Inside(const TField& inner, const TField& outer) {
  return ComparePositions(inner.Start, outer.Start) >= 0 && ComparePositions(inner.End, outer.End) <= 0;
}

// The registry as the document layer's field index: streams of a header laid out for another
// page and put back are scanned again.
class TRegistryFieldIndex final : public TFieldIndex {
public:
  void RefreshRange(TDoc& doc, int32_t first, int32_t last) const override {
    MarkFieldIndexDirty(doc, first, last);
    RefreshFieldIndex(doc);
  }
  TDocRange GetFieldRange(TDoc& doc, const TField& field) const override { return ::GetFieldRange(doc, field); }
  TField* FindFieldAt(TDoc& doc, const TDocPos& pos, uint8_t type) const override {
    return ::FindFieldAt(doc, pos, nullptr, nullptr, kAnyFieldKind, type);
  }
  void FieldsMeeting(TDoc& doc, const TDocRange& range, std::vector<TField*>& fields) const override {
    int32_t first = 0, last = 0;
    FindFieldsAround(doc, range, first, last);
    for (int32_t i = first; i >= 0 && i <= last; ++i)
      if (TField* field = SortedFieldAt(doc, i); field && Meets(*field, range)) fields.push_back(field);
  }
};

}  // namespace

void MarkFieldIndexDirty(TDoc& doc, int32_t first, int32_t last) {
  if (first > last) std::swap(first, last);
  TEditingState& state = EditingStateOf(doc);
  // A negative first means that nothing is dirty. Later calls widen one covering span: 2..3 and
  // then 9..9 leave 2..9.
  if (state.FieldIndexDirtyFirst < 0) {
    state.FieldIndexDirtyFirst = std::max(first, 0);
    state.FieldIndexDirtyLast = last;
    return;
  }
  state.FieldIndexDirtyFirst = std::min(state.FieldIndexDirtyFirst, std::max(first, 0));
  state.FieldIndexDirtyLast = std::max(state.FieldIndexDirtyLast, last);
}

// Returns the number of paragraphs scanned, 0 when nothing was out of date. Only a full scan
// rebuilds the lists and nesting flags; a partial one just renews the positions of marks in the
// dirty span.
int32_t RefreshFieldIndex(TDoc& doc) {
  TEditingState& state = EditingStateOf(doc);
  // The field list changed size without a mark of it: everything is read again.
  const bool whole = doc.Flag(dfFieldIndexStale) || static_cast<int32_t>(state.SortedFields.size()) != doc.FieldCount();
  if (!whole && state.FieldIndexDirtyFirst < 0) return 0;
  int32_t first = 0, last = doc.ParCount() - 1;
  if (whole) {
    state.BookmarkNames.clear();
    state.SortedFields.clear();
    for (int32_t i = 0; i < doc.FieldCount(); ++i) state.SortedFields.push_back(doc.FieldAt(i));
  } else {
    first = std::max(state.FieldIndexDirtyFirst, 0);
    last = std::min(state.FieldIndexDirtyLast, last);
  }
  int32_t scanned = 0;
  if (doc.FieldCount() > 0) {
    int32_t depth = 0;
    for (int32_t p = first; p <= last; ++p, ++scanned) ScanParagraph(doc, p, whole, depth, state.BookmarkNames);
  }
  if (whole) {
    // With BkmkSort 1 the names stay in text order; otherwise they are sorted, equal names keeping
    // text order.
    if (Options().Internal.BkmkSort != 1)
      std::stable_sort(state.BookmarkNames.begin(), state.BookmarkNames.end(),
                       [](const auto& a, const auto& b) { return LangCompareText(a.first, b.first) < 0; });
    doc.SetFlag(dfFieldListUnsorted, true);
  }
  doc.SetFlag(dfFieldIndexStale, false);
  state.FieldIndexDirtyFirst = state.FieldIndexDirtyLast = -1;
  return scanned;
}

TDocRange GetFieldRange(TDoc& doc, const TField& field) {
  RefreshFieldIndex(doc);
  return TDocRange{field.Start, field.End};
}

// Does not refresh or sort, so an index is good only after FindFieldsAround and until the list
// changes again.
TField* SortedFieldAt(TDoc& doc, int32_t index) {
  const std::vector<TField*>& sorted = EditingStateOf(doc).SortedFields;
  return index >= 0 && index < static_cast<int32_t>(sorted.size()) ? sorted[static_cast<size_t>(index)] : nullptr;
}

// Gives a span of list indices, both -1 if there are no fields, that may include fields outside
// the range. A binary search on the start positions looks for one field reaching the range, then
// the span grows over neighbours.
void FindFieldsAround(TDoc& doc, const TDocRange& range, int32_t& first, int32_t& last) {
  first = last = -1;
  if (doc.FieldCount() == 0) return;
  RefreshFieldIndex(doc);
  std::vector<TField*>& sorted = EditingStateOf(doc).SortedFields;
  if (doc.Flag(dfFieldListUnsorted)) {
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TField* a, const TField* b) { return ComparePositions(a->Start, b->Start) < 0; });
    doc.SetFlag(dfFieldListUnsorted, false);
  }
  const int32_t count = static_cast<int32_t>(sorted.size());
  if (count == 0) return;
  auto at = [&](int32_t i) -> const TField& { return *sorted[static_cast<size_t>(i)]; };
  int32_t low = 0, high = count - 1;
  while (low <= high) {
    const int32_t middle = (low + high) / 2;
    if (ComparePositions(at(middle).Start, range.End) > 0) {
      high = middle - 1;
      continue;
    }
    int32_t k = middle;
    // Fields ordered by start are not ordered by end, so an earlier one may still reach the range;
    // the walk back stops at an rtField whose predecessor starts elsewhere.
    while (k > 0 && ComparePositions(at(k).End, range.Start) < 0) {
      if (at(k).Type == rtField && !SamePosition(at(k).Start, at(k - 1).Start)) break;
      --k;
    }
    if (ComparePositions(at(k).End, range.Start) >= 0) {
      low = high = k;
      break;
    }
    low = middle + 1;
  }
  // Without a hit the bounds can have crossed. For position 10 among rtFields 0..20, 2..3 and
  // 5..6, low ends at 3 and is clamped to 2; EndsNested of 2..3 then takes it to 1, and 0..20
  // meets the position, so the span is 0..2.
  low = std::clamp(low, 0, count - 1);
  high = std::max(std::min(high, count - 1), low);
  auto meets = [&](const TField& f) {
    return ComparePositions(f.Start, range.End) <= 0 && ComparePositions(f.End, range.Start) > 0;
  };
  while (low > 0 && (at(low - 1).EndsNested || meets(at(low - 1)))) --low;
  while (high < count - 1 && (at(high + 1).StartsNested || meets(at(high + 1)))) ++high;
  first = low;
  last = high;
}

TField* FindFieldAt(TDoc& doc, const TDocPos& pos, TDocRange* range, const TFieldKindSet* excluded, int kind,
                    int type) {
  int32_t first = 0, last = 0;
  FindFieldsAround(doc, TDocRange{pos, pos}, first, last);
  TField* found = nullptr;
  for (int32_t i = first; i >= 0 && i <= last; ++i) {
    TField* field = SortedFieldAt(doc, i);
    // Bookmarks, note texts and headers are found only when their type is asked for.
    if (type == kAnyFieldType ? (field->Type == rtBookmark || field->Type == rtNoteText || field->Type == rtHeaderFooter)
                              : field->Type != type)
      continue;
    if (kind != kAnyFieldKind && field->Kind != kind) continue;
    if (excluded && field->Kind < excluded->size() && excluded->test(field->Kind)) continue;
    if (ComparePositions(field->Start, pos) > 0 || ComparePositions(pos, field->End) >= 0) continue;
    // Picks the innermost: a later field replaces the found one only if it lies within it.
    if (!found || Inside(*field, *found)) found = field;
  }
  if (found && range) *range = TDocRange{found->Start, found->End};
  return found;
}

TField* FindFieldAtCaret(TDoc& doc, TDocRange* range, int kind) {
  TDocPos pos = doc.Edit.Caret;
  if (doc.Edit.HasSelection()) {
    TDocRange bounds;
    doc.Edit.Selection.GetBounds(bounds);
    // A caret outside the selection gives way to the selection's start; one on either bound is
    // kept.
    if (ComparePositions(pos, bounds.Start) < 0 || ComparePositions(pos, bounds.End) > 0) pos = bounds.Start;
  }
  return FindFieldAt(doc, pos, range, nullptr, kind, rtField);
}

// Appends to what the list already holds and adds a field once even if several ranges meet it. A
// negative kind matches every kind.
void GetFieldsInFragment(TDoc& doc, const TCompoundFragment& fragment, int type, std::vector<TField*>& list, int kind) {
  for (int32_t r = 0; r < fragment.Count(); ++r) {
    const TDocRange& range = *fragment.GetRange(r);
    int32_t first = 0, last = 0;
    FindFieldsAround(doc, range, first, last);
    for (int32_t i = first; i >= 0 && i <= last; ++i) {
      TField* field = SortedFieldAt(doc, i);
      if (field->Type != type || (kind >= 0 && field->Kind != kind) || !Meets(*field, range)) continue;
      if (std::find(list.begin(), list.end(), field) == list.end()) list.push_back(field);
    }
  }
}

// Only the start of a reference decides, range start included and end excluded, so an empty range
// has none. A noteKind of 255 accepts any note, even one without NoteText.
bool HasNotesInRange(TDoc& doc, const TDocRange& range, int noteKind) {
  int32_t first = 0, last = 0;
  FindFieldsAround(doc, range, first, last);
  for (int32_t i = first; i >= 0 && i <= last; ++i) {
    const TField* field = SortedFieldAt(doc, i);
    if (field->Type != rtNoteRef) continue;
    if (noteKind != 255 && (!field->NoteText || field->NoteText->Endnote != noteKind)) continue;
    if (ComparePositions(field->Start, range.Start) >= 0 && ComparePositions(field->Start, range.End) < 0) return true;
  }
  return false;
}

bool HeaderFooterHasFieldOfKinds(TDoc& doc, const TFieldKindSet& kinds) {
  if (doc.StoryCount(stHeadersFooters) == 0) return false;
  RefreshFieldIndex(doc);
  for (int32_t i = 0; i < doc.FieldCount(); ++i) {
    const TField* field = doc.FieldAt(i);
    if (field->Type != rtField || field->Kind >= kinds.size() || !kinds.test(field->Kind)) continue;
    if (doc.StoryOfPar(field->Start.Par) == stHeadersFooters && doc.StoryOfPar(field->End.Par) == stHeadersFooters)
      return true;
  }
  return false;
}

// A handle can still resolve for a field that was taken out, so the document's list decides.
TField* FieldInText(TDoc& doc, uint32_t handle) {
  TField* field = static_cast<TField*>(ObjectHandles().Resolve(handle, THandleKind::Field, &doc));
  if (!field) return nullptr;
  for (int32_t i = 0; i < doc.FieldCount(); ++i)
    if (doc.FieldAt(i) == field) return field;
  return nullptr;  // kept only for undo
}

// The reference is to the live list, which the next full scan clears and refills.
const std::vector<std::pair<AnsiString, uint32_t>>& BookmarkNames(TDoc& doc) {
  RefreshFieldIndex(doc);
  return EditingStateOf(doc).BookmarkNames;
}

std::vector<TField*> BookmarksInDocumentOrder(TDoc& doc) {
  std::vector<TField*> bookmarks;
  for (const auto& [name, handle] : BookmarkNames(doc))
    if (TField* field = FieldInText(doc, handle)) bookmarks.push_back(field);
  // The name list may be in name order, so the bookmarks are sorted by position here.
  std::stable_sort(bookmarks.begin(), bookmarks.end(),
                   [](const TField* a, const TField* b) { return ComparePositions(a->Start, b->Start) < 0; });
  return bookmarks;
}

// Returns the first listed match still in the text; an empty name matches nothing.
TField* FindBookmarkByName(TDoc& doc, const AnsiString& name) {
  if (name.empty()) return nullptr;
  for (const auto& [stored, handle] : BookmarkNames(doc))
    if (LangSameText(stored, name))
      if (TField* field = FieldInText(doc, handle)) return field;
  return nullptr;
}

void RegisterFieldRegistry() {
  static const TRegistryFieldIndex registry;
  RegisterFieldIndex(&registry);
}
