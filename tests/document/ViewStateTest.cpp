// The view state of a windowed document: scrolling (pixels moved or repainted), the origin that
// brings a rectangle into view, synchronised scrolling, print preview, and the caret's shape and
// place from fake text metrics.
#include <gtest/gtest.h>

#include "DocTestSupport.h"
#include "DocumentFakes.h"
#include "ViewTestSupport.h"
#include "core/CharClasses.h"
#include "core/Options.h"
#include "document/Caret.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/layout/Pagination.h"
#include "support/RecordingPaginatedLayouts.h"

using namespace doctest;

namespace {

// Gives a test a windowless-host document and a view of it in an 800 x 600 window at 96 dpi. The
// extent of 2000 x 5000 is set by hand, which leaves room to scroll to x 1200 and y 4400 and makes
// the expected origins plain arithmetic.
class ViewStateTest : public testing::Test {
protected:
  static void SetUpTestSuite() { BuildCharClasses(false); }
  void SetUp() override {
    Host.Active = nullptr;  // no document is the active one
    // Lines as tall as the extent, so that a page in every view mode reaches its bottom.
    Formatter.LineHeight = 5000;
    Doc = std::make_unique<TDoc>(false);
    Shown = std::make_unique<doctest::ShownDoc>(*Doc);
    Shown->View.Extent.Width = 2000;
    Shown->View.Extent.Height = 5000;
  }
  TFixedDocView& View() { return Shown->Window; }

