// Box painting on a recording canvas: headers laid out per page with their page fields, table
// borders and gridlines, note separators, lines between columns, the update region, and the
// document painter's pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "PagePaintFixture.h"
#include "document/paint/BoxPainter.h"
#include "document/paint/DocPainter.h"
#include "document/view/ViewPainting.h"
#include "document/paint/PaintContext.h"
#include "platform/RecordingCanvas.h"
#include "platform/Region.h"
#include "support/FailingCanvas.h"

namespace pagination {
namespace {

using TOp = TRecordingCanvas::TOp;
using TKind = TRecordingCanvas::TKind;

class BoxPainterTest : public PagePaintTest {
protected:
  // The characters of the glyph runs drawn above y.
  std::string TextAbove(int32_t y) const {
    std::string text;
    for (const TOp& op : Canvas.Ops())
      if (op.Kind == TKind::GlyphRun && !op.Points.empty() && op.Points[0].Y < y)
        for (uint32_t g : op.Glyphs) text += static_cast<char>(g);
    return text;
  }
  std::vector<TOp> OpsOf(TKind kind) const {
    std::vector<TOp> ops;
    for (const TOp& op : Canvas.Ops())
      if (op.Kind == kind) ops.push_back(op);
    return ops;
  }
};

TEST_F(BoxPainterTest, AHeaderWithAPageFieldShowsEachPagesOwnNumber) {
  // The header: "Page " and a PAGE field whose result is still "0".
  TField* container = Doc->NewField(rtHeaderFooter);
  TField* page = Doc->NewField(rtField);
  page->Kind = fkPage;
  page->Text = "PAGE";
  TPar* header = Doc->AppendPar(stHeadersFooters, DefaultParFormat);
  header->AppendRecord(rcRangeStart, static_cast<int32_t>(container->Handle));
  header->AppendText("Page ");
  header->AppendRecord(rcRangeStart, static_cast<int32_t>(page->Handle));
  header->AppendText("0");
  header->AppendRecord(rcRangeEnd, static_cast<int32_t>(page->Handle));
  header->AppendRecord(rcSpecialChar, ccParMark);
  header->AppendRecord(rcRangeEnd, static_cast<int32_t>(container->Handle));
  container->Start = {header->Index, 0};
  container->End = {header->Index, header->CharCount()};
  page->Start = {header->Index, 5};
  page->End = {header->Index, 6};
  Doc->SectionAt(0)->HeaderFooter[hfOddHeader] = container;
  Lines(25);
  PaginateAll();
  ASSERT_EQ(Doc->PageCount(), 3);
  for (int32_t i : {0, 2, 1}) {
    TPage& p = *Doc->PageAt(i);
    ASSERT_NE(p.HeaderBox, nullptr);
    PaintPage(p);
    const int32_t headerBottom = p.HeaderBox->ViewRect.Bottom;
    EXPECT_EQ(TextAbove(headerBottom), "Page " + std::to_string(i + 1)) << i;
    // Only the size stays with the page: the header's lines are freed after painting.
    EXPECT_TRUE(p.HeaderBox->Children.empty()) << i;
  }
  // The main text is not disturbed by the header's layout.
  EXPECT_TRUE(Doc->Flag(dfLayoutComplete));
}

// A table box with two cells side by side: the left one with 1-pixel single borders, the right
// one with borders of style 255 (no border, no space).
class CellBorderTest : public BoxPainterTest {
protected:
  void SetUp() override {
    BoxPainterTest::SetUp();
    Page = std::make_unique<TPage>(Doc.get(), 0);
    Page->Rect = {0, 0, 6000, 6000};
    TBox* region = Page->NewChild(bfStoryRegion, 0);
    region->Rect = {0, 0, 6000, 3000};
    Table = static_cast<TTableBox*>(region->NewChild(bfTable, 0));
    Table->Rect = {0, 300, 3000, 1800};
    for (int i = 0; i < 4; ++i) {
      Cells[0].Borders[i].Style = 1;
      Cells[0].Borders[i].OwnSpace = 15;
      Cells[1].Borders[i].Style = kNoBorder;
      Cells[1].Borders[i].OwnSpace = 0;
    }
    for (int c = 0; c < 2; ++c) {
      auto* cell = static_cast<TCellBox*>(Table->NewChild(bfCell | bfStoryRegion, 0));
      cell->Rect = {c * 1500, 0, (c + 1) * 1500, 1500};
      cell->Cell = &Cells[c];
      cell->CellIndex = c;
    }
  }
  std::unique_ptr<TPage> Page;
  TTableBox* Table = nullptr;
  TTableCell Cells[2];
};

TEST_F(CellBorderTest, StyleNoneBordersAreNotDrawnGridlinesOnlyOnScreen) {
  struct Case {
    const char* name;
    bool printing, preview, gridOption, previewFlag;
    bool gridlines;
  };
  const Case cases[] = {
      {"screen with gridlines", false, false, true, false, true},
      {"screen without gridlines", false, false, false, false, false},
      {"print preview", false, true, true, false, false},
      {"printing", true, false, true, false, false},
      {"the table-properties preview always", true, false, false, true, true},
  };
  for (const Case& c : cases) {
    Context.Printing = c.printing;
    Context.PrintPreview = c.preview;
    Context.TableGridLines = c.gridOption;
    Doc->SetFlag(dfTableGridlines, c.previewFlag);
    PaintPage(*Page);
    // The left cell's four bars (one pixel) in "Auto Text".
    std::vector<TRect> bars;
    for (const TOp& op : OpsOf(TKind::FillRect))
      if (op.Color == Context.AutoText) bars.push_back(op.Rect);
    const std::vector<TRect> expected = {{0, 20, 1, 120}, {0, 20, 101, 21}, {100, 20, 101, 120}, {0, 119, 101, 120}};
    EXPECT_EQ(bars, expected) << c.name;
    // The right cell's borders only as dotted grey gridlines.
    const std::vector<TOp> dots = OpsOf(TKind::SetPixel);
    EXPECT_EQ(!dots.empty(), c.gridlines) << c.name;
    for (const TOp& dot : dots) {
      EXPECT_EQ(dot.Color, RgbColor(128, 128, 128)) << c.name;
      EXPECT_GE(dot.Points[0].X, 99) << c.name;
    }
  }
  Doc->SetFlag(dfTableGridlines, false);
}

// A table of two-cell rows over two pages whose first rows are header rows.
class HeaderRowPaintTest : public BoxPainterTest {
protected:
  void Build(int32_t headerRows) {
    FreshDoc();
    Lines(1);
    for (int32_t i = 0; i < headerRows; ++i) Row(i == 0 ? "HEAD" : "HDR2", true);
    for (int32_t i = 0; i < 14; ++i) Row("body" + std::to_string(i), false);
    Lines(1);
    PaginateAll();
    ASSERT_TRUE(Doc->Flag(dfLayoutComplete));
    ASSERT_GE(Doc->PageCount(), 2);
    ASSERT_NE(TableOf(*Doc->PageAt(0)), nullptr);
    ASSERT_NE(TableOf(*Doc->PageAt(1)), nullptr);
  }
  void Row(const std::string& text, bool header) {
    TTableRow* row = Doc->NewTableRow();
    row->HeaderRow = header;
    row->CellCount = 2;
    row->Cells[0].RightBoundary = 1200;
    row->Cells[1].RightBoundary = 2400;
    for (const std::string& cell : {text, std::string("x")}) {
      TPar* par = Doc->AppendPar(stMain, TableCellParFormat);
      par->AppendText(cell);
      par->AppendRecord(rcCellEnd, 0);
    }
    Doc->AppendPar(stMain, TableCellParFormat)->AppendRecord(rcRowEnd, static_cast<int32_t>(row->Handle));
  }
  // The table box that holds cells.
  static TTableBox* TableOf(TBox& box) {
    if (box.IsTableBox() && !box.Children.empty()) return static_cast<TTableBox*>(&box);
    for (auto& child : box.Children)
      if (TTableBox* table = TableOf(*child)) return table;
    return nullptr;
  }
  // What painting a page draws of its table, relative to the table box's top-left corner: the
  // texts with their first glyph's position, and the "Auto Text" bars (borders).
  struct TTablePaint {
    std::vector<std::pair<std::string, TPoint>> Texts;
    std::vector<TRect> Bars;
    int32_t HeaderBottom = 0;  // the bottom of the header band
  };
  TTablePaint PaintTable(TPage& page) {
    PaintPage(page);
    TTablePaint paint;
    TTableBox* table = TableOf(page);
    if (!table) return paint;
    int32_t tx = 0, ty = 0;
    table->OffsetToRoot(tx, ty);
    paint.HeaderBottom = PageView().TwipsToDevY(table->HeaderBottom);
    for (const TOp& op : Canvas.Ops()) {
      if (op.Kind == TKind::GlyphRun && !op.Points.empty()) {
        std::string text;
        for (uint32_t g : op.Glyphs) text += static_cast<char>(g);
        paint.Texts.push_back({text, {op.Points[0].X - tx, op.Points[0].Y - ty}});
      } else if (op.Kind == TKind::FillRect && op.Color == Context.AutoText) {
        paint.Bars.push_back({op.Rect.Left - tx, op.Rect.Top - ty, op.Rect.Right - tx, op.Rect.Bottom - ty});
      }
    }
    return paint;
  }
  static std::vector<std::pair<std::string, TPoint>> TextsOf(const TTablePaint& paint, const std::string& prefix) {
    std::vector<std::pair<std::string, TPoint>> out;
    for (const auto& text : paint.Texts)
      if (text.first.rfind(prefix, 0) == 0) out.push_back(text);
    return out;
  }
  static std::vector<TRect> BarsAbove(const TTablePaint& paint, int32_t y) {
    std::vector<TRect> out;
    for (const TRect& bar : paint.Bars)
      if (bar.Top < y) out.push_back(bar);
    return out;
  }
};

// The second page shows the header rows again at the table's top, with their borders, as the
// first page shows them, and its own rows below them, whatever the first page's view geometry
// was left at.
TEST_F(HeaderRowPaintTest, ATableSplitOverTwoPagesShowsItsHeaderRowsAgain) {
  struct Case {
    const char* name;
    int32_t headerRows;
    int32_t firstZoom;   // 0: the first page is never painted before the second
    int32_t zoom;
  };
  const Case cases[] = {
      {"after the first page", 1, 100, 100},
      {"the second page alone", 1, 0, 100},
      {"after a zoom change", 1, 100, 200},
      {"two header rows", 2, 100, 100},
      {"two header rows alone, zoomed out", 2, 0, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Build(c.headerRows));
    TPage& first = *Doc->PageAt(0);
    TPage& second = *Doc->PageAt(1);
    if (c.firstZoom) {
      PageView().SetZoom(c.firstZoom);
      PaintPage(first);
    }
    PageView().SetZoom(c.zoom);
    const TTablePaint repeated = PaintTable(second);
    const TTablePaint original = PaintTable(first);
    ASSERT_GT(original.HeaderBottom, 0) << c.name;
    EXPECT_EQ(repeated.HeaderBottom, original.HeaderBottom) << c.name;
    // The header texts, where the first page has them.
    const auto heads = TextsOf(original, "H");
    ASSERT_EQ(heads.size(), static_cast<size_t>(c.headerRows)) << c.name;
    EXPECT_EQ(TextsOf(repeated, "H"), heads) << c.name;
    // Their borders, from the table's top down to the header band's bottom: at least the left,
    // top and right bars of each header cell.
    const std::vector<TRect> headerBars = BarsAbove(original, original.HeaderBottom);
    EXPECT_GE(headerBars.size(), 6u) << c.name;
    EXPECT_EQ(BarsAbove(repeated, repeated.HeaderBottom), headerBars) << c.name;
    // The rows that continue on the second page come below the header band, in the header
    // text's column.
    const auto body = TextsOf(repeated, "body");
    ASSERT_FALSE(body.empty()) << c.name;
    EXPECT_EQ(body[0].second.X, heads[0].second.X) << c.name;
    for (const auto& text : body) EXPECT_GT(text.second.Y, repeated.HeaderBottom) << c.name << " " << text.first;
    // The header's cell boxes went back to the box where the table began.
    TTableBox* origin = TableOf(first);
    int32_t headerCells = 0;
    for (const auto& child : origin->Children)
      if (child->IsCellBox() && child->Parent == origin &&
          static_cast<TCellBox&>(*child).RowEndPar <= origin->HeaderEndPar)
        ++headerCells;
    EXPECT_EQ(headerCells, 3 * c.headerRows) << c.name;  // two cells and a row-end box a row
    for (const auto& child : TableOf(second)->Children) EXPECT_EQ(child->Parent, TableOf(second)) << c.name;
  }
}

// A box of the table that a rolled-back layout left empty on the first page does not stand in
// for the box that holds the header rows.
TEST_F(HeaderRowPaintTest, AnEmptyBoxOfTheTableIsNoSourceOfHeaderRows) {
  ASSERT_NO_FATAL_FAILURE(Build(1));
  TPage& first = *Doc->PageAt(0);
  TTableBox* origin = TableOf(first);
  ASSERT_NE(origin, nullptr);
  TBox* region = origin->Parent;
  for (int32_t at : {0, region->ChildCount()}) {
    auto empty = std::make_unique<TTableBox>(region);
    empty->Flags = origin->Flags;
    empty->Story = origin->Story;
    empty->StartsHere = 1;
    empty->FirstPar = origin->FirstPar;
    empty->HeaderRowCount = origin->HeaderRowCount;
    empty->HeaderEndPar = origin->HeaderEndPar;
    region->InsertChild(at, std::move(empty));
  }
  const TTablePaint original = PaintTable(first);
  const TTablePaint repeated = PaintTable(*Doc->PageAt(1));
  const auto heads = TextsOf(original, "HEAD");
  ASSERT_EQ(heads.size(), 1u);
  EXPECT_EQ(TextsOf(repeated, "HEAD"), heads);
  EXPECT_EQ(BarsAbove(repeated, repeated.HeaderBottom), BarsAbove(original, original.HeaderBottom));
}

// Fails on the first glyph run that starts with the letter.
// Painting that fails while the continuing box shows the header rows gives their cell boxes back
// to the box where the table began, at their places and in its geometry.
TEST_F(HeaderRowPaintTest, APaintThatFailsGivesTheHeaderRowsBack) {
  ASSERT_NO_FATAL_FAILURE(Build(2));
  TTableBox* origin = TableOf(*Doc->PageAt(0));
  TTableBox* continuing = TableOf(*Doc->PageAt(1));
  std::vector<std::tuple<const TBox*, int32_t, int32_t>> before;
  for (const auto& child : origin->Children) before.emplace_back(child.get(), child->Rect.Left, child->Rect.Right);
  const int32_t ownChildren = continuing->ChildCount();
  for (uint32_t letter : {'H', 'b'}) {  // a header cell's text, a continuing row's text
    SCOPED_TRACE(static_cast<char>(letter));
    testsupport::TFailingCanvas failing(letter);
    Context.Canvas = &failing;
    TPage& second = *Doc->PageAt(1);
    second.ViewRect = {0, 0, 0, 0};
    CalcViewRects(second, Context.Metrics);
    EXPECT_THROW(PaintBox(second, Context, 0, 0), std::runtime_error);
    Context.Canvas = &Canvas;
    std::vector<std::tuple<const TBox*, int32_t, int32_t>> after;
    for (const auto& child : origin->Children) {
      after.emplace_back(child.get(), child->Rect.Left, child->Rect.Right);
      EXPECT_EQ(child->Parent, origin);
    }
    EXPECT_EQ(after, before);
    EXPECT_EQ(continuing->ChildCount(), ownChildren);
    for (const auto& child : continuing->Children) EXPECT_EQ(child->Parent, continuing);
  }
}

TEST_F(BoxPainterTest, NoteSeparatorAndColumnLines) {
  TPage page(Doc.get(), 0);
  page.Rect = {0, 0, 9000, 9000};
  auto* block = static_cast<TSectionBlockBox*>(page.NewChild(bfSectionBlock, kAnyStory));
  block->Rect = {0, 0, 9000, 4500};
  block->ColumnLineHeight = 1500;
  for (int c = 0; c < 2; ++c) {
    auto* column = static_cast<TColumnBox*>(block->NewChild(bfColumn, kAnyStory));
    column->Rect = {c * 4500, 0, (c + 1) * 4500, 4500};
    column->ColumnIndex = c;
  }
  TBox* notes = block->Child(0)->NewChild(bfStoryRegion, stFootnotes);
  notes->Rect = {0, 3000, 4500, 4500};
  notes->Insets = {300, 270, 300, 0};
  PaintPage(page);
  const std::vector<TOp> fills = OpsOf(TKind::FillRect);
  // The separator: 16 twips (1 pixel) high, 2880 twips (192 pixels) long at the left inset,
  // centred in the 270-twip (18-pixel) top inset; silver on screen.
  const TRect separator{20, 200 + 8, 20 + 192, 200 + 9};
  EXPECT_NE(std::find_if(fills.begin(), fills.end(), [&](const TOp& op) { return op.Rect == separator; }), fills.end());
  // One line between the two columns, at the first column's right edge.
  int32_t columnLines = 0;
  for (const TOp& op : fills)
    if (op.Rect == TRect{300, 0, 301, 100}) ++columnLines;
  EXPECT_EQ(columnLines, 1);
  // Without a top inset there is no separator.
  notes->Insets.Top = 0;
  PaintPage(page);
  for (const TOp& op : OpsOf(TKind::FillRect)) EXPECT_NE(op.Rect.Height(), 1) << op.Rect.Left;
}

// A continuous two-column section with a line between its columns: the line is as high as the
// text of the longer column (less the room its last line keeps below) and stands, alone, at the
// first column's right edge.
TEST_F(BoxPainterTest, APaginatedTwoColumnSectionShowsOneColumnLineAsHighAsItsLongerColumn) {
  struct Case {
    const char* name;
    int32_t items;
    int32_t columnBreakAfter;  // -1: none
    bool endsDocument;         // else a continuous break and more text follow
    int32_t lines;             // in the longer column
  };
  const Case cases[] = {
      {"balanced, three and two", 5, -1, false, 3},
      {"the second column longer", 5, 0, false, 4},
      {"unbalanced at the end, room below the first", 11, -1, true, 9},
  };
  for (const Case& c : cases) {
    Doc = std::make_unique<TDoc>(Windowless);
    FirstUsed = false;
    SetPage(Doc->SectionAt(0), 10, 20);
    TPar* intro = Lines(1);
    TSection* columns = BreakSection(intro, sbContinuous);
    columns->Format.ColumnCount = 2;
    columns->Format.Spacing = 240;
    columns->Format.LineBetween = 1;
    SetPage(columns, 10, 20);
    TPar* last = nullptr;
    for (int i = 0; i < c.items; ++i) {
      last = Par("item " + std::to_string(i));
      if (i == c.columnBreakAfter) {
        last->DeleteStream(last->Stream.Size() - kRecordSize, kRecordSize);
        last->AppendRecord(rcSpecialChar, ccColumnBreak);
      }
    }
    if (!c.endsDocument) {
      BreakSection(last, sbContinuous);
      Lines(1);
    }
    PaginateAll();
    ASSERT_EQ(Doc->PageCount(), 1) << c.name;
    TPage& page = *Doc->PageAt(0);
    const TSectionBlockBox* block = nullptr;
    for (const auto& child : page.Children)
      if (child->IsSectionBlock() && child->ChildCount() == 2) block = static_cast<const TSectionBlockBox*>(child.get());
    ASSERT_NE(block, nullptr) << c.name;
    EXPECT_EQ(block->ColumnLineHeight, c.lines * LineTwips) << c.name;
    PaintPage(page);
    std::vector<TRect> lines;
    for (const TOp& op : OpsOf(TKind::FillRect))
      if (op.Rect.Width() == 1 && op.Color == Context.AutoText) lines.push_back(op.Rect);
    ASSERT_EQ(lines.size(), 1u) << c.name;
    EXPECT_EQ(lines[0].Left, block->ViewRect.Left + block->Child(0)->ViewRect.Right) << c.name;
    EXPECT_EQ(lines[0].Top, block->ViewRect.Top) << c.name;
    EXPECT_EQ(lines[0].Height(), Context.Metrics.TwipsToDevY(c.lines * LineTwips)) << c.name;
  }
}

TEST_F(BoxPainterTest, ABoxOutsideTheUpdateRegionPaintsNothing) {
  Lines(5);
  PaginateAll();
  TPage& page = *Doc->PageAt(0);
  TRegion update({0, 5000, 10, 5010});
  Context.UpdateRegion = &update;
  PaintPage(page);
  EXPECT_TRUE(Canvas.Ops().empty());
  TRegion over({0, 0, 1000, 1000});
  Context.UpdateRegion = &over;
  PaintPage(page);
  EXPECT_FALSE(OpsOf(TKind::GlyphRun).empty());
}

TEST_F(BoxPainterTest, TheDocumentPainterPaintsTheVisiblePagesWithFramesAndShadows) {
  Shown.reset();
  Doc = std::make_unique<TDoc>(false);  // in the built-in 800 x 600 view
  Shown = std::make_unique<doctest::ShownDoc>(*Doc);
  FirstUsed = false;
  SetPage(Doc->SectionAt(0), 10, 20);
  Lines(25);
  PaginateAll();
  ASSERT_EQ(Doc->PageCount(), 3);
  Context.Canvas = &Canvas;
  Context.InterpageSpace = RgbColor(128, 128, 128);
  Context.PageBorderAndShadow = RgbColor(1, 2, 3);
  Context.Metrics = PageView().Metrics;
  PaintDocumentView(PageView(), Context, {0, 0, 800, 600});
  const std::vector<TOp> fills = OpsOf(TKind::FillRect);
  ASSERT_FALSE(fills.empty());
  EXPECT_EQ(fills[0].Rect, (TRect{0, 0, 800, 600}));
  EXPECT_EQ(fills[0].Color, Context.InterpageSpace);
  int32_t backgrounds = 0, shadows = 0;
  for (int32_t i = 0; i < Doc->PageCount(); ++i) {
    const TBoxRect& v = Doc->PageAt(i)->ViewRect;
    const TRect page{v.Left - PageView().ScrollX, v.Top - PageView().ScrollY, v.Right - PageView().ScrollX, v.Bottom - PageView().ScrollY};
    if (page.Top >= 600) continue;  // below the window: not painted
    for (const TOp& op : fills) {
      if (op.Rect == page && op.Color == Context.PageBackground) ++backgrounds;
      // The shadow below: from left + 4 to right + 4, 4 pixels high under the frame.
      if (op.Rect == TRect{page.Left + 4, page.Bottom + 1, page.Right + 5, page.Bottom + 5} &&
          op.Color == Context.PageBorderAndShadow)
        ++shadows;
    }
  }
  EXPECT_GE(backgrounds, 1);
  EXPECT_EQ(backgrounds, shadows);
  // The page's text is there.
  EXPECT_FALSE(OpsOf(TKind::GlyphRun).empty());
}

}  // namespace
}  // namespace pagination

