/*
 * Keeps an editable copy of every row format of one table, derives from the copies what the
 * dialog's pages show, and writes the controls' changes back into them. ReadTable and
 * ReferenceWidthOf supply what the constructor takes. The Row, Column and Cell pages first turn
 * the document's selection or caret into rows, grid columns or cells, using the paragraph map and
 * the cell boundaries, and then fold the values found there into a common or a mixed one. A typed
 * width waits in EditWidth; the setters apply it before their own change, because it is resolved
 * against the selection and the widths of that moment. The document's row records are only read,
 * mainly to restore values when a box goes grey.
 */
#include "dialogs/TablePropsModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "core/MeasureUnits.h"
#include "document/DeviceUnits.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/view/DocView.h"
#include "editing/CaretMoves.h"
#include "editing/Selection.h"
#include "editing/TableFormats.h"
#include "editing/TableQueries.h"

namespace {

// Twips, an eighth of an inch. It is the lower limit of the width edits and the width below which
// a neighbour gives nothing away in ApplyCellsWidth.
constexpr int32_t kMinCellWidth = 180;
// Twips, 22 inches: the upper limit for widths, indents, margins and row heights alike.
constexpr int32_t kMaxLength = 31680;
// What "Specify height" gives a row that had none: about one line of text, at least.
constexpr int32_t kFirstRowHeight = 240;
constexpr int32_t kScrollForCommand = 4;

int32_t RoundHalfEven(double value) { return static_cast<int32_t>(std::nearbyint(value)); }

// A value over several items: the common one, or mixed.
template <class T>
struct TCommon {
  // Any tells "nothing added" from a real value equal to T's default. Value stays the first one
  // added, so after 3, 3, 5 it is 3 with Mixed set; Mixed is never cleared again.
  bool Any = false;
  bool Mixed = false;
  T Value{};
  void Add(const T& value) {
    if (!Any) {
      Any = true;
      Value = value;
    } else if (!(value == Value)) {
      Mixed = true;
    }
  }
};

// Cells is a fixed array, so loops over it take their limit from here and not from the raw count
// of the record.
int32_t CellCountOf(const TTableRowFormat& row) { return std::clamp(row.CellCount, 0, kMaxTableCells); }

// True for an empty list and for a single entry as well, so callers that need at least one row
// test for that themselves.
bool Consecutive(const std::vector<int32_t>& list) {
  for (size_t i = 1; i < list.size(); ++i)
    if (list[i] != list[i - 1] + 1) return false;
  return true;
}

// Runs from the start of the first paragraph to the end of the last one; a last paragraph the
// document doesn't have counts as length 0.
TDocRange WholeRange(const TDoc& doc, int32_t first, int32_t last) {
  TDocRange range;
  MakeDocRange(first, 0, last, doc.ParAt(last) ? doc.ParAt(last)->CharCount() : 0, range);
  return range;
}

void ScrollToCaret(TDoc& doc) {
  if (TDocView* view = FirstView(doc)) view->ScrollCaretIntoView(kScrollForCommand);
}

}  // namespace

// The list must be ascending, since front and back are taken as its ends. {1, 2, 3} gives 2 and 4
// to the range format, {0, 2} gives the count 2 to the last one, and an empty list is labelled as
// number 1. The formats take one, two and one int.
std::string RowsLabel(const std::vector<int32_t>& rows, const char* one, const char* range, const char* many) {
  char text[64];
  if (rows.size() <= 1)
    std::snprintf(text, sizeof text, one, (rows.empty() ? 0 : rows.front()) + 1);
  else if (Consecutive(rows))
    std::snprintf(text, sizeof text, range, rows.front() + 1, rows.back() + 1);
  else
    std::snprintf(text, sizeof text, many, static_cast<int>(rows.size()));
  return text;
}

TTablePropsModel::TTablePropsModel(TDoc& doc, std::vector<TTableRow*> rows, std::vector<TTableRowFormat> copies,
                                   int32_t referenceWidth)
    : FDoc(doc), FRows(std::move(rows)), FCopies(std::move(copies)), FReferenceWidth(std::max(referenceWidth, 1)) {
  // Tests the members, because the parameters have already been moved from. Later code relies on
  // both facts: front() is called without a check, and one row index serves both lists.
  if (FCopies.size() != FRows.size() || FRows.empty())
    throw std::invalid_argument("the table properties need one copy of every row of a table");
}

TTablePropsModel::~TTablePropsModel() = default;

// One value for the whole process, shared by all models; the caller reads and writes it through
// the reference.
int32_t& TTablePropsModel::LastPage() {
  static int32_t page = 0;
  return page;
}

