// Table layout: spreading and scaling, splitting rows, header rows, vertical merges and heights.
#include "PaginationFixture.h"

#include <algorithm>

#include "document/DocFlags.h"
#include "document/layout/TableLayout.h"
#include "document/paint/BoxPainter.h"
#include "document/paint/PaintContext.h"
#include "document/view/DocView.h"
#include "platform/RecordingCanvas.h"

namespace pagination {
namespace {

class TableLayoutTest : public PaginationTest {
protected:
  // The table boxes of a page, in order.
  static std::vector<TTableBox*> Tables(TBox* box) {
    std::vector<TTableBox*> out;
    if (box->IsTableBox()) out.push_back(static_cast<TTableBox*>(box));
    for (auto& child : box->Children)
      for (TTableBox* t : Tables(child.get())) out.push_back(t);
    return out;
  }
  static std::vector<TCellBox*> Cells(TTableBox* table, uint16_t without = bfRowEnd | bfFiller) {
    std::vector<TCellBox*> out;
    for (auto& child : table->Children)
      if (child->IsCellBox() && !(child->Flags & without)) out.push_back(static_cast<TCellBox*>(child.get()));
    return out;
  }
};

TEST_F(TableLayoutTest, ANewTableFillsTheWidthEqually) {
  Lines(1);
  TTableRow* row = Row({{"a"}, {"b"}, {"c"}}, {});
  row->PreferredWidth = 5000;
  Lines(1);
  PaginateAll();
  ASSERT_TRUE(Doc->Flag(dfLayoutComplete));
  const int32_t width = 20 * 120;  // the text width
  EXPECT_EQ(row->Cells[0].RightBoundary, width / 3);
  EXPECT_EQ(row->Cells[1].RightBoundary, 2 * width / 3);
  EXPECT_EQ(row->Cells[2].RightBoundary, width);
  EXPECT_EQ(row->LaidOutWidth, width);
  std::vector<TTableBox*> tables = Tables(Doc->PageAt(0));
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_TRUE(tables[0]->StartsHere);
  EXPECT_TRUE(tables[0]->EndsHere);
  std::vector<TCellBox*> cells = Cells(tables[0]);
  ASSERT_EQ(cells.size(), 3u);
  for (TCellBox* cell : cells) {
    EXPECT_EQ(cell->Width(), width / 3);
    EXPECT_TRUE(cell->Flags & bfCellComplete);
    EXPECT_EQ(cell->Insets.Left, 108 - 5);  // the margin less half its own border space
  }
  EXPECT_EQ(cells[0]->Rect.Left, 720);  // the table box's left inset
  // A row-end box stands after the last cell and holds the row-end mark.
  std::vector<TCellBox*> ends = Cells(tables[0], bfFiller);
  ASSERT_EQ(ends.size(), 4u);
  EXPECT_TRUE(ends[3]->Flags & bfRowEnd);
  EXPECT_EQ(ends[3]->CellIndex, -1);
  EXPECT_EQ(ends[3]->Rect.Left, cells[2]->Rect.Right);
  EXPECT_GT(ends[3]->Width(), 0);
  EXPECT_EQ(ends[3]->CountLines(0x01), 1);
  EXPECT_EQ(tables[0]->CellBounds.Right, cells[2]->Rect.Right);
}

TEST_F(TableLayoutTest, RescalingSkipsRowsWithoutWidth) {
  TTableRow* row = Doc->NewTableRow();
  row->CellCount = 2;
  row->PreferredWidth = 2500;
  row->Cells[0].RightBoundary = 0;
  row->Cells[1].RightBoundary = 0;
  RescaleTableRows({row}, 8000, false);
  EXPECT_EQ(row->Cells[0].RightBoundary, 0);
  EXPECT_EQ(row->Cells[1].RightBoundary, 0);
  EXPECT_EQ(row->LaidOutWidth, 8000);
  // With a width the same row scales to its share: half of 8000 from 2000 twips.
  row->Cells[0].RightBoundary = 1000;
  row->Cells[1].RightBoundary = 2000;
  row->ScaledWidth = 0;
  RescaleTableRows({row}, 8000, false);
  EXPECT_EQ(row->Cells[0].RightBoundary, 2000);
  EXPECT_EQ(row->Cells[1].RightBoundary, 4000);
  EXPECT_EQ(row->ScaledWidth, 4000);
  // Kept boundaries (copied content) are never scaled.
  row->ScaledWidth = 0;
  RescaleTableRows({row}, 16000, true);
  EXPECT_EQ(row->Cells[1].RightBoundary, 4000);
}

// Preparing a table scales a percent-width table to the width, except in a document that holds
// copied content; a document read from a copy of its file is no such document.
TEST_F(TableLayoutTest, OnlyCopiedContentKeepsItsTableBoundaries) {
  const struct {
    const char* name;
    int flag;  // -1: none
    int32_t right;
  } cases[] = {{"a document of its own", -1, 4000}, {"read from a copy of its file", dfTemporaryCopy, 4000},
               {"copied content", dfScratchCopy, 2000}};
  for (const auto& c : cases) {
    FreshDoc();
    if (c.flag >= 0) Doc->SetFlag(c.flag, true);
    TTableRow* row = Doc->NewTableRow();
    row->CellCount = 2;
    row->PreferredWidth = 2500;
    row->Cells[0].RightBoundary = 1000;
    row->Cells[1].RightBoundary = 2000;
    PrepareTableRows(*Doc, {row}, 8000);
    EXPECT_EQ(row->Cells[1].RightBoundary, c.right) << c.name;
  }
}

TEST_F(TableLayoutTest, ARowThatCannotSplitMovesWhole) {
  for (bool cantSplit : {false, true}) {
    FreshDoc();
    Lines(8);
    TTableRow* row = Row({{"one", "two", "three"}, {"x"}}, {1200, 2400});
    row->CantSplit = cantSplit;
    Lines(1);  // a document's text never ends inside a table
    PaginateAll();
    ASSERT_TRUE(Doc->Flag(dfLayoutComplete));
    const TPar* first = Doc->ParAt(1);  // the cell's paragraphs follow the text
    const TPar* third = Doc->ParAt(3);
    if (cantSplit) {
      EXPECT_EQ(PageOfLine(first, 0), 1);
      EXPECT_EQ(Tables(Doc->PageAt(0)).size(), 0u);
    } else {
      EXPECT_EQ(PageOfLine(first, 0), 0);
      EXPECT_EQ(PageOfLine(third, 0), 1);
      // The row continues on page 1 after its last placed line.
      ASSERT_EQ(Doc->PageCount(), 2);
      std::vector<TTableBox*> later = Tables(Doc->PageAt(1));
      ASSERT_EQ(later.size(), 1u);
      EXPECT_FALSE(later[0]->StartsHere);
      EXPECT_TRUE(later[0]->EndsHere);
    }
  }
}

// A row without cells lays out nothing, not even its row-end mark. A table that opens with one
// (a damaged row definition reads so) still goes on from where its box on the page before ended,
// instead of starting again on every page for ever.
TEST_F(TableLayoutTest, ATableOpeningWithARowWithoutCellsGoesOnOnTheNextPage) {
  for (bool cantSplit : {false, true}) {
    FreshDoc();
    Lines(1);
    Row({}, {});
    Row({{"one", "two", "three"}}, {2400});
    TTableRow* tall = Row({{"a", "b", "c", "d", "e", "f", "g", "h"}}, {2400});
    tall->CantSplit = cantSplit;
    Lines(1);
    Doc->Paginate(0, 5);
    EXPECT_TRUE(Doc->Flag(dfLayoutComplete)) << cantSplit;
    EXPECT_EQ(Doc->PageCount(), 2) << cantSplit;
    const TPar* last = Doc->ParAt(Doc->ParCount() - 1);
    EXPECT_EQ(PageOfLine(last, 0), 1) << cantSplit;
    // Each row is placed once: the rows before the tall one stay on the first page only.
    const TPar* one = Doc->ParAt(2);
    EXPECT_EQ(PageOfLine(one, 0), 0) << cantSplit;
    const std::vector<TTableBox*> later = Tables(Doc->PageAt(1));
    ASSERT_EQ(later.size(), 1u) << cantSplit;
    EXPECT_FALSE(later[0]->StartsHere) << cantSplit;
  }
}

// The document's current table box (the one whose handles are shown) goes when its page is
// rebuilt; a box on a page that stays keeps it.
TEST_F(TableLayoutTest, FreeingTheCurrentTableBoxClearsTheDocumentsReference) {
  Lines(8);
  Row({{"one", "two", "three"}, {"x"}}, {1200, 2400});
  Lines(1);
  PaginateAll();
  ASSERT_EQ(Doc->PageCount(), 2);
  std::vector<TTableBox*> first = Tables(Doc->PageAt(0));
  std::vector<TTableBox*> second = Tables(Doc->PageAt(1));
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);

