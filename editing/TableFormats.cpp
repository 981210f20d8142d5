/*
 * Changes table row formats as recorded operations, inserts and deletes whole table paragraphs,
 * and repairs a table after an edit. Format changes go through FormatRows, which snaps the
 * requested boundaries, drops requests that change nothing and records the rest as one operation.
 * NormalizeTable deletes fully covered rows, corrects copies of the remaining formats and passes
 * the differing ones to FormatRows. Since FormatRows can itself ask for a clean-up, a per-document
 * list of running clean-ups stops the two from calling each other endlessly.
 */
#include "editing/TableFormats.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/ParFormat.h"
#include "core/Memory.h"
#include "editing/AttributeQueries.h"
#include "editing/Deleting.h"
#include "editing/RecordedChanges.h"
#include "editing/Typing.h"
#include "editing/EditFlags.h"
#include "editing/Formatting.h"
#include "editing/InsDelOperation.h"
#include "editing/TableQueries.h"
#include "editing/TextOperations.h"
#include "editing/TextToStream.h"
#include "editing/UndoHistory.h"

namespace {

// 22 inches at 1440 twips each: 22 * 1440 = 31680.
constexpr int32_t kMaxTableExtent = 31680;

bool SameBorder(const TTableBorder& a, const TTableBorder& b) {
  return a.Width == b.Width && a.Style == b.Style && a.Color == b.Color;
}

bool SameCell(const TTableCell& a, const TTableCell& b) {
  if (a.RightBoundary != b.RightBoundary || a.RelativeWidth != b.RelativeWidth ||
      a.VerticalAlignment != b.VerticalAlignment || a.MergeStart != b.MergeStart || a.Merged != b.Merged ||
      a.Background != b.Background || a.PatternColor != b.PatternColor || a.Shading != b.Shading ||
      a.EditMark != b.EditMark)
    return false;
  if (std::memcmp(a.Margins, b.Margins, sizeof(a.Margins)) != 0) return false;
  for (int i = 0; i < 4; ++i)
    if (!SameBorder(a.Borders[i], b.Borders[i])) return false;
  return true;
}

bool SameBorders(const TTableBorder* a, const TTableBorder* b, int count) {
  for (int i = 0; i < count; ++i)
    if (!SameBorder(a[i], b[i])) return false;
  return true;
}

// The documents whose tables are being cleaned up: a clean-up started from inside another
// (through a deletion it makes) does nothing.
std::vector<const TDoc*> CleanUps;

// Marks a document as being cleaned up for as long as the guard lives. The list is keyed by
// document, so a clean-up of one document does not block that of another.
class TCleanUpGuard {
public:
  explicit TCleanUpGuard(const TDoc& doc) : FDoc(doc) {
    FOuter = std::find(CleanUps.begin(), CleanUps.end(), &doc) != CleanUps.end();
    if (!FOuter) CleanUps.push_back(&doc);
  }
  ~TCleanUpGuard() {
    // Only the guard that added the entry removes it. If a nested guard did so, a further clean-up
    // could start while the outer one is still working from its table map.
    if (!FOuter) CleanUps.erase(std::find(CleanUps.begin(), CleanUps.end(), &FDoc));
  }
  bool Nested() const { return FOuter; }

private:
  const TDoc& FDoc;
  bool FOuter = false;
};

// A covered cell whose only character is its end mark.
bool HoldsOnlyEndMark(const TTableMap& map, int32_t row, int32_t cell) {
  const TTableMapRow& r = map.Rows[static_cast<size_t>(row)];
  // A cell of several paragraphs counts as having content, even if those paragraphs are empty.
  if (r.CellFirst[static_cast<size_t>(cell)] != r.CellLast[static_cast<size_t>(cell)]) return false;
  const TPar* par = map.Doc.ParAt(r.CellFirst[static_cast<size_t>(cell)]);
  return par && par->CharCount() == 1;
}

}  // namespace