// Rows and copies are filled in step, so index r means the same row in both, as the constructor
// demands. Outside a table both lists come back empty.
bool TTablePropsModel::ReadTable(TDoc& doc, std::vector<TTableRow*>& rows, std::vector<TTableRowFormat>& copies) {
  rows.clear();
  copies.clear();
  const int32_t par = doc.Edit.HasSelection() ? doc.Edit.Selection.FirstRange()->Start.Par : doc.Edit.Caret.Par;
  TTableMap map(doc, par);
  if (!map.Valid()) return false;
  for (int32_t r = 0; r < map.RowCount(); ++r) {
    rows.push_back(map.Rows[static_cast<size_t>(r)].Row);
    copies.push_back(EffectiveRowFormat(map, r));
  }
  return true;
}

int32_t TTablePropsModel::ReferenceWidthOf(TDoc& doc, const std::vector<TTableRow*>& rows) {
  // A width of 0 or less means there is no layout result to use, so the page's width between its
  // margins stands in. The result is at least 1 on every path because percentages divide by it.
  if (!rows.empty() && rows.front()->LaidOutWidth > 0) return rows.front()->LaidOutWidth;
  const int32_t par = doc.Edit.HasSelection() ? doc.Edit.Selection.FirstRange()->Start.Par : doc.Edit.Caret.Par;
  if (const TSection* section = doc.PageSectionOfPar(par)) {
    const TPageParams& page = section->Page;
    return std::max(page.Width - page.Left - page.Right, 1);
  }
  return 1;
}

const TTableMap& TTablePropsModel::Map() const {
  // Built on first use and then kept, so selection moves made later by StepRow or StepColumn don't
  // cause another search.
  if (!FMap) {
    // The dialog never changes the paragraphs, so one map serves the whole dialog: any
    // paragraph of the table finds it. The rows are found through their row-end marks.
    const int32_t par = FDoc.Edit.HasSelection() ? FDoc.Edit.Selection.FirstRange()->Start.Par : FDoc.Edit.Caret.Par;
    FMap = std::make_unique<TTableMap>(FDoc, par);
    // Row indexes are passed freely between the map, the records and the copies, so a differing
    // row count would pair the wrong rows.
    if (FMap->RowCount() != static_cast<int32_t>(FRows.size()))
      throw std::logic_error("the table properties lost their table");
  }
  return *FMap;
}

// Cells store only their right boundary; the left one is the previous cell's right, or the row's
// left edge for cell 0. An index past the end gives the right end of the row.
int32_t TTablePropsModel::CellLeft(const TTableRowFormat& row, int32_t cell) {
  if (cell <= 0 || CellCountOf(row) == 0) return row.LeftEdge;
  return row.Cells[std::min(cell, CellCountOf(row)) - 1].RightBoundary;
}

// Rows may start at different positions; the leftmost one counts as the table's left.
int32_t TTablePropsModel::TableLeft() const {
  int32_t left = FCopies.front().LeftEdge;
  for (const TTableRowFormat& row : FCopies) left = std::min(left, row.LeftEdge);
  return left;
}

// Measured from the leftmost row start to the furthest right end, which may belong to different
// rows: rows 0-5000 and 300-6000 give 6000. It is 0 when no row has cells.
int32_t TTablePropsModel::TableWidth() const {
  const int32_t left = TableLeft();
  int32_t width = 0;
  for (const TTableRowFormat& row : FCopies)
    if (CellCountOf(row) > 0) width = std::max(width, row.Cells[CellCountOf(row) - 1].RightBoundary - left);
  return width;
}

// The reference must name an existing row and cell, as those from TargetCells and ColumnCells do;
// the indexes are used unchecked.
TTableCell& TTablePropsModel::CellOf(const TCellRef& cell) { return Copy(cell.Row).Cells[cell.Cell]; }

const TTableCell& TTablePropsModel::CellOf(const TCellRef& cell) const {
  return FCopies[static_cast<size_t>(cell.Row)].Cells[cell.Cell];
}

bool TTablePropsModel::IsContinuation(const TCellRef& cell) const {
  const TTableCell& c = CellOf(cell);
  // The top cell of a vertical merge carries both flags, so Merged alone doesn't tell a covered
  // cell from the one that covers it.
  return c.Merged && !c.MergeStart;
}

TDocRange TTablePropsModel::CellRange(const TCellRef& cell) const { return Map().CellRange(cell.Row, cell.Cell); }

TDocRange TTablePropsModel::RowRange(int32_t row) const {
  const TTableMapRow& r = Map().Rows[static_cast<size_t>(row)];
  return WholeRange(FDoc, r.First, r.End);
}

void TTablePropsModel::SelectionOrCaret(TCompoundFragment& fragment) const {
  if (FDoc.Edit.HasSelection())
    fragment.Assign(FDoc.Edit.Selection);
  else
    fragment.SetRange(FDoc.Edit.Caret.Par, FDoc.Edit.Caret.Char, FDoc.Edit.Caret.Par, FDoc.Edit.Caret.Char);
}

