/*
 * Keeps a document's selection valid and answers questions about what it covers. Changes mostly go
 * through SetSelection, which clamps and orders the two ends, stores them in doc.Edit, widens the
 * result to table cells or rows, and only then repaints and refreshes the current format. The
 * selection is a list of ranges, since a block of cells needs one range per cell; helpers split,
 * join or invert such lists. The caret and SelectionBase also live in doc.Edit, while the anchor
 * is kept in the state from EditingStateOf, so code that writes the selection directly must look
 * after these itself. The query functions read the same state, and those that use field positions
 * call RefreshFieldPositions first.
 */
#include "editing/Selection.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

#include "core/CharClasses.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocHost.h"
#include "document/DocObject.h"
#include "document/Field.h"
#include "document/Handles.h"
#include "document/Par.h"
#include "document/TableRow.h"
#include "document/view/DocView.h"
#include "editing/AttributeQueries.h"
#include "editing/CaretMoves.h"
#include "editing/EditingHost.h"
#include "editing/EditingState.h"
#include "editing/FieldMarks.h"
#include "editing/ParCharCount.h"

namespace {

// Gives null when ParAt finds no paragraph. The array is indexed by character position, one code
// per character.
const uint8_t* CodesOf(const TDoc& doc, int32_t par) {
  const TPar* p = doc.ParAt(par);
  return p ? p->CharCodes().Data() : nullptr;
}

// The inner max keeps the upper bound at 0 for a document without paragraphs; std::clamp must not
// be given a high bound below its low one.
int32_t ClampPar(const TDoc& doc, int32_t par) { return std::clamp(par, 0, std::max(doc.ParCount() - 1, 0)); }

// Two paragraphs outside tables are not in the same cell, so false can also mean that there is no
// cell at all.
bool SameCell(const TDoc& doc, int32_t a, int32_t b) {
  if (!doc.IsTablePar(a) || !doc.IsTablePar(b)) return false;
  const TDocRange ca = doc.GetCellRange(a);
  const TDocRange cb = doc.GetCellRange(b);
  return SameRange(ca, cb);
}

// The paragraph is the last of its cell and the next one ends the row.
bool IsLastCellOfRow(const TDoc& doc, int32_t par) {
  // Looks past the end of the whole cell, so in a cell of several paragraphs the answer is the
  // same for each of them.
  const TDocRange cell = doc.GetCellRange(par);
  return doc.IsRowEndPar(cell.End.Par + 1);
}

// A table is identified by the first paragraph of its range; the result is false when either
// paragraph lies outside tables.
bool SameTable(TDoc& doc, int32_t a, int32_t b) {
  if (!doc.IsTablePar(a) || !doc.IsTablePar(b)) return false;
  return doc.GetTableRange(a).Start.Par == doc.GetTableRange(b).Start.Par;
}

// The cells of the rectangular block that two cells of one table span: every cell of the rows
// from the first cell's row to the second's whose extent lies within the two cells' columns.
void AddCellBlock(TDoc& doc, int32_t firstPar, int32_t lastPar, std::vector<TDocRange>& out) {
  // The columns come from the outer edges of both cells, so the block is the same when the second
  // cell lies to the left of the first. Cells at 0 to 100 and 200 to 300 give 0 to 300.
  int32_t left1 = 0, right1 = 0, left2 = 0, right2 = 0;
  doc.GetCellExtent(firstPar, left1, right1);
  doc.GetCellExtent(lastPar, left2, right2);
  const int32_t left = std::min(left1, left2);
  const int32_t right = std::max(right1, right2);
  // The row of firstPar must not come after the row of lastPar, or the loop adds nothing.
  // ExtendSelectionToCells puts the ends in order before calling.
  const int32_t from = doc.GetRowRange(firstPar).Start.Par;
  const int32_t to = doc.GetRowRange(lastPar).End.Par;
  for (int32_t p = from; p <= to;) {
    const TDocRange cell = doc.GetCellRange(p);
    if (!doc.IsRowEndPar(p)) {
      int32_t cellLeft = 0, cellRight = 0;
      doc.GetCellExtent(p, cellLeft, cellRight);
      // The tolerance lets cells match whose borders are slightly out of line from row to row. A
      // cell that sticks out further on either side is left out, even if it partly overlaps the
      // block.
      if (cellLeft >= left - kCellBoundaryTolerance && cellRight <= right + kCellBoundaryTolerance) out.push_back(cell);
    }
    // Jumps to the paragraph after the cell; the max makes p advance even if the cell range were
    // to end before p.
    p = std::max(cell.End.Par, p) + 1;
  }
}

// The end character is exclusive: a range that stops just before a cell's end mark does not hold
// it.
bool HoldsCellOrRowEnd(const TDoc& doc, const TDocRange& range) {
  for (int32_t p = range.Start.Par; p <= range.End.Par; ++p) {
    const uint8_t* codes = CodesOf(doc, p);
    if (!codes) continue;
    const int32_t count = ParCharCount(doc, p);
    const int32_t from = p == range.Start.Par ? std::clamp(range.Start.Char, 0, count) : 0;
    // The lower bound is from, not 0, so the pair stays ordered even when the range ends before it
    // starts.
    const int32_t to = p == range.End.Par ? std::clamp(range.End.Char, from, count) : count;
    for (int32_t i = from; i < to; ++i)
      if (codes[i] == ccCellEnd || codes[i] == ccRowEnd) return true;
  }
  return false;
}

// Tidies a gap of InvertFragment like OrderRange without its clamping and exchange.
void TidyGap(const TDoc& doc, TDocRange& gap) {
  // A gap that starts behind a paragraph's last character really begins in the next paragraph; the
  // last paragraph has no next one and is left alone.
  if (gap.Start.Char >= ParCharCount(doc, gap.Start.Par) && gap.Start.Par < doc.ParCount() - 1) {
    ++gap.Start.Par;
    gap.Start.Char = 0;
  }
  if (gap.End.Char == 0 && gap.End.Par > 0) {
    --gap.End.Par;
    gap.End.Char = ParCharCount(doc, gap.End.Par);
  }
  // The two moves can pass each other. If paragraph 3 has 5 characters, the gap 3:5 to 4:0 becomes
  // 4:0 to 3:5, and is collapsed here to the empty gap 4:0, which InvertFragment can then drop.
  if (ComparePositions(gap.End, gap.Start) < 0) gap.End = gap.Start;
}

}  // namespace

