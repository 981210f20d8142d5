/*
 * Draws the small shapes and texts of the user interface on a canvas, and holds the rectangle,
 * region and colour arithmetic they need. Text is laid out one glyph per character and handed over
 * as a single run. A wavy line is first computed as packed points in a byte buffer, shared through
 * WavePoints when that is set, and then unpacked into a polyline under a narrowed clip region.
 * Conversion of placement rectangles depends on a reference object registered beforehand.
 */
#include "core/Drawing.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/GlobalObjects.h"
#include "core/Memory.h"
#include "platform/FontSystem.h"
#include "platform/Region.h"
#include "platform/SystemColors.h"

namespace {

// Held but not owned: the object must stay alive until another pointer or null is set. With null,
// PlacementToScreenRect returns its input.
const TPlacementReference* gPlacementReference = nullptr;

// Modulo whose result is never negative, so the grid of a phase is the same on both sides of 0.
int32_t FloorMod(int64_t value, int32_t period) {
  // The C++ remainder takes the sign of the dividend: -1 % 6 is -1, which becomes 5. The period
  // must be positive.
  const int64_t r = value % period;
  return static_cast<int32_t>(r < 0 ? r + period : r);
}

// MulDiv's rounding: the quotient rounded half away from zero.
int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
  const int64_t n = static_cast<int64_t>(a) * b;
  // Adding |c| to the doubled product before dividing by 2|c| adds one half to the quotient: 5 x
  // 250 / 100 gives 2600 / 200 = 13, and -5 gives -13. c must not be 0.
  const int64_t q = (2 * std::llabs(n) + std::llabs(c)) / (2 * std::llabs(c));
  return static_cast<int32_t>((n < 0) != (c < 0) ? -q : q);
}

// Stores a point as 8 bytes, x then y, lowest byte first, the layout DrawWavyLine reads back. The
// buffer only grows here, and points written earlier have to survive SetSize.
void PutPoint(TMemory& points, int32_t index, int32_t x, int32_t y) {
  const int32_t need = (index + 1) * 8;
  if (points.Size() < need) points.SetSize(need);
  uint8_t* at = points.Data() + static_cast<size_t>(index) * 8;
  for (int b = 0; b < 4; ++b) {
    at[b] = static_cast<uint8_t>(static_cast<uint32_t>(x) >> (8 * b));
    at[4 + b] = static_cast<uint8_t>(static_cast<uint32_t>(y) >> (8 * b));
  }
}

// Takes the baseline, not the top of the text, so callers add the font's ascent. Each character
// advances by its own width, without kerning.
void DrawText(TCanvas& canvas, const TPlatformFont& font, const std::u32string& text, int32_t x, int32_t baseline,
              TColor color) {
  std::vector<uint32_t> glyphs;
  std::vector<TPoint> positions;
  for (char32_t ch : text) {
    glyphs.push_back(font.GlyphOfChar(ch));
    positions.push_back({x, baseline});
    x += font.CharWidth(ch);
  }
  canvas.DrawGlyphRun({&font, glyphs.data(), positions.data(), static_cast<int32_t>(glyphs.size()), color});
}

}  // namespace

// ---------------------------------------------------------------------------------------------

void AddRectToRegion(const TRect& rect, TRegion& region) { region.Unite(rect); }

void SubtractRectFromRegion(const TRect& rect, TRegion& region) { region.Subtract(rect); }

// Narrows r in place even when it returns false. If nothing is left horizontally, Top and Bottom
// are not clipped, so r is meaningful only after true.
bool ClipRectToBounds(TRect& r, const TRect& bounds) {
  r.Left = std::max(r.Left, bounds.Left);
  r.Right = std::min(r.Right, bounds.Right);
  if (r.Left >= r.Right) return false;
  r.Top = std::max(r.Top, bounds.Top);
  r.Bottom = std::min(r.Bottom, bounds.Bottom);
  return r.Top < r.Bottom;
}

void SetPlacementReference(const TPlacementReference* reference) { gPlacementReference = reference; }

