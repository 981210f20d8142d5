/*
 * Turns shapes given in pixel coordinates into pixels of one bitmap, FPicture, which starts out
 * white. Outlines become edges that FillContours crosses with the centre of each row; wide lines
 * and discs are built as contours and end there too, while spans and thin lines go through
 * SetPixel. Glyphs and images mix their colours straight into the pixel bytes, so the order of
 * calls decides the result. Contour fills, thin lines and images add their cost to FWork and stop
 * once Exhausted() says so.
 */
#include "pictures/MetafileRaster.h"

#include <algorithm>
#include <cmath>

#include "platform/GlyphRaster.h"

namespace {

// Coordinates far outside any picture are held to this, so that arithmetic stays finite.
constexpr double kFar = 1.0e7;

double Hold(double value) {
  // Must come before the clamp, which would hand NaN through; infinities become 0 too, not the
  // limit.
  if (!std::isfinite(value)) return 0;
  return std::clamp(value, -kFar, kFar);
}

// Kept with Y0 < Y1 whichever way the outline ran; Direction remembers the original way for the
// winding count.
struct TEdge {
  double X0, Y0, X1, Y1;
  int Direction;  // +1 downwards, -1 upwards
};

struct TCrossing {
  double X;
  int Direction;
};

}  // namespace

TMetafileRaster::TMetafileRaster(int32_t width, int32_t height)
    : FPicture(std::make_unique<TDecodedPicture>(width, height)) {
  // 0xFF in all four bytes is opaque white.
  std::fill(FPicture->Pixels.begin(), FPicture->Pixels.end(), uint8_t{0xFF});
}

// Bits 16-23 of the colour go to the first byte: 0x112233 is stored as 11 22 33 FF. Points outside
// the picture are dropped, so callers need not clip.
void TMetafileRaster::SetPixel(int32_t x, int32_t y, uint32_t color) {
  if (x < 0 || y < 0 || x >= FPicture->Width || y >= FPicture->Height) return;
  uint8_t* pixel = &FPicture->Pixels[(static_cast<size_t>(y) * static_cast<size_t>(FPicture->Width) + static_cast<size_t>(x)) * 4];
  pixel[0] = static_cast<uint8_t>((color >> 16) & 0xFF);
  pixel[1] = static_cast<uint8_t>((color >> 8) & 0xFF);
  pixel[2] = static_cast<uint8_t>(color & 0xFF);
  pixel[3] = 0xFF;
}

// x1 itself is not painted, so spans that meet share no pixel.
void TMetafileRaster::FillSpan(int32_t y, int32_t x0, int32_t x1, uint32_t color) {
  if (y < 0 || y >= FPicture->Height) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, FPicture->Width);
  for (int32_t x = x0; x < x1; ++x) SetPixel(x, y, color);
}

