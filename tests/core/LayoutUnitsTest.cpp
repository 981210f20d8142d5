/*
 * Checks the conversions between whole units and eighths, without a mode and with one whose flag
 * is on and whose two percents then replace the factor 8. Rounding of negative values gets its own
 * rows, because it isn't the mirror image of the positive side.
 */
#include <gtest/gtest.h>

#include "core/LayoutUnits.h"

namespace {

TEST(LayoutUnits, EighthsOutsideTheZoomedMode) {
  struct Case {
    int32_t value;
    int32_t eighths;  // UnitsToEighths
    int32_t units;    // EighthsToUnits
  };
  // Negative values get 7 less than eight times the value: -8 gives -64 - 7 = -71. The way back
  // adds 4 and divides by 8 towards zero, so -12 gives -8 / 8 = -1.
  const Case cases[] = {
      {0, 0, 0}, {1, 8, 0}, {3, 24, 0}, {4, 32, 1}, {11, 88, 1}, {12, 96, 2},
      {-8, -71, 0}, {-15, -127, -1}, {-12, -103, -1}, {-7, -63, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UnitsToEighths(c.value), c.eighths) << c.value;
    EXPECT_EQ(UnitsToEighthsScaled(c.value), c.eighths) << c.value;
    EXPECT_EQ(EighthsToUnits(c.value), c.units) << c.value;
    EXPECT_EQ(EighthsToUnitsZoom(c.value), c.units) << c.value;
  }
  // Exact inverses on whole units.
  for (int32_t u = -50; u <= 50; ++u) EXPECT_EQ(EighthsToUnits(UnitsToEighths(u)), u) << u;
  const TEighthsMode off{false, 300, 50};
  EXPECT_EQ(UnitsToEighths(5, &off), 40);
}

TEST(LayoutUnits, ZoomedModeUsesThePercents) {
  const TEighthsMode mode{true, 150, 75};
  EXPECT_EQ(UnitsToEighths(10, &mode), 15);
  EXPECT_EQ(UnitsToEighths(1, &mode), 2);   // 1.5 rounds up
  EXPECT_EQ(UnitsToEighthsScaled(10, &mode), 8);  // 7.5 rounds up
  EXPECT_EQ(UnitsToEighths(-1, &mode), -2);  // B = 300: 1 - 3 - 0
  EXPECT_EQ(EighthsToUnitsZoom(15, &mode), 10);
  EXPECT_EQ(EighthsToUnitsZoom(1, &mode), 1);  // 100 / 150: remainder 100 >= 50
  EXPECT_EQ(EighthsToUnitsScaled(3, &mode), 4);
  EXPECT_EQ(EighthsToUnitsZoom(-3, &mode), -2);  // B = 400: 1 - 2 - 1
  // EighthsToUnits never zooms.
  EXPECT_EQ(EighthsToUnits(16), 2);
  // Products beyond 32 bits.
  const TEighthsMode big{true, 500, 500};
  // The product 200,000,000,000 needs 64 bits, though the result after dividing by 100 fits in 32.
  EXPECT_EQ(UnitsToEighths(400000000, &big), 2000000000);
  EXPECT_EQ(UnitsToEighths(-1, nullptr), -15);
}

}  // namespace
