/*
 * Answers questions about the tables of a document: which cells a selection covers, whether it
 * forms rows, columns or a mergeable block, where vertical merges start and continue, and how tall
 * the laid-out rows are. Nearly every query builds a fresh TTableMap, which scans the table's
 * paragraphs into rows and cells with their right boundaries. A selection is first cut into ranges
 * lying in one row each by SplitFragmentByRows, and the helpers then turn those ranges into (row,
 * cell) pairs. The map stores paragraph numbers and row pointers, so it describes the table only
 * as it stood when built and must be built again after an edit.
 */
#include "editing/TableQueries.h"

#include <algorithm>
#include <map>
#include <set>

#include "core/Messages.h"
#include "document/ContentStream.h"
#include "document/DeviceUnits.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/TableRow.h"
#include "document/layout/Boxes.h"
#include "editing/CaretMoves.h"
#include "editing/ParCharCount.h"
#include "editing/Selection.h"

namespace {

// Stands in for a horizontal position where there is no cell: Right gives it past the last cell,
// and GetColumnCells gives it to the row-end mark so that the marks can be asked for as a column.
constexpr int32_t kRowEndExtent = kNoCellExtent;
const char* const kColumnLimitMessage = "This operation would exceed the maximum number of columns in a table row.";

// A cell may hold several paragraphs; only the one whose last character is the cell mark closes
// it. An empty or absent paragraph closes nothing.
bool EndsCell(const TDoc& doc, int32_t par) {
  const TPar* p = doc.ParAt(par);
  if (!p || p->CharCount() == 0) return false;
  const uint8_t code = p->CharCodes().Data()[p->CharCount() - 1];
  return code == ccCellEnd;
}

// Runs from the start of the first paragraph to the full character count of the last, so the
// closing mark is inside the range.
TDocRange WholePars(const TDoc& doc, int32_t first, int32_t last) {
  TDocRange range;
  MakeDocRange(first, 0, last, ParCharCount(doc, last), range);
  return range;
}

}  // namespace

// ---- the table map

TTableMap::TTableMap(TDoc& doc, int32_t par) : Doc(doc) {
  // A paragraph outside a table leaves the map without rows. The lookups then return -1 or an
  // empty result, and callers that need a table test Valid first.
  if (!doc.IsTablePar(par)) return;
  Range = doc.GetTableRange(par);
  TTableMapRow row;
  row.First = Range.Start.Par;
  int32_t cellStart = Range.Start.Par;
  // One pass builds both levels: a cell mark closes the cell begun at cellStart, and a row-end
  // mark closes the row begun at row.First. The row-end paragraph is tested first, so it belongs
  // to its row but to no cell, which is why CellOf returns -1 for it.
  for (int32_t p = Range.Start.Par; p <= Range.End.Par; ++p) {
    if (doc.IsRowEndPar(p)) {
      row.End = p;
      row.Row = doc.GetTableRow(p);
      // A row without its format would leave boundaries unknown, so the whole map is given up
      // rather than kept in part.
      if (!row.Row) {
        Rows.clear();
        return;
      }
      // Cells beyond the row's used count are dropped, so a cell index from this map stays within
      // the boundaries computed below.
      const size_t used = static_cast<size_t>(row.Row->UsedCells());
      if (row.CellFirst.size() > used) {
        row.CellFirst.resize(used);
        row.CellLast.resize(used);
      }
      Rows.push_back(std::move(row));
      // The row was moved into Rows, so it is replaced with an empty one before the next row
      // collects its cells.
      row = TTableMapRow{};
      row.First = p + 1;
      cellStart = p + 1;
      continue;
    }
    if (EndsCell(doc, p)) {
      row.CellFirst.push_back(cellStart);
      row.CellLast.push_back(p);
      cellStart = p + 1;
    }
  }
  // The text width is needed only for rows with unset boundaries; 8640 is used when the paragraph
  // has no section.
  const TSection* section = doc.SectionOfPar(Range.Start.Par);
  const int32_t width = section ? section->Page.TextWidth : 8640;
  for (const TTableMapRow& r : Rows) {
    const int32_t n = r.Row->UsedCells();
    std::vector<int32_t> rights(static_cast<size_t>(n));
    bool unset = false;
    // A single undefined boundary makes the whole row fall back to equal cells, as mixing set and
    // computed edges could put them out of order. With width 8640, four cells and left edge 0 the
    // rights are 2160, 4320, 6480 and 8640. Scaling i + 1 each time, instead of adding up a
    // rounded width, keeps the last edge exactly at the full width.
    for (int32_t i = 0; i < n; ++i) unset = unset || r.Row->Cells[i].RightBoundary == kUndefined;
    for (int32_t i = 0; i < n; ++i)
      rights[static_cast<size_t>(i)] = unset ? r.Row->LeftEdge + MulDiv(width, i + 1, n) : r.Row->Cells[i].RightBoundary;
    FRights.push_back(std::move(rights));
  }
}