bool IsInSelection(const TDoc& doc, const TDocPos& pos) {
  return doc.Edit.HasSelection() && PosInFragment(pos, doc.Edit.Selection);
}

bool HasSelection(const TDoc& doc) { return doc.Edit.HasSelection(); }

// The count is tested first because GetRange(0) is dereferenced. A single range with nothing in it
// does not count.
bool HasSingleSelection(const TDoc& doc) {
  const TCompoundFragment& selection = doc.Edit.Selection;
  return selection.Count() == 1 && !IsEmptyRange(*selection.GetRange(0));
}

// Works in place on all four values. The end is passed as character, then paragraph, the reverse
// of the start; SetSelection uses the same order, but MakeDocRange and SetRange do not.
void OrderRange(const TDoc& doc, int32_t& startPar, int32_t& startChar, int32_t& endChar, int32_t& endPar) {
  // Paragraphs are clamped before characters, because the character limit depends on which
  // paragraph is meant.
  startPar = ClampPar(doc, startPar);
  endPar = ClampPar(doc, endPar);
  startChar = std::clamp(startChar, 0, ParCharCount(doc, startPar));
  endChar = std::clamp(endChar, 0, ParCharCount(doc, endPar));
  if (endPar < startPar || (endPar == startPar && endChar < startChar)) {
    std::swap(startPar, endPar);
    std::swap(startChar, endChar);
  }
  // A start behind the last character moves to the next paragraph: with 10 characters in paragraph
  // 2, 2:10 to 3:4 becomes 3:0 to 3:4. Table paragraphs are exempt, and the StoryEnd test keeps
  // the start from running on past its story.
  if (startChar == ParCharCount(doc, startPar) && !doc.IsTablePar(startPar) &&
      startPar < doc.StoryEnd(doc.StoryOfPar(startPar))) {
    ++startPar;
    startChar = 0;
  }
  // The mirror case: 2:3 to 3:0 becomes 2:3 to 2:10, so that a paragraph of which nothing is
  // selected does not belong to the range.
  if (endChar == 0 && !doc.IsTablePar(endPar) && endPar > doc.StoryStart(doc.StoryOfPar(endPar))) {
    --endPar;
    endChar = ParCharCount(doc, endPar);
  }
  // A range that held just the step from 2:10 to 3:0 has had both ends moved past each other; it
  // becomes the empty range at 3:0.
  if (endPar < startPar || (endPar == startPar && endChar < startChar)) {
    endPar = startPar;
    endChar = startChar;
  }
}