// With a selection each row is tested against every range, since a column selection consists of
// several. The result is empty when the caret's paragraph is in no row of the map.
std::vector<int32_t> TTablePropsModel::CurrentRows() {
  std::vector<int32_t> rows;
  if (!FDoc.Edit.HasSelection()) {
    const int32_t row = Map().RowOf(FDoc.Edit.Caret.Par);
    if (row >= 0) rows.push_back(row);
    return rows;
  }
  for (int32_t r = 0; r < static_cast<int32_t>(FRows.size()); ++r) {
    const TDocRange range = RowRange(r);
    for (int32_t i = 0; i < FDoc.Edit.Selection.Count(); ++i)
      if (IntersectRanges(nullptr, *FDoc.Edit.Selection.GetRange(i), range)) {
        rows.push_back(r);
        // One hit is enough; going on would list the row again for each further range.
        break;
      }
  }
  return rows;
}

// Rows with different cells add their own pairs. A row split 0-3000-6000 above a single cell
// 0-6000 gives three columns: (0, 3000), (0, 6000) and (3000, 6000).
std::vector<std::pair<int32_t, int32_t>> TTablePropsModel::ColumnGrid() const {
  std::vector<std::pair<int32_t, int32_t>> grid;
  for (const TTableRowFormat& row : FCopies)
    for (int32_t c = 0; c < CellCountOf(row); ++c) {
      const std::pair<int32_t, int32_t> pair{CellLeft(row, c), row.Cells[c].RightBoundary};
      // Boundaries are compared with a tolerance, so small rounding differences between rows don't
      // create extra columns. The pair met first stands for the others.
      const bool known = std::any_of(grid.begin(), grid.end(), [&](const auto& entry) {
        return CellBoundariesMatch(entry.first, pair.first) && CellBoundariesMatch(entry.second, pair.second);
      });
      if (!known) grid.push_back(pair);
    }
  std::sort(grid.begin(), grid.end());
  return grid;
}

namespace {

// The first match wins; -1 when no pair fits within the tolerance.
int32_t GridIndex(const std::vector<std::pair<int32_t, int32_t>>& grid, int32_t left, int32_t right) {
  for (size_t i = 0; i < grid.size(); ++i)
    if (CellBoundariesMatch(grid[i].first, left) && CellBoundariesMatch(grid[i].second, right))
      return static_cast<int32_t>(i);
  return -1;
}

}  // namespace

// Splits the caller's fragment in place, so it must be given a copy and not the document's
// selection. After the split the start paragraph of a range is enough to find its cell.
std::vector<TCellRef> TTablePropsModel::SelectedCellsOfFragment(TCompoundFragment& fragment) const {
  SplitFragmentByCells(FDoc, fragment);
  std::set<TCellRef> cells;
  for (int32_t i = 0; i < fragment.Count(); ++i) {
    const int32_t par = fragment.GetRange(i)->Start.Par;
    const int32_t row = Map().RowOf(par);
    const int32_t cell = Map().CellOf(row, par);
    // The map counts the cells in the text and the copy those in the format; a cell beyond the
    // format's count has no entry to edit and is left out. The set removes duplicates and orders
    // by row, then cell.
    if (row >= 0 && cell >= 0 && cell < CellCountOf(FCopies[static_cast<size_t>(row)])) cells.insert({row, cell});
  }
  return {cells.begin(), cells.end()};
}

std::vector<int32_t> TTablePropsModel::CurrentColumns() {
  const auto grid = ColumnGrid();
  std::vector<TCellRef> cells;
  if (FDoc.Edit.HasSelection()) {
    TCompoundFragment fragment;
    SelectionOrCaret(fragment);
    cells = SelectedCellsOfFragment(fragment);
  } else {
    const int32_t row = Map().RowOf(FDoc.Edit.Caret.Par);
    const int32_t cell = Map().CellOf(row, FDoc.Edit.Caret.Par);
    if (row >= 0 && cell >= 0) cells.push_back({row, cell});
  }
  std::set<int32_t> columns;
  for (const TCellRef& cell : cells) {
    const TTableRowFormat& row = FCopies[static_cast<size_t>(cell.Row)];
    const int32_t index = GridIndex(grid, CellLeft(row, cell.Cell), row.Cells[cell.Cell].RightBoundary);
    if (index >= 0) columns.insert(index);
  }
  // The result is never empty, which lets StepColumn use front() and back() directly.
  if (columns.empty()) return {0};
  return {columns.begin(), columns.end()};
}

std::vector<TCellRef> TTablePropsModel::ColumnCells(const std::vector<int32_t>& columns) const {
  const auto grid = ColumnGrid();
  std::vector<TCellRef> cells;
  for (int32_t r = 0; r < static_cast<int32_t>(FCopies.size()); ++r) {
    const TTableRowFormat& row = FCopies[static_cast<size_t>(r)];
    // The smaller of the two counts keeps each result usable both for CellOf, which reads the
    // format, and for CellRange, which reads the text.
    const int32_t count = std::min(CellCountOf(row), Map().Rows[static_cast<size_t>(r)].CellCount());
    for (int32_t c = 0; c < count; ++c) {
      const int32_t index = GridIndex(grid, CellLeft(row, c), row.Cells[c].RightBoundary);
      if (std::find(columns.begin(), columns.end(), index) != columns.end()) cells.push_back({r, c});
    }
  }
  return cells;
}