int32_t TTableMap::RowOf(int32_t par) const {
  for (int32_t r = 0; r < RowCount(); ++r)
    if (par >= Rows[static_cast<size_t>(r)].First && par <= Rows[static_cast<size_t>(r)].End) return r;
  return -1;
}

int32_t TTableMap::IndexOfRow(const TTableRow* row) const {
  for (int32_t r = 0; r < RowCount(); ++r)
    if (Rows[static_cast<size_t>(r)].Row == row) return r;
  return -1;
}

// Accepts the -1 that RowOf returns, so the two calls can be chained without a test between them.
int32_t TTableMap::CellOf(int32_t row, int32_t par) const {
  if (row < 0 || row >= RowCount()) return -1;
  const TTableMapRow& r = Rows[static_cast<size_t>(row)];
  for (int32_t c = 0; c < r.CellCount(); ++c)
    if (par >= r.CellFirst[static_cast<size_t>(c)] && par <= r.CellLast[static_cast<size_t>(c)]) return c;
  return -1;
}

// Does no range check: row and cell must come from this map's own lookups.
TDocRange TTableMap::CellRange(int32_t row, int32_t cell) const {
  const TTableMapRow& r = Rows[static_cast<size_t>(row)];
  return WholePars(Doc, r.CellFirst[static_cast<size_t>(cell)], r.CellLast[static_cast<size_t>(cell)]);
}

// Leaves out the row-end mark. The max keeps the range from running backwards when the row holds
// nothing but that mark.
TDocRange TTableMap::RowCellsRange(int32_t row) const {
  const TTableMapRow& r = Rows[static_cast<size_t>(row)];
  return WholePars(Doc, r.First, std::max(r.First, r.End - 1));
}

const TTableCell& TTableMap::Cell(int32_t row, int32_t cell) const {
  return Rows[static_cast<size_t>(row)].Row->Cells[cell];
}

// A covered cell is one that a vertical merge started higher up hides: Merged is set but
// MergeStart is not. Indexes out of range, including -1 from a failed lookup, give false.
bool TTableMap::IsCovered(int32_t row, int32_t cell) const {
  if (row < 0 || row >= RowCount() || cell < 0 || cell >= Rows[static_cast<size_t>(row)].CellCount()) return false;
  const TTableCell& c = Cell(row, cell);
  return c.Merged && !c.MergeStart;
}

bool TTableMap::IsMergeStart(int32_t row, int32_t cell) const {
  if (row < 0 || row >= RowCount() || cell < 0 || cell >= Rows[static_cast<size_t>(row)].CellCount()) return false;
  const TTableCell& c = Cell(row, cell);
  return c.Merged && c.MergeStart;
}

int32_t TTableMap::LeftEdge(int32_t row) const { return Rows[static_cast<size_t>(row)].Row->LeftEdge; }

// A cell stores only its right boundary, so its left edge is the right edge of the cell before it,
// or the row's left edge for cell 0.
int32_t TTableMap::Left(int32_t row, int32_t cell) const {
  return cell == 0 ? LeftEdge(row) : Right(row, cell - 1);
}

int32_t TTableMap::Right(int32_t row, int32_t cell) const {
  const std::vector<int32_t>& rights = FRights[static_cast<size_t>(row)];
  if (cell < 0 || cell >= static_cast<int32_t>(rights.size())) return kRowEndExtent;
  return rights[static_cast<size_t>(cell)];
}

// Finds the same column in another row by position, because rows may differ in cell count and an
// equal index need not mean an equal column.
int32_t TTableMap::CellWithRight(int32_t row, int32_t x) const {
  if (row < 0 || row >= RowCount()) return -1;
  for (int32_t c = 0; c < Rows[static_cast<size_t>(row)].CellCount(); ++c)
    if (CellBoundariesMatch(Right(row, c), x)) return c;
  return -1;
}

// Follows a merge downwards from its starting cell and returns the covered cells, one per row and
// in order. Any cell other than a merge start gives an empty list.
std::vector<std::pair<int32_t, int32_t>> TTableMap::Continuations(int32_t row, int32_t cell) const {
  std::vector<std::pair<int32_t, int32_t>> result;
  if (!IsMergeStart(row, cell)) return result;
  const int32_t right = Right(row, cell);
  for (int32_t r = row + 1; r < RowCount(); ++r) {
    const int32_t c = CellWithRight(r, right);
    // The merge ends at the first row with no cell ending at this boundary, or where that cell is
    // not covered; a covered cell further down belongs to another merge.
    if (c < 0 || !IsCovered(r, c)) break;
    result.emplace_back(r, c);
  }
  return result;
}

// ---- splitting fragments

