/*
 * Merges and splits cells, cuts a table in two, fits joined tables to each other and evens out
 * columns and rows. An operation reads the table through a TTableMap, edits copies of the row
 * formats and hands them back through FormatRow or FormatRows, while text is inserted, moved or
 * deleted as whole paragraphs. Paragraph and row numbers shift with such edits, so rows are
 * remembered by their TTableRow pointer and looked up again in a fresh map after each step. Work
 * runs from the bottom up and from right to left where it can, which keeps the numbers still to be
 * used valid. Merging and splitting cells end with NormalizeTable, then leave the new selection
 * and caret in the post actions.
 */
#include "editing/TableRestructure.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/Memory.h"
#include "document/ContentStream.h"
#include "document/DeviceUnits.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "document/ParFormat.h"
#include "document/TableRow.h"
#include "editing/AttributeQueries.h"
#include "editing/EditFlags.h"
#include "editing/ParCharCount.h"
#include "editing/RecordedChanges.h"
#include "editing/TableFormats.h"
#include "editing/TableQueries.h"
#include "editing/TextToStream.h"
#include "editing/Typing.h"
#include "editing/UndoHistory.h"

namespace {

TDocPos CellPosOf(int32_t par, int32_t ch) {
  TDocPos pos;
  MakeDocPos(par, ch, pos);
  return pos;
}

// Empty means a single paragraph holding at most its end mark; a cell of two blank paragraphs
// counts as filled, so its paragraphs are kept by a merge.
bool IsEmptyCell(const TTableMap& map, int32_t row, int32_t cell) {
  const TTableMapRow& r = map.Rows[static_cast<size_t>(row)];
  const int32_t first = r.CellFirst[static_cast<size_t>(cell)];
  return first == r.CellLast[static_cast<size_t>(cell)] && ParCharCount(map.Doc, first) <= 1;
}

// Switches the mark that ends the paragraph.
void SetParEnd(TDoc& doc, int32_t par, uint8_t code) { SetEndMark(doc, par, ParCharCount(doc, par) - 1, code); }

// Empty cells (each an end-of-cell paragraph) with the attributes at the start of a cell and
// the format of its first paragraph, inserted at a paragraph's start.
void InsertEmptyCells(TDoc& doc, int32_t cellFirst, int32_t count, int32_t at) {
  // Callers pass the number of cells still missing, which is 0 when the paragraphs went round.
  if (count <= 0) return;
  TCharFormat attrs{};
  // Attributes and format are copied before the insertion, because the new paragraphs may go in at
  // cellFirst itself and push that cell down.
  GetCharAttrsAt(doc, CellPosOf(cellFirst, 0), attrs);
  const TParFormat format = doc.ParAt(cellFirst)->Format;
  TMemory content;
  // Each cell is written as its character slots, the end-of-cell mark, the end of the piece and
  // then the paragraph format. One cell is one paragraph, so count also serves as the paragraph
  // count of the insertion.
  for (int32_t k = 0; k < count; ++k) {
    for (int slot = 0; slot < kCharSlotCount; ++slot) AppendControlRecord(content, static_cast<uint8_t>(slot), attrs[slot]);
    AppendControlRecord(content, rcCellEnd, 0);
    content.AppendByte(kPieceEnd);
    content.AppendByte(kPieceFormat);
    AppendParFormat(content, format);
  }
  InsertTableParagraphs(doc, content, CellPosOf(at, 0), count);
}

// The sizes of the parts paragraphs are shared out in: part j of n gets at least one.
std::vector<int32_t> PartSizes(int32_t paragraphs, int32_t parts) {
  // The first parts take the remainder: 5 paragraphs in 3 parts give 2, 2, 1. With fewer
  // paragraphs than parts the sizes add up to more than there is (2 in 4 gives 1, 1, 1, 1), so
  // callers must stop or clamp at the real count.
  std::vector<int32_t> sizes;
  for (int32_t j = 0; j < parts; ++j)
    sizes.push_back(std::max(1, paragraphs / parts + (j < paragraphs % parts ? 1 : 0)));
  return sizes;
}

// nearbyint follows the current rounding mode; in the default one a tie goes to the even number,
// so 2.5 gives 2 and 3.5 gives 4.
double RoundHalfEven(double value) { return std::nearbyint(value); }

// The target is numbered as the paragraphs stand before the move, so a block moved down ends up at
// before - count to before - 1.
void MovePars(TDoc& doc, int32_t from, int32_t count, int32_t before) {
  MoveParagraphBlock(doc, from, from + count - 1, true, before);
}

// A cell becomes columns cells: the last ends at the old right boundary, the others are
// width div columns wide and the first takes the rest; its paragraphs are shared out.
void SplitCellColumns(TDoc& doc, int32_t tablePar, TTableRow* rowRecord, int32_t cell, int32_t columns) {
  TTableMap map(doc, tablePar);
  const int32_t row = map.IndexOfRow(rowRecord);
  if (row < 0 || cell < 0 || cell >= map.Rows[static_cast<size_t>(row)].CellCount()) return;
  const TTableMapRow& r = map.Rows[static_cast<size_t>(row)];
  TTableRowFormat format = EffectiveRowFormat(map, row);
  const int32_t left = map.Left(row, cell);
  const int32_t right = map.Right(row, cell);
  const int32_t each = (right - left) / columns;
  const int32_t n = r.CellCount();
  // Copied by value, since the loop below overwrites this slot while it still needs the source for
  // the other new cells. The merge flags come along, so the pieces of a covered cell stay covered.
  const TTableCell source = format.Cells[cell];
  // Runs from the last cell down so that no cell is overwritten before it has been copied. The
  // slots up to n + columns - 2 are used; SplitCells checks the column limit beforehand.
  for (int32_t c = n - 1; c > cell; --c) format.Cells[c + columns - 1] = format.Cells[c];
  for (int32_t k = 0; k < columns; ++k) {
    format.Cells[cell + k] = source;
    // Counted back from the right edge, so the division's remainder lands in the first cell: 0 to
    // 1000 in 3 columns gives boundaries 334, 667 and 1000.
    format.Cells[cell + k].RightBoundary = right - (columns - 1 - k) * each;
  }
  format.CellCount = n + columns - 1;
  // The paragraphs: each part's last one ends a cell; parts with none get an empty cell.
  const int32_t first = r.CellFirst[static_cast<size_t>(cell)];
  const int32_t last = r.CellLast[static_cast<size_t>(cell)];
  const std::vector<int32_t> sizes = PartSizes(last - first + 1, columns);
  int32_t at = first;
  int32_t filled = 0;
  // Stops when the paragraphs run out. Two paragraphs in 4 columns fill two cells, and the other
  // two are inserted as empty cells behind the last paragraph, where they do not disturb first or
  // last.
  for (int32_t j = 0; j < columns && at <= last; ++j) {
    at = std::min(at + sizes[static_cast<size_t>(j)], last + 1);
    SetParEnd(doc, at - 1, ccCellEnd);
    ++filled;
  }
  InsertEmptyCells(doc, first, columns - filled, last + 1);
  // The format with the larger cell count goes in after the text already has that many end-of-cell
  // marks.
  FormatRow(doc, rowRecord, tablePar, format);
}

// Inserts count rows below row, copies of it whose cells are covered except the one at the
// boundary; the row's own cells that were not merged start merges over them.
void InsertCoveredRows(TDoc& doc, int32_t tablePar, TTableRow* above, int32_t boundary, int32_t count) {
  if (count <= 0) return;
  TTableMap map(doc, tablePar);
  const int32_t row = map.IndexOfRow(above);
  if (row < 0) return;
  const TTableMapRow& r = map.Rows[static_cast<size_t>(row)];
  TTableRowFormat aboveFormat = EffectiveRowFormat(map, row);
  TMemory content;
  for (int32_t k = 0; k < count; ++k) {
    TTableRow* fresh = doc.NewTableRow();
    // Assigns only the format part of the record, so the new row keeps its own Handle, which the
    // row-end mark below refers to.
    static_cast<TTableRowFormat&>(*fresh) = aboveFormat;
    for (int32_t c = 0; c < r.CellCount(); ++c) {
      // The cell at the boundary is left unmerged because it will become a part of the split; its
      // neighbours are covered so that the cells beside the split one seem to grow over the new
      // rows.
      const bool own = CellBoundariesMatch(aboveFormat.Cells[c].RightBoundary, boundary);
      fresh->Cells[c].Merged = own ? 0 : 1;
      fresh->Cells[c].MergeStart = 0;
      const int32_t cellFirst = r.CellFirst[static_cast<size_t>(c)];
      TCharFormat attrs{};
      GetCharAttrsAt(doc, CellPosOf(cellFirst, 0), attrs);
      for (int slot = 0; slot < kCharSlotCount; ++slot) AppendControlRecord(content, static_cast<uint8_t>(slot), attrs[slot]);
      AppendControlRecord(content, rcCellEnd, 0);
      content.AppendByte(kPieceEnd);
      content.AppendByte(kPieceFormat);
      AppendParFormat(content, doc.ParAt(cellFirst)->Format);
    }
    AppendControlRecord(content, rcRowEnd, static_cast<int32_t>(fresh->Handle));
    content.AppendByte(kPieceEnd);
    content.AppendByte(kPieceFormat);
    AppendParFormat(content, doc.ParAt(r.End)->Format);
  }
  // Each row brings one paragraph per cell and one for its end: 2 rows of 3 cells are 8
  // paragraphs.
  InsertRowsBelow(doc, r.First, r.End, content, count * (r.CellCount() + 1));
  for (int32_t c = 0; c < r.CellCount(); ++c) {
    // A neighbour that is already merged needs no change, as the covered cells in the new rows
    // simply lengthen its merge. An unmerged one must become a merge start, or the covered cells
    // below it would have nothing to continue.
    if (CellBoundariesMatch(aboveFormat.Cells[c].RightBoundary, boundary) || aboveFormat.Cells[c].Merged) continue;
    aboveFormat.Cells[c].Merged = aboveFormat.Cells[c].MergeStart = 1;
  }
  FormatRow(doc, above, tablePar, aboveFormat);
}

// A cell becomes rows cells one above the other; answers the (row, cell) of every part.
std::vector<std::pair<TTableRow*, int32_t>> SplitCellRows(TDoc& doc, int32_t tablePar, TTableRow* rowRecord,
                                                          int32_t cell, int32_t rows) {
  // The original cell is the first part, and the only one if the row is no longer found.
  std::vector<std::pair<TTableRow*, int32_t>> parts{{rowRecord, cell}};
  TTableMap map(doc, tablePar);
  const int32_t row = map.IndexOfRow(rowRecord);
  if (row < 0) return parts;
  const int32_t boundary = map.Right(row, cell);
  // s is the number of rows below that the cell's merge already covers, so the cell spans s + 1
  // rows before the split.
  const int32_t s = static_cast<int32_t>(map.Continuations(row, cell).size());
  // New rows below the cell (spread over the gaps of its merge).
  if (s < rows - 1) {
    // Only the rows that are missing are added, shared over the rows of the merge with the upper
    // ones taking the remainder. A cell over 2 rows split into 5 needs 3 more: 2 go below its
    // first row and 1 below its second.
    const int32_t extra = rows - 1 - s;
    // Row records are collected first, because the row numbers in map stop being right once rows
    // have been inserted.
    std::vector<TTableRow*> mergeRows;
    for (int32_t i = 0; i <= s; ++i) mergeRows.push_back(map.Rows[static_cast<size_t>(row + i)].Row);
    for (int32_t i = s; i >= 0; --i)
      InsertCoveredRows(doc, tablePar, mergeRows[static_cast<size_t>(i)], boundary,
                        extra / (s + 1) + (i < extra % (s + 1) ? 1 : 0));
  }
  // The rows below that start a part.
  TTableMap now(doc, tablePar);
  const int32_t visit = std::max(rows - 1, s);
  std::vector<int32_t> starts;  // row numbers, one per part after the first
  int32_t k = 1;
  for (int32_t i = 1; i <= visit && row + i < now.RowCount() && k < rows; ++i) {
    // With at least as many parts as rows, each visited row starts a part. Otherwise the existing
    // rows are shared out below.
    bool start = rows - 1 >= s;
    if (!start) {
      // Part k starts at the row whose scaled number rounds to k; if the next row rounds to the
      // same number, this one wins only when strictly nearer. For 4 rows in 2 parts, row 1 scales
      // to 0.5 and rounds to 0, row 2 scales to 1.0 and starts the second part, giving two rows
      // each.
      const double exact = static_cast<double>(i) * rows / (s + 1);
      const double next = static_cast<double>(i + 1) * rows / (s + 1);
      const double v = RoundHalfEven(exact);
      const double v2 = RoundHalfEven(next);
      start = v == k && !(v >= v2 && !(std::fabs(exact - v) < std::fabs(next - v2)));
    }
    if (!start) continue;
    starts.push_back(row + i);
    ++k;
  }
  // The paragraphs of the later parts move down, the last part first.
  const TTableMapRow& own = now.Rows[static_cast<size_t>(row)];
  const int32_t first = own.CellFirst[static_cast<size_t>(cell)];
  const int32_t count = own.CellLast[static_cast<size_t>(cell)] - first + 1;
  const std::vector<int32_t> sizes = PartSizes(count, rows);
  // Parts beyond the content begin at count and so have size 0. One paragraph in 3 parts gives
  // begins 0, 1, 1, and only the first part holds text.
  std::vector<int32_t> begin(static_cast<size_t>(rows) + 1, count);
  int32_t at = 0;
  for (int32_t j = 0; j < rows; ++j) {
    begin[static_cast<size_t>(j)] = std::min(at, count);
    at += sizes[static_cast<size_t>(j)];
  }
  // Taking the last part first removes paragraphs from the end of the source cell, so first and
  // the begins of the earlier parts stay right. Only whole paragraphs move between rows, so the
  // row numbers in starts hold too.
  for (int32_t j = static_cast<int32_t>(starts.size()); j >= 1; --j) {
    TTableMap step(doc, tablePar);
    const int32_t targetRow = starts[static_cast<size_t>(j - 1)];
    const int32_t targetCell = step.CellWithRight(targetRow, boundary);
    if (targetCell < 0) continue;
    // Recorded before the size check: a part that gets no text keeps the target's present content
    // but still needs its merge start and, later, its columns.
    parts.emplace_back(step.Rows[static_cast<size_t>(targetRow)].Row, targetCell);
    const int32_t from = first + begin[static_cast<size_t>(j)];
    const int32_t size = std::min(begin[static_cast<size_t>(j)] + sizes[static_cast<size_t>(j)], count) - begin[static_cast<size_t>(j)];
    if (size <= 0) continue;
    const int32_t tf = step.Rows[static_cast<size_t>(targetRow)].CellFirst[static_cast<size_t>(targetCell)];
    const int32_t tl = step.Rows[static_cast<size_t>(targetRow)].CellLast[static_cast<size_t>(targetCell)];
    // The block lands directly before the target cell and tf keeps its number, since as many
    // paragraphs leave above it as arrive. The target's old content is then deleted, which makes
    // tf - 1 the last paragraph of the target and from - 1 the last of what stays behind. Both
    // must carry the end-of-cell mark, or cells would run together.
    MovePars(doc, from, size, tf);
    DeleteWholePars(doc, tf, tl);
    SetParEnd(doc, tf - 1, ccCellEnd);
    SetParEnd(doc, from - 1, ccCellEnd);
  }
  // Each part's row gets a merge start of its own at the boundary.
  TTableMap after(doc, tablePar);
  for (size_t p = 1; p < parts.size(); ++p) {
    const int32_t r = after.IndexOfRow(parts[p].first);
    if (r < 0) continue;
    TTableRowFormat format = EffectiveRowFormat(after, r);
    TTableCell& target = format.Cells[parts[p].second];
    // A merge start here ends the merge above it, because Continuations stops at the first row
    // without a covered cell. Covered cells further down now belong to this part.
    target.Merged = target.MergeStart = 1;
    FormatRow(doc, parts[p].first, tablePar, format);
  }
  // Parts were added bottom up; this puts them in table order behind the original cell.
  std::sort(parts.begin() + 1, parts.end(), [&](const auto& a, const auto& b) {
    return after.IndexOfRow(a.first) < after.IndexOfRow(b.first);
  });
  return parts;
}

}  // namespace