// Gathers the cells under the selection or caret, falls back to the whole table, and then treats
// vertical merges as asked. Pages read with continuations off; changes use them on, so that a
// merged cell is changed over its full height.
std::vector<TCellRef> TTablePropsModel::TargetCells(bool wholeTable, bool continuations) {
  std::vector<TCellRef> cells;
  if (!wholeTable) {
    if (FDoc.Edit.HasSelection()) {
      TCompoundFragment rows;
      // The pieces go to a separate fragment, so the next split doesn't touch the document's
      // selection.
      SplitFragmentByRows(FDoc, FDoc.Edit.Selection, rows);
      cells = SelectedCellsOfFragment(rows);
    } else if (!FDoc.IsRowEndPar(FDoc.Edit.Caret.Par)) {
      const int32_t row = Map().RowOf(FDoc.Edit.Caret.Par);
      const int32_t cell = Map().CellOf(row, FDoc.Edit.Caret.Par);
      if (row >= 0 && cell >= 0) cells.push_back({row, cell});
    }
  }
  // Reached with an empty list when the whole table was asked for, when the caret stands on a
  // row-end mark, or when the selection yielded no cell.
  if (cells.empty()) {
    for (int32_t r = 0; r < static_cast<int32_t>(FCopies.size()); ++r) {
      const int32_t count = std::min(CellCountOf(FCopies[static_cast<size_t>(r)]), Map().Rows[static_cast<size_t>(r)].CellCount());
      for (int32_t c = 0; c < count; ++c) cells.push_back({r, c});
    }
  }
  std::set<TCellRef> result;
  for (const TCellRef& cell : cells) {
    // A covered cell that was picked itself is kept or dropped but doesn't lead up to the cell
    // where its merge starts. The result can therefore be empty when continuations are off.
    if (IsContinuation(cell)) {
      if (continuations) result.insert(cell);
      continue;
    }
    result.insert(cell);
    if (continuations)
      for (const auto& [r, c] : Map().Continuations(cell.Row, cell.Cell)) result.insert({r, c});
  }
  return {result.begin(), result.end()};
}

// ---- pages -------------------------------------------------------------------------------------

TTablePageView TTablePropsModel::TablePage() {
  TTablePageView view;
  const TTableRowFormat& first = FCopies.front();
  // The first row decides for the table; the setters write the same value to all rows. Nonzero
  // means percent, and the width shown still comes from the boundaries.
  view.Width.Percent = first.PreferredWidth != 0;
  if (view.Width.Percent) {
    // Tenths of a percent: a table of 4500 twips in a reference width of 9000 shows 500, that is
    // 50.0 %. The limits below are 5.0 % and 200.0 %.
    view.Width.Value = MulDiv(TableWidth(), 1000, FReferenceWidth);
    view.Width.Min = 50;
    view.Width.Max = 2000;
    view.Width.Decimals = 1;
  } else {
    view.Width.Value = TwipsToMeasurement(TableWidth());
    view.Width.Min = TwipsToMeasurement(kMinCellWidth);
    view.Width.Max = TwipsToMeasurement(kMaxLength);
  }
  // Any value other than 1 and 2 shows as left, the one alignment for which the indent can be
  // edited.
  view.Alignment = first.Alignment == 1 || first.Alignment == 2 ? first.Alignment : 0;
  view.LeftIndentEnabled = view.Alignment == 0;
  view.LeftIndent = TableLeft();
  std::copy(std::begin(first.CellMargins), std::end(first.CellMargins), view.DefaultMargins);
  return view;
}

