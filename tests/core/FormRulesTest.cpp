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

}  // namespace
