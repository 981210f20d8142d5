// Partial paints after an edit or a selection change: only the lines near the changed ranges are
// painted, only their bands reach the window, and headers keep the layout of the last whole paint.
// Also the caret scrolled into view before a list label.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "PaginationFixture.h"
#include "core/GlobalObjects.h"
#include "document/CompoundFragment.h"
#include "document/paint/BoxPainter.h"
#include "document/paint/PaintContext.h"
#include "platform/RecordingCanvas.h"
#include "platform/Region.h"
#include "platform/ServiceBitmap.h"

namespace pagination {
namespace {

using TOp = TRecordingCanvas::TOp;
using TKind = TRecordingCanvas::TKind;

// A page of 20 lines of 20 characters with one paragraph of 15 lines; painted on a recording
// canvas, either a page on its own at (0, 0) or the whole window through the document painter.
class FragmentPaintTest : public PaginationTest {
protected:
  void SetUp() override {
    Windowless = false;
    PaginationTest::SetUp();
    SetPage(Doc->SectionAt(0), 20, 20);
    Long = Lines(15);
    PaginateAll();
    ASSERT_EQ(Doc->PageCount(), 1);
    ASSERT_EQ(Long->LineCount(), 15);
    H = Line(0).Height;
    ASSERT_GT(H, 3);
  }
  void TearDown() override {
    if (ServiceBitmap == &Bitmap) ServiceBitmap = SavedBitmap;
    TServiceBitmap::SetCanvasFactory(nullptr);
    PaginationTest::TearDown();
  }

  TLine& Line(int32_t i) const { return *Long->Lines[static_cast<size_t>(i)]; }
  // A range over characters a .. b - 1 of line i.
  TDocRange InLine(int32_t i, int32_t a, int32_t b) const {
    const int32_t first = Line(i).FirstChar;
    return {{Long->Index, first + a, 0, 0}, {Long->Index, first + b, 0, 0}};
  }
  // A band of the page painted at (0, 0): the text's box spans the page (48 pixels of margin,
  // 20 characters of 8 pixels, 48 pixels of margin), its lines start 48 pixels (720 twips) down
  // and are H pixels apart.
  TRect Band(int32_t topLine, int32_t bottom) const { return {0, 48 + topLine * H, 48 + 160 + 48, 48 + bottom}; }

  // Paints the page at (0, 0) with the fragment; the bands go to Bands.
  void PaintPage(const TCompoundFragment* fragment) {
    Canvas.ClearOps();
    Bands.Clear();
    Context = TPaintContext{};
    Context.Canvas = &Canvas;
    Context.Zoom = PageView().ZoomPercent;
    Context.Metrics = PageView().Metrics;
    Context.Fragment = fragment;
    Context.FragmentRegion = &Bands;
    TPage& page = *Doc->PageAt(0);
    page.ViewRect = {0, 0, 0, 0};
    CalcViewRects(page, PageView().Metrics);
    PaintBox(page, Context, 0, 0);
  }
  // The tops of the glyph runs drawn: one per painted line.
  std::set<int32_t> RunRows(const TRecordingCanvas& canvas) const {
    std::set<int32_t> rows;
    for (const TOp& op : canvas.Ops())
      if (op.Kind == TKind::GlyphRun && !op.Points.empty()) rows.insert(op.Points[0].Y);
    return rows;
  }

  // The document painter composes into a bitmap of the window's size whose canvas records.
  TRecordingCanvas& UseRecordingBitmap() {
    TServiceBitmap::SetCanvasFactory([](TServiceBitmap&) { return std::make_unique<TRecordingCanvas>(); });
    SavedBitmap = ServiceBitmap;
    ServiceBitmap = &Bitmap;
    Bitmap.SetSize(800, 600);
    return *static_cast<TRecordingCanvas*>(Bitmap.Canvas());
  }
  TFixedDocView& View() { return Shown->Window; }

