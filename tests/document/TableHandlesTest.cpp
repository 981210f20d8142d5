// The handles of the current table: their rectangles at the table's corners, kept on the page,
// and their painting (move and resize handles, the row and column insertion handles with their
// bands) on a recording canvas.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PaginationFixture.h"
#include "core/Drawing.h"
#include "core/Options.h"
#include "document/paint/BoxPainter.h"
#include "document/paint/PaintContext.h"
#include "document/paint/TableHandles.h"
#include "document/view/DocView.h"
#include "platform/RecordingCanvas.h"

namespace pagination {
namespace {

using TOp = TRecordingCanvas::TOp;
using TKind = TRecordingCanvas::TKind;

constexpr TColor kRed = RgbColor(255, 0, 0);

// A fill as the tests compare them.
struct TFill {
  TRect Rect;
  TColor Color;
  friend bool operator==(const TFill&, const TFill&) = default;
};

std::ostream& operator<<(std::ostream& out, const TFill& f) {
  return out << "{" << f.Rect.Left << "," << f.Rect.Top << "," << f.Rect.Right << "," << f.Rect.Bottom << " #"
             << std::hex << f.Color << std::dec << "}";
}

// A page of 400 x 400 pixels (6000 twips at 15 twips a pixel) with 40-pixel insets, holding one
// table of two rows of three 80-pixel cells whose middle column is merged over both rows:
//
//   table box at (40, 100) on the page, rows 50 pixels high
//   row 0: cell 0 (0..80), cell 1 (80..160, down to the bottom of row 1), cell 2 (160..240)
//   row 1: cell 0, a filler for the covered cell 1, cell 2
class TableHandlesTest : public PaginationTest {
protected:
  void SetUp() override {
    PaginationTest::SetUp();
    Rows[0] = Doc->NewTableRow();
    Rows[1] = Doc->NewTableRow();
    for (TTableRow* row : Rows) {
      row->CellCount = 3;
      for (int c = 0; c < 3; ++c) row->Cells[c].RightBoundary = 1200 * (c + 1);
    }
    Rows[0]->Cells[1].MergeStart = Rows[0]->Cells[1].Merged = 1;
    Rows[1]->Cells[1].Merged = 1;
    Page = MakePage(0);
    Table = AddTable(*Page, {600, 1500, 5400, 3000}, true, true);
    View = std::make_unique<TDocView>(*Doc);
  }
  void TearDown() override {
    View->SetCurrentTableBox(nullptr);
    Page.reset();
    Other.reset();
    View.reset();
    PaginationTest::TearDown();
  }

  std::unique_ptr<TPage> MakePage(int32_t index) {
    auto page = std::make_unique<TPage>(Doc.get(), index);
    page->Rect = {0, 0, 6000, 6000};
    page->Insets = {600, 600, 600, 600};
    TBox* region = page->NewChild(bfStoryRegion, stMain);
    region->Rect = {0, 0, 6000, 6000};
    return page;
  }
  TCellBox* AddCell(TTableBox& table, TTableRow* row, int32_t index, const TBoxRect& rect, uint16_t extra = 0) {
    auto* cell = static_cast<TCellBox*>(table.NewChild(bfCell | bfStoryRegion | extra, stMain));
    cell->Rect = rect;
    cell->Row = row;
    cell->CellIndex = index;
    cell->Cell = &row->Cells[index];
    return cell;
  }
  TTableBox* AddTable(TPage& page, const TBoxRect& rect, bool starts, bool ends) {
    auto* table = static_cast<TTableBox*>(page.Child(0)->NewChild(bfTable, stMain));
    table->Rect = rect;
    table->FirstPar = 7;
    table->StartsHere = starts;
    table->EndsHere = ends;
    AddCell(*table, Rows[0], 0, {0, 0, 1200, 750});
    AddCell(*table, Rows[0], 1, {1200, 0, 2400, 1500})->MergeEnd = 1;
    AddCell(*table, Rows[0], 2, {2400, 0, 3600, 750});
    AddCell(*table, Rows[1], 0, {0, 750, 1200, 1500});
    AddCell(*table, Rows[1], 1, {1200, 750, 1200, 750}, bfFiller);
    AddCell(*table, Rows[1], 2, {2400, 750, 3600, 1500});
    table->UpdateCellBounds();
    return table;
  }