// ---- merging

void MergeCells(TDoc& doc) {
  TScopedFlag work(doc, dfTableWork);
  const TMergeBlock block = CanMergeCells(doc);
  if (!block.Ok) return;
  TTableMap map(doc, doc.Edit.Selection.GetRange(0)->Start.Par);
  if (!map.Valid() || block.LastRow >= map.RowCount()) return;
  // Stays usable as the table's address throughout, since the edits below take place inside the
  // table.
  const int32_t tableStart = map.Range.Start.Par;
  // One row of the block: First and Last are its cells in the block by their numbers before the
  // merge, and Format is the copy that is edited and only applied in step 5.
  struct TBlockRow {
    TTableRow* Row;
    int32_t First;
    int32_t Last;
    TTableRowFormat Format;
  };
  std::vector<TBlockRow> rows;
  for (int32_t r = block.FirstRow; r <= block.LastRow; ++r) {
    const int32_t n = map.Rows[static_cast<size_t>(r)].CellCount();
    if (n == 0) continue;
    // A row with no cell ending at the block's right edge is taken up to its last cell.
    int32_t last = map.CellWithRight(r, block.Right);
    if (last < 0) last = n - 1;
    // Finds the first cell that ends beyond the block's left edge. With boundaries 1000, 2000,
    // 3000 and a block from 1000 to 3000, cell 0 ends at the edge and is passed over, so the block
    // is cells 1 to 2.
    int32_t first = 0;
    while (first < n && CellBoundaryDelta(map.Right(r, first), block.Left) <= 0) ++first;
    first = std::min(first, last);
    rows.push_back({map.Rows[static_cast<size_t>(r)].Row, first, last, EffectiveRowFormat(map, r)});
  }
  // 2. A row of automatic height whose cells outside a block of several rows are all merged
  // keeps the height it shows: its content may move up into the first row.
  if (block.LastRow > block.FirstRow) {
    for (TBlockRow& row : rows) {
      TTableRowFormat& format = row.Format;
      // Only rows of height 0, the automatic ones, are looked at.
      if (format.RowHeight != 0) continue;
      // Stays true when the block takes in the whole row, so such rows get a fixed height as well.
      bool outsideMerged = true;
      for (int32_t c = 0; c < format.CellCount && c < kMaxTableCells && outsideMerged; ++c)
        if ((c < row.First || c > row.Last) && !format.Cells[c].Merged) outsideMerged = false;
      if (!outsideMerged) continue;
      for (int32_t c = row.First; c <= row.Last; ++c) {
        if (format.Cells[c].Merged) continue;
        // Measured on the first unmerged cell of the block, before any text moves, since the box
        // must show the height from before the merge. A result of 0 leaves the height automatic.
        format.RowHeight = GetCellBoxHeight(doc, tableStart, row.Row, c);
        break;
      }
    }
  }
  // 3. The block's cells of each row become one, from the last row up.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    TTableMap now(doc, tableStart);
    const int32_t r = now.IndexOfRow(it->Row);
    if (r < 0) continue;
    const TTableMapRow& row = now.Rows[static_cast<size_t>(r)];
    // filledAfter tells whether a cell to the right has content, lastStays whether one to the
    // right has been kept and so supplies the end-of-cell mark.
    bool filledAfter = false;
    bool lastStays = false;
    for (int32_t c = it->Last; c >= it->First; --c) {
      const bool empty = IsEmptyCell(now, r, c);
      // Empty cells go, but if all are empty the first one stays so that the row keeps a cell
      // here. For "A", empty, "B" the last is kept, the middle deleted, and A's mark becomes a
      // paragraph mark, leaving one cell with the paragraphs A and B. Going from right to left
      // keeps the paragraph numbers of the cells to the left valid.
      if (empty && (c != it->First || filledAfter)) {
        DeleteWholePars(doc, row.CellFirst[static_cast<size_t>(c)], row.CellLast[static_cast<size_t>(c)]);
        continue;
      }
      if (lastStays) SetParEnd(doc, row.CellLast[static_cast<size_t>(c)], ccParMark);
      lastStays = true;
      filledAfter = filledAfter || !empty;
    }
    TTableRowFormat& format = it->Format;
    const int32_t removed = it->Last - it->First;
    format.Cells[it->First].RightBoundary = format.Cells[it->Last].RightBoundary;
    // The loop runs backwards, so the element before rend() is the block's top row.
    if (it == std::prev(rows.rend())) format.Cells[it->First].Borders[2] = format.Cells[it->Last].Borders[2];
    // Closes the gap left by the cells that were joined: with First 1 and Last 3, cell 4 moves to
    // slot 2.
    for (int32_t c = it->First + 1; c + removed < format.CellCount; ++c) format.Cells[c] = format.Cells[c + removed];
    format.CellCount -= removed;
    // 4. Marked merged; the first row starts the merge.
    format.Cells[it->First].Merged = 1;
    format.Cells[it->First].MergeStart = it == std::prev(rows.rend()) ? 1 : 0;
  }
  // 5. The bottom border of the last row's block cell, and the formats.
  const TTableBorder bottom = rows.back().Format.Cells[rows.back().First].Borders[3];
  // All rows go into one record, so the new boundaries and merge flags are applied together.
  TRowFormatRecord record;
  record.TablePar = tableStart;
  for (TBlockRow& row : rows) {
    row.Format.Cells[row.First].Borders[3] = bottom;
    record.Rows.push_back(row.Row);
    record.Formats.push_back(row.Format);
  }
  FormatRows(doc, std::move(record));
  // 6. The content of the lower cells goes up into the merged cell.
  for (size_t k = 1; k < rows.size(); ++k) {
    TTableMap now(doc, tableStart);
    const int32_t top = now.IndexOfRow(rows.front().Row);
    const int32_t lower = now.IndexOfRow(rows[k].Row);
    // An empty lower cell has nothing to give and keeps its one paragraph as the covered cell's
    // content.
    if (top < 0 || lower < 0 || IsEmptyCell(now, lower, rows[k].First)) continue;
    const int32_t uf = now.Rows[static_cast<size_t>(top)].CellFirst[static_cast<size_t>(rows.front().First)];
    const int32_t ul = now.Rows[static_cast<size_t>(top)].CellLast[static_cast<size_t>(rows.front().First)];
    const int32_t lf = now.Rows[static_cast<size_t>(lower)].CellFirst[static_cast<size_t>(rows[k].First)];
    const int32_t ll = now.Rows[static_cast<size_t>(lower)].CellLast[static_cast<size_t>(rows[k].First)];
    const int32_t count = ll - lf + 1;
    if (IsEmptyCell(now, top, rows.front().First)) {
      // The empty paragraph and the lower content change places.
      MovePars(doc, lf, count, uf);
      // The first move has pushed the empty paragraph to uf + count. With uf 10 and lower content
      // at 20 to 21, the content goes to 10 and 11, and the empty paragraph goes from 12 to 21.
      // Both already end in a cell mark, so neither cell loses its end.
      MovePars(doc, uf + count, 1, ll + 1);
    } else {
      // The lower content brings its own end-of-cell mark, so the mark of the upper cell must
      // become a paragraph mark.
      SetParEnd(doc, ul, ccParMark);
      // The replacement cell goes in before the content leaves, so the lower row is never short of
      // a cell; the content then starts at lf + 1.
      InsertEmptyCells(doc, lf, 1, lf);
      MovePars(doc, lf + 1, count, ul + 1);
    }
  }
  // 7. The clean-up; the merged cell is selected.
  NormalizeTable(doc, tableStart);
  TTableMap after(doc, tableStart);
  const int32_t top = after.IndexOfRow(rows.front().Row);
  TPostActions& post = GetPostActions(doc);
  // Normalising may have removed the row or the cell; then the selection is only cleared.
  if (top >= 0 && rows.front().First < after.Rows[static_cast<size_t>(top)].CellCount()) {
    const TDocRange cell = after.CellRange(top, rows.front().First);
    post.Selection.SetRange(cell.Start.Par, cell.Start.Char, cell.End.Par, cell.End.Char);
    post.Caret = cell.Start;
  } else {
    post.Selection.Clear();
  }
}

