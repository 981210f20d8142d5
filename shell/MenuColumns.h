#pragma once
// Drop-down menus whose items stand in several columns: how many items a column takes when a
// tall menu must fit on the screen, where each item of such a menu goes, and which item the
// arrow keys lead to.
#include <cstdint>
#include <vector>

#include "platform/Geometry.h"

// The indices of the items that start a new column, when itemCount items of itemHeight must fit
// into the larger of the spaces above and below the menu's control (less a margin). Every column
// holds at least one item, however little room there is.
std::vector<int32_t> BalanceColumns(int32_t itemCount, int32_t spaceBelow, int32_t spaceAbove, int32_t margin,
                                    int32_t itemHeight);

// The items of a menu shown in columns: a column starts at the first item and at every item
// marked as a column break; each column is as wide as its widest item, its items one below the
// other; a bar barWidth wide stands between two columns.
struct TMenuGridLayout {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<TRect> Cells;     // one per item
  std::vector<int32_t> Column;  // the column of each item
  std::vector<TRect> Bars;      // one before every column but the first
};
struct TMenuItemSize {
  int32_t Width = 0;
  int32_t Height = 0;
};
TMenuGridLayout LayoutMenuGrid(const std::vector<TMenuItemSize>& items, const std::vector<bool>& columnBreaks,
                               int32_t barWidth);

// The item an arrow key leads to from current (-1: none yet). Up and down go to the previous or
// next enabled item in menu order, round from the last to the first; left and right to the
// enabled item of the neighbouring column nearest to current's height, round from the last
// column to the first. -1 when no item is enabled.
enum class TMenuGridKey { Up, Down, Left, Right };
int32_t MenuGridStep(const TMenuGridLayout& layout, const std::vector<bool>& enabled, int32_t current, TMenuGridKey key);