namespace pagination {
namespace {

TEST_F(PaginationTest, TheCaretStandsOnItsLineInTheArrangedPage) {
  Shown.reset();
  Doc = std::make_unique<TDoc>(false);
  Shown = std::make_unique<doctest::ShownDoc>(*Doc);
  FirstUsed = false;
  SetPage(Doc->SectionAt(0), 10, 20);
  Lines(3);
  PaginateAll();
  TPage& page = *Doc->PageAt(0);
  Doc->Edit.Caret = {0, 5, 0, 0};
  Doc->Edit.TypingAttrs = DefaultCharAttrs;
  Doc->Edit.TypingAttrs[csFont] = FixedFont;
  PageView().UpdateCaretShape();
  ASSERT_TRUE(PageView().CalcCaretPoint());
  // 12-point Fixed: ascent 12, descent 3; the fifth character's left edge is 40 pixels into the
  // text, which starts 48 pixels (720 twips) inside the page.
  EXPECT_EQ(PageView().CaretShape.Height, 15);
  EXPECT_EQ(PageView().CaretX, page.ViewRect.Left + 48 + 40 - 1);
  EXPECT_EQ(PageView().CaretY, page.ViewRect.Top + 48);
  // Superscript typing raises it by the full font's ascent.
  Doc->Edit.TypingAttrs[csVertPos] = 1;
  PageView().UpdateCaretShape();
  ASSERT_TRUE(PageView().CalcCaretPoint());
  EXPECT_EQ(PageView().CaretY, page.ViewRect.Top + 48 + 12 - PageView().CaretMetrics.Ascent * 100 / 65);
}

}  // namespace
}  // namespace pagination

