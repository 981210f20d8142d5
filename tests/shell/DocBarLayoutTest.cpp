#include "shell/toolbars/DocBarLayout.h"

#include <gtest/gtest.h>

namespace {

TDocBarLayout Rows(int32_t width, int32_t count, int32_t rows = 1, int32_t selected = -1, int32_t first = 0,
                   bool ensure = false, int32_t align = dbaBottom) {
  TDocBarInput input;
  input.Align = align;
  input.Width = width;
  input.Rows = rows;
  input.Count = count;
  input.Selected = selected;
  input.FirstVisible = first;
  input.EnsureVisible = ensure;
  return LayoutDocBar(input);
}

TDocBarLayout Column(int32_t height, int32_t count, int32_t selected = -1, int32_t first = 0, bool ensure = false) {
  TDocBarInput input;
  input.Align = dbaLeft;
  input.Width = 170;
  input.Height = height;
  input.Count = count;
  input.Selected = selected;
  input.FirstVisible = first;
  input.EnsureVisible = ensure;
  return LayoutDocBar(input);
}

TEST(DocBarLayout, ThreeDocumentsOnAWideBarGetFullTabsAndNoScrollButtons) {
  const TDocBarLayout layout = Rows(800, 3);
  EXPECT_EQ(layout.TabWidth, 160);
  EXPECT_EQ(layout.Height, 23 + 3 + 3);
  EXPECT_FALSE(layout.Back.Shown);
  EXPECT_FALSE(layout.Forward.Shown);
  EXPECT_EQ(layout.Tabs[0], (TRect{3, 3, 163, 26}));
  EXPECT_EQ(layout.Tabs[2], (TRect{323, 3, 483, 26}));
  // At the top the margin above the row is 5 and the bar 2 pixels higher.
  const TDocBarLayout atTop = Rows(800, 3, 1, -1, 0, false, dbaTop);
  EXPECT_EQ(atTop.Height, 23 + 5 + 3);
  EXPECT_EQ(atTop.Tabs[0].Top, 5);
}

TEST(DocBarLayout, TenDocumentsOnANarrowBarScroll) {
  TDocBarLayout layout = Rows(500, 10);
  EXPECT_EQ(layout.PerRow, 5);
  EXPECT_EQ(layout.TabWidth, 93);
  ASSERT_TRUE(layout.Back.Shown);
  ASSERT_TRUE(layout.Forward.Shown);
  EXPECT_FALSE(layout.Back.Enabled);
  EXPECT_TRUE(layout.Forward.Enabled);
  EXPECT_EQ(layout.Back.Rect, (TRect{3, 3, 17, 26}));
  EXPECT_EQ(layout.Forward.Rect, (TRect{483, 3, 497, 26}));
  EXPECT_EQ(layout.Tabs[0], (TRect{17, 3, 110, 26})) << "after the left button";
  EXPECT_TRUE(layout.IsShown(4));
  EXPECT_FALSE(layout.IsShown(5));

  // Forward moves by the tabs shown less one; the end is kept in reach.
  const int32_t first = ScrollDocBar(layout, 10, +1);
  EXPECT_EQ(first, 4);
  layout = Rows(500, 10, 1, -1, first);
  EXPECT_TRUE(layout.Back.Enabled);
  EXPECT_TRUE(layout.Forward.Enabled);
  EXPECT_EQ(ScrollDocBar(layout, 10, +1), 5);
  EXPECT_EQ(ScrollDocBar(layout, 10, -1), 0);

  // The selected tab is brought into view when asked.
  EXPECT_EQ(Rows(500, 10, 1, 9, 0, true).FirstVisible, 5);
  EXPECT_EQ(Rows(500, 10, 1, 1, 5, true).FirstVisible, 1);
  EXPECT_EQ(Rows(500, 10, 1, 9, 0, false).FirstVisible, 0);
}

TEST(DocBarLayout, RowsFillFromTheBottomRow) {
  // Two rows of two slots each; three documents leave no row empty.
  TDocBarLayout layout = Rows(300, 3, 2);
  EXPECT_EQ(layout.PerRow, 2);
  EXPECT_EQ(layout.EmptyRows, 0);
  EXPECT_EQ(layout.Tabs[0].Top, 3);
  EXPECT_EQ(layout.Tabs[2].Top, 3 + 23);
  EXPECT_EQ(layout.Height, 2 * 23 + 6);
  // Five rows and three documents: all on the lowest row.
  layout = Rows(800, 3, 5);
  EXPECT_EQ(layout.EmptyRows, 4);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(layout.Tabs[static_cast<size_t>(i)].Top, 3 + 4 * 23) << i;
}

TEST(DocBarLayout, ASideBarStacksAndScrollsItsTabs) {
  TDocBarLayout layout = Column(400, 5);
  EXPECT_FALSE(layout.Back.Shown);
  EXPECT_EQ(layout.Tabs[0], (TRect{3, 3, 167, 26}));
  EXPECT_EQ(layout.Tabs[4].Top, 3 + 4 * 23);

  // 20 documents in 200 pixels: (200 - 5 - 31) / 23 = 7 shown, the rest scrolls.
  layout = Column(200, 20, 19, 0, true);
  EXPECT_EQ(layout.Visible, 7);
  EXPECT_EQ(layout.FirstVisible, 13);
  ASSERT_TRUE(layout.Back.Shown);
  const int32_t upHeight = (164 % 23) / 2 + 14;
  EXPECT_EQ(layout.Back.Rect, (TRect{3, 5, 167, 5 + upHeight}));
  EXPECT_EQ(layout.Forward.Rect, (TRect{3, 5 + upHeight + 7 * 23, 167, 197}));
  EXPECT_TRUE(layout.Back.Enabled);
  EXPECT_FALSE(layout.Forward.Enabled);
  EXPECT_EQ(layout.Tabs[13].Top, upHeight + 3);

  // Shorter than its buttons: no negative heights.
  layout = Column(20, 4);
  EXPECT_EQ(layout.Visible, 1);
  EXPECT_GE(layout.Back.Rect.Height(), 0);
  EXPECT_EQ(layout.Back.Rect.Height(), 14);
  EXPECT_GE(layout.Forward.Rect.Height(), 0);
}

TEST(DocBarLayout, DropPositions) {
  const TDocBarLayout layout = Rows(800, 3);
  const int32_t height = layout.Height;
  struct Case {
    int32_t x, y, index;
    TPoint marker;
  } cases[] = {
      {10, 10, 0, {3, 3}},       // left of the first tab's middle
      {100, 10, 1, {163, 3}},    // right of it: before the second
      {250, 10, 2, {323, 3}},
      {450, 10, 3, {483, 3}},    // after the last tab, at its top-right corner
      {790, 20, 3, {483, 3}},
  };
  for (const Case& c : cases) {
    const TDocBarDrop drop = DropPositionAt(layout, 800, height, c.x, c.y);
    EXPECT_EQ(drop.Index, c.index) << c.x;
    EXPECT_EQ(drop.Marker, c.marker) << c.x;
  }
  EXPECT_EQ(DropPositionAt(layout, 800, height, -1, 10).Index, -1);
  EXPECT_EQ(DropPositionAt(layout, 800, height, 10, height).Index, -1);

  // Two rows: the lower half of the upper row still belongs to the upper row.
  const TDocBarLayout two = Rows(300, 4, 2);
  EXPECT_EQ(DropPositionAt(two, 300, two.Height, 250, 3 + 20).Index, 2) << "after the upper row's last tab";
  EXPECT_EQ(DropPositionAt(two, 300, two.Height, 200, 3 + 20).Index, 1);
  EXPECT_EQ(DropPositionAt(two, 300, two.Height, 10, 3 + 23 + 5).Index, 2);
  EXPECT_EQ(DropPositionAt(two, 300, two.Height, 250, 3 + 23 + 5).Index, 4);

  // A side bar: by the tabs' vertical middles.
  const TDocBarLayout column = Column(400, 3);
  EXPECT_EQ(DropPositionAt(column, 170, 400, 50, 10).Index, 0);
  EXPECT_EQ(DropPositionAt(column, 170, 400, 50, 20).Index, 1);
  const TDocBarDrop end = DropPositionAt(column, 170, 400, 50, 300);
  EXPECT_EQ(end.Index, 3);
  EXPECT_EQ(end.Marker, (TPoint{3, 3 + 3 * 23}));
}

TEST(DocBarLayout, MovingATabToItsOwnOrTheNextSlotChangesNothing) {
  EXPECT_EQ(DocBarMoveTarget(1, 1), -1);
  EXPECT_EQ(DocBarMoveTarget(1, 2), -1) << "right after itself";
  EXPECT_EQ(DocBarMoveTarget(1, 0), 0);
  EXPECT_EQ(DocBarMoveTarget(0, 3), 2) << "one less when the slot lies after its old place";
  EXPECT_EQ(DocBarMoveTarget(2, -1), -1);
}

TEST(DocBarLayout, CaptionsAreCutWithRoomToSpare) {
  const auto measure = [](const std::string& text) { return static_cast<int32_t>(text.size()) * 7; };
  // 100 pixels: up to 65 pixels the text stays whole.
  EXPECT_EQ(FitTabCaption("123456789", 100, measure), "123456789");  // 63
  // 70 pixels is wider than 65: cut to at most 55 (7 characters) and "..." added.
  EXPECT_EQ(FitTabCaption("1234567890", 100, measure), "1234567...");
  EXPECT_EQ(FitTabCaption("1234567890", 40, measure), "...");
  // Whole characters only: "ä" is two bytes.
  const auto characters = [](const std::string& text) {
    int32_t n = 0;
    for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n * 7;
  };
  EXPECT_EQ(FitTabCaption("\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4", 100,
                          characters),
            "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4...");
}

TEST(DocBarLayout, RowsByDraggingTheEdge) {
  EXPECT_EQ(DocBarRowsAtDistance(6 + 23, 23), 1);
  EXPECT_EQ(DocBarRowsAtDistance(6 + 23 * 3 / 2 - 1, 23), 1);
  EXPECT_EQ(DocBarRowsAtDistance(6 + 23 * 3, 23), 3);
  EXPECT_EQ(DocBarRowsAtDistance(6 + 23 * 5 + 2, 23), 2 + 3);
  EXPECT_EQ(DocBarRowsAtDistance(1000, 23), 5);
  EXPECT_EQ(DocBarRowsAtDistance(0, 23), 1);
  // Halves go to the even count.
  EXPECT_EQ(DocBarRowsAtDistance(6 + 5, 2), 2);  // 2.5 -> 2
  EXPECT_EQ(DocBarRowsAtDistance(6 + 7, 2), 4);  // 3.5 -> 4
}

}  // namespace