void PlacementToScreenRect(const TRect& rect, TRect& result) {
  result = rect;
  if (!gPlacementReference) return;
  const TRect screen = gPlacementReference->ScreenRect();
  const TRect normal = gPlacementReference->NormalPlacementRect();
  // A pure shift that keeps the size: if the reference stands at 60 on screen and its normal
  // placement says 0, every rectangle moves by 60.
  const int32_t dx = screen.Left - normal.Left, dy = screen.Top - normal.Top;
  result = {rect.Left + dx, rect.Top + dy, rect.Right + dx, rect.Bottom + dy};
}

// ---------------------------------------------------------------------------------------------

void FillSolidRect(TCanvas& canvas, const TRect& rect, TColor color) { canvas.FillRect(rect, color); }

// Returns how many points were written; the buffer may be larger and hold older ones behind them,
// so readers must go by the count. An empty or reversed span returns 0 and leaves the buffer
// alone.
int32_t WavyLinePoints(int32_t x1, int32_t x2, int32_t y, int32_t phase, int32_t period, int32_t amplitude,
                       int32_t penWidth, TMemory& points) {
  if (period <= 0 || x2 < x1) return 0;
  // Widens the span to whole periods so that neighbouring pieces with one phase share a grid. With
  // phase 0 and period 6, the span 10 to 20 becomes 6 to 24, with points every 3. An end already
  // on the grid still gains a full period.
  x1 -= FloorMod(static_cast<int64_t>(x1) + phase, period);
  x2 += period - FloorMod(static_cast<int64_t>(x2) + phase, period);
  // A period of 1 would otherwise give a step of 0 and an endless loop.
  const int32_t step = std::max(1, period / 2);
  const bool flat = penWidth > 2 && period > 2 && amplitude > 2;
  int32_t count = 0;
  for (int32_t x = x1; x <= x2; x += step) {
    // Taking the absolute value does no harm here, since only divisibility by the period is asked.
    const bool low = FloorMod(std::llabs(static_cast<int64_t>(x) + phase), period) == 0;
    int32_t py = low ? y + amplitude : y - amplitude;
    if (!flat) {
      PutPoint(points, count++, x, py);
      continue;
    }
    // A thick pen draws each peak as a flat step.
    py += low ? -(penWidth / 2) : penWidth / 2;
    // With a pen of 4 the step runs from x - 1 to x + 2, and its height has moved 2 towards the
    // middle line.
    const int32_t px = x - (penWidth / 2 - 1);
    PutPoint(points, count++, px, py);
    PutPoint(points, count++, px + penWidth - 1, py);
  }
  return count;
}

void DrawWavyLine(TCanvas& canvas, int32_t x1, int32_t x2, int32_t y, int32_t phase, int32_t period,
                  int32_t amplitude, int32_t penWidth, TColor color) {
  TCanvasClipSaver saved(canvas);
  // Cuts off what WavyLinePoints adds beyond x1 and x2, and leaves room above and below for the
  // peaks and the pen.
  TRegion band({x1, y - 2 * amplitude - penWidth - 1, x2, y + 2 * amplitude + penWidth + 2});
  TRegion clip;
  // Intersecting with the region already in force keeps the line inside the caller's clipping.
  if (canvas.GetClipRegion(clip)) band.Intersect(clip);
  canvas.SetClipRegion(&band);
  TMemory local;
  TMemory& points = WavePoints ? *WavePoints : local;
  const int32_t count = WavyLinePoints(x1, x2, y, phase, period, amplitude, penWidth, points);
  std::vector<TPoint> path(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t* at = points.Data() + static_cast<size_t>(i) * 8;
    uint32_t px = 0, py = 0;
    for (int b = 0; b < 4; ++b) {
      px |= static_cast<uint32_t>(at[b]) << (8 * b);
      py |= static_cast<uint32_t>(at[4 + b]) << (8 * b);
    }
    path[i] = {static_cast<int32_t>(px), static_cast<int32_t>(py)};
  }
  canvas.Polyline(path.data(), count, {color, std::max(1, penWidth), TRasterOp::Copy});
}

