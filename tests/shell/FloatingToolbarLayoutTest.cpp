// The floating toolbars' layouts without widgets: the button places, the window size and the
// place of the side-by-side bar.
#include "shell/toolbars/FloatingToolbarLayout.h"

#include <gtest/gtest.h>

namespace {

// A picture button takes 23 pixels and a text button its caption plus 10, so captions of 40 and 61
// give 50 and 71. Places add up from the left, which is why the fourth button starts at 3 x 23.
TEST(FloatingToolbarLayout, TextButtonsAreTheirCaptionPlusTenAndTheWindowFitsTheWidestRow) {
  // 9534 and 9532 without pictures, captions 40 and 61 pixels wide.
  const auto hasImage = [](int32_t command) { return command != 9534 && command != 9532; };
  const auto captionWidth = [](int32_t command) { return command == 9534 ? 40 : 61; };
  const TFloatingToolbarMeasure measure = MeasureFloatingToolbar(ftkBullets, hasImage, captionWidth);
  ASSERT_EQ(measure.Buttons.size(), 12u);
  const TFloatingButtonPlace& edit = measure.Buttons[3];
  EXPECT_EQ(edit.Command, 9534);
  EXPECT_TRUE(edit.Text);
  EXPECT_EQ(edit.Width, 50);
  EXPECT_EQ(edit.Left, 3 * 23);
  EXPECT_EQ(measure.Buttons[4].Left, 3 * 23 + 50) << "the next button after the text button";
  EXPECT_EQ(measure.Buttons[11].Width, 71);
  EXPECT_EQ(measure.Buttons[11].Row, 1);
  // Row 1: 5 x 23 + 50 = 165; row 2: 5 x 23 + 71 = 186.
  EXPECT_EQ(measure.ClientWidth, 186 + 6);
  EXPECT_EQ(measure.ClientHeight, 2 * 22 + 6);
}

TEST(FloatingToolbarLayout, KindsCaptionsAndRows) {
  const struct {
    int Kind;
    const char* Caption;
    size_t Rows;
    int32_t First, Last;
  } cases[] = {
      {ftkBullets, "Bullets & Numbers", 2, 9340, 9532},
      {ftkSideBySide, "View Side by Side", 1, 90401, 90400},
      {ftkBrowseObject, "Select object", 2, 4230, 4233},
  };
  for (const auto& c : cases) {
    const TFloatingToolbarLayout& layout = FloatingToolbarLayout(c.Kind);
    EXPECT_EQ(layout.Caption, c.Caption);
    ASSERT_EQ(layout.Rows.size(), c.Rows) << c.Kind;
    EXPECT_EQ(layout.Rows.front().front(), c.First);
    EXPECT_EQ(layout.Rows.back().back(), c.Last);
    // With pictures everywhere the widest row has six buttons in each kind. The side-by-side bar
    // thus measures 144 x 28, the size passed in the position test below.
    const TFloatingToolbarMeasure all = MeasureFloatingToolbar(c.Kind, [](int32_t) { return true; }, [](int32_t) { return 0; });
    EXPECT_EQ(all.ClientWidth, 6 * 23 + 6);
    EXPECT_EQ(all.ClientHeight, static_cast<int>(c.Rows) * 22 + 6);
  }
  // Command 90400 replaces the caption it is given, while 90401 keeps its own.
  EXPECT_EQ(FloatingButtonCaption(90400, "&View Side by Side"), "Close Side by Side");
  EXPECT_EQ(FloatingButtonCaption(90401, "Synchronous Scrolling"), "Synchronous Scrolling");
}

TEST(FloatingToolbarLayout, TheSideBySideBarStandsLowOnTheMainWindowAndInsideItsMonitor) {
  // For the first window, 1000 wide and 700 high, the bar lands at 528, 670: half the width less
  // half the bar, and 600 down.
  const TRect monitor{0, 0, 1920, 1080};
  // Centred, at six sevenths of the height.
  EXPECT_EQ(SideBySideBarPosition({100, 70, 1100, 770}, monitor, 144, 28), (TPoint{100 + 500 - 72, 70 + 600}));
  // A main window reaching past the monitor: the bar stays on it.
  EXPECT_EQ(SideBySideBarPosition({1700, 900, 2700, 1600}, monitor, 144, 28), (TPoint{1920 - 144, 1080 - 28}));
  // Left would be -900 + 400 - 72 = -572 and is raised to 0. The top is -500 + 514 = 14, already
  // on the monitor, so it stays: each direction is limited separately.
  EXPECT_EQ(SideBySideBarPosition({-900, -500, -100, 100}, monitor, 144, 28), (TPoint{0, -500 + 600 * 6 / 7}));
  // Here the top comes to -900 + 514 = -386 as well, so both are raised to 0.
  EXPECT_EQ(SideBySideBarPosition({-900, -900, -100, -300}, monitor, 144, 28), (TPoint{0, 0}));
}

}  // namespace
