/*
 * Works out new sizes when a cell border, a row's height or an object's size is dragged.
 * ApplyBorderDrag moves one boundary in each row that has a valid one, editing Bounds in place by
 * one of three modes, and returns the mode really used, which is the plain one if a merge stood in
 * the way. Proportional results go through Scaled, which rounds.
 */
#include "window/TableDrags.h"

#include <algorithm>
#include <cstdlib>

#include "platform/Geometry.h"

namespace {

int64_t Scaled(int64_t value, int64_t numerator, int64_t denominator) {
  // Rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3; this needs a positive
  // denominator.
  return denominator == 0 ? value : (value * numerator + (value * numerator >= 0 ? denominator / 2 : -denominator / 2)) / denominator;
}

bool TouchesMerge(const TDragRow& row, int32_t fromCell, int32_t toCell) {
  for (int32_t c = fromCell; c < toCell && c < static_cast<int32_t>(row.MergedOutside.size()); ++c)
    if (row.MergedOutside[static_cast<size_t>(c)]) return true;
  return false;
}

// The plain drag: the left cell keeps 180 twips, the right one too when there is one.
void PlainDrag(TDragRow& row, int32_t b, int32_t value) {
  std::vector<int32_t>& bounds = row.Bounds;
  const int32_t last = static_cast<int32_t>(bounds.size()) - 1;
  int32_t low = bounds[static_cast<size_t>(b - 1)] + kMinCellExtent;
  int32_t high = b < last ? bounds[static_cast<size_t>(b + 1)] - kMinCellExtent : std::max(value, low);
  // Neighbours less than two minimum widths apart leave no room, so the boundary stays: with
  // bounds 0, 100, 300 the limits would be 180 and 120.
  if (high < low) high = low = bounds[static_cast<size_t>(b)];
  bounds[static_cast<size_t>(b)] = std::clamp(value, low, high);
}

}  // namespace

int32_t ObjectScaleFor(int32_t twips, int32_t natural) {
  if (natural <= 0) return 100;
  const int64_t scale = Scaled(twips, 100, natural);
  return static_cast<int32_t>(std::clamp<int64_t>(scale, kMinObjectScale, kMaxObjectScale));
}

int32_t ApplyBorderDrag(std::vector<TDragRow>& rows, int32_t value, int32_t mode) {
  const auto valid = [](const TDragRow& row) {
    return row.Boundary >= 1 && row.Boundary < static_cast<int32_t>(row.Bounds.size());
  };
  // A mode that would move merged cells apart from the rest of their merge is not used.
  for (const TDragRow& row : rows) {
    if (!valid(row)) continue;
    const int32_t cells = static_cast<int32_t>(row.Bounds.size()) - 1;
    // Growing is barred by a merge from the cell left of the boundary onward, scaling by one
    // anywhere in the row. All rows are checked before the first is moved, so they share one mode.
    if ((mode == bdGrow && TouchesMerge(row, row.Boundary - 1, cells)) || (mode == bdScale && TouchesMerge(row, 0, cells)))
      mode = bdPlain;
  }
  for (TDragRow& row : rows) {
    if (!valid(row)) continue;
    const int32_t b = row.Boundary;
    std::vector<int32_t>& bounds = row.Bounds;
    const int32_t cells = static_cast<int32_t>(bounds.size()) - 1;
    const int32_t old = bounds[static_cast<size_t>(b)];
    if (mode == bdPlain) {
      PlainDrag(row, b, value);
      continue;
    }
    if (mode == bdGrow) {
      // Everything right of the boundary moves with it; the left cell keeps 180 twips.
      const int32_t d = std::max(value, bounds[static_cast<size_t>(b - 1)] + kMinCellExtent) - old;
      for (int32_t i = b; i <= cells; ++i) bounds[static_cast<size_t>(i)] += d;
      continue;
    }
    // Scaling: both sides keep their outer edges; the narrowest cell of the shrinking side keeps
    // 180 twips.
    const int32_t left = bounds.front(), right = bounds.back();
    const int32_t leftSum = old - left, rightSum = right - old;
    int32_t d = value - old;
    const bool shrinkLeft = d < 0;
    const int32_t sum = shrinkLeft ? leftSum : rightSum;
    int32_t narrowest = sum;
    for (int32_t i = shrinkLeft ? 1 : b + 1; i <= (shrinkLeft ? b : cells); ++i)
      narrowest = std::min(narrowest, bounds[static_cast<size_t>(i)] - bounds[static_cast<size_t>(i - 1)]);
    // Cells of 600 and 300 sum to 900; scaling the 300 down to 180 leaves 540, so the boundary may
    // move 360. A cell already narrower than 180 gives 0.
    const int32_t limit = narrowest > 0 ? std::max<int32_t>(0, sum - static_cast<int32_t>(Scaled(sum, kMinCellExtent, narrowest))) : 0;
    d = std::clamp(d, -limit, limit);
    if (rightSum <= 0 && d > 0) d = 0;
    std::vector<int32_t> widths(static_cast<size_t>(cells));
    // Old widths are saved first because the next loop overwrites the bounds they come from.
    for (int32_t i = 0; i < cells; ++i) widths[static_cast<size_t>(i)] = bounds[static_cast<size_t>(i + 1)] - bounds[static_cast<size_t>(i)];
    int32_t at = left;
    for (int32_t i = 0; i < cells; ++i) {
      const bool onLeft = i < b;
      const int32_t side = onLeft ? leftSum : rightSum;
      const int32_t width = side > 0 ? static_cast<int32_t>(Scaled(widths[static_cast<size_t>(i)], side + (onLeft ? d : -d), side))
                                     : widths[static_cast<size_t>(i)];
      at += width;
      bounds[static_cast<size_t>(i + 1)] = at;
    }
    // The rounding remainder goes to the last cell: the outer edge stays.
    bounds.back() = right;
  }
  return mode;
}

int32_t RowHeightAfterDrag(int32_t height, int32_t snapped, bool downward, bool allCellsMerged) {
  int32_t h = snapped;
  if (h < std::abs(height) && allCellsMerged) h = std::max(h, kMinCellExtent);
  // The sign of the old height is kept; a row with height 0 takes the new one only when dragged
  // downward, otherwise it stays 0.
  if (height < 0) return -h;
  if (height > 0) return h;
  return downward ? h : 0;
}
