/*
 * Checks that the desktop queries answer from whichever desktop state object is registered, and
 * give false or zero when there is none. The registration outlives a single call, so the first
 * test clears it before its local desktop goes out of scope. The second test leaves none
 * registered.
 */
#include "core/SystemRoutines.h"

#include <gtest/gtest.h>

#include "support/FixedDesktopState.h"

namespace {

TEST(SystemRoutines, AnswersComeFromTheRegisteredDesktop) {
  // The nonzero start values show that a failed call resets the rectangle: Width goes from 3 to 0.
  TScreenRect rect{1, 2, 3, 4};
  EXPECT_FALSE(GetWorkArea(rect));
  EXPECT_EQ(rect.Width, 0);
  EXPECT_EQ(CurrentShiftState(), 0);
  EXPECT_FALSE(IsKeyDown(0x10));

  testsupport::TFixedDesktopState desktop;
  desktop.Area = {0, 24, 1920, 1056};
  desktop.KeysDown = {0x10};
  desktop.Shift = kShiftStateShift | kShiftStateAlt | kShiftStateLeftButton;
  SetDesktopState(&desktop);
  ASSERT_TRUE(GetWorkArea(rect));
  EXPECT_EQ(rect.Top, 24);
  EXPECT_EQ(rect.Height, 1056);
  EXPECT_TRUE(IsKeyDown(0x10));
  EXPECT_EQ(CurrentShiftState(), kShiftStateShift | kShiftStateLeftButton);  // never Alt
  SetDesktopState(nullptr);
}

TEST(SystemRoutines, NoAutoHideTaskbarOrAnimationToAllowFor) {
  int32_t left = 0, top = 0, width = 800, height = 600;
  AdjustForAutoHideTaskbar(left, top, width, height);
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);
  DisableWindowAnimation();
  EXPECT_FALSE(SavedWindowAnimation());
  EXPECT_FALSE(GetSnapToDefButton());
  EXPECT_EQ(GetPaddedBorderWidth(), 0);
}

}  // namespace
