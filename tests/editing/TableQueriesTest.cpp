// What part of a table a selection covers: selection kinds, merge blocks, column cells, merge
// continuations and merge tops, also on row records with damaged merge flags.
#include <gtest/gtest.h>

#include "TableTestSupport.h"

using namespace tabletest;

namespace {

class TableQueriesTest : public TableTest {};

TEST_F(TableQueriesTest, RowEndMarksGiveRowsOrTheTable) {
  auto doc = TableDoc(3, 2);
  // The row-end marks of every row: the whole table.
  doc->Edit.Selection.SetCount(0);
  for (int32_t r = 0; r < 3; ++r) {
    const int32_t p = RowEndPar(2, r);
    doc->Edit.Selection.Insert(doc->Edit.Selection.Count(), TDocRange{{p, 0, 0, 0}, {p, 1, 0, 0}});
  }
  doc->Edit.Caret = TDocPos{RowEndPar(2, 2), 1, 0, 0};
  EXPECT_EQ(GetTableSelType(*doc), tsTable);
  // Of two rows only: rows.
  doc->Edit.Selection.Delete(2);
  EXPECT_EQ(GetTableSelType(*doc), tsRows);
}

TEST_F(TableQueriesTest, CaretInTheOnlyCellOfARow) {
  auto one = TableDoc(1, 1);
  Caret(*one, CellPar(1, 0, 0), 1);
  EXPECT_EQ(GetTableSelType(*one), tsTable);
  auto longer = TableDoc(3, 1);
  Caret(*longer, CellPar(1, 1, 0), 1);
  EXPECT_EQ(GetTableSelType(*longer), tsRows);
  auto wide = TableDoc(2, 2);
  Caret(*wide, CellPar(2, 1, 0), 1);
  EXPECT_EQ(GetTableSelType(*wide), tsNone);
  // A caret outside any table.
  Caret(*wide, 0, 1);
  EXPECT_EQ(GetTableSelType(*wide), tsNone);
}

TEST_F(TableQueriesTest, WholeRowsColumnsAndCells) {
  auto doc = TableDoc(3, 3);
  // Row 1 without its row-end paragraph.
  SelectRange(*doc, CellPar(3, 1, 0), 0, CellPar(3, 1, 2), 5);
  EXPECT_EQ(GetTableSelType(*doc), tsRows);
  // Rows 0 to 2 with the row ends.
  SelectRange(*doc, CellPar(3, 0, 0), 0, RowEndPar(3, 2), 1);
  EXPECT_EQ(GetTableSelType(*doc), tsTable);
  // Column 1 in every row.
  SelectCells(*doc, {CellPar(3, 0, 1), CellPar(3, 1, 1), CellPar(3, 2, 1)});
  EXPECT_EQ(GetTableSelType(*doc), tsColumns);
  // Column 1 in two rows only, and one cell.
  SelectCells(*doc, {CellPar(3, 0, 1), CellPar(3, 1, 1)});
  EXPECT_EQ(GetTableSelType(*doc), tsNone);
  SelectCells(*doc, {CellPar(3, 1, 1)});
  EXPECT_EQ(GetTableSelType(*doc), tsNone);
}

TEST_F(TableQueriesTest, MergeBlocksNeedAdjacentRows) {
  auto doc = TableDoc(3, 3);
  SelectCells(*doc, {CellPar(3, 0, 0), CellPar(3, 0, 1), CellPar(3, 1, 0), CellPar(3, 1, 1)});
  const TMergeBlock block = CanMergeCells(*doc);
  EXPECT_TRUE(block.Ok);
  EXPECT_EQ(block.Left, 0);
  EXPECT_EQ(block.Right, 2000);
  EXPECT_EQ(block.FirstRow, 0);
  EXPECT_EQ(block.LastRow, 1);
  SelectCells(*doc, {CellPar(3, 0, 0), CellPar(3, 0, 1), CellPar(3, 2, 0), CellPar(3, 2, 1)});
  EXPECT_FALSE(CanMergeCells(*doc).Ok);
  // Cells of different widths in the two rows.
  SelectCells(*doc, {CellPar(3, 0, 0), CellPar(3, 0, 1), CellPar(3, 1, 0)});
  EXPECT_FALSE(CanMergeCells(*doc).Ok);
  // Within one cell there is nothing to merge.
  SelectRange(*doc, CellPar(3, 0, 0), 0, CellPar(3, 0, 0), 2);
  EXPECT_FALSE(CanMergeCells(*doc).Ok);
}

TEST_F(TableQueriesTest, MergeContinuationsAndTops) {
  auto doc = TableDoc(5, 2);
  // Column 1 merged over rows 1 to 3.
  TTableMap map(*doc, CellPar(2, 0, 0));
  map.Rows[1].Row->Cells[1].Merged = map.Rows[1].Row->Cells[1].MergeStart = 1;
  map.Rows[2].Row->Cells[1].Merged = 1;
  map.Rows[3].Row->Cells[1].Merged = 1;
  EXPECT_EQ(GetMergeContinuations(*doc, CellPar(2, 1, 1)), (std::vector<int32_t>{1, 1}));
  EXPECT_TRUE(GetMergeContinuations(*doc, CellPar(2, 1, 0)).empty());
  EXPECT_TRUE(GetMergeContinuations(*doc, CellPar(2, 2, 1)).empty());
  EXPECT_TRUE(IsInMergedCell(*doc, CellPar(2, 3, 1)));
  EXPECT_FALSE(IsInMergedCell(*doc, CellPar(2, 1, 1)));
  EXPECT_EQ(GetMergeTopPar(*doc, CellPar(2, 3, 1)), CellPar(2, 1, 1));
  EXPECT_EQ(GetMergeTopPar(*doc, CellPar(2, 4, 1)), CellPar(2, 4, 1));
  // A covered cell with no merge start above (flags as a damaged file may give them): the walk
  // stops at the table's first row and answers the table's first paragraph.
  map.Rows[0].Row->Cells[0].Merged = 1;
  map.Rows[1].Row->Cells[0].Merged = 1;
  EXPECT_EQ(GetMergeTopPar(*doc, CellPar(2, 1, 0)), CellPar(2, 0, 0));
  EXPECT_EQ(GetMergeTopPar(*doc, CellPar(2, 0, 0)), CellPar(2, 0, 0));
}

TEST_F(TableQueriesTest, ColumnCellsByExtent) {
  auto doc = TableDoc(2, 3);
  TTableMap map(*doc, CellPar(3, 0, 0));
  TCompoundFragment cells;
  // The row-end cells only.
  GetColumnCells(*doc, map.Range, kAllRows, 0, kNoCellExtent, kNoCellExtent, cells);
  ASSERT_EQ(cells.Count(), 2);
  EXPECT_EQ(cells.GetRange(0)->Start.Par, RowEndPar(3, 0));
  EXPECT_EQ(cells.GetRange(1)->Start.Par, RowEndPar(3, 1));
  // The middle column (within the tolerance), in row 1 only.
  GetColumnCells(*doc, map.Range, 1, 1, 1002, 1998, cells);
  ASSERT_EQ(cells.Count(), 1);
  EXPECT_EQ(cells.GetRange(0)->Start.Par, CellPar(3, 1, 1));
  // A pair inside one cell finds the cell that spans it.
  GetColumnCells(*doc, map.Range, kAllRows, 0, 2200, 2400, cells);
  ASSERT_EQ(cells.Count(), 2);
  EXPECT_EQ(cells.GetRange(1)->Start.Par, CellPar(3, 1, 2));
}

TEST_F(TableQueriesTest, UniformBlocksAndSelectedCells) {
  auto doc = TableDoc(2, 3);
  SelectCells(*doc, {CellPar(3, 0, 0), CellPar(3, 0, 1), CellPar(3, 1, 0), CellPar(3, 1, 1)});
  TCompoundFragment block;
  GetUniformCellBlock(*doc, block);
  ASSERT_EQ(block.Count(), 2);
  EXPECT_EQ(block.GetRange(0)->Start.Par, CellPar(3, 0, 0));
  EXPECT_EQ(block.GetRange(1)->End.Par, CellPar(3, 1, 1));
  EXPECT_EQ(SelectedCells(*doc), (std::vector<int32_t>{CellPar(3, 0, 0), CellPar(3, 0, 1), CellPar(3, 1, 0), CellPar(3, 1, 1)}));
  // Cells 0 and 2 of a row are no block; nor is part of a cell.
  SelectCells(*doc, {CellPar(3, 0, 0), CellPar(3, 0, 2)});
  GetUniformCellBlock(*doc, block);
  EXPECT_TRUE(block.IsEmpty());
  SelectRange(*doc, CellPar(3, 0, 0), 1, CellPar(3, 0, 1), 2);
  GetUniformCellBlock(*doc, block);
  EXPECT_TRUE(block.IsEmpty());
}

TEST_F(TableQueriesTest, ColumnLimitCountsTheRowsCells) {
  auto doc = TableDoc(1, 3);
  EXPECT_TRUE(CheckColumnLimit(*doc, CellPar(3, 0, 0)));
  EXPECT_TRUE(Messages.Presenter.Shown.empty());
  auto full = MakeDoc({"before"});
  AppendRow(*full, {1000, 2000, 3000}, {"a", "b", "c"});
  std::vector<int32_t> bounds;
  for (int32_t c = 0; c < kMaxTableCells; ++c) bounds.push_back(100 * (c + 1));
  AppendRow(*full, bounds, {});
  AppendPlain(*full, "after");
  EXPECT_FALSE(CheckColumnLimit(*full, 1));
  ASSERT_EQ(Messages.Presenter.Shown.size(), 1u);
}

}  // namespace

