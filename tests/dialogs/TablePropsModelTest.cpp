// The "Table Properties" dialog's model on small tables: the row and column labels and steps,
// the deferred width edits, the table scaled about its left edge, cell widths given back by the
// neighbouring cells, and the Borders and Shading pages (neighbours, bands, presets, the row
// colour moved into the cells).
#include <gtest/gtest.h>

#include "core/MeasureUnits.h"
#include "dialogs/TableBordersModel.h"
#include "dialogs/TablePropsModel.h"
#include "editing/TableTestSupport.h"

namespace {

using namespace tabletest;

// Runs the table properties model and the borders model over small tables and compares the row
// formats they produce. Open reads the table at the caret into copies, so the caret and any preset
// row values must be in place before it; the models then change the copies, and the document's
// rows serve as the originals. The pages look at the document's current selection each time, so a
// test may move the caret after Open. A typed width waits until ApplyPendingWidth or another
// change. In the border arrays the sides are 0 left, 1 top, 2 right and 3 bottom.
class TablePropsModelTest : public TableTest {
protected:
  // The dialog's model over the table holding the caret, 100 % being referenceWidth twips.
  std::unique_ptr<TTablePropsModel> Open(TDoc& doc, int32_t referenceWidth) {
    // rows points at the document's own rows, while copies holds the formats that the model will
    // edit.
    std::vector<TTableRow*> rows;
    std::vector<TTableRowFormat> copies;
    EXPECT_TRUE(TTablePropsModel::ReadTable(doc, rows, copies));
    return std::make_unique<TTablePropsModel>(doc, rows, copies, referenceWidth);
  }

  static std::vector<TTableRow*> DocRows(TDoc& doc) {
    std::vector<TTableRow*> rows;
    // The table is looked up from paragraph 1, so the document needs one there; the tests that
    // build their own table put a single plain paragraph in front of it.
    doc.GetTableRows(1, rows);
    return rows;
  }

  // Every border of every cell of the document's table set to the style.
  static void SetAllBorders(TDoc& doc, int32_t style) {
    // This changes the document and not a model's copies, so it has to run before Open.
    for (TTableRow* row : DocRows(doc))
      for (int32_t c = 0; c < row->CellCount; ++c)
        for (TTableBorder& border : row->Cells[c].Borders) border.Style = style;
  }

