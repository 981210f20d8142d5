// Two views of one document side by side, and a device view at another resolution beside the
// screen view: the pages and lines are the document's, laid out once; each view arranges, places
// and measures them at its own zoom and resolution, and none disturbs another.
#include "PaginationFixture.h"

#include <vector>

#include "document/Line.h"
#include "document/layout/Boxes.h"

namespace pagination {
namespace {

struct PageRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const PageRect&) const = default;
};

// Eight pages of 192 x 264 pixels at 96 dpi and 100 % in the first view's 800 x 600 window.
class TwoViewsTest : public PaginationTest {
protected:
  void SetUp() override {
    Windowless = false;
    PaginationTest::SetUp();
    SetPage(Doc->SectionAt(0), 10, 12);
    for (int i = 0; i < 6; ++i) Lines(6);
  }
  static std::vector<PageRect> Rects(const TDocView& view, int32_t count) {
    std::vector<PageRect> rects(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
      PageRect& r = rects[static_cast<size_t>(i)];
      view.GetPageRect(i, r.Left, r.Top, r.Right, r.Bottom);
    }
    return rects;
  }
  // What a view computes of page 3 and of the caret on it: the page's place, the width of its
  // first box, the caret's point.
  struct Geometry {
    PageRect Page;
    int32_t BoxWidth = 0;
    int32_t CaretX = 0, CaretY = 0;
    bool operator==(const Geometry&) const = default;
  };
  Geometry Measure(TDocView& view) {
    TPage& page = *Doc->PageAt(3);
    view.PlacePage(page);
    Geometry g;
    g.Page = {page.ViewRect.Left, page.ViewRect.Top, page.ViewRect.Right, page.ViewRect.Bottom};
    g.BoxWidth = page.Children.empty() ? -1 : page.Children.front()->ViewRect.Width();
    EXPECT_TRUE(view.CalcCaretPoint());
    g.CaretX = view.CaretX;
    g.CaretY = view.CaretY;
    return g;
  }
  // The caret at the second line of the first paragraph on page 3.
  void CaretOnPage3() {
    for (int32_t p = 0; p < Doc->ParCount(); ++p) {
      const TPar& par = *Doc->ParAt(p);
      for (int32_t l = 0; l < par.LineCount(); ++l) {
        const TLine& line = *par.Lines[static_cast<size_t>(l)];
        if (line.Box && line.Box->Page == Doc->PageAt(3)) {
          Doc->Edit.Caret = TDocPos{p, line.FirstChar + 2, 3, l};
          return;
        }
      }
    }
    FAIL() << "no line on page 3";
  }
};

TEST_F(TwoViewsTest, TwoViewsAtDifferentZoomsArrangeAndPlaceThePagesEachForItself) {
  TDocView& first = Shown->View;
  doctest::ShownDoc second(*Doc, 400, 300);
  PaginateAll();
  ASSERT_EQ(Doc->PageCount(), 8);
  const TLine* someLine = Doc->ParAt(Doc->ParCount() - 1)->Lines[0];
  first.ArrangePages();
  second.View.SetZoom(50);
  second.View.ArrangePages();
  CaretOnPage3();

  // The first view: three pages a row of 192 x 264.
  const std::vector<PageRect> firstRects = Rects(first, 8);
  EXPECT_EQ(firstRects[3].Right - firstRects[3].Left, 192);
  EXPECT_EQ(firstRects[3].Bottom - firstRects[3].Top, 264);
  const int32_t firstRows = static_cast<int32_t>(first.RowTops.size());
  const Geometry firstGeometry = Measure(first);
  EXPECT_EQ(firstGeometry.Page, firstRects[3]);

  // The second view, at half the zoom in a smaller window: pages of half the size, its own rows.
  const std::vector<PageRect> secondRects = Rects(second.View, 8);
  EXPECT_EQ(secondRects[3].Right - secondRects[3].Left, 96);
  EXPECT_EQ(secondRects[3].Bottom - secondRects[3].Top, 132);
  const Geometry secondGeometry = Measure(second.View);
  EXPECT_EQ(secondGeometry.Page, secondRects[3]);
  EXPECT_NE(secondGeometry.BoxWidth, firstGeometry.BoxWidth);
  EXPECT_NE(secondGeometry.CaretY, firstGeometry.CaretY);

  // The first view, used again after the second, finds everything where it left it; so does the
  // second after the first changed its zoom.
  EXPECT_EQ(Rects(first, 8), firstRects);
  EXPECT_EQ(static_cast<int32_t>(first.RowTops.size()), firstRows);
  EXPECT_EQ(Measure(first), firstGeometry);
  first.SetZoom(200);
  first.ArrangePages();
  EXPECT_EQ(Rects(second.View, 8), secondRects);
  EXPECT_EQ(Measure(second.View), secondGeometry);
  EXPECT_EQ(second.View.ZoomPercent, 50);

  // Neither view's zoom laid the document out again: the pages and lines are the same objects.
  EXPECT_EQ(Doc->PageCount(), 8);
  EXPECT_EQ(Doc->ParAt(Doc->ParCount() - 1)->Lines[0], someLine);
}

TEST_F(TwoViewsTest, ADeviceViewAtAnotherResolutionLeavesTheScreenViewAlone) {
  TDocView& screen = Shown->View;
  PaginateAll();
  screen.ArrangePages();
  CaretOnPage3();
  const std::vector<PageRect> screenRects = Rects(screen, 8);
  const Geometry screenGeometry = Measure(screen);
  const int32_t scrollY = screen.ScrollY;

  {
    // A printer-like device of 600 dots an inch: a page of 2880 x 3960 twips is 1200 x 1650
    // dots, placed and measured at that resolution.
    doctest::ShownDoc device(*Doc, 5000, 4000, 600);
    device.View.ArrangePages();
    EXPECT_EQ(device.View.Metrics.Resolution, 600);
    const std::vector<PageRect> deviceRects = Rects(device.View, 8);
    EXPECT_EQ(deviceRects[3].Right - deviceRects[3].Left, 1200);
    EXPECT_EQ(deviceRects[3].Bottom - deviceRects[3].Top, 1650);
    const Geometry deviceGeometry = Measure(device.View);
    EXPECT_GT(deviceGeometry.BoxWidth, screenGeometry.BoxWidth * 6);
    EXPECT_EQ(Doc->PageCount(), 8);

    EXPECT_EQ(Rects(screen, 8), screenRects);
    EXPECT_EQ(Measure(screen), screenGeometry);
    EXPECT_EQ(screen.Metrics.Resolution, 96);
  }
  // The device view gone, the screen view still works as before.
  EXPECT_EQ(Doc->Views().size(), 1u);
  EXPECT_EQ(Measure(screen), screenGeometry);
  EXPECT_EQ(screen.ScrollY, scrollY);
}

}  // namespace
}  // namespace pagination
