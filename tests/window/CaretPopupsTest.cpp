// The caret pop-ups without a display: the completion list's size and place (below the caret,
// above and reversed near the screen's bottom, its left edge kept while typing on), the small
// type shown larger, and the clip keys typed before the caret.
#include <gtest/gtest.h>

#include "window/CaretPopups.h"

namespace {

WideString W(const char* text) { return WideString(text, text + std::char_traits<char>::length(text)); }

TPopupPlacementInput Input(TPoint anchor, int32_t width, int32_t height) {
  TPopupPlacementInput input;
  input.Anchor = anchor;
  input.CaretHeight = 20;
  input.Width = width;
  input.Height = height;
  input.WorkArea = {0, 0, 1024, 740};  // a 768-pixel screen less its panel
  return input;
}

TEST(CaretPopups, TheListFitsTheScreenAndShowsAScrollBarWhenItMust) {
  // Twenty completions on a 768-pixel screen: 307 pixels of items, a scroll bar.
  const TPopupListSize many = CompletionListSize(100, 16, 20, 768, 17);
  EXPECT_EQ(many.VisibleItems, 307 / 16);
  EXPECT_TRUE(many.ScrollBar);
  EXPECT_EQ(many.ListWidth, 100 + 8 + 17);
  EXPECT_EQ(many.Width, many.ListWidth + 4);
  EXPECT_EQ(many.ListHeight, 19 * 16 + 4);
  EXPECT_EQ(many.Height, many.ListHeight + 4);
  const TPopupListSize few = CompletionListSize(100, 16, 3, 768, 17);
  EXPECT_EQ(few.VisibleItems, 3);
  EXPECT_FALSE(few.ScrollBar);
  EXPECT_EQ(few.ListWidth, 108);
  // Type of 6 points is shown in 8.
  EXPECT_EQ(PopupFontPoints(6), 8);
  EXPECT_EQ(PopupFontPoints(12), 12);
}

TEST(CaretPopups, BelowTheCaretAboveAndReversedNearTheBottom) {
  TPopupPlacementInput input = Input({300, 400}, 120, 100);
  input.PrefixWidth = 30;
  TPopupPlacement below = PlaceCompletionList(input);
  EXPECT_FALSE(below.Above);
  EXPECT_EQ(below.TopLeft.Y, 400);
  EXPECT_EQ(below.TopLeft.X, 300 - 30 - 5);
  std::vector<WideString> items{W("best"), W("next"), W("last")};
  EXPECT_EQ(ArrangeCompletions(items, below.Above, {}), 0);
  EXPECT_EQ(items.front(), W("best"));
  // Near the bottom it opens above the caret line, the best completion last and highlighted.
  input.Anchor = {300, 700};
  const TPopupPlacement above = PlaceCompletionList(input);
  EXPECT_TRUE(above.Above);
  EXPECT_EQ(above.TopLeft.Y, 700 - 20 - 100);
  EXPECT_EQ(ArrangeCompletions(items, above.Above, {}), 2);
  EXPECT_EQ(items.back(), W("best"));
  // Once a completion is remembered, the order stays and the highlight follows it.
  std::vector<WideString> again{W("best"), W("next")};
  EXPECT_EQ(ArrangeCompletions(again, true, W("next")), 1);
  EXPECT_EQ(again.front(), W("best"));
}

TEST(CaretPopups, TheLeftEdgeIsKeptWhileTypingOnAndStaysOnTheScreen) {
  TPopupPlacementInput input = Input({300, 400}, 120, 100);
  input.PrefixWidth = 30;
  input.Shown = true;
  input.Current = {265, 400};
  // Further right on the same line: the left edge stays.
  input.Anchor = {340, 400};
  input.PrefixWidth = 40;
  EXPECT_EQ(PlaceCompletionList(input).TopLeft.X, 265);
  // Further left it follows.
  input.Anchor = {250, 400};
  EXPECT_EQ(PlaceCompletionList(input).TopLeft.X, 250 - 40 - 5);
  // On another line it is placed again.
  input.Anchor = {340, 420};
  EXPECT_EQ(PlaceCompletionList(input).TopLeft.X, 340 - 40 - 5);
  // Never past the screen's right edge.
  input.Shown = false;
  input.Anchor = {1020, 400};
  input.PrefixWidth = 0;
  EXPECT_EQ(PlaceCompletionList(input).TopLeft.X, 1024 - 120);
  // The clip chooser starts at the caret, kept on the screen, and then keeps its left.
  TPopupPlacementInput chooser = Input({1000, 200}, 150, 80);
  EXPECT_EQ(PlaceClipChooser(chooser).TopLeft.X, 1024 - 150);
  EXPECT_EQ(PlaceClipChooser(chooser).TopLeft.Y, 200);
  chooser.Shown = true;
  chooser.Current = {874, 200};
  chooser.Anchor = {600, 700};
  const TPopupPlacement moved = PlaceClipChooser(chooser);
  EXPECT_EQ(moved.TopLeft.X, 874);
  EXPECT_TRUE(moved.Above);
  EXPECT_EQ(moved.TopLeft.Y, 700 - 20 - 80);
}

TEST(CaretPopups, ClipKeys) {
  struct Case {
    const char* Text;
    int32_t Kind;
    const char* Name;
    bool Searches;
  };
  const Case cases[] = {
      {"see *abc", 1, "abc", true},   {"**Im", 2, "Im", false},     {"***", 3, "", true},
      {"****x", 0, "", false},        {"*ab", 1, "ab", false},      {"no key", 0, "", false},
      {"a*b **Imag", 2, "Imag", true}, {"x ***fo", 3, "fo", true},
  };
  for (const Case& c : cases) {
    const TClipKey key = ParseClipKey(W(c.Text));
    EXPECT_EQ(key.Kind, c.Kind) << c.Text;
    if (key.Kind) {
      EXPECT_EQ(key.Name, W(c.Name)) << c.Text;
    }
    EXPECT_EQ(key.Searches(), c.Searches) << c.Text;
  }
  EXPECT_EQ(ParseClipKey(W("see *abc")).Start, 4);
  // Only the 260 characters before the caret count.
  WideString far = W("*abcd");
  far += WideString(260, u'x');
  EXPECT_EQ(ParseClipKey(far).Kind, 0);
  WideString near = WideString(300, u'x') + W("*abcd");
  const TClipKey inside = ParseClipKey(near);
  EXPECT_EQ(inside.Kind, 1);
  EXPECT_EQ(inside.Start, 300);
  // A run of asterisks cut by the 260-character span counts from where the span starts.
  const WideString cut = WideString(10, u'x') + W("**") + WideString(259, u'n');
  EXPECT_EQ(ParseClipKey(cut).Kind, 1);
  EXPECT_EQ(ParseClipKey(cut).Start, 11);
}

}  // namespace

