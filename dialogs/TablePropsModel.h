#pragma once
// What the "Table Properties" dialog edits: typed copies of every row record of the table that
// holds the caret (or the selection's start), changed by the Table, Row, Column and Cell pages
// and handed back whole to the row-format edit action when the dialog is confirmed. The
// document's rows are only read; the Previous and Next buttons move the document's selection,
// and the pages always act on the rows and cells under it.
//
// Lengths are twips. The edits show lengths in hundredths of the measurement unit and
// percentages in tenths (1000 = 100.0 %). A table's percentages count from its reference width,
// a cell's from the table's width. A width typed into one of the three width edits stays
// pending until another control changes or OK is pressed: scaling a table on every keystroke
// would round it away.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/CompoundFragment.h"
#include "document/TableRow.h"

class TDoc;
class TTableMap;

// One cell of the table: row index (top to bottom from 0) and cell index in that row.
struct TCellRef {
  int32_t Row = 0;
  int32_t Cell = 0;
  bool operator==(const TCellRef&) const = default;
  auto operator<=>(const TCellRef&) const = default;
};

// A check box's three states.
enum TThreeState : int32_t { thUnchecked = 0, thChecked = 1, thGrey = 2 };

// The three width edits; only one of them is pending at a time.
enum class TWidthEdit : int32_t { None, Table, Column, Cell };

// What one width edit with its kind combo shows.
struct TWidthView {
  bool Percent = false;    // the kind combo's choice: percent, else the measurement unit
  bool KindMixed = false;  // the cells differ in kind: the combo has no choice
  bool Enabled = true;
  bool Empty = false;      // the widths differ: the edit is left empty
  int32_t Value = 0;       // hundredths of the unit, or tenths of a percent
  int32_t Min = 0;
  int32_t Max = 0;
  int32_t Decimals = 2;
};

struct TTablePageView {
  TWidthView Width;
  int32_t Alignment = 0;  // 0 left, 1 centre, 2 right
  bool LeftIndentEnabled = true;
  int32_t LeftIndent = 0;             // twips: the table's left
  int32_t DefaultMargins[4] = {};     // twips, of the first row
};

struct TRowPageView {
  bool ButtonsEnabled = false;
  std::string Label;
  TThreeState Height = thUnchecked;
  bool HeightAllowGrey = false;
  bool HeightEnabled = false;  // the kind combo and the height edit
  bool Exactly = false;
  int32_t HeightValue = 0;     // hundredths of the unit
  TThreeState CantSplit = thUnchecked;  // checked: the row may break across pages
  bool CantSplitAllowGrey = false;
  TThreeState HeaderRow = thUnchecked;
  bool HeaderRowAllowGrey = false;
  bool HeaderRowEnabled = false;
};

struct TColumnPageView {
  bool ButtonsEnabled = false;
  std::string Label;
  TWidthView Width;
};

struct TCellPageView {
  TWidthView Width;
  int32_t Alignment = -1;  // vertical: 0 top, 1 centre, 2 bottom, -1 mixed
  TThreeState SameAsTable = thChecked;
  // The margins the edits show (twips); nullopt leaves an edit empty (mixed or disabled).
  std::optional<int32_t> Margins[4];
};

class TTablePropsModel {
public:
  // rows: the table's row records top to bottom; copies: one format per row, the boundaries
  // as they are shown (cells without one get the even spread). referenceWidth: what 100 % of
  // a table is (the width layout gave the table).
  TTablePropsModel(TDoc& doc, std::vector<TTableRow*> rows, std::vector<TTableRowFormat> copies,
                   int32_t referenceWidth);
  ~TTablePropsModel();
  TTablePropsModel(const TTablePropsModel&) = delete;
  TTablePropsModel& operator=(const TTablePropsModel&) = delete;

  // The rows of the table holding the caret (or the selection's start) and their copies with
  // the boundaries they show; false outside a table.
  static bool ReadTable(TDoc& doc, std::vector<TTableRow*>& rows, std::vector<TTableRowFormat>& copies);
  // The width layout gives percentages of: the width the table was last laid out in, else the
  // page's text width in the section of the table's first paragraph.
  static int32_t ReferenceWidthOf(TDoc& doc, const std::vector<TTableRow*>& rows);