void SplitFragmentByRows(TDoc& doc, const TCompoundFragment& fragment, TCompoundFragment& result) {
  // Each range is cut from its end backwards, so its pieces arrive last first and are reversed
  // when added. Suppose row A has paragraphs 0 and 1 with mark 2, and row B has 3 and 4 with mark
  // 5: a range from 1 to 4 gives the piece 3 to 4, steps over mark 2, then gives 1 to 1.
  std::vector<TDocRange> pieces;
  for (int32_t k = 0; k < fragment.Count(); ++k) {
    TDocPos start = fragment.GetRange(k)->Start;
    TDocPos end = fragment.GetRange(k)->End;
    std::vector<TDocRange> own;
    // The guard bounds the walk by the paragraph count, so positions that fail to move back cannot
    // loop for ever.
    for (int guard = 0; guard < doc.ParCount() + 2; ++guard) {
      // Once the end lies outside a table, the rest of the range stays one piece.
      if (!doc.IsTablePar(end.Par)) {
        own.push_back(TDocRange{start, end});
        break;
      }
      // Row-end marks are never part of a piece, so the end steps back to the paragraph before. A
      // range that has only the mark left becomes an empty piece at its start, which is how
      // GetTableSelType recognises a selection of marks alone.
      if (doc.IsRowEndPar(end.Par)) {
        if (start.Par >= end.Par) {
          own.push_back(TDocRange{start, start});
          break;
        }
        MakeDocPos(end.Par - 1, ParCharCount(doc, end.Par - 1), end);
        continue;
      }
      const TDocRange row = doc.GetRowRange(end.Par);
      if (start.Par >= row.Start.Par || row.Start.Par == 0) {
        own.push_back(TDocRange{start, end});
        break;
      }
      TDocPos rowStart;
      MakeDocPos(row.Start.Par, 0, rowStart);
      own.push_back(TDocRange{rowStart, end});
      MakeDocPos(row.Start.Par - 1, ParCharCount(doc, row.Start.Par - 1), end);
    }
    pieces.insert(pieces.end(), own.rbegin(), own.rend());
  }
  // The result is emptied only after every range has been read, so the caller may pass the same
  // fragment as source and result.
  result.SetCount(0);
  for (const TDocRange& piece : pieces) result.Insert(result.Count(), piece);
  if (result.Count() == 0) result.Clear();
  result.Normalize();
}

// Rewrites the fragment in place so that ranges starting in a table become whole cells, even where
// only part of a cell was covered. Ranges starting outside a table are kept as they are.
void SplitFragmentByCells(TDoc& doc, TCompoundFragment& fragment) {
  std::vector<TDocRange> out;
  for (int32_t k = fragment.Count() - 1; k >= 0; --k) {
    const TDocRange range = *fragment.GetRange(k);
    if (k > 0 && doc.IsTablePar(range.Start.Par)) {
      const TDocRange& before = *fragment.GetRange(k - 1);
      // Two ranges starting in the same cell would yield that cell twice. The earlier one takes
      // over the later one's end and is expanded when the loop reaches it, which is why the loop
      // runs from the last range to the first.
      if (SameRange(doc.GetCellRange(before.Start.Par), doc.GetCellRange(range.Start.Par))) {
        fragment.GetRange(k - 1)->End = range.End;
        continue;
      }
    }
    if (!doc.IsTablePar(range.Start.Par)) {
      out.push_back(range);
      continue;
    }
    std::vector<TDocRange> cells;
    for (int32_t p = range.Start.Par; p <= range.End.Par && p < doc.ParCount();) {
      if (!doc.IsTablePar(p)) break;
      const TDocRange cell = doc.GetCellRange(p);
      // An end at character 0 of a cell's first paragraph only touches that cell and does not take
      // it in, unless the range also starts in that paragraph.
      if (!doc.IsRowEndPar(p) && (p < range.End.Par || range.End.Char > 0 || p == range.Start.Par))
        cells.push_back(cell);
      // The max guarantees progress by at least one paragraph whatever cell range comes back.
      p = std::max(cell.End.Par, p) + 1;
    }
    out.insert(out.end(), cells.rbegin(), cells.rend());
  }
  fragment.SetCount(0);
  for (auto it = out.rbegin(); it != out.rend(); ++it) fragment.Insert(fragment.Count(), *it);
  if (fragment.Count() == 0) fragment.Clear();
  fragment.Normalize();
}

