#pragma once
// What part of a table the selection covers: its cells, whole rows, whole columns or the whole
// table; whether the selected cells form a block that can be merged or evened out; which cells
// a vertical merge covers. None of these change the document.
//
// Row numbers count the rows of the table from 0; cell boundaries compare with the 3-twip
// tolerance of the row records. A row whose cells have no boundaries yet (a new table not laid
// out) has its cells spread evenly over the text width, as layout spreads them.
//
// Row records come from files and the clipboard: every cell index used here stays below the
// row's cell count, and walks up through vertical merges stop at the table's first row.
#include <cstdint>
#include <vector>

#include "document/CompoundFragment.h"
#include "document/Positions.h"

class TDoc;
class TTableRow;
struct TTableCell;

// Selection kinds of a table.
enum TTableSelKind : int32_t { tsNone = 0, tsColumns = 1, tsRows = 2, tsTable = 3 };

// "no row-number range" for GetColumnCells.
inline constexpr int32_t kAllRows = static_cast<int32_t>(0x80000000);

// One row of a table as the paragraph list holds it.
struct TTableMapRow {
  TTableRow* Row = nullptr;
  int32_t First = 0;                 // the row's first paragraph
  int32_t End = 0;                   // its row-end paragraph
  std::vector<int32_t> CellFirst;    // first paragraph of each cell (at most the row's cell count)
  std::vector<int32_t> CellLast;     // the paragraph that ends each cell
  int32_t CellCount() const { return static_cast<int32_t>(CellFirst.size()); }
};

// The rows and cells of the table that holds a paragraph. Empty (not Valid) outside tables and
// for a table with a row-end mark that names no row record.
class TTableMap {
public:
  TTableMap(TDoc& doc, int32_t par);

  bool Valid() const { return !Rows.empty(); }
  int32_t RowCount() const { return static_cast<int32_t>(Rows.size()); }
  // The row that holds the paragraph; -1 outside the table.
  int32_t RowOf(int32_t par) const;
  // The cell of the row that holds the paragraph; -1 for the row-end paragraph and outside.
  int32_t CellOf(int32_t row, int32_t par) const;
  // The whole cell: its first paragraph to the end of its last.
  TDocRange CellRange(int32_t row, int32_t cell) const;
  // The row without its row-end paragraph.
  TDocRange RowCellsRange(int32_t row) const;
  const TTableCell& Cell(int32_t row, int32_t cell) const;
  // Merged and not a merge start: it continues a vertical merge from above.
  bool IsCovered(int32_t row, int32_t cell) const;
  bool IsMergeStart(int32_t row, int32_t cell) const;
  // The cell's boundaries (spread evenly over the text width when the row has none yet).
  int32_t Left(int32_t row, int32_t cell) const;
  int32_t Right(int32_t row, int32_t cell) const;
  int32_t LeftEdge(int32_t row) const;
  // The row of the table that has the record; -1 when the table has none such.
  int32_t IndexOfRow(const TTableRow* row) const;
  // The cell of the row whose right boundary matches x; -1 when none.
  int32_t CellWithRight(int32_t row, int32_t x) const;
  // The covered cells below a merge start, one per row (same right boundary), down to the first
  // row without one: (row, cell) pairs.
  std::vector<std::pair<int32_t, int32_t>> Continuations(int32_t row, int32_t cell) const;

  TDoc& Doc;
  TDocRange Range{};
  std::vector<TTableMapRow> Rows;

private:
  std::vector<std::vector<int32_t>> FRights;  // effective right boundaries per row
};

// A merge block: the rectangle a merge of the selected cells would make.
struct TMergeBlock {
  bool Ok = false;
  int32_t Left = 0;
  int32_t Right = 0;
  int32_t FirstRow = 0;
  int32_t LastRow = 0;
};

// Every range that starts before the row holding its end is cut at row starts; the row-end
// paragraphs drop out of the ranges. The result is normalised.
void SplitFragmentByRows(TDoc& doc, const TCompoundFragment& fragment, TCompoundFragment& result);
// Ranges starting in the same cell are joined; every other range becomes one whole-cell range
// per cell it touches.
void SplitFragmentByCells(TDoc& doc, TCompoundFragment& fragment);
// The first paragraphs of the cells the selection touches (the caret's cell without one), each
// once, in order.
std::vector<int32_t> SelectedCells(TDoc& doc);
TTableSelKind GetTableSelType(TDoc& doc);
// The cells of the rows in [low, high] (kAllRows: every row) whose extent falls in the pair
// (left, right); left 0x3FFFFFFF gives the row-end cells.
void GetColumnCells(TDoc& doc, const TDocRange& table, int32_t low, int32_t high, int32_t left, int32_t right,
                    TCompoundFragment& result);
// The selected cells completed with the cells their merges cover, when they form a block of whole
// cells with equal boundaries over consecutive rows; an empty fragment otherwise.
void GetUniformCellBlock(TDoc& doc, TCompoundFragment& result);
// For a merge start: the index of the covered cell in each following row it reaches.
std::vector<int32_t> GetMergeContinuations(TDoc& doc, int32_t par);
bool IsInMergedCell(TDoc& doc, int32_t par);
// A caret standing in a row-end paragraph goes on to the next paragraph, and past the paragraphs
// of cells that a merge from above covers. Always false (nothing else is asked of the caller).
bool SkipRowEndMark(TDoc& doc);
// For a paragraph of a covered cell, the first paragraph of the merge's first cell; the table's
// first paragraph when no merge start is found above; other paragraphs: themselves.
int32_t GetMergeTopPar(TDoc& doc, int32_t par);
TMergeBlock CanMergeCells(TDoc& doc);
// The laid-out height of a row over every page it spans: the box and content heights summed
// over its parts.
struct TRowHeight {
  int32_t Height = 0;
  int32_t ContentHeight = 0;
  int32_t Parts = 0;
};
// One record per row of the list; the table is laid out first. Rows not laid out (a document
// without pages) have no parts.
std::vector<TRowHeight> GetRowHeights(TDoc& doc, int32_t tablePar, const std::vector<TTableRow*>& rows);
// The height of a cell's laid-out box (its first part); 0 when the cell is not laid out. The
// table is laid out first.
int32_t GetCellBoxHeight(TDoc& doc, int32_t tablePar, const TTableRow* row, int32_t cell);
// False, after the column-limit message, when a row of the table already has 63 cells.
bool CheckColumnLimit(TDoc& doc, int32_t tablePar);
// The message of the column limit.
void ShowColumnLimitMessage();