  TPar* Long = nullptr;
  int32_t H = 0;
  TRecordingCanvas Canvas;
  TPaintContext Context;
  TRegion Bands;
  TServiceBitmap Bitmap{800, 600};
  TServiceBitmap* SavedBitmap = nullptr;
};

TEST_F(FragmentPaintTest, OnlyTheLinesNearTheRangesArePaintedAndTheirBandsCollected) {
  PaintPage(nullptr);
  const std::set<int32_t> all = RunRows(Canvas);
  ASSERT_EQ(all.size(), 15u);
  const std::vector<int32_t> row(all.begin(), all.end());  // row[i]: line i
  EXPECT_TRUE(Bands.IsEmpty());  // a whole paint collects no bands

  struct Case {
    const char* name;
    std::vector<TDocRange> ranges;
    std::vector<int32_t> painted;  // lines
    std::vector<TRect> bands;
  };
  const int32_t bottom15 = 15 * H + 3;  // below the last line there is no next line
  const Case cases[] = {
      {"a line in the middle: three lines each side", {InLine(7, 2, 5)}, {4, 5, 6, 7, 8, 9, 10}, {Band(6, 9 * H)}},
      {"the first line: the band starts at its own top", {InLine(0, 0, 3)}, {0, 1, 2, 3}, {Band(0, 2 * H)}},
      {"the last line: its own bottom and 3 pixels", {InLine(14, 1, 2)}, {11, 12, 13, 14}, {Band(13, bottom15)}},
      {"two lines far apart",
       {InLine(2, 0, 1), InLine(12, 0, 1)},
       {0, 1, 2, 3, 4, 5, 9, 10, 11, 12, 13, 14},
       {Band(1, 4 * H), Band(11, 14 * H)}},
      {"a range over a line end", {{InLine(7, 10, 10).Start, InLine(8, 3, 3).Start}}, {4, 5, 6, 7, 8, 9, 10, 11},
       {Band(6, 10 * H)}},
      {"a range that ends where a line starts meets only the line before",
       {{InLine(6, 3, 3).Start, InLine(7, 0, 0).Start}},
       {3, 4, 5, 6, 7, 8, 9},
       {Band(5, 8 * H)}},
      {"a caret meets no line", {InLine(7, 2, 2)}, {}, {}},
      {"a range in another paragraph", {{{Long->Index + 1, 0, 0, 0}, {Long->Index + 1, 5, 0, 0}}}, {}, {}},
  };
  for (const Case& c : cases) {
    TCompoundFragment fragment;
    fragment.SetCount(0);
    for (const TDocRange& r : c.ranges) fragment.Insert(fragment.Count(), r);
    PaintPage(&fragment);
    std::set<int32_t> expected;
    for (int32_t line : c.painted) expected.insert(row[static_cast<size_t>(line)]);
    EXPECT_EQ(RunRows(Canvas), expected) << c.name;
    TRegion bands;
    for (const TRect& band : c.bands) bands.Unite(band);
    EXPECT_TRUE(Bands.SameAs(bands)) << c.name << ": " << Bands.Bounds().Left << "," << Bands.Bounds().Top << ".." << Bands.Bounds().Right << "," << Bands.Bounds().Bottom;
  }
}

TEST_F(FragmentPaintTest, TheBandOfTheLastLineStopsAtTheBoxsBottom) {
  // The box ends one pixel below its last line: the 3 pixels below the line are cut there.
  TBox* box = Line(14).Box;
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->LineCount(), 15);
  const int32_t tight = 15 * H + 1;
  box->Rect.Bottom = box->Rect.Top + Doc->DevToTwips(tight);
  TCompoundFragment fragment;
  fragment.SetRange(Long->Index, Line(14).FirstChar, Long->Index, Line(14).FirstChar + 1);
  PaintPage(&fragment);
  ASSERT_EQ(box->ViewRect.Height(), tight);
  EXPECT_TRUE(Bands.SameAs(TRegion(Band(13, tight)))) << Bands.Bounds().Bottom;
}

TEST_F(FragmentPaintTest, TheWindowReceivesOnlyTheBands) {
  TRecordingCanvas& canvas = UseRecordingBitmap();
  PageView().Paint();
  // A whole paint copies the text area and fills the space between pages.
  EXPECT_EQ(View().Copied, (std::vector<TRect>{{0, 0, 800, 600}}));
  const auto fillsWindow = [&] {
    return std::any_of(canvas.Ops().begin(), canvas.Ops().end(),
                       [](const TOp& op) { return op.Kind == TKind::FillRect && op.Rect == TRect{0, 0, 800, 600}; });
  };
  EXPECT_TRUE(fillsWindow());
  const size_t wholeRuns = RunRows(canvas).size();
  ASSERT_EQ(wholeRuns, 15u);

  canvas.ClearOps();
  View().Copied.clear();
  TCompoundFragment fragment;
  fragment.SetRange(Long->Index, Line(7).FirstChar, Long->Index, Line(7).FirstChar + 4);
  PageView().Paint(&fragment);
  EXPECT_EQ(RunRows(canvas).size(), 7u);
  EXPECT_FALSE(fillsWindow());
  // The band of line 7, where the page stands in the window.
  const TPage& page = *Doc->PageAt(0);
  TRect band = Band(6, 9 * H);
  const int32_t dx = page.ViewRect.Left - PageView().ScrollX, dy = page.ViewRect.Top - PageView().ScrollY;
  band = {band.Left + dx, band.Top + dy, band.Right + dx, band.Bottom + dy};
  TRegion copied;
  for (const TRect& r : View().Copied) copied.Unite(r);
  EXPECT_TRUE(copied.SameAs(TRegion(band))) << View().Copied.size();
  EXPECT_FALSE(PageView().UpdateRegion.has_value());

  // A caret changes nothing on the screen.
  View().Copied.clear();
  TCompoundFragment caret;
  caret.SetRange(Long->Index, 3, Long->Index, 3);
  PageView().Paint(&caret);
  EXPECT_TRUE(View().Copied.empty());

  // Only what lies in the window's update region is copied.
  View().Copied.clear();
  PageView().UpdateRegion = TRegion({0, 0, 800, band.Top + 2});
  PageView().Paint(&fragment);
  copied.Clear();
  for (const TRect& r : View().Copied) copied.Unite(r);
  EXPECT_TRUE(copied.SameAs(TRegion({band.Left, band.Top, band.Right, band.Top + 2})));
}

// With the dispatcher's pageless display the window is one sheet of page background: no space
// between pages, no fill of each page and no frame or shadow.
TEST_F(FragmentPaintTest, APagelessDisplayPaintsOneSheetWithoutPageFrames) {
  doctest::FakeHost host;
  const doctest::ScopedDocHost registered(&host);
  TRecordingCanvas& canvas = UseRecordingBitmap();
  const TPage& page = *Doc->PageAt(0);
  const TRect rect{page.ViewRect.Left - PageView().ScrollX, page.ViewRect.Top - PageView().ScrollY,
                   page.ViewRect.Right - PageView().ScrollX, page.ViewRect.Bottom - PageView().ScrollY};
  const TRect frameTop{rect.Left - 1, rect.Top - 1, rect.Right + 1, rect.Top};
  const auto fillOf = [&](const TRect& r) -> std::optional<TColor> {
    for (const TOp& op : canvas.Ops())
      if (op.Kind == TKind::FillRect && op.Rect == r) return op.Color;
    return std::nullopt;
  };
  const TRect window{0, 0, 800, 600};

  PageView().Paint();
  const std::optional<TColor> pageFill = fillOf(rect), spaceFill = fillOf(window);
  ASSERT_TRUE(pageFill && spaceFill);
  ASSERT_NE(*pageFill, *spaceFill);
  EXPECT_TRUE(fillOf(frameTop).has_value());

  host.Pageless = true;
  canvas.ClearOps();
  PageView().Paint();
  EXPECT_EQ(fillOf(window), pageFill);
  EXPECT_FALSE(fillOf(rect).has_value());
  EXPECT_FALSE(fillOf(frameTop).has_value());
  EXPECT_EQ(RunRows(canvas).size(), 15u);
}

// The header "Page " with a PAGE field over the 15-line paragraph split on pages of 10 lines.
class FragmentHeaderTest : public FragmentPaintTest {
protected:
  void SetUp() override {
    Windowless = false;
    PaginationTest::SetUp();
    TField* container = Doc->NewField(rtHeaderFooter);
    TField* field = Doc->NewField(rtField);
    field->Kind = fkPage;
    field->Text = "PAGE";
    Header = Doc->AppendPar(stHeadersFooters, DefaultParFormat);
    Header->AppendRecord(rcRangeStart, static_cast<int32_t>(container->Handle));
    Header->AppendText("Page ");
    Header->AppendRecord(rcRangeStart, static_cast<int32_t>(field->Handle));
    Header->AppendText("0");
    Header->AppendRecord(rcRangeEnd, static_cast<int32_t>(field->Handle));
    Header->AppendRecord(rcSpecialChar, ccParMark);
    Header->AppendRecord(rcRangeEnd, static_cast<int32_t>(container->Handle));
    container->Start = {Header->Index, 0};
    container->End = {Header->Index, Header->CharCount()};
    field->Start = {Header->Index, 5};
    field->End = {Header->Index, 6};
    Doc->SectionAt(0)->HeaderFooter[hfOddHeader] = container;
    Long = Lines(15);
    PaginateAll();
    ASSERT_EQ(Doc->PageCount(), 2);
    H = Line(0).Height;
  }
  // The plain characters of the header's stream (records left out).
  std::string HeaderText() const {
    std::string text;
    const uint8_t* bytes = Header->Stream.Data();
    for (int32_t i = 0; i < Header->Stream.Size();) {
      if (bytes[i] == 0) {
        i += kRecordSize;
        continue;
      }
      text += static_cast<char>(bytes[i++]);
    }
    return text;
  }
  void PaintPageAt(int32_t index, const TCompoundFragment* fragment) {
    Canvas.ClearOps();
    Context = TPaintContext{};
    Context.Canvas = &Canvas;
    Context.Zoom = PageView().ZoomPercent;
    Context.Metrics = PageView().Metrics;
    Context.Fragment = fragment;
    Context.FragmentRegion = &Bands;
    TPage& page = *Doc->PageAt(index);
    page.ViewRect = {0, 0, 0, 0};
    CalcViewRects(page, PageView().Metrics);
    PaintBox(page, Context, 0, 0);
  }
  bool DrewAbove(int32_t y) const {
    for (const TOp& op : Canvas.Ops())
      if (op.Kind == TKind::GlyphRun && !op.Points.empty() && op.Points[0].Y < y) return true;
    return false;
  }