// The start may lie after the end; the order given matters just for the anchor. The flags switch
// off single side effects, or add the range to SelectionBase instead of replacing the selection.
void SetSelection(TDoc& doc, int32_t startPar, int32_t startChar, uint32_t flags, int32_t endChar, int32_t endPar) {
  TEditState& edit = doc.Edit;
  TEditingState& state = EditingStateOf(doc);
  std::optional<TCompoundFragment> old;
  // The old ranges have to be copied before they are overwritten, as the repaint below compares
  // them with the new ones. With either flag set there is no copy, and just the new selection is
  // painted.
  if (!(flags & (ssNoOldRepaint | ssNoFormatRefresh))) old.emplace().Assign(edit.Selection);

  // OrderRange clamps again, but the anchor needs positions that are valid and still in the
  // caller's order.
  startPar = ClampPar(doc, startPar);
  endPar = ClampPar(doc, endPar);
  startChar = std::clamp(startChar, 0, ParCharCount(doc, startPar));
  endChar = std::clamp(endChar, 0, ParCharCount(doc, endPar));
  TDocRange given;
  MakeDocRange(startPar, startChar, endPar, endChar, given);
  if (ComparePositions(given.End, given.Start) < 0) std::swap(given.Start, given.End);
  // The anchor stays put while the new range still includes it, ends counted, so that extending a
  // selection keeps its fixed end. Otherwise it goes to the caller's start: a call from 5:0 to 3:0
  // anchors at 5:0.
  if (!edit.HasSelection() || !PosInClosedRange(state.Anchor, given)) {
    state.Anchor = TDocPos{startPar, startChar, 0, 0};
  }

  OrderRange(doc, startPar, startChar, endChar, endPar);
  TDocRange range;
  MakeDocRange(startPar, startChar, endPar, endChar, range);
  range.Start.Line = INT_MAX;
  range.End.Line = 0;
  // The selection is rebuilt from the base on each call, so repeated calls replace the range added
  // last instead of piling up ranges. With ssNoOldRepaint the other branch runs, which also clears
  // the base.
  if ((flags & ssAddToBase) && !(flags & ssNoOldRepaint)) {
    edit.Selection.Assign(edit.SelectionBase);
    edit.Selection.Insert(0, range);
  } else {
    edit.Selection.SetRange(startPar, startChar, endPar, endChar);
    *edit.Selection.GetRange(0) = range;
    edit.SelectionBase.Clear();
  }
  edit.Selection.ColumnBlock = 0;
  // Must come before the repaint and the format refresh, since both work from the widened
  // selection.
  ExtendSelectionToCells(doc);
  if (edit.Selection.IsEmpty()) edit.Selection.Clear();

  if (!doc.Flag(dfNoSelectionRepaint)) {
    if (!old) {
      RepaintFragment(doc, edit.Selection);
    } else if (edit.Selection.IsEmpty()) {
      RepaintFragment(doc, *old);
    } else if (old->Count() == 1 && edit.Selection.Count() == 1) {
      // One range before and after: just the difference is painted. Nothing is painted when the
      // new range is a single picture or object that the old selection already contained.
      const TDocRange& now = *edit.Selection.GetRange(0);
      const bool objectInOld = IsSingleObjectRange(doc, now) && old->ContainsAll(edit.Selection);
      if (!objectInOld) RepaintChangedSelection(doc, *old->GetRange(0));
    } else {
      // With several ranges on either side, one span from the earliest start to the latest end is
      // painted, including unselected text between them. An empty old selection must not stretch
      // it.
      TDocRange before, after;
      old->GetBounds(before);
      edit.Selection.GetBounds(after);
      TDocRange span = after;
      if (!old->IsEmpty()) {
        if (ComparePositions(before.Start, span.Start) < 0) span.Start = before.Start;
        if (ComparePositions(before.End, span.End) > 0) span.End = before.End;
      }
      RepaintFragment(doc, span);
    }
  }

  if (!doc.Flag(dfFindMoving)) edit.ResetSearchStart();
  if (!(flags & ssNoFormatRefresh)) UpdateCurrentFormat(doc);
  if (!(flags & ssNoMainWindowUpdate)) EditingHost().UpdateMainWindow();
  ViewNotifications().InvalidateCommandStates();
}

// Sets an empty range at the caret, so the former selection gets repainted by SetSelection.
// Without a selection nothing happens at all, not even a window update.
void Deselect(TDoc& doc, uint32_t flags) {
  if (!doc.Edit.HasSelection()) return;
  const TDocPos caret = doc.Edit.Caret;
  SetSelection(doc, caret.Par, caret.Char, flags, caret.Char, caret.Par);
}

// Limited to the story the caret is in: from a footnote this selects the footnote story, not the
// main text.
void SelectAll(TDoc& doc) {
  TDocRange story;
  GetCaretStoryRange(doc, story);
  SetSelection(doc, story.Start.Par, story.Start.Char, 0, story.End.Char, story.End.Par);
}

// Replaces the selection by the parts of the caret's story that it did not cover. It writes the
// ranges directly, so the anchor and SelectionBase stay as they were and cells are not widened;
// all views are repainted.
void SelectStory(TDoc& doc) {
  TDocRange story;
  GetCaretStoryRange(doc, story);
  TCompoundFragment gaps;
  InvertFragment(doc, doc.Edit.Selection, story, gaps);
  doc.Edit.Selection.Assign(gaps);
  UpdateCurrentFormat(doc);
  EditingHost().UpdateMainWindow();
  doc.RepaintViews();
}

void ScrollSelectionIntoView(TDoc& doc) {
  // Pagination has to be finished first, because visibility and caret places are measured on
  // laid-out pages.
  doc.PaginateRest();
  TDocView* view = FirstView(doc);
  if (!view || !doc.Edit.HasSelection()) return;
  std::vector<TDocRange> hidden;
  // The hidden ranges are copied, so the later caret move cannot pull them away from under
  // reachesBelow.
  const TCompoundFragment& selection = doc.Edit.Selection;
  for (int32_t k = 0; k < selection.Count(); ++k)
    if (!view->IsRangeVisible(*selection.GetRange(k))) hidden.push_back(*selection.GetRange(k));
  if (hidden.empty()) return;
  const TRect text = view->Window() ? view->Window()->TextArea() : TRect{0, 0, 800, 600};
  // The caret at a position, its place computed, without scrolling.
  auto caretAreaAt = [&](TDocPos pos) {
    // Measuring works by really putting the document's caret at the position, so the caret is left
    // wherever the last probe was until the move at the end.
    doc.LocatePosition(pos, false);
    doc.Edit.Caret = pos;
    view->CalcCaretPoint();
    TRect area;
    view->GetCaretArea(area);
    return area;
  };
  const TDocRange* reachesBelow = nullptr;
  {
    // Set for the trial scrolling and lifted at the end of this block, before the final caret
    // move.
    TScopedFlag unclamped(doc, dfNoScrollClamp);
    for (const TDocRange& range : hidden) {
      caretAreaAt(range.Start);
      view->ScrollCaretIntoView(1);
      // With the range's start scrolled into view, tests whether its end still falls below the
      // text area. At ScrollY 1000 and a height of 600, an end whose bottom is at 1700 exceeds
      // 1600, so this range is chosen and the search stops.
      if (caretAreaAt(range.End).Bottom > view->ScrollY + text.Height()) {
        reachesBelow = &range;
        break;
      }
    }
  }
  // Goes to the end of the first hidden range that does not fit, or else to the start of the first
  // hidden range.
  MoveCaretByKey(doc, reachesBelow ? reachesBelow->End : hidden.front().Start, 2, 0);
}