TRowPageView TTablePropsModel::RowPage() {
  TRowPageView view;
  const std::vector<int32_t> rows = CurrentRows();
  view.ButtonsEnabled = FRows.size() > 1;
  view.Label = RowsLabel(rows, "Row %d", "Rows %d-%d", "%d rows");
  // The first three describe the copies and decide what the boxes show; the other three describe
  // the document and decide whether grey can be chosen.
  TCommon<int32_t> height, cantSplit, header, docHeight, docCantSplit, docHeader;
  for (int32_t r : rows) {
    const TTableRowFormat& copy = FCopies[static_cast<size_t>(r)];
    const TTableRow& row = *FRows[static_cast<size_t>(r)];
    height.Add(copy.RowHeight);
    cantSplit.Add(copy.CantSplit);
    header.Add(copy.HeaderRow);
    docHeight.Add(row.RowHeight);
    docCantSplit.Add(row.CantSplit);
    docHeader.Add(row.HeaderRow);
  }
  // Grey means "leave each row as the document has it", which is a separate choice only if the
  // rows differ there.
  view.HeightAllowGrey = docHeight.Mixed;
  view.Height = height.Mixed ? thGrey : height.Value != 0 ? thChecked : thUnchecked;
  if (view.Height == thChecked) {
    view.HeightEnabled = true;
    // The sign carries the kind: -240 is exactly 240 twips, 240 is at least 240, and 0 is no
    // height at all.
    view.Exactly = height.Value < 0;
    view.HeightValue = TwipsToMeasurement(std::abs(height.Value));
  }
  view.CantSplitAllowGrey = docCantSplit.Mixed;
  // The field is the reverse of the box: 0, splitting allowed, shows as checked.
  view.CantSplit = cantSplit.Mixed ? thGrey : cantSplit.Value == 0 ? thChecked : thUnchecked;
  view.HeaderRowAllowGrey = docHeader.Mixed;
  view.HeaderRow = header.Mixed ? thGrey : header.Value == 1 ? thChecked : thUnchecked;
  // Header rows form a block at the top of the table.
  view.HeaderRowEnabled = !rows.empty() && Consecutive(rows) &&
                          (rows.front() == 0 || FCopies[static_cast<size_t>(rows.front() - 1)].HeaderRow == 1);
  return view;
}

TWidthView TTablePropsModel::CellsWidthView(const std::vector<TCellRef>& cells) const {
  TWidthView view;
  TCommon<int32_t> width, kind;
  for (const TCellRef& cell : cells) {
    // Covered cells are left out, so their own boundaries can't make a merged cell look mixed.
    if (IsContinuation(cell)) continue;
    const TTableRowFormat& row = FCopies[static_cast<size_t>(cell.Row)];
    width.Add(row.Cells[cell.Cell].RightBoundary - CellLeft(row, cell.Cell));
    kind.Add(row.Cells[cell.Cell].RelativeWidth != 0 ? 1 : 0);
  }
  // Without one common kind there is no unit to show a value in. ApplyCellsWidth also refuses a
  // view that isn't enabled.
  if (!kind.Any || kind.Mixed) {
    view.KindMixed = kind.Mixed;
    view.Enabled = false;
    view.Empty = true;
    return view;
  }
  view.Percent = kind.Value != 0;
  if (view.Percent) {
    // At least 1, since it is the divisor. A cell of 1500 twips in a table of 6000 gives 250, that
    // is 25.0 %.
    const int32_t tableWidth = std::max(TableWidth(), 1);
    view.Value = width.Mixed ? 10 : MulDiv(width.Value, 1000, tableWidth);
    view.Min = 10;
    view.Max = 1000;
    view.Decimals = 1;
  } else {
    view.Value = TwipsToMeasurement(width.Mixed ? kMinCellWidth : width.Value);
    view.Min = TwipsToMeasurement(kMinCellWidth);
    view.Max = TwipsToMeasurement(kMaxLength);
  }
  // With differing widths Value holds just the allowed minimum, and this flag keeps it from being
  // shown.
  view.Empty = width.Mixed;
  return view;
}

TColumnPageView TTablePropsModel::ColumnPage() {
  TColumnPageView view;
  const std::vector<int32_t> columns = CurrentColumns();
  view.ButtonsEnabled = ColumnGrid().size() > 1;
  view.Label = RowsLabel(columns, "Column %d", "Columns %d-%d", "%d columns");
  view.Width = CellsWidthView(ColumnCells(columns));
  return view;
}

// Builds the view from the chosen cells without covered ones. If none are left, the width is
// disabled, the alignment is -1 and the margins count as the table's.
TCellPageView TTablePropsModel::CellPage() {
  TCellPageView view;
  const std::vector<TCellRef> cells = TargetCells(false, false);
  view.Width = CellsWidthView(cells);
  TCommon<int32_t> alignment;
  TCommon<int32_t> margins[4];
  bool allSame = true;
  for (const TCellRef& cell : cells) {
    const TTableCell& c = CellOf(cell);
    alignment.Add(c.VerticalAlignment);
    for (int side = 0; side < 4; ++side) {
      margins[side].Add(c.Margins[side]);
      // kUndefined marks a side with no margin of its own; the box is checked only when that holds
      // for every side of every cell.
      allSame = allSame && c.Margins[side] == kUndefined;
    }
  }
  view.Alignment = alignment.Any && !alignment.Mixed ? alignment.Value : -1;
  const bool mixed = std::any_of(std::begin(margins), std::end(margins), [](const auto& m) { return m.Mixed; });
  view.SameAsTable = cells.empty() || allSame ? thChecked : mixed ? thGrey : thUnchecked;
  // Here each side has one common value, so Value is valid for all cells. A side left undefined
  // shows the margin of the first row.
  if (view.SameAsTable == thUnchecked)
    for (int side = 0; side < 4; ++side)
      view.Margins[side] = margins[side].Value == kUndefined ? FCopies.front().CellMargins[side] : margins[side].Value;
  return view;
}

// ---- changes -----------------------------------------------------------------------------------