  // A cell stores the position of its right edge, not its width. Boundaries 3000, 6000, 9000 with
  // the left edge at 0 give three widths of 3000.
  static std::vector<int32_t> Widths(const TTableRowFormat& row) {
    std::vector<int32_t> widths;
    for (int32_t c = 0; c < row.CellCount; ++c)
      widths.push_back(row.Cells[c].RightBoundary - TTablePropsModel::CellLeft(row, c));
    return widths;
  }
};

// Adjacent rows are named as a range and separate ones by their number. The header box needs a
// selection that includes the first row or follows directly on header rows.
TEST_F(TablePropsModelTest, RowLabelsAndTheHeaderRowBox) {
  struct Case {
    const char* Name;
    int32_t Rows;
    std::vector<int32_t> Selected;  // rows whose first cell is selected; empty: caret in row 0
    std::vector<int32_t> HeaderRows;
    const char* Label;
    bool ButtonsEnabled;
    bool HeaderEnabled;
  };
  // The step buttons are off for a one-row table because there is no other row to go to.
  const std::vector<Case> cases = {
      {"one-row table", 1, {}, {}, "Row 1", false, true},
      {"rows 2 and 4", 5, {1, 3}, {}, "2 rows", true, false},
      {"rows 2 to 3 under no header", 5, {1, 2}, {}, "Rows 2-3", true, false},
      {"rows 2 to 3 under a header row", 5, {1, 2}, {0}, "Rows 2-3", true, true},
      {"the first row", 3, {0}, {}, "Row 1", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto doc = TableDoc(c.Rows, 2);
    // The flag is set in the document before Open, so that the copies contain it.
    for (int32_t r : c.HeaderRows) DocRows(*doc)[static_cast<size_t>(r)]->HeaderRow = 1;
    if (c.Selected.empty()) {
      Caret(*doc, CellPar(2, 0, 0));
    } else {
      std::vector<int32_t> pars;
      // One selected cell is enough for its whole row to count on the row page.
      for (int32_t r : c.Selected) pars.push_back(CellPar(2, r, 0));
      SelectCells(*doc, pars);
    }
    auto model = Open(*doc, 2000);
    const TRowPageView view = model->RowPage();
    EXPECT_EQ(view.Label, c.Label);
    EXPECT_EQ(view.ButtonsEnabled, c.ButtonsEnabled);
    EXPECT_EQ(view.HeaderRowEnabled, c.HeaderEnabled);
  }
}

TEST_F(TablePropsModelTest, RowAndColumnStepsWrapAround) {
  auto doc = TableDoc(3, 3);
  Caret(*doc, CellPar(3, 2, 1));
  auto model = Open(*doc, 3000);
  // The caret is in the last of three rows, so a step forward wraps to row 0, and the step back
  // returns to row 2.
  model->StepRow(true);
  EXPECT_EQ(model->CurrentRows(), std::vector<int32_t>{0});
  EXPECT_EQ(model->RowPage().Label, "Row 1");
  // A step also moves the selection in the document, to the whole of the new current row.
  EXPECT_TRUE(SameRange(*doc->Edit.Selection.FirstRange(), model->RowRange(0)));
  model->StepRow(false);
  EXPECT_EQ(model->CurrentRows(), std::vector<int32_t>{2});

  // The caret is moved behind the model's back, and the column page still follows, since it reads
  // the selection afresh.
  Caret(*doc, CellPar(3, 1, 2));
  EXPECT_EQ(model->ColumnPage().Label, "Column 3");
  model->StepColumn(true);
  EXPECT_EQ(model->ColumnPage().Label, "Column 1");
  // The whole first column is selected: its cell in every row.
  std::vector<TCellRef> selected = model->TargetCells(false, false);
  EXPECT_EQ(selected, (std::vector<TCellRef>{{0, 0}, {1, 0}, {2, 0}}));
  model->StepColumn(false);
  EXPECT_EQ(model->ColumnPage().Label, "Column 3");
}

TEST_F(TablePropsModelTest, TableWidthScalesAboutTheLeftEdgeRoundingHalvesToEven) {
  // Two rows with ragged edges: offsets of odd twips halve to .5 and round to the even twip.
  auto doc = MakeDoc({"before"});
  AppendRow(*doc, {1001, 2003, 3000}, {"a", "b", "c"});
  TTableRow* second = AppendRow(*doc, {1007, 2005, 2999}, {"d", "e", "f"});
  // Only this row starts off zero, which shows that the left edge is scaled along with the cell
  // boundaries.
  second->LeftEdge = 5;
  AppendPlain(*doc, "after");
  // 5000 stands for 100 %, fifty to the percent, while the page counts in tenths of a percent and
  // shows 1000.
  for (TTableRow* row : DocRows(*doc)) row->PreferredWidth = 5000;
  Caret(*doc, 1);
  auto model = Open(*doc, 3000);
  TTablePageView page = model->TablePage();
  ASSERT_TRUE(page.Width.Percent);
  EXPECT_EQ(page.Width.Value, 1000);  // 100.0 %

  // 500 tenths are 50 %, that is 1500 of the 3000 reference twips, so every position is halved.
  model->EditWidth(TWidthEdit::Table, 500);
  EXPECT_EQ(model->Copies()[0].Cells[0].RightBoundary, 1001) << "a typed width waits";
  model->ApplyPendingWidth();
  const TTableRowFormat& a = model->Copies()[0];
  const TTableRowFormat& b = model->Copies()[1];
  EXPECT_EQ(a.LeftEdge, 0);
  // Rounding is to the even neighbour: 500.5 goes down to 500, while 503.5 in the second row goes
  // up to 504.
  EXPECT_EQ(a.Cells[0].RightBoundary, 500);   // 500.5
  EXPECT_EQ(a.Cells[1].RightBoundary, 1002);  // 1001.5
  EXPECT_EQ(a.Cells[2].RightBoundary, 1500);
  EXPECT_EQ(b.LeftEdge, 2);                   // 2.5
  // Positions are scaled, not widths. The first cell of this row ends up 504 - 2 = 502 wide, and
  // each edge is rounded once, so errors do not add up along the row.
  EXPECT_EQ(b.Cells[0].RightBoundary, 504);   // 503.5
  EXPECT_EQ(b.Cells[1].RightBoundary, 1002);  // 1002.5
  EXPECT_EQ(b.Cells[2].RightBoundary, 1500);  // 1499.5
  // The preferred width follows the edit in both rows, 500 tenths being 2500 fiftieths.
  EXPECT_EQ(a.PreferredWidth, 2500);
  EXPECT_EQ(b.PreferredWidth, 2500);
  EXPECT_EQ(model->TablePage().Width.Value, 500);
}

TEST_F(TablePropsModelTest, RowsOfDifferentWidthKindsShowTheFirstRowsKind) {
  struct Case {
    int32_t First, Second;  // preferred widths
    bool Percent;
  };
  // A preferred width of 0 means none is set. The first case therefore shows a measured width
  // although its second row has a percentage.
  for (const Case& c : {Case{0, 5000, false}, Case{2500, 0, true}}) {
    SCOPED_TRACE(std::to_string(c.First) + "/" + std::to_string(c.Second));
    auto doc = TableDoc(2, 2);
    DocRows(*doc)[0]->PreferredWidth = c.First;
    DocRows(*doc)[1]->PreferredWidth = c.Second;
    // The caret is in the second row, so the result shows that the first row decides and not the
    // current one.
    Caret(*doc, CellPar(2, 1, 0));
    auto model = Open(*doc, 4000);
    const TWidthView view = model->TablePage().Width;
    EXPECT_EQ(view.Percent, c.Percent);
    // 2500 fiftieths are 50 %, shown as 500 tenths. In the other case the width is that of two
    // columns of 1000 twips.
    EXPECT_EQ(view.Value, c.Percent ? 500 : TwipsToMeasurement(2000));
  }
}

TEST_F(TablePropsModelTest, PendingWidthIsAppliedBeforeAnotherChange) {
  auto doc = TableDoc(2, 3);
  Caret(*doc, CellPar(3, 0, 0));
  auto model = Open(*doc, 9000);
  ASSERT_FALSE(model->TablePage().Width.Percent);
  model->EditWidth(TWidthEdit::Table, TwipsToMeasurement(1500));
  // A second edit of the same width replaces the first one, so 1500 is never applied on the way to
  // 6000.
  model->EditWidth(TWidthEdit::Table, TwipsToMeasurement(6000));  // typing on: still pending
  EXPECT_EQ(model->PendingWidth(), TWidthEdit::Table);
  EXPECT_EQ(model->TableWidth(), 3000);
  // A change of another kind applies the waiting width first, and then sets the alignment on every
  // row.
  model->SetAlignment(1);
  EXPECT_EQ(model->PendingWidth(), TWidthEdit::None);
  // The width goes from twips to the measuring unit and back, and the boundaries are rounded, so a
  // few twips of difference are allowed.
  EXPECT_NEAR(model->TableWidth(), 6000, 3);
  EXPECT_EQ(model->Copies()[1].Alignment, 1);

  // Another width edit applies the first before it waits in its turn.
  model->EditWidth(TWidthEdit::Table, TwipsToMeasurement(3000));
  // One width can wait at a time: the table's width is applied here and the cell's takes its
  // place.
  model->EditWidth(TWidthEdit::Cell, TwipsToMeasurement(720));
  EXPECT_NEAR(model->TableWidth(), 3000, 3);
  EXPECT_EQ(model->PendingWidth(), TWidthEdit::Cell);
}

TEST_F(TablePropsModelTest, PercentCellWidthIsGivenBackByTheNeighbours) {
  struct Case {
    const char* Name;
    int32_t Cell;
    int32_t Tenths;  // of a percent of the table's width
    std::vector<int32_t> Widths;
  };
  // The total stays 9000 in every case. For 80 % the cell needs 7200, which is 4200 more: the next
  // cell can give 3000 - 180 = 2820 and the previous one gives the other 1380, leaving 1620.
  const std::vector<Case> cases = {
      {"middle cell to 50 %: the next cell gives", 1, 500, {3000, 4500, 1500}},
      {"middle cell to 80 %: the next down to 180, then the previous", 1, 800, {1620, 7200, 180}},
      {"first cell to 50 %", 0, 500, {4500, 1500, 3000}},
      {"last cell to 50 %: the previous gives", 2, 500, {3000, 1500, 4500}},
      {"middle cell to 20 %: the next cell takes the rest", 1, 200, {3000, 1800, 4200}},
      {"no cell below 180: the total is limited", 1, 1000, {180, 8640, 180}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto doc = MakeDoc({"before"});
    AppendRow(*doc, {3000, 6000, 9000}, {"a", "b", "c"});
    AppendPlain(*doc, "after");
    // The relative width makes the cell page show percent; without it the edit would be taken as a
    // measured width.
    for (int32_t k = 0; k < 3; ++k) DocRows(*doc)[0]->Cells[k].RelativeWidth = 1;
    // Paragraph 0 is the plain one before the table, so the cells are paragraphs 1 to 3.
    Caret(*doc, 1 + c.Cell);
    auto model = Open(*doc, 9000);
    ASSERT_TRUE(model->CellPage().Width.Percent);
    model->EditWidth(TWidthEdit::Cell, c.Tenths);
    model->ApplyPendingWidth();
    EXPECT_EQ(Widths(model->Copies()[0]), c.Widths);
  }
}

TEST_F(TablePropsModelTest, UnitCellWidthMovesTheBoundariesAfterIt) {
  auto doc = TableDoc(2, 3);
  Caret(*doc, CellPar(3, 1, 1));
  auto model = Open(*doc, 9000);
  const TWidthView view = model->CellPage().Width;
  ASSERT_FALSE(view.Percent);
  EXPECT_EQ(view.Value, TwipsToMeasurement(1000));
  const int32_t value = TwipsToMeasurement(1440);
  model->EditWidth(TWidthEdit::Cell, value);
  model->ApplyPendingWidth();
  // The expected width takes the same trip through the measuring unit as the edit, which need not
  // return exactly 1440.
  const int32_t width = MeasurementToTwips(value);
  // A measured width does not take room from the neighbours as a percentage does: the next cell
  // keeps its 1000 and the row grows.
  EXPECT_EQ(Widths(model->Copies()[1]), (std::vector<int32_t>{1000, width, 1000}));
  EXPECT_EQ(Widths(model->Copies()[0]), (std::vector<int32_t>{1000, 1000, 1000})) << "the other row keeps its cells";
  // Cells of different widths: the edit is emptied.
  SelectCells(*doc, {CellPar(3, 0, 1), CellPar(3, 1, 1)});
  EXPECT_TRUE(model->CellPage().Width.Empty);
}

TEST_F(TablePropsModelTest, RowChecksKeepOrRestoreTheDocumentRows) {
  auto doc = TableDoc(2, 2);
  // Row 0 gets a height and row 1 has none, so the two selected rows disagree and the box starts
  // grey.
  DocRows(*doc)[0]->RowHeight = -500;
  SelectCells(*doc, {CellPar(2, 0, 0), CellPar(2, 1, 0)});
  auto model = Open(*doc, 2000);
  TRowPageView view = model->RowPage();
  EXPECT_EQ(view.Height, thGrey);
  EXPECT_TRUE(view.HeightAllowGrey);
  model->SetRowHeightState(thUnchecked);
  EXPECT_EQ(model->RowPage().Height, thUnchecked);
  model->SetRowHeightState(thChecked);
  view = model->RowPage();
  EXPECT_EQ(view.Height, thChecked) << "a checked box keeps a height to show";
  EXPECT_TRUE(view.HeightEnabled);
  model->SetRowHeight(TwipsToMeasurement(720), true);
  // An exact height, asked for by the second argument, is stored as a negative number.
  EXPECT_EQ(model->Copies()[0].RowHeight, -MeasurementToTwips(TwipsToMeasurement(720)));
  // Grey brings back each row's own value from the document, -500 and 0, not one common height.
  model->SetRowHeightState(thGrey);
  EXPECT_EQ(model->Copies()[0].RowHeight, -500);
  EXPECT_EQ(model->Copies()[1].RowHeight, 0);

  model->SetCantSplit(thUnchecked);
  // The box says the opposite of the field: clearing it sets CantSplit to 1.
  EXPECT_EQ(model->Copies()[1].CantSplit, 1);
  EXPECT_EQ(model->RowPage().CantSplit, thUnchecked);
}

TEST_F(TablePropsModelTest, CellMarginsSameAsTheTable) {
  auto doc = TableDoc(1, 2);
  Caret(*doc, CellPar(2, 0, 1));
  auto model = Open(*doc, 2000);
  // Neither cell has margins of its own at first, which is what the checked box reports.
  EXPECT_EQ(model->CellPage().SameAsTable, thChecked);
  model->SetSameAsTable(false);
  TCellPageView view = model->CellPage();
  EXPECT_EQ(view.SameAsTable, thUnchecked);
  ASSERT_TRUE(view.Margins[0].has_value());
  // Unchecking gives the cell margins of its own to start from, so that the edits have numbers to
  // show.
  EXPECT_EQ(*view.Margins[0], 108);
  model->SetCellMargin(2, TwipsToMeasurement(200));
  EXPECT_EQ(model->Copies()[0].Cells[1].Margins[2], MeasurementToTwips(TwipsToMeasurement(200)));
  // An undefined margin means that the cell has none of its own and goes by the table.
  EXPECT_EQ(model->Copies()[0].Cells[0].Margins[2], kUndefined) << "the other cell is not touched";
  SelectCells(*doc, {CellPar(2, 0, 0), CellPar(2, 0, 1)});
  // One selected cell has its own margins and the other does not, hence the grey box.
  EXPECT_EQ(model->CellPage().SameAsTable, thGrey);
}

// ---- Borders and Shading ---------------------------------------------------------------------

TEST_F(TablePropsModelTest, SingleCellSampleHasNoInsideBandsNorInsidePresets) {
  auto doc = TableDoc(3, 3);
  Caret(*doc, CellPar(3, 1, 1));
  auto model = Open(*doc, 3000);
  TTableBordersModel borders(*model);
  // Scope 0 is the current cell or the selected cells and scope 1 the whole table.
  EXPECT_EQ(borders.BorderScope, 0);
  EXPECT_EQ(borders.SampleRows(), 1);
  EXPECT_EQ(borders.SampleColumns(), 1);
  EXPECT_EQ(borders.SampleShape(), 0);
  const auto pictures = borders.PresetPictures();
  // A picture of 0 stands for a preset that is not offered. Presets 1 and 2 treat inside and outer
  // edges differently, which makes no sense for a single cell.
  EXPECT_EQ(pictures[1], 0);
  EXPECT_EQ(pictures[2], 0);
  EXPECT_NE(pictures[0], 0);
  EXPECT_NE(pictures[3], 0);
  const THotRects rects = TTableBordersModel::HotRects({20, 20, 120, 80}, 1, 1);
  EXPECT_TRUE(rects[bcInsideHorizontal].Empty());
  EXPECT_TRUE(rects[bcInsideVertical].Empty());
  EXPECT_EQ(borders.ScopeItems().front().Text, "current cell");
}

TEST_F(TablePropsModelTest, MiddleBandOfAWholeTableSetsBothSidesOfEveryInnerEdge) {
  auto doc = TableDoc(3, 3);
  // With all borders off, any single line found later must come from the click.
  SetAllBorders(*doc, kNoBorder);
  Caret(*doc, CellPar(3, 0, 0));
  auto model = Open(*doc, 3000);
  TTableBordersModel borders(*model);
  borders.BorderScope = 1;
  // Aggregate gathers the categories for the scope just set, before Category is read.
  borders.Aggregate();
  EXPECT_EQ(borders.SampleShape(), 3);
  EXPECT_EQ(borders.Category(bcInsideHorizontal), kNoBorder);
  borders.ClickBand(bcInsideHorizontal);
  for (int32_t r = 0; r < 3; ++r)
    for (int32_t c = 0; c < 3; ++c) {
      SCOPED_TRACE("row " + std::to_string(r) + " cell " + std::to_string(c));
      const TTableCell& cell = model->CellOf({r, c});
      // An inner edge is stored twice, as the bottom of the cell above and the top of the cell
      // below. Row 0 has no inner edge at its top and row 2 none at its bottom.
      EXPECT_EQ(cell.Borders[1].Style, r > 0 ? kSingleBorder : kNoBorder);
      EXPECT_EQ(cell.Borders[3].Style, r < 2 ? kSingleBorder : kNoBorder);
      EXPECT_EQ(cell.Borders[0].Style, kNoBorder);
      EXPECT_EQ(cell.Borders[2].Style, kNoBorder);
    }
  EXPECT_EQ(borders.Category(bcInsideHorizontal), kSingleBorder);
  // A second click takes them away again.
  borders.ClickBand(bcInsideHorizontal);
  EXPECT_EQ(model->CellOf({1, 1}).Borders[1].Style, kNoBorder);
  EXPECT_EQ(model->CellOf({0, 1}).Borders[3].Style, kNoBorder);
}

TEST_F(TablePropsModelTest, SampleTableShowsTheCategories) {
  auto doc = TableDoc(3, 3);
  SetAllBorders(*doc, kNoBorder);
  // The other two cells on the left edge have no border, so the category as a whole is mixed.
  DocRows(*doc)[0]->Cells[0].Borders[0].Style = kSingleBorder;  // outer left: mixed
  Caret(*doc, CellPar(3, 0, 0));
  auto model = Open(*doc, 3000);
  TTableBordersModel borders(*model);
  borders.BorderScope = 1;
  borders.ClickBand(bcInsideHorizontal);
  TDoc sample(true);
  borders.BuildSample(sample, 4000, 375, 900);
  TTableMap map(sample, 0);
  // The sample is reduced to two rows and two columns, enough to have each outer and inside edge
  // once, whatever the size of the table.
  ASSERT_EQ(map.RowCount(), 2);
  for (int32_t r = 0; r < 2; ++r) {
    SCOPED_TRACE("sample row " + std::to_string(r));
    const TTableRow& row = *map.Rows[static_cast<size_t>(r)].Row;
    ASSERT_EQ(row.CellCount, 2);
    EXPECT_EQ(row.RowHeight, -900);
    EXPECT_EQ(row.PreferredWidth, 5000);
    // The inside line is again on both sides of the edge: the top of sample row 1 here, the bottom
    // of row 0 in the next check.
    EXPECT_EQ(row.Cells[0].Borders[1].Style, r == 1 ? kSingleBorder : kNoBorder);
    EXPECT_EQ(row.Cells[1].Borders[3].Style, r == 0 ? kSingleBorder : kNoBorder);
    EXPECT_EQ(row.Cells[0].Borders[2].Style, kNoBorder);
    // Mixed: drawn as a grey band.
    EXPECT_EQ(row.Cells[0].Borders[0].Style, kBorderMixed);
    EXPECT_EQ(row.Cells[1].Borders[2].Style, kNoBorder);
  }
  // The page of the sample gets the width passed to BuildSample, and the table fills it at 100 %.
  EXPECT_EQ(sample.SectionAt(0)->Page.Width, 4000);
}

TEST_F(TablePropsModelTest, MixedLeftBandClickAddsTheBorderEverywhere) {
  auto doc = TableDoc(3, 2);
  SetAllBorders(*doc, kNoBorder);
  // Only the middle row has a line here, so the left category is mixed.
  DocRows(*doc)[1]->Cells[0].Borders[0].Style = 5;  // another line style
  Caret(*doc, CellPar(2, 0, 0));
  auto model = Open(*doc, 2000);
  TTableBordersModel borders(*model);
  borders.BorderScope = 1;
  borders.Aggregate();
  EXPECT_EQ(borders.Category(bcOuterLeft), kBorderMixed);
  // A click on a mixed band switches it on. It fills the empty sides and also replaces the
  // differing style 5.
  borders.ClickBand(bcOuterLeft);
  for (int32_t r = 0; r < 3; ++r) EXPECT_EQ(model->CellOf({r, 0}).Borders[0].Style, kSingleBorder);
  EXPECT_EQ(borders.Category(bcOuterLeft), kSingleBorder);
  EXPECT_EQ(model->CellOf({0, 1}).Borders[0].Style, kNoBorder) << "the inside edge is not an outer left one";
}

TEST_F(TablePropsModelTest, ANeighboursBorderCountsAndGoesWithTheCells) {
  auto doc = TableDoc(1, 3);
  SetAllBorders(*doc, kNoBorder);
  // The line is stored on the right of cell 0 alone; the left side of the current cell 1 is empty,
  // yet its left edge counts as bordered.
  DocRows(*doc)[0]->Cells[0].Borders[2].Style = kSingleBorder;
  Caret(*doc, CellPar(3, 0, 1));
  auto model = Open(*doc, 3000);
  TTableBordersModel borders(*model);
  EXPECT_EQ(borders.Category(bcOuterLeft), kSingleBorder);
  EXPECT_EQ(borders.Category(bcOuterRight), kNoBorder);
  // Off: the cell's own side and the neighbour's side of the edge.
  borders.ClickBand(bcOuterLeft);
  // If the neighbour's side were left alone, the edge would go on counting as bordered after being
  // switched off.
  EXPECT_EQ(model->CellOf({0, 0}).Borders[2].Style, kNoBorder);
  EXPECT_EQ(borders.Category(bcOuterLeft), kNoBorder);
  // On: both sides again, the right edge too.
  borders.ApplyPreset(3);
  EXPECT_EQ(model->CellOf({0, 0}).Borders[2].Style, kSingleBorder);
  EXPECT_EQ(model->CellOf({0, 1}).Borders[0].Style, kSingleBorder);
  EXPECT_EQ(model->CellOf({0, 2}).Borders[0].Style, kSingleBorder);
  // Cell 2 changes on the side it shares with the current cell and keeps its far side as it was.
  EXPECT_EQ(model->CellOf({0, 2}).Borders[2].Style, kNoBorder);
}

TEST_F(TablePropsModelTest, PresetsOnABlockOfCells) {
  struct Case {
    int32_t Preset;
    int32_t Outer, Inside;  // expected styles of the block's outer and inside edges
  };
  const std::vector<Case> cases = {
      {0, kNoBorder, kNoBorder}, {1, kNoBorder, kSingleBorder}, {2, kSingleBorder, kNoBorder}, {3, kSingleBorder, kSingleBorder}};
  for (const Case& c : cases) {
    SCOPED_TRACE("preset " + std::to_string(c.Preset));
    auto doc = TableDoc(3, 3);
    // The starting style is the opposite of the expected outer one, so the outer edges must really
    // change. For presets 1 and 2 the inside edges must stay as they began.
    SetAllBorders(*doc, c.Preset == 3 || c.Preset == 2 ? kNoBorder : kSingleBorder);
    // The top-left two by two block.
    SelectCells(*doc, {CellPar(3, 0, 0), CellPar(3, 0, 1), CellPar(3, 1, 0), CellPar(3, 1, 1)});
    auto model = Open(*doc, 3000);
    TTableBordersModel borders(*model);
    EXPECT_EQ(borders.SampleShape(), 3);
    EXPECT_EQ(borders.ScopeItems().front().Text, "selected cells");
    borders.ApplyPreset(c.Preset);
    EXPECT_EQ(model->CellOf({0, 0}).Borders[0].Style, c.Outer);
    EXPECT_EQ(model->CellOf({1, 1}).Borders[3].Style, c.Outer);
    EXPECT_EQ(model->CellOf({2, 1}).Borders[1].Style, c.Outer) << "the cell below the block shares the edge";
    // These two are the sides of one inside vertical edge; the third check takes a horizontal one.
    EXPECT_EQ(model->CellOf({0, 0}).Borders[2].Style, c.Inside);
    EXPECT_EQ(model->CellOf({0, 1}).Borders[0].Style, c.Inside);
    EXPECT_EQ(model->CellOf({0, 1}).Borders[3].Style, c.Inside);
  }
}

TEST_F(TablePropsModelTest, NeighboursAcrossAVerticalMerge) {
  auto doc = TableDoc(3, 2);
  std::vector<TTableRow*> rows = DocRows(*doc);
  // Cell 0 of row 0 starts a merge that cell 0 of row 1 continues, so the two act as one tall
  // cell.
  rows[0]->Cells[0].Merged = rows[0]->Cells[0].MergeStart = 1;
  rows[1]->Cells[0].Merged = 1;
  Caret(*doc, CellPar(2, 0, 0));
  auto model = Open(*doc, 2000);
  TTableBordersModel borders(*model);
  // Continuations are left out, so (1, 0) is missing and the positions are 0 = (0,0), 1 = (0,1), 2
  // = (1,1), 3 = (2,0), 4 = (2,1).
  const std::vector<TCellRef> cells = model->TargetCells(true, false);
  ASSERT_EQ(cells, (std::vector<TCellRef>{{0, 0}, {0, 1}, {1, 1}, {2, 0}, {2, 1}}));
  // Lists is indexed by side, and its numbers are positions in cells, not columns. Each relation
  // is found from both ends: 3 lies below 0, and 0 lies above 3.
  const std::vector<TCellNeighbors> n = borders.FindNeighbors(cells);
  EXPECT_EQ(n[0].Lists[2], (std::vector<int32_t>{1, 2})) << "the merged cell meets both cells to its right";
  EXPECT_EQ(n[0].Lists[3], (std::vector<int32_t>{3})) << "and the cell below the merge";
  EXPECT_EQ(n[2].Lists[0], (std::vector<int32_t>{0}));
  EXPECT_EQ(n[3].Lists[1], (std::vector<int32_t>{0}));
  EXPECT_EQ(n[1].Lists[3], (std::vector<int32_t>{2}));
  EXPECT_EQ(n[1].Lists[0], (std::vector<int32_t>{0}));
  // With continuations the covered cell is acted on too.
  EXPECT_EQ(model->TargetCells(true, true).size(), 6u);
}

TEST_F(TablePropsModelTest, HotBandFollowsTheMouse) {
  // With two rows and two columns the inside bands cross in the middle of the rectangle, at x = 70
  // and y = 50.
  const THotRects rects = TTableBordersModel::HotRects({20, 20, 120, 80}, 2, 2);
  struct Case {
    int32_t Current, X, Y, Hot;
  };
  const std::vector<Case> cases = {
      {kNoHotBorder, 20, 50, bcOuterLeft},
      {kNoHotBorder, 70, 18, bcOuterTop},
      {kNoHotBorder, 121, 50, bcOuterRight},
      {kNoHotBorder, 70, 82, bcOuterBottom},
      {kNoHotBorder, 40, 50, bcInsideHorizontal},
      {kNoHotBorder, 70, 30, bcInsideVertical},
      {kNoHotBorder, 40, 30, kNoHotBorder},
      {kNoHotBorder, 21, 21, bcOuterLeft},                // the corner: the first band
      {bcOuterTop, 21, 21, bcOuterTop},                   // the hot band keeps it
      {bcInsideVertical, 66, 50, bcInsideVertical},       // one pixel beyond its band
      {bcInsideVertical, 65, 50, bcInsideHorizontal},     // two pixels: another band
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.X) + "," + std::to_string(c.Y));
    // The current band is passed in because the answer depends on it: at 66,50 the vertical band
    // is held by its one-pixel margin, and at 65,50 the horizontal one wins.
    EXPECT_EQ(TTableBordersModel::HotBorderAt(rects, c.Current, c.X, c.Y), c.Hot);
  }
}

TEST_F(TablePropsModelTest, ShadingMovesTheRowColourIntoUnshadedCells) {
  constexpr int32_t kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00FF00;
  auto doc = TableDoc(2, 3);
  std::vector<TTableRow*> rows = DocRows(*doc);
  // The row's colour shows through the cells without a colour of their own, here 0 and 1.
  rows[0]->Background = kRed;
  rows[0]->Cells[2].Background = kGreen;
  Caret(*doc, CellPar(3, 0, 1));
  auto model = Open(*doc, 3000);
  TTableBordersModel borders(*model);
  // The common shading reads the cell's own colour and not the row's, so the red row still gives
  // the automatic colour.
  EXPECT_EQ(borders.CommonShading(), static_cast<int32_t>(kAutoColor));
  // The row's colour is cleared, so cell 0 has to receive the red itself or it would lose its
  // colour through an edit of its neighbour.
  borders.Shade(kBlue);
  const TTableRowFormat& row = model->Copies()[0];
  EXPECT_EQ(row.Background, static_cast<int32_t>(kAutoColor));
  EXPECT_EQ(row.Cells[0].Background, kRed);
  EXPECT_EQ(row.Cells[1].Background, kBlue);
  EXPECT_EQ(row.Cells[2].Background, kGreen) << "a cell's own colour stays";
  EXPECT_EQ(model->Copies()[1].Cells[1].Background, static_cast<int32_t>(kAutoColor));
  EXPECT_EQ(borders.CommonShading(), kBlue);
  borders.ShadingScope = 1;
  // Over the whole table red, blue, green and automatic cells meet, so there is no common colour.
  EXPECT_EQ(borders.CommonShading(), kBorderMixed);
  // The document is untouched until the dialog's rows are handed over.
  EXPECT_EQ(rows[0]->Background, kRed);
}

TEST_F(TablePropsModelTest, WholeTableSelectedOffersOnlyTheWholeTable) {
  auto doc = TableDoc(2, 2);
  // The range runs from the first cell to the row end mark of the last row, so that it covers the
  // table completely.
  SelectRange(*doc, CellPar(2, 0, 0), 0, RowEndPar(2, 1), 1);
  auto model = Open(*doc, 2000);
  TTableBordersModel borders(*model);
  const std::vector<TScopeItem> items = borders.ScopeItems();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].Text, "whole table");
  // The test does not assign the scope: with the whole table selected the model moves it to 1 on
  // its own, to match the single item offered.
  EXPECT_EQ(borders.BorderScope, 1);
}

}  // namespace