bool SameRowFormat(const TTableRowFormat& a, const TTableRowFormat& b) {
  if (a.CantSplit != b.CantSplit || a.HeaderRow != b.HeaderRow || a.Alignment != b.Alignment ||
      a.LeftEdge != b.LeftEdge || a.RowHeight != b.RowHeight || a.PreferredWidth != b.PreferredWidth ||
      a.Background != b.Background || a.PatternColor != b.PatternColor || a.Shading != b.Shading ||
      a.CellCount != b.CellCount || a.WidthKind != b.WidthKind)
    return false;
  if (std::memcmp(a.CellMargins, b.CellMargins, sizeof(a.CellMargins)) != 0) return false;
  if (!SameBorders(a.Borders, b.Borders, 6)) return false;
  // Only cells in use are compared, so leftovers in the array beyond CellCount do not make two
  // formats differ; the clamp keeps a bad count inside the array.
  const int32_t n = std::clamp(a.CellCount, 0, kMaxTableCells);
  for (int32_t c = 0; c < n; ++c)
    if (!SameCell(a.Cells[c], b.Cells[c])) return false;
  return true;
}

TTableRowFormat EffectiveRowFormat(const TTableMap& map, int32_t row) {
  // Copies just the format part of the row, so filling in the boundaries below leaves the live
  // record untouched.
  TTableRowFormat format = *map.Rows[static_cast<size_t>(row)].Row;
  for (int32_t c = 0; c < format.CellCount && c < kMaxTableCells; ++c) format.Cells[c].RightBoundary = map.Right(row, c);
  return format;
}

void FormatRows(TDoc& doc, TRowFormatRecord record) {
  // Rows and formats are matched by index, so both lists are cut to the shorter one; surplus
  // entries are ignored.
  const size_t n = std::min(record.Rows.size(), record.Formats.size());
  record.Rows.resize(n);
  record.Formats.resize(n);
  if (n == 0) return;
  // 1. The paragraph alignment of the touched paragraphs.
  if (record.ParAlignment >= 0) {
    TCompoundFragment fragment;
    if (doc.Edit.HasSelection()) {
      fragment.Assign(doc.Edit.Selection);
    } else {
      const TDocRange cell = doc.GetCellRange(doc.Edit.Caret.Par);
      fragment.SetRange(cell.Start.Par, cell.Start.Char, cell.End.Par, cell.End.Char);
    }
    // The end of every row in the table, from the last paragraph of its last cell through the
    // row-end paragraph, joins the fragment, so row ends take the alignment even when the
    // selection does not reach them.
    TTableMap map(doc, record.TablePar);
    for (const TTableMapRow& row : map.Rows) {
      if (row.CellCount() == 0) continue;
      TDocRange tail;
      MakeDocRange(row.CellLast.back(), 0, row.End, doc.ParAt(row.End)->CharCount(), tail);
      fragment.Insert(fragment.Count(), tail);
    }
    fragment.Normalize();
    TParFormat format;
    ClearParaFormat(format);
    format[psAlignment] = record.ParAlignment;
    FormatParagraphs(doc, fragment, nullptr, format);
  }
  // 2. Boundaries snap to the table's columns.
  std::vector<int32_t> columns;
  for (const TColumnBoundary& boundary : doc.GetColumnBoundaries(record.TablePar, nullptr, true))
    columns.push_back(boundary.Position);
  // Files hold edges and boundaries within 22 inches: a table that would grow past that
  // keeps its last cells at the limit.
  for (TTableRowFormat& format : record.Formats) {
    // Clamping follows snapping, so a column position beyond the limit cannot get through: 32000
    // becomes 31680. The left edge may be negative, down to the same distance.
    format.LeftEdge = std::clamp(MatchCellBoundary(format.LeftEdge, columns), -kMaxTableExtent, kMaxTableExtent);
    // An undefined boundary stays undefined; snapping or clamping it would turn "not set" into a
    // real position.
    for (int32_t c = 0; c < format.CellCount && c < kMaxTableCells; ++c)
      if (format.Cells[c].RightBoundary != kUndefined)
        format.Cells[c].RightBoundary = std::clamp(MatchCellBoundary(format.Cells[c].RightBoundary, columns), 0, kMaxTableExtent);
  }
  // 3. Nothing to change.
  bool same = true;
  // Compared after snapping, so a request that differs from the row by less than the snap counts
  // as no change. A paragraph alignment applied in step 1 stays even when this returns early.
  for (size_t i = 0; i < n && same; ++i) same = SameRowFormat(*record.Rows[i], record.Formats[i]);
  if (same) return;
  // 4. One recorded change.
  TDocPos anchor;
  MakeDocPos(GetMergeTopPar(doc, record.TablePar), 0, anchor);
  // A view point on either side makes the caller's AnchorPos the anchor; otherwise it is the start
  // of the merge that holds the table paragraph.
  const bool target = record.AnchorBefore.X != kUndefined || record.AnchorAfter.X != kUndefined;
  auto operation = std::make_unique<TFormatRowsOperation>(doc, record.Rows, target ? record.AnchorPos : anchor,
                                                          record.AnchorBefore, record.AnchorAfter);
  for (size_t i = 0; i < n; ++i) {
    TTableRowFormat format = record.Formats[i];
    const TTableRow& row = *record.Rows[i];
    // The widths from layout and the links to neighbouring rows come from the live row. The
    // requested format may carry old copies, and writing those back would break the chain of rows.
    format.LaidOutWidth = row.LaidOutWidth;
    format.ScaledWidth = row.ScaledWidth;
    format.PrevRow = row.PrevRow;
    format.NextRow = row.NextRow;
    *operation->Saved[i] = format;
  }
  // Saved now holds the new formats, and Undo() is what puts Saved into the rows, so running it
  // once performs the change before the operation joins the history.
  operation->Undo();
  AddSubOperation(doc, std::move(operation));
  TPostActions& post = GetPostActions(doc);
  post.Caret = doc.Edit.Caret;
  post.Selection.Assign(doc.Edit.Selection);
  // Lines laid out for the old cell widths are dropped. A row whose range ends before it starts
  // has no paragraphs to visit.
  for (TTableRow* row : record.Rows)
    if (row->RowRange.End.Par >= row->RowRange.Start.Par)
      for (int32_t p = row->RowRange.Start.Par; p <= row->RowRange.End.Par; ++p)
        if (TPar* par = doc.ParAt(p)) par->InvalidateLines();
  // When the clean-up itself called FormatRows, this call finds the document already listed and
  // returns at once, which ends the recursion.
  if (doc.Flag(dfTableProperties)) NormalizeTable(doc, anchor.Par);
}

