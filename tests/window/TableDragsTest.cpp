// What picture and table drags give at the release: picture scales within 5 to 1000 %, border
// drags that keep every cell at 180 twips (Shift grows the table, Ctrl scales both sides, merged
// cells fall back to the plain drag), and row heights after a bottom-border drag.
#include <gtest/gtest.h>

#include "window/TableDrags.h"

namespace {

TEST(ObjectScale, ClampedToFiveAndAThousandPercent) {
  EXPECT_EQ(ObjectScaleFor(1440, 1440), 100);
  EXPECT_EQ(ObjectScaleFor(2160, 1440), 150);
  EXPECT_EQ(ObjectScaleFor(1440 * 40, 1440), 1000);
  EXPECT_EQ(ObjectScaleFor(10, 1440), 5);
  EXPECT_EQ(ObjectScaleFor(0, 1440), 5);
}

TDragRow Row(std::vector<int32_t> bounds, std::vector<bool> merged = {}) {
  merged.resize(bounds.size() - 1, false);
  return {std::move(bounds), std::move(merged), 1};
}

// The rows with the boundary index b dragged.
std::vector<TDragRow>& At(std::vector<TDragRow>& rows, int32_t b) {
  for (TDragRow& row : rows) row.Boundary = b;
  return rows;
}

TEST(BorderDrag, APlainDragKeeps180TwipsOnBothSides) {
  std::vector<TDragRow> rows{Row({0, 1000, 2000, 3000})};
  EXPECT_EQ(ApplyBorderDrag(At(rows, 1), 1500, bdPlain), bdPlain);
  EXPECT_EQ(rows[0].Bounds, (std::vector<int32_t>{0, 1500, 2000, 3000}));
  ApplyBorderDrag(At(rows, 1), 5000, bdPlain);
  EXPECT_EQ(rows[0].Bounds, (std::vector<int32_t>{0, 1820, 2000, 3000}));
  ApplyBorderDrag(At(rows, 1), -400, bdPlain);
  EXPECT_EQ(rows[0].Bounds, (std::vector<int32_t>{0, 180, 2000, 3000}));
  // The last boundary has no right neighbour: it moves freely, the left cell keeps 180.
  ApplyBorderDrag(At(rows, 3), 5000, bdPlain);
  EXPECT_EQ(rows[0].Bounds.back(), 5000);
  ApplyBorderDrag(At(rows, 3), 0, bdPlain);
  EXPECT_EQ(rows[0].Bounds.back(), 2180);
}

TEST(BorderDrag, ShiftGrowsTheTableCtrlScalesBothSides) {
  std::vector<TDragRow> grow{Row({0, 1000, 2000, 3000}), Row({0, 1000, 3000})};
  EXPECT_EQ(ApplyBorderDrag(At(grow, 1), 1400, bdGrow), bdGrow);
  EXPECT_EQ(grow[0].Bounds, (std::vector<int32_t>{0, 1400, 2400, 3400}));
  EXPECT_EQ(grow[1].Bounds, (std::vector<int32_t>{0, 1400, 3400}));
  std::vector<TDragRow> scale{Row({0, 1000, 2000, 3000, 4000})};
  EXPECT_EQ(ApplyBorderDrag(At(scale, 2), 2400, bdScale), bdScale);
  // The left two cells grow by 1.2, the right two shrink by 0.8; the outer edges stay.
  EXPECT_EQ(scale[0].Bounds, (std::vector<int32_t>{0, 1200, 2400, 3200, 4000}));
  // The shrinking side's narrowest cell keeps 180 twips: 1600 - MulDiv(1600, 180, 800) = 1240.
  ApplyBorderDrag(At(scale, 2), 3990, bdScale);
  EXPECT_EQ(scale[0].Bounds.front(), 0);
  EXPECT_EQ(scale[0].Bounds.back(), 4000);
  for (size_t i = 1; i < scale[0].Bounds.size(); ++i)
    EXPECT_GE(scale[0].Bounds[i] - scale[0].Bounds[i - 1], kMinCellExtent) << i;
  EXPECT_EQ(scale[0].Bounds[2], 2400 + 1240);
}

TEST(BorderDrag, MergedCellsReachingOtherRowsFallBackToThePlainDrag) {
  std::vector<TDragRow> rows{Row({0, 1000, 2000, 3000}, {false, false, true})};
  EXPECT_EQ(ApplyBorderDrag(At(rows, 1), 1400, bdGrow), bdPlain);
  EXPECT_EQ(rows[0].Bounds, (std::vector<int32_t>{0, 1400, 2000, 3000}));
  EXPECT_EQ(ApplyBorderDrag(At(rows, 1), 1000, bdScale), bdPlain);
  EXPECT_EQ(rows[0].Bounds, (std::vector<int32_t>{0, 1000, 2000, 3000}));
  // A merge left of the boundary does not stop Shift.
  std::vector<TDragRow> left{Row({0, 1000, 2000}, {true, false})};
  EXPECT_EQ(ApplyBorderDrag(At(left, 2), 2500, bdGrow), bdGrow);
}

TEST(RowHeightDrag, TheKindStaysAndAnAutomaticHeightSurvivesAnUpwardDrag) {
  const struct {
    int32_t Height, Snapped;
    bool Down, Merged;
    int32_t Result;
  } cases[] = {
      {0, 600, false, false, 0},       {0, 600, true, false, 600},     {400, 600, true, false, 600},
      {-400, 300, false, false, -300}, {800, 100, false, true, 180},   {-800, 100, false, true, -180},
      {800, 100, false, false, 100},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RowHeightAfterDrag(c.Height, c.Snapped, c.Down, c.Merged), c.Result) << c.Height << " " << c.Snapped;
}

}  // namespace
