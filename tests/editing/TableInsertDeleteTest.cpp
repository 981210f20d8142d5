// Inserting tables, rows, columns and cells, deleting cells and rows, Tab through the cells and
// the column limit, each through the edit dispatcher with undo and redo to the same model.
#include <gtest/gtest.h>

#include "TableTestSupport.h"
#include "document/Section.h"
#include "document/view/DocView.h"
#include "editing/TableFormats.h"
#include "editing/Selection.h"
#include "editing/TableInsertDelete.h"

using namespace tabletest;

namespace {

class TableInsertDeleteTest : public TableTest {};

// The clean-up inside an operation of its own, as the commands run it.
bool NormalizeTableInOperation(TDoc& doc, int32_t par) {
  bool deleted = false;
  TScopedEditAction scoped(static_cast<TAlignJoinedTableArgs*>(nullptr),
                           std::function<void(TDoc&, TAlignJoinedTableArgs&)>(
                               [&](TDoc& d, TAlignJoinedTableArgs& a) { deleted = NormalizeTable(d, a.Par); }));
  TAlignJoinedTableArgs args;
  args.Par = par;
  ExecuteCommand(doc, args);
  return deleted;
}

template <class Args>
void ExpectRefused(TableTest&, TDoc& doc, Args& args, testsupport::TMessageScript& messages) {
  const std::string before = SerializeModel(doc);
  const size_t shown = messages.Presenter.Shown.size();
  const bool couldUndo = CanUndo(doc);
  ExecuteCommand(doc, args);
  EXPECT_TRUE(SerializeModel(doc) == before) << FirstDifference(before, SerializeModel(doc));
  ASSERT_EQ(messages.Presenter.Shown.size(), shown + 1);
  EXPECT_EQ(messages.Presenter.Shown.back().Text,
            "This operation would exceed the maximum number of columns in a table row.");
  EXPECT_EQ(CanUndo(doc), couldUndo);
}

TEST_F(TableInsertDeleteTest, InsertTableInMidParagraphSplitsIt) {
  auto doc = MakeDoc({"abcdef"});
  GiveAttrs(*doc, 0);
  Caret(*doc, 0, 3);
  TInsertTableArgs args;
  args.Rows = 2;
  args.Columns = 3;
  RunAndCheckUndo(*doc, args);
  // (columns + 1) × rows table paragraphs between the two halves.
  EXPECT_EQ(ParText(*doc, 0), "abc<2>");
  for (int32_t p = 1; p <= 8; ++p) EXPECT_TRUE(doc->IsTablePar(p)) << p;
  EXPECT_EQ(ParText(*doc, 1), "<4>");
  EXPECT_EQ(ParText(*doc, 4), "<5>");
  EXPECT_EQ(ParText(*doc, 9), "def<2>");
  EXPECT_FALSE(doc->IsTablePar(9));
  TTableMap map(*doc, 1);
  ASSERT_EQ(map.RowCount(), 2);
  const TTableRow& row = *map.Rows[0].Row;
  EXPECT_EQ(row.PreferredWidth, 5000);
  EXPECT_EQ(row.CellCount, 3);
  EXPECT_EQ(row.CellMargins[0], 108);
  EXPECT_EQ(row.Cells[1].Borders[3].Width, 10);
  // Spread over the text width, each a third.
  const int32_t width = doc->SectionOfPar(1)->Page.TextWidth;
  for (int32_t c = 0; c < 3; ++c) EXPECT_NEAR(map.Right(0, c) - map.Left(0, c), width / 3, 1);
  EXPECT_EQ(doc->Edit.Caret.Par, 1);
}

TEST_F(TableInsertDeleteTest, ATableRightBelowAnotherStaysSeparate) {
  auto doc = TableDoc(1, 2);
  const int32_t after = RowEndPar(2, 0) + 1;
  GiveAttrs(*doc, after);
  Caret(*doc, after, 0);
  TInsertTableArgs args;
  args.Rows = 1;
  args.Columns = 2;
  RunAndCheckUndo(*doc, args);
  EXPECT_FALSE(doc->IsTablePar(after));
  EXPECT_EQ(ParText(*doc, after), "<2>");
  EXPECT_TRUE(doc->IsTablePar(after + 1));
  EXPECT_EQ(ParText(*doc, after + 4), "after<2>");
  EXPECT_EQ(TTableMap(*doc, 1).RowCount(), 1);
}

TEST_F(TableInsertDeleteTest, TabInTheLastCellAddsARow) {
  auto doc = TableDoc(2, 2);
  Caret(*doc, CellPar(2, 1, 1), 2);
  TNextCellArgs args;
  RunAndCheckUndo(*doc, args);
  TTableMap map(*doc, 1);
  ASSERT_EQ(map.RowCount(), 3);
  EXPECT_EQ(map.Rows[2].Row->Cells[0].RightBoundary, 1000);
  EXPECT_EQ(map.Rows[2].Row->Cells[1].RightBoundary, 2000);
  EXPECT_EQ(ParText(*doc, CellPar(2, 2, 0)), "<4>");
  EXPECT_EQ(doc->Edit.Caret.Par, CellPar(2, 2, 0));
  EXPECT_EQ(ParText(*doc, CellPar(2, 2, 0) + 3), "after<2>");
}

TEST_F(TableInsertDeleteTest, TabVisitsEveryRowOfAMergeOnce) {
  auto doc = TableDoc(4, 3);
  TTableMap map(*doc, 1);
  map.Rows[0].Row->Cells[1].Merged = map.Rows[0].Row->Cells[1].MergeStart = 1;
  map.Rows[1].Row->Cells[1].Merged = 1;
  map.Rows[2].Row->Cells[1].Merged = 1;
  Caret(*doc, CellPar(3, 0, 0), 0);
  std::vector<int32_t> visited;
  for (int step = 0; step < 9; ++step) {
    TNextCellArgs args;
    ExecuteCommand(*doc, args);
    visited.push_back(doc->Edit.Caret.Par);
  }
  const std::vector<int32_t> expected = {CellPar(3, 0, 1), CellPar(3, 0, 2), CellPar(3, 1, 0),
                                         CellPar(3, 0, 1), CellPar(3, 1, 2), CellPar(3, 2, 0),
                                         CellPar(3, 0, 1), CellPar(3, 2, 2), CellPar(3, 3, 0)};
  EXPECT_EQ(visited, expected);
  // A cell with text is selected without its end mark.
  EXPECT_TRUE(doc->Edit.HasSelection());
  EXPECT_EQ(doc->Edit.Selection.GetRange(0)->End.Char, 4);
  // Shift+Tab goes back over the row start.
  TNextCellArgs back;
  back.Backward = 1;
  ExecuteCommand(*doc, back);
  EXPECT_EQ(doc->Edit.Caret.Par, CellPar(3, 2, 2));
}

TEST_F(TableInsertDeleteTest, InsertRowsAboveTwoSelectedRows) {
  auto doc = TableDoc(3, 2);
  TTableMap before(*doc, 1);
  before.Rows[1].Row->RowHeight = 400;
  SelectRange(*doc, CellPar(2, 1, 0), 0, CellPar(2, 2, 1), 4);
  TInsertRowsAboveArgs args;
  RunAndCheckUndo(*doc, args);
  EXPECT_EQ(TableShape(*doc, 1),
            "[r0c0@1000][r0c1@2000]\n"
            "[@1000][@2000]\n"
            "[@1000][@2000]\n"
            "[r1c0@1000][r1c1@2000]\n"
            "[r2c0@1000][r2c1@2000]\n");
  TTableMap map(*doc, 1);
  EXPECT_EQ(map.Rows[1].Row->RowHeight, 400);
  EXPECT_EQ(map.Rows[2].Row->RowHeight, 400);
  // Below the last row.
  SelectRange(*doc, CellPar(2, 4, 0), 0, CellPar(2, 4, 0), 1);
  TInsertRowsBelowArgs below;
  RunAndCheckUndo(*doc, below);
  EXPECT_EQ(TTableMap(*doc, 1).RowCount(), 6);
  EXPECT_EQ(ParText(*doc, RowEndPar(2, 5) + 1), "after<2>");
}

TEST_F(TableInsertDeleteTest, InsertColumnsLeftAndRight) {
  auto doc = TableDoc(2, 2);
  Caret(*doc, CellPar(2, 0, 1), 1);
  TInsertColumnsLeftArgs left;
  RunAndCheckUndo(*doc, left);
  EXPECT_EQ(TableShape(*doc, 1),
            "[r0c0@1000][@2000][r0c1@3000]\n"
            "[r1c0@1000][@2000][r1c1@3000]\n");
  Caret(*doc, CellPar(3, 1, 2), 1);
  TInsertColumnsRightArgs right;
  RunAndCheckUndo(*doc, right);
  EXPECT_EQ(TableShape(*doc, 1),
            "[r0c0@1000][@2000][r0c1@3000][@4000]\n"
            "[r1c0@1000][@2000][r1c1@3000][@4000]\n");
}

TEST_F(TableInsertDeleteTest, InsertCellsShiftingRight) {
  auto doc = TableDoc(2, 2);
  SelectCells(*doc, {CellPar(2, 1, 0)});
  TInsertCellsArgs args;
  args.Kind = 0;
  RunAndCheckUndo(*doc, args);
  EXPECT_EQ(TableShape(*doc, 1),
            "[r0c0@1000][r0c1@2000]\n"
            "[@1000][r1c0@2000][r1c1@3000]\n");
}

TEST_F(TableInsertDeleteTest, InsertCellsShiftingDown) {
  auto doc = TableDoc(3, 2);
  Caret(*doc, CellPar(2, 0, 0), 1);
  TInsertCellsArgs args;
  args.Kind = 1;
  RunAndCheckUndo(*doc, args);
  EXPECT_EQ(TableShape(*doc, 1),
            "[@1000][r0c1@2000]\n"
            "[r0c0@1000][r1c1@2000]\n"
            "[r1c0@1000][r2c1@2000]\n"
            "[r2c0@1000][@2000]\n");
  // Two cells of a column: the column moves down by two.
  auto two = TableDoc(3, 2);
  SelectCells(*two, {CellPar(2, 0, 1), CellPar(2, 1, 1)});
  RunAndCheckUndo(*two, args);
  EXPECT_EQ(TableShape(*two, 1),
            "[r0c0@1000][@2000]\n"
            "[r1c0@1000][@2000]\n"
            "[r2c0@1000][r0c1@2000]\n"
            "[@1000][r1c1@2000]\n"
            "[@1000][r2c1@2000]\n");
  EXPECT_EQ(two->Edit.Selection.Count(), 2);
  // Two cells side by side above one wide cell: the first takes the wide cell's place, the
  // second finds no cell after it in that row and gets one at the row's end.
  auto wide = MakeDoc({"before"});
  AppendRow(*wide, {1000, 2000}, {"a", "b"});
  AppendRow(*wide, {2000}, {"w"});
  AppendPlain(*wide, "after");
  SelectCells(*wide, {1, 2});
  RunAndCheckUndo(*wide, args);
  EXPECT_EQ(TableShape(*wide, 1),
            "[@1000][@2000]\n"
            "[a@2000][b@4000]\n"
            "[w@2000]\n");
}

TEST_F(TableInsertDeleteTest, ShiftingDownIntoAFullRowUndoesWhatWasDone) {
  // Row 1 starts right of row 0's second cell and already has 63 cells: the column of that
  // cell has no cell in row 1, and row 1 cannot take one more.
  auto doc = MakeDoc({"before"});
  AppendRow(*doc, {1000, 2000}, {"a", "b"});
  std::vector<int32_t> bounds;
  for (int32_t c = 0; c < kMaxTableCells; ++c) bounds.push_back(3000 + 20 * (c + 1));
  AppendRow(*doc, bounds, {})->LeftEdge = 3000;
  AppendPlain(*doc, "after");
  Caret(*doc, 2, 0);
  TInsertCellsArgs args;
  args.Kind = 1;
  ExpectRefused(*this, *doc, args, Messages);
}

TEST_F(TableInsertDeleteTest, ShiftCellsUpInMidColumn) {
  auto doc = TableDoc(3, 2);
  Caret(*doc, CellPar(2, 1, 0), 1);
  TDeleteCellsArgs args;
  args.Kind = 0;
  RunAndCheckUndo(*doc, args);
  EXPECT_EQ(TableShape(*doc, 1),
            "[r0c0@1000][r0c1@2000]\n"
            "[r2c0@1000][r1c1@2000]\n"
            "[@1000][r2c1@2000]\n");
  // At the bottom the cell only loses its content.
  Caret(*doc, CellPar(2, 2, 1), 1);
  RunAndCheckUndo(*doc, args);
  EXPECT_EQ(TableShape(*doc, 1),
            "[r0c0@1000][r0c1@2000]\n"
            "[r2c0@1000][r1c1@2000]\n"
            "[@1000][@2000]\n");
}

TEST_F(TableInsertDeleteTest, ShiftCellsLeftAndWholeRows) {
  auto doc = TableDoc(3, 3);
  SelectCells(*doc, {CellPar(3, 0, 1)});
  TDeleteCellsArgs left;
  left.Kind = 1;
  RunAndCheckUndo(*doc, left);
  EXPECT_EQ(TableShape(*doc, 1),
            "[r0c0@1000][r0c2@2000]\n"
            "[r1c0@1000][r1c1@2000][r1c2@3000]\n"
            "[r2c0@1000][r2c1@2000][r2c2@3000]\n");
  // Every cell of a row: the row goes.
  SelectCells(*doc, {CellPar(3, 1, 0) - 1, CellPar(3, 1, 1) - 1, CellPar(3, 1, 2) - 1});
  RunAndCheckUndo(*doc, left);
  EXPECT_EQ(TableShape(*doc, 1),
            "[r0c0@1000][r0c2@2000]\n"
            "[r2c0@1000][r2c1@2000][r2c2@3000]\n");
}

TEST_F(TableInsertDeleteTest, DeleteRowsAndTheTable) {
  auto doc = TableDoc(3, 2);
  SelectRange(*doc, CellPar(2, 0, 1), 1, CellPar(2, 1, 0), 1);
  TDeleteCellsArgs rows;
  rows.Kind = 2;
  RunAndCheckUndo(*doc, rows);
  EXPECT_EQ(TableShape(*doc, 1), "[r2c0@1000][r2c1@2000]\n");
  Caret(*doc, 1, 0);
  TDeleteCellsArgs table;
  table.Kind = 3;
  RunAndCheckUndo(*doc, table);
  EXPECT_EQ(MainText(*doc), "before<2>\nafter<2>\n");
}

// A table whose second row has 63 cells.
std::unique_ptr<TDoc> FullTable() {
  auto doc = MakeDoc({"before"});
  AppendRow(*doc, {1000, 2000}, {"a", "b"});
  std::vector<int32_t> bounds;
  for (int32_t c = 0; c < kMaxTableCells; ++c) bounds.push_back(20 * (c + 1));
  AppendRow(*doc, bounds, {});
  AppendPlain(*doc, "after");
  return doc;
}

TEST_F(TableInsertDeleteTest, TheColumnLimitRefusesWithoutChange) {
  auto doc = FullTable();
  // A column right of the full row's first cell.
  Caret(*doc, 4, 0);
  TInsertColumnsRightArgs column;
  ExpectRefused(*this, *doc, column, Messages);
  // A column at the rows' ends (the caret on the full row's row-end paragraph).
  Caret(*doc, 4 + kMaxTableCells, 0);
  ASSERT_TRUE(doc->IsRowEndPar(4 + kMaxTableCells));
  ExpectRefused(*this, *doc, column, Messages);
  // Cells shifted right in the full row.
  SelectCells(*doc, {4, 5});
  TInsertCellsArgs right;
  right.Kind = 0;
  ExpectRefused(*this, *doc, right, Messages);
  // A column through the handle at a boundary of the full row.
  TInsertionHandle handle;
  handle.Kind = ihColumn;
  handle.TablePar = 1;
  handle.Boundary = 20;
  TDocView view(*doc);
  view.SetInsertionHandle(handle);
  TInsertAtHandleArgs atHandle;
  ExpectRefused(*this, *doc, atHandle, Messages);
}

TEST_F(TableInsertDeleteTest, AHandleWhoseRowsAreGoneDoesNothing) {
  auto doc = TableDoc(2, 2);
  TTableMap map(*doc, 1);
  TInsertionHandle handle;
  handle.Kind = ihRow;
  handle.TablePar = 1;
  handle.TemplateRow = map.Rows[1].Row;
  TDocView view(*doc);
  view.SetInsertionHandle(handle);
  // The template row's paragraphs go (the record stays alive in the undo history).
  TDeleteCellsArgs rows;
  rows.Kind = 2;
  Caret(*doc, CellPar(2, 1, 0), 0);
  ExecuteCommand(*doc, rows);
  const std::string before = SerializeModel(*doc);
  TInsertAtHandleArgs atHandle;
  ExecuteCommand(*doc, atHandle);
  EXPECT_TRUE(SerializeModel(*doc) == before) << FirstDifference(before, SerializeModel(*doc));
  // With the row still there, a row goes in below it.
  UndoAll(*doc);
  view.SetInsertionHandle(handle);
  RunAndCheckUndo(*doc, atHandle);
  EXPECT_EQ(TTableMap(*doc, 1).RowCount(), 3);
}

TEST_F(TableInsertDeleteTest, CleanUpDeletesCoveredRowsAndLoneMergeStarts) {
  auto doc = TableDoc(3, 2);
  TTableMap map(*doc, 1);
  // Row 1 is covered whole by merges from row 0; row 2's first cell starts a merge with
  // nothing below it.
  for (int32_t c = 0; c < 2; ++c) {
    map.Rows[0].Row->Cells[c].Merged = map.Rows[0].Row->Cells[c].MergeStart = 1;
    map.Rows[1].Row->Cells[c].Merged = 1;
  }
  map.Rows[2].Row->Cells[0].Merged = map.Rows[2].Row->Cells[0].MergeStart = 1;
  const std::string before = SerializeModel(*doc);
  EXPECT_TRUE(NormalizeTableInOperation(*doc, 1));
  EXPECT_EQ(TableShape(*doc, 1),
            "[r0c0@1000][r0c1@2000]\n"
            "[r2c0@1000][r2c1@2000]\n");
  UndoAll(*doc);
  EXPECT_TRUE(SerializeModel(*doc) == before) << FirstDifference(before, SerializeModel(*doc));
}

}  // namespace