// ---- splitting

void SplitCells(TDoc& doc, int32_t columns, int32_t rows) {
  columns = std::clamp(columns, 1, kMaxTableCells);
  rows = std::clamp(rows, 1, kMaxTableCells);
  if (columns == 1 && rows == 1) return;
  const std::vector<int32_t> cells = SelectedCells(doc);
  if (cells.empty()) return;
  TTableMap map(doc, cells.front());
  if (!map.Valid()) return;
  const int32_t tableStart = map.Range.Start.Par;
  // The cells to split (covered ones left out), and the column limit before anything changes.
  std::vector<std::pair<TTableRow*, int32_t>> targets;
  std::map<int32_t, int32_t> added;
  for (int32_t par : cells) {
    const int32_t row = map.RowOf(par);
    const int32_t cell = map.CellOf(row, par);
    // A covered cell is split through its merge start, so it is not a target itself.
    if (cell < 0 || map.IsCovered(row, cell)) continue;
    targets.emplace_back(map.Rows[static_cast<size_t>(row)].Row, cell);
    // Counts the cells gained by each row, including the rows a merge reaches: two cells of a row
    // split into 3 columns add 4.
    added[row] += columns - 1;
    for (const auto& [r, c] : map.Continuations(row, cell)) added[r] += columns - 1;
  }
  // Tests all the rows before the first change, so a refusal leaves the table untouched.
  for (const auto& [row, count] : added)
    if (map.Rows[static_cast<size_t>(row)].Row->UsedCells() + count > kMaxTableCells) {
      ShowColumnLimitMessage();
      return;
    }
  if (targets.empty()) return;
  TScopedFlag work(doc, dfTableWork);
  // Last target first: splitting a cell into columns shifts the cells to its right, so the cell
  // numbers of targets further left stay valid.
  for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
    std::vector<std::pair<TTableRow*, int32_t>> parts{*it};
    if (rows > 1) parts = SplitCellRows(doc, tableStart, it->first, it->second, rows);
    if (columns == 1) continue;
    // Every part, and the cells its merge covers, from the bottom up.
    std::vector<std::pair<TTableRow*, int32_t>> all;
    TTableMap now(doc, tableStart);
    for (const auto& part : parts) {
      const int32_t r = now.IndexOfRow(part.first);
      if (r < 0) continue;
      all.push_back(part);
      // The rows under a merge must get the same new boundaries as its start, because covered
      // cells are matched to the start by their right boundary.
      for (const auto& [cr, cc] : now.Continuations(r, part.second))
        all.emplace_back(now.Rows[static_cast<size_t>(cr)].Row, cc);
    }
    std::sort(all.begin(), all.end(), [&](const auto& a, const auto& b) {
      return now.IndexOfRow(a.first) > now.IndexOfRow(b.first);
    });
    // A cell listed twice would be split twice.
    all.erase(std::unique(all.begin(), all.end()), all.end());
    for (const auto& [row, cell] : all) SplitCellColumns(doc, tableStart, row, cell, columns);
  }
  const bool deleted = NormalizeTable(doc, tableStart);
  TPostActions& post = GetPostActions(doc);
  TTableMap after(doc, tableStart);
  const int32_t row = after.IndexOfRow(targets.front().first);
  if (row >= 0 && targets.front().second < after.Rows[static_cast<size_t>(row)].CellCount() && !deleted) {
    // Selects the new cells side by side in the first target's row; the parts created below are
    // not included.
    const int32_t last = std::min(targets.front().second + columns - 1, after.Rows[static_cast<size_t>(row)].CellCount() - 1);
    post.Selection.SetRange(after.CellRange(row, targets.front().second).Start.Par, 0,
                            after.CellRange(row, last).End.Par, after.CellRange(row, last).End.Char);
    post.Caret = after.CellRange(row, targets.front().second).Start;
  } else {
    post.Selection.Clear();
  }
}