  // Two views each show the handles of their own table box; a freed box leaves both.
  TDocView view(*Doc);
  TDocView other(*Doc);
  view.SetCurrentTableBox(first[0]);
  other.SetCurrentTableBox(second[0]);
  Doc->Paginate(1, TDoc::kPaginateAll);
  EXPECT_EQ(view.CurrentTableBox(), first[0]);
  EXPECT_EQ(other.CurrentTableBox(), nullptr);
  EXPECT_EQ(Tables(Doc->PageAt(0))[0], first[0]);

  view.SetCurrentTableBox(Tables(Doc->PageAt(1))[0]);
  Doc->Paginate(1, TDoc::kPaginateAll);
  EXPECT_EQ(view.CurrentTableBox(), nullptr);
  ASSERT_EQ(Doc->PageCount(), 2);

  view.SetCurrentTableBox(Tables(Doc->PageAt(1))[0]);
  Doc->Paginate(0, TDoc::kPaginateAll);
  EXPECT_EQ(view.CurrentTableBox(), nullptr);
}

TEST_F(TableLayoutTest, HeaderRowsRepeatOnTheNextPage) {
  Lines(1);
  TTableRow* header = Row({{"head"}, {"head"}}, {1200, 2400});
  header->HeaderRow = 1;
  for (int i = 0; i < 14; ++i) Row({{"body " + std::to_string(i)}, {"x"}}, {1200, 2400});
  PaginateAll();
  ASSERT_TRUE(Doc->Flag(dfLayoutComplete));
  ASSERT_GE(Doc->PageCount(), 2);
  std::vector<TTableBox*> first = Tables(Doc->PageAt(0));
  std::vector<TTableBox*> second = Tables(Doc->PageAt(1));
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(first[0]->HeaderRowCount, 1);
  EXPECT_GT(first[0]->HeaderBottom, 0);
  // The continuation leaves the header's room at its top: its first cells start below it.
  EXPECT_EQ(second[0]->HeaderRowCount, 1);
  EXPECT_EQ(second[0]->HeaderBottom, first[0]->HeaderBottom);
  std::vector<TCellBox*> cells = Cells(second[0]);
  ASSERT_FALSE(cells.empty());
  EXPECT_EQ(cells[0]->Rect.Top, first[0]->HeaderBottom);
  // The header's own paragraphs are placed once, on the first page.
  EXPECT_EQ(PageOfLine(Doc->ParAt(1), 0), 0);
}

TEST_F(TableLayoutTest, AVerticalMergeSpansThreeRows) {
  Lines(1);
  TTableRow* rows[3];
  rows[0] = Row({{"merged", "more", "and more"}, {"r0"}}, {1200, 2400});
  rows[1] = Row({{"covered 1"}, {"r1"}}, {1200, 2400});
  rows[2] = Row({{"covered 2"}, {"r2"}}, {1200, 2400});
  rows[0]->Cells[0].MergeStart = rows[0]->Cells[0].Merged = 1;
  rows[1]->Cells[0].Merged = rows[2]->Cells[0].Merged = 1;
  Lines(1);
  PaginateAll();
  ASSERT_TRUE(Doc->Flag(dfLayoutComplete));
  std::vector<TTableBox*> tables = Tables(Doc->PageAt(0));
  ASSERT_EQ(tables.size(), 1u);
  std::vector<TCellBox*> cells = Cells(tables[0]);
  // One box for the merged cell and one per row for the second column.
  ASSERT_EQ(cells.size(), 4u);
  TCellBox* merged = cells[0];
  EXPECT_EQ(merged->CellIndex, 0);
  EXPECT_EQ(merged->MergeEnd, 2);
  const TCellBox* lastRowCell = cells[3];
  EXPECT_EQ(lastRowCell->Row, rows[2]);
  EXPECT_EQ(merged->Rect.Bottom, lastRowCell->Rect.Bottom);
  EXPECT_EQ(merged->Rect.Top, cells[1]->Rect.Top);
  // The covered cells' paragraphs sit in filler boxes of no size (laid out at no width).
  std::vector<TCellBox*> fillers;
  for (auto& child : tables[0]->Children)
    if (child->Flags & bfFiller) fillers.push_back(static_cast<TCellBox*>(child.get()));
  ASSERT_EQ(fillers.size(), 2u);
  for (TCellBox* filler : fillers) {
    EXPECT_EQ(filler->Height(), 0);
    EXPECT_GT(filler->CountLines(0x01), 0);
    EXPECT_TRUE(Doc->ParAt(filler->CellRange.Start.Par)->IsPlaced());
  }
  const TPar* covered = Doc->ParAt(fillers[0]->CellRange.Start.Par);
  EXPECT_EQ(covered->MergeTop(), Doc->ParAt(merged->CellRange.Start.Par));
  // No border space between the merged rows in the merged column; the first cell keeps its bottom
  // border (the merged box is painted with it) and the last covered cell takes it too.
  EXPECT_EQ(rows[0]->Cells[0].Borders[3].OwnSpace, 10);
  EXPECT_EQ(rows[1]->Cells[0].Borders[1].OwnSpace, 0);
  EXPECT_EQ(rows[1]->Cells[0].Borders[3].OwnSpace, 0);
  EXPECT_EQ(rows[2]->Cells[0].Borders[1].OwnSpace, 0);
  EXPECT_EQ(rows[2]->Cells[0].Borders[3].OwnSpace, 10);
}

// The merged box is painted with its first cell's borders: its bottom is a real border in print,
// not a gridline.
TEST_F(TableLayoutTest, AVerticallyMergedCellPaintsItsBottomBorder) {
  Lines(1);
  TTableRow* rows[2];
  rows[0] = Row({{"merged"}, {"r0"}}, {1200, 2400});
  rows[1] = Row({{"covered"}, {"r1"}}, {1200, 2400});
  rows[0]->Cells[0].MergeStart = rows[0]->Cells[0].Merged = 1;
  rows[1]->Cells[0].Merged = 1;
  Lines(1);
  PaginateAll();
  std::vector<TTableBox*> tables = Tables(Doc->PageAt(0));
  ASSERT_EQ(tables.size(), 1u);
  TCellBox* merged = Cells(tables[0])[0];
  ASSERT_EQ(merged->MergeEnd, 1);

  TRecordingCanvas canvas;
  TPaintContext context;
  context.Canvas = &canvas;
  context.Printing = true;
  TPage& page = *Doc->PageAt(0);
  page.ViewRect = {0, 0, 0, 0};
  CalcViewRects(page, context.Metrics);
  PaintBox(page, context, 0, 0);
  TRect box{merged->ViewRect.Left, merged->ViewRect.Top, merged->ViewRect.Right, merged->ViewRect.Bottom};
  for (const TBox* up = merged->Parent; up; up = up->Parent)
    box = {box.Left + up->ViewRect.Left, box.Top + up->ViewRect.Top, box.Right + up->ViewRect.Left,
           box.Bottom + up->ViewRect.Top};
  // The horizontal bars within the merged column: its top and its bottom border.
  std::vector<TRect> bars;
  for (const TRecordingCanvas::TOp& op : canvas.Ops())
    if (op.Kind == TRecordingCanvas::TKind::FillRect && op.Color == context.AutoText &&
        op.Rect.Width() > op.Rect.Height() && op.Rect.Left >= box.Left - 1 && op.Rect.Right <= box.Right + 1)
      bars.push_back(op.Rect);
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_LE(bars[0].Top, box.Top);
  EXPECT_GE(bars[1].Bottom, box.Bottom);
  EXPECT_LE(bars[1].Top, box.Bottom);
}

// A row whose cells all continue merges from the row above has no top of its own: its row-end
// mark stands to the right of the row above's.
TEST_F(TableLayoutTest, ARowOfOnlyContinuedMergesPutsItsRowEndBesideTheOneAbove) {
  Lines(1);
  TTableRow* rows[3];
  rows[0] = Row({{"left"}, {"right"}}, {1200, 2400});
  rows[1] = Row({{""}, {""}}, {1200, 2400});
  rows[2] = Row({{"after"}, {"after"}}, {1200, 2400});
  for (int c = 0; c < 2; ++c) {
    rows[0]->Cells[c].MergeStart = rows[0]->Cells[c].Merged = 1;
    rows[1]->Cells[c].Merged = 1;
  }
  Lines(1);
  PaginateAll();
  ASSERT_TRUE(Doc->Flag(dfLayoutComplete));
  std::vector<TTableBox*> tables = Tables(Doc->PageAt(0));
  ASSERT_EQ(tables.size(), 1u);
  std::vector<TCellBox*> ends;
  for (auto& child : tables[0]->Children)
    if (child->Flags & bfRowEnd) ends.push_back(static_cast<TCellBox*>(child.get()));
  ASSERT_EQ(ends.size(), 3u);
  for (TCellBox* end : ends) EXPECT_EQ(end->CountLines(0x01), 1);
  EXPECT_EQ(ends[1]->Row, rows[1]);
  EXPECT_EQ(ends[1]->Rect.Top, ends[0]->Rect.Top);
  EXPECT_EQ(ends[1]->Rect.Left, ends[0]->Rect.Right);
  EXPECT_GT(ends[1]->Width(), 0);
  // The next row, with cells of its own, starts below the merged ones as usual.
  EXPECT_EQ(ends[2]->Rect.Left, ends[0]->Rect.Left);
  EXPECT_GT(ends[2]->Rect.Top, ends[0]->Rect.Top);
}

// Typing in a cell that keeps its line geometry takes the fast path without repagination; the
// cell's boxes, one on each page where the cell is split, still end at the cell's new end.
TEST_F(TableLayoutTest, AnEditWithoutRepaginationRefreshesTheCellBoxsRange) {
  struct Case {
    const char* name;
    int32_t paragraphs;  // of the edited cell, one line each; pages take ten lines
    size_t boxes;        // of that cell
  };
  const Case cases[] = {
      {"a cell on one page", 2, 1},
      {"a cell split over two pages", 14, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshDoc();
    Lines(1);
    std::vector<std::string> texts;
    for (int32_t i = 0; i + 1 < c.paragraphs; ++i) texts.push_back("text");
    texts.push_back("last");
    Row({texts, {"other"}}, {1200, 2400});
    Lines(1);
    PaginateAll();
    TPar* last = Doc->ParAt(c.paragraphs);
    ASSERT_EQ(last->LineCount(), 1);
    std::vector<TCellBox*> boxes;
    for (int32_t i = 0; i < Doc->PageCount(); ++i)
      for (TTableBox* table : Tables(Doc->PageAt(i)))
        for (TCellBox* cell : Cells(table))
          if (cell->CellRange.Start.Par == 1) boxes.push_back(cell);
    ASSERT_EQ(boxes.size(), c.boxes);
    for (TCellBox* cell : boxes) ASSERT_EQ(cell->CellRange.End.Par, last->Index);
    const int32_t before = boxes[0]->CellRange.End.Char;
    last->InsertStream(0, reinterpret_cast<const uint8_t*>("z"), 1);
    ASSERT_EQ(last->CharCount(), before + 1);
    EXPECT_EQ(Doc->RelayoutParagraph(last->Index), -1);
    for (TCellBox* cell : boxes) {
      EXPECT_EQ(cell->CellRange.Start.Par, 1);
      EXPECT_EQ(cell->CellRange.Start.Char, 0);
      EXPECT_EQ(cell->CellRange.End.Par, last->Index);
      EXPECT_EQ(cell->CellRange.End.Char, last->CharCount());
    }
  }
}

// A boundary keeps the larger own space of the borders on it, for the cells on both sides;
// boundaries within 3 twips of each other are one.
TEST_F(TableLayoutTest, ABorderOnOneSideReservesItsSpaceForBothCells) {
  struct Case {
    const char* name;
    int32_t leftCellRight, rightCellLeft;  // border styles on the shared boundary
    int32_t lowerBoundary;                 // the lower row's first boundary
    int32_t upper, lower;                  // the shared space there in each row
  };
  const Case cases[] = {
      {"a border on the left cell's side", 1, kNoBorder, 1200, 10, 10},
      {"a border on the right cell's side", kNoBorder, 1, 1200, 10, 10},
      {"no border on either side", kNoBorder, kNoBorder, 1200, 0, 0},
      {"3 twips off: one boundary", 1, kNoBorder, 1203, 10, 10},
      {"4 twips off: a boundary of its own", 1, kNoBorder, 1204, 10, 0},
  };
  for (const Case& c : cases) {
    TTableRow* rows[2];
    for (TTableRow*& row : rows) {
      row = Doc->NewTableRow();
      row->CellCount = 2;
      for (TTableCell& cell : row->Cells)
        for (TTableBorder& border : cell.Borders) border.Style = kNoBorder;
      row->Cells[0].RightBoundary = 1200;
      row->Cells[1].RightBoundary = 2400;
    }
    rows[0]->Cells[0].Borders[2].Style = c.leftCellRight;
    rows[0]->Cells[1].Borders[0].Style = c.rightCellLeft;
    rows[1]->Cells[0].RightBoundary = c.lowerBoundary;
    PrepareTableRows(*Doc, {rows[0], rows[1]}, 2400);
    EXPECT_EQ(rows[0]->Cells[0].Borders[2].OwnSpace, c.leftCellRight == kNoBorder ? 0 : 10) << c.name;
    EXPECT_EQ(rows[0]->Cells[1].Borders[0].OwnSpace, c.rightCellLeft == kNoBorder ? 0 : 10) << c.name;
    EXPECT_EQ(rows[0]->Cells[0].Borders[2].SharedSpace, c.upper) << c.name;
    EXPECT_EQ(rows[0]->Cells[1].Borders[0].SharedSpace, c.upper) << c.name;
    EXPECT_EQ(rows[1]->Cells[0].Borders[2].SharedSpace, c.lower) << c.name;
    EXPECT_EQ(rows[1]->Cells[1].Borders[0].SharedSpace, c.lower) << c.name;
    // The outer boundaries hold no border at all.
    EXPECT_EQ(rows[0]->Cells[0].Borders[0].SharedSpace, 0) << c.name;
    EXPECT_EQ(rows[0]->Cells[1].Borders[2].SharedSpace, 0) << c.name;
  }
}

// The text is 2400 twips wide and starts 720 twips into the page.
TEST_F(TableLayoutTest, AlignedTablesShiftWithinTheTextWidth) {
  struct Case {
    const char* name;
    int32_t alignment, leftEdge;
    int32_t shift;
  };
  const Case cases[] = {
      {"centred: its middle in the middle of the text", 1, 0, (2400 - 1200) / 2},
      {"centred from a negative left edge, halves truncated", 1, -101, (2400 - 101 - 1200) / 2 + 101},
      {"right: its right edge at the text's", 2, 0, 2400 - 1200},
      {"left: as it stands", 0, -101, 0},
  };
  for (const Case& c : cases) {
    FreshDoc();
    Lines(1);
    TTableRow* row = Row({{"a"}, {"b"}}, {600, 1200});
    row->Alignment = c.alignment;
    row->LeftEdge = c.leftEdge;
    Lines(1);
    PaginateAll();
    std::vector<TTableBox*> tables = Tables(Doc->PageAt(0));
    ASSERT_EQ(tables.size(), 1u) << c.name;
    std::vector<TCellBox*> cells = Cells(tables[0], bfFiller);
    ASSERT_EQ(cells.size(), 3u) << c.name;
    EXPECT_EQ(cells[0]->Rect.Left, 720 + c.leftEdge + c.shift) << c.name;
    EXPECT_EQ(cells[1]->Rect.Right, 720 + 1200 + c.shift) << c.name;
    EXPECT_EQ(cells[2]->Rect.Left, cells[1]->Rect.Right) << c.name;  // the row end moves along
    EXPECT_EQ(tables[0]->CellBounds.Left, cells[0]->Rect.Left) << c.name;
    EXPECT_EQ(tables[0]->CellBounds.Right, cells[1]->Rect.Right) << c.name;
  }
}

// A row that must not split moves to the next page, unless it is the first row of a table box
// at the top of its column: there it splits, since it could never fit whole.
TEST_F(TableLayoutTest, ACantSplitRowSplitsWhenItIsFirstAtTheColumnTop) {
  struct Case {
    const char* name;
    bool rowBefore;  // a small row of the same table before it
  };
  for (const Case& c : {Case{"the table's first row at a page top", false}, Case{"after another row", true}}) {
    FreshDoc();
    Lines(c.rowBefore ? 8 : 10);  // a full page before the table, or room for one row
    if (c.rowBefore) Row({{"small"}}, {2400});
    std::string words;
    for (int i = 0; i < 45; ++i) words += (i ? " " : "") + std::string(4, static_cast<char>('a' + i % 26));
    TTableRow* tall = Row({{words}}, {2400});
    tall->CantSplit = 1;
    Lines(1);
    PaginateAll();
    ASSERT_TRUE(Doc->Flag(dfLayoutComplete)) << c.name;
    const TPar* cell = Doc->ParAt(tall->RowRange.Start.Par);
    ASSERT_GT(cell->LineCount(), 10) << c.name;  // taller than a page
    // It begins at the top of page 1 and goes on to page 2.
    EXPECT_EQ(PageOfLine(cell, 0), 1) << c.name;
    EXPECT_EQ(PageOfLine(cell, cell->LineCount() - 1), 2) << c.name;
  }
}

TEST_F(TableLayoutTest, TwoHeaderRowsRepeatAboveTheBodyOnTheNextPage) {
  Lines(1);
  TTableRow* head1 = Row({{"head one"}, {"x"}}, {1200, 2400});
  TTableRow* head2 = Row({{"head two"}, {"y"}}, {1200, 2400});
  head1->HeaderRow = head2->HeaderRow = 1;
  std::vector<TTableRow*> body;
  for (int i = 0; i < 14; ++i) body.push_back(Row({{"body " + std::to_string(i)}, {"x"}}, {1200, 2400}));
  Lines(1);
  PaginateAll();
  ASSERT_TRUE(Doc->Flag(dfLayoutComplete));
  ASSERT_GE(Doc->PageCount(), 2);
  std::vector<TTableBox*> first = Tables(Doc->PageAt(0));
  std::vector<TTableBox*> second = Tables(Doc->PageAt(1));
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(first[0]->HeaderRowCount, 2);
  EXPECT_EQ(first[0]->HeaderEndPar, head2->RowRange.End.Par);
  // The header ends at the bottom of the second header row.
  std::vector<TCellBox*> cells = Cells(first[0]);
  ASSERT_GE(cells.size(), 4u);
  EXPECT_EQ(cells[3]->Row, head2);
  EXPECT_EQ(first[0]->HeaderBottom, cells[3]->Rect.Bottom);
  EXPECT_GT(cells[3]->Rect.Top, cells[0]->Rect.Top);
  // The continuation starts its first body row below both.
  EXPECT_EQ(second[0]->HeaderRowCount, 2);
  EXPECT_EQ(second[0]->HeaderBottom, first[0]->HeaderBottom);
  std::vector<TCellBox*> later = Cells(second[0]);
  ASSERT_FALSE(later.empty());
  EXPECT_NE(later[0]->Row, head1);
  EXPECT_NE(later[0]->Row, head2);
  EXPECT_EQ(later[0]->Rect.Top, first[0]->HeaderBottom);
  // Tables do not nest: a cell's table paragraphs are flowed as text, in flow boxes only.
  for (TTableBox* table : {first[0], second[0]})
    for (auto& child : table->Children)
      for (auto& inner : child->Children) EXPECT_TRUE(inner->IsFlowBox() && !inner->IsTableBox());
}

TEST_F(TableLayoutTest, RowHeightsHoldAtLeastOrExactly) {
  Lines(1);
  TTableRow* exact = Row({{"one", "two", "three"}, {"x"}}, {1200, 2400});
  exact->RowHeight = -LineTwips;
  TTableRow* least = Row({{"y"}, {"z"}}, {1200, 2400});
  least->RowHeight = 3 * LineTwips;
  PaginateAll();
  std::vector<TTableBox*> tables = Tables(Doc->PageAt(0));
  ASSERT_EQ(tables.size(), 1u);
  std::vector<TCellBox*> cells = Cells(tables[0]);
  ASSERT_EQ(cells.size(), 4u);
  EXPECT_EQ(cells[0]->Height(), LineTwips);
  EXPECT_EQ(cells[1]->Height(), LineTwips);
  EXPECT_GE(cells[2]->Height(), 3 * LineTwips);
  EXPECT_EQ(cells[2]->Rect.Top, cells[0]->Rect.Bottom);
}

// A row that keeps with the next paragraph, or a header row, splits at the bottom of a page like
// any row that may split: its cell's text goes on on the next page, none of it lost.
TEST_F(TableLayoutTest, AKeepingRowSplitsAcrossPages) {
  struct Case {
    const char* name;
    bool keepNext;
    bool header;
  };
  const Case cases[] = {
      {"paragraphs that keep with next", true, false},
      {"a header row", false, true},
  };
  auto check = [this](const Case& c) {
    Lines(6);
    std::string text;
    for (int i = 0; i < 24; ++i) text += (i ? " " : "") + std::string(4, static_cast<char>('a' + i % 26));
    TTableRow* row = Row({{text}, {"x"}}, {1800, 2400});
    row->HeaderRow = c.header;
    TPar* cell = Doc->ParAt(1);
    for (int32_t p = 1; p < Doc->ParCount(); ++p) Doc->ParAt(p)->Format.Set(psKeepNext, c.keepNext);
    TPar* after = Lines(1);
    PaginateAll();
    EXPECT_TRUE(Doc->Flag(dfLayoutComplete));
    ASSERT_EQ(cell->LineCount(), 12);
    int32_t lastPage = 0;
    for (int32_t i = 0; i < cell->LineCount(); ++i) {
      const int32_t page = PageOfLine(cell, i);
      ASSERT_GE(page, lastPage) << "line " << i;
      lastPage = page;
    }
    EXPECT_EQ(PageOfLine(cell, 0), 0);
    // A split header row leaves room for its repeated first part on every later page, so it
    // may need one page more.
    const int32_t end = PageOfLine(cell, 11);
    EXPECT_EQ(end, c.header ? 2 : 1);
    EXPECT_EQ(PageOfLine(after, 0), end);
    std::vector<TTableBox*> later = Tables(Doc->PageAt(end));
    ASSERT_EQ(later.size(), 1u);
    EXPECT_FALSE(later[0]->StartsHere);
    EXPECT_TRUE(later[0]->EndsHere);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshDoc();
    check(c);
  }
}

// A table whose header row keeps with its first body row moves whole when that row cannot split
// and does not fit: nothing of it stays behind, and its later pages repeat the header row from
// the page where it now starts.
TEST_F(TableLayoutTest, AHeaderRowTableMovedWholeRepeatsItsHeaderOnLaterPages) {
  Lines(5);
  TTableRow* header = Row({{"head"}, {"head"}}, {1200, 2400});
  header->HeaderRow = 1;
  TTableRow* tall = Row({{"one", "two", "three", "four", "five", "six"}, {"x"}}, {1200, 2400});
  tall->CantSplit = 1;
  for (int i = 0; i < 6; ++i) Row({{"body"}, {"x"}}, {1200, 2400});
  TPar* after = Lines(1);
  PaginateAll();
  ASSERT_TRUE(Doc->Flag(dfLayoutComplete));
  EXPECT_TRUE(Tables(Doc->PageAt(0)).empty());
  std::vector<TTableBox*> start = Tables(Doc->PageAt(1));
  ASSERT_EQ(start.size(), 1u);
  EXPECT_TRUE(start[0]->StartsHere);
  EXPECT_EQ(start[0]->HeaderRowCount, 1);
  EXPECT_GT(start[0]->HeaderBottom, 0);
  // The table moved whole: its header row and its tall row both stand on the second page.
  EXPECT_EQ(PageOfLine(Doc->ParAt(1), 0), 1);  // the header's first cell
  EXPECT_EQ(PageOfLine(Doc->ParAt(4), 0), 1);  // the tall row's first line ("one")
  ASSERT_EQ(PageOfLine(after, 0), 2);
  std::vector<TTableBox*> later = Tables(Doc->PageAt(2));
  ASSERT_EQ(later.size(), 1u);
  EXPECT_EQ(later[0]->HeaderRowCount, 1);
  EXPECT_EQ(later[0]->HeaderBottom, start[0]->HeaderBottom);
  std::vector<TCellBox*> cells = Cells(later[0]);
  ASSERT_FALSE(cells.empty());
  EXPECT_EQ(cells[0]->Rect.Top, start[0]->HeaderBottom);
  // The continuation paints the header cells of the box where the table starts.
  TRecordingCanvas canvas;
  TPaintContext context;
  context.Canvas = &canvas;
  TPage& page = *Doc->PageAt(2);
  page.ViewRect = {0, 0, 0, 0};
  CalcViewRects(page, context.Metrics);
  PaintBox(page, context, 0, 0);
  int32_t heads = 0;
  for (const auto& op : canvas.Ops()) {
    if (op.Kind != TRecordingCanvas::TKind::GlyphRun) continue;
    std::string text;
    for (uint32_t g : op.Glyphs) text += static_cast<char>(g);
    if (text.find("head") != std::string::npos) ++heads;
  }
  EXPECT_EQ(heads, 2);
}

// Table paragraphs whose row has no row end, or a row end without its row record (a damaged
// file), flow as plain text: every paragraph is placed, the rows around them are still tables,
// and pagination completes.
TEST_F(TableLayoutTest, TableParagraphsWithoutARowFlowAsText) {
  enum Damage { kLoneParagraph, kAfterTheLastRow, kRowWithoutRecord };
  struct Case {
    const char* name;
    Damage damage;
    size_t tables;  // table boxes on the page
  };
  const Case cases[] = {
      {"a table paragraph with no row end", kLoneParagraph, 0},
      {"paragraphs after the last row end", kAfterTheLastRow, 1},
      {"a row end whose row is gone", kRowWithoutRecord, 2},
  };
  auto check = [this](const Case& c) {
    Lines(1);
    if (c.damage != kLoneParagraph) Row({{"a"}, {"b"}}, {1200, 2400});
    if (c.damage == kRowWithoutRecord) {
      Doc->DeleteTableRow(Row({{"lost"}, {"row"}}, {1200, 2400}));
      Row({{"c"}, {"d"}}, {1200, 2400});
    } else {
      for (const char* text : {"stray", "tail"}) {
        TPar* par = Doc->AppendPar(stMain, TableCellParFormat);
        par->AppendText(text);
        par->AppendRecord(rcSpecialChar, ccParMark);
      }
    }
    TPar* after = Lines(1);
    Doc->Paginate(0, 5);
    EXPECT_TRUE(Doc->Flag(dfLayoutComplete));
    EXPECT_EQ(Doc->PageCount(), 1);
    for (int32_t p = 0; p < Doc->ParCount(); ++p) EXPECT_EQ(PageOfLine(Doc->ParAt(p), 0), 0) << "paragraph " << p;
    EXPECT_EQ(PageOfLine(after, 0), 0);
    std::vector<TTableBox*> tables = Tables(Doc->PageAt(0));
    EXPECT_EQ(tables.size(), c.tables);
    for (TTableBox* table : tables) EXPECT_TRUE(table->StartsHere && table->EndsHere);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshDoc();
    check(c);
  }
}

// A long run of such paragraphs flows like plain text, page after page, also when its
// paragraphs make one long keep-with-next chain.
TEST_F(TableLayoutTest, ALongRunOfTableParagraphsWithoutARowFlowsOverManyPages) {
  constexpr int32_t kRun = 1500;
  struct Case {
    const char* name;
    bool keepNext;     // one paragraph of the run keeps with next, so all of them do
    bool lostRowEnd;   // the run ends in a row end whose row record is gone
    int32_t runStart;  // page of the run's first paragraph
    int32_t pages;
  };
  // A page takes ten lines: the first one a line, the row and eight of the run (the chain goes
  // on whole), the others ten of the run each.
  const Case cases[] = {
      {"paragraphs after the last row end", false, false, 0, 151},
      {"paragraphs that keep with next", true, false, 1, 152},
      {"a long row whose record is gone", false, true, 0, 151},
  };
  auto check = [this](const Case& c) {
    Lines(1);
    Row({{"a"}, {"b"}}, {1200, 2400});
    std::vector<TPar*> run;
    for (int32_t i = 0; i < kRun; ++i) {
      TParFormat format = TableCellParFormat;
      if (c.keepNext && i == kRun / 2) format[psKeepNext] = 1;
      TPar* par = Doc->AppendPar(stMain, format);
      par->AppendText("cell");
      par->AppendRecord(rcSpecialChar, ccParMark);
      run.push_back(par);
    }
    if (c.lostRowEnd) {
      TTableRow* lost = Doc->NewTableRow();
      Doc->AppendPar(stMain, TableCellParFormat)->AppendRecord(rcRowEnd, static_cast<int32_t>(lost->Handle));
      Doc->DeleteTableRow(lost);
    }
    TPar* after = Lines(1);
    PaginateAll();
    EXPECT_TRUE(Doc->Flag(dfLayoutComplete));
    for (int32_t p = 0; p < Doc->ParCount(); ++p) ASSERT_GE(PageOfLine(Doc->ParAt(p), 0), 0) << "paragraph " << p;
    EXPECT_EQ(PageOfLine(run.front(), 0), c.runStart);
    const int32_t firstPageRun = c.runStart == 0 ? 8 : 10;
    for (int32_t i = firstPageRun; i < kRun; ++i)
      ASSERT_EQ(PageOfLine(run[static_cast<size_t>(i)], 0), c.runStart + 1 + (i - firstPageRun) / 10) << "paragraph " << i;
    EXPECT_EQ(Doc->PageCount(), c.pages);
    EXPECT_EQ(PageOfLine(after, 0), c.pages - 1);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshDoc();
    check(c);
  }
}

// Rows without cells (row ends with no cell before them) hold nothing to place: the flow passes
// over them, alone, in runs and between rows that have cells, in time that grows with the run.
TEST_F(TableLayoutTest, RowsWithoutCellsArePassedOver) {
  struct Case {
    const char* name;
    std::vector<int32_t> cells;  // per row: 0 for a row without cells, else two cells
    size_t tables;               // table boxes on the page
  };
  const Case cases[] = {
      {"one row without cells", {0}, 0},
      {"two rows without cells", {0, 0}, 0},
      {"a long run of them", std::vector<int32_t>(2000, 0), 0},
      {"between rows with cells", {2, 0, 0, 2}, 1},
      {"after a row with cells", {2, 0}, 1},
      {"before a row with cells", {0, 2}, 1},
  };
  auto check = [this](const Case& c) {
    TPar* before = Lines(1);
    std::vector<TTableRow*> rows;
    for (int32_t cells : c.cells)
      rows.push_back(cells == 0 ? Row({}, {}) : Row({{"a"}, {"b"}}, {1200, 2400}));
    TPar* after = Lines(1);
    PaginateAll();
    EXPECT_TRUE(Doc->Flag(dfLayoutComplete));
    ASSERT_EQ(Doc->PageCount(), 1);
    EXPECT_EQ(PageOfLine(before, 0), 0);
    EXPECT_EQ(PageOfLine(after, 0), 0);
    // The text after the rows stands right below the text and cells before it.
    const std::vector<TTableBox*> tables = Tables(Doc->PageAt(0));
    ASSERT_EQ(tables.size(), c.tables);
    int32_t cellLines = 0;
    for (int32_t p = 0; p < Doc->ParCount(); ++p)
      if (Doc->ParAt(p)->Format[psInTable] && !Doc->IsRowEndPar(p)) cellLines += PageOfLine(Doc->ParAt(p), 0) == 0;
    EXPECT_EQ(cellLines, 2 * static_cast<int32_t>(std::count(c.cells.begin(), c.cells.end(), 2)));
    for (TTableBox* table : tables) EXPECT_TRUE(table->StartsHere && table->EndsHere);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshDoc();
    check(c);
  }
}

}  // namespace
}  // namespace pagination