  TPar* Header = nullptr;
};

TEST_F(FragmentHeaderTest, APartialPaintDoesNotLayTheHeaderOutAgain) {
  PaintPageAt(0, nullptr);
  ASSERT_EQ(HeaderText(), "Page 1");
  TPage& second = *Doc->PageAt(1);
  ASSERT_NE(second.HeaderBox, nullptr);
  CalcViewRects(second, PageView().Metrics);
  const int32_t headerBottom = second.HeaderBox->ViewRect.Bottom;
  ASSERT_GT(headerBottom, 0);
  // A line of the second page changes: its page fields are not refreshed and its header is not
  // drawn.
  const int32_t line = 12;
  ASSERT_EQ(PageOfLine(Long, line), 1);
  TCompoundFragment fragment;
  fragment.SetRange(Long->Index, Line(line).FirstChar, Long->Index, Line(line).FirstChar + 2);
  PaintPageAt(1, &fragment);
  EXPECT_FALSE(RunRows(Canvas).empty());
  EXPECT_FALSE(DrewAbove(headerBottom));
  EXPECT_EQ(HeaderText(), "Page 1");
  EXPECT_TRUE(second.HeaderBox->Children.empty());
  // A whole paint of the same page does both.
  PaintPageAt(1, nullptr);
  EXPECT_TRUE(DrewAbove(headerBottom));
  EXPECT_EQ(HeaderText(), "Page 2");
}

// The caret at the start of a list paragraph in a window 200 pixels wide over a wide page.
class ListLabelScrollTest : public PaginationTest {
protected:
  void SetUp() override {
    WindowWidth = 200;
    Windowless = false;
    PaginationTest::SetUp();
    SetPage(Doc->SectionAt(0), 10, 150);
  }
  // A paragraph whose first line shows a label of the given characters before its text.
  TPar* ListPar(int32_t labelChars) {
    TPar* par = Lines(2);
    par->SetListLabel(std::make_unique<TPar>(Doc.get()));
    TPar& label = *par->ListLabel();
    label.Flags |= pfListLabel;
    label.Format = DefaultParFormat;
    label.AppendText(std::string(static_cast<size_t>(labelChars), '9'));
    FormatLines(label, 30000);
    return par;
  }
  // Places the caret, scrolls so that its area just fits at the window's left edge, and brings
  // the caret into view; answers the origin it scrolled to.
  int32_t ScrollFor(const TPar* par, int32_t ch) {
    Doc->Edit.Caret = {par->Index, ch, 0, 0};
    Doc->Edit.TypingAttrs = DefaultCharAttrs;
    Doc->Edit.TypingAttrs[csFont] = FixedFont;
    PageView().UpdateCaretShape();
    EXPECT_TRUE(PageView().CalcCaretPoint());
    TRect area;
    PageView().GetCaretArea(area);
    PageView().ScrollTo(area.Left - 6, 0);
    EXPECT_EQ(PageView().ScrollX, area.Left - 6);
    EXPECT_TRUE(PageView().IsCaretVisible());
    PageView().ScrollCaretIntoView(0);
    return PageView().ScrollX - area.Left;  // relative to the caret area's left
  }
};

TEST_F(ListLabelScrollTest, TheCaretAtAListParagraphsStartBringsTheLabelIntoView) {
  TPar* narrow = ListPar(5);   // 40 pixels
  TPar* wide = ListPar(40);    // 320 pixels: more than 90 % of the window
  TPar* plain = Lines(2);
  PaginateAll();
  ASSERT_TRUE(narrow->Lines[0]->HasListLabel());
  struct Case {
    const char* name;
    const TPar* par;
    int32_t ch;
    int32_t shift;  // where the window's left edge ends, from the caret area's left
  };
  const Case cases[] = {
      {"first character: the label's width to the left", narrow, 0, -40},
      {"a wide label: at most 90 % of the window", wide, 0, -180},
      {"another character: nothing moves", narrow, 1, -6},
      {"a paragraph without a label", plain, 0, -6},
  };
  for (const Case& c : cases) EXPECT_EQ(ScrollFor(c.par, c.ch), c.shift) << c.name;
  // The label's left edge is in the window after the scroll.
  ScrollFor(narrow, 0);
  EXPECT_LE(PageView().ScrollX, PageView().CaretX + 1 - 40);
  // At 200 % zoom the label is twice as wide.
  PageView().ZoomPercent = 200;
  Doc->Edit.Caret = {narrow->Index, 0, 0, 0};
  EXPECT_EQ(PageView().ListLabelWidthAtCaret(), 80);
  PageView().ZoomPercent = 100;
}

}  // namespace
}  // namespace pagination