// Names each cell by its first paragraph, in document order and without duplicates. With no
// selection it gives the caret's cell, or nothing when the caret is outside a table or on a
// row-end mark.
std::vector<int32_t> SelectedCells(TDoc& doc) {
  std::vector<int32_t> cells;
  auto add = [&](int32_t first) {
    if (std::find(cells.begin(), cells.end(), first) == cells.end()) cells.push_back(first);
  };
  if (!doc.Edit.HasSelection()) {
    if (doc.IsTablePar(doc.Edit.Caret.Par) && !doc.IsRowEndPar(doc.Edit.Caret.Par))
      add(doc.GetCellRange(doc.Edit.Caret.Par).Start.Par);
    return cells;
  }
  TCompoundFragment split;
  SplitFragmentByRows(doc, doc.Edit.Selection, split);
  for (int32_t k = 0; k < split.Count(); ++k) {
    const TDocRange& range = *split.GetRange(k);
    for (int32_t p = range.Start.Par; p <= range.End.Par && p < doc.ParCount();) {
      if (!doc.IsTablePar(p) || doc.IsRowEndPar(p)) {
        ++p;
        continue;
      }
      const TDocRange cell = doc.GetCellRange(p);
      // Same rule as in SplitFragmentByCells: a range that ends before the first character of a
      // further cell does not select it.
      if (p == range.End.Par && range.End.Char == 0 && p > range.Start.Par) break;
      add(cell.Start.Par);
      p = std::max(cell.End.Par, p) + 1;
    }
  }
  std::sort(cells.begin(), cells.end());
  return cells;
}

// ---- selection kind

namespace {

// Whole cells of the fragment's ranges as (row, cell) pairs, and whether every range covers
// whole cells.
bool CellsOfRanges(const TTableMap& map, const TCompoundFragment& fragment, std::set<std::pair<int32_t, int32_t>>& cells) {
  // Each range must lie in one row, so callers split by rows first; otherwise the result is false
  // and the set may be incomplete. A partly covered cell also gives false but is still added,
  // which OneRangePerCell relies on, as it ignores the return value.
  bool whole = true;
  for (int32_t k = 0; k < fragment.Count(); ++k) {
    const TDocRange& range = *fragment.GetRange(k);
    const int32_t row = map.RowOf(range.Start.Par);
    const int32_t first = map.CellOf(row, range.Start.Par);
    const int32_t last = map.CellOf(map.RowOf(range.End.Par), range.End.Par);
    if (row < 0 || first < 0 || last < 0 || map.RowOf(range.End.Par) != row) return false;
    const TDocRange a = map.CellRange(row, first);
    const TDocRange b = map.CellRange(row, last);
    if (!SamePosition(range.Start, a.Start) || ComparePositions(range.End, b.End) < 0) whole = false;
    for (int32_t c = first; c <= last; ++c) cells.emplace(row, c);
  }
  return whole;
}

// The ranges that end at the end of their cell take in the neighbouring covered cells of their
// row. True when any range grew.
bool WidenOverCoveredCells(const TTableMap& map, TCompoundFragment& fragment) {
  // Covered cells are hidden behind the merge above, so a selection beside them cannot be expected
  // to include them. Ranges that stop inside a cell are left alone, since they select text and not
  // cells.
  bool widened = false;
  for (int32_t k = 0; k < fragment.Count(); ++k) {
    TDocRange& range = *fragment.GetRange(k);
    const int32_t row = map.RowOf(range.End.Par);
    const int32_t last = map.CellOf(row, range.End.Par);
    const int32_t first = map.CellOf(row, range.Start.Par);
    if (row < 0 || last < 0 || first < 0 || map.RowOf(range.Start.Par) != row) continue;
    if (!SamePosition(range.End, map.CellRange(row, last).End)) continue;
    int32_t from = first;
    while (from > 0 && map.IsCovered(row, from - 1)) --from;
    int32_t to = last;
    while (to + 1 < map.Rows[static_cast<size_t>(row)].CellCount() && map.IsCovered(row, to + 1)) ++to;
    if (from != first) {
      range.Start = map.CellRange(row, from).Start;
      widened = true;
    }
    if (to != last) {
      range.End = map.CellRange(row, to).End;
      widened = true;
    }
  }
  return widened;
}

// One whole-cell range per cell of the fragment (for comparing cell sets).
void OneRangePerCell(const TTableMap& map, const TCompoundFragment& fragment, TCompoundFragment& result) {
  // Passing through an ordered set makes the result independent of how the cells were grouped: one
  // range over two cells and two ranges of one cell each come out the same.
  std::set<std::pair<int32_t, int32_t>> cells;
  CellsOfRanges(map, fragment, cells);
  result.SetCount(0);
  for (const auto& [row, cell] : cells) result.Insert(result.Count(), map.CellRange(row, cell));
  if (result.Count() == 0) result.Clear();
}

bool Nothing(const TCompoundFragment& fragment) { return fragment.Count() == 0 || fragment.IsEmpty(); }

}  // namespace