// All contours are counted together, which is how holes arise. For a square inside another drawn
// the same way round, even-odd counts 1, 2, 3 and leaves the inner one open, while winding counts
// 1, 2, 1 and fills it.
void TMetafileRaster::FillContours(const std::vector<TRasterContour>& contours, bool winding, uint32_t color) {
  if (Exhausted()) return;
  std::vector<TEdge> edges;
  for (const TRasterContour& contour : contours) {
    const size_t count = contour.size();
    // The modulo joins the last point to the first, so contours need not repeat their start.
    for (size_t i = 0; i < count && count > 1; ++i) {
      const TRasterPoint a{Hold(contour[i].X), Hold(contour[i].Y)};
      const TRasterPoint b{Hold(contour[(i + 1) % count].X), Hold(contour[(i + 1) % count].Y)};
      // A horizontal edge bounds no row, and its zero height would be a divisor below.
      if (a.Y == b.Y) continue;
      if (a.Y < b.Y)
        edges.push_back({a.X, a.Y, b.X, b.Y, 1});
      else
        edges.push_back({b.X, b.Y, a.X, a.Y, -1});
    }
  }
  if (edges.empty()) return;
  // Sorted by upper end so that next only moves forward while the rows go down.
  std::sort(edges.begin(), edges.end(), [](const TEdge& a, const TEdge& b) { return a.Y0 < b.Y0; });
  double top = edges.front().Y0, bottom = top;
  for (const TEdge& edge : edges) bottom = std::max(bottom, edge.Y1);
  const int32_t firstRow = std::max(0, static_cast<int32_t>(std::floor(top)));
  const int32_t lastRow = std::min(FPicture->Height - 1, static_cast<int32_t>(std::ceil(bottom)));
  std::vector<const TEdge*> active;
  std::vector<TCrossing> crossings;
  size_t next = 0;
  for (int32_t row = firstRow; row <= lastRow && !Exhausted(); ++row) {
    const double y = row + 0.5;
    while (next < edges.size() && edges[next].Y0 <= y) active.push_back(&edges[next++]);
    // An edge counts for Y0 <= y < Y1. Where one edge ends and the next begins exactly on a row
    // centre, the outline is thus crossed once, not twice.
    active.erase(std::remove_if(active.begin(), active.end(), [y](const TEdge* edge) { return edge->Y1 <= y; }),
                 active.end());
    crossings.clear();
    FWork += static_cast<int64_t>(active.size()) + 1;
    // The edge from (0, 0) to (4, 8) meets row 2 at y = 2.5, giving x = 1.25.
    for (const TEdge* edge : active)
      if (edge->Y0 <= y)
        crossings.push_back({edge->X0 + (y - edge->Y0) * (edge->X1 - edge->X0) / (edge->Y1 - edge->Y0), edge->Direction});
    std::sort(crossings.begin(), crossings.end(), [](const TCrossing& a, const TCrossing& b) { return a.X < b.X; });
    int count = 0;
    for (size_t i = 0; i + 1 < crossings.size(); ++i) {
      count += winding ? crossings[i].Direction : 1;
      const bool inside = winding ? count != 0 : (count & 1) != 0;
      if (!inside) continue;
      // A pixel belongs to the span when its centre does: crossings at 1.5 and 3.5 paint pixels 1
      // and 2. Shapes sharing an edge therefore neither overlap nor leave a gap.
      const auto from = static_cast<int32_t>(std::ceil(crossings[i].X - 0.5));
      const auto to = static_cast<int32_t>(std::ceil(crossings[i + 1].X - 0.5));
      FillSpan(row, from, to, color);
    }
  }
}

void TMetafileRaster::Disc(double x, double y, double radius, uint32_t color) {
  TRasterContour circle;
  // Larger circles get more corners: radius 5 gives 20, while radius 2 or less stays at 8 and 16
  // or more at 64.
  const int steps = std::clamp(static_cast<int>(radius * 4), 8, 64);
  for (int i = 0; i < steps; ++i) {
    const double angle = 2 * 3.14159265358979323846 * i / steps;
    circle.push_back({x + radius * std::cos(angle), y + radius * std::sin(angle)});
  }
  FillContours({circle}, true, color);
}

