// Where the bullets toolbar goes beside a list label.
#include <gtest/gtest.h>

#include "shell/ui/BulletModeForm.h"

namespace {

TEST(BulletModeForm, TheBarGoesLeftOfTheLabelOrAboveItsLineNearTheScreenEdge) {
  struct Case {
    const char* What;
    TPoint Label;
    int32_t ViewLeft;
    bool KeepTop;
    TPoint Current, Expected;
  };
  // A bar 100 x 30.
  for (const Case& c : {
           Case{"left of the label", {400, 300}, 150, false, {0, 0}, {290, 300}},
           Case{"not left of the view's edge", {160, 300}, 155, false, {0, 0}, {55, 300}},
           Case{"keep top: only further left", {400, 320}, 150, true, {250, 280}, {250, 280}},
           Case{"keep top: moved left", {400, 320}, 150, true, {350, 280}, {290, 280}},
           Case{"near the screen's left edge: above the line", {60, 300}, 20, false, {0, 0}, {50, 260}},
       }) {
    const TPoint at = BulletToolbarPosition(c.Label, c.ViewLeft, 100, 30, c.KeepTop, c.Current);
    EXPECT_EQ(at.X, c.Expected.X) << c.What;
    EXPECT_EQ(at.Y, c.Expected.Y) << c.What;
  }
}

}  // namespace
