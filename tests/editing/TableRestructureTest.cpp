// Merging and splitting cells, splitting a table, aligning a joined table and evening out
// columns, each through the edit dispatcher with undo and redo to the same model.
#include <gtest/gtest.h>

#include "TableTestSupport.h"
#include "document/DeviceUnits.h"
#include "editing/EditFlags.h"
#include "editing/TableFormats.h"
#include "editing/TableQueries.h"

using namespace tabletest;

namespace {

class TableRestructureTest : public TableTest {};

// "before", one row of the given cells (texts, "" empty) with the boundaries, "after".
std::unique_ptr<TDoc> OneRow(const std::vector<int32_t>& bounds, const std::vector<std::string>& texts) {
  auto doc = MakeDoc({"before"});
  AppendRow(*doc, bounds, texts);
  AppendPlain(*doc, "after");
  return doc;
}

TEST_F(TableRestructureTest, MergingEmptyCellsOfARow) {
  auto doc = OneRow({1000, 2000, 3000, 4000}, {"", "", "", "x"});
  SelectCells(*doc, {1, 2, 3});
  TMergeCellsArgs args;
  RunAndCheckUndo(*doc, args);
  EXPECT_EQ(TableShape(*doc, 1), "[@3000][x@4000]\n");
  EXPECT_TRUE(doc->Edit.HasSelection());
  EXPECT_EQ(doc->Edit.Selection.GetRange(0)->Start.Par, 1);
}

TEST_F(TableRestructureTest, MergingCellsWithTextKeepsBoth) {
  auto doc = OneRow({1000, 2000, 3000}, {"one", "", "two"});
  SelectCells(*doc, {1, 2, 3});
  TMergeCellsArgs args;
  RunAndCheckUndo(*doc, args);
  // The empty middle cell went; the first text now ends with a paragraph mark.
  EXPECT_EQ(TableShape(*doc, 1), "[one/two@3000]\n");
  EXPECT_EQ(ParText(*doc, 1), "one<2>");
  EXPECT_EQ(ParText(*doc, 2), "two<4>");
}

TEST_F(TableRestructureTest, MergingTwoRowsOfAColumn) {
  auto doc = TableDoc(3, 2);
  SelectCells(*doc, {CellPar(2, 0, 0), CellPar(2, 1, 0)});
  TMergeCellsArgs args;
  RunAndCheckUndo(*doc, args);
  EXPECT_EQ(TableShape(*doc, 1),
            "[r0c0/r1c0SM@1000][r0c1@2000]\n"
            "[M@1000][r1c1@2000]\n"
            "[r2c0@1000][r2c1@2000]\n");
  // Into an empty upper cell the lower content moves whole.
  auto empty = MakeDoc({"before"});
  AppendRow(*empty, {1000, 2000}, {"", "a"});
  AppendRow(*empty, {1000, 2000}, {"low", "b"});
  AppendPlain(*empty, "after");
  SelectCells(*empty, {1, 4});
  RunAndCheckUndo(*empty, args);
  EXPECT_EQ(TableShape(*empty, 1),
            "[lowSM@1000][a@2000]\n"
            "[M@1000][b@2000]\n");
}

TEST_F(TableRestructureTest, SplittingAParagraphCellIntoRows) {
  auto doc = MakeDoc({"before"});
  AppendRow(*doc, {1000, 2000}, {"x", "y"});
  AppendPlain(*doc, "after");
  // Cell 0 holds three paragraphs.
  TPar* first = doc->ParAt(1);
  first->DeleteStream(0, first->Stream.Size());
  first->AppendText("p1");
  first->AppendRecord(rcSpecialChar, ccParMark);
  doc->InsertPar(2, stMain, TableCellParFormat);
  doc->InsertPar(2, stMain, TableCellParFormat);
  doc->ParAt(2)->AppendText("p2");
  doc->ParAt(2)->AppendRecord(rcSpecialChar, ccParMark);
  doc->ParAt(3)->AppendText("p3");
  doc->ParAt(3)->AppendRecord(rcCellEnd, 0);
  doc->ClearTableIndex();
  ASSERT_EQ(TableShape(*doc, 1), "[p1/p2/p3@1000][y@2000]\n");
  SelectCells(*doc, {1});
  TSplitCellsArgs args;
  args.Columns = 1;
  args.Rows = 2;
  RunAndCheckUndo(*doc, args);
  EXPECT_EQ(TableShape(*doc, 1),
            "[p1/p2@1000][ySM@2000]\n"
            "[p3@1000][M@2000]\n");
}

TEST_F(TableRestructureTest, SplittingIntoColumnsSharesTheWidth) {
  struct Case {
    int32_t Width;
    std::string Shape;
  };
  for (const Case& c : {Case{3000, "[x@750][@1500][@2250][@3000]\n"}, Case{3001, "[x@751][@1501][@2251][@3001]\n"}}) {
    auto doc = OneRow({c.Width}, {"x"});
    SelectCells(*doc, {1});
    TSplitCellsArgs args;
    args.Columns = 4;
    args.Rows = 1;
    RunAndCheckUndo(*doc, args);
    EXPECT_EQ(TableShape(*doc, 1), c.Shape) << c.Width;
  }
}

TEST_F(TableRestructureTest, SplitCellsRespectsTheColumnLimit) {
  std::vector<int32_t> bounds;
  for (int32_t c = 0; c < 62; ++c) bounds.push_back(40 * (c + 1));
  auto doc = OneRow(bounds, {"a"});
  SelectCells(*doc, {1});
  TSplitCellsArgs args;
  args.Columns = 3;
  args.Rows = 1;
  const std::string before = SerializeModel(*doc);
  ExecuteCommand(*doc, args);
  EXPECT_TRUE(SerializeModel(*doc) == before) << FirstDifference(before, SerializeModel(*doc));
  ASSERT_EQ(Messages.Presenter.Shown.size(), 1u);
  EXPECT_EQ(Messages.Presenter.Shown[0].Text, "This operation would exceed the maximum number of columns in a table row.");
  EXPECT_FALSE(CanUndo(*doc));
  // Two columns still fit.
  args.Columns = 2;
  RunAndCheckUndo(*doc, args);
  EXPECT_EQ(TTableMap(*doc, 1).Rows[0].CellCount(), kMaxTableCells);
}

TEST_F(TableRestructureTest, SplitTableOnTheFirstRow) {
  auto doc = TableDoc(2, 2);
  Caret(*doc, CellPar(2, 0, 1), 1);
  TSplitTableArgs args;
  RunAndCheckUndo(*doc, args);
  EXPECT_EQ(ParText(*doc, 1), "<2>");
  EXPECT_FALSE(doc->IsTablePar(1));
  EXPECT_FALSE(doc->IsTablePar(0));
  EXPECT_EQ(TTableMap(*doc, 2).RowCount(), 2);
  // On the second row: two tables.
  Caret(*doc, CellPar(2, 1, 0) + 1, 0);
  RunAndCheckUndo(*doc, args);
  EXPECT_EQ(TTableMap(*doc, 2).RowCount(), 1);
  EXPECT_FALSE(doc->IsTablePar(5));
  EXPECT_EQ(TTableMap(*doc, 6).RowCount(), 1);
}

TEST_F(TableRestructureTest, SplittingATableBelowAMergeKeepsTheMergeStartRecord) {
  auto doc = MakeDoc({"before"});
  AppendRow(*doc, {1000, 2000}, {"r0c0", "top"});
  AppendRow(*doc, {1000, 2000}, {"r1c0", ""});
  AppendRow(*doc, {1000, 2000}, {"r2c0", ""});
  AppendPlain(*doc, "after");
  TTableMap map(*doc, 1);
  map.Rows[0].Row->Cells[1].Merged = map.Rows[0].Row->Cells[1].MergeStart = 1;
  map.Rows[0].Row->Cells[1].Background = 0x00FF00;
  map.Rows[1].Row->Cells[1].Merged = 1;
  map.Rows[2].Row->Cells[1].Merged = 1;
  Caret(*doc, CellPar(2, 1, 0), 0);
  TSplitTableArgs args;
  RunAndCheckUndo(*doc, args);
  // The lower table's first row starts its own merge with the upper start's look.
  TTableMap lower(*doc, CellPar(2, 1, 0) + 1);
  ASSERT_EQ(lower.RowCount(), 2);
  EXPECT_TRUE(lower.IsMergeStart(0, 1));
  EXPECT_EQ(lower.Cell(0, 1).Background, 0x00FF00);
  EXPECT_TRUE(lower.IsCovered(1, 1));
}

TEST_F(TableRestructureTest, AligningAJoinedTable) {
  // Same cell count: the upper row's boundaries.
  auto doc = MakeDoc({"before"});
  AppendRow(*doc, {1000, 2000, 3000}, {"a", "b", "c"});
  AppendRow(*doc, {1100, 2100, 3100}, {"d", "e", "f"});
  AppendRow(*doc, {1100, 2100, 3100}, {"g", "h", "i"});
  AppendPlain(*doc, "after");
  TAlignJoinedTableArgs args;
  args.Par = 5;
  RunAndCheckUndo(*doc, args);
  EXPECT_EQ(TableShape(*doc, 1),
            "[a@1000][b@2000][c@3000]\n"
            "[d@1000][e@2000][f@3000]\n"
            "[g@1000][h@2000][i@3000]\n");
  // Another count, widths within a tenth: scaled into the upper row's width.
  auto scaled = MakeDoc({"before"});
  AppendRow(*scaled, {1000, 2000, 3000}, {"a", "b", "c"});
  AppendRow(*scaled, {1500, 3050}, {"g", "h"});
  AppendPlain(*scaled, "after");
  RunAndCheckUndo(*scaled, args);
  EXPECT_EQ(TableShape(*scaled, 1),
            "[a@1000][b@2000][c@3000]\n"
            "[g@1475][h@3000]\n");
  // Widths a tenth or more apart: nothing changes.
  auto apart = MakeDoc({"before"});
  AppendRow(*apart, {1000, 2000, 3000}, {"a", "b", "c"});
  AppendRow(*apart, {1500, 3300}, {"g", "h"});
  AppendPlain(*apart, "after");
  const std::string before = SerializeModel(*apart);
  ExecuteCommand(*apart, args);
  EXPECT_TRUE(SerializeModel(*apart) == before);
}

TEST_F(TableRestructureTest, DistributingColumns) {
  auto doc = MakeDoc({"before"});
  AppendRow(*doc, {500, 2000, 3000}, {"a", "b", "c"});
  AppendRow(*doc, {500, 2000, 3000}, {"d", "e", "f"});
  AppendPlain(*doc, "after");
  SelectCells(*doc, {1, 2, 5, 6});
  TDistributeColumnsArgs args;
  RunAndCheckUndo(*doc, args);
  EXPECT_EQ(TableShape(*doc, 1),
            "[a@1000][b@2000][c@3000]\n"
            "[d@1000][e@2000][f@3000]\n");
  // Not a uniform block: nothing changes and nothing is recorded.
  SelectCells(*doc, {1, 3});
  const std::string before = SerializeModel(*doc);
  const int32_t history = doc->Edit.LastDoneIndex;
  ExecuteCommand(*doc, args);
  EXPECT_TRUE(SerializeModel(*doc) == before) << FirstDifference(before, SerializeModel(*doc));
  EXPECT_EQ(doc->Edit.LastDoneIndex, history);
  // Without a selection every row spreads over its width.
  auto plain = MakeDoc({"before"});
  AppendRow(*plain, {100, 3000}, {"a", "b"});
  AppendPlain(*plain, "after");
  Caret(*plain, 1, 0);
  RunAndCheckUndo(*plain, args);
  EXPECT_EQ(TableShape(*plain, 1), "[a@1500][b@3000]\n");
}

TEST_F(TableRestructureTest, DistributingRowsGivesEveryRowOneHeight) {
  auto doc = TableDoc(3, 2);
  // Row 1 is taller: its first cell holds three lines.
  TPar* tall = doc->ParAt(CellPar(2, 1, 0));
  const int32_t end = tall->CharToOffset(tall->CharCount() - 1);
  tall->InsertRecord(end, rcSpecialChar, ccLineBreak);
  tall->InsertRecord(end, rcSpecialChar, ccLineBreak);
  doc->ClearTableIndex();
  TTableMap map(*doc, 1);
  map.Rows[2].Row->RowHeight = -200;
  // The document was laid out before its table was built.
  doc->InvalidatePages();
  Caret(*doc, CellPar(2, 0, 0), 0);
  const std::vector<TRowHeight> before = GetRowHeights(*doc, 1, {map.Rows[0].Row, map.Rows[1].Row, map.Rows[2].Row});
  ASSERT_EQ(before[1].Parts, 1);
  EXPECT_GT(before[1].Height, before[0].Height);
  TDistributeRowsArgs args;
  RunAndCheckUndo(*doc, args);
  const int32_t height = map.Rows[0].Row->RowHeight;
  EXPECT_GT(height, before[0].Height);
  EXPECT_EQ(map.Rows[1].Row->RowHeight, height);
  // An exact height stays exact.
  EXPECT_EQ(map.Rows[2].Row->RowHeight, -height);
}

TEST_F(TableRestructureTest, SplitCellsAndTheRowsEvenedOutUndoInOneStep) {
  auto doc = TableDoc(2, 2);
  doc->InvalidatePages();
  const std::string before = SerializeModel(*doc);
  SelectCells(*doc, {CellPar(2, 0, 0)});
  TSplitCellsArgs args;
  args.Columns = 1;
  args.Rows = 2;
  ExecuteCommand(*doc, args);
  TTableMap map(*doc, 1);
  ASSERT_EQ(map.RowCount(), 3);
  EXPECT_NE(map.Rows[0].Row->RowHeight, 0);
  Undo(*doc);
  EXPECT_TRUE(SerializeModel(*doc) == before) << FirstDifference(before, SerializeModel(*doc));
  EXPECT_FALSE(CanUndo(*doc));
}

}  // namespace