// Freezes the present ranges, one per cell, as the set to which SetSelection adds under
// ssAddToBase.
void KeepSelectionBase(TDoc& doc) {
  doc.Edit.SelectionBase.Assign(doc.Edit.Selection);
  SplitAtCells(doc, doc.Edit.SelectionBase);
}

// Moves the anchor and caret, but leaves the selection itself in place. Of the caret just Par and
// Char are written; its other fields keep their values.
void CollapseToSelectionStart(TDoc& doc) {
  const TDocRange* first = doc.Edit.Selection.GetRange(0);
  if (!first) return;
  const TDocPos start = first->Start;
  EditingStateOf(doc).Anchor = start;
  doc.Edit.Caret.Par = start.Par;
  doc.Edit.Caret.Char = start.Char;
}

// Puts the anchor on an end of the range that contains it, so that a later extension starts from
// an edge and not from the middle.
void SnapAnchorToSelection(TDoc& doc) {
  if (!doc.Edit.HasSelection()) return;
  TDocPos& anchor = EditingStateOf(doc).Anchor;
  const TCompoundFragment& selection = doc.Edit.Selection;
  for (int32_t k = 0; k < selection.Count(); ++k) {
    const TDocRange& range = *selection.GetRange(k);
    if (ComparePositions(range.Start, anchor) > 0 || ComparePositions(anchor, range.End) > 0) continue;
    if (SamePosition(anchor, range.Start) || SamePosition(anchor, range.End)) return;
    int32_t toStart = 0, toEnd = 0;
    // Distance is counted in characters within one paragraph, otherwise in paragraphs. In 4:2 to
    // 4:10 an anchor at 4:8 is 6 from the start and 2 from the end, so it goes to 4:10. A tie goes
    // to the start.
    if (range.Start.Par == range.End.Par) {
      toStart = anchor.Char - range.Start.Char;
      toEnd = range.End.Char - anchor.Char;
    } else {
      toStart = anchor.Par - range.Start.Par;
      toEnd = range.End.Par - anchor.Par;
    }
    anchor = toEnd < toStart ? range.End : range.Start;
    return;
  }
  // No range contains the anchor, so it falls back to the start of the first.
  anchor = selection.GetRange(0)->Start;
}

// Gives a selection that touches tables a shape made of cells or rows. A range inside one cell
// stays text, two cells of one table span a block of cells, and an end in a table that fits
// neither case grows to its whole row.
void ExtendSelectionToCells(TDoc& doc) {
  TCompoundFragment& selection = doc.Edit.Selection;
  if (selection.IsEmpty()) return;
  if (doc.TableRowCount() == 0) {
    NormalizeFragment(doc, selection);
    return;
  }
  if (selection.Count() == 1) {
    const TDocRange& only = *selection.GetRange(0);
    // A selection that is exactly one table is kept as a single range instead of being broken into
    // cells.
    if (doc.IsTablePar(only.Start.Par) && SameRange(doc.GetTableRange(only.Start.Par), only)) return;
  }
  // Results are collected per source range, as one range can turn into many cells; joining them by
  // index afterwards keeps the original order.
  std::vector<std::vector<TDocRange>> adjusted(static_cast<size_t>(selection.Count()));
  for (int32_t k = selection.Count() - 1; k >= 0; --k) {
    TDocRange range = *selection.GetRange(k);
    if (ComparePositions(range.End, range.Start) < 0) std::swap(range.Start, range.End);
    std::vector<TDocRange>& out = adjusted[static_cast<size_t>(k)];
    const bool startInTable = doc.IsTablePar(range.Start.Par);
    const bool endInTable = doc.IsTablePar(range.End.Par);
    if (endInTable && !doc.IsRowEndPar(range.End.Par)) {
      const TDocRange cell = doc.GetCellRange(range.End.Par);
      // Reaching the end of a row's last cell from inside that cell selects the whole cell.
      if (IsLastCellOfRow(doc, range.End.Par) && SamePosition(range.End, cell.End) &&
          ComparePositions(range.Start, cell.Start) >= 0)
        range.Start = cell.Start;
    }
    const bool oneCell = startInTable && endInTable && SameCell(doc, range.Start.Par, range.End.Par);
    if (!oneCell && startInTable && endInTable && SameTable(doc, range.Start.Par, range.End.Par) &&
        !doc.IsRowEndPar(range.Start.Par) && !doc.IsRowEndPar(range.End.Par)) {
      AddCellBlock(doc, range.Start.Par, range.End.Par, out);
      continue;
    }
    // Reached when an end is outside tables, the ends lie in different tables, or an end is on a
    // row end mark. A range from body text into the middle of a row thus takes that row
    // completely.
    if (!oneCell) {
      if (startInTable) range.Start = doc.GetRowRange(range.Start.Par).Start;
      if (endInTable) range.End = doc.GetRowRange(range.End.Par).End;
    }
    out.push_back(range);
  }
  TCompoundFragment result;
  result.SetCount(0);
  for (const auto& ranges : adjusted)
    for (const TDocRange& range : ranges) result.Insert(result.Count(), range);
  if (result.Count() == 0) result.Clear();
  selection.Assign(result);
  NormalizeFragment(doc, selection);
}

