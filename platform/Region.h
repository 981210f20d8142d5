#pragma once
// A region: a set of pixels kept as disjoint rectangles. Clip regions and update regions are
// unions and differences of a few rectangles, so a plain list is enough.
#include <vector>

#include "platform/Geometry.h"

class TRegion {
public:
  TRegion() = default;
  explicit TRegion(const TRect& rect) { Unite(rect); }

  bool IsEmpty() const { return FRects.empty(); }
  // The disjoint rectangles that make up the region, in no particular order.
  const std::vector<TRect>& Rects() const { return FRects; }
  TRect Bounds() const;
  bool Contains(int32_t x, int32_t y) const;
  bool Intersects(const TRect& rect) const;
  // Number of pixels in the region.
  int64_t Area() const;

  void Clear() { FRects.clear(); }
  void Unite(const TRect& rect);
  void Unite(const TRegion& other);
  void Subtract(const TRect& rect);
  void Intersect(const TRect& rect);
  void Intersect(const TRegion& other);
  void Offset(int32_t dx, int32_t dy);

  // Same pixels (the rectangle lists may differ).
  bool SameAs(const TRegion& other) const;

private:
  std::vector<TRect> FRects;
};
