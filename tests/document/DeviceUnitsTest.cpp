/*
 * Checks the integer conversions between twips and device units against fixed inputs and expected
 * results. A TDeviceMetrics must be prepared with a zoom and a resolution before it converts, and
 * a second Prepare replaces the first. The cases sit on rounding borders, where a changed order of
 * multiplying, rounding and dividing shows up.
 */
#include <gtest/gtest.h>

#include "document/DeviceUnits.h"

namespace {

TEST(DeviceUnits, MulDivRoundsHalvesAwayFromZeroAndRefusesZero) {
  const struct {
    int32_t a, b, c, expect;
  } cases[] = {
      {5, 1, 2, 3}, {-5, 1, 2, -3}, {7, 1, 2, 4}, {4, 1, 3, 1}, {5, 1, 3, 2},
      {1, 1, 0, -1}, {INT32_MAX, 2, 1, -1}, {INT32_MIN, 1, 1, INT32_MIN}, {96, 150, 100, 144},
  };
  // A result of -1 reports both a zero divisor and a quotient too large for 32 bits, as with
  // INT32_MAX * 2. INT32_MIN itself still fits and comes back unchanged.
  for (const auto& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expect) << c.a << "*" << c.b << "/" << c.c;
}

TEST(DeviceUnits, TwipsConvertWithHalvesRoundedUpAtEveryZoom) {
  const struct {
    int32_t zoom, twips, unzoomed, zoomed;
  } cases[] = {
      {100, 1440, 96, 96}, {100, 8, 1, 1},   {100, 7, 0, 0},    {100, -8, 0, 0},
      {100, -30, -2, -2},  {50, 1440, 96, 48}, {50, 15, 1, 1},  {200, 8, 1, 1},
      {200, 4, 0, 1},      {150, 1440, 96, 144}, {10, 1440, 96, 10}, {500, 3, 0, 1},
  };
  for (const auto& c : cases) {
    TDeviceMetrics metrics;
    metrics.Prepare(c.zoom, 96);
    EXPECT_EQ(metrics.TwipsToDev(c.twips), c.unzoomed) << c.zoom << " " << c.twips;
    // Zoom enters before rounding: 4 twips at 200 % are 0.53 units and give 1, while doubling the
    // unzoomed result 0 would give 0.
    EXPECT_EQ(metrics.TwipsToDevX(c.twips), c.zoomed) << c.zoom << " " << c.twips;
    EXPECT_EQ(metrics.TwipsToDevY(c.twips), c.zoomed) << c.zoom << " " << c.twips;
  }
}

TEST(DeviceUnits, ScaledConversionsAndTheWayBack) {
  TDeviceMetrics metrics;
  metrics.Prepare(100, 96);
  EXPECT_EQ(metrics.ScaledTwipsToDev(1440, 50), 48);
  EXPECT_EQ(metrics.ScaledTwipsToDev(15, 50), 1);   // 72000 of 144000 rounds up
  EXPECT_EQ(metrics.ScaledTwipsToDev(14, 50), 0);
  EXPECT_EQ(metrics.DevToTwips(96), 1440);
  EXPECT_EQ(metrics.DevToTwips(1), 15);
  metrics.Prepare(200, 96);
  EXPECT_EQ(metrics.DevXToTwips(192), 1440);
  EXPECT_EQ(metrics.ScaledTwipsToDevX(1440, 100), 192);
}

TEST(DeviceUnits, ZoomAndFontHeights) {
  TDeviceMetrics metrics;
  metrics.Prepare(10, 96);
  EXPECT_EQ(metrics.ZoomedResX, 10);
  // Heights are negative and sizes are half points: 24 means 12 points, which is 16 units at 96
  // per inch.
  EXPECT_EQ(metrics.ZoomedFontHeight(2), -3);  // at least three units high
  EXPECT_EQ(metrics.FontHeight(24), -16);
  EXPECT_EQ(metrics.ApplyDeviceZoom(96), 10);
  metrics.Prepare(100, 96);
  EXPECT_EQ(metrics.ZoomedFontHeight(24), -16);
  EXPECT_EQ(metrics.ApplyDeviceZoom(123), 123);
  EXPECT_EQ(ApplyZoomPercent(5, 50), 3);
  EXPECT_EQ(ApplyZoomPercent(-5, 50), -2);
  EXPECT_EQ(metrics.TwipsToLayoutUnits(1440), 768);
}

}  // namespace