// Joins ranges that follow each other without a gap, but keeps neighbouring cells apart, so that a
// cell selection still has a range per cell.
void NormalizeFragment(TDoc& doc, TCompoundFragment& fragment) {
  const bool tables = doc.TableRowCount() > 0;
  if (tables) {
    for (int32_t k = 0; k < fragment.Count(); ++k) {
      TDocRange& range = *fragment.GetRange(k);
      if (range.Start.Par != range.End.Par || !doc.IsTablePar(range.Start.Par) || doc.IsRowEndPar(range.Start.Par))
        continue;
      const TDocRange cell = doc.GetCellRange(range.Start.Par);
      // A range that includes the end of the cell's last paragraph stands for the whole cell. In a
      // cell of paragraphs 5 and 6, where 6 has 4 characters, 6:1 to 6:4 becomes 5:0 to 6:4.
      if (range.End.Char >= ParCharCount(doc, range.End.Par) && cell.End.Par == range.End.Par) range.Start = cell.Start;
    }
  }
  fragment.Normalize();
  for (int32_t k = 0; k + 1 < fragment.Count();) {
    TDocRange& range = *fragment.GetRange(k);
    const TDocRange& next = *fragment.GetRange(k + 1);
    // The ranges touch when one reaches its paragraph's end and the other begins at character 0 of
    // the next paragraph. They are not joined across two stories.
    bool join = range.End.Char >= ParCharCount(doc, range.End.Par) && next.Start.Par == range.End.Par + 1 &&
                next.Start.Char == 0 && doc.StoryOfPar(range.End.Par) == doc.StoryOfPar(next.Start.Par);
    if (join && tables) {
      // In documents with tables, a join also needs both sides outside tables, a first range that
      // closes a row, or both sides in one cell.
      const bool outside = !doc.IsTablePar(range.End.Par) && !doc.IsTablePar(next.Start.Par);
      const bool wholeRows = doc.IsRowEndPar(range.End.Par);
      join = outside || wholeRows || SameCell(doc, range.End.Par, next.Start.Par);
    }
    if (!join) {
      ++k;
      continue;
    }
    // The end has to be taken before Delete, because next refers into the fragment. k stays, so
    // the longer range is tested against its new neighbour.
    range.End = next.End;
    fragment.Delete(k + 1);
  }
}

void SplitAtCells(TDoc& doc, TCompoundFragment& fragment) {
  if (doc.TableRowCount() == 0) {
    fragment.Normalize();
    return;
  }
  TCompoundFragment result;
  result.SetCount(0);
  for (int32_t k = 0; k < fragment.Count(); ++k) {
    const TDocRange range = *fragment.GetRange(k);
    // Left whole: a range within one cell, and one whose ends are not both in the same table.
    if (!SameTable(doc, range.Start.Par, range.End.Par) || SameCell(doc, range.Start.Par, range.End.Par)) {
      result.Insert(result.Count(), range);
      continue;
    }
    for (int32_t p = range.Start.Par; p <= range.End.Par;) {
      TDocRange cell = doc.GetCellRange(p);
      // The first and last cells are cut to the range, so a partly covered cell does not grow
      // here.
      if (ComparePositions(cell.Start, range.Start) < 0) cell.Start = range.Start;
      if (ComparePositions(cell.End, range.End) > 0) cell.End = range.End;
      if (!doc.IsRowEndPar(p)) result.Insert(result.Count(), cell);
      p = std::max(doc.GetCellRange(p).End.Par, p) + 1;
    }
  }
  if (result.Count() == 0) result.Clear();
  fragment.Assign(result);
  fragment.Normalize();
}

// Expects the ranges in document order and inside bound. Each gap runs from one range's end to the
// next one's start, so n ranges give n + 1 gaps: 2:0 to 2:4 within 0:0 to 9:5 gives 0:0 to 2:0 and
// 2:4 to 9:5 before tidying.
void InvertFragment(const TDoc& doc, const TCompoundFragment& fragment, const TDocRange& bound,
                    TCompoundFragment& result) {
  std::vector<TDocRange> gaps;
  TDocPos from = bound.Start;
  for (int32_t k = 0; k < fragment.Count(); ++k) {
    const TDocRange& range = *fragment.GetRange(k);
    gaps.push_back(TDocRange{from, range.Start});
    from = range.End;
  }
  gaps.push_back(TDocRange{from, bound.End});
  for (TDocRange& gap : gaps) TidyGap(doc, gap);
  // Empty gaps are dropped, but one is kept even if empty, so the result has at least one range
  // when the fragment covers all of bound.
  for (size_t k = 0; k < gaps.size() && gaps.size() > 1;) {
    if (IsEmptyRange(gaps[k]))
      gaps.erase(gaps.begin() + static_cast<std::ptrdiff_t>(k));
    else
      ++k;
  }
  result.SetCount(0);
  result.ColumnBlock = 0;
  for (const TDocRange& gap : gaps) result.Insert(result.Count(), gap);
}

