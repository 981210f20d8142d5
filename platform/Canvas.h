#pragma once
// The drawing surface every painter draws on: a raster image, a widget, a printer or, in tests,
// a recording. Coordinates are device pixels; rectangles exclude their right and bottom edges.
#include <cstdint>
#include <memory>

#include "platform/Geometry.h"

class TPlatformFont;
class TRegion;

// How a drawing operation combines with what is already there.
enum class TRasterOp : uint8_t {
  Copy,  // the colour replaces the pixel
  Xor,   // the pixel is XORed with the colour: drawing twice restores it
  Not,   // the pixel is inverted (the colour is ignored); drawing twice restores it
};

struct TPen {
  TColor Color = 0;
  int32_t Width = 1;
  TRasterOp Op = TRasterOp::Copy;
};

// Glyphs placed at given baseline positions, in the font's glyph indexes.
struct TGlyphRun {
  const TPlatformFont* Font = nullptr;
  const uint32_t* Glyphs = nullptr;
  const TPoint* Positions = nullptr;  // the baseline origin of each glyph
  int32_t Count = 0;
  TColor Color = 0;
  // The run's direction in tenths of a degree counter-clockwise: 900 turns each glyph a quarter
  // to the left about its origin, so that a run whose origins climb reads upwards.
  int32_t Escapement = 0;
};

// Pixels for DrawImage: 32 bits a pixel, blue in the low byte (DIB order), rows top-down.
struct TImageView {
  const uint8_t* Pixels = nullptr;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t Stride = 0;  // bytes per row
};

class TCanvas {
public:
  virtual ~TCanvas() = default;

  // Limits every later operation to the region; nullptr removes the limit.
  virtual void SetClipRegion(const TRegion* region) = 0;
  // Removes the limit; cannot fail, so a run left through an error can always do it.
  virtual void ClearClipRegion() noexcept = 0;
  // The current limit; false (and region untouched) when there is none.
  virtual bool GetClipRegion(TRegion& region) const = 0;

  virtual void FillRect(const TRect& rect, TColor color, TRasterOp op = TRasterOp::Copy) = 0;
  virtual void SetPixel(int32_t x, int32_t y, TColor color) = 0;
  // Straight segments through the points; like GDI, the last point itself is not drawn.
  virtual void Polyline(const TPoint* points, int32_t count, const TPen& pen) = 0;
  virtual void DrawGlyphRun(const TGlyphRun& run) = 0;
  // Draws the image scaled into dest.
  virtual void DrawImage(const TRect& dest, const TImageView& image) = 0;

  // Whether XOR and inversion mean anything here (false on paper: callers draw solid instead).
  virtual bool SupportsRasterOps() const { return true; }

  // A line from (x1, y1) to (x2, y2) without its end point.
  void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const TPen& pen) {
    const TPoint points[2] = {{x1, y1}, {x2, y2}};
    Polyline(points, 2, pen);
  }
};

// Saves a canvas's clip on construction and puts it back on destruction.
class TCanvasClipSaver {
public:
  explicit TCanvasClipSaver(TCanvas& canvas);
  ~TCanvasClipSaver();
  TCanvasClipSaver(const TCanvasClipSaver&) = delete;
  TCanvasClipSaver& operator=(const TCanvasClipSaver&) = delete;

private:
  TCanvas& FCanvas;
  bool FHadClip = false;
  std::unique_ptr<TRegion> FSaved;  // by pointer, so that this header need not include the region
};