  void Paint(TPage& page) {
    Canvas.ClearOps();
    Context.Canvas = &Canvas;
    Context.Metrics = View->Metrics;
    Context.CurrentTableBox = View->CurrentTableBox();
    Context.InsertionHandle = View->InsertionHandle();
    page.ViewRect = {0, 0, 0, 0};
    CalcViewRects(page, View->Metrics);
    PaintBox(page, Context, 0, 0);
  }
  // The fills of the handle colour and, when asked, of the page background, in order.
  std::vector<TFill> HandleFills(bool withBackground = false) const {
    std::vector<TFill> fills;
    for (const TOp& op : Canvas.Ops())
      if (op.Kind == TKind::FillRect && (op.Color == kRed || (withBackground && op.Color == Context.PageBackground)))
        fills.push_back({op.Rect, op.Color});
    return fills;
  }
  // A one-pixel frame as the painter draws it.
  static void AddFrame(std::vector<TFill>& fills, const TRect& r, TColor color) {
    fills.push_back({{r.Left, r.Top, r.Right, r.Top + 1}, color});
    fills.push_back({{r.Left, r.Bottom - 1, r.Right, r.Bottom}, color});
    fills.push_back({{r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1}, color});
    fills.push_back({{r.Right - 1, r.Top + 1, r.Right, r.Bottom - 1}, color});
  }
  // The insertion handle: its background, two frames and the plus sign.
  std::vector<TFill> InsertionHandleFills(const TRect& r) const {
    std::vector<TFill> fills{{r, Context.PageBackground}};
    AddFrame(fills, r, kRed);
    AddFrame(fills, {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1}, kRed);
    fills.push_back({{r.Left + 5, r.Top + 9, r.Left + 15, r.Top + 11}, kRed});
    fills.push_back({{r.Left + 9, r.Top + 5, r.Left + 11, r.Top + 15}, kRed});
    return fills;
  }
  void AddRowBand(std::vector<TFill>& fills, int32_t left, int32_t right, int32_t top) const {
    fills.push_back({{left, top, right, top + 2}, kRed});
    fills.push_back({{left, top + 2, right, top + 4}, Context.PageBackground});
    fills.push_back({{left, top + 4, right, top + 6}, kRed});
  }
  void AddColumnBand(std::vector<TFill>& fills, int32_t left, int32_t top, int32_t bottom) const {
    fills.push_back({{left, top, left + 2, bottom}, kRed});
    fills.push_back({{left + 2, top, left + 4, bottom}, Context.PageBackground});
    fills.push_back({{left + 4, top, left + 6, bottom}, kRed});
  }

  // The move handle of the fixture's table (page {25, 85, 40, 100}) and its resize handle (page
  // {280, 200, 288, 208}).
  std::vector<TFill> MoveHandleFills() const {
    std::vector<TFill> fills;
    AddFrame(fills, {25, 85, 40, 100}, kRed);
    fills.push_back({{27, 92, 38, 93}, kRed});
    fills.push_back({{28, 91, 29, 94}, kRed});
    fills.push_back({{36, 91, 37, 94}, kRed});
    return fills;
  }
  std::vector<TFill> ResizeHandleFills() const {
    std::vector<TFill> fills;
    AddFrame(fills, {280, 200, 288, 208}, kRed);
    return fills;
  }