void FormatRow(TDoc& doc, TTableRow* row, int32_t tablePar, const TTableRowFormat& format) {
  TRowFormatRecord record;
  record.Rows.push_back(row);
  record.Formats.push_back(format);
  record.TablePar = tablePar;
  FormatRows(doc, std::move(record));
}

// breaks must equal the number of paragraphs in the content: a row of three cells has three cell
// ends and one row end, so 4.
void InsertTableParagraphs(TDoc& doc, const TMemory& content, const TDocPos& at, int32_t breaks) {
  UpdateTypingAttrs(doc, at, true);
  InsertStream(doc, content.Data(), content.Size(), at, breaks, doc.StoryOfPar(at.Par), idTrailingAttrs);
}

int32_t InsertRowsBelow(TDoc& doc, int32_t first, int32_t end, const TMemory& content, int32_t breaks) {
  const int32_t story = doc.StoryOfPar(end);
  TDocPos at;
  if (end < doc.StoryEnd(story)) {
    MakeDocPos(end + 1, 0, at);
    InsertTableParagraphs(doc, content, at, breaks);
    return end + 1;
  }
  MakeDocPos(first, 0, at);
  InsertTableParagraphs(doc, content, at, breaks);
  const int32_t count = end - first + 1;
  // Example: the row is 10 to 12 and breaks is 4. The new rows land at 10 to 13 and push the old
  // row to 14 to 16; moving it back to 10 leaves the new rows starting at 13, which is first +
  // count.
  MoveParagraphBlock(doc, first + breaks, first + breaks + count - 1, true, first);
  return first + count;
}