void SplitTable(TDoc& doc) {
  // With a selection the cut is made at the row where its first range starts, otherwise at the
  // caret's row.
  const int32_t par = doc.Edit.HasSelection() ? doc.Edit.Selection.GetRange(0)->Start.Par : doc.Edit.Caret.Par;
  TTableMap map(doc, par);
  const int32_t row = map.RowOf(par);
  if (row < 0) return;
  const int32_t tableStart = map.Range.Start.Par;
  TTableRow* rowRecord = map.Rows[static_cast<size_t>(row)].Row;
  // Covered cells take the record of their merge start above and start merges of their own.
  TTableRowFormat format = EffectiveRowFormat(map, row);
  bool changed = false;
  for (int32_t c = 0; c < map.Rows[static_cast<size_t>(row)].CellCount(); ++c) {
    if (!map.IsCovered(row, c)) continue;
    for (int32_t r = row - 1; r >= 0; --r) {
      const int32_t above = map.CellWithRight(r, map.Right(row, c));
      // Climbs past rows that merely continue the merge. If no start turns up, the cell keeps its
      // format.
      if (above < 0 || !map.IsMergeStart(r, above)) continue;
      // Boundaries match within a tolerance, so the cell's own value is put back to keep it
      // exactly as it was.
      const int32_t right = format.Cells[c].RightBoundary;
      format.Cells[c] = map.Cell(r, above);
      format.Cells[c].RightBoundary = right;
      format.Cells[c].Merged = format.Cells[c].MergeStart = 1;
      changed = true;
      break;
    }
  }
  if (changed) {
    FormatRow(doc, rowRecord, tableStart, format);
    NormalizeTable(doc, tableStart);
  }
  TTableMap now(doc, tableStart);
  const int32_t index = now.IndexOfRow(rowRecord);
  if (index < 0) return;
  // An empty paragraph outside the table at the row's start cuts the table in two.
  const int32_t first = now.Rows[static_cast<size_t>(index)].First;
  // The new paragraph looks like the row's first one except that it is outside the table, which is
  // what separates the rows above from those below. At the first row it simply lands in front of
  // the table.
  TParFormat outside = doc.ParAt(first)->Format;
  outside[psInTable] = 0;
  TCharFormat attrs{};
  GetCharAttrsAt(doc, CellPosOf(first, 0), attrs);
  TMemory content;
  for (int slot = 0; slot < kCharSlotCount; ++slot) AppendControlRecord(content, static_cast<uint8_t>(slot), attrs[slot]);
  AppendControlRecord(content, rcSpecialChar, ccParMark);
  content.AppendByte(kPieceEnd);
  content.AppendByte(kPieceFormat);
  AppendParFormat(content, outside);
  const TDocPos pos = CellPosOf(first, 0);
  InsertTableParagraphs(doc, content, pos, 1);
  GetPostActions(doc).Caret = pos;
  GetPostActions(doc).Selection.Clear();
}