namespace {

// Row formats from the table-properties command clean the table up afterwards; other callers
// leave that to themselves.
TEST_F(TableRestructureTest, RowFormatsOfTheTablePropertiesCommandCleanTheTableUp) {
  for (const bool properties : {false, true}) {
    SCOPED_TRACE(properties);
    std::vector<TTableRow*> rows;
    auto doc = MakeDoc({"before"});
    rows.push_back(AppendRow(*doc, {1000, 2000}, {"a", "b"}));
    rows.push_back(AppendRow(*doc, {1000, 2000}, {"c", "d"}));
    AppendPlain(*doc, "after");
    // A lone merge start: nothing below continues it.
    rows[0]->Cells[0].MergeStart = 1;
    rows[0]->Cells[0].Merged = 1;
    Caret(*doc, 1);
    TRowFormatRecord record;
    record.Rows = rows;
    for (TTableRow* row : rows) {
      TTableRowFormat format = *row;
      format.Cells[1].RightBoundary = 2500;
      record.Formats.push_back(format);
    }
    record.TablePar = 1;
    const int32_t depth = doc->FlagStackDepth();
    if (properties) doc->PushFlagOn(dfTableProperties);
    TFormatRowsArgs args;
    args.Record = &record;
    RunAndCheckUndo(*doc, args);
    doc->PopFlagsTo(depth);
    EXPECT_EQ(TableShape(*doc, 1), properties ? "[a@1000][b@2500]\n[c@1000][d@2500]\n"
                                              : "[aSM@1000][b@2500]\n[c@1000][d@2500]\n");
  }
}

}  // namespace

