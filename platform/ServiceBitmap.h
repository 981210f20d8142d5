#pragma once
// TServiceBitmap: the one off-screen 32-bit bitmap in which all document painting is composed
// before it is copied to the window in one blit, with direct pixel writers for the many thin
// lines of page frames, margins and marks.
//
// Pixels are 4 bytes, rows from the top, blue in the low byte (DIB order). The fourth byte is
// written as 0xFF so that a raster image wrapped around the block (RGB32) reads opaque pixels.
// The block is allocated once at its largest size and never shrinks, so a paint never
// allocates; the canvas over it (the measuring and drawing context) is made by the raster back
// end that the user interface registers.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Geometry.h"

class TCanvas;

// The 32-bit DIB pixel of a colour: red and blue exchanged.
inline constexpr uint32_t ColorToDibPixel(TColor color) {
  return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

class TServiceBitmap {
public:
  // Makes the canvas over the bitmap's current pixel block.
  using TCanvasFactory = std::function<std::unique_ptr<TCanvas>(TServiceBitmap&)>;

  // screenWidth and screenHeight: the size of the largest screen; the bitmap may grow to it
  // plus 32 pixels each way.
  TServiceBitmap(int32_t screenWidth, int32_t screenHeight);
  ~TServiceBitmap();
  TServiceBitmap(const TServiceBitmap&) = delete;
  TServiceBitmap& operator=(const TServiceBitmap&) = delete;

  // Grows the bitmap to at least W x H, never beyond the maximum and never smaller than now.
  // A new size gives a new pixel block (its contents undefined) and resets Clip to the whole.
  // The scale is the screen's device pixel ratio: sizes, coordinates and Clip stay logical
  // pixels and each is scale x scale pixels of the block, so that text is drawn at the screen's
  // full resolution. A new scale gives a new block.
  void SetSize(int32_t width, int32_t height, int32_t scale = 1);

  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  int32_t Scale() const { return FScale; }
  int32_t MaxWidth() const { return FMaxWidth; }
  int32_t MaxHeight() const { return FMaxHeight; }
  // The block: PixelWidth x PixelHeight pixels, rows Stride bytes apart.
  int32_t PixelWidth() const { return FWidth * FScale; }
  int32_t PixelHeight() const { return FHeight * FScale; }
  int32_t Stride() const { return PixelWidth() * 4; }
  uint8_t* Pixels() { return FPixels.data(); }
  const uint8_t* Pixels() const { return FPixels.data(); }
  // The pixel at logical (x, y) (its top-left pixel in the block) in DIB order (blue in the low
  // byte); the caller keeps within the size.
  uint32_t PixelAt(int32_t x, int32_t y) const;

  // The rectangle the pixel writers respect (always kept inside the bitmap as well).
  TRect Clip;
  // Offsets that anchor the dotted patterns, so that dots do not crawl when the view scrolls.
  int32_t PhaseX = 0;
  int32_t PhaseY = 0;

  void FillRect(const TRect& rect, TColor color);
  void FrameRect(const TRect& rect, TColor color);
  // Dotted lines; X2 and Y2 are included. Styles: 0 every 2nd pixel, 1 every 3rd, 2 every 5th,
  // 3 two dots in each 8 pixels. Unknown styles draw nothing.
  void DrawDottedHorzLine(int32_t x1, int32_t x2, int32_t y, TColor color, int style);
  void DrawDottedVertLine(int32_t x, int32_t y1, int32_t y2, TColor color, int style);

  // The canvas over the pixels (made again after the block changed), or nullptr when no raster
  // back end is registered.
  TCanvas* Canvas();
  // Registers the raster back end for all service bitmaps (the Qt adapter does at start).
  static void SetCanvasFactory(TCanvasFactory factory);
  // The size of the largest screen, which the process-wide bitmap is made for (the user
  // interface sets it at start; 1920 x 1080 until then).
  static void SetLargestScreenSize(int32_t width, int32_t height);
  static int32_t LargestScreenWidth();
  static int32_t LargestScreenHeight();

private:
  void DrawDots(int32_t from, int32_t to, int32_t lo, int32_t hi, int32_t phase, int style,
                const std::function<void(int32_t)>& put);

  // Fills a rectangle of the block (pixels of the block, not logical ones).
  void FillBlock(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t pixel);

  std::vector<uint8_t> FPixels;
  int32_t FScale = 1;
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  int32_t FMaxWidth = 0;
  int32_t FMaxHeight = 0;
  std::unique_ptr<TCanvas> FCanvas;
  bool FCanvasStale = true;
};