void TTablePropsModel::EditWidth(TWidthEdit edit, std::optional<int32_t> value) {
  // Typing on in the same edit only replaces the waiting value; moving to another width edit
  // applies the earlier one first, as there is room for one.
  if (FPending != TWidthEdit::None && FPending != edit) ApplyPendingWidth();
  FPending = edit;
  FPendingValue = value;
}

void TTablePropsModel::ApplyPendingWidth() {
  const TWidthEdit edit = FPending;
  const std::optional<int32_t> value = FPendingValue;
  // Cleared before applying, so a value that is refused as out of range doesn't stay pending and
  // come up again.
  FPending = TWidthEdit::None;
  FPendingValue.reset();
  // An emptied edit changes nothing.
  if (!value) return;
  switch (edit) {
    case TWidthEdit::Table: ApplyTableWidth(*value); break;
    case TWidthEdit::Column: ApplyCellsWidth(true, *value); break;
    case TWidthEdit::Cell: ApplyCellsWidth(false, *value); break;
    case TWidthEdit::None: break;
  }
}

// Scales positions around the table's left, which stays in place. With left -108 and factor 0.5,
// 4212 becomes -108 + 2160 = 2052. Rounding positions instead of widths keeps errors from adding
// up along a row, and boundaries that were equal in two rows stay equal.
void TTablePropsModel::ScaleTable(double factor) {
  const int32_t left = TableLeft();
  auto scaled = [&](int32_t position) {
    return left + RoundHalfEven((static_cast<double>(position) - left) * factor);
  };
  for (TTableRowFormat& row : FCopies) {
    row.LeftEdge = scaled(row.LeftEdge);
    for (int32_t c = 0; c < CellCountOf(row); ++c) row.Cells[c].RightBoundary = scaled(row.Cells[c].RightBoundary);
  }
}

void TTablePropsModel::ApplyTableWidth(int32_t value) {
  const TWidthView view = TablePage().Width;
  const int32_t width = TableWidth();
  // A value outside the limits is dropped without a change, and a table without width gives no
  // factor to scale by.
  if (value < view.Min || value > view.Max || width <= 0) return;
  double factor;
  int32_t preferred;
  if (view.Percent) {
    // Value is in tenths of a percent, the stored preference in fiftieths. For 50.0 %: value 500,
    // hundredths 5000, preferred 2500. A table of 3000 in a reference of 9000 has now = 3333, so
    // the factor is about 1.5 and the new width 4500.
    const int32_t hundredths = value * 10;
    preferred = hundredths / 2;
    const int32_t now = MulDiv(width, 10000, FReferenceWidth);
    if (now <= 0) return;
    factor = static_cast<double>(hundredths) / now;
  } else {
    preferred = 0;
    factor = static_cast<double>(MeasurementToTwips(value)) / width;
  }
  for (TTableRowFormat& row : FCopies) row.PreferredWidth = preferred;
  ScaleTable(factor);
}

void TTablePropsModel::SetTableWidthPercent(bool percent) {
  // Must come first, because a pending table width changes what TableWidth returns below.
  ApplyPendingWidth();
  // Only the kind changes, the boundaries stay. A table of 7500 in a reference of 10000 stores
  // 7500 / 2 = 3750, which is 75 %.
  const int32_t preferred = percent ? MulDiv(TableWidth(), 10000, FReferenceWidth) / 2 : 0;
  for (TTableRowFormat& row : FCopies) row.PreferredWidth = preferred;
}

void TTablePropsModel::SetAlignment(int32_t alignment) {
  ApplyPendingWidth();
  for (TTableRowFormat& row : FCopies) row.Alignment = alignment;
}

void TTablePropsModel::SetLeftIndent(int32_t value) {
  ApplyPendingWidth();
  const int32_t twips = MeasurementToTwips(value);
  if (std::abs(twips) > kMaxLength) return;
  // All rows move by the same distance, so their offsets to each other remain: rows at 0 and 360
  // with a new indent of 720 go to 720 and 1080.
  const int32_t delta = twips - TableLeft();
  for (TTableRowFormat& row : FCopies) {
    row.LeftEdge += delta;
    for (int32_t c = 0; c < CellCountOf(row); ++c) row.Cells[c].RightBoundary += delta;
  }
}

void TTablePropsModel::SetDefaultMargin(int32_t side, int32_t value) {
  ApplyPendingWidth();
  const int32_t twips = MeasurementToTwips(value);
  if (side < 0 || side > 3 || twips < 0 || twips > kMaxLength) return;
  for (TTableRowFormat& row : FCopies) row.CellMargins[side] = twips;
}

void TTablePropsModel::SelectRow(int32_t row) {
  const TDocRange range = RowRange(row);
  SetSelection(FDoc, range.Start.Par, range.Start.Char, 0, range.End.Char, range.End.Par);
  MoveCaret(FDoc, range.Start.Par, range.Start.Char, 0, 0);
  ScrollToCaret(FDoc);
}

