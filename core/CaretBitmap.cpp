/*
 * Replaces the caret picture with zeroed bits and raises the generation, but only when the clamped
 * size really changes.
 */
#include "core/CaretBitmap.h"

#include <algorithm>

TCaretBitmap* CaretBitmap = nullptr;

void TCaretBitmap::SetShape(int32_t width, int32_t height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == FWidth && height == FHeight) return;
  FWidth = width;
  FHeight = height;
  FBits.assign(static_cast<size_t>(BytesPerRow()) * static_cast<size_t>(FHeight), 0);
  ++FGeneration;
}
