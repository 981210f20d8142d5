#include "shell/MenuColumns.h"

#include <gtest/gtest.h>

namespace {

TEST(MenuColumns, BalanceColumns) {
  const struct {
    int32_t items, below, above, height;
    std::vector<int32_t> breaks;
  } cases[] = {
      {10, 506, 100, 20, {}},         // 25 fit: one column
      {30, 506, 100, 20, {15}},       // two columns of 15
      {51, 100, 506, 20, {17, 34}},   // the room above counts too
      {8, 494, 40, 120, {4}},         // the numbering gallery: two columns of four
      {5, 20, 10, 20, {1, 2, 3, 4}},  // not one item fits: one item per column
      {5, 0, 0, 20, {1, 2, 3, 4}},
      {5, -300, -10, 20, {1, 2, 3, 4}},  // a control below the work area
      {3, 506, 506, 0, {}},           // no item height
      {0, 506, 506, 20, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BalanceColumns(c.items, c.below, c.above, 6, c.height), c.breaks) << c.items << " " << c.below;
}

// Columns as wide as their widest item side by side with a bar between them; a column as tall as
// its items; the menu as tall as its tallest column.
TEST(MenuColumns, ItemsGoIntoTheirColumnsWithABarBetween) {
  const std::vector<TMenuItemSize> sizes = {{40, 20}, {60, 20}, {30, 20}, {50, 25}, {20, 20}};
  const TMenuGridLayout grid = LayoutMenuGrid(sizes, {false, false, false, true, false}, 3);
  EXPECT_EQ(grid.Cells[0], (TRect{0, 0, 60, 20}));
  EXPECT_EQ(grid.Cells[1], (TRect{0, 20, 60, 40}));
  EXPECT_EQ(grid.Cells[2], (TRect{0, 40, 60, 60}));
  EXPECT_EQ(grid.Cells[3], (TRect{63, 0, 113, 25}));
  EXPECT_EQ(grid.Cells[4], (TRect{63, 25, 113, 45}));
  EXPECT_EQ(grid.Column, (std::vector<int32_t>{0, 0, 0, 1, 1}));
  ASSERT_EQ(grid.Bars.size(), 1u);
  EXPECT_EQ(grid.Bars[0], (TRect{60, 0, 63, 60}));
  EXPECT_EQ(grid.Width, 113);
  EXPECT_EQ(grid.Height, 60);
  // A break on the first item starts no empty column; no breaks give one column.
  const TMenuGridLayout one = LayoutMenuGrid(sizes, {true}, 3);
  EXPECT_TRUE(one.Bars.empty());
  EXPECT_EQ(one.Width, 60);
  EXPECT_EQ(one.Height, 105);
  const TMenuGridLayout none = LayoutMenuGrid({}, {}, 3);
  EXPECT_EQ(none.Width, 0);
  EXPECT_TRUE(none.Cells.empty());
}

// The columns menu's two columns of four: down runs through the menu in order and round, right
// and left go to the same row of the other column, disabled items are passed over.
TEST(MenuColumns, ArrowKeysMoveThroughRowsAndColumns) {
  const std::vector<TMenuItemSize> sizes(8, TMenuItemSize{70, 92});
  const TMenuGridLayout grid = LayoutMenuGrid(sizes, {false, false, false, false, true}, 1);
  const std::vector<bool> all(8, true);
  EXPECT_EQ(MenuGridStep(grid, all, -1, TMenuGridKey::Down), 0);
  EXPECT_EQ(MenuGridStep(grid, all, -1, TMenuGridKey::Up), 7);
  EXPECT_EQ(MenuGridStep(grid, all, 3, TMenuGridKey::Down), 4);
  EXPECT_EQ(MenuGridStep(grid, all, 7, TMenuGridKey::Down), 0);
  EXPECT_EQ(MenuGridStep(grid, all, 0, TMenuGridKey::Up), 7);
  EXPECT_EQ(MenuGridStep(grid, all, 1, TMenuGridKey::Right), 5);
  EXPECT_EQ(MenuGridStep(grid, all, 5, TMenuGridKey::Left), 1);
  EXPECT_EQ(MenuGridStep(grid, all, 6, TMenuGridKey::Right), 2) << "round to the first column";
  std::vector<bool> some = all;
  some[5] = some[1] = false;
  EXPECT_EQ(MenuGridStep(grid, some, 0, TMenuGridKey::Down), 2);
  EXPECT_EQ(MenuGridStep(grid, some, 2, TMenuGridKey::Right), 6);
  std::vector<bool> withoutFirstRow = all;
  withoutFirstRow[4] = false;
  EXPECT_EQ(MenuGridStep(grid, withoutFirstRow, 0, TMenuGridKey::Right), 5) << "the nearest enabled row";
  EXPECT_EQ(MenuGridStep(grid, std::vector<bool>(8, false), 0, TMenuGridKey::Down), -1);
  // A shorter second column: right from the bottom row goes to its last item.
  const TMenuGridLayout uneven = LayoutMenuGrid(std::vector<TMenuItemSize>(5, TMenuItemSize{40, 20}),
                                                {false, false, false, false, true}, 1);
  EXPECT_EQ(MenuGridStep(uneven, std::vector<bool>(5, true), 3, TMenuGridKey::Right), 4);
}

}  // namespace