namespace {

// Page keys move by a page less one and stop at the ends; Up and Down wrap; Home and End jump.
TEST(CaretPopups, NavigationKeysMoveTheHighlight) {
  constexpr uint8_t pageUp = 33, pageDown = 34, end = 35, home = 36, left = 37, up = 38, down = 40;
  struct Case {
    int32_t Current, Count, Page;
    uint8_t Key;
    int32_t Expected;
  };
  const Case cases[] = {
      {0, 6, 6, down, 1},   {4, 6, 6, down, 5},    {5, 6, 6, down, 0},   {-1, 6, 6, down, 0},
      {3, 6, 6, up, 2},     {0, 6, 6, up, 5},      {-1, 6, 6, up, 5},
      {0, 20, 8, pageDown, 7}, {15, 20, 8, pageDown, 19}, {19, 20, 8, pageDown, 19},
      {10, 20, 8, pageUp, 3},  {5, 20, 8, pageUp, 0},     {0, 20, 8, pageUp, 0},
      // A page of one item still moves by one.
      {2, 5, 1, pageDown, 3},
      {7, 20, 8, home, 0},  {7, 20, 8, end, 19},
      {0, 1, 1, down, 0},   {0, 1, 1, up, 0},
      {3, 6, 6, left, 3},   {0, 0, 6, down, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MovedPopupHighlight(c.Current, c.Count, c.Page, c.Key), c.Expected)
        << "from " << c.Current << " of " << c.Count << ", page " << c.Page << ", key " << int(c.Key);
    EXPECT_EQ(IsPopupListKey(c.Key), c.Key != left);
  }
}

}  // namespace