void DeleteWholePars(TDoc& doc, int32_t first, int32_t last) {
  TScopedFlag table(doc, dfTableWork);
  const int32_t story = doc.StoryOfPar(first);
  TDocPos start, end;
  // With a paragraph following in the same story, the deletion can simply run up to that
  // paragraph's start.
  if (last < doc.StoryEnd(story)) {
    MakeDocPos(first, 0, start);
    MakeDocPos(last + 1, 0, end);
    DeleteRange(doc, nullptr, start, end, idExactEnd);
    return;
  }
  // Paragraphs that end their story go whole; the story keeps at least one paragraph, an empty
  // one outside the table when nothing else would stay.
  if (first == doc.StoryStart(story)) {
    TParFormat format = doc.ParAt(first)->Format;
    format[psInTable] = 0;
    TMemory content;
    AppendControlRecord(content, rcSpecialChar, ccParMark);
    content.AppendByte(kPieceEnd);
    content.AppendByte(kPieceFormat);
    AppendParFormat(content, format);
    MakeDocPos(first, 0, start);
    InsertTableParagraphs(doc, content, start, 1);
    // The inserted paragraph pushes the doomed ones down by one: 0 to 5 become 1 to 6, and the new
    // paragraph 0 remains.
    ++first;
    ++last;
  }
  TDocRange range;
  MakeDocRange(first, 0, last + 1, 0, range);
  auto record = TInsDelOperation::ForDeletion(doc, range);
  // As in FormatRows, running the record's Undo() once carries out the change, here the deletion.
  record->Undo();
  AddSubOperation(doc, std::move(record));
  // Nothing is left at first in this story, so the caret goes to the paragraph before it. That one
  // exists: either first was not the story's start or the empty paragraph was just put there.
  MakeDocPos(first - 1, 0, start);
  GetPostActions(doc).Caret = start;
}

