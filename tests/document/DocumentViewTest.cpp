// A paginated document in its window: the palette a paint uses, pages made while painting, where
// a selection shows (headers and footers, suppressed highlighting), selection bands without gaps
// at any zoom, the caret on its own line, the caret kept in view, the caret after a whole new
// layout, and the labels of edited headers and footers.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "PaginationFixture.h"
#include "core/Colors.h"
#include "core/GlobalObjects.h"
#include "core/SystemRoutines.h"
#include "document/layout/LineFormatter.h"
#include "document/paint/BoxPainter.h"
#include "document/paint/DocPainter.h"
#include "document/paint/PaintContext.h"
#include "platform/RecordingCanvas.h"
#include "platform/Region.h"
#include "platform/ServiceBitmap.h"

namespace pagination {
namespace {

using TOp = TRecordingCanvas::TOp;
using TKind = TRecordingCanvas::TKind;

// The characters of a glyph run.
std::string RunText(const TOp& op) {
  std::string text;
  for (uint32_t g : op.Glyphs) text += static_cast<char>(g);
  return text;
}

class DocumentViewTest : public PaginationTest {
protected:
  void SetUp() override {
    Windowless = false;  // in the built-in 800 x 600 view
    PaginationTest::SetUp();
  }
  void TearDown() override {
    if (ServiceBitmap == &Bitmap) ServiceBitmap = SavedBitmap;
    TServiceBitmap::SetCanvasFactory(nullptr);
    PaginationTest::TearDown();
  }
  // The document painter composes into a bitmap of the window's size whose canvas records.
  TRecordingCanvas& UseRecordingBitmap() {
    TServiceBitmap::SetCanvasFactory([](TServiceBitmap&) { return std::make_unique<TRecordingCanvas>(); });
    SavedBitmap = ServiceBitmap;
    ServiceBitmap = &Bitmap;
    Bitmap.SetSize(800, 600);
    return *static_cast<TRecordingCanvas*>(Bitmap.Canvas());
  }
  // A header (or footer) paragraph of the first section holding the text.
  TField* HeaderFooter(const std::string& text, int32_t slot) {
    TField* container = Doc->NewField(rtHeaderFooter);
    TPar* par = Doc->AppendPar(stHeadersFooters, DefaultParFormat);
    par->AppendRecord(rcRangeStart, static_cast<int32_t>(container->Handle));
    par->AppendText(text);
    par->AppendRecord(rcSpecialChar, ccParMark);
    par->AppendRecord(rcRangeEnd, static_cast<int32_t>(container->Handle));
    container->Start = {par->Index, 0};
    container->End = {par->Index, par->CharCount()};
    Doc->SectionAt(0)->HeaderFooter[static_cast<size_t>(slot)] = container;
    return container;
  }
  // Paints one page at (0, 0) on the recording canvas, collecting the selection.
  void PaintPage(TPage& page) {
    Canvas.ClearOps();
    Selected.Clear();
    Context = TPaintContext{};
    Context.Canvas = &Canvas;
    Context.Zoom = PageView().ZoomPercent;
    Context.Metrics = PageView().Metrics;
    Context.SelectionRegion = &Selected;
    Context.Host = Host.get();
    page.ViewRect = {0, 0, 0, 0};
    CalcViewRects(page, PageView().Metrics);
    PaintBox(page, Context, 0, 0);
  }
  // The header as editing lays it out on the page it is edited on (painting leaves it there).
  static void LayOutEditedHeader(TPage& page, TField* header) {
    TBox& box = *page.HeaderBox;
    box.FreeChildren();
    TDocRange range{header->Start, header->End};
    LayoutBox(&box, range);
    box.StackTop();
  }
  TLine& LineOf(const TPar* par, int32_t i) const { return *par->Lines[static_cast<size_t>(i)]; }