namespace pagination {
namespace {

TEST_F(PaginationTest, LocatingAPositionPaginatesAsFarAsNeeded) {
  Lines(8);
  Lines(8);
  TPar* late = Lines(8);
  Doc->Paginate(0, 0);
  ASSERT_FALSE(late->IsPlaced());
  TDocPos pos{late->Index, 45, 0, 0};
  Doc->LocatePosition(pos, false);
  EXPECT_TRUE(late->IsPlaced());
  EXPECT_EQ(pos.Line, 2);  // four words of five characters, 20 characters a line
  EXPECT_EQ(pos.Page, PageOfLine(late, 2));
  EXPECT_EQ(Doc->FlagStackDepth(), 0);
}

TEST_F(PaginationTest, ARangeIsVisibleWhenALineOfItIsInTheWindow) {
  Shown.reset();
  Doc = std::make_unique<TDoc>(false);
  Shown = std::make_unique<doctest::ShownDoc>(*Doc);
  FirstUsed = false;
  SetPage(Doc->SectionAt(0), 10, 20);
  TPar* first = Lines(2);
  Lines(40);
  TPar* last = Lines(2);
  PaginateAll();
  PageView().ScrollTo(0, 0);
  EXPECT_TRUE(PageView().IsRangeVisible({{first->Index, 0, 0, 0}, {first->Index, 4, 0, 0}}));
  EXPECT_FALSE(PageView().IsRangeVisible({{last->Index, 0, 0, 0}, {last->Index, 4, 0, 0}}));
}

}  // namespace
}  // namespace pagination