void DrawEtchedLine(TCanvas& canvas, int32_t x1, int32_t x2, int32_t y) {
  // The highlight lies one pixel below the shadow, so the line occupies rows y and y + 1.
  canvas.Line(x1, y, x2, y, {GetSysColor(SysColor::BtnShadow), 1, TRasterOp::Copy});
  canvas.Line(x1, y + 1, x2, y + 1, {GetSysColor(SysColor::BtnHighlight), 1, TRasterOp::Copy});
}

void DrawFrame3D(TCanvas& canvas, const TRect& r, TColor topLeftColor, TColor bottomRightColor) {
  // Right and Bottom are exclusive, hence the - 1 that keeps the frame inside the rectangle.
  const TPoint topLeft[] = {{r.Left, r.Bottom - 1}, {r.Left, r.Top}, {r.Right - 1, r.Top}};
  canvas.Polyline(topLeft, 3, {topLeftColor, 1, TRasterOp::Copy});
  const TPoint bottomRight[] = {{r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1}, {r.Left, r.Bottom - 1}};
  canvas.Polyline(bottomRight, 3, {bottomRightColor, 1, TRasterOp::Copy});
}

void DrawDottedHLine(TCanvas& canvas, int32_t x1, int32_t x2, int32_t y, TColor color) {
  // The 64-bit counter cannot overflow when x2 is near the 32-bit limit. Dots are counted from x1,
  // and x2 itself may get one.
  for (int64_t x = x1; x <= x2; x += 5) canvas.SetPixel(static_cast<int32_t>(x), y, color);
}

void DrawDottedVLine(TCanvas& canvas, int32_t x, int32_t y1, int32_t y2, TColor color) {
  for (int64_t y = y1; y <= y2; y += 5) canvas.SetPixel(x, static_cast<int32_t>(y), color);
}

void DrawUnderlineSample(TCanvas& canvas, const TRect& rect, int32_t style, bool centered, TColor color,
                         const TPlatformFont* font) {
  const int32_t L = rect.Left, T = rect.Top, R = rect.Right, B = rect.Bottom;
  // The top of something k pixels high centred in the rectangle: for a height of 20 and k = 2, 9
  // below the top.
  const auto mid = [&](int32_t k) { return T + (B - T - k) / 2; };
  const auto bar = [&](int32_t left, int32_t top, int32_t width, int32_t height) {
    canvas.FillRect({left, top, std::min(left + width, R), top + height}, color);
  };
  struct TDash {
    int32_t Offset, Width;
  };
  const auto pattern = [&](int32_t period, std::initializer_list<TDash> dashes, bool thick) {
    // The extra repeat covers the remainder: a width of 50 with period 12 takes 5 repeats, and bar
    // cuts the last dash at 48 down to 2 pixels.
    const int32_t repeats = (R - L) / period + 1;
    for (int32_t i = 0; i < repeats; ++i)
      for (const TDash& d : dashes) bar(L + i * period + d.Offset, mid(1), d.Width, thick ? 2 : 1);
  };
  // With amplitude 1 the wave always takes the plain zigzag form, even with the thicker pen.
  const auto wave = [&](int32_t y, int32_t penWidth) { DrawWavyLine(canvas, L, R, y, L, 6, 1, penWidth, color); };
  switch (style) {
    case 0:
    case 2: {
      // Only the two styles shown as words need a font; the others draw without one.
      if (!font) return;
      const std::u32string text = style == 0 ? U"(None)" : U"Words only";
      int32_t width = 0;
      for (char32_t ch : text) width += font->CharWidth(ch);
      const int32_t top = T + (B - T - font->Metrics().Height) / 2;
      const int32_t x = centered ? L + (R - L - width) / 2 : L;
      DrawText(canvas, *font, text, x, top + font->Metrics().Ascent, color);
      return;
    }
    case 1: bar(L, mid(1), R - L, 1); return;
    case 6: bar(L, mid(2), R - L, 2); return;
    case 3:
      // Two one-pixel bars with a blank row between them, centred together as a block 3 high.
      bar(L, mid(3), R - L, 1);
      bar(L, mid(3) + 2, R - L, 1);
      return;
    case 4: case 20: pattern(4, {{0, 2}}, style == 20); return;
    case 7: case 23: pattern(12, {{0, 8}}, style == 23); return;
    case 39: case 55: pattern(20, {{0, 12}}, style == 55); return;
    // Each pair is an offset and a width within the period: a dash of 8, a gap of 2, a dot of 2, a
    // gap of 2. The second style number of each pair draws the same pattern 2 pixels thick.
    case 9: case 25: pattern(14, {{0, 8}, {10, 2}}, style == 25); return;
    case 10: case 26: pattern(18, {{0, 8}, {10, 2}, {14, 2}}, style == 26); return;
    case 11: wave(mid(1), 1); return;
    case 27: wave(mid(1), 2); return;
    case 43:
      wave(mid(1) - 2, 1);
      wave(mid(1) + 2, 1);
      return;
    default: return;
  }
}