void TMetafileRaster::StrokeLine(const TRasterContour& pointsIn, bool closed, double width, uint32_t color) {
  TRasterContour points;
  for (const TRasterPoint& point : pointsIn) points.push_back({Hold(point.X), Hold(point.Y)});
  // Two points are not closed, as that would only run back over the same segment.
  if (closed && points.size() > 2) points.push_back(points.front());
  if (points.size() < 2) return;
  // Written as a negation so that a NaN width also takes the thin path.
  if (!(width >= 1.5)) {
    // A one-pixel line through the pixel centres, each segment without its end point, clipped
    // to the picture first so that far-off coordinates cost nothing.
    for (size_t i = 0; i + 1 < points.size() && !Exhausted(); ++i) {
      double x0 = points[i].X, y0 = points[i].Y, x1 = points[i + 1].X, y1 = points[i + 1].Y;
      const double dx = x1 - x0, dy = y1 - y0;
      double t0 = 0, t1 = 1;
      // Each pair p, q states p * t <= q for one border of the picture widened by a pixel. A line
      // from x = -101 to 99 has p = -200 and q = -100 at the left border, so it starts at t = 0.5,
      // where x = -1.
      const double limits[4][2] = {{-dx, x0 + 1}, {dx, FPicture->Width + 1 - x0}, {-dy, y0 + 1},
                                   {dy, FPicture->Height + 1 - y0}};
      bool visible = true;
      for (const auto& [p, q] : limits) {
        // Parallel to this border: the segment is wholly on one side of it, and there is nothing
        // to divide by.
        if (p == 0) {
          if (q < 0) visible = false;
          continue;
        }
        const double t = q / p;
        if (p < 0)
          t0 = std::max(t0, t);
        else
          t1 = std::min(t1, t);
      }
      if (!visible || t0 > t1) continue;
      const double sx = x0 + t0 * dx, sy = y0 + t0 * dy, ex = x0 + t1 * dx, ey = y0 + t1 * dy;
      // One step per pixel along the longer axis leaves no holes in the line.
      const auto steps = static_cast<int64_t>(std::max(std::fabs(ex - sx), std::fabs(ey - sy)));
      // True when clipping left the segment's end in place. That point is then omitted, being the
      // start of the next segment; a clipped end is drawn.
      const bool lastSegmentEnd = t1 >= 1;
      FWork += steps + 1;
      for (int64_t s = 0; s < steps + (lastSegmentEnd ? 0 : 1); ++s) {
        const double t = steps == 0 ? 0 : static_cast<double>(s) / static_cast<double>(steps);
        SetPixel(static_cast<int32_t>(std::floor(sx + t * (ex - sx))), static_cast<int32_t>(std::floor(sy + t * (ey - sy))),
                 color);
      }
    }
    return;
  }
  const double half = width / 2;
  std::vector<TRasterContour> pieces;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const TRasterPoint& a = points[i];
    const TRasterPoint& b = points[i + 1];
    const double length = std::hypot(b.X - a.X, b.Y - a.Y);
    if (length == 0) continue;
    // The segment's normal, half the width long. From (0, 0) to (10, 0) at width 4 it is (0, 2),
    // so the piece spans y = -2 to 2.
    const double nx = -(b.Y - a.Y) / length * half, ny = (b.X - a.X) / length * half;
    pieces.push_back({{a.X + nx, a.Y + ny}, {b.X + nx, b.Y + ny}, {b.X - nx, b.Y - ny}, {a.X - nx, a.Y - ny}});
  }
  // The pieces all turn the same way round, so under the winding rule overlaps add up and stay
  // filled; even-odd would cut holes at the joints.
  FillContours(pieces, true, color);
  // Discs round off the joints and ends, and make a dot of a segment without length.
  for (const TRasterPoint& point : points) Disc(point.X, point.Y, half, color);
}

