#pragma once
// The canvas on Qt: a QPainter over a raster image, a widget surface or a printer. Shapes are
// drawn without antialiasing; one-pixel lines are set pixel by pixel as GDI draws them, so XOR
// lines drawn twice erase themselves; text is drawn as glyph runs of the measured font file.
#include <QImage>
#include <QPainter>
#include <memory>

#include "platform/Canvas.h"
#include "platform/Region.h"

class TQtCanvas : public TCanvas {
public:
  // Paints into the image, which must stay alive (and not be detached) while the canvas lives.
  explicit TQtCanvas(QImage* image);
  // Paints on any device; printers say so, and then XOR and inversion are not offered.
  TQtCanvas(QPaintDevice* device, bool supportsRasterOps);
  // Paints with a painter someone else began and ends (a printer's, which lives for a whole
  // document); the painter's transform places what is drawn.
  TQtCanvas(QPainter& painter, bool supportsRasterOps);
  ~TQtCanvas() override;

  void SetClipRegion(const TRegion* region) override;
  void ClearClipRegion() noexcept override;
  bool GetClipRegion(TRegion& region) const override;
  void FillRect(const TRect& rect, TColor color, TRasterOp op = TRasterOp::Copy) override;
  void SetPixel(int32_t x, int32_t y, TColor color) override;
  void Polyline(const TPoint* points, int32_t count, const TPen& pen) override;
  void DrawGlyphRun(const TGlyphRun& run) override;
  void DrawImage(const TRect& dest, const TImageView& image) override;
  bool SupportsRasterOps() const override { return FSupportsRasterOps; }

  QPainter& Painter() { return FPainter; }

private:
  void SetOp(TRasterOp op);

  QPainter FOwnPainter;
  QPainter& FPainter;
  bool FSupportsRasterOps = true;
  bool FHasClip = false;
  TRegion FClip;
};

// Colour conversion at the Qt boundary (0x00BBGGRR -> QColor).
QColor ToQColor(TColor color);
