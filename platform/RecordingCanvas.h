#pragma once
// A canvas that remembers what was drawn on it, for tests of painting code.
#include <optional>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Region.h"

class TRecordingCanvas : public TCanvas {
public:
  enum class TKind { FillRect, SetPixel, Polyline, GlyphRun, Image };

  struct TOp {
    TKind Kind = TKind::FillRect;
    TRect Rect;                  // FillRect, Image: the rectangle
    TColor Color = 0;            // FillRect, SetPixel, Polyline, GlyphRun
    TRasterOp Op = TRasterOp::Copy;
    int32_t PenWidth = 0;        // Polyline
    std::vector<TPoint> Points;  // SetPixel (one), Polyline, GlyphRun (positions)
    std::vector<uint32_t> Glyphs;
    std::string FaceName;        // GlyphRun: the font's face
    int32_t FontHeight = 0;      // GlyphRun: the font's height
    int32_t Escapement = 0;      // GlyphRun: its direction, tenths of a degree
    std::optional<TRegion> Clip; // the clip in force when the operation was drawn
  };

  void SetClipRegion(const TRegion* region) override;
  void ClearClipRegion() noexcept override { FClip.reset(); }
  bool GetClipRegion(TRegion& region) const override;
  void FillRect(const TRect& rect, TColor color, TRasterOp op = TRasterOp::Copy) override;
  void SetPixel(int32_t x, int32_t y, TColor color) override;
  void Polyline(const TPoint* points, int32_t count, const TPen& pen) override;
  void DrawGlyphRun(const TGlyphRun& run) override;
  void DrawImage(const TRect& dest, const TImageView& image) override;
  bool SupportsRasterOps() const override { return FSupportsRasterOps; }

  const std::vector<TOp>& Ops() const { return FOps; }
  void ClearOps() { FOps.clear(); }
  // Acts as a printer would (no raster operations) when false.
  void SetSupportsRasterOps(bool value) { FSupportsRasterOps = value; }
  // The pixels SetPixel wrote, in order.
  std::vector<TPoint> PixelsSet() const;

private:
  TOp& Record(TKind kind);

  std::vector<TOp> FOps;
  std::optional<TRegion> FClip;
  bool FSupportsRasterOps = true;
};