void TMetafileRaster::DrawGlyph(const TGlyphCoverage& glyph, double x, double y, uint32_t color) {
  // Left moves the bitmap right of the origin and Top lifts it above, since y grows downwards.
  const auto left = static_cast<int32_t>(std::lround(Hold(x))) + glyph.Left;
  const auto top = static_cast<int32_t>(std::lround(Hold(y))) - glyph.Top;
  const int colors[3] = {static_cast<int>((color >> 16) & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                         static_cast<int>(color & 0xFF)};
  for (int32_t row = 0; row < glyph.Height; ++row) {
    const int32_t py = top + row;
    if (py < 0 || py >= FPicture->Height) continue;
    for (int32_t column = 0; column < glyph.Width; ++column) {
      const int32_t px = left + column;
      if (px < 0 || px >= FPicture->Width) continue;
      const int alpha = glyph.Alpha[static_cast<size_t>(row) * static_cast<size_t>(glyph.Width) + static_cast<size_t>(column)];
      if (alpha == 0) continue;
      uint8_t* pixel = &FPicture->Pixels[(static_cast<size_t>(py) * static_cast<size_t>(FPicture->Width) + static_cast<size_t>(px)) * 4];
      // Moves each channel towards the text colour by alpha / 255: black at 128 over white gives
      // 127, and 255 gives the colour exactly.
      for (int c = 0; c < 3; ++c) pixel[c] = static_cast<uint8_t>(pixel[c] + (colors[c] - pixel[c]) * alpha / 255);
    }
  }
}

// Walks the target pixels and looks up the nearest source pixel for each, so any scale works.
// Corners in reverse order mirror the image: with x0 = 4, x1 = 0 and a width of 4, pixel 0 reads
// column 3.
void TMetafileRaster::DrawImage(const TDecodedPicture& image, double x0, double y0, double x1, double y1,
                                TImageCombine combine, uint8_t constantAlpha) {
  if (image.Width <= 0 || image.Height <= 0) return;
  x0 = Hold(x0), y0 = Hold(y0), x1 = Hold(x1), y1 = Hold(y1);
  if (x0 == x1 || y0 == y1) return;
  const auto fromX = std::max(0, static_cast<int32_t>(std::ceil(std::min(x0, x1) - 0.5)));
  const auto toX = std::min(FPicture->Width, static_cast<int32_t>(std::ceil(std::max(x0, x1) - 0.5)));
  const auto fromY = std::max(0, static_cast<int32_t>(std::ceil(std::min(y0, y1) - 0.5)));
  const auto toY = std::min(FPicture->Height, static_cast<int32_t>(std::ceil(std::max(y0, y1) - 0.5)));
  // The whole visible area is charged before the first pixel, so an image is drawn entirely or not
  // at all.
  FWork += static_cast<int64_t>(std::max(0, toX - fromX)) * std::max(0, toY - fromY);
  if (Exhausted()) return;
  for (int32_t py = fromY; py < toY; ++py) {
    const auto sy = std::clamp(static_cast<int32_t>((py + 0.5 - y0) / (y1 - y0) * image.Height), 0, image.Height - 1);
    for (int32_t px = fromX; px < toX; ++px) {
      const auto sx = std::clamp(static_cast<int32_t>((px + 0.5 - x0) / (x1 - x0) * image.Width), 0, image.Width - 1);
      const uint8_t* source = &image.Pixels[(static_cast<size_t>(sy) * static_cast<size_t>(image.Width) + static_cast<size_t>(sx)) * 4];
      uint8_t* pixel = &FPicture->Pixels[(static_cast<size_t>(py) * static_cast<size_t>(FPicture->Width) + static_cast<size_t>(px)) * 4];
      if (combine == TImageCombine::Blend) {
        // The source colours count as already multiplied by their own alpha, so only constantAlpha
        // scales them. A source of 100 with alpha 128 over 200, at constantAlpha 255, gives 100 +
        // 99 = 199. The cap at 255 catches colours larger than their alpha allows.
        const int alpha = source[3] * constantAlpha / 255;
        for (int c = 0; c < 3; ++c)
          pixel[c] = static_cast<uint8_t>(std::min(255, source[c] * constantAlpha / 255 + pixel[c] * (255 - alpha) / 255));
        continue;
      }
      // The raster operations touch only the three colour bytes, leaving the target's alpha as it
      // was.
      for (int c = 0; c < 3; ++c) {
        switch (combine) {
          case TImageCombine::Copy: pixel[c] = source[c]; break;
          case TImageCombine::And: pixel[c] &= source[c]; break;
          case TImageCombine::Or: pixel[c] |= source[c]; break;
          case TImageCombine::Xor: pixel[c] ^= source[c]; break;
          case TImageCombine::Blend: break;
        }
      }
    }
  }
}

// Corners may come in any order, and pixels are chosen by their centres as in FillContours. With
// invert the colour is ignored, and a second call with the same corners restores the picture.
void TMetafileRaster::FillRectangle(double x0, double y0, double x1, double y1, uint32_t color, bool invert) {
  x0 = Hold(x0), y0 = Hold(y0), x1 = Hold(x1), y1 = Hold(y1);
  const auto fromX = std::max(0, static_cast<int32_t>(std::ceil(std::min(x0, x1) - 0.5)));
  const auto toX = std::min(FPicture->Width, static_cast<int32_t>(std::ceil(std::max(x0, x1) - 0.5)));
  const auto fromY = std::max(0, static_cast<int32_t>(std::ceil(std::min(y0, y1) - 0.5)));
  const auto toY = std::min(FPicture->Height, static_cast<int32_t>(std::ceil(std::max(y0, y1) - 0.5)));
  for (int32_t py = fromY; py < toY; ++py) {
    if (!invert) {
      FillSpan(py, fromX, toX, color);
      continue;
    }
    for (int32_t px = fromX; px < toX; ++px) {
      uint8_t* pixel = &FPicture->Pixels[(static_cast<size_t>(py) * static_cast<size_t>(FPicture->Width) + static_cast<size_t>(px)) * 4];
      for (int c = 0; c < 3; ++c) pixel[c] = static_cast<uint8_t>(~pixel[c]);
    }
  }
}