  TServiceBitmap Bitmap{800, 600};
  TServiceBitmap* SavedBitmap = nullptr;
  TRecordingCanvas Canvas;
  TPaintContext Context;
  TRegion Selected;
  std::unique_ptr<TLinePaintHost> Host;
};

// ---- painting

TEST_F(DocumentViewTest, PrintPreviewPaintsWithTheDefaultPaletteAndSelectsTheSchemeAgain) {
  Lines(3);
  PaginateAll();
  TRecordingCanvas& canvas = UseRecordingBitmap();
  ColorManager->SchemePalette().Colors[ceInterpageSpace].SetColor(RgbColor(10, 20, 30));
  ColorManager->UseSchemePalette();
  const int32_t paperGrey = TColorScheme::BuiltinDefault().GetColor(ceInterpageSpace);
  struct Case {
    const char* name;
    uint8_t preview;
    TColor background;
  };
  const Case cases[] = {
      {"normal view: the user's scheme", 0, RgbColor(10, 20, 30)},
      {"print preview: the paper's colours", 1, static_cast<TColor>(paperGrey)},
  };
  for (const Case& c : cases) {
    Doc->PrintPreview = c.preview;
    canvas.ClearOps();
    PageView().Paint();
    ASSERT_FALSE(canvas.Ops().empty()) << c.name;
    const TOp& first = canvas.Ops().front();
    EXPECT_EQ(first.Rect, (TRect{0, 0, 800, 600})) << c.name;
    EXPECT_EQ(first.Color, c.background) << c.name;
    // What paints next (rulers, other windows) finds the scheme again.
    EXPECT_EQ(&ColorManager->ActivePalette(), &ColorManager->SchemePalette()) << c.name;
  }
  Doc->PrintPreview = 0;
}

TEST_F(DocumentViewTest, APaintLeftThroughAnErrorPutsPaletteFlagsClipAndCaretBack) {
  TField* header = HeaderFooter("head", hfOddHeader);
  Lines(3);
  PaginateAll();
  TRecordingCanvas& canvas = UseRecordingBitmap();
  auto& window = Shown->Window;
  window.Focused = true;
  window.CaretVisible = true;
  Doc->SetFlag(dfWindowReady, true);
  const int32_t depth = Doc->FlagStackDepth();
  // The header's text is laid out again when its page is painted; its lines must be measured.
  Doc->PrintPreview = 1;
  Doc->ParAt(header->Start.Par)->InvalidateLines();
  ThrowingFormatter throwing;
  RegisterLineFormatter(&throwing);
  EXPECT_THROW(PageView().Paint(), std::runtime_error);
  RegisterLineFormatter(&TextLineFormatter());
  Doc->PrintPreview = 0;
  EXPECT_EQ(&ColorManager->ActivePalette(), &ColorManager->SchemePalette());
  EXPECT_EQ(Doc->FlagStackDepth(), depth);
  EXPECT_TRUE(Doc->Flag(dfWindowReady));
  TRegion clip;
  EXPECT_FALSE(canvas.GetClipRegion(clip));
  EXPECT_TRUE(window.CaretVisible);
}

TEST_F(DocumentViewTest, PaintingPaginatesTheVisiblePagesThatAreMissing) {
  Lines(40);
  // Laid out once, then everything after the first page dropped (as after an edit): the
  // arrangement keeps places for the pages it had.
  PaginateAll();
  Doc->FreePagesFrom(1);
  PageView().ArrangePages();
  ASSERT_EQ(Doc->PageCount(), 1);
  ASSERT_FALSE(Doc->Flag(dfLayoutComplete));
  ASSERT_GE(PageView().LastVisiblePage(), 1);  // the 800 x 600 window shows more than one page
  TRecordingCanvas& canvas = UseRecordingBitmap();
  PageView().Paint();
  ASSERT_GT(Doc->PageCount(), 1);
  // The second page's text is painted too: runs below the first page.
  const int32_t firstBottom = Doc->PageAt(0)->ViewRect.Bottom - PageView().ScrollY;
  const int32_t secondTop = Doc->PageAt(1)->ViewRect.Top - PageView().ScrollY;
  ASSERT_LT(secondTop, 600);
  int32_t below = 0;
  for (const TOp& op : canvas.Ops())
    if (op.Kind == TKind::GlyphRun && !op.Points.empty() && op.Points[0].Y > firstBottom) ++below;
  EXPECT_GT(below, 0);
  EXPECT_GT(Doc->PageCount(), PageView().LastVisiblePage());
}

TEST_F(DocumentViewTest, ASelectionInAHeaderShowsOnlyWhereTheHeaderIsEdited) {
  TField* header = HeaderFooter("head", hfOddHeader);
  TPar* body = Lines(25);
  PaginateAll();
  ASSERT_EQ(Doc->PageCount(), 3);
  Host = MakeDocLinePaintHost(*Doc);
  const TDocRange inHeader{{header->Start.Par, 0, 0, 0}, {header->Start.Par, 3, 0, 0}};
  const TDocRange inBody{{body->Index, 0, 0, 0}, {body->Index, 3, 0, 0}};
  struct Case {
    const char* name;
    TDocRange range;
    int32_t editedPage;  // -1: the main text is edited
    bool suppressed;
    std::vector<bool> shows;  // pages 0, 1, 2
  };
  const Case cases[] = {
      {"header text, header edited on page 2", inHeader, 1, false, {false, true, false}},
      {"header text, main text edited", inHeader, -1, false, {false, false, false}},
      {"main text", inBody, -1, false, {true, false, false}},
      {"highlighting suppressed", inHeader, 1, true, {false, false, false}},
      {"main text, highlighting suppressed", inBody, -1, true, {false, false, false}},
  };
  for (const Case& c : cases) {
    Doc->Edit.Selection.SetRange(c.range.Start.Par, c.range.Start.Char, c.range.End.Par, c.range.End.Char);
    Doc->EditedHeaderFooter = c.editedPage >= 0 ? header : nullptr;
    Doc->EditedHeaderFooterPage = c.editedPage;
    Doc->SetFlag(dfNoSelectionHighlight, c.suppressed);
    for (int32_t p = 0; p < 3; ++p) {
      if (p == c.editedPage) LayOutEditedHeader(*Doc->PageAt(p), header);
      PaintPage(*Doc->PageAt(p));
      EXPECT_EQ(!Selected.IsEmpty(), c.shows[static_cast<size_t>(p)]) << c.name << ", page " << p + 1;
    }
  }
  Doc->SetFlag(dfNoSelectionHighlight, false);
  Doc->EditedHeaderFooter = nullptr;
  Doc->EditedHeaderFooterPage = -1;
}

TEST_F(DocumentViewTest, ASelectedCellInAHeaderIsHighlightedOnlyWhereTheHeaderIsEdited) {
  TField* header = HeaderFooter("head", hfOddHeader);
  TPar* body = Lines(1);
  // A page of its own holding one cell of the header paragraph, and one of the main text.
  TPage page(Doc.get(), 1);
  page.Rect = {0, 0, 6000, 6000};
  TBox* region = page.NewChild(bfStoryRegion, stHeadersFooters);
  region->Rect = {0, 0, 6000, 3000};
  TBox* table = region->NewChild(bfTable, stHeadersFooters);
  table->Rect = {0, 0, 3000, 1500};
  auto* cell = static_cast<TCellBox*>(table->NewChild(bfCell | bfStoryRegion, stHeadersFooters));
  cell->Rect = {0, 0, 1500, 1500};
  cell->CellRange = {{header->Start.Par, 0, 0, 0}, {header->Start.Par, 4, 0, 0}};
  Host = MakeDocLinePaintHost(*Doc);
  Doc->Edit.Selection.SetRange(header->Start.Par, 0, header->Start.Par, 4);
  struct Case {
    const char* name;
    int32_t par;
    int32_t editedPage;
    bool suppressed;
    bool highlighted;
  };
  const Case cases[] = {
      {"edited on this page", header->Start.Par, 1, false, true},
      {"edited on another page", header->Start.Par, 0, false, false},
      {"the main text is edited", header->Start.Par, -1, false, false},
      {"suppressed", header->Start.Par, 1, true, false},
      {"a main-text cell", body->Index, -1, false, true},
      {"a main-text cell, suppressed", body->Index, -1, true, false},
  };
  for (const Case& c : cases) {
    cell->CellRange = {{c.par, 0, 0, 0}, {c.par, 4, 0, 0}};
    Doc->Edit.Selection.SetRange(c.par, 0, c.par, 4);
    Doc->EditedHeaderFooter = c.editedPage >= 0 ? header : nullptr;
    Doc->EditedHeaderFooterPage = c.editedPage;
    Doc->SetFlag(dfNoSelectionHighlight, c.suppressed);
    PaintPage(page);
    EXPECT_EQ(Selected.SameAs(TRegion({0, 0, 100, 100})), c.highlighted) << c.name;
    EXPECT_EQ(Selected.IsEmpty(), !c.highlighted) << c.name;
  }
  Doc->SetFlag(dfNoSelectionHighlight, false);
  Doc->EditedHeaderFooter = nullptr;
  Doc->EditedHeaderFooterPage = -1;
}

TEST_F(DocumentViewTest, WhileOnlyHeadersAndFootersRepaintTheMainTextIsLeftAlone) {
  TField* header = HeaderFooter("head", hfOddHeader);
  Lines(3);
  PaginateAll();
  TPage& page = *Doc->PageAt(0);
  const auto texts = [&] {
    std::vector<std::string> runs;
    for (const TOp& op : Canvas.Ops())
      if (op.Kind == TKind::GlyphRun) runs.push_back(RunText(op));
    return runs;
  };
  const auto has = [](const std::vector<std::string>& runs, const std::string& text) {
    return std::any_of(runs.begin(), runs.end(), [&](const std::string& run) { return run.find(text) != std::string::npos; });
  };
  struct Case {
    const char* name;
    bool editing, headerOnly;
    bool body;
  };
  const Case cases[] = {
      {"editing the header, everything", true, false, true},
      {"editing the header, headers only", true, true, false},
      {"the flag alone does nothing while the main text is edited", false, true, true},
  };
  for (const Case& c : cases) {
    Doc->EditedHeaderFooter = c.editing ? header : nullptr;
    Doc->EditedHeaderFooterPage = c.editing ? 0 : -1;
    Doc->SetFlag(dfHeaderFooterBoxesOnly, c.headerOnly);
    if (c.editing) LayOutEditedHeader(page, header);
    PaintPage(page);
    const std::vector<std::string> runs = texts();
    EXPECT_TRUE(has(runs, "head")) << c.name;
    EXPECT_EQ(has(runs, "aaaa"), c.body) << c.name;
  }
  Doc->SetFlag(dfHeaderFooterBoxesOnly, false);
  Doc->EditedHeaderFooter = nullptr;
  Doc->EditedHeaderFooterPage = -1;
}

TEST_F(DocumentViewTest, SelectionBandsMeetTheNextLineAtEveryZoom) {
  // Lines 16 pixels apart at 100 %: at other zooms the rounded tops of consecutive lines are
  // sometimes further apart than a line's rounded height.
  TParFormat spaced = DefaultParFormat;
  spaced[psSpaceAfter] = 70;
  TPar* first = Lines(12, spaced);
  Lines(12, spaced, 'm');
  for (const int32_t zoom : {110, 133, 150, 175, 200}) {
    PageView().SetZoom(zoom);
    PaginateAll();
    ASSERT_EQ(PageView().ZoomPercent, zoom);
    int32_t pairs = 0;
    for (TPar* par = first; par; par = Doc->ParAt(par->Index + 1)) {
      for (int32_t i = 0; i < par->LineCount(); ++i) {
        const TLine& line = LineOf(par, i);
        if (!line.Box) continue;
        const int32_t next = line.IndexInBox + 1;
        if (next >= line.Box->LineCount() || !line.Box->LineAt(next)) continue;
        const int32_t top = PageView().TwipsToDevY(line.Top);
        const int32_t nextTop = PageView().TwipsToDevY(line.Box->LineAt(next)->Top);
        EXPECT_EQ(top + line.ViewHeight(), std::max(nextTop, top + ApplyZoomPercent(line.Height, zoom)))
            << "zoom " << zoom << ", paragraph " << par->Index << " line " << i;
        ++pairs;
      }
      if (par->Index + 1 >= Doc->ParCount()) break;
    }
    EXPECT_GT(pairs, 10) << zoom;
  }
}

// ---- the caret

TEST_F(DocumentViewTest, TheCaretStandsOnItsOwnLine) {
  TPar* wrapped = Lines(3);
  // "aaaa" and a line break, then "bbbb" on the next line.
  TPar* broken = Par("aaaa");
  broken->DeleteStream(broken->Stream.Size() - kRecordSize, kRecordSize);
  broken->AppendRecord(rcSpecialChar, ccLineBreak);
  broken->AppendText("bbbb");
  broken->AppendRecord(rcSpecialChar, ccParMark);
  PaginateAll();
  ASSERT_EQ(wrapped->LineCount(), 3);
  ASSERT_EQ(broken->LineCount(), 2);
  Doc->Edit.TypingAttrs = DefaultCharAttrs;
  Doc->Edit.TypingAttrs[csFont] = FixedFont;
  PageView().UpdateCaretShape();
  const TPage& page = *Doc->PageAt(0);
  const int32_t h = LineOf(wrapped, 0).Height;
  ASSERT_EQ(LineOf(wrapped, 1).FirstChar, 20);
  ASSERT_EQ(LineOf(broken, 1).FirstChar, 5);
  struct Case {
    const char* name;
    TPar* par;
    int32_t ch;
    int32_t lowest;  // the line the position names before it is located
    bool preferPrevious;
    int32_t line;
    int32_t x, y;  // -1: not checked
  };
  // The text starts 48 pixels inside the page; each character is 8 pixels wide; the broken
  // paragraph starts three lines down.
  const Case cases[] = {
      {"a wrap: the end of the first line", wrapped, 20, 0, false, 0, 48 + 160, 48},
      {"a wrap, on the second line: its start", wrapped, 20, 1, false, 1, 48, 48 + h},
      {"after a line break: the next line", broken, 5, 0, false, 1, 48, 48 + 4 * h},
      {"after a line break, the line before preferred", broken, 5, 0, true, 0, -1, 48 + 3 * h},
  };
  for (const Case& c : cases) {
    TDocPos pos{c.par->Index, c.ch, 0, c.lowest};
    Doc->LocatePosition(pos, c.preferPrevious);
    ASSERT_EQ(pos.Line, c.line) << c.name;
    Doc->Edit.Caret = pos;
    ASSERT_TRUE(PageView().CalcCaretPoint()) << c.name;
    if (c.x >= 0) {
      EXPECT_EQ(PageView().CaretX, page.ViewRect.Left + c.x - PageView().CaretShape.XOffset) << c.name;
    }
    EXPECT_EQ(PageView().CaretY, page.ViewRect.Top + c.y) << c.name;
  }
  // A line index the lines no longer match is looked up again.
  Doc->Edit.Caret = {wrapped->Index, 45, 0, 0};
  ASSERT_TRUE(PageView().CalcCaretPoint());
  EXPECT_EQ(PageView().CaretY, page.ViewRect.Top + 48 + 2 * h);
}

TEST_F(DocumentViewTest, ScrollingKeepsTheCaretLinesAscentInView) {
  // Pages of 10 lines of 80 characters, one to a row: 40 lines make four.
  SetPage(Doc->SectionAt(0), 10, 80);
  TPar* par = Lines(160);
  PaginateAll();
  ASSERT_EQ(Doc->PageCount(), 4);
  Doc->Edit.TypingAttrs = DefaultCharAttrs;
  Doc->Edit.TypingAttrs[csFont] = FixedFont;
  PageView().UpdateCaretShape();
  TDocPos pos{par->Index, 80 * 15 + 2, 0, 0};  // line 15, on the second page
  Doc->LocatePosition(pos, false);
  Doc->Edit.Caret = pos;
  ASSERT_TRUE(PageView().CalcCaretPoint());
  TLine& line = LineOf(par, pos.Line);
  TRect area;
  PageView().GetCaretArea(area);
  const int32_t bottom = area.Bottom + 4 + GetPaddedBorderWidth();
  struct Case {
    const char* name;
    int32_t ascent;  // of the caret's line
    int32_t scrollY;
  };
  const Case cases[] = {
      // The caret's own font is 12 high above its baseline: the area is enough.
      {"an ordinary line", line.Ascent, area.Top - 10},
      // A tall object on the line: 110 % of its 100 pixels above the area's bottom.
      {"a line with a tall object", 100, bottom - 110},
  };
  for (const Case& c : cases) {
    line.Ascent = c.ascent;
    PageView().ScrollTo(0, area.Top - 10);
    ASSERT_EQ(PageView().ScrollY, area.Top - 10);
    PageView().ScrollCaretIntoView(0);
    EXPECT_EQ(PageView().ScrollY, c.scrollY) << c.name;
  }
}

TEST_F(DocumentViewTest, ALayoutAnewLocatesTheCaretAgain) {
  Lines(10);
  TPar* last = Lines(10);
  PaginateAll();
  Doc->Edit.Caret = {last->Index, 45, 0, 0};
  Doc->LocatePosition(Doc->Edit.Caret, false);
  ASSERT_EQ(Doc->Edit.Caret.Page, 1);
  ASSERT_TRUE(PageView().CalcCaretPoint());
  const int32_t before = PageView().CaretY;
  // Pages twice as tall: everything fits on the first one.
  SetPage(Doc->SectionAt(0), 30, 20);
  PageView().RelayoutAll();
  EXPECT_EQ(Doc->Edit.Caret.Page, 0);
  EXPECT_EQ(Doc->Edit.Caret.Line, 2);
  EXPECT_EQ(Doc->Edit.Caret.Char, 45);
  const int32_t after = PageView().CaretY;
  ASSERT_TRUE(PageView().CalcCaretPoint());
  EXPECT_EQ(after, PageView().CaretY);
  EXPECT_NE(after, before);
  EXPECT_EQ(Doc->FlagStackDepth(), 0);
}

TEST_F(DocumentViewTest, PostEditWorkGivesTheCaretTheAttributesOfItsText) {
  // A paragraph in 24-point text; typing attributes of 12 points.
  TPar* par = Doc->ParAt(0);
  FirstUsed = true;
  par->AppendRecord(static_cast<uint8_t>(csSize), 48);
  par->AppendText("large text");
  par->AppendRecord(rcSpecialChar, ccParMark);
  PaginateAll();
  Doc->Edit.TypingAttrs = DefaultCharAttrs;
  Doc->Edit.TypingAttrs[csFont] = FixedFont;
  Doc->Edit.TypingAttrs[csSize] = 24;
  Doc->Edit.Selection.SetRange(par->Index, 3, par->Index, 3);  // a caret
  struct Case {
    const char* name;
    bool postEdit, keepAttrs;
    int32_t size;
  };
  const Case cases[] = {
      {"the typing attributes", false, false, 24},
      {"during post-edit work: the text's", true, false, 48},
      {"typing set its own attributes", true, true, 24},
  };
  for (const Case& c : cases) {
    if (c.postEdit)
      Doc->PushFlagOn(dfCaretFollowsSelection);
    else
      Doc->PushFlagOff(dfCaretFollowsSelection);
    Doc->SetFlag(dfKeepCurrentAttrs, c.keepAttrs);
    PageView().UpdateCaretShape();
    EXPECT_EQ(PageView().CaretAttrs[csSize], c.size) << c.name;
    Doc->PopFlag();
  }
  Doc->SetFlag(dfKeepCurrentAttrs, false);
}

// ---- labels of edited headers and footers

TEST_F(DocumentViewTest, HeaderAndFooterLabelsAreSizedForTheScreen) {
  HeaderFooter("head", hfOddHeader);
  HeaderFooter("foot", hfOddFooter);
  Lines(3);
  struct Case {
    int32_t resolution;
    int32_t fontHeight;  // 8 points: ascent and descent
    int32_t ascent, descent;
  };
  // The fixed-advance font: ascent 80 % and descent 20 % of the em (11 and 16 pixels), truncated.
  const Case cases[] = {{96, 10, 8, 2}, {144, 15, 12, 3}};
  for (const Case& c : cases) {
    (&Shown->Window)->Resolution = c.resolution;
    PageView().Metrics.Prepare(100, c.resolution);
    PageView().UpdateDeviceMetrics();
    PaginateAll();
    TPage& page = *Doc->PageAt(0);
    Doc->EditedHeaderFooter = Doc->SectionAt(0)->HeaderFooter[hfOddHeader];
    Doc->EditedHeaderFooterPage = 3;
    PaintPage(page);
    const TOp* header = nullptr;
    const TOp* footer = nullptr;
    for (const TOp& op : Canvas.Ops()) {
      if (op.Kind != TKind::GlyphRun) continue;
      if (RunText(op) == "Header") header = &op;
      if (RunText(op) == "Footer") footer = &op;
    }
    ASSERT_NE(header, nullptr) << c.resolution;
    ASSERT_NE(footer, nullptr) << c.resolution;
    EXPECT_EQ(header->FontHeight, c.fontHeight) << c.resolution;
    // The header's label ends 2 pixels above the header box; the footer's starts 2 below.
    EXPECT_EQ(header->Points[0].Y + c.descent, page.HeaderBox->ViewRect.Top - 2) << c.resolution;
    EXPECT_EQ(footer->Points[0].Y - c.ascent, page.FooterBox->ViewRect.Bottom + 2) << c.resolution;
  }
  Doc->EditedHeaderFooter = nullptr;
  Doc->EditedHeaderFooterPage = -1;
}

}  // namespace
}  // namespace pagination