namespace pagination {
namespace {

// The glyphs of every run as text, runs joined by "|".
std::string RunTexts(const TRecordingCanvas& canvas) {
  std::string text;
  for (const auto& op : canvas.Ops()) {
    if (op.Kind != TRecordingCanvas::TKind::GlyphRun) continue;
    text += "|";
    for (uint32_t g : op.Glyphs) text += static_cast<char>(g);
  }
  return text;
}

TEST_F(BoxPainterTest, EditedHeadersAndFootersShowFramesAndLabels) {
  TField* container = Doc->NewField(rtHeaderFooter);
  TPar* header = Doc->AppendPar(stHeadersFooters, DefaultParFormat);
  header->AppendRecord(rcRangeStart, static_cast<int32_t>(container->Handle));
  header->AppendText("head");
  header->AppendRecord(rcSpecialChar, ccParMark);
  header->AppendRecord(rcRangeEnd, static_cast<int32_t>(container->Handle));
  container->Start = {header->Index, 0};
  container->End = {header->Index, header->CharCount()};
  Doc->SectionAt(0)->HeaderFooter[hfOddHeader] = container;
  Lines(3);
  PaginateAll();
  TPage& page = *Doc->PageAt(0);
  Context.SpecialSymbol = RgbColor(9, 9, 9);
  PaintPage(page);
  EXPECT_EQ(RunTexts(Canvas).find("|Header"), std::string::npos);
  // Editing the header on another page: the labels and the dotted frames show.
  Doc->EditedHeaderFooter = container;
  Doc->EditedHeaderFooterPage = 5;
  PaintPage(page);
  const std::string texts = RunTexts(Canvas);
  EXPECT_NE(texts.find("|Header"), std::string::npos) << texts;
  EXPECT_EQ(texts.find("Same as Previous"), std::string::npos) << texts;
  int32_t frameDots = 0;
  for (const TOp& op : OpsOf(TKind::SetPixel))
    if (op.Color == Context.SpecialSymbol) ++frameDots;
  EXPECT_GT(frameDots, 0);
  // A second section that shows the first one's header: numbered labels and "Same as Previous".
  TSection* second = Doc->AddSection(-1, Doc->SectionAt(0));
  (void)second;
  Doc->UpdateSectionBounds();
  PaintPage(page);
  EXPECT_NE(RunTexts(Canvas).find("|Section 1 Header"), std::string::npos) << RunTexts(Canvas);
  Doc->EditedHeaderFooter = nullptr;
  Doc->EditedHeaderFooterPage = -1;
}

}  // namespace
}  // namespace pagination