namespace {

// Whole columns selected and the handle on the block's edge: the new column shares the block's
// width; otherwise it is as wide as the narrowest cell ending at the handle.
TEST_F(TableInsertDeleteTest, AColumnAtTheHandleReDividesSelectedWholeColumns) {
  auto doc = TableDoc(2, 3);
  SelectCells(*doc, {CellPar(3, 0, 1), CellPar(3, 0, 2), CellPar(3, 1, 1), CellPar(3, 1, 2)});
  ASSERT_EQ(GetTableSelType(*doc), tsColumns);
  TInsertionHandle handle;
  handle.Kind = ihColumn;
  handle.TablePar = 1;
  handle.Boundary = 3000;
  TDocView view(*doc);
  view.SetInsertionHandle(handle);
  TInsertAtHandleArgs atHandle;
  RunAndCheckUndo(*doc, atHandle);
  // Three shares of 666 twips; the last boundary snaps to the table's old right edge.
  EXPECT_EQ(TableShape(*doc, 1),
            "[r0c0@1000][r0c1@1666][r0c2@2332][@3000]\n"
            "[r1c0@1000][r1c1@1666][r1c2@2332][@3000]\n");

  // Only a caret: a column as wide as the cell left of the handle.
  auto plain = TableDoc(2, 3);
  Caret(*plain, CellPar(3, 0, 0), 0);
  TDocView plainView(*plain);
  plainView.SetInsertionHandle(handle);
  RunAndCheckUndo(*plain, atHandle);
  EXPECT_EQ(TableShape(*plain, 1),
            "[r0c0@1000][r0c1@2000][r0c2@3000][@4000]\n"
            "[r1c0@1000][r1c1@2000][r1c2@3000][@4000]\n");

  // Columns too narrow to share (2 x 200 / 3 is not above 179 twips): no re-divide.
  auto narrow = MakeDoc({"before"});
  AppendRow(*narrow, {200, 400, 600}, {"a", "b", "c"});
  AppendPlain(*narrow, "after");
  SelectCells(*narrow, {2, 3});
  handle.Boundary = 600;
  TDocView narrowView(*narrow);
  narrowView.SetInsertionHandle(handle);
  RunAndCheckUndo(*narrow, atHandle);
  EXPECT_EQ(TableShape(*narrow, 1), "[a@200][b@400][c@600][@800]\n");
}

}  // namespace