// The tests run from the simplest case to the least certain, and the first match decides. Whole
// rows come before whole columns, so a selection of every cell is reported as tsTable and not as
// tsColumns.
TTableSelKind GetTableSelType(TDoc& doc) {
  if (!SelectionWithinOneTable(doc)) return tsNone;
  const bool selected = doc.Edit.HasSelection();
  const int32_t par = selected ? doc.Edit.Selection.GetRange(0)->Start.Par : doc.Edit.Caret.Par;
  TTableMap map(doc, par);
  if (!map.Valid()) return tsNone;
  // 1. A caret.
  if (!selected) {
    const int32_t row = map.RowOf(par);
    // A caret counts as a row selection only where the row has a single cell, and as the table
    // when that is also the only row.
    if (row < 0 || map.Rows[static_cast<size_t>(row)].CellCount() != 1) return tsNone;
    return map.RowCount() > 1 ? tsRows : tsTable;
  }
  // 2. Only row-end marks.
  TCompoundFragment split;
  SplitFragmentByRows(doc, doc.Edit.Selection, split);
  // With only marks selected, each range is taken as one row, so as many ranges as rows means the
  // whole table.
  if (Nothing(split)) return doc.Edit.Selection.Count() == map.RowCount() ? tsTable : tsRows;
  // 3. Covered cells beside the ranges count as selected.
  TCompoundFragment widened;
  widened.Assign(split);
  if (WidenOverCoveredCells(map, widened)) {
    TCompoundFragment again;
    // Widening can change how ranges meet, so they are split again to restore one row per range
    // before the row test.
    SplitFragmentByRows(doc, widened, again);
    widened.Assign(again);
  }
  // 4. Whole rows.
  std::set<int32_t> rows;
  bool wholeRows = true;
  for (int32_t k = 0; k < widened.Count() && wholeRows; ++k) {
    const TDocRange& range = *widened.GetRange(k);
    const int32_t row = map.RowOf(range.Start.Par);
    // A row counts only if its range equals all its cells exactly; one missing character at either
    // end fails the test.
    wholeRows = row >= 0 && SameRange(range, map.RowCellsRange(row));
    rows.insert(row);
  }
  if (wholeRows) return static_cast<int32_t>(rows.size()) == map.RowCount() ? tsTable : tsRows;
  // 5. Whole columns.
  const int32_t firstRow = map.RowOf(widened.GetRange(0)->Start.Par);
  TCompoundFragment columns;
  columns.SetCount(0);
  for (int32_t k = 0; k < widened.Count(); ++k) {
    const TDocRange& range = *widened.GetRange(k);
    // The first row's ranges alone set the column extents; the rows below are checked by the
    // comparison that follows.
    if (map.RowOf(range.Start.Par) != firstRow) break;
    const int32_t first = map.CellOf(firstRow, range.Start.Par);
    const int32_t last = map.CellOf(firstRow, range.End.Par);
    if (first < 0 || last < 0) continue;
    TCompoundFragment cells;
    // Collects what a true column selection of this extent would hold in every row. The selection
    // is columns only if it has exactly those cells, so a column missing in one row fails.
    GetColumnCells(doc, map.Range, 0, map.RowCount() - 1, map.Left(firstRow, first), map.Right(firstRow, last), cells);
    if (!Nothing(cells)) columns.AppendRanges(cells);
  }
  if (columns.Count() > 0) {
    NormalizeFragment(doc, columns);
    TCompoundFragment a, b;
    OneRangePerCell(map, columns, a);
    OneRangePerCell(map, widened, b);
    if (a.SameAs(b) && IsCellSelection(doc, widened)) return tsColumns;
  }
  // 6. The only cell of a row.
  if (IsCellSelection(doc, split)) {
    // This uses the ranges before widening, so covered neighbours do not count towards the single
    // cell.
    std::set<std::pair<int32_t, int32_t>> cells;
    CellsOfRanges(map, split, cells);
    if (cells.size() == 1 && map.Rows[static_cast<size_t>(cells.begin()->first)].CellCount() == 1) return tsRows;
  }
  return tsNone;
}

