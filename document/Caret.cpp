/*
 * Works out the caret's size, slant and vertical place from font metrics alone, in integer
 * arithmetic and without drawing anything.
 */
#include "document/Caret.h"

#include <algorithm>

TCaretShape MakeCaretShape(const TCaretMetrics& metrics, bool smallCaps) {
  TCaretShape shape;
  int32_t height = metrics.Ascent + metrics.Descent;
  if (smallCaps) height = height * 100 / 80;
  // Keeps the caret at least one row high when the metrics are empty.
  if (height <= 0) height = 1;
  shape.Height = height;
  const int32_t plainWidth = height < 16 ? 1 : 2;
  shape.Width = plainWidth;
  shape.XOffset = 1;
  if (!metrics.Italic) return shape;
  // A slanted bar: one step of 4 rows per pixel to the right, from the bottom up.
  const int32_t steps = (height + 3) / 4;
  shape.Slanted = true;
  shape.Width = steps + 1;
  // The bar leans one pixel per 4 rows, so it is shifted left by the slope of its part below the
  // baseline: a descent of 5 gives 8 / 4 + 1 = 3.
  shape.XOffset = (std::max(metrics.FullDescent, 0) + 3) / 4 + 1;
  shape.Bits.assign(static_cast<size_t>(shape.Width) * static_cast<size_t>(height), 0);
  for (int32_t c = 0; c < steps; ++c) {
    // Column c covers 4 rows counted from the bottom, and the topmost step is clipped: at height
    // 18, step 0 fills rows 14 to 17 and step 4 only rows 0 and 1.
    const int32_t top = height - 4 * c - 4;
    for (int32_t y = std::max(top, 0); y < std::min(top + 4, height); ++y)
      for (int32_t x = c; x < std::min(c + plainWidth, shape.Width); ++x)
        shape.Bits[static_cast<size_t>(y) * static_cast<size_t>(shape.Width) + static_cast<size_t>(x)] = 1;
  }
  return shape;
}

int32_t CaretTopFromBaseline(int32_t baselineY, const TCaretMetrics& metrics, int32_t vertPos, bool smallCaps,
                             int32_t raiseView) {
  int32_t a = metrics.Ascent, d = metrics.Descent;
  if (smallCaps) {
    a = a * 100 / 80;
    d = d * 100 / 80;
  }
  int32_t y = baselineY;
  // With ascent 13 and descent 4, superscript puts the top 20 above the baseline; subscript puts
  // it 11 above, so the 17 rows end 6 below.
  if (vertPos == 1)
    y -= a * 100 / 65;
  else if (vertPos == 2)
    y += d * 100 / 65 - a - d;
  else
    y -= a;
  return y - raiseView;
}

TRect CaretAreaOf(int32_t x, int32_t y, int32_t width, int32_t height) {
  return {x - 14, y - 2, x - 14 + width + 28, y - 2 + height + 4};
}
