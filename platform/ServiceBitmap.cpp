/*
 * Holds a block of 32-bit pixels and writes rectangles, frames and dotted lines straight into it.
 * The writers clip logical coordinates to Clip and the bitmap's size, then multiply by the scale
 * to fill whole squares of the block. SetSize replaces the block and drops the canvas wrapped
 * around it; Canvas makes another on the next request, through a factory shared by all bitmaps. A
 * new block also resets Clip, so a caller's own clip has to be set after sizing.
 */
#include "platform/ServiceBitmap.h"

#include <algorithm>
#include <cstring>

#include "platform/Canvas.h"

namespace {

TServiceBitmap::TCanvasFactory& CanvasFactory() {
  static TServiceBitmap::TCanvasFactory factory;
  return factory;
}

int32_t gScreenWidth = 1920;
int32_t gScreenHeight = 1080;

// Modulo whose result is never negative, so the first dot lies at or before the start.
int32_t FloorMod(int64_t value, int32_t period) {
  // The remainder takes the sign of value: -3 % 5 is -3, which becomes 2.
  const int64_t r = value % period;
  return static_cast<int32_t>(r < 0 ? r + period : r);
}

}  // namespace

TServiceBitmap::TServiceBitmap(int32_t screenWidth, int32_t screenHeight)
    : FMaxWidth(std::max(screenWidth, 0) + 32), FMaxHeight(std::max(screenHeight, 0) + 32) {}

TServiceBitmap::~TServiceBitmap() = default;

void TServiceBitmap::SetSize(int32_t width, int32_t height, int32_t scale) {
  scale = std::clamp(scale, 1, 4);
  if (scale != FScale) {
    FScale = scale;
    // Forgets the old size, so any request above zero counts as a change below and gets a block
    // for the new scale. The size then follows the request alone and may be smaller than before.
    FWidth = FHeight = 0;
  }
  const int32_t w = std::min(std::max(width, FWidth), FMaxWidth);
  const int32_t h = std::min(std::max(height, FHeight), FMaxHeight);
  if (w == FWidth && h == FHeight) return;
  // The canvas wraps the old block: it goes first.
  FCanvas.reset();
  FCanvasStale = true;
  // Swapping with an empty vector frees the old block before the new one is allocated, so the two
  // are never held together.
  std::vector<uint8_t>().swap(FPixels);
  FPixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4 * static_cast<size_t>(FScale * FScale), 0);
  FWidth = w;
  FHeight = h;
  Clip = {0, 0, w, h};
}

uint32_t TServiceBitmap::PixelAt(int32_t x, int32_t y) const {
  uint32_t value;
  std::memcpy(&value, FPixels.data() + (static_cast<size_t>(y) * FScale * PixelWidth() + static_cast<size_t>(x) * FScale) * 4, 4);
  return value;
}

void TServiceBitmap::FillBlock(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t pixel) {
  for (int32_t y = top; y < bottom; ++y) {
    uint8_t* row = FPixels.data() + static_cast<size_t>(y) * Stride();
    for (int32_t x = left; x < right; ++x) std::memcpy(row + static_cast<size_t>(x) * 4, &pixel, 4);
  }
}

void TServiceBitmap::FillRect(const TRect& rect, TColor color) {
  const TRect r = IntersectRects(IntersectRects(rect, Clip), {0, 0, FWidth, FHeight});
  if (r.IsEmpty()) return;
  const uint32_t pixel = 0xFF000000u | ColorToDibPixel(color);
  FillBlock(r.Left * FScale, r.Top * FScale, r.Right * FScale, r.Bottom * FScale, pixel);
}

void TServiceBitmap::FrameRect(const TRect& rect, TColor color) {
  // Right and Bottom are exclusive, so those edges lie at Right - 1 and Bottom - 1. The right edge
  // fills the two corners that the top and bottom edges leave out.
  FillRect({rect.Left, rect.Top, rect.Right - 1, rect.Top + 1}, color);
  FillRect({rect.Left, rect.Top, rect.Left + 1, rect.Bottom}, color);
  FillRect({rect.Right - 1, rect.Top, rect.Right, rect.Bottom}, color);
  FillRect({rect.Left, rect.Bottom - 1, rect.Right - 1, rect.Bottom}, color);
}

// Calls put for the dots between from and to, both included, that lie in lo up to but not
// including hi. Dots sit where position plus phase is a multiple of the period, not at distances
// from the line's start, so a clipped piece lines up with the rest.
void TServiceBitmap::DrawDots(int32_t from, int32_t to, int32_t lo, int32_t hi, int32_t phase,
                              int style, const std::function<void(int32_t)>& put) {
  static constexpr int32_t kPeriods[] = {2, 3, 5, 8};
  if (style < 0 || style > 3) return;
  const int32_t period = kPeriods[style];
  if (std::max(from, lo) >= hi || to < lo) return;
  const int32_t start = std::max(from, lo);
  const int32_t last = std::min(to, hi - 1);
  // Steps back to the period boundary at or before start: start 7, phase 0 and period 5 give 5,
  // which is skipped as too early, and then 10.
  for (int32_t pos = start - FloorMod(static_cast<int64_t>(start) + phase, period); pos <= last;
       pos += period) {
    if (pos >= start) put(pos);
    // The second dot of style 3 lies 3 pixels after the boundary: 0, 3, 8, 11 at phase 0. It has
    // its own range test because a start of 2 skips dot 0 but still needs dot 3.
    if (style == 3 && pos + 3 >= start && pos + 3 <= last) put(pos + 3);
  }
}

void TServiceBitmap::DrawDottedHorzLine(int32_t x1, int32_t x2, int32_t y, TColor color, int style) {
  const TRect clip = IntersectRects(Clip, {0, 0, FWidth, FHeight});
  if (y < clip.Top || y >= clip.Bottom) return;
  const uint32_t pixel = 0xFF000000u | ColorToDibPixel(color);
  DrawDots(x1, x2, clip.Left, clip.Right, PhaseX, style, [&](int32_t x) {
    FillBlock(x * FScale, y * FScale, (x + 1) * FScale, (y + 1) * FScale, pixel);
  });
}

void TServiceBitmap::DrawDottedVertLine(int32_t x, int32_t y1, int32_t y2, TColor color, int style) {
  const TRect clip = IntersectRects(Clip, {0, 0, FWidth, FHeight});
  if (x < clip.Left || x >= clip.Right) return;
  const uint32_t pixel = 0xFF000000u | ColorToDibPixel(color);
  DrawDots(y1, y2, clip.Top, clip.Bottom, PhaseY, style, [&](int32_t y) {
    FillBlock(x * FScale, y * FScale, (x + 1) * FScale, (y + 1) * FScale, pixel);
  });
}

TCanvas* TServiceBitmap::Canvas() {
  // While no canvas could be made the pointer stays null and each call tries again, so a factory
  // registered later still takes effect.
  if (FCanvasStale || !FCanvas) {
    FCanvas.reset();
    if (CanvasFactory() && FWidth > 0 && FHeight > 0) FCanvas = CanvasFactory()(*this);
    FCanvasStale = false;
  }
  return FCanvas.get();
}

void TServiceBitmap::SetCanvasFactory(TCanvasFactory factory) { CanvasFactory() = std::move(factory); }

void TServiceBitmap::SetLargestScreenSize(int32_t width, int32_t height) {
  gScreenWidth = std::max(width, 1);
  gScreenHeight = std::max(height, 1);
}

int32_t TServiceBitmap::LargestScreenWidth() { return gScreenWidth; }
int32_t TServiceBitmap::LargestScreenHeight() { return gScreenHeight; }