void GetColumnCells(TDoc& doc, const TDocRange& table, int32_t low, int32_t high, int32_t left, int32_t right,
                    TCompoundFragment& result) {
  // A cell belongs to the column when its left edge lies in it, its right edge lies in it, or it
  // spans it on both sides. For 2000 to 4000, the cells 3000 to 5000, 1000 to 3000 and 1000 to
  // 5000 are taken, while 0 to 2000 and 4000 to 6000 only touch it and are not.
  result.SetCount(0);
  TTableMap map(doc, table.Start.Par);
  for (int32_t row = 0; row < map.RowCount(); ++row) {
    // With kAllRows as low, high is ignored.
    if (low != kAllRows && (row < low || row > high)) continue;
    const TTableMapRow& r = map.Rows[static_cast<size_t>(row)];
    // The loop goes one past the last cell so that the row-end mark is tried as a last cell. When
    // left is kRowEndExtent, only those marks are taken.
    for (int32_t cell = 0; cell <= r.CellCount(); ++cell) {
      const bool rowEnd = cell == r.CellCount();
      const int32_t l = rowEnd ? kRowEndExtent : map.Left(row, cell);
      const int32_t rt = rowEnd ? kRowEndExtent : map.Right(row, cell);
      const bool inside = (CellBoundaryDelta(l, left) >= 0 && CellBoundaryDelta(l, right) < 0) ||
                          (CellBoundaryDelta(rt, left) > 0 && CellBoundaryDelta(rt, right) <= 0) ||
                          (CellBoundaryDelta(l, left) < 0 && CellBoundaryDelta(rt, right) > 0);
      const bool rowEndCell = left == kRowEndExtent && l == kRowEndExtent;
      if (left == kRowEndExtent ? !rowEndCell : !inside) continue;
      result.Insert(result.Count(), rowEnd ? WholePars(doc, r.End, r.End) : map.CellRange(row, cell));
    }
  }
  if (result.Count() == 0) result.Clear();
}

// The result stays cleared unless every test passes, so callers can treat an empty fragment as no
// block. On success it holds one range per row.
void GetUniformCellBlock(TDoc& doc, TCompoundFragment& result) {
  result.Clear();
  if (!doc.Edit.HasSelection()) return;
  TTableMap map(doc, doc.Edit.Selection.GetRange(0)->Start.Par);
  if (!map.Valid()) return;
  TCompoundFragment split;
  SplitFragmentByRows(doc, doc.Edit.Selection, split);
  if (Nothing(split)) return;
  // 1. Whole cells only.
  std::set<std::pair<int32_t, int32_t>> cells;
  if (!CellsOfRanges(map, split, cells)) return;
  const int32_t firstRow = cells.begin()->first;
  const int32_t firstCell = cells.begin()->second;
  // A block cannot begin in a covered cell, because its merge starts above the selection.
  if (map.IsCovered(firstRow, firstCell)) return;
  // 2. Covered cells between selected cells of a row, 3. the cells merges cover.
  bool merges = false;
  std::map<int32_t, std::set<int32_t>> rows;
  for (const auto& [row, cell] : cells) rows[row].insert(cell);
  for (auto& [row, set] : rows) {
    const int32_t lo = *set.begin();
    const int32_t hi = *set.rbegin();
    for (int32_t c = lo; c <= hi; ++c)
      if (!set.count(c) && map.IsCovered(row, c)) set.insert(c);
  }
  // Continuations go into a copy, since adding rows to the map being walked would change the walk.
  std::map<int32_t, std::set<int32_t>> added = rows;
  for (const auto& [row, set] : rows)
    for (int32_t cell : set)
      for (const auto& [r, c] : map.Continuations(row, cell)) {
        added[r].insert(c);
        merges = true;
      }
  for (const auto& [row, set] : added)
    for (int32_t cell : set) merges = merges || map.IsMergeStart(row, cell) || map.IsCovered(row, cell);
  // 4. A block: consecutive rows, contiguous cells, and equal cells in every row when merges
  // are involved.
  bool wide = false;
  int32_t previous = -1;
  const std::set<int32_t>& top = added.begin()->second;
  for (const auto& [row, set] : added) {
    if (previous >= 0 && row != previous + 1) return;
    previous = row;
    // The cells are contiguous when the span equals the count: cells 1, 2 and 4 span 4 but number
    // 3, so they are refused.
    if (*set.rbegin() - *set.begin() + 1 != static_cast<int32_t>(set.size())) return;
    wide = wide || set.size() > 1;
    // Without merges the rows may differ in cell count and edges. With merges each row must match
    // the top row edge by edge.
    if (merges) {
      if (set.size() != top.size()) return;
      const int32_t topRow = added.begin()->first;
      if (!CellBoundariesMatch(map.Left(row, *set.begin()), map.Left(topRow, *top.begin()))) return;
      auto a = set.begin();
      auto b = top.begin();
      for (; a != set.end(); ++a, ++b)
        if (!CellBoundariesMatch(map.Right(row, *a), map.Right(topRow, *b))) return;
    }
  }
  // A block one cell wide in every row is not reported.
  if (!wide) return;
  result.SetCount(0);
  for (const auto& [row, set] : added) {
    TDocRange range{map.CellRange(row, *set.begin()).Start, map.CellRange(row, *set.rbegin()).End};
    result.Insert(result.Count(), range);
  }
}

// The entries are cell indexes, not paragraphs: entry 0 belongs to the row just below par's row,
// entry 1 to the next, and so on.
std::vector<int32_t> GetMergeContinuations(TDoc& doc, int32_t par) {
  std::vector<int32_t> result;
  TTableMap map(doc, par);
  const int32_t row = map.RowOf(par);
  const int32_t cell = map.CellOf(row, par);
  for (const auto& [r, c] : map.Continuations(row, cell)) result.push_back(c);
  return result;
}

