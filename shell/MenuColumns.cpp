/*
 * Works out the geometry of drop-down menus with several columns and moves through it by arrow
 * key. BalanceColumns picks the items that open a new column, LayoutMenuGrid turns item sizes and
 * break marks into rectangles, and MenuGridStep reads those rectangles to find the next item. The
 * functions share no state; what ties them together is the item index, which means the same item
 * in each list.
 */
#include "shell/MenuColumns.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

std::vector<int32_t> BalanceColumns(int32_t itemCount, int32_t spaceBelow, int32_t spaceAbove, int32_t margin,
                                    int32_t itemHeight) {
  std::vector<int32_t> breaks;
  if (itemCount <= 0) return breaks;
  const int32_t space = std::max(spaceBelow, spaceAbove) - margin;
  int32_t perColumn = itemHeight > 0 ? space / itemHeight : itemCount;
  // Not one item fits beside the control: one a column rather than a division by zero.
  perColumn = std::max(perColumn, 1);
  // Both divisions round up. With 25 items of height 20 and a space of 200, 10 fit in a column, so
  // 3 columns are needed; spread evenly that is 9 a column, with breaks at 9 and 18 and a last
  // column of 7.
  const int32_t columns = (itemCount + perColumn - 1) / perColumn;
  perColumn = (itemCount + columns - 1) / columns;
  for (int32_t i = perColumn; i < itemCount; i += perColumn) breaks.push_back(i);
  return breaks;
}

TMenuGridLayout LayoutMenuGrid(const std::vector<TMenuItemSize>& items, const std::vector<bool>& columnBreaks,
                               int32_t barWidth) {
  TMenuGridLayout layout;
  const size_t count = items.size();
  layout.Cells.resize(count);
  layout.Column.resize(count);
  int32_t left = 0;
  size_t first = 0;
  int32_t column = 0;
  while (first < count) {
    // The search starts after the column's first item, so a break marked at item 0 opens no empty
    // column.
    size_t end = first + 1;
    while (end < count && !(end < columnBreaks.size() && columnBreaks[end])) ++end;
    int32_t width = 0;
    for (size_t i = first; i < end; ++i) width = std::max(width, items[i].Width);
    int32_t top = 0;
    for (size_t i = first; i < end; ++i) {
      layout.Cells[i] = {left, top, left + width, top + items[i].Height};
      layout.Column[i] = column;
      top += items[i].Height;
    }
    layout.Height = std::max(layout.Height, top);
    left += width;
    first = end;
    ++column;
    if (first < count) {
      layout.Bars.push_back({left, 0, left + barWidth, 0});
      left += barWidth;
    }
  }
  layout.Width = left;
  for (TRect& bar : layout.Bars) bar.Bottom = layout.Height;
  return layout;
}

int32_t MenuGridStep(const TMenuGridLayout& layout, const std::vector<bool>& enabled, int32_t current, TMenuGridKey key) {
  const auto count = static_cast<int32_t>(layout.Cells.size());
  const auto usable = [&](int32_t i) { return i >= 0 && i < count && (static_cast<size_t>(i) >= enabled.size() || enabled[i]); };
  if (count == 0) return -1;
  if (key == TMenuGridKey::Up || key == TMenuGridKey::Down) {
    const int32_t step = key == TMenuGridKey::Down ? 1 : count - 1;
    // With no current item the start lies one step before the item wanted: Down begins at count -
    // 1 and tries item 0 first.
    int32_t at = current < 0 || current >= count ? (key == TMenuGridKey::Down ? count - 1 : 0) : current;
    for (int32_t n = 0; n < count; ++n) {
      at = (at + step) % count;
      if (usable(at)) return at;
    }
    return -1;
  }
  const int32_t columns = layout.Column.empty() ? 0 : layout.Column.back() + 1;
  if (current < 0 || current >= count) return MenuGridStep(layout, enabled, -1, TMenuGridKey::Down);
  const TRect& from = layout.Cells[current];
  const int32_t middle = (from.Top + from.Bottom) / 2;
  for (int32_t n = 1; n <= columns; ++n) {
    const int32_t shift = key == TMenuGridKey::Right ? n : columns - n;
    const int32_t column = (layout.Column[current] + shift) % columns;
    int32_t best = -1;
    int32_t bestDistance = std::numeric_limits<int32_t>::max();
    for (int32_t i = 0; i < count; ++i) {
      if (layout.Column[i] != column || !usable(i)) continue;
      const TRect& cell = layout.Cells[i];
      // The distance is 0 while middle lies within the cell. From a middle of 30, a cell from 0 to
      // 20 is 11 away and one from 40 to 60 is 10, so the lower one wins.
      const int32_t distance = middle < cell.Top ? cell.Top - middle : middle >= cell.Bottom ? middle - cell.Bottom + 1 : 0;
      if (distance < bestDistance) best = i, bestDistance = distance;
    }
    if (best >= 0) return best;
  }
  return current;
}
