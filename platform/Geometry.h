#pragma once
// Pixel geometry and colours shared by measuring and painting.
#include <algorithm>
#include <cstdint>

// A Windows colour value: 0x00BBGGRR (red in the low byte).
using TColor = uint32_t;

inline constexpr TColor RgbColor(uint8_t red, uint8_t green, uint8_t blue) {
  return static_cast<TColor>(red) | (static_cast<TColor>(green) << 8) |
         (static_cast<TColor>(blue) << 16);
}
inline constexpr uint8_t RedOf(TColor color) { return color & 0xFF; }
inline constexpr uint8_t GreenOf(TColor color) { return (color >> 8) & 0xFF; }
inline constexpr uint8_t BlueOf(TColor color) { return (color >> 16) & 0xFF; }

struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Right and Bottom are exclusive.
struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;

  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
  bool IsEmpty() const { return Left >= Right || Top >= Bottom; }
  bool Contains(int32_t x, int32_t y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

// The common part of two rectangles; empty (all zero) when they do not overlap.
inline TRect IntersectRects(const TRect& a, const TRect& b) {
  TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
  return r.IsEmpty() ? TRect{} : r;
}