namespace {

// Merging a block of two rows whose cells outside it are all merged (the last column already
// spans both rows) keeps the first row, of automatic height, at the height it showed; a row
// with an ordinary cell outside the block keeps its automatic height.
TEST_F(TableRestructureTest, MergingRowsBesideAMergedColumnKeepsTheirShownHeight) {
  auto doc = TableDoc(3, 3);
  TTableMap map(*doc, 1);
  TTableRow* first = map.Rows[0].Row;
  first->Cells[2].MergeStart = 1, first->Cells[2].Merged = 1;
  map.Rows[1].Row->Cells[2].Merged = 1;
  doc->ClearTableIndex();
  doc->InvalidatePages();
  Caret(*doc, CellPar(3, 0, 0), 0);
  const int32_t shown = GetCellBoxHeight(*doc, 1, first, 0);
  ASSERT_GT(shown, 0);
  SelectCells(*doc, {CellPar(3, 0, 0), CellPar(3, 0, 1), CellPar(3, 1, 0), CellPar(3, 1, 1)});
  TMergeCellsArgs args;
  RunAndCheckUndo(*doc, args);
  EXPECT_EQ(first->RowHeight, shown);

  auto plain = TableDoc(2, 3);
  TTableMap plainMap(*plain, 1);
  plain->InvalidatePages();
  SelectCells(*plain, {CellPar(3, 0, 0), CellPar(3, 0, 1), CellPar(3, 1, 0), CellPar(3, 1, 1)});
  RunAndCheckUndo(*plain, args);
  EXPECT_EQ(plainMap.Rows[0].Row->RowHeight, 0);
}

// A table whose width is a share of the available width keeps the share its new boundaries give
// after all its rows are formatted, and undo gives back the old share; a table of fixed
// boundaries keeps none, and a change of some rows only leaves the table's share alone.
TEST_F(TableRestructureTest, FormattedRowsKeepTheShareOfTheWidthTheirBoundariesGive) {
  struct TCase {
    int32_t Share;
    size_t Formatted;  // rows given new boundaries, from the first
    bool Changes;
  };
  for (const TCase& c : {TCase{5000, 2, true}, TCase{0, 2, false}, TCase{5000, 1, false}}) {
    SCOPED_TRACE(testing::Message() << c.Share << " " << c.Formatted);
    auto doc = MakeDoc({"before"});
    std::vector<TTableRow*> rows;
    rows.push_back(AppendRow(*doc, {1000, 2000, 3000}, {"a", "b", "c"}));
    rows.push_back(AppendRow(*doc, {1000, 2000, 3000}, {"d", "e", "f"}));
    AppendPlain(*doc, "after");
    for (TTableRow* row : rows) row->PreferredWidth = c.Share;
    doc->Paginate(0, TDoc::kPaginateAll);
    const int32_t width = rows[0]->LaidOutWidth;
    ASSERT_GT(width, 3000);
    const int32_t left = rows[0]->LeftEdge;
    const int32_t last = rows[0]->Cells[2].RightBoundary;
    Caret(*doc, 1);
    // Every boundary halfway towards the left edge: half as wide.
    TRowFormatRecord record;
    record.TablePar = 1;
    for (size_t r = 0; r < c.Formatted; ++r) {
      record.Rows.push_back(rows[r]);
      TTableRowFormat format = *rows[r];
      for (int32_t k = 0; k < 3; ++k) format.Cells[k].RightBoundary = left + (format.Cells[k].RightBoundary - left) / 2;
      record.Formats.push_back(format);
    }
    TFormatRowsArgs args;
    args.Record = &record;
    ExecuteCommand(*doc, args);
    ASSERT_TRUE(CanUndo(*doc));
    const int32_t expected = c.Changes ? MulDiv((last - left) / 2, 5000, width) : c.Share;
    if (c.Changes) {
      EXPECT_NEAR(expected, 2500, 3) << "the table filled the width before";
    }
    for (const TTableRow* row : rows) EXPECT_NEAR(row->PreferredWidth, expected, 2);
    Undo(*doc);
    for (const TTableRow* row : rows) EXPECT_EQ(row->PreferredWidth, c.Share);
    Redo(*doc);
    for (const TTableRow* row : rows) EXPECT_NEAR(row->PreferredWidth, expected, 2);
  }
}

}  // namespace
