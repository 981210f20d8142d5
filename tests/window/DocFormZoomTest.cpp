// A zoom change keeps the view where the user looks: an anchor point stays under its window
// point, otherwise the visible part keeps its place on the caret's page, scaled.
#include <gtest/gtest.h>

#include "DocFormFixture.h"
#include "document/Doc.h"
#include "document/DocFlags.h"
#include "document/DocHost.h"

namespace windowtest {
namespace {

class ZoomTest : public DocFormTest {
protected:
  void SetUp() override {
    DocFormTest::SetUp();
    for (int i = 0; i < 300; ++i) Par("line of text that is long enough to be seen");
    Show(0, 0);
    ASSERT_GT(Doc->PageCount(), 3);
  }
  TDocView& View() const { return Form().View(); }
  TRect PageRect(int32_t page) const {
    TRect rect;
    View().GetPageRect(page, rect.Left, rect.Top, rect.Right, rect.Bottom);
    return rect;
  }
  // The page under a point of the text area.
  int32_t PageUnder(TPoint point) const {
    const int32_t x = View().ScrollX + point.X, y = View().ScrollY + point.Y;
    for (int32_t page = 0; page < Doc->PageCount(); ++page) {
      const TRect rect = PageRect(page);
      if (x >= rect.Left && x < rect.Right && y >= rect.Top && y < rect.Bottom) return page;
    }
    return -1;
  }
};

// The document whose window is activated decides how the next new document and the next print
// preview open.
class ActivationTest : public DocFormTest {
protected:
  void SetUp() override {
    DocFormTest::SetUp();
    Saved.Mode = DocPreferences().NewDocViewMode();
    DocPreferences().PrintPreviewZoom(Saved.Percent, Saved.Kind);
  }
  void TearDown() override {
    DocPreferences().SetNewDocViewMode(Saved.Mode);
    DocPreferences().SetPrintPreviewZoom(Saved.Percent, Saved.Kind);
    DocFormTest::TearDown();
  }
  struct {
    int32_t Mode = 0, Percent = 0, Kind = 0;
  } Saved;
};

TEST_F(ActivationTest, NewDocumentsAndPreviewsTakeTheActivatedDocumentsViewModeAndPreviewZoom) {
  Par("some text");
  Show();
  TDocPreferences& preferences = DocPreferences();
  Form().View().SetViewMode(vmDraft1);
  // Another document was switched to page layout since.
  preferences.SetNewDocViewMode(vmPageLayout);
  Form().MdiActivated();
  EXPECT_EQ(preferences.NewDocViewMode(), vmDraft1);
  // In print preview: the mode from before the preview, and the preview's zoom.
  Form().View().SetPreviewMode(true);
  ASSERT_EQ(Doc->ViewMode(), vmPageLayout);
  preferences.SetNewDocViewMode(vmDraft2);
  preferences.SetPrintPreviewZoom(10, 0);
  Form().MdiActivated();
  EXPECT_EQ(preferences.NewDocViewMode(), vmDraft1);
  int32_t percent = 0, kind = 0;
  preferences.PrintPreviewZoom(percent, kind);
  EXPECT_EQ(percent, Form().View().ZoomPercent);
  EXPECT_EQ(kind, Form().View().ZoomMode);
  EXPECT_NE(percent, 10);
}

// A click beside a scroll bar's thumb moves by nine tenths of the text area, or by a page and
// its gap where whole pages are shown, so that the pages stay in the same place.
TEST_F(ZoomTest, TheScrollBarsLargeChangeIsTheArrangementsPageStep) {
  const struct {
    const char* name;
    int32_t viewMode, zoomMode;
    bool wholePages;
  } cases[] = {
      {"fixed zoom", vmPageLayout, zmFixed, false},
      {"page width", vmPageLayout, zmPageWidth, false},
      {"whole page", vmPageLayout, zmWholePage, true},
      {"two pages", vmPageLayout, zmTwoPages, true},
      {"draft view, whole page kept", vmDraft1, zmWholePage, false},
  };
  for (const auto& c : cases) {
    View().SetViewMode(c.viewMode);
    View().SetZoomMode(c.zoomMode);
    View().ArrangePages();
    const TRect area = Form().TextArea();
    const int32_t pageHeight = View().TwipsToDevY(View().Extent.PageHeight);
    EXPECT_EQ(Host().LargeX, area.Width() * 9 / 10) << c.name;
    EXPECT_EQ(Host().LargeY, c.wholePages ? pageHeight + 10 : area.Height() * 9 / 10) << c.name;
    ASSERT_NE(pageHeight + 10, area.Height() * 9 / 10) << c.name << ": the two steps must differ to tell";
  }
}

TEST_F(ZoomTest, TheAnchorPointStaysUnderItsWindowPoint) {
  struct Case {
    int32_t FromZoom, ToZoom, ScrollY;
    TPoint Point;
  };
  const Case cases[] = {{100, 200, 1500, {150, 120}}, {200, 100, 3000, {60, 200}}, {100, 150, 2600, {200, 40}}};
  for (const Case& c : cases) {
    View().SetZoom(c.FromZoom);
    View().ScrollTo(View().ScrollX, c.ScrollY);
    const int32_t page = PageUnder(c.Point);
    ASSERT_GE(page, 0) << c.ToZoom;
    const TRect before = PageRect(page);
    const TZoomAnchor anchor{c.Point, page, {View().ScrollX + c.Point.X - before.Left, View().ScrollY + c.Point.Y - before.Top}};
    View().SetZoom(c.ToZoom, &anchor);
    ASSERT_EQ(View().ZoomPercent, c.ToZoom);
    // The same page point, scaled, lies under the window point again.
    const TRect after = PageRect(page);
    EXPECT_NEAR(View().ScrollY + c.Point.Y - after.Top, anchor.PagePoint.Y * c.ToZoom / c.FromZoom, 1) << c.ToZoom;
    if (View().ScrollX > 0) {
      EXPECT_NEAR(View().ScrollX + c.Point.X - after.Left, anchor.PagePoint.X * c.ToZoom / c.FromZoom, 1) << c.ToZoom;
    }
    EXPECT_EQ(Host().ScrollPos.Y, View().ScrollY);
  }
}

TEST_F(ZoomTest, WithoutAnAnchorTheOriginKeepsItsPlaceOnTheCaretsPageScaled) {
  // The caret on the third page, the view a little below its top.
  const int32_t caretPage = 2;
  int32_t par = 0;
  for (TDocPos at{}; par < Doc->ParCount(); ++par) {
    at = TDocPos{par, 0, 0, 0};
    Doc->LocatePosition(at, false);
    if (at.Page == caretPage) break;
  }
  ASSERT_LT(par, Doc->ParCount());
  Doc->Edit.Caret = TDocPos{par, 0, 0, 0};
  Doc->Edit.Selection.SetRange(par, 0, par, 0);
  ASSERT_TRUE(View().CalcCaretPoint());
  ASSERT_EQ(Doc->Edit.CaretPage, caretPage) << "placing the caret notes its page";
  const TRect before = PageRect(caretPage);
  View().ScrollTo(View().ScrollX, before.Top + 300);
  View().SetZoom(50);
  EXPECT_NEAR(View().ScrollY, PageRect(caretPage).Top + 150, 1);
  // Back at 100 % the view is where it was.
  View().SetZoom(100);
  EXPECT_NEAR(View().ScrollY, before.Top + 300, 2);
}

TEST_F(ZoomTest, KeepingTheScrollPositionLeavesTheOriginAlone) {
  View().ScrollTo(View().ScrollX, 2000);
  Doc->PushFlagOn(dfKeepScrollPosition);
  View().SetZoom(80);
  Doc->PopFlag();
  EXPECT_EQ(View().ScrollY, 2000);
}

// Pagination from a page on arranges only the rows from that page's row on: the result is the
// arrangement a full pass gives, for one page a row, two pages a row and several.
TEST_F(ZoomTest, RepaginatingFromAPageArrangesAsAFullPassWould) {
  struct Case {
    int32_t Mode, Zoom;
  };
  for (const Case c : {Case{zmFixed, 100}, Case{zmTwoPages, 50}, Case{zmFixed, 20}}) {
    View().ZoomMode = c.Mode;
    View().SetZoom(c.Zoom);
    Doc->Paginate(0, TDoc::kPaginateAll);
    for (int32_t from : {1, 2, 3}) {
      Doc->Paginate(from, TDoc::kPaginateAll);
      const auto places = View().PagePlaces;
      const auto rows = View().RowTops;
      const TDocExtent extent = View().Extent;
      View().ArrangePages();
      ASSERT_EQ(places.size(), View().PagePlaces.size()) << c.Mode << " " << from;
      for (size_t i = 0; i < places.size(); ++i) {
        EXPECT_EQ(places[i].Left, View().PagePlaces[i].Left) << c.Mode << " " << from << " page " << i;
        EXPECT_EQ(places[i].Top, View().PagePlaces[i].Top) << c.Mode << " " << from << " page " << i;
        EXPECT_EQ(places[i].Bottom, View().PagePlaces[i].Bottom) << c.Mode << " " << from << " page " << i;
      }
      EXPECT_EQ(rows, View().RowTops) << c.Mode << " " << from;
      EXPECT_EQ(extent.Height, View().Extent.Height) << c.Mode << " " << from;
    }
  }
}

}  // namespace
}  // namespace windowtest
