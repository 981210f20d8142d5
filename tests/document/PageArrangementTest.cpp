// Page arrangement in a window: slots in rows, the two-page view's empty first slot, the visible
// pages, the rectangles of pages not made yet, and the caret following its page.
#include "PaginationFixture.h"

#include "document/CharFormat.h"
#include "document/DocFlags.h"

namespace pagination {
namespace {

// Eight pages of 192 x 264 pixels (2880 x 3960 twips) in the default 800 x 600 window.
class PageArrangementTest : public PaginationTest {
protected:
  void SetUp() override {
    PaginationTest::SetUp();
    MakeShownDocument();
    ASSERT_EQ(PageView().TwipsToDevX(Doc->SectionAt(0)->Page.Width), 192);
    ASSERT_EQ(PageView().TwipsToDevY(Doc->SectionAt(0)->Page.Height), 264);
  }

  // A new shown document of six paragraphs of six lines on the small pages.
  void MakeShownDocument() {
    Shown.reset();
    Doc = std::make_unique<TDoc>(false);
    Shown = std::make_unique<doctest::ShownDoc>(*Doc);
    FirstUsed = false;
    SetPage(Doc->SectionAt(0), 10, 12);
    for (int i = 0; i < 6; ++i) Lines(6);
  }

  TFixedDocView& View() { return Shown->Window; }
  void Arrange(int32_t zoomMode) {
    PageView().ZoomMode = zoomMode;
    PageView().ArrangePages();
  }
  static TRect RectOf(const TPage& page) {
    return {page.ViewRect.Left, page.ViewRect.Top, page.ViewRect.Right, page.ViewRect.Bottom};
  }
  TRect PageRect(int32_t index) {
    TRect r;
    PageView().GetPageRect(index, r.Left, r.Top, r.Right, r.Bottom);
    return r;
  }
};

TEST_F(PageArrangementTest, SlotsFillRowsInReadingOrder) {
  PaginateAll();
  ASSERT_EQ(Doc->PageCount(), 8);
  struct Case {
    const char* name;
    int32_t zoomMode, perRow, firstSlot, rowStart, extentHeight;
  };
  // Rows are 264 + 10 apart from 10. A row of n slots starts at (800 - n x 202 + 10) / 2.
  const Case cases[] = {
      {"as many as fit: (800 - 10) / 202", zmFixed, 3, 0, 102, 558 + 264 + 10},
      {"page width: one a row", zmPageWidth, 1, 0, 304, 10 + 7 * 274 + 264 + 10},
      {"whole page: one a row", zmWholePage, 1, 0, 304, 10 + 7 * 274 + 264 + 10},
      {"two pages, the first on the right", zmTwoPages, 2, 1, 203, 10 + 4 * 274 + 264 + 10},
  };
  for (const Case& c : cases) {
    Arrange(c.zoomMode);
    EXPECT_EQ(PageView().PagesPerRow, c.perRow) << c.name;
    EXPECT_EQ(PageView().Extent.Height, c.extentHeight) << c.name;
    for (int32_t i = 0; i < Doc->PageCount(); ++i) {
      const int32_t slot = i + c.firstSlot;
      const int32_t left = c.rowStart + slot % c.perRow * 202, top = 10 + slot / c.perRow * 274;
      EXPECT_EQ(RectOf(*Doc->PageAt(i)), (TRect{left, top, left + 192, top + 264})) << c.name << " page " << i;
      EXPECT_EQ(PageRect(i), RectOf(*Doc->PageAt(i))) << c.name << " page " << i;
    }
    EXPECT_EQ(PageView().RowTops.size(), static_cast<size_t>((7 + c.firstSlot) / c.perRow + 1)) << c.name;
  }
}

TEST_F(PageArrangementTest, VisiblePagesFollowTheRowsInTheWindow) {
  PaginateAll();
  struct Case {
    const char* name;
    int32_t zoomMode, scrollY, windowHeight;
    int32_t first, last, most;
  };
  // Rows start at 10, 284, 558, 832, ...; a page is 264 high.
  const Case cases[] = {
      {"top, page 0 wholly in", zmFixed, 0, 600, 0, 8, 0},
      {"second row at the top", zmFixed, 284, 600, 3, 8, 3},
      {"the second row wholly in", zmFixed, 100, 600, 0, 8, 3},
      // No page wholly in: the smallest sum of the distances of top and bottom from the
      // window's (116 against 432, then 316 against 232).
      {"a strip over the first row", zmFixed, 100, 200, 0, 5, 0},
      {"a strip nearer the second", zmFixed, 200, 200, 0, 5, 3},
      {"two pages: the first row holds page 0 only", zmTwoPages, 0, 600, 0, 4, 0},
      {"two pages: the second row", zmTwoPages, 284, 600, 1, 6, 1},
      {"two pages: a strip nearer the second row", zmTwoPages, 200, 200, 0, 2, 1},
  };
  for (const Case& c : cases) {
    Arrange(c.zoomMode);
    View().Height = c.windowHeight;
    PageView().ScrollY = c.scrollY;
    EXPECT_EQ(PageView().FirstVisiblePage(), c.first) << c.name;
    EXPECT_EQ(PageView().LastVisiblePage(), c.last) << c.name;
    EXPECT_EQ(PageView().MostVisiblePage(), c.most) << c.name;
    View().Height = 600;
  }
}

// While pagination is incomplete, pages not made yet get estimated places as far as the extent
// reached before; their estimates are where the pages will stand.
TEST_F(PageArrangementTest, PagesNotMadeYetHaveEstimatedRectangles) {
  PaginateAll();
  Arrange(zmFixed);
  std::vector<TRect> complete;
  for (int32_t i = 0; i < Doc->PageCount(); ++i) complete.push_back(RectOf(*Doc->PageAt(i)));
  ASSERT_EQ(PageView().Extent.Height, 832);
  Doc->Paginate(0, 2);
  ASSERT_EQ(Doc->PageCount(), 3);
  ASSERT_FALSE(Doc->Flag(dfLayoutComplete));
  for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(PageRect(i), complete[static_cast<size_t>(i)]) << i;
  // The estimates end with the row that still fits the earlier extent: slot 8, the third of
  // the last row; any later index gets that last one.
  const TRect last{102 + 2 * 202, 558, 102 + 2 * 202 + 192, 558 + 264};
  EXPECT_EQ(PageRect(8), last);
  EXPECT_EQ(PageRect(40), last);
  // No row is begun for a slot that does not fit, and the extent keeps its height.
  EXPECT_EQ(PageView().RowTops.size(), 3u);
  EXPECT_EQ(PageView().Extent.Height, 832);
}

// After every arrangement the caret point follows its page, and a focused window's caret is
// placed there.
TEST_F(PageArrangementTest, TheCaretFollowsItsPageToItsNewPlace) {
  PaginateAll();
  Doc->Edit.Caret = {0, 0, 0, 0};
  Doc->Edit.TypingAttrs = DefaultCharAttrs;
  Doc->Edit.TypingAttrs[csFont] = FixedFont;
  PageView().UpdateCaretShape();
  struct Case {
    const char* name;
    bool ready, focused;
    bool follows, placed;
  };
  const Case cases[] = {
      {"focused", true, true, true, true},
      {"without focus the caret is not placed", true, false, true, false},
      {"before the window is ready nothing moves", false, true, false, false},
  };
  for (const Case& c : cases) {
    Doc->SetFlag(dfWindowReady, false);
    Arrange(zmFixed);
    PageView().CaretX = PageView().CaretY = -1;
    View().CaretPos = {-1, -1};
    View().Focused = c.focused;
    Doc->SetFlag(dfWindowReady, c.ready);
    // Page 0 moves from the first slot of a row of three to the right of a row of two.
    Arrange(zmTwoPages);
    const TPage& page = *Doc->PageAt(0);
    ASSERT_EQ(page.ViewRect.Left, 405) << c.name;
    // The text starts 720 twips (48 pixels) inside the page; the caret stands 1 pixel left of
    // the character.
    const TPoint expected{page.ViewRect.Left + 48 - 1, page.ViewRect.Top + 48};
    EXPECT_EQ(TPoint(PageView().CaretX, PageView().CaretY) == expected, c.follows) << c.name;
    EXPECT_EQ(View().CaretPos == expected, c.placed) << c.name;
  }
}

// A layout run says how far the views follow it. The scroll origin is always clamped to the
// shorter document; the caret's place, the window's pixels and rulers, and its scroll bars move
// only when the run lets them.
TEST_F(PageArrangementTest, AViewFollowsALayoutRunOnlyAsFarAsTheRunLetsIt) {
  struct Case {
    const char* name;
    TViewFollow follow;
  };
  const Case cases[] = {
      {"everything follows", {true, true, true}},
      {"the caret stays where it is", {false, true, true}},
      {"the window is not repainted", {true, false, true}},
      {"the bars stay as they are", {true, true, false}},
      {"the view stays quiet", {false, false, false}},
  };
  for (const Case& c : cases) {
    MakeShownDocument();
    PageView().ZoomMode = zmPageWidth;  // one page a row
    Doc->Paginate(0, TDoc::kPaginateAll);
    ASSERT_EQ(Doc->PageCount(), 8) << c.name;
    Doc->Edit.Caret = {0, 0, 0, 0};
    Doc->Edit.TypingAttrs = DefaultCharAttrs;
    Doc->Edit.TypingAttrs[csFont] = FixedFont;
    PageView().UpdateCaretShape();
    Doc->SetFlag(dfWindowReady, true);
    View().Focused = true;
    PageView().ScrollTo(0, INT32_MAX / 2);
    const int32_t bottom = PageView().ScrollY;
    ASSERT_GT(bottom, 1000) << c.name;
    // Four of the six paragraphs go: what is left takes a few pages.
    ASSERT_TRUE(Doc->DeletePars(1, 4)) << c.name;
    View().BarArrangements = View().Repaints = View().RulerRefreshes = 0;
    View().Scrolls.clear();
    View().CaretPos = {-1, -1};
    PageView().CaretX = PageView().CaretY = -1;

    Doc->Layout().LayOut(c.follow);

    ASSERT_LE(Doc->PageCount(), 3) << c.name;
    ASSERT_TRUE(Doc->Flag(dfLayoutComplete)) << c.name;
    EXPECT_LT(PageView().ScrollY, bottom) << c.name;
    EXPECT_EQ(View().ScrollPos.Y, PageView().ScrollY) << c.name;
    EXPECT_EQ(PageView().CaretX != -1, c.follow.Caret) << c.name;
    EXPECT_EQ(View().CaretPos != TPoint(-1, -1), c.follow.Caret) << c.name;
    EXPECT_EQ(View().Repaints + static_cast<int32_t>(View().Scrolls.size()) > 0, c.follow.Repaint) << c.name;
    EXPECT_EQ(View().RulerRefreshes > 0, c.follow.Repaint) << c.name;
    EXPECT_EQ(View().BarArrangements > 0, c.follow.Bars) << c.name;
  }
}

}  // namespace
}  // namespace pagination