  TTableRow* Rows[2] = {};
  std::unique_ptr<TPage> Page;
  std::unique_ptr<TPage> Other;
  TTableBox* Table = nullptr;
  TRecordingCanvas Canvas;
  TPaintContext Context;
  std::unique_ptr<TDocView> View;  // without a window; it keeps the table whose handles show
};

TEST_F(TableHandlesTest, HandlesSitAtTheTablesCornersAndStayOnThePage) {
  struct Case {
    const char* name;
    TBoxRect table;   // the table box on the page (twips); its cells span 0..3600 x 0..1500
    bool hideWhiteSpace;
    int32_t viewMode;
    TBoxRect move;    // table-box view units
    TBoxRect resize;
    int32_t trimmedTop = 0;  // pixels cut off above the page's text (white space hidden)
  };
  const Case cases[] = {
      {"inside the page", {600, 1500, 5400, 3000}, false, vmPageLayout, {-15, -15, 0, 0}, {240, 100, 248, 108}},
      {"at the page's left edge", {0, 1500, 4800, 3000}, false, vmPageLayout, {0, -15, 15, 0}, {240, 100, 248, 108}},
      {"near the page's left edge", {150, 1500, 4800, 3000}, false, vmPageLayout, {-10, -15, 5, 0},
       {240, 100, 248, 108}},
      {"at the page's top", {600, 0, 5400, 1500}, false, vmPageLayout, {-15, 0, 0, 15}, {240, 100, 248, 108}},
      {"at the top, white space hidden", {600, 0, 5400, 1500}, true, vmPageLayout, {-15, 40, 0, 55},
       {240, 100, 248, 108}},
      {"at the top, draft view", {600, 0, 5400, 1500}, false, vmDraft1, {-15, 40, 0, 55}, {240, 100, 248, 108}},
      {"below the top inset, white space hidden", {600, 1500, 5400, 3000}, true, vmPageLayout, {-15, -15, 0, 0},
       {240, 100, 248, 108}},
      // A page shown from just above its text keeps the handle below the text's top, not below
      // the top inset of the untrimmed page.
      {"at the top of a trimmed page", {600, 0, 5400, 1500}, true, vmPageLayout, {-15, 40, 0, 55},
       {240, 100, 248, 108}, 33},
      {"at the page's right edge", {2700, 1500, 6000, 3000}, false, vmPageLayout, {-15, -15, 0, 0},
       {212, 100, 220, 108}},
      {"at the page's bottom", {600, 4500, 5400, 6000}, false, vmPageLayout, {-15, -15, 0, 0}, {240, 92, 248, 100}},
  };
  const bool savedHide = Options().View.HideWhiteSpace;
  for (const Case& c : cases) {
    Options().View.HideWhiteSpace = c.hideWhiteSpace;
    View->SetViewMode(c.viewMode);
    Table->Rect = c.table;
    Page->ViewRect = {0, 0, 0, 0};
    Page->ViewTrimmed = c.trimmedTop != 0;
    Page->TrimmedTop = c.trimmedTop;
    Page->TrimmedHeight = View->TwipsToDevY(Page->Rect.Height()) - c.trimmedTop;
    CalcViewRects(*Page, View->Metrics);
    EXPECT_EQ(Table->MoveHandle.Left, c.move.Left) << c.name;
    EXPECT_EQ(Table->MoveHandle.Top, c.move.Top) << c.name;
    EXPECT_EQ(Table->MoveHandle.Right, c.move.Right) << c.name;
    EXPECT_EQ(Table->MoveHandle.Bottom, c.move.Bottom) << c.name;
    EXPECT_EQ(Table->ResizeHandle.Left, c.resize.Left) << c.name;
    EXPECT_EQ(Table->ResizeHandle.Top, c.resize.Top) << c.name;
    EXPECT_EQ(Table->ResizeHandle.Right, c.resize.Right) << c.name;
    EXPECT_EQ(Table->ResizeHandle.Bottom, c.resize.Bottom) << c.name;
  }
  Options().View.HideWhiteSpace = savedHide;
  View->SetViewMode(vmPageLayout);
}

TEST_F(TableHandlesTest, OnlyTheBoxWhereTheTableStartsOrEndsHasTheHandle) {
  Table->StartsHere = 0;
  Page->ViewRect = {0, 0, 0, 0};
  CalcViewRects(*Page, View->Metrics);
  EXPECT_EQ(Table->MoveHandle.Width(), 0);
  EXPECT_EQ(Table->ResizeHandle.Width(), kResizeHandleSize);
  Table->StartsHere = 1;
  Table->EndsHere = 0;
  CalcViewRects(*Page, View->Metrics);
  EXPECT_EQ(Table->MoveHandle.Width(), kMoveHandleSize);
  EXPECT_EQ(Table->ResizeHandle.Width(), 0);
}

TEST_F(TableHandlesTest, TheHandlesShowByViewAndNeverOnPaper) {
  struct Case {
    const char* name;
    bool current, printing, preview;
    int32_t viewMode;
    bool move, resize;
  };
  const Case cases[] = {
      {"no current table", false, false, false, vmPageLayout, false, false},
      {"page layout", true, false, false, vmPageLayout, true, true},
      {"draft view: no move handle", true, false, false, vmDraft1, false, true},
      {"print preview", true, false, true, vmPageLayout, true, true},
      {"printing", true, true, false, vmPageLayout, false, false},
  };
  for (const Case& c : cases) {
    View->SetViewMode(c.viewMode);
    View->SetCurrentTableBox(c.current ? Table : nullptr);
    Context.Printing = c.printing;
    Context.PrintPreview = c.preview;
    Paint(*Page);
    std::vector<TFill> expected;
    if (c.move) expected = MoveHandleFills();
    if (c.resize)
      for (const TFill& f : ResizeHandleFills()) expected.push_back(f);
    EXPECT_EQ(HandleFills(), expected) << c.name;
  }
  View->SetViewMode(vmPageLayout);
}

TEST_F(TableHandlesTest, TheHandleColourIsAdaptedToADarkBackground) {
  View->SetCurrentTableBox(Table);
  Context.PageBackground = RgbColor(0, 0, 0);
  const TColor adapted = AdaptColorToBackground(kRed, Context.PageBackground);
  ASSERT_NE(adapted, kRed);
  Paint(*Page);
  EXPECT_TRUE(HandleFills().empty());
  int32_t frames = 0;
  for (const TOp& op : Canvas.Ops())
    if (op.Kind == TKind::FillRect && op.Rect == TRect{280, 200, 288, 201}) {
      EXPECT_EQ(op.Color, adapted);
      ++frames;
    }
  EXPECT_EQ(frames, 1);
}

// The current table box lies on another page: this page shows the box of the same table, and
// only the handles that box has. The insertion handle belongs to the current box's page alone.
TEST_F(TableHandlesTest, APageShowsItsOwnBoxOfTheCurrentTable) {
  Other = MakePage(1);
  TTableBox* continued = AddTable(*Other, {600, 1500, 5400, 3000}, false, true);
  Table->EndsHere = 0;
  TTableBox* unrelated = AddTable(*Other, {600, 3000, 5400, 4500}, true, true);
  unrelated->FirstPar = 40;
  View->SetCurrentTableBox(Table);
  Paint(*Other);
  EXPECT_EQ(HandleFills(), ResizeHandleFills());
  Paint(*Page);
  EXPECT_EQ(HandleFills(), MoveHandleFills());
  // A table of its own on a page does not borrow the current table's handles.
  View->SetCurrentTableBox(nullptr);
  Paint(*Other);
  EXPECT_TRUE(HandleFills().empty());

  View->SetCurrentTableBox(Table);
  TInsertionHandle handle;
  handle.Kind = ihRow;
  handle.Rect = {20, 140, 40, 160};
  handle.Row = Rows[1];
  View->SetInsertionHandle(handle);
  Paint(*Other);
  EXPECT_TRUE(HandleFills(true).empty());
  Paint(*Page);
  EXPECT_FALSE(HandleFills(true).empty());
  (void)continued;
}

TEST_F(TableHandlesTest, TheRowBandLeavesOutCellsThatContinueAMerge) {
  View->SetCurrentTableBox(Table);
  TInsertionHandle handle;
  handle.Kind = ihRow;
  handle.Rect = {20, 140, 40, 160};  // at the left of row 1, whose top is at 150 on the page
  handle.Row = Rows[1];
  handle.TemplateRow = Rows[0];
  View->SetInsertionHandle(handle);
  Paint(*Page);
  // No move or resize handle while the insertion handle shows; the band runs from 2 pixels inside
  // the handle across cells 0 and 2 of the row, not over the merged cell 1 (120..200).
  std::vector<TFill> expected = InsertionHandleFills(handle.Rect);
  AddRowBand(expected, 38, 120, 147);
  AddRowBand(expected, 200, 280, 147);
  std::vector<TFill> fills = HandleFills(true);
  // The page painter fills nothing in the page background before: the first fill is the handle's.
  EXPECT_EQ(fills, expected);

  // Without the merge the band runs on across the whole row.
  Rows[1]->Cells[1].Merged = 0;
  Paint(*Page);
  expected = InsertionHandleFills(handle.Rect);
  AddRowBand(expected, 38, 120, 147);
  AddRowBand(expected, 120, 200, 147);
  AddRowBand(expected, 200, 280, 147);
  EXPECT_EQ(HandleFills(true), expected);

  // The boundaries count from the row's left edge, which the handle marks.
  Rows[1]->LeftEdge = -300;
  Paint(*Page);
  expected = InsertionHandleFills(handle.Rect);
  AddRowBand(expected, 38, 140, 147);
  AddRowBand(expected, 140, 220, 147);
  AddRowBand(expected, 220, 300, 147);
  EXPECT_EQ(HandleFills(true), expected);
}

TEST_F(TableHandlesTest, BelowTheLastRowTheBandRunsForTheStoredWidth) {
  View->SetCurrentTableBox(Table);
  TInsertionHandle handle;
  handle.Kind = ihRow;
  handle.Rect = {20, 190, 40, 210};
  handle.Width = 242;
  View->SetInsertionHandle(handle);
  Paint(*Page);
  std::vector<TFill> expected = InsertionHandleFills(handle.Rect);
  AddRowBand(expected, 38, 280, 197);
  EXPECT_EQ(HandleFills(true), expected);
}

TEST_F(TableHandlesTest, TheColumnBandRunsThroughTheCellsOnTheBoundary) {
  View->SetCurrentTableBox(Table);
  struct Case {
    const char* name;
    int32_t boundary;  // twips
    int32_t x;         // the boundary on the page (pixels)
    std::vector<std::pair<int32_t, int32_t>> spans;  // the cells' vertical extents, in order
  };
  // Cells top to bottom: row 0 from 100 (98 with the reach into the handle) to 150, the merged
  // cell from 100 to 200, row 1 from 150 to 200.
  const Case cases[] = {
      {"between cells 0 and 1", 1200, 120, {{98, 150}, {98, 200}, {150, 200}}},
      {"between cells 1 and 2, within 3 twips", 2402, 200, {{98, 200}, {98, 150}, {150, 200}}},
      {"the table's left edge", 0, 40, {{98, 150}, {150, 200}}},
  };
  for (const Case& c : cases) {
    TInsertionHandle handle;
    handle.Kind = ihColumn;
    handle.Rect = {c.x - 10, 80, c.x + 10, 100};
    handle.Boundary = c.boundary;
    View->SetInsertionHandle(handle);
    Paint(*Page);
    std::vector<TFill> expected = InsertionHandleFills(handle.Rect);
    for (const auto& [top, bottom] : c.spans) AddColumnBand(expected, c.x - 3, top, bottom);
    EXPECT_EQ(HandleFills(true), expected) << c.name;
  }
}

TEST_F(TableHandlesTest, DeletingARowTheInsertionHandleNamesClearsIt) {
  Page.reset();  // its cell boxes point into the rows
  TInsertionHandle handle;
  handle.Kind = ihRow;
  handle.Rect = {20, 140, 40, 160};
  handle.Row = Rows[1];
  handle.TemplateRow = Rows[0];
  View->SetInsertionHandle(handle);
  TTableRow* other = Doc->NewTableRow();
  Doc->DeleteTableRow(other);
  EXPECT_EQ(View->InsertionHandle(), handle);
  for (TTableRow* gone : {Rows[0], Rows[1]}) {
    View->SetInsertionHandle(handle);
    Doc->DeleteTableRow(gone);
    EXPECT_EQ(View->InsertionHandle().Kind, ihNone);
    EXPECT_EQ(View->InsertionHandle().Row, nullptr);
    EXPECT_EQ(View->InsertionHandle().TemplateRow, nullptr);
  }
  Rows[0] = Rows[1] = nullptr;
}

// A table laid out over two pages: the first page's box has the move handle, the second the
// resize handle, and either page shows its own box while the current box is on page 1.
TEST_F(PaginationTest, ATableSplitOverTwoPagesShowsEachHandleOnItsOwnPage) {
  Lines(8);
  for (int i = 0; i < 4; ++i) doctest::AppendTableRow(*Doc, stMain, {1200, 2400});
  Lines(1);
  PaginateAll();
  ASSERT_GE(Doc->PageCount(), 2);
  std::vector<TTableBox*> boxes;
  for (int32_t p = 0; p < 2; ++p) {
    std::vector<TBox*> stack{Doc->PageAt(p)};
    while (!stack.empty()) {
      TBox* box = stack.back();
      stack.pop_back();
      if (box->IsTableBox()) boxes.push_back(static_cast<TTableBox*>(box));
      for (auto& child : box->Children) stack.push_back(child.get());
    }
  }
  ASSERT_EQ(boxes.size(), 2u);
  ASSERT_TRUE(boxes[0]->StartsHere && !boxes[0]->EndsHere);
  ASSERT_TRUE(!boxes[1]->StartsHere && boxes[1]->EndsHere);
  TDocView view(*Doc);
  view.SetCurrentTableBox(boxes[0]);
  TRecordingCanvas canvas;
  TPaintContext context;
  context.Canvas = &canvas;
  context.CurrentTableBox = view.CurrentTableBox();
  for (int32_t p = 0; p < 2; ++p) {
    TPage& page = *Doc->PageAt(p);
    canvas.ClearOps();
    page.ViewRect = {0, 0, 0, 0};
    CalcViewRects(page, view.Metrics);
    PaintBox(page, context, 0, 0);
    const TTableBox& box = *boxes[static_cast<size_t>(p)];
    int32_t ox = 0, oy = 0;
    box.OffsetToRoot(ox, oy);
    const TBoxRect& handle = p == 0 ? box.MoveHandle : box.ResizeHandle;
    ASSERT_EQ(handle.Width(), p == 0 ? kMoveHandleSize : kResizeHandleSize) << p;
    // The frame's top edge, where the box's handle lies on the page.
    int32_t red = 0, top = 0;
    for (const TOp& op : canvas.Ops()) {
      if (op.Kind != TKind::FillRect || op.Color != kRed) continue;
      ++red;
      if (op.Rect == TRect{ox + handle.Left, oy + handle.Top, ox + handle.Right, oy + handle.Top + 1}) ++top;
    }
    EXPECT_EQ(red, p == 0 ? 7 : 4) << p;
    EXPECT_EQ(top, 1) << p;
  }
  view.SetCurrentTableBox(nullptr);
}

}  // namespace
}  // namespace pagination