// True when each range begins at the start of a cell and reaches at least that cell's end, and the
// outer ends lie in one table.
bool IsCellSelection(TDoc& doc, const TCompoundFragment& fragment) {
  if (fragment.IsEmpty() || fragment.Count() == 0) return false;
  const TDocRange& first = *fragment.GetRange(0);
  const TDocRange& last = *fragment.GetRange(fragment.Count() - 1);
  if (!doc.IsTablePar(first.Start.Par) || !doc.IsTablePar(last.End.Par)) return false;
  if (!SameTable(doc, first.Start.Par, last.End.Par)) return false;
  for (int32_t k = 0; k < fragment.Count(); ++k) {
    const TDocRange& range = *fragment.GetRange(k);
    const TDocRange cell = doc.GetCellRange(range.Start.Par);
    if (!SamePosition(range.Start, cell.Start) || ComparePositions(range.End, cell.End) < 0) return false;
  }
  return true;
}

bool SelectionWithinOneTable(TDoc& doc) {
  if (doc.TableRowCount() == 0) return false;
  if (!doc.Edit.HasSelection()) return true;
  TDocRange bounds;
  doc.Edit.Selection.GetBounds(bounds);
  return SameTable(doc, bounds.Start.Par, bounds.End.Par);
}

bool SelectionOnRowEndsOnly(TDoc& doc) {
  if (doc.TableRowCount() == 0 || !doc.Edit.HasSelection()) return false;
  const TCompoundFragment& selection = doc.Edit.Selection;
  for (int32_t k = 0; k < selection.Count(); ++k) {
    const TDocRange& range = *selection.GetRange(k);
    for (int32_t p = range.Start.Par; p <= range.End.Par; ++p) {
      const int32_t from = p == range.Start.Par ? range.Start.Char : 0;
      const int32_t to = p == range.End.Par ? range.End.Char : ParCharCount(doc, p);
      // Paragraphs of which no character is selected do not count, so a range that ends at
      // character 0 of the paragraph after a row end still passes.
      if (to > from && !doc.IsRowEndPar(p)) return false;
    }
  }
  return true;
}

bool AtRowEndMark(TDoc& doc) {
  if (doc.TableRowCount() == 0) return false;
  if (doc.Edit.HasSelection()) return SelectionOnRowEndsOnly(doc);
  return doc.IsRowEndPar(doc.Edit.Caret.Par);
}

// Works on a copy, so counting the joined ranges leaves the live selection unchanged.
int32_t NormalizedSelectionCount(TDoc& doc) {
  TCompoundFragment copy;
  copy.Assign(doc.Edit.Selection);
  NormalizeFragment(doc, copy);
  return copy.Count();
}

bool RangeHasNoteEnd(TDoc& doc, const TDocRange& range) {
  const int32_t startStory = doc.StoryOfPar(range.Start.Par), endStory = doc.StoryOfPar(range.End.Par);
  const auto isNotes = [](int32_t story) { return story == stFootnotes || story == stEndnotes; };
  if (!isNotes(startStory) && !isNotes(endStory)) return false;
  RefreshFieldPositions(doc);
  for (int32_t i = 0; i < doc.FieldCount(); ++i) {
    const TField* field = doc.FieldAt(i);
    // A note ending at the range's end counts, one ending at its start does not. For a note end at
    // 12:6, 12:2 to 12:6 is true and 12:6 to 12:9 is false.
    if (field->Type == rtNoteText && ComparePositions(range.Start, field->End) < 0 &&
        ComparePositions(range.End, field->End) >= 0)
      return true;
  }
  return false;
}

bool SelectionHasNoteEnd(TDoc& doc) {
  const TCompoundFragment& selection = doc.Edit.Selection;
  for (int32_t k = 0; k < selection.Count(); ++k)
    if (RangeHasNoteEnd(doc, *selection.GetRange(k))) return true;
  return false;
}

// One range starting in a footnote or endnote story is enough; the ends of the ranges are not
// looked at.
bool InNoteStory(const TDoc& doc) {
  const auto inNotes = [&](int32_t par) {
    const int32_t story = doc.StoryOfPar(par);
    return story == stFootnotes || story == stEndnotes;
  };
  if (!doc.Edit.HasSelection()) return inNotes(doc.Edit.Caret.Par);
  const TCompoundFragment& selection = doc.Edit.Selection;
  for (int32_t k = 0; k < selection.Count(); ++k)
    if (inNotes(selection.GetRange(k)->Start.Par)) return true;
  return false;
}

bool IsAtNoteTextEnd(TDoc& doc, const TDocPos& pos) {
  const int32_t story = doc.StoryOfPar(pos.Par);
  if (story != stFootnotes && story != stEndnotes) return false;
  RefreshFieldPositions(doc);
  for (int32_t i = 0; i < doc.FieldCount(); ++i) {
    const TField* field = doc.FieldAt(i);
    // The position is the one before the field's last character: a note text ending at 12:6
    // matches 12:5.
    if (field->Type == rtNoteText && field->End.Par == pos.Par && field->End.Char == pos.Char + 1) return true;
  }
  return false;
}

// Returns 255 when the ranges start in different stories, so callers must not use the result as a
// story before testing for it.
int32_t GetSelectionStory(const TDoc& doc) {
  if (!doc.Edit.HasSelection()) return doc.StoryOfPar(doc.Edit.Caret.Par);
  const TCompoundFragment& selection = doc.Edit.Selection;
  const int32_t story = doc.StoryOfPar(selection.GetRange(0)->Start.Par);
  for (int32_t k = 1; k < selection.Count(); ++k)
    if (doc.StoryOfPar(selection.GetRange(k)->Start.Par) != story) return 255;
  return story;
}

