#include <gtest/gtest.h>

#include "core/DlgButtonRow.h"
#include "core/FormRules.h"
#include "core/Messages.h"

namespace {

// A second monitor right of and above the first one.
const TScreenRect kSecondScreen{1920, -200, 1280, 1024};

TEST(FormRules, HelpTopicFollowsTheActivePage) {
  EXPECT_EQ(FormHelpTopic(5000, 2), 5002);
  EXPECT_EQ(FormHelpTopic(5000, 0), 5000);
  EXPECT_EQ(FormHelpTopic(5000, -1), 5000);  // no page control
  EXPECT_EQ(FormHelpTopic(0, 2), 0);         // no topic: F1 does nothing
}

TEST(FormRules, CloseQueryRunsCancelOnlyWhenCancelDidNotCloseTheDialog) {
  EXPECT_TRUE(CloseQueryClicksCancel(mrCancel, kNoButtonClicked));
  EXPECT_TRUE(CloseQueryClicksCancel(mrCancel, dbkOK));  // OK refused, then the close box
  EXPECT_FALSE(CloseQueryClicksCancel(mrCancel, dbkCancel));
  EXPECT_FALSE(CloseQueryClicksCancel(mrOk, kNoButtonClicked));
  EXPECT_FALSE(CloseQueryClicksCancel(mrNone, kNoButtonClicked));
}

TEST(FormRules, CentringUsesTheScreenOrigin) {
  const TWindowOrigin origin = CenteredOnScreen(kSecondScreen, 401, 301);
  EXPECT_EQ(origin.Left, 1920 + 439);  // 879 / 2 truncates
  EXPECT_EQ(origin.Top, -200 + 361);
  // Wider than the screen: the division truncates toward zero.
  EXPECT_EQ(CenteredOnScreen({0, 0, 100, 100}, 201, 100).Left, -50);
}

TEST(FormRules, AWindowIsKeptWholeInsideTheWorkArea) {
  // A work area that leaves a panel of 30 pixels at the top of the second screen.
  const TScreenRect area{1920, -170, 1280, 994};
  struct TCase {
    TScreenRect frame, kept;
  };
  const TCase cases[] = {
      {{2000, 100, 400, 300}, {2000, 100, 400, 300}},       // inside: left where it is
      {{2000, 700, 400, 200}, {2000, 624, 400, 200}},       // below the bottom edge: raised
      {{3000, 100, 400, 300}, {2800, 100, 400, 300}},       // past the right edge: pulled back
      {{1800, -300, 400, 300}, {1920, -170, 400, 300}},     // above and left of the area
      {{2500, 500, 1500, 1200}, {1920, -170, 1280, 994}},   // larger than the area: cut to it
      {{3100, 820, 100, 4}, {3100, 820, 100, 4}},           // touching the far corner
      {{3101, 821, 100, 4}, {3100, 820, 100, 4}},           // one pixel past it
  };
  for (const TCase& c : cases) {
    const TScreenRect kept = KeptInsideWorkArea(area, c.frame);
    EXPECT_EQ(kept.Left, c.kept.Left) << c.frame.Left << "," << c.frame.Top;
    EXPECT_EQ(kept.Top, c.kept.Top) << c.frame.Left << "," << c.frame.Top;
    EXPECT_EQ(kept.Width, c.kept.Width) << c.frame.Left << "," << c.frame.Top;
    EXPECT_EQ(kept.Height, c.kept.Height) << c.frame.Left << "," << c.frame.Top;
  }
}

TEST(FormRules, FloatingWindowIsPulledOntoItsScreen) {
  // One screen at the origin: -500 goes to the left edge, past the right edge comes back.
  const TScreenRect single{0, 0, 1600, 1200};
  EXPECT_EQ(FloatingWindowOrigin(single, -500, 100, 300, 200).Left, 0);
  EXPECT_EQ(FloatingWindowOrigin(single, 1500, 100, 300, 200).Left, 1300);
  EXPECT_EQ(FloatingWindowOrigin(single, 400, 1150, 300, 200).Top, 1000);
  const TWindowOrigin kept = FloatingWindowOrigin(single, 400, 300, 300, 200);
  EXPECT_EQ(kept.Left, 400);
  EXPECT_EQ(kept.Top, 300);
  // A screen that does not start at 0: the far edges count from its origin.
  EXPECT_EQ(FloatingWindowOrigin(kSecondScreen, -500, 0, 300, 200).Left, 1920);
  EXPECT_EQ(FloatingWindowOrigin(kSecondScreen, 1920 + 1200, 0, 300, 200).Left, 1920 + 1280 - 300);
  EXPECT_EQ(FloatingWindowOrigin(kSecondScreen, 2000, -900, 300, 200).Top, -200);
  EXPECT_EQ(FloatingWindowOrigin(kSecondScreen, 2000, 900, 300, 200).Top, -200 + 1024 - 200);
}

TEST(FormRules, ComboHintGoesLeftOnlyNearTheRightEdge) {
  // Plenty of room: right of the dropped list.
  EXPECT_EQ(ComboHintLeft(kSecondScreen, 2000, 150, 200, 250), 2200);
  // Near the second screen's right edge: left of the combo box.
  EXPECT_EQ(ComboHintLeft(kSecondScreen, 3000, 150, 200, 250), 2750);
  // Leaving the screen but in its left half (measured from its origin): stays right.
  EXPECT_EQ(ComboHintLeft({1920, 0, 300, 800}, 1930, 100, 200, 250), 2130);
  // Half the screen width without the origin would have put this one, in the first half of the
  // second screen, on the left.
  EXPECT_EQ(ComboHintLeft(kSecondScreen, 2000, 150, 1100, 250), 3100);
}

// Two monitors beside the primary one: one right of it, one below it; each has a 40-pixel panel
// at its bottom. Everything is in desktop coordinates.
const TScreenRect kRightScreen{1920, 0, 1920, 1080}, kRightWorkArea{1920, 0, 1920, 1040};
const TScreenRect kLowerScreen{0, 1080, 1920, 1080}, kLowerWorkArea{0, 1080, 1920, 1040};

TEST(FormRules, PopupMenusStayOnTheirScreenInDesktopCoordinates) {
  // Near the right edge of the right monitor the menu ends at the work area's right edge.
  EXPECT_EQ(PopupMenuOrigin(kRightScreen, kRightWorkArea, 3800, 100, 200, 300, nullptr).Left, 3640);
  EXPECT_EQ(PopupMenuOrigin(kRightScreen, kRightWorkArea, 2000, 100, 200, 300, nullptr).Left, 2000);

  // A status-bar menu on the lower monitor opens upward, ending at the status bar ...
  const int32_t statusBarTop = 2090;
  TWindowOrigin origin = PopupMenuOrigin(kLowerScreen, kLowerWorkArea, 50, 2110, 200, 300, &statusBarTop);
  EXPECT_EQ(origin.Left, 50);
  EXPECT_EQ(origin.Top, statusBarTop - 300);
  // ... but one taller than the room above the status bar opens downward.
  EXPECT_EQ(PopupMenuOrigin(kLowerScreen, kLowerWorkArea, 50, 2110, 200, 1020, &statusBarTop).Top, 2110);
  // A menu that fits below its control on the lower monitor stays where it was asked.
  const int32_t buttonTop = 1180;
  EXPECT_EQ(PopupMenuOrigin(kLowerScreen, kLowerWorkArea, 50, 1200, 200, 300, &buttonTop).Top, 1200);
  // Reaching into the panel counts as not fitting.
  const int32_t lowButton = 1700;
  EXPECT_EQ(PopupMenuOrigin(kLowerScreen, kLowerWorkArea, 50, 1830, 200, 300, &lowButton).Top, 1400);
  // Without a control the menu is never turned upward.
  EXPECT_EQ(PopupMenuOrigin(kLowerScreen, kLowerWorkArea, 50, 2110, 200, 300, nullptr).Top, 2110);
}

TEST(FormRules, HintsAreClampedToTheirScreen) {
  // Past the right edge of the right monitor: moved left to end 2 pixels before it.
  TEdges rect = HintRectOnScreen(kRightScreen, {3700, 500, 3900, 540});
  EXPECT_EQ(rect.Left, 3640);
  EXPECT_EQ(rect.Right, 3838);
  EXPECT_EQ(rect.Top, 500);
  EXPECT_EQ(rect.Bottom, 544);
  // Past the bottom of the lower monitor: moved up.
  rect = HintRectOnScreen(kLowerScreen, {100, 2150, 300, 2170});
  EXPECT_EQ(rect.Top, 2136);
  EXPECT_EQ(rect.Bottom, 2158);
  EXPECT_EQ(rect.Left, 100);
  // Left of the right monitor's left edge: pulled onto it.
  rect = HintRectOnScreen(kRightScreen, {1900, 100, 2000, 120});
  EXPECT_EQ(rect.Left, 1920);
  // A hint well inside its screen only grows by 4.
  rect = HintRectOnScreen(kLowerScreen, {100, 1500, 300, 1520});
  EXPECT_EQ(rect.Top, 1500);
  EXPECT_EQ(rect.Bottom, 1524);
  EXPECT_EQ(rect.Right, 300);
}

}  // namespace