namespace {

TEST_F(TableQueriesTest, ACaretOnARowEndGoesOnPastCoveredCells) {
  auto doc = TableDoc(3, 3);
  // Column 0 merged from row 0 over rows 1 and 2; in row 2 column 1 is covered as well.
  TTableMap map(*doc, CellPar(3, 0, 0));
  map.Rows[0].Row->Cells[0].Merged = map.Rows[0].Row->Cells[0].MergeStart = 1;
  map.Rows[1].Row->Cells[0].Merged = 1;
  map.Rows[2].Row->Cells[0].Merged = 1;
  map.Rows[1].Row->Cells[1].Merged = map.Rows[1].Row->Cells[1].MergeStart = 1;
  map.Rows[2].Row->Cells[1].Merged = 1;
  struct Case {
    int32_t From;
    int32_t To;
  };
  const Case cases[] = {
      {RowEndPar(3, 0), CellPar(3, 1, 1)},  // row 1's first cell is covered
      {RowEndPar(3, 1), CellPar(3, 2, 2)},  // row 2's first two cells are covered
      {RowEndPar(3, 2), RowEndPar(3, 2) + 1},  // the last row: the paragraph after the table
      {CellPar(3, 0, 1), CellPar(3, 0, 1)},  // not a row end: the caret stays
  };
  for (const Case& c : cases) {
    Caret(*doc, c.From, 0);
    EXPECT_FALSE(SkipRowEndMark(*doc));
    EXPECT_EQ(doc->Edit.Caret.Par, c.To) << "from paragraph " << c.From;
  }
}

}  // namespace