void AlignJoinedTable(TDoc& doc, int32_t par) {
  TTableMap map(doc, par);
  const int32_t lower = map.RowOf(par);
  // There must be a row above to align to; this also covers a paragraph outside the table.
  if (lower <= 0) return;
  // The lower rows must share the first lower row's boundaries.
  const TTableRowFormat lowerFirst = EffectiveRowFormat(map, lower);
  for (int32_t r = lower + 1; r < map.RowCount(); ++r) {
    const TTableRowFormat other = EffectiveRowFormat(map, r);
    // Compared exactly, without the boundary tolerance; one differing row leaves the whole lower
    // part as it is.
    if (other.CellCount != lowerFirst.CellCount || other.LeftEdge != lowerFirst.LeftEdge) return;
    for (int32_t c = 0; c < other.CellCount; ++c)
      if (other.Cells[c].RightBoundary != lowerFirst.Cells[c].RightBoundary) return;
  }
  const TTableRowFormat upper = EffectiveRowFormat(map, lower - 1);
  const int32_t n = upper.CellCount;
  const int32_t m = lowerFirst.CellCount;
  if (n == 0 || m == 0) return;
  const int32_t upperLast = upper.Cells[n - 1].RightBoundary;
  const int32_t lowerLast = lowerFirst.Cells[m - 1].RightBoundary;
  const int32_t w = upperLast - upper.LeftEdge;
  const int32_t v = lowerLast - lowerFirst.LeftEdge;
  // With equal cell counts the widths do not matter. With different counts they must differ by
  // less than a tenth of the upper width: for 9000, a lower width of 8200 is adjusted and 8100 is
  // not.
  if (n != m && std::abs(w - v) >= MulDiv(w, 10, 100)) return;
  TRowFormatRecord record;
  record.TablePar = map.Range.Start.Par;
  for (int32_t r = lower; r < map.RowCount(); ++r) {
    TTableRowFormat format = EffectiveRowFormat(map, r);
    format.LeftEdge = upper.LeftEdge;
    // Equal counts take over the upper boundaries one for one. Otherwise the last boundary is set
    // to the upper edge and the others are scaled by their distance from the right: with left
    // edges at 0 and widths 9000 and 8400, a boundary at 4200 moves to 9000 - 4500 = 4500.
    for (int32_t c = 0; c < m; ++c) {
      if (n == m)
        format.Cells[c].RightBoundary = upper.Cells[c].RightBoundary;
      else if (c == m - 1)
        format.Cells[c].RightBoundary = upperLast;
      else if (v != 0)
        format.Cells[c].RightBoundary = upperLast - MulDiv(lowerLast - lowerFirst.Cells[c].RightBoundary, w, v);
    }
    record.Rows.push_back(map.Rows[static_cast<size_t>(r)].Row);
    record.Formats.push_back(format);
  }
  FormatRows(doc, std::move(record));
}