  TDoc& Doc() { return FDoc; }
  const std::vector<TTableRow*>& Rows() const { return FRows; }
  const std::vector<TTableRowFormat>& Copies() const { return FCopies; }
  int32_t ReferenceWidth() const { return FReferenceWidth; }

  // Derived quantities of the copies.
  int32_t TableLeft() const;
  int32_t TableWidth() const;
  static int32_t CellLeft(const TTableRowFormat& row, int32_t cell);
  // A cell continuing a vertical merge from the row above.
  bool IsContinuation(const TCellRef& cell) const;

  // The rows under the selection (the caret's row without one), ascending.
  std::vector<int32_t> CurrentRows();
  // Every distinct (left, right) pair of cell boundaries of the table, ascending; pairs whose
  // boundaries both lie within 3 twips are one.
  std::vector<std::pair<int32_t, int32_t>> ColumnGrid() const;
  // The grid columns of the cells under the selection (of the caret's cell), ascending; column 0
  // when none matches.
  std::vector<int32_t> CurrentColumns();
  // Every cell of every row whose boundaries match one of the grid columns.
  std::vector<TCellRef> ColumnCells(const std::vector<int32_t>& columns) const;
  // The cells the Cell, Borders and Shading pages act on: the selected ones (the caret's cell),
  // or the whole table when asked or when the selection holds none. With continuations the cells
  // that vertical merges starting in them cover are added, without them the covered cells go.
  std::vector<TCellRef> TargetCells(bool wholeTable, bool continuations);
  // The document range of a cell and of a row (to its row-end mark).
  TDocRange CellRange(const TCellRef& cell) const;
  TDocRange RowRange(int32_t row) const;

  // The pages' contents.
  TTablePageView TablePage();
  TRowPageView RowPage();
  TColumnPageView ColumnPage();
  TCellPageView CellPage();

  // Changes. Each first applies a pending width (ApplyPendingWidth).
  void EditWidth(TWidthEdit edit, std::optional<int32_t> value);  // pending until applied
  TWidthEdit PendingWidth() const { return FPending; }
  void ApplyPendingWidth();
  void SetTableWidthPercent(bool percent);
  void SetAlignment(int32_t alignment);
  void SetLeftIndent(int32_t value);
  void SetDefaultMargin(int32_t side, int32_t value);
  void StepRow(bool next);
  void SetRowHeightState(TThreeState state);
  void SetRowHeightExactly(bool exactly);
  void SetRowHeight(int32_t value, bool exactly);
  void SetCantSplit(TThreeState state);
  void SetHeaderRow(TThreeState state);
  void StepColumn(bool next);
  // Column page (column true) or Cell page.
  void SetCellsWidthPercent(bool column, bool percent);
  void SetVerticalAlignment(int32_t alignment);
  void SetSameAsTable(bool same);
  void SetCellMargin(int32_t side, int32_t value);

  // Set by a change that needs every control refreshed (a row or column step, a kind change);
  // the form clears it after its refresh.
  bool ReloadAll = true;
  // Called after the selection was moved to another row or column (the command states and the
  // document window follow the selection).
  std::function<void()> SelectionMoved;

  // The copies every cell of a list of cells lives in.
  TTableCell& CellOf(const TCellRef& cell);
  const TTableCell& CellOf(const TCellRef& cell) const;
  TTableRowFormat& Copy(int32_t row) { return FCopies[static_cast<size_t>(row)]; }

  // The tab page shown last in this run.
  static int32_t& LastPage();

private:
  void ApplyTableWidth(int32_t value);
  void ApplyCellsWidth(bool column, int32_t value);
  void ScaleTable(double factor);
  void SelectRow(int32_t row);
  TWidthView CellsWidthView(const std::vector<TCellRef>& cells) const;
  std::vector<TCellRef> SelectedCellsOfFragment(TCompoundFragment& fragment) const;
  void SelectionOrCaret(TCompoundFragment& fragment) const;
  const TTableMap& Map() const;

  TDoc& FDoc;
  std::vector<TTableRow*> FRows;
  std::vector<TTableRowFormat> FCopies;
  int32_t FReferenceWidth;
  TWidthEdit FPending = TWidthEdit::None;
  std::optional<int32_t> FPendingValue;
  mutable std::unique_ptr<TTableMap> FMap;
};

// The row page's label for current rows (0-based): "Row 3", "Rows 2-4", "2 rows".
std::string RowsLabel(const std::vector<int32_t>& rows, const char* one, const char* range, const char* many);