// True for covered cells only; the cell that starts the merge gives false.
bool IsInMergedCell(TDoc& doc, int32_t par) {
  TTableMap map(doc, par);
  const int32_t row = map.RowOf(par);
  return map.IsCovered(row, map.CellOf(row, par));
}

// Moves a caret standing on a row-end mark to the next paragraph that is not in a covered cell.
// The walk also stops at another row-end mark, outside the table or at the story's last paragraph;
// a mark that is itself last leaves the caret in place.
bool SkipRowEndMark(TDoc& doc) {
  int32_t par = doc.Edit.Caret.Par;
  if (!doc.IsRowEndPar(par)) return false;
  const int32_t last = doc.StoryEnd(doc.StoryOfPar(par));
  if (par >= last) return false;
  ++par;
  while (par < last && doc.IsTablePar(par) && !doc.IsRowEndPar(par) && IsInMergedCell(doc, par)) ++par;
  SetCaretPos(doc, TDocPos{par, 0, 0, 0}, 0);
  return false;
}

int32_t GetMergeTopPar(TDoc& doc, int32_t par) {
  TTableMap map(doc, par);
  const int32_t row = map.RowOf(par);
  const int32_t cell = map.CellOf(row, par);
  // A paragraph in a cell that is not covered is its own answer.
  if (!map.IsCovered(row, cell)) return par;
  const int32_t right = map.Right(row, cell);
  for (int32_t r = row - 1; r >= 0; --r) {
    // Climbs by right boundary, as Continuations descends, passing covered cells until the merge
    // start appears. If the chain breaks first, the table's first paragraph is returned.
    const int32_t c = map.CellWithRight(r, right);
    if (c < 0) break;
    if (map.IsMergeStart(r, c)) return map.Rows[static_cast<size_t>(r)].CellFirst[static_cast<size_t>(c)];
    if (!map.IsCovered(r, c)) break;
  }
  return map.Range.Start.Par;
}

TMergeBlock CanMergeCells(TDoc& doc) {
  TMergeBlock block;
  if (!doc.Edit.HasSelection() || !SelectionWithinOneTable(doc)) return block;
  TTableMap map(doc, doc.Edit.Selection.GetRange(0)->Start.Par);
  if (!map.Valid()) return block;
  TCompoundFragment split;
  SplitFragmentByRows(doc, doc.Edit.Selection, split);
  if (Nothing(split)) return block;
  // A selection inside one cell offers nothing to merge, however many ranges it has.
  const TDocRange firstCell = doc.GetCellRange(split.GetRange(0)->Start.Par);
  bool oneCell = true;
  for (int32_t k = 0; k < split.Count() && oneCell; ++k) {
    const TDocRange& range = *split.GetRange(k);
    oneCell = PosInClosedRange(range.Start, firstCell) && PosInClosedRange(range.End, firstCell);
  }
  if (oneCell) return block;
  // For each row, the left and right edges of the selected cells. Covered cells are skipped
  // because their merge start enters its own edges for every row it reaches, so a merge partly
  // selected still counts at full height.
  std::map<int32_t, std::vector<std::pair<int32_t, int32_t>>> pairs;
  for (int32_t k = 0; k < split.Count(); ++k) {
    const TDocRange& range = *split.GetRange(k);
    const int32_t row = map.RowOf(range.Start.Par);
    const int32_t first = map.CellOf(row, range.Start.Par);
    const int32_t last = map.CellOf(row, range.End.Par);
    if (row < 0 || first < 0 || last < first) return block;
    for (int32_t c = first; c <= last; ++c) {
      if (map.IsCovered(row, c)) continue;
      pairs[row].emplace_back(map.Left(row, c), map.Right(row, c));
      for (const auto& [r, cc] : map.Continuations(row, c)) pairs[r].emplace_back(map.Left(row, c), map.Right(row, c));
    }
  }
  if (pairs.empty()) return block;
  int32_t previous = -1;
  int32_t left = 0, right = 0;
  for (auto& [row, list] : pairs) {
    if (previous >= 0 && row > previous + 1) return block;
    std::sort(list.begin(), list.end());
    // A cell reached by two ranges appears twice and would fail the next test, as its left edge
    // does not match its own right edge.
    list.erase(std::unique(list.begin(), list.end()), list.end());
    for (size_t i = 1; i < list.size(); ++i)
      if (!CellBoundariesMatch(list[i].first, list[i - 1].second)) return block;
    // Every row must cover the same extent, but not with the same number of cells. Cells 0 to 2160
    // and 2160 to 4320 above one cell 0 to 4320 pass; a lower row ending at 2160 is refused.
    if (previous < 0) {
      left = list.front().first;
      right = list.back().second;
    } else if (!CellBoundariesMatch(left, list.front().first) || !CellBoundariesMatch(right, list.back().second)) {
      return block;
    }
    previous = row;
  }
  block.Ok = true;
  block.Left = left;
  block.Right = right;
  block.FirstRow = pairs.begin()->first;
  block.LastRow = pairs.rbegin()->first;
  return block;
}