bool DistributeColumns(TDoc& doc) {
  const int32_t par = doc.Edit.HasSelection() ? doc.Edit.Selection.GetRange(0)->Start.Par : doc.Edit.Caret.Par;
  TTableMap map(doc, par);
  if (!map.Valid()) return false;
  TRowFormatRecord record;
  record.TablePar = map.Range.Start.Par;
  auto spread = [&](int32_t row, int32_t first, int32_t last) {
    TTableRowFormat format = EffectiveRowFormat(map, row);
    const int32_t a = map.Left(row, first);
    const int32_t b = map.Right(row, last);
    // Each boundary is computed from the full width, so rounding does not add up and the last one
    // stays at b. Cells from 0 ending at 500, 2500 and 3000 end at 1000, 2000 and 3000.
    for (int32_t k = first; k <= last; ++k) format.Cells[k].RightBoundary = a + MulDiv(b - a, k - first + 1, last - first + 1);
    record.Rows.push_back(map.Rows[static_cast<size_t>(row)].Row);
    record.Formats.push_back(format);
  };
  if (doc.Edit.HasSelection()) {
    TCompoundFragment block;
    GetUniformCellBlock(doc, block);
    // A selection that is not a uniform block changes nothing.
    if (block.IsEmpty() || block.Count() == 0) return false;
    for (int32_t k = 0; k < block.Count(); ++k) {
      const TDocRange& range = *block.GetRange(k);
      const int32_t row = map.RowOf(range.Start.Par);
      const int32_t first = map.CellOf(row, range.Start.Par);
      const int32_t last = map.CellOf(row, range.End.Par);
      if (row >= 0 && first >= 0 && last >= first) spread(row, first, last);
    }
  } else {
    // Without a selection each row is evened out within its own edges, so rows of different width
    // stay different.
    for (int32_t row = 0; row < map.RowCount(); ++row)
      if (map.Rows[static_cast<size_t>(row)].CellCount() > 0) spread(row, 0, map.Rows[static_cast<size_t>(row)].CellCount() - 1);
  }
  FormatRows(doc, std::move(record));
  return NormalizeTable(doc, map.Range.Start.Par);
}