bool IsSingleObjectRange(const TDoc& doc, const TDocRange& range) {
  if (range.Start.Par != range.End.Par || range.End.Char - range.Start.Char != 1) return false;
  const uint8_t* codes = CodesOf(doc, range.Start.Par);
  if (!codes || range.Start.Char < 0 || range.Start.Char >= ParCharCount(doc, range.Start.Par)) return false;
  const uint8_t code = codes[range.Start.Char];
  return code == ccPicture || code == ccObject;
}

bool IsSingleObjectSelected(const TDoc& doc) {
  return HasSingleSelection(doc) && IsSingleObjectRange(doc, *doc.Edit.Selection.GetRange(0));
}

// Finds the object through the record in the paragraph's stream: the character position gives a
// byte offset, the record there a handle, and the handle the object. Null is returned if any of
// these steps fails.
TDocObject* GetObjectAt(const TDoc& doc, const TDocPos& pos) {
  const TPar* par = doc.ParAt(pos.Par);
  if (!par || pos.Char < 0 || pos.Char >= par->CharCount()) return nullptr;
  const uint8_t code = par->CharCodes().Data()[pos.Char];
  if (code != ccPicture && code != ccObject) return nullptr;
  const int32_t offset = par->CharToOffset(pos.Char);
  // The record must lie completely inside the stream before its value is read.
  if (offset < 0 || offset + kRecordSize > par->Stream.Size()) return nullptr;
  const uint32_t handle = static_cast<uint32_t>(RecordValueAt(par->Stream.Data() + offset));
  TDocObject* object = code == ccPicture ? static_cast<TDocObject*>(PictureFromHandle(handle))
                                         : static_cast<TDocObject*>(OleObjectFromHandle(handle));
  // A handle that resolves to an object of another document is treated as no object.
  return object && object->Owner == &doc ? object : nullptr;
}

// With a null list this is a plain test that stops at the first object; otherwise the list is
// emptied first, even without a selection, and filled in the order of the ranges.
bool GetSelectedObjects(const TDoc& doc, std::vector<TSelectedObject>* objects) {
  if (objects) objects->clear();
  if (!doc.Edit.HasSelection()) return false;
  bool found = false;
  const TCompoundFragment& selection = doc.Edit.Selection;
  for (int32_t k = 0; k < selection.Count(); ++k) {
    const TDocRange& range = *selection.GetRange(k);
    for (int32_t p = std::max(range.Start.Par, 0); p <= range.End.Par && p < doc.ParCount(); ++p) {
      const uint8_t* codes = CodesOf(doc, p);
      const int32_t from = p == range.Start.Par ? std::max(range.Start.Char, 0) : 0;
      const int32_t to = p == range.End.Par ? std::min(range.End.Char, ParCharCount(doc, p)) : ParCharCount(doc, p);
      for (int32_t c = from; c < to; ++c) {
        if (codes[c] != ccPicture && codes[c] != ccObject) continue;
        TDocObject* object = GetObjectAt(doc, TDocPos{p, c, 0, 0});
        if (!object) continue;
        found = true;
        if (!objects) return true;
        objects->push_back(TSelectedObject{object, p});
      }
    }
  }
  return found;
}

bool SelectionHasHeading(const TDoc& doc) {
  auto isHeading = [&](int32_t p) {
    const TPar* par = doc.ParAt(p);
    // Outline levels 0 to 8 are headings; other values are not.
    return par && par->Format[psOutlineLevel] >= 0 && par->Format[psOutlineLevel] <= 8;
  };
  if (!doc.Edit.HasSelection()) return isHeading(doc.Edit.Caret.Par);
  const TCompoundFragment& selection = doc.Edit.Selection;
  for (int32_t k = 0; k < selection.Count(); ++k) {
    const TDocRange& range = *selection.GetRange(k);
    for (int32_t p = range.Start.Par; p <= range.End.Par; ++p)
      if (isHeading(p)) return true;
  }
  return false;
}

bool RangeOnWordBoundaries(TDoc& doc, const TDocRange& range) {
  if (IsEmptyRange(range) || IsSingleObjectRange(doc, range)) return false;
  auto onBoundary = [&](const TDocPos& pos) {
    const uint8_t* codes = CodesOf(doc, pos.Par);
    const int32_t count = ParCharCount(doc, pos.Par);
    // The edges of a paragraph count as boundaries, which also keeps both lookups below inside the
    // array.
    if (!codes || pos.Char <= 0 || pos.Char >= count) return true;
    // A delimiter on either side is enough. If the space is one, positions 3 and 4 in "one two"
    // are boundaries and position 5 is not.
    return IsDelimiterChar[codes[pos.Char - 1]] != 0 || IsDelimiterChar[codes[pos.Char]] != 0;
  };
  return onBoundary(range.Start) && onBoundary(range.End);
}

bool AllRangesOnWordBoundaries(TDoc& doc, const TCompoundFragment& fragment) {
  for (int32_t k = 0; k < fragment.Count(); ++k)
    if (!RangeOnWordBoundaries(doc, *fragment.GetRange(k))) return false;
  return true;
}

