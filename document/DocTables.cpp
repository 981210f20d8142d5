// TDoc: table rows and the lookups of cells, rows and tables in the paragraph list.
//
// Every walk stays within the paragraph's story and, where it looks for the end of a cell,
// row or table, within the run of table paragraphs, so a table damaged by a reader (a row
// without its row-end paragraph) ends the walk instead of running through the story.
#include <algorithm>

#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Handles.h"
#include "document/Par.h"
#include "document/TableRow.h"

namespace {

uint8_t TableLastCharCode(const TPar* par) {
  return par ? par->LastCharCode() : 0;
}

// A row end counts as a cell end too, so cell walks also stop at the border between two rows.
bool EndsCell(const TPar* par) {
  const uint8_t code = TableLastCharCode(par);
  return code == ccCellEnd || code == ccRowEnd;
}

bool EndsRow(const TPar* par) { return TableLastCharCode(par) == ccRowEnd; }

int32_t LengthOf(const TPar* par) { return par ? par->CharCount() : 0; }

}  // namespace

// FTableRows owns the row; the returned pointer stays valid until DeleteTableRow, as growing the
// list moves only the owning pointers.
TTableRow* TDoc::NewTableRow() {
  auto row = std::make_unique<TTableRow>();
  row->Handle = ObjectHandles().Register(THandleKind::TableRow, row.get(), this);
  FTableRows.push_back(std::move(row));
  return FTableRows.back().get();
}

void TDoc::DeleteTableRow(TTableRow* row) {
  auto it = std::find_if(FTableRows.begin(), FTableRows.end(), [row](const auto& p) { return p.get() == row; });
  if (it == FTableRows.end()) return;
  // Everything that still points to the row is cleared before the erase destroys it: neighbouring
  // rows, views, and the table index, whose entries hold plain row pointers.
  for (auto& other : FTableRows) {
    if (other->PrevRow == row) other->PrevRow = nullptr;
    if (other->NextRow == row) other->NextRow = nullptr;
  }
  for (TDocViewLink* view : FViews) view->TableRowDeleted(row);
  ClearTableIndex();
  ObjectHandles().Release(row->Handle);
  FTableRows.erase(it);
}

bool TDoc::IsTablePar(int32_t index) const {
  const TPar* par = ParAt(index);
  return par && par->Format[psInTable] != 0;
}

// A paragraph with text in front of the row-end character does not qualify; the character must
// stand alone.
bool TDoc::IsRowEndPar(int32_t index) const {
  const TPar* par = ParAt(index);
  return IsTablePar(index) && par->CharCount() == 1 && TableLastCharCode(par) == ccRowEnd;
}

// Walks forward to the nearest row-end paragraph, whose record carries the row's handle. A
// paragraph outside a table, or a run of table paragraphs without a row end, gives nullptr.
TTableRow* TDoc::GetTableRow(int32_t index) const {
  const int32_t last = StoryEnd(StoryOfPar(index));
  for (int32_t p = index; p <= last && IsTablePar(p); ++p) {
    if (!IsRowEndPar(p)) continue;
    const TPar* par = ParAt(p);
    TStreamWalker walker(par->Stream);
    TStreamItem item;
    while (walker.Next(item))
      if (item.Kind == TStreamItemKind::Record && item.Code == rcRowEnd)
        return static_cast<TTableRow*>(
            ObjectHandles().Resolve(static_cast<uint32_t>(item.Value), THandleKind::TableRow, this));
    // The first row end settles the answer even without a record; walking on would return the row
    // below.
    return nullptr;
  }
  return nullptr;
}

// Counts the cell ends between the row's start and the end of this cell. If 10 and 12 end cells,
// 11 is plain and 13 is the row end, both 11 and 12 give 1. The row-end paragraph gives the number
// of cells, one past the last index.
int32_t TDoc::GetCellIndex(int32_t index) const {
  if (IsRowEndPar(index)) {
    const TTableRow* row = GetTableRow(index);
    if (row) return row->UsedCells();
  }
  const int32_t story = StoryOfPar(index);
  const int32_t first = StoryStart(story);
  const int32_t last = StoryEnd(story);
  int32_t rowStart = index;
  while (rowStart > first && IsTablePar(rowStart - 1) && !EndsRow(ParAt(rowStart - 1))) --rowStart;
  int32_t cellEnd = index;
  while (cellEnd < last && IsTablePar(cellEnd + 1) && !EndsCell(ParAt(cellEnd))) ++cellEnd;
  int32_t count = 0;
  for (int32_t p = rowStart; p < cellEnd; ++p)
    if (EndsCell(ParAt(p))) ++count;
  return count;
}

void TDoc::GetCellExtent(int32_t index, int32_t& left, int32_t& right) const {
  // Both stay at kNoCellExtent when there is no row or the index has no cell, which includes the
  // row-end paragraph.
  left = right = kNoCellExtent;
  const TTableRow* row = GetTableRow(index);
  if (!row) return;
  const int32_t cell = GetCellIndex(index);
  if (cell < 0 || cell >= row->UsedCells()) return;
  left = row->CellLeft(cell);
  right = row->Cells[cell].RightBoundary;
}