// ---------------------------------------------------------------------------------------------

void DrawCenteredText(TCanvas& canvas, const TRect& rect, const TPlatformFont& font, const std::u32string& text,
                      TColor color) {
  if (rect.IsEmpty()) return;
  int32_t width = 0;
  for (char32_t ch : text) width += font.CharWidth(ch);
  TCanvasClipSaver saver(canvas);
  TRegion clip(rect);
  TRegion current;
  // Keeps to the caller's clip as well as the rectangle. Text wider than the rectangle gets a
  // negative offset and is cut equally at both ends: 60 in 40 starts 10 to the left.
  if (canvas.GetClipRegion(current)) clip.Intersect(current);
  canvas.SetClipRegion(&clip);
  const int32_t top = rect.Top + (rect.Height() - font.Metrics().Height) / 2;
  DrawText(canvas, font, text, rect.Left + (rect.Width() - width) / 2, top + font.Metrics().Ascent, color);
}

// Treats the colour as an amount of darkening and takes it off the background, component by
// component; on dark backgrounds it is added instead where it fits. White has no distance from
// white, so it returns the background itself.
TColor AdaptColorToBackground(TColor color, TColor background) {
  const bool dark = RedOf(background) + GreenOf(background) + BlueOf(background) < 384;
  // Worked out blue, green, red; D is how far the colour is from white.
  const int shifts[3] = {16, 8, 0};
  int32_t value[3];
  int step[3];
  int32_t carry = 0;
  for (int i = 0; i < 3; ++i) {
    const int32_t b = (background >> shifts[i]) & 0xFF;
    const int32_t d = 255 - static_cast<int32_t>((color >> shifts[i]) & 0xFF);
    if (dark && b + d <= 255) {
      // A component below 32 is raised by two and a half times the distance, capped at 255: 0 with
      // a distance of 20 becomes 50.
      value[i] = b >= 32 ? b + d : std::min(255, b + MulDiv(d, 250, 100));
      step[i] = 1;
    } else if (b >= d) {
      value[i] = b - d;
      step[i] = 2;
    } else if (b > 128) {
      value[i] = 0;
      // The background component is too small to give all of d, so it drops to 0 and the rest is
      // passed on.
      carry += d - b;
      step[i] = 3;
    } else {
      value[i] = std::min(255, b + d);
      // A component of 128 or less that cannot give d is raised instead, and only the part beyond
      // 255 is carried.
      carry += b + d - value[i];
      step[i] = 4;
    }
  }
  // What could not be taken from one component is taken from those that had room to spare.
  if (carry > 0)
    for (int i = 0; i < 3; ++i)
      if (step[i] == 2 && value[i] > 0) {
        // Served in the order blue, green, red, and never below 0. With background red 255, green
        // 255, blue 200 and colour 255, 155, 0, blue drops to 0 and carries 55; green, at 155,
        // pays it and ends at 100, while red stays 255.
        const int32_t given = std::min(value[i], carry);
        value[i] -= given;
        carry -= given;
      }
  return RgbColor(static_cast<uint8_t>(value[2]), static_cast<uint8_t>(value[1]), static_cast<uint8_t>(value[0]));
}
