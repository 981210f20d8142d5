/*
 * Checks pixel regions built from rectangles whose right and bottom edges are exclusive.
 */
#include <gtest/gtest.h>

#include "platform/Region.h"

TEST(RegionTest, UnionAndDifferenceCountEachPixelOnce) {
  TRegion region({0, 0, 10, 10});
  region.Unite({5, 5, 15, 15});
  // Two areas of 100 share 25 pixels, which leaves 175.
  EXPECT_EQ(region.Area(), 175);
  EXPECT_EQ(region.Bounds(), (TRect{0, 0, 15, 15}));
  region.Subtract({4, 4, 6, 6});
  EXPECT_EQ(region.Area(), 171);
  EXPECT_FALSE(region.Contains(5, 5));
  EXPECT_TRUE(region.Contains(14, 14));
  EXPECT_FALSE(region.Contains(14, 2));
  region.Intersect({0, 0, 5, 100});
  // Columns 0 to 4 of the first square hold 50 pixels, two of them cut out above.
  EXPECT_EQ(region.Area(), 48);
  region.Subtract({-100, -100, 100, 100});
  EXPECT_TRUE(region.IsEmpty());
  region.Unite({1, 1, 1, 5});  // empty rectangles add nothing
  EXPECT_TRUE(region.IsEmpty());
}

TEST(RegionTest, SameAsComparesPixelsNotRectangles) {
  TRegion a({0, 0, 10, 10});
  TRegion b({0, 0, 10, 5});
  // Two halves make up the same pixels as the one square.
  b.Unite({0, 5, 10, 10});
  EXPECT_TRUE(a.SameAs(b));
  b.Offset(1, 0);
  EXPECT_FALSE(a.SameAs(b));
  TRegion c({0, 0, 5, 10});
  c.Intersect(a);
  EXPECT_EQ(c.Area(), 50);
}
