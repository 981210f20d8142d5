/*
 * Does set arithmetic on pixel rectangles, held as a list in which no two rectangles overlap and
 * none is empty. Uniting cuts the new rectangle out of the list before appending it whole, so the
 * unions rest on subtraction, and that in turn on a helper that splits one rectangle around a
 * hole. Since the list is disjoint, an area is a plain sum, and comparing two regions comes down
 * to comparing areas.
 */
#include "platform/Region.h"

namespace {

// Appends the parts of r that lie outside cut (at most four rectangles).
void AppendDifference(const TRect& r, const TRect& cut, std::vector<TRect>& out) {
  const TRect common = IntersectRects(r, cut);
  if (common.IsEmpty()) {
    out.push_back(r);
    return;
  }
  // The strips above and below take the full width and the side pieces only the common rows, so no
  // two pieces overlap. Cutting {2,2,4,4} from {0,0,6,6} gives {0,0,6,2}, {0,4,6,6}, {0,2,2,4} and
  // {4,2,6,4}.
  if (r.Top < common.Top) out.push_back({r.Left, r.Top, r.Right, common.Top});
  if (common.Bottom < r.Bottom) out.push_back({r.Left, common.Bottom, r.Right, r.Bottom});
  if (r.Left < common.Left) out.push_back({r.Left, common.Top, common.Left, common.Bottom});
  if (common.Right < r.Right) out.push_back({common.Right, common.Top, r.Right, common.Bottom});
}

}  // namespace

TRect TRegion::Bounds() const {
  if (FRects.empty()) return {};
  TRect b = FRects.front();
  for (const TRect& r : FRects) {
    b.Left = std::min(b.Left, r.Left);
    b.Top = std::min(b.Top, r.Top);
    b.Right = std::max(b.Right, r.Right);
    b.Bottom = std::max(b.Bottom, r.Bottom);
  }
  return b;
}

bool TRegion::Contains(int32_t x, int32_t y) const {
  for (const TRect& r : FRects)
    if (r.Contains(x, y)) return true;
  return false;
}

bool TRegion::Intersects(const TRect& rect) const {
  for (const TRect& r : FRects)
    if (!IntersectRects(r, rect).IsEmpty()) return true;
  return false;
}

int64_t TRegion::Area() const {
  int64_t area = 0;
  for (const TRect& r : FRects) area += static_cast<int64_t>(r.Width()) * r.Height();
  return area;
}

void TRegion::Unite(const TRect& rect) {
  if (rect.IsEmpty()) return;
  Subtract(rect);
  FRects.push_back(rect);
}

void TRegion::Unite(const TRegion& other) {
  // Without this test the loop would walk the very list that Unite(r) rewrites.
  if (&other == this) return;
  for (const TRect& r : other.FRects) Unite(r);
}

void TRegion::Subtract(const TRect& rect) {
  if (rect.IsEmpty() || FRects.empty()) return;
  std::vector<TRect> kept;
  kept.reserve(FRects.size() + 4);
  for (const TRect& r : FRects) AppendDifference(r, rect, kept);
  FRects.swap(kept);
}

void TRegion::Intersect(const TRect& rect) {
  std::vector<TRect> kept;
  for (const TRect& r : FRects) {
    const TRect common = IntersectRects(r, rect);
    if (!common.IsEmpty()) kept.push_back(common);
  }
  FRects.swap(kept);
}

void TRegion::Intersect(const TRegion& other) {
  if (&other == this) return;
  // Both lists are disjoint, so the pairwise intersections are disjoint too.
  std::vector<TRect> kept;
  for (const TRect& a : FRects)
    for (const TRect& b : other.FRects) {
      const TRect common = IntersectRects(a, b);
      if (!common.IsEmpty()) kept.push_back(common);
    }
  FRects.swap(kept);
}

void TRegion::Offset(int32_t dx, int32_t dy) {
  for (TRect& r : FRects) {
    r.Left += dx;
    r.Right += dx;
    r.Top += dy;
    r.Bottom += dy;
  }
}

bool TRegion::SameAs(const TRegion& other) const {
  // With equal areas, an intersection of that same area means that neither region has a pixel the
  // other lacks.
  if (Area() != other.Area()) return false;
  TRegion common = *this;
  common.Intersect(other);
  return common.Area() == Area();
}
