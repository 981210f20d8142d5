#pragma once
// The pixel side of playing metafiles: a white 32-bit picture that takes filled polygons (by
// the alternate or the winding rule), stroked lines, glyph coverage and scaled images, all in
// device pixels with sub-pixel coordinates, clipped to the picture.
#include <cstdint>
#include <memory>
#include <vector>

#include "document/PictureServices.h"

struct TGlyphCoverage;

struct TRasterPoint {
  double X = 0;
  double Y = 0;
};
using TRasterContour = std::vector<TRasterPoint>;

// How an image combines with the pixels under it.
enum class TImageCombine : uint8_t {
  Copy,
  And,
  Or,
  Xor,
  Blend,  // the image over the pixels by its own (premultiplied) alpha, times a constant alpha
};

class TMetafileRaster {
public:
  TMetafileRaster(int32_t width, int32_t height);

  // Fills the closed contours together: with winding the non-zero rule, else alternate. Pixels
  // whose centres lie inside take the colour (red in the low byte).
  void FillContours(const std::vector<TRasterContour>& contours, bool winding, uint32_t color);
  // Strokes the points as a line of the width (pixels), closed back to the first point when
  // asked; round joins and ends. Widths below 1.5 draw a one-pixel line without its last point.
  void StrokeLine(const TRasterContour& points, bool closed, double width, uint32_t color);
  // Blends the glyph's coverage in the colour with its pen position at (x, y).
  void DrawGlyph(const TGlyphCoverage& glyph, double x, double y, uint32_t color);
  // The image (rows top-down, blue in the low byte) scaled into the rectangle from (x0, y0) to
  // (x1, y1); a rectangle whose ends are swapped mirrors the image.
  void DrawImage(const TDecodedPicture& image, double x0, double y0, double x1, double y1, TImageCombine combine,
                 uint8_t constantAlpha = 255);
  // A rectangle of one colour, or of the pixels inverted.
  void FillRectangle(double x0, double y0, double x1, double y1, uint32_t color, bool invert = false);

  std::unique_ptr<TDecodedPicture> Take() { return std::move(FPicture); }
  // Drawing stops once a metafile has asked for more work than any real drawing needs (edges
  // crossed on rows, line pixels), so that a hostile one cannot keep the player busy.
  bool Exhausted() const { return FWork > kWorkLimit; }
  const TDecodedPicture& Picture() const { return *FPicture; }

private:
  void SetPixel(int32_t x, int32_t y, uint32_t color);
  void FillSpan(int32_t y, int32_t x0, int32_t x1, uint32_t color);
  void Disc(double x, double y, double radius, uint32_t color);

  static constexpr int64_t kWorkLimit = int64_t{1} << 29;
  std::unique_ptr<TDecodedPicture> FPicture;
  int64_t FWork = 0;
};
