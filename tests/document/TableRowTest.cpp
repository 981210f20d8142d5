/*
 * Checks table rows at two levels: free-standing row and cell records, and rows embedded in a
 * document's paragraphs. The first tests build rows by hand and check how nearby cell boundaries
 * are matched, counted and merged, then the defaults and format copying. The later ones share a
 * fixture and ask the document for the cell, row or table around a paragraph index. Those lookups
 * depend on where cell-end and row-end records stand, and table ranges are kept in an index that
 * must be emptied when paragraphs or rows change.
 */
#include <gtest/gtest.h>

#include "DocTestSupport.h"
#include "document/TableRow.h"

using namespace doctest;

namespace {

// Keeps the order of the list, so an expectation built on this checks the ascending order of
// positions as well as the counts.
std::vector<std::pair<int32_t, int32_t>> Pairs(const std::vector<TColumnBoundary>& list) {
  std::vector<std::pair<int32_t, int32_t>> pairs;
  for (const auto& b : list) pairs.emplace_back(b.Position, b.Count);
  return pairs;
}

TEST(CellBoundaries, ThreeTwipsAreOneBoundary) {
  EXPECT_TRUE(CellBoundariesMatch(1000, 1003));
  EXPECT_TRUE(CellBoundariesMatch(1003, 1000));
  EXPECT_FALSE(CellBoundariesMatch(1000, 1004));
  // The true difference does not fit in 32 bits. A subtraction that wrapped around would give 1 or
  // -1, which would pass as a match within three twips.
  EXPECT_FALSE(CellBoundariesMatch(INT32_MIN, INT32_MAX));
  EXPECT_EQ(CellBoundaryDelta(1003, 1000), 0);
  EXPECT_EQ(CellBoundaryDelta(1010, 1000), 10);
  EXPECT_EQ(MatchCellBoundary(1001, {999, 1500, 1003}), 1003);  // the last match
  // With no boundary within three twips, the position comes back unchanged.
  EXPECT_EQ(MatchCellBoundary(1200, {999, 1500}), 1200);
}

TEST(CellBoundaries, ColumnBoundariesMergeNeighboursByCount) {
  TTableRow a, b, c;
  a.CellCount = b.CellCount = 3;
  const int32_t boundsA[] = {1000, 2000, 3000}, boundsB[] = {1002, 2000, 3003};
  for (int k = 0; k < 3; ++k) {
    a.Cells[k].RightBoundary = boundsA[k];
    b.Cells[k].RightBoundary = boundsB[k];
  }
  // Each row also contributes its left edge, 0 here, which is why the expected lists start with a
  // count of 2 at position 0.
  std::vector<TTableRow*> rows = {&a, &b};
  using P = std::vector<std::pair<int32_t, int32_t>>;
  EXPECT_EQ(Pairs(CollectColumnBoundaries(rows, false)),
            (P{{0, 2}, {1000, 1}, {1002, 1}, {2000, 2}, {3000, 1}, {3003, 1}}));
  // Ties remove the upper value.
  EXPECT_EQ(Pairs(CollectColumnBoundaries(rows, true)), (P{{0, 2}, {1000, 1}, {2000, 2}, {3000, 1}}));

  // With this row 1002 counts 2 against 1 for 1000, so the lower value is dropped this time. The
  // survivor keeps its own count; the count of the removed one is not added to it.
  c.CellCount = 1;
  c.Cells[0].RightBoundary = 1002;
  rows.push_back(&c);  // 1002 is now the more common one
  EXPECT_EQ(Pairs(CollectColumnBoundaries(rows, true)), (P{{0, 3}, {1002, 2}, {2000, 2}, {3000, 1}}));

  // After a merge the examination goes on two positions lower.
  TTableRow chain;
  // The list is examined from the top: 1004 ties with 1002 and is removed, then the step of two
  // skips the pair 1000 and 1002. Both stay, although they are only two twips apart.
  chain.CellCount = 3;
  chain.Cells[0].RightBoundary = 1000;
  chain.Cells[1].RightBoundary = 1002;
  chain.Cells[2].RightBoundary = 1004;
  chain.LeftEdge = 500;
  EXPECT_EQ(Pairs(CollectColumnBoundaries({&chain}, true)), (P{{500, 1}, {1000, 1}, {1002, 1}}));
}

TEST(CellBoundaries, UnsetBoundariesAndDamagedCountsAreSkipped) {
  TTableRow row;
  row.CellCount = 200;  // read from a damaged file
  // Sets every right boundary to kUndefined, so only the one assigned below may be collected.
  for (TTableCell& cell : row.Cells) cell.InitForReader();
  row.Cells[0].RightBoundary = 700;
  using P = std::vector<std::pair<int32_t, int32_t>>;
  EXPECT_EQ(Pairs(CollectColumnBoundaries({&row}, true)), (P{{0, 1}, {700, 1}}));
  EXPECT_EQ(row.UsedCells(), kMaxTableCells);
  // A cell's left side is the right boundary of the cell before it. In a row without cells, as
  // below, the answer is the row's left edge.
  EXPECT_EQ(row.CellLeft(1), 700);
  TTableRow empty;
  EXPECT_EQ(empty.CellLeft(5), 0);
}

TEST(TableCells, ReaderAndInsertionDefaults) {
  TTableCell cell;
  cell.InitForInsertion();
  for (const TTableBorder& border : cell.Borders) {
    EXPECT_EQ(border.Width, 10);
    EXPECT_EQ(border.Style, 1);
    EXPECT_EQ(border.Color, static_cast<int32_t>(kAutoColor));
  }
  EXPECT_EQ(cell.Margins[0], kUndefined);
  cell.InitForReader();
  EXPECT_EQ(cell.RightBoundary, kUndefined);
  EXPECT_EQ(cell.Borders[2].Style, 0);
  EXPECT_EQ(cell.Background, static_cast<int32_t>(kAutoColor));
  EXPECT_EQ(cell.PatternColor, kUndefined);
  EXPECT_EQ(cell.EditMark, 1);
  TTableRow row;
  EXPECT_EQ(row.CellMargins[0], 108);
  EXPECT_EQ(row.CellMargins[1], 0);
}

// The handle identifies one row record and is what a row-end paragraph stores, so a copy that took
// it over would make two records claim the same identity.
TEST(TableCells, CopyingAFormatLeavesTheLayoutStateOfTheRow) {
  TTableRow a, b;
  a.CellCount = 2;
  a.RowHeight = -400;
  a.RowNumber = 7;
  a.Handle = 99;
  b.AssignFormat(a);
  EXPECT_EQ(b.CellCount, 2);
  EXPECT_EQ(b.RowHeight, -400);
  EXPECT_EQ(b.RowNumber, 0);
  EXPECT_EQ(b.Handle, 0u);
}

// Main text: a title paragraph, then a 3 x 2 table (rows at paragraphs 1-4 and 5-8), then a
// closing paragraph.
class TablesTest : public testing::Test {
protected:
  void SetUp() override {
    Doc.ParAt(0)->AppendText("title");
    Doc.ParAt(0)->AppendRecord(rcSpecialChar, ccParMark);
    Row1 = AppendTableRow(Doc, stMain, {2000, 4000, 6000});
    // 2002 lies within three twips of 2000 and merges with it, while 6500 stays apart from 6000.
    // The column boundary test below relies on both.
    Row2 = AppendTableRow(Doc, stMain, {2002, 4000, 6500});
    TextPar(Doc, stMain, "after");
  }
  TDoc Doc{true};
  TTableRow* Row1 = nullptr;
  TTableRow* Row2 = nullptr;
};

TEST_F(TablesTest, CellsAndRowsAreFoundFromAnyParagraph) {
  EXPECT_FALSE(Doc.IsRowEndPar(3));
  EXPECT_TRUE(Doc.IsRowEndPar(4));
  // The row-end paragraph counts as one position past the last cell, so a row of three cells gives
  // index 3 there.
  const int32_t cellIndexes[] = {0, 1, 2, 3, 0, 1, 2, 3};
  for (int32_t p = 1; p <= 8; ++p) {
    EXPECT_EQ(Doc.GetCellIndex(p), cellIndexes[p - 1]) << p;
    EXPECT_EQ(Doc.GetTableRow(p), p <= 4 ? Row1 : Row2) << p;
  }
  int32_t left = 0, right = 0;
  Doc.GetCellExtent(2, left, right);
  EXPECT_EQ(left, 2000);
  EXPECT_EQ(right, 4000);
  // A row end has no extent of its own, so both sides are set to kNoCellExtent.
  Doc.GetCellExtent(4, left, right);
  EXPECT_EQ(left, kNoCellExtent);
  EXPECT_EQ(right, kNoCellExtent);

  const TDocRange cell = Doc.GetCellRange(6);
  EXPECT_EQ(cell.Start.Par, 6);
  EXPECT_EQ(cell.End.Par, 6);
  EXPECT_EQ(cell.End.Char, 3);
  // Counts cells forward from the cell at paragraph 5: two steps reach paragraph 7, three reach
  // the row end.
  EXPECT_EQ(Doc.GetCellRangeAfter(5, 2).Start.Par, 7);
  EXPECT_EQ(Doc.GetCellRangeAfter(5, 3).Start.Par, 8);  // the row end
  const TDocRange row = Doc.GetRowRange(6);
  EXPECT_EQ(row.Start.Par, 5);
  EXPECT_EQ(row.End.Par, 8);
  EXPECT_EQ(Doc.GetTableRow(9), nullptr);
}

TEST_F(TablesTest, ACellOfSeveralParagraphs) {
  // The new paragraph closes with a paragraph mark instead of a cell end, so the cell runs on into
  // the old paragraph 2, now 3. Cell indexes count cells, not paragraphs, so both report 1.
  TPar* extra = Doc.InsertPar(2, stMain, TableCellParFormat);  // joins the second cell of row 1
  extra->AppendText("more");
  extra->AppendRecord(rcSpecialChar, ccParMark);
  const TDocRange cell = Doc.GetCellRange(2);
  EXPECT_EQ(cell.Start.Par, 2);
  EXPECT_EQ(cell.End.Par, 3);
  EXPECT_EQ(Doc.GetCellRange(3).Start.Par, 2);
  EXPECT_EQ(Doc.GetCellIndex(2), 1);
  EXPECT_EQ(Doc.GetCellIndex(3), 1);
}

TEST_F(TablesTest, TheIndexCachesTablesUntilParagraphsChange) {
  std::vector<TTableRow*> rows;
  const TDocRange range = Doc.GetTableRows(6, rows);
  EXPECT_EQ(range.Start.Par, 1);
  EXPECT_EQ(range.End.Par, 8);
  EXPECT_EQ(range.End.Char, 1);
  EXPECT_EQ(rows, (std::vector<TTableRow*>{Row1, Row2}));
  EXPECT_EQ(Doc.TableIndexSize(), 1);
  Doc.GetTableRange(2);
  EXPECT_EQ(Doc.TableIndexSize(), 1);  // found in the index
  // The caret stands in the first row only, yet the rows of the whole table are returned.
  Doc.Edit.Caret = TDocPos{3, 0};
  rows.clear();
  Doc.GetSelectedTableRows(rows);
  EXPECT_EQ(rows.size(), 2u);
  using P = std::vector<std::pair<int32_t, int32_t>>;
  EXPECT_EQ(Pairs(Doc.GetColumnBoundaries(3, nullptr, true)), (P{{0, 2}, {2000, 1}, {4000, 2}, {6000, 1}, {6500, 1}}));

  // The paragraph is added behind the table and leaves its range as it was, but the index is still
  // emptied.
  TextPar(Doc, stMain, "more");
  EXPECT_EQ(Doc.TableIndexSize(), 0);
}

// Tables looked up in any order are each found once and then from the index, with their
// own rows, whichever was looked up last.
TEST_F(TablesTest, ManyTablesAreFoundInTheIndexInAnyOrder) {
  std::vector<TTableRow*> rows{Row1};
  std::vector<int32_t> starts{1};
  for (int32_t t = 0; t < 5; ++t) {
    starts.push_back(Doc.ParCount());
    // A row of one cell takes two paragraphs, the cell and the row end. The plain paragraph after
    // it keeps the next row from joining the same table.
    rows.push_back(AppendTableRow(Doc, stMain, {1000 + t}));
    TextPar(Doc, stMain, "between");
  }
  // Tables 5 and 0 are asked for twice, so eight lookups must leave six entries.
  const int32_t order[] = {3, 5, 0, 4, 1, 2, 5, 0};
  for (const int32_t t : order) {
    std::vector<TTableRow*> found;
    // Starts one paragraph into the table, so the start has to be found by walking back.
    const TDocRange range = Doc.GetTableRows(starts[static_cast<size_t>(t)] + 1, found);
    EXPECT_EQ(range.Start.Par, starts[static_cast<size_t>(t)]) << t;
    ASSERT_FALSE(found.empty()) << t;
    EXPECT_EQ(found.front(), rows[static_cast<size_t>(t)]) << t;
    EXPECT_EQ(found.size(), t == 0 ? 2u : 1u) << t;
  }
  EXPECT_EQ(Doc.TableIndexSize(), 6);
  EXPECT_EQ(Doc.GetTableRange(starts[2]).End.Par, starts[2] + 1);
  EXPECT_EQ(Doc.TableIndexSize(), 6);
}

TEST_F(TablesTest, TablesEndAtStoryBoundariesAndPlainParagraphs) {
  // A table that starts its story: the walk back never enters the main text's table.
  TTableRow* noteRow = AppendTableRow(Doc, stFootnotes, {1000});
  const int32_t noteStart = Doc.StoryStart(stFootnotes);
  const TDocRange range = Doc.GetTableRange(noteStart);
  EXPECT_EQ(range.Start.Par, noteStart);
  EXPECT_EQ(range.End.Par, noteStart + 1);
  EXPECT_EQ(Doc.GetCellRange(noteStart).Start.Par, noteStart);
  EXPECT_EQ(Doc.GetTableRow(noteStart), noteRow);

  // Removing the plain paragraph between two tables makes them one.
  TTableRow* third = AppendTableRow(Doc, stMain, {3000});
  (void)third;
  EXPECT_EQ(Doc.GetTableRange(1).End.Par, 8);
  const int32_t plain = 9;
  // The third row stood at paragraphs 10 and 11 and moves down to 9 and 10, directly behind the
  // second row, so the joined table ends at 10.
  ASSERT_TRUE(Doc.DeletePars(plain, 1));
  EXPECT_EQ(Doc.GetTableRange(1).End.Par, 10);
}

TEST_F(TablesTest, DamagedTablesEndTheWalks) {
  // A cell paragraph without its row end, then plain text: no row record is found.
  TPar* stray = Doc.AppendPar(stMain, TableCellParFormat);
  stray->AppendText("x");
  stray->AppendRecord(rcCellEnd, 0);
  TextPar(Doc, stMain, "plain");
  EXPECT_EQ(Doc.GetTableRow(stray->Index), nullptr);
  int32_t left = 0, right = 0;
  Doc.GetCellExtent(stray->Index, left, right);
  EXPECT_EQ(left, kNoCellExtent);

  // A row end whose handle belongs to another document resolves to nothing.
  TDoc other(true);
  TTableRow* foreign = other.NewTableRow();
  TPar* end = Doc.AppendPar(stMain, TableCellParFormat);
  end->AppendRecord(rcRowEnd, static_cast<int32_t>(foreign->Handle));
  // Only the presence of the row-end record counts here; the handle is resolved when the row
  // itself is asked for.
  EXPECT_TRUE(Doc.IsRowEndPar(end->Index));
  EXPECT_EQ(Doc.GetTableRow(end->Index), nullptr);
}

TEST_F(TablesTest, DeletingARowRecordClearsLinksAndTheIndex) {
  Row1->NextRow = Row2;
  Row2->PrevRow = Row1;
  // Fills the index first, so that finding it empty afterwards shows the deletion emptied it.
  Doc.GetTableRange(1);
  // Read before the deletion, because the record must not be used afterwards.
  const uint32_t handle = Row1->Handle;
  Doc.DeleteTableRow(Row1);
  EXPECT_EQ(Row2->PrevRow, nullptr);
  EXPECT_EQ(Doc.TableIndexSize(), 0);
  EXPECT_EQ(TableRowFromHandle(handle), nullptr);
  // The paragraphs of the row are still there, but the handle in their row end no longer leads to
  // a record.
  EXPECT_EQ(Doc.GetTableRow(1), nullptr);
}

}  // namespace