  FakeHost Host;
  testsupport::TRecordingPaginatedLayouts Layouts;
  // Holds the addresses of Host and Layouts, so it is declared after them and is destroyed before
  // them. The same order ties ScopedFormatter to Formatter.
  ScopedDocServices Services{&Host, &Layouts};
  docfakes::FakeLineFormatter Formatter;
  docfakes::ScopedLineFormatter ScopedFormatter{&Formatter};
  std::unique_ptr<TDoc> Doc;
  std::unique_ptr<doctest::ShownDoc> Shown;
};

// A scroll along one axis by less than 85 % of the window's size moves the pixels; from 85 % on,
// or along both axes at once, the window is repainted. The moved distance has the opposite sign of
// the change in origin: 504 down shifts the picture by -504.
TEST_F(ViewStateTest, SmallScrollsMoveThePixelsLargeOnesRepaint) {
  struct Case {
    const char* name;
    int32_t x, y;
    std::vector<TPoint> scrolls;
    int32_t repaints;
  };
  // The window is 800 x 600: 85 % is 680 across and 510 down.
  const Case cases[] = {
      {"84 % down", 0, 504, {{0, -504}}, 0},
      {"85 % down", 0, 510, {}, 1},
      {"a little up", 0, -10, {{0, 10}}, 0},
      {"84 % across", 672, 0, {{-672, 0}}, 0},
      {"85 % across", 680, 0, {}, 1},
      {"both ways", 10, 10, {}, 1},
  };
  for (const Case& c : cases) {
    SetUp();
    // Starts at y 100 so that the case that goes up by 10 ends at 90 and is not cut off at zero.
    // The counters are cleared afterwards, because this first scroll is itself counted.
    Shown->View.ScrollTo(0, 100);
    View().Scrolls.clear();
    View().Repaints = 0;
    View().Updates = 0;
    Shown->View.ScrollTo(c.x, 100 + c.y);
    EXPECT_EQ(View().Scrolls, c.scrolls) << c.name;
    EXPECT_EQ(View().Repaints, c.repaints) << c.name;
    EXPECT_EQ(View().Updates, c.scrolls.empty() ? 0 : 1) << c.name;  // the strip is painted at once
    EXPECT_EQ(Shown->View.ScrollX, c.x) << c.name;
    EXPECT_EQ(Shown->View.ScrollY, 100 + c.y) << c.name;
    EXPECT_EQ(View().ScrollPos.Y, Shown->View.ScrollY) << c.name;
  }
}

// Asking for the origin the view already has still sets the scroll bars once more, but moves no
// pixels, repaints nothing and asks for no new command states. The counts are taken after the
// first scroll and compared as differences.
TEST_F(ViewStateTest, ScrollingToTheCurrentOriginOnlySetsTheScrollBars) {
  Shown->View.ScrollTo(30, 40);
  const int32_t settings = View().ScrollBarSettings;
  const int32_t refreshes = Host.CommandStateRefreshes;
  View().Scrolls.clear();
  View().Repaints = 0;
  Shown->View.ScrollTo(30, 40);
  EXPECT_TRUE(View().Scrolls.empty());
  EXPECT_EQ(View().Repaints, 0);
  EXPECT_EQ(View().ScrollBarSettings, settings + 1);
  EXPECT_EQ(Host.CommandStateRefreshes, refreshes);
  EXPECT_EQ(View().ScrollPos, (TPoint{30, 40}));
}

// The largest origin is the extent less the window, 1200 across and 4400 down, and the smallest is
// zero. Requests beyond either end are cut to it, not refused.
TEST_F(ViewStateTest, TheOriginIsClampedToTheExtent) {
  Shown->View.ScrollTo(5000, 9000);
  EXPECT_EQ(Shown->View.ScrollX, 2000 - 800);
  EXPECT_EQ(Shown->View.ScrollY, 5000 - 600);
  Shown->View.ScrollTo(-5, -5);
  EXPECT_EQ(Shown->View.ScrollX, 0);
  EXPECT_EQ(Shown->View.ScrollY, 0);
}

// The origin stays where it is on an axis on which the rectangle is already inside, unless mode 1
// or 2 asks for a fixed place. For the row "below", the bottom 1720 less the height 600 gives
// 1120. In the last row 5010 - 600 + 193 is 4603, which the extent cuts to 4400.
TEST_F(ViewStateTest, ScrollOriginForRectTable) {
  struct Case {
    const char* name;
    TRect rect;
    int32_t mode;
    // Switches dfThirdScroll, which adds a third of the free height beyond the crossed edge: (600
    // - 20) / 3 is 193 in whole pixels.
    bool third;
    int32_t x, y;
  };
  // The window stands at (100, 1000), 800 x 600.
  const Case cases[] = {
      {"inside stays", {200, 1100, 210, 1120}, 0, false, 100, 1000},
      {"above: its top at the window's top", {200, 900, 210, 920}, 0, false, 100, 900},
      {"below: its bottom at the window's bottom", {200, 1700, 210, 1720}, 0, false, 100, 1120},
      {"left: its left at the window's left", {50, 1100, 60, 1120}, 0, false, 50, 1000},
      {"inside in mode 3 stays", {500, 1100, 510, 1120}, 3, false, 100, 1000},
      {"right in mode 3: a fifth further", {950, 1100, 960, 1120}, 3, false, 100 + 60 + 160, 1000},
      {"mode 1: bottom at half the window", {200, 1400, 210, 1420}, 1, false, 100, 1420 - 300},
      {"mode 2: bottom a twentieth down", {200, 1400, 210, 1420}, 2, false, 100, 1420 - 30},
      {"taller than the window: its top", {200, 1700, 210, 2400}, 0, false, 100, 1700},
      // Third scrolling: a third of (600 - 20) between the rectangle and the edge it crossed.
      {"third, below", {200, 1700, 210, 1720}, 0, true, 100, 1120 + 193},
      {"third, above", {200, 900, 210, 920}, 0, true, 100, 900 - 193},
      {"limited by the extent", {200, 4990, 210, 5010}, 0, true, 100, 4400},
  };
  // The origin is written straight into the fields, so no scrolling takes place between the rows.
  // ScrollOriginForRect hands its answer back through x and y, and those are what the table
  // checks.
  for (const Case& c : cases) {
    Shown->View.ScrollX = 100;
    Shown->View.ScrollY = 1000;
    Doc->SetFlag(dfThirdScroll, c.third);
    int32_t x = 0, y = 0;
    Shown->View.ScrollOriginForRect(c.rect, c.mode, x, y);
    EXPECT_EQ(x, c.x) << c.name;
    EXPECT_EQ(y, c.y) << c.name;
  }
  // The last row leaves the flag set, so it is cleared before the sideways cases.
  Doc->SetFlag(dfThirdScroll, false);
  // Sideways from a window at x 500, where a fifth of its width (160) fits to the left.
  struct Side {
    const char* name;
    TRect rect;
    int32_t mode, zoomMode;
    int32_t x;
  };
  // The window covers x 500 to 1300. A right edge at 1360 hangs over by 60, so the origin becomes
  // 560. In mode 3 a further 160 is added on the crossed side, but not when the zoom mode is
  // zmTextWidth.
  const Side sides[] = {
      {"left in mode 3: a fifth further", {300, 1100, 310, 1120}, 3, zmFixed, 300 - 160},
      {"left in mode 0: its left", {300, 1100, 310, 1120}, 0, zmFixed, 300},
      {"left in mode 3 at text width: its left", {300, 1100, 310, 1120}, 3, zmTextWidth, 300},
      {"right in mode 3 at text width: the overhang", {1350, 1100, 1360, 1120}, 3, zmTextWidth, 500 + 60},
  };
  for (const Side& c : sides) {
    Shown->View.ScrollX = 500;
    Shown->View.ScrollY = 1000;
    Shown->View.ZoomMode = c.zoomMode;
    int32_t x = 0, y = 0;
    Shown->View.ScrollOriginForRect(c.rect, c.mode, x, y);
    EXPECT_EQ(x, c.x) << c.name;
    EXPECT_EQ(y, 1000) << c.name;
  }
  Shown->View.ZoomMode = zmFixed;
}

// Scrolling the active document of a side-by-side pair carries its partner along, shifted by the
// scrolled view's SyncScrollOffset: 300 + 50 puts the partner at 350. The horizontal origin is
// left to each view, so the partner keeps its 40.
TEST_F(ViewStateTest, SynchronisedScrollingMovesThePartnerVertically) {
  auto otherDoc = std::make_unique<TDoc>(false);
  // Declared after the document it shows, so the view is destroyed before its document.
  auto otherShown = std::make_unique<doctest::ShownDoc>(*otherDoc);
  TDocView* other = &otherShown->View;
  other->Extent.Width = 2000;
  other->Extent.Height = 5000;
  other->ScrollTo(40, 0);
  Shown->View.SyncScrollOffset = 50;
  Host.SideBySide[0] = Doc.get();
  Host.SideBySide[1] = otherDoc.get();
  Host.Active = Doc.get();
  Shown->View.ScrollTo(0, 300);
  EXPECT_EQ(other->ScrollY, 350);
  EXPECT_EQ(other->ScrollX, 40);
  EXPECT_EQ(Shown->View.ScrollY, 300);  // the partner's own call does not come back
  // The inactive one scrolls its partner only when scrolled by the wheel.
  other->ScrollTo(40, 600);
  EXPECT_EQ(Shown->View.ScrollY, 300);
  // WheelScrolling lets the inactive view lead for one scroll and is cleared by it. The first view
  // lands at 700, the same as its partner: its own offset of 50 is not taken off on the way back.
  other->WheelScrolling = true;
  other->ScrollTo(40, 700);
  EXPECT_EQ(Shown->View.ScrollY, 700);
  EXPECT_FALSE(other->WheelScrolling);
  // The option turns it off.
  Options().Internal.SideBySide_SyncScroll = false;
  // With the option still on, this would have taken the partner to 1050.
  Shown->View.ScrollTo(0, 1000);
  EXPECT_EQ(other->ScrollY, 700);
  // Options are shared by the whole program, so the value is put back for the tests that follow.
  Options().Internal.SideBySide_SyncScroll = true;
  // Host keeps plain pointers and outlives the partner document, which ends with this test, so
  // they are cleared first.
  Host.SideBySide[0] = Host.SideBySide[1] = nullptr;
  Host.Active = nullptr;
}

TEST_F(ViewStateTest, PreviewFromADraftViewShowsPagesAndReturns) {
  // Laying out again locates the caret, which makes the first page: its line makes it as large
  // as the extent, so that the old origin can be scrolled back to.
  Doc->ParAt(0)->AppendText("text");
  Doc->ParAt(0)->AppendRecord(rcSpecialChar, ccParMark);
  TPageParams& page = Doc->SectionAt(0)->Page;
  // Page sizes are in twips: 1440 to the inch at 96 dpi makes 15 to the pixel, so the page is 2000
  // x 5000 pixels, like the extent.
  page.Width = 2000 * 15;
  page.Height = 5000 * 15;
  Shown->View.UpdateDeviceMetrics();
  Shown->View.SetViewMode(vmDraft1);
  // This is the origin that leaving the preview has to bring back.
  Shown->View.ScrollTo(20, 300);
  const int layOuts = Layouts.LayOuts;
  Shown->View.SetPreviewMode(true);
  EXPECT_EQ(Doc->PrintPreview, 1);
  EXPECT_EQ(Doc->ViewMode(), vmPageLayout);
  EXPECT_EQ(Layouts.LayOuts, layOuts + 1);
  Shown->View.SetPreviewMode(true);  // no change, no work
  EXPECT_EQ(Layouts.LayOuts, layOuts + 1);
  // Moves away from the old origin, so that finding (20, 300) afterwards shows it was restored and
  // not merely left alone.
  Shown->View.ScrollTo(0, 0);
  Shown->View.SetPreviewMode(false);
  EXPECT_EQ(Doc->PrintPreview, 0);
  EXPECT_EQ(Doc->ViewMode(), vmDraft1);
  // Entering and leaving the preview lay out once each; the repeated call in between added
  // nothing.
  EXPECT_EQ(Layouts.LayOuts, layOuts + 2);
  EXPECT_EQ(Shown->View.ScrollX, 20);
  EXPECT_EQ(Shown->View.ScrollY, 300);
  // Nothing may be left on the flag stack once the preview has been entered and left.
  EXPECT_EQ(Doc->FlagStackDepth(), 0);
}

// Three calls make two changes, from 0 to 1 and from 1 back to 0. The second call finds the value
// already set and asks for no refresh.
TEST_F(ViewStateTest, ModifiedFlagRefreshesCommandStatesOnlyWhenItChanges) {
  const int32_t before = Host.CommandStateRefreshes;
  Doc->SetModified(1);
  Doc->SetModified(1);
  Doc->SetModified(0);
  EXPECT_EQ(Host.CommandStateRefreshes, before + 2);
}

// SetZoomRecord just stores the percentage and the mode. The unchanged repaint count shows that
// the window is not touched, so a caller that wants the new zoom on screen must do more.
TEST_F(ViewStateTest, ZoomRecordIsStoredWithoutFurtherWork) {
  const int32_t repaints = View().Repaints;
  Shown->View.SetZoomRecord(150, zmPageWidth);
  EXPECT_EQ(Shown->View.ZoomPercent, 150);
  EXPECT_EQ(Shown->View.ZoomMode, zmPageWidth);
  EXPECT_EQ(View().Repaints, repaints);
}

TEST_F(ViewStateTest, CaretAreaVisibilityAndPlacement) {
  Shown->View.CaretX = 120;
  Shown->View.CaretY = 1010;
  Shown->View.CaretShape = MakeCaretShape({12, 3, 3, false}, false);
  TRect area;
  Shown->View.GetCaretArea(area);
  // The area is wider than the caret: from 120 it reaches 14 to the left and 15 to the right, and
  // it adds 2 above and below the 15-pixel height, so its bottom is 1010 + 15 + 2 = 1027.
  EXPECT_EQ(area, (TRect{106, 1008, 135, 1027}));
  Shown->View.ScrollTo(100, 1000);
  EXPECT_TRUE(Shown->View.IsCaretVisible());
  Shown->View.PlaceCaret();
  // The window position is the document position less the origin: 120 - 100 and 1010 - 1000. The
  // shape's XOffset of 1 is not taken off here.
  EXPECT_EQ(View().CaretPos, (TPoint{20, 10}));
  // The caret's own top, 1010, is still inside the window, but its area starts at 1008, one pixel
  // above the edge. Visibility is judged by the whole area.
  Shown->View.ScrollTo(100, 1009);
  EXPECT_FALSE(Shown->View.IsCaretVisible());
  Shown->View.ScrollCaretIntoView(0);
  EXPECT_TRUE(Shown->View.IsCaretVisible());
}

// ---- caret geometry from fake metrics

TEST(CaretGeometry, ShapeTable) {
  struct Case {
    const char* name;
    TCaretMetrics metrics;
    bool smallCaps;
    int32_t width, height, xOffset;
    bool slanted;
  };
  // The height is the sum of the first two metrics, 12 + 3 = 15. Small capitals are scaled back up
  // by 5/4, so 10 + 2 becomes 15 as well. An italic caret is one pixel wider than its number of
  // four-row steps, rounded up: 27 rows make 7 steps and width 8, 11 rows make 3 steps and width
  // 4.
  const Case cases[] = {
      {"below 16 pixels: one pixel wide", {12, 3, 3, false}, false, 1, 15, 1, false},
      {"16 pixels and more: two", {13, 3, 3, false}, false, 2, 16, 1, false},
      {"small capitals count the full size", {10, 2, 2, false}, true, 1, 15, 1, false},
      {"no metrics: one pixel high", {0, 0, 0, false}, false, 1, 1, 1, false},
      // 20-point italic: 27 high, 7 steps of 4 rows; the descent with leading is 6.
      {"italic: slanted", {22, 5, 6, true}, false, 8, 27, 3, true},
      {"small italic", {9, 2, 2, true}, false, 4, 11, 2, true},
  };
  for (const Case& c : cases) {
    const TCaretShape shape = MakeCaretShape(c.metrics, c.smallCaps);
    EXPECT_EQ(shape.Width, c.width) << c.name;
    EXPECT_EQ(shape.Height, c.height) << c.name;
    EXPECT_EQ(shape.XOffset, c.xOffset) << c.name;
    EXPECT_EQ(shape.Slanted, c.slanted) << c.name;
  }
}

TEST(CaretGeometry, ItalicCaretIsASlantedBar) {
  const TCaretShape shape = MakeCaretShape({22, 5, 6, true}, false);
  // Must hold before anything else is read, because the lambda below indexes Bits without a check.
  // Pixels lie row by row, one element each, with row 0 at the top.
  ASSERT_EQ(shape.Bits.size(), static_cast<size_t>(shape.Width * shape.Height));
  auto bit = [&](int32_t x, int32_t y) { return shape.Bits[static_cast<size_t>(y * shape.Width + x)]; };
  // About a quarter as wide as high.
  EXPECT_NEAR(shape.Width * 4, shape.Height, 5);
  // Step c covers rows height - 4c - 4 .. height - 4c - 1 at x = c and x = c + 1 (a 2-pixel bar).
  for (int32_t c = 0; c < 7; ++c) {
    // The last step would begin at 27 - 24 - 4 = -1, so it is cut to row 0 and is three rows high
    // instead of four.
    const int32_t top = std::max(0, 27 - 4 * c - 4);
    EXPECT_EQ(bit(c, top), 1) << c;
    EXPECT_EQ(bit(c + 1, top), 1) << c;
    // For the last step x would be 8, outside the width of 8, and the index would run on into the
    // next row.
    if (c + 2 < shape.Width) {
      EXPECT_EQ(bit(c + 2, top), 0) << c;
    }
  }
  // The bar leans from bottom left to top right, so the other two corners stay empty.
  EXPECT_EQ(bit(shape.Width - 1, shape.Height - 1), 0);
  EXPECT_EQ(bit(0, 0), 0);
}

TEST(CaretGeometry, TopTable) {
  struct Case {
    const char* name;
    TCaretMetrics metrics;
    int32_t vertPos;
    bool smallCaps;
    int32_t raise;
    int32_t top;
  };
  // Baseline at 100; reduced fonts given as selected for the caret.
  const Case cases[] = {
      {"normal: the ascent above the baseline", {12, 3, 3, false}, 0, false, 0, 88},
      {"superscript: the full font's ascent", {8, 2, 2, false}, 1, false, 0, 100 - 8 * 100 / 65},
      {"subscript: reduced bottom on the full descent", {8, 2, 2, false}, 2, false, 0, 100 + 2 * 100 / 65 - 10},
      {"small capitals: metrics at the full size", {8, 2, 2, false}, 0, true, 0, 90},
      {"small superscript", {8, 2, 2, false}, 1, true, 0, 100 - 10 * 100 / 65},
      {"raised by 4 pixels", {12, 3, 3, false}, 0, false, 4, 84},
      {"italic changes nothing here", {12, 3, 3, true}, 0, false, 0, 88},
  };
  // Reduced metrics are brought back to full size in whole numbers before use. The superscript
  // ascent 8 * 100 / 65 is 12, giving top 88. For the small superscript the capitals come first, 8
  // to 10, then 10 * 100 / 65 is 15, giving 85. The subscript bottom is 100 + 3, and its height of
  // 10 taken off leaves 93.
  for (const Case& c : cases)
    EXPECT_EQ(CaretTopFromBaseline(100, c.metrics, c.vertPos, c.smallCaps, c.raise), c.top) << c.name;
}

}  // namespace