namespace {

// Gathers every box of the table, as a table divided over pages has several with the same first
// paragraph. It does not look inside table or cell boxes, so nested content is not searched.
void CollectTableBoxes(TBox& box, int32_t firstPar, std::vector<TTableBox*>& found) {
  for (const auto& child : box.Children) {
    if (child->IsTableBox()) {
      auto* table = static_cast<TTableBox*>(child.get());
      if (table->FirstPar == firstPar) found.push_back(table);
      continue;
    }
    if (!child->IsCellBox()) CollectTableBoxes(*child, firstPar, found);
  }
}

}  // namespace

// The result runs parallel to rows, and entries keep their defaults for rows with no box.
std::vector<TRowHeight> GetRowHeights(TDoc& doc, int32_t tablePar, const std::vector<TTableRow*>& rows) {
  std::vector<TRowHeight> heights(rows.size());
  TTableMap map(doc, tablePar);
  if (!map.Valid()) return heights;
  // Lays out up to the paragraph after the table, or the last one of the document, so that all of
  // the table's boxes exist before they are collected.
  doc.EnsureParagraphLaidOut(std::min(map.Range.End.Par + 1, doc.ParCount() - 1));
  std::vector<TTableBox*> boxes;
  for (int32_t page = 0; page < doc.PageCount(); ++page)
    if (TPage* p = doc.PageAt(page)) CollectTableBoxes(*p, map.Range.Start.Par, boxes);
  for (TTableBox* box : boxes) {
    for (size_t i = 0; i < rows.size(); ++i) {
      int32_t height = 0, content = 0;
      bool seen = false;
      for (const auto& child : box->Children) {
        if (!child->IsCellBox()) continue;
        const auto* cell = static_cast<const TCellBox*>(child.get());
        if (cell->Row != rows[i] || !cell->IsOrdinaryCell()) continue;
        // A merged cell's box may be taller than its row, so it is not measured, except when it is
        // the first child of the table's only box.
        const bool firstOfOnly = boxes.size() == 1 && child.get() == box->Children.front().get();
        if (cell->Cell && cell->Cell->Merged && !firstOfOnly) continue;
        int32_t sum = 0;
        for (const auto& inner : cell->Children) sum += inner->Height();
        height = std::max(height, cell->Height());
        content = std::max(content, sum);
        seen = true;
      }
      if (!seen) continue;
      // Parts of a row in different boxes add up: 400 in one and 300 in the next give a height of
      // 700 and two parts. Within one box the tallest cell decides.
      heights[i].Height += height;
      heights[i].ContentHeight += content;
      ++heights[i].Parts;
    }
  }
  return heights;
}

int32_t GetCellBoxHeight(TDoc& doc, int32_t tablePar, const TTableRow* row, int32_t cell) {
  TTableMap map(doc, tablePar);
  if (!map.Valid() || !row || cell < 0 || cell >= std::min(row->CellCount, kMaxTableCells)) return 0;
  doc.EnsureParagraphLaidOut(std::min(map.Range.End.Par + 1, doc.ParCount() - 1));
  std::vector<TTableBox*> boxes;
  for (int32_t page = 0; page < doc.PageCount(); ++page)
    if (TPage* p = doc.PageAt(page)) CollectTableBoxes(*p, map.Range.Start.Par, boxes);
  for (TTableBox* box : boxes)
    for (const auto& child : box->Children) {
      if (!child->IsCellBox()) continue;
      const auto* cellBox = static_cast<const TCellBox*>(child.get());
      // Matches by address, so row must be the object the layout refers to, not a copy. The first
      // box found decides, so a cell divided between boxes gives the height of its first part, and
      // one without a box gives 0.
      if (cellBox->Row == row && cellBox->Cell == &row->Cells[cell]) return cellBox->Height();
    }
  return 0;
}

void ShowColumnLimitMessage() { ShowMessageDlg(kColumnLimitMessage, mtWarning, mbOK); }

// Asks whether every row has room for one more cell, so a row already at the limit fails. The
// message is shown once, for the first such row; a paragraph outside a table passes.
bool CheckColumnLimit(TDoc& doc, int32_t tablePar) {
  TTableMap map(doc, tablePar);
  for (const TTableMapRow& row : map.Rows)
    if (row.Row->UsedCells() >= kMaxTableCells) {
      ShowColumnLimitMessage();
      return false;
    }
  return true;
}