void TTablePropsModel::StepRow(bool next) {
  // A pending column or cell width belongs to the cells selected now, so it has to be applied
  // before the selection moves.
  ApplyPendingWidth();
  std::vector<int32_t> rows = CurrentRows();
  if (rows.empty()) rows.push_back(0);
  const int32_t count = static_cast<int32_t>(FRows.size());
  // Steps from the end of the current block and wraps around. With three rows and {1, 2} current,
  // next gives (2 + 1) % 3 = 0; previous from row 0 gives 2.
  const int32_t target = next ? (rows.back() + 1) % count : rows.front() == 0 ? count - 1 : rows.front() - 1;
  SelectRow(target);
  // Set before the callback, so a refresh made there already sees it.
  ReloadAll = true;
  if (SelectionMoved) SelectionMoved();
}

void TTablePropsModel::SetRowHeightState(TThreeState state) {
  ApplyPendingWidth();
  const std::vector<int32_t> rows = CurrentRows();
  // A checked box gives every row one height, or the next refresh would show it grey or clear
  // again: the first the rows have, else a line's.
  int32_t common = 0;
  for (int32_t r : rows) common = common != 0 ? common : Copy(r).RowHeight;
  // Clearing the box sets the copies to 0; checking it again then finds the document's height
  // here, with its sign and so its kind.
  for (int32_t r : rows) common = common != 0 ? common : FRows[static_cast<size_t>(r)]->RowHeight;
  if (common == 0) common = kFirstRowHeight;
  for (int32_t r : rows) {
    int32_t& height = Copy(r).RowHeight;
    if (state == thGrey)
      height = FRows[static_cast<size_t>(r)]->RowHeight;
    else if (state == thUnchecked)
      height = 0;
    else
      height = common;
  }
  ReloadAll = true;
}

void TTablePropsModel::SetRowHeightExactly(bool exactly) {
  ApplyPendingWidth();
  for (int32_t r : CurrentRows()) {
    int32_t& height = Copy(r).RowHeight;
    // Taking the absolute value first makes a repeated call harmless; a row without a height stays
    // at 0.
    height = exactly ? -std::abs(height) : std::abs(height);
  }
}

void TTablePropsModel::SetRowHeight(int32_t value, bool exactly) {
  ApplyPendingWidth();
  const int32_t twips = MeasurementToTwips(value);
  // Checked before the sign is put on, as a negative input would otherwise turn into the other
  // kind.
  if (twips < 0 || twips > kMaxLength) return;
  for (int32_t r : CurrentRows()) Copy(r).RowHeight = exactly ? -twips : twips;
}

// Grey gives each row back its own value from the document; the other two states set all current
// rows alike, with checked stored as 0.
void TTablePropsModel::SetCantSplit(TThreeState state) {
  ApplyPendingWidth();
  for (int32_t r : CurrentRows())
    Copy(r).CantSplit = state == thGrey ? FRows[static_cast<size_t>(r)]->CantSplit : state == thChecked ? 0 : 1;
}

void TTablePropsModel::SetHeaderRow(TThreeState state) {
  ApplyPendingWidth();
  for (int32_t r : CurrentRows())
    Copy(r).HeaderRow = state == thGrey ? FRows[static_cast<size_t>(r)]->HeaderRow : state == thChecked ? 1 : 0;
}

void TTablePropsModel::StepColumn(bool next) {
  // Applied while the old column is still selected, and before the grid is read, since new widths
  // change the grid.
  ApplyPendingWidth();
  const std::vector<int32_t> columns = CurrentColumns();
  const int32_t count = static_cast<int32_t>(ColumnGrid().size());
  if (count == 0) return;
  const int32_t target = next ? (columns.back() + 1) % count : columns.front() == 0 ? count - 1 : columns.front() - 1;
  const std::vector<TCellRef> cells = ColumnCells({target});
  if (cells.empty()) return;
  TCompoundFragment fragment;
  fragment.SetCount(0);
  // One range per cell: the cells of a column are not adjacent in the text, which runs row by row.
  for (const TCellRef& cell : cells) fragment.Insert(fragment.Count(), CellRange(cell));
  NormalizeFragment(FDoc, fragment);
  FDoc.Edit.Selection.Assign(fragment);
  FDoc.RepaintViews();
  const TDocRange first = CellRange(cells.front());
  MoveCaret(FDoc, first.Start.Par, first.Start.Char, 0, 0);
  ScrollToCaret(FDoc);
  ReloadAll = true;
  if (SelectionMoved) SelectionMoved();
}

// Switches just the kind; the boundaries stay, and the page shows the same width in the other
// unit.
void TTablePropsModel::SetCellsWidthPercent(bool column, bool percent) {
  ApplyPendingWidth();
  for (const TCellRef& cell : column ? ColumnCells(CurrentColumns()) : TargetCells(false, true))
    CellOf(cell).RelativeWidth = percent ? 1 : 0;
  ReloadAll = true;
}

