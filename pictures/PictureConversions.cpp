/*
 * Swaps colour bytes and turns bitmaps, building the turned copy aside before it replaces the
 * argument.
 */
#include "pictures/PictureConversions.h"

uint32_t ColorToDibPixel(uint32_t color) {
  return (color & 0xFF00FF00u) | (color & 0xFF) << 16 | (color >> 16 & 0xFF);
}

void RotateBitmapLeft(TBitmap& bitmap) {
  if (bitmap.Empty()) return;
  TBitmap turned;
  turned.SetFormat(bitmap.Height(), bitmap.Width(), bitmap.PixelBits());
  turned.Palette = bitmap.Palette;
  turned.Transparent = bitmap.Transparent;
  turned.TransparentColor = bitmap.TransparentColor;
  // The right column becomes the top row: at width 3, (2, 0) goes to (0, 0).
  for (int32_t y = 0; y < bitmap.Height(); ++y)
    for (int32_t x = 0; x < bitmap.Width(); ++x) turned.SetPixel(y, bitmap.Width() - 1 - x, bitmap.Pixel(x, y));
  bitmap = std::move(turned);
}
