/*
 * Works out what a colour pop-up shows and how large it is, and where a long menu breaks into
 * columns. The functions keep no state and depend only on their arguments.
 */
#include "shell/ColorPalette.h"

#include <algorithm>

#include "core/Types.h"

std::vector<uint32_t> PaletteSwatchColors(const std::vector<uint32_t>& customPalette, int32_t maxColors,
                                          uint32_t currentColor, const std::array<uint32_t, 2>& topValues,
                                          int32_t extraTopButton) {
  std::vector<uint32_t> colors;
  // The first palette entry is never taken over, so a palette of one entry gives no swatches.
  if (customPalette.size() > 1) colors.assign(customPalette.begin() + 1, customPalette.end());
  if (maxColors > 0 && colors.size() > static_cast<size_t>(maxColors)) colors.resize(maxColors);
  const bool defined = currentColor != static_cast<uint32_t>(kUndefined);
  if (defined && std::find(colors.begin(), colors.end(), currentColor) == colors.end() &&
      currentColor != topValues[0] && !(extraTopButton == 1 && currentColor == topValues[1])) {
    // A full list gives up its last colour for the current one, so the limit still holds.
    if (maxColors > 0 && colors.size() == static_cast<size_t>(maxColors))
      colors.back() = currentColor;
    else
      colors.push_back(currentColor);
  }
  return colors;
}

TPaletteSize PaletteSize(int32_t colorCount, int32_t extraTopButton) {
  // Eight swatches to a row, rounded up: 17 colours make 3 rows and, without the extra button, a
  // height of 3 * 20 + 62 = 122.
  const int32_t rows = (colorCount + 7) / 8;
  return {174, rows * 20 + extraTopButton * 24 + 62};
}

std::vector<int32_t> BalanceColumns(int32_t itemCount, int32_t spaceBelow, int32_t spaceAbove, int32_t margin,
                                    int32_t itemHeight) {
  std::vector<int32_t> breaks;
  if (itemCount <= 0) return breaks;
  const int32_t space = std::max(spaceBelow, spaceAbove) - margin;
  int32_t perColumn = itemHeight > 0 ? space / itemHeight : itemCount;
  perColumn = std::max(perColumn, 1);
  const int32_t columns = (itemCount + perColumn - 1) / perColumn;
  // Spreads the items evenly once the column count is known: 25 items with room for 10 need 3
  // columns, then 9 per column, with breaks at 9 and 18.
  perColumn = (itemCount + columns - 1) / columns;
  for (int32_t i = perColumn; i < itemCount; i += perColumn) breaks.push_back(i);
  return breaks;
}