void TTablePropsModel::ApplyCellsWidth(bool column, int32_t value) {
  const std::vector<TCellRef> cells = column ? ColumnCells(CurrentColumns()) : TargetCells(false, true);
  const TWidthView view = CellsWidthView(cells);
  if (!view.Enabled || value < view.Min || value > view.Max) return;
  // Taken once before the loop, because each row rewritten below could change it and the later
  // rows would get another share.
  const int32_t tableWidth = TableWidth();
  std::map<int32_t, std::vector<int32_t>> byRow;
  for (const TCellRef& cell : cells) byRow[cell.Row].push_back(cell.Cell);
  for (auto& [r, chosen] : byRow) {
    TTableRowFormat& row = Copy(r);
    const int32_t count = CellCountOf(row);
    std::vector<int32_t> widths(static_cast<size_t>(count));
    // All widths are read before any boundary is written, as each left side comes from the
    // neighbour's right boundary.
    for (int32_t c = 0; c < count; ++c) widths[static_cast<size_t>(c)] = row.Cells[c].RightBoundary - CellLeft(row, c);
    std::sort(chosen.begin(), chosen.end());
    auto isChosen = [&sorted = chosen](int32_t c) { return std::binary_search(sorted.begin(), sorted.end(), c); };
    // In the measurement unit the other cells keep their widths and the row grows or shrinks:
    // 2000, 2000, 2000 with the middle cell set to 3000 ends at 7000.
    if (!view.Percent) {
      for (int32_t c : chosen) widths[static_cast<size_t>(c)] = MeasurementToTwips(value);
    } else {
      // The percentage applies per chosen cell and counts from the table. Three cells of 3000 with
      // the first set to 50.0 %: 4500 is below the limit of 9000 - 2 * 180, the cell needs 1500
      // more, the second gives it and drops to 1500, and the row still ends at 9000. The list is
      // never empty, so n can divide.
      const int32_t n = static_cast<int32_t>(chosen.size());
      const int32_t rowWidth = count > 0 ? row.Cells[count - 1].RightBoundary - row.LeftEdge : 0;
      // Every other cell keeps its narrowest width.
      const int32_t total = std::max(0, std::min(MulDiv(tableWidth, n * value, 1000), rowWidth - (count - n) * kMinCellWidth));
      const int32_t each = total / n;
      for (int32_t c : chosen) {
        int32_t& own = widths[static_cast<size_t>(c)];
        // Positive when the cell grows and neighbours must give, negative when it shrinks and the
        // next free cell takes all of it.
        int32_t rest = each - own;
        own = each;
        // The change is given back by the cells to the right first, then by those to the left.
        for (int32_t j = c + 1; j < count && rest != 0; ++j) {
          if (isChosen(j)) continue;
          int32_t& other = widths[static_cast<size_t>(j)];
          if (rest < 0) {
            other -= rest;
            rest = 0;
          } else {
            // A neighbour gives only down to the narrowest width, and one already below that gives
            // nothing; what is missing is asked of the next.
            const int32_t give = std::min(rest, std::max(0, other - kMinCellWidth));
            other -= give;
            rest -= give;
          }
        }
        for (int32_t j = c - 1; j >= 0 && rest > 0; --j) {
          if (isChosen(j)) continue;
          int32_t& other = widths[static_cast<size_t>(j)];
          const int32_t give = std::min(rest, std::max(0, other - kMinCellWidth));
          other -= give;
          rest -= give;
        }
      }
    }
    // Boundaries are rebuilt from the left edge by adding widths, so they remain ascending and
    // without gaps.
    int32_t position = row.LeftEdge;
    for (int32_t c = 0; c < count; ++c) {
      position += widths[static_cast<size_t>(c)];
      row.Cells[c].RightBoundary = position;
    }
  }
}

void TTablePropsModel::SetVerticalAlignment(int32_t alignment) {
  ApplyPendingWidth();
  // Covered cells are set too, so all parts of a vertical merge carry the same alignment.
  for (const TCellRef& cell : TargetCells(false, true)) CellOf(cell).VerticalAlignment = static_cast<uint8_t>(alignment);
}

void TTablePropsModel::SetSameAsTable(bool same) {
  ApplyPendingWidth();
  for (const TCellRef& cell : TargetCells(false, true))
    for (int side = 0; side < 4; ++side)
      CellOf(cell).Margins[side] = same ? kUndefined : FRows.front()->CellMargins[side];
}

void TTablePropsModel::SetCellMargin(int32_t side, int32_t value) {
  ApplyPendingWidth();
  const int32_t twips = MeasurementToTwips(value);
  if (side < 0 || side > 3 || twips < 0 || twips > kMaxLength) return;
  // Only this side changes. Sides that are still undefined keep following the table, and CellPage
  // then shows the first row's margin for them.
  for (const TCellRef& cell : TargetCells(false, true)) CellOf(cell).Margins[side] = twips;
}