// Tells whether the range would take part of a row and leave the rest. A range of whole rows, or
// one that stays within a cell's text, does not.
bool RangeCutsTable(TDoc& doc, const TDocRange& range) {
  const bool startInTable = doc.IsTablePar(range.Start.Par);
  const bool endInTable = doc.IsTablePar(range.End.Par);
  if (!startInTable && !endInTable) return false;
  if (startInTable && endInTable && SameCell(doc, range.Start.Par, range.End.Par)) {
    // Within one cell: only a range that takes the cell's end mark cuts the table.
    const TDocRange cell = doc.GetCellRange(range.Start.Par);
    if (range.End.Par < cell.End.Par || range.End.Char < ParCharCount(doc, cell.End.Par)) return false;
  }
  if (startInTable) {
    const TDocRange row = doc.GetRowRange(range.Start.Par);
    // A start at the row's end takes nothing from that row, so it is as good as one at the row's
    // start; the test of the range's end mirrors this.
    if (!SamePosition(range.Start, row.Start) && !SamePosition(range.Start, row.End)) return true;
  }
  if (endInTable) {
    const TDocRange row = doc.GetRowRange(range.End.Par);
    if (!SamePosition(range.End, row.End) && !SamePosition(range.End, row.Start)) return true;
  }
  return false;
}

bool RangeOverlapsField(TDoc& doc, const TDocRange& range) {
  RefreshFieldPositions(doc);
  const bool caret = SamePosition(range.Start, range.End);
  for (int32_t i = 0; i < doc.FieldCount(); ++i) {
    const TField* field = doc.FieldAt(i);
    // Fields that begin and end in one paragraph are of no interest here.
    if (field->Start.Par == field->End.Par) continue;
    const bool overlaps = caret ? ComparePositions(field->Start, range.Start) <= 0 && ComparePositions(range.Start, field->End) < 0
                                : ComparePositions(field->Start, range.End) < 0 && ComparePositions(range.Start, field->End) < 0;
    // A field that starts in an earlier paragraph and ends in a later one than the range encloses
    // it and is ignored. For a field over paragraphs 2 to 8, a range in 4 to 5 gives false, one
    // from 4 to 9 true.
    if (overlaps && (field->Start.Par >= range.Start.Par || field->End.Par <= range.End.Par)) return true;
  }
  return false;
}

bool RangeHasSpecialChars(const TDoc& doc, const TDocRange& range) {
  // A range across a paragraph break counts as special without looking at its characters.
  if (range.Start.Par != range.End.Par) return true;
  const uint8_t* codes = CodesOf(doc, range.Start.Par);
  if (!codes) return false;
  const int32_t count = ParCharCount(doc, range.Start.Par);
  const int32_t from = std::clamp(range.Start.Char, 0, count);
  const int32_t to = std::clamp(range.End.Char, from, count);
  return std::any_of(codes + from, codes + to, [](uint8_t c) { return c < 32; });
}

void UpdateCurrentFormat(TDoc& doc) {
  TEditState& edit = doc.Edit;
  if (edit.HasSelection()) {
    GetCommonParFormat(doc, edit.Selection, edit.CurrentParFormat);
    GetCommonCharAttrs(doc, edit.Selection, edit.CurrentCharAttrs);
  } else {
    const TPar* par = doc.ParAt(edit.Caret.Par);
    if (par) edit.CurrentParFormat = par->Format;
    // With dfKeepCurrentAttrs set, the attributes chosen for the caret survive, while the
    // paragraph format is still refreshed.
    if (!doc.Flag(dfKeepCurrentAttrs)) GetCharAttrsAt(doc, edit.Caret, edit.CurrentCharAttrs);
  }
  if (!doc.Flag(dfFindMoving)) edit.ResetSearchStart();
}

void RepaintFragment(TDoc& doc, const TCompoundFragment& fragment) {
  if (fragment.IsEmpty() || fragment.Count() == 0) return;
  if (doc.TableRowCount() > 0) {
    for (int32_t k = 0; k < fragment.Count(); ++k) {
      // One cell or row end mark in any range leads to a full repaint of the views, which makes
      // painting the single ranges unnecessary.
      if (HoldsCellOrRowEnd(doc, *fragment.GetRange(k))) {
        doc.RepaintViews();
        return;
      }
    }
  }
  for (TDocView* view : DocViews(doc)) view->Paint(&fragment);
}

void RepaintFragment(TDoc& doc, const TDocRange& range) {
  TCompoundFragment fragment;
  fragment.SetRange(range.Start.Par, range.Start.Char, range.End.Par, range.End.Char);
  RepaintFragment(doc, fragment);
}

// Paints just what changed: from 2:0 to 2:5 grown to 2:0 to 2:9, that is 2:5 to 2:9. Two pieces
// arise when both ends moved or the ranges are apart.
void RepaintChangedSelection(TDoc& doc, const TDocRange& old) {
  TDocRange now;
  doc.Edit.Selection.GetBounds(now);
  TDocRange first, second;
  const int count = RangeSymmetricDifference(first, second, old, now);
  if (count >= 1) RepaintFragment(doc, first);
  if (count >= 2) RepaintFragment(doc, second);
}

// Replaces the fragment's content with one range per listed paragraph, in list order. Each index
// must name an existing paragraph, as ParAt's result is used directly; an empty paragraph gives an
// empty range.
void WholeParagraphRanges(const TDoc& doc, const std::vector<int32_t>& pars, TCompoundFragment& fragment) {
  fragment.SetCount(0);
  for (const int32_t p : pars) {
    TDocRange range;
    MakeDocRange(p, 0, p, doc.ParAt(p)->CharCount(), range);
    fragment.Insert(fragment.Count(), range);
  }
}