void DistributeRows(TDoc& doc) {
  const int32_t par = doc.Edit.HasSelection() ? doc.Edit.Selection.GetRange(0)->Start.Par : doc.Edit.Caret.Par;
  TTableMap map(doc, par);
  if (!map.Valid()) return;
  std::vector<TTableRow*> rows;
  auto add = [&](int32_t row) {
    // Several ranges can start in the same row, and a row listed twice would weigh twice in the
    // average.
    if (row >= 0 && std::find(rows.begin(), rows.end(), map.Rows[static_cast<size_t>(row)].Row) == rows.end())
      rows.push_back(map.Rows[static_cast<size_t>(row)].Row);
  };
  if (doc.Edit.HasSelection()) {
    TCompoundFragment split;
    SplitFragmentByRows(doc, doc.Edit.Selection, split);
    const TCompoundFragment& ranges = split.Count() == 0 || split.IsEmpty() ? doc.Edit.Selection : split;
    for (int32_t k = 0; k < ranges.Count(); ++k) add(map.RowOf(ranges.GetRange(k)->Start.Par));
  } else {
    for (int32_t row = 0; row < map.RowCount(); ++row) add(row);
  }
  if (rows.empty()) return;
  const std::vector<TRowHeight> heights = GetRowHeights(doc, map.Range.Start.Par, rows);
  double average = 0;
  double content = 0;
  bool measured = false;
  for (const TRowHeight& height : heights) {
    if (height.Parts == 0) continue;
    measured = true;
    // A row that spans pages counts with the mean height of its parts, not their sum.
    average += static_cast<double>(height.Height) / height.Parts;
    content = std::max(content, static_cast<double>(height.ContentHeight) / height.Parts);
  }
  if (!measured) return;
  average /= static_cast<double>(heights.size());
  // The average is raised to the largest content height where needed: an average of 400 with
  // content of 450 gives 450.
  const int32_t height = static_cast<int32_t>(std::max(RoundHalfEven(average), RoundHalfEven(content)));
  TTableMap now(doc, map.Range.Start.Par);
  TRowFormatRecord record;
  record.TablePar = map.Range.Start.Par;
  for (TTableRow* row : rows) {
    const int32_t index = now.IndexOfRow(row);
    if (index < 0) continue;
    TTableRowFormat format = EffectiveRowFormat(now, index);
    // The sign of RowHeight is kept and only its size changes; a row of automatic height gets a
    // positive one.
    format.RowHeight = row->RowHeight < 0 ? -height : height;
    record.Rows.push_back(row);
    record.Formats.push_back(format);
  }
  FormatRows(doc, std::move(record));
}