// The row-end paragraph forms a range of its own. Otherwise the range runs from behind the
// previous cell end through the paragraph that ends this cell.
TDocRange TDoc::GetCellRange(int32_t index) const {
  TDocRange range;
  if (IsRowEndPar(index)) {
    MakeDocRange(index, 0, index, LengthOf(ParAt(index)), range);
    return range;
  }
  const int32_t story = StoryOfPar(index);
  const int32_t first = StoryStart(story);
  const int32_t last = StoryEnd(story);
  int32_t start = index;
  while (start > first && IsTablePar(start - 1) && !EndsCell(ParAt(start - 1))) --start;
  int32_t end = index;
  while (end < last && !EndsCell(ParAt(end)) && IsTablePar(end + 1)) ++end;
  MakeDocRange(start, 0, end, LengthOf(ParAt(end)), range);
  return range;
}

// The row-end paragraph takes a step as well. With cells at 10 and 11, the row end at 12 and the
// next row at 13, n = 2 from 10 gives 12 and n = 3 gives 13. Stops early at the end of the story.
TDocRange TDoc::GetCellRangeAfter(int32_t index, int32_t n) const {
  TDocRange range = GetCellRange(index);
  const int32_t last = StoryEnd(StoryOfPar(index));
  for (int32_t k = 0; k < n && range.End.Par < last; ++k) range = GetCellRange(range.End.Par + 1);
  return range;
}

// Works like GetCellRange but passes over cell ends, so the range includes the row-end paragraph.
TDocRange TDoc::GetRowRange(int32_t index) const {
  const int32_t story = StoryOfPar(index);
  const int32_t first = StoryStart(story);
  const int32_t last = StoryEnd(story);
  int32_t start = index;
  while (start > first && IsTablePar(start - 1) && !EndsRow(ParAt(start - 1))) --start;
  int32_t end = index;
  while (end < last && !EndsRow(ParAt(end)) && IsTablePar(end + 1)) ++end;
  TDocRange range;
  MakeDocRange(start, 0, end, LengthOf(ParAt(end)), range);
  return range;
}

namespace {

// The first entry of the index (kept in the order of the tables) that starts after the paragraph.
std::vector<TTableIndexEntry>::iterator EntryAfter(std::vector<TTableIndexEntry>& entries, int32_t index) {
  // The table that may hold the paragraph is the entry before the result: with tables starting at
  // 5, 20 and 40, paragraph 25 yields the entry at 40.
  return std::upper_bound(entries.begin(), entries.end(), index,
                          [](int32_t par, const TTableIndexEntry& entry) { return par < entry.Range.Start.Par; });
}

}  // namespace

// The index holds the tables in document order, so a long document with many tables finds
// each one without walking the others. Its entries never overlap: it is emptied whenever
// tables may change.
TDocRange TDoc::GetTableRange(int32_t index) {
  auto after = EntryAfter(FTableIndex, index);
  if (after != FTableIndex.begin() && index <= std::prev(after)->Range.End.Par) return std::prev(after)->Range;
  const int32_t story = StoryOfPar(index);
  const int32_t first = StoryStart(story);
  const int32_t last = StoryEnd(story);
  int32_t start = index;
  while (start > first && IsTablePar(start - 1)) --start;
  int32_t end = index;
  while (end < last && IsTablePar(end + 1)) ++end;
  TTableIndexEntry entry;
  MakeDocRange(start, 0, end, LengthOf(ParAt(end)), entry.Range);
  // Rows are collected along with the range so that GetTableRows need not walk the table again.
  // Row ends whose handle yields no row are left out.
  for (int32_t p = start; p <= end; ++p)
    if (IsRowEndPar(p))
      if (TTableRow* row = GetTableRow(p)) entry.Rows.push_back(row);
  // Inserted by its first paragraph, which keeps the order that the binary search needs.
  return FTableIndex.insert(EntryAfter(FTableIndex, start), std::move(entry))->Range;
}

TDocRange TDoc::GetTableRows(int32_t index, std::vector<TTableRow*>& rows) {
  // Comes first because it also creates the index entry that the loop then looks up.
  const TDocRange range = GetTableRange(index);
  rows.clear();
  for (auto it = EntryAfter(FTableIndex, range.Start.Par); it != FTableIndex.begin();) {
    --it;
    if (it->Range.Start.Par != range.Start.Par) break;
    if (SameRange(it->Range, range)) {
      rows = it->Rows;
      break;
    }
  }
  return range;
}

TDocRange TDoc::GetSelectedTableRows(std::vector<TTableRow*>& rows) {
  const int32_t par = Edit.HasSelection() ? Edit.Selection.FirstRange()->Start.Par : Edit.Caret.Par;
  return GetTableRows(par, rows);
}

std::vector<TColumnBoundary> TDoc::GetColumnBoundaries(int32_t index, const std::vector<TTableRow*>* rows,
                                                       bool merge) {
  // Given rows are used as they are and index is ignored; a null pointer means all rows of the
  // table at index.
  if (rows) return CollectColumnBoundaries(*rows, merge);
  std::vector<TTableRow*> tableRows;
  GetTableRows(index, tableRows);
  return CollectColumnBoundaries(tableRows, merge);
}