// A selection that reaches past the last paragraph mark (the whole text selected) puts the table
// into a new last paragraph: every paragraph keeps one mark and the text stays ahead of the table.
TEST_F(TableInsertDeleteTest, ATableOverASelectionToTheTextsEndGoesAfterTheLastParagraph) {
  for (const bool wholeText : {false, true}) {
    SCOPED_TRACE(wholeText ? "to the text's end" : "to the last mark");
    auto doc = MakeDoc({"abcdef", "xyz"});
    if (wholeText) {
      Caret(*doc, 0, 0);
      SelectAll(*doc);
    } else {
      doc->Edit.Selection.SetRange(0, 2, 1, 3);
      doc->Edit.Caret = TDocPos{1, 3, 0, 0};
    }
    TInsertTableArgs args;
    args.Rows = 1;
    args.Columns = 2;
    RunAndCheckUndo(*doc, args);
    ASSERT_EQ(doc->ParCount(), 6);
    EXPECT_EQ(ParText(*doc, 0), "abcdef<2>");
    EXPECT_EQ(ParText(*doc, 1), "xyz<2>");
    for (int32_t p = 2; p <= 4; ++p) EXPECT_TRUE(doc->IsTablePar(p)) << p;
    EXPECT_EQ(ParText(*doc, 4), "<5>");
    EXPECT_FALSE(doc->IsTablePar(5));
    EXPECT_EQ(ParText(*doc, 5), "<2>");
    EXPECT_EQ(doc->Edit.Caret.Par, 2);
  }
}