bool NormalizeTable(TDoc& doc, int32_t par) {
  TCleanUpGuard guard(doc);
  if (guard.Nested()) return false;
  TScopedFlag deleting(doc, dfDeleting);
  TScopedFlag tableWork(doc, dfTableWork);
  int32_t tablePar = par;
  // A paragraph directly after a table stands for that table, but only within the same story; the
  // neighbour by number may belong to another one.
  if (!doc.IsTablePar(tablePar) && doc.IsTablePar(tablePar - 1) && doc.StoryOfPar(tablePar - 1) == doc.StoryOfPar(par))
    --tablePar;
  if (!doc.IsTablePar(tablePar)) return false;
  // 1. Rows whose every cell is covered go, from the last.
  bool deleted = false;
  {
    TTableMap map(doc, tablePar);
    const int32_t tableStart = map.Range.Start.Par;
    // Going upward keeps the map usable although it was built before the deletions: removing a row
    // does not renumber the paragraphs above it. A row without cells is not treated as covered.
    for (int32_t row = map.RowCount() - 1; row >= 0; --row) {
      const int32_t cells = map.Rows[static_cast<size_t>(row)].CellCount();
      bool covered = cells > 0;
      for (int32_t c = 0; c < cells && covered; ++c) covered = map.IsCovered(row, c);
      if (!covered) continue;
      const TTableMapRow& r = map.Rows[static_cast<size_t>(row)];
      DeleteWholePars(doc, r.First, r.End);
      deleted = true;
    }
    // The paragraph passed in may have been deleted, so the work goes on from the table's start;
    // the check below catches a table that went entirely.
    tablePar = tableStart;
  }
  if (!doc.IsTablePar(tablePar)) return deleted;
  // 2. Every row checked on a copy of its format.
  TTableMap map(doc, tablePar);
  if (!map.Valid()) return deleted;
  std::vector<TTableRowFormat> formats;
  for (int32_t row = 0; row < map.RowCount(); ++row) formats.push_back(EffectiveRowFormat(map, row));
  std::vector<int32_t> columns;
  {
    // Temporary rows carry the effective boundaries, so the columns are collected from the
    // positions the cells show and not from records where some may be undefined.
    std::vector<std::unique_ptr<TTableRow>> copies;
    std::vector<TTableRow*> rows;
    for (const TTableRowFormat& format : formats) {
      copies.push_back(std::make_unique<TTableRow>());
      static_cast<TTableRowFormat&>(*copies.back()) = format;
      rows.push_back(copies.back().get());
    }
    for (const TColumnBoundary& boundary : CollectColumnBoundaries(rows, true)) columns.push_back(boundary.Position);
  }
  auto rightOf = [&](int32_t row, int32_t cell) { return formats[static_cast<size_t>(row)].Cells[cell].RightBoundary; };
  // Searches the working copies, not the live rows, and matches within the boundary tolerance.
  // Rows outside the table answer -1, so callers can ask for row - 1 or row + 1 freely.
  auto cellWithRight = [&](int32_t row, int32_t x) {
    if (row < 0 || row >= map.RowCount()) return -1;
    for (int32_t c = 0; c < map.Rows[static_cast<size_t>(row)].CellCount(); ++c)
      if (CellBoundariesMatch(rightOf(row, c), x)) return c;
    return -1;
  };
  auto covered = [&](int32_t row, int32_t cell) {
    const TTableCell& c = formats[static_cast<size_t>(row)].Cells[cell];
    return c.Merged && !c.MergeStart;
  };
  // Rows are handled from the top because the checks of covered cells and header rows read the row
  // above in its repaired form.
  for (int32_t row = 0; row < map.RowCount(); ++row) {
    TTableRowFormat& format = formats[static_cast<size_t>(row)];
    const int32_t cells = map.Rows[static_cast<size_t>(row)].CellCount();
    format.LeftEdge = MatchCellBoundary(format.LeftEdge, columns);
    for (int32_t c = 0; c < cells; ++c) format.Cells[c].RightBoundary = MatchCellBoundary(format.Cells[c].RightBoundary, columns);
    // The first row's cell margins apply to the whole table.
    std::memcpy(format.CellMargins, formats[0].CellMargins, sizeof(format.CellMargins));
    bool allMerged = cells > 0;
    for (int32_t c = 0; c < cells; ++c) allMerged = allMerged && format.Cells[c].Merged;
    if (format.RowHeight == 0 && allMerged) format.RowHeight = 360;
    for (int32_t c = 0; c < cells; ++c) {
      TTableCell& cell = format.Cells[c];
      if (cell.Merged && cell.MergeStart) {
        const auto below = map.Continuations(row, c);
        // The merge start takes border 3 from the last cell it covers, read from the live record.
        // The covered cells then copy their borders from above, so the whole merge carries one
        // set.
        if (!below.empty()) cell.Borders[3] = map.Cell(below.back().first, below.back().second).Borders[3];
      } else if (cell.Merged) {
        const int32_t above = cellWithRight(row - 1, cell.RightBoundary);
        const bool aboveMerged = above >= 0 && formats[static_cast<size_t>(row - 1)].Cells[above].Merged;
        // A cell stays covered only if it is empty and the cell above with the same right boundary
        // is merged. Otherwise it becomes a start of its own, so its text is not left in a covered
        // cell.
        if (!HoldsOnlyEndMark(map, row, c) || !aboveMerged) {
          cell.MergeStart = 1;
        } else {
          const TTableCell& upper = formats[static_cast<size_t>(row - 1)].Cells[above];
          if (!SameBorders(cell.Borders, upper.Borders, 4)) std::copy(upper.Borders, upper.Borders + 4, cell.Borders);
        }
      }
    }
    for (int32_t c = 0; c < cells; ++c) {
      TTableCell& cell = format.Cells[c];
      if (!(cell.Merged && cell.MergeStart)) continue;
      const int32_t below = cellWithRight(row + 1, cell.RightBoundary);
      // A start with no covered cell under it becomes an ordinary cell. In the last row the search
      // always answers -1, so no merge can start there.
      if (below < 0 || !covered(row + 1, below)) cell.Merged = cell.MergeStart = 0;
    }
    if (row > 0) {
      // Header rows must run unbroken from the top: flags 1, 0, 1 become 1, 0, 0. A row below a
      // header that holds covered cells becomes a header too, because a merge reaches into it from
      // above.
      if (formats[static_cast<size_t>(row - 1)].HeaderRow) {
        bool hasCovered = false;
        for (int32_t c = 0; c < cells; ++c) hasCovered = hasCovered || (format.Cells[c].Merged && !format.Cells[c].MergeStart);
        if (hasCovered) format.HeaderRow = 1;
      } else {
        format.HeaderRow = 0;
      }
    }
  }
  TRowFormatRecord record;
  record.TablePar = tablePar;
  for (int32_t row = 0; row < map.RowCount(); ++row) {
    TTableRow* target = map.Rows[static_cast<size_t>(row)].Row;
    // Only rows that really differ are recorded, so cleaning up a consistent table adds nothing to
    // the undo history.
    if (SameRowFormat(*target, formats[static_cast<size_t>(row)])) continue;
    record.Rows.push_back(target);
    record.Formats.push_back(formats[static_cast<size_t>(row)]);
  }
  if (!record.Rows.empty()) FormatRows(doc, std::move(record));
  // Reports row deletions only; a caller holding paragraph numbers learns from it that they may
  // have moved, while format repairs go unreported.
  return deleted;
}
