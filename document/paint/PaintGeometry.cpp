/*
 * Turns positions and colours into what the painters put on screen: dot patterns that stay put
 * while scrolling, display colours suited to their background, and snapped ruler positions. Both
 * dotted-line functions share one dot generator and differ in the axis they pass to SetPixel. Both
 * colour functions share one rule and differ in where the page background and the smart colour
 * switch come from. Snapping stands apart and uses no shared state.
 */
#include "document/paint/PaintGeometry.h"

#include <cmath>
#include <cstdlib>

#include "core/Colors.h"
#include "core/Drawing.h"
#include "core/Options.h"
#include "core/Types.h"
#include "document/paint/PaintContext.h"
#include "platform/Canvas.h"

namespace {

// The % operator keeps the sign of the dividend, so negative remainders are lifted into 0 ..
// period - 1: -1 with period 5 gives 4, not -1.
int32_t FloorMod(int64_t value, int32_t period) {
  const int64_t m = value % period;
  return static_cast<int32_t>(m < 0 ? m + period : m);
}

// Calls put for every dot of a dotted line from `from` to `to` (included).
template <typename Put>
void Dots(int32_t from, int32_t to, int32_t phase, int style, Put put) {
  static constexpr int32_t kPeriods[] = {2, 3, 5, 8};
  if (style < 0 || style > 3 || to < from) return;
  const int32_t period = kPeriods[style];
  // Starts at the last multiple of the period at or before `from`, so a pair cut by the line's
  // start still shows its second dot. With style 3, from 10 and phase 0, pos starts at 8: 8 is
  // skipped and 11 is put. The sum is taken in 64 bits so that a large phase cannot overflow.
  for (int32_t pos = from - FloorMod(static_cast<int64_t>(from) + phase, period); pos <= to; pos += period) {
    if (pos >= from) put(pos);
    if (style == 3 && pos + 3 >= from && pos + 3 <= to) put(pos + 3);
  }
}

TColor Adjust(TColor color, TColor background, bool smartColors, TColor pageBackground) {
  // The mask keeps the replaced background from equalling kAutoColor, so it goes on to the
  // adaptation below.
  if (background == kAutoColor && smartColors) background = pageBackground & 0xFFFFFF;
  if (background == kAutoColor) return color;
  return AdaptColorToBackground(color, background);
}

}  // namespace

TColor AdjustColorToBackground(TColor color, TColor background) {
  const TColor page = ColorManager ? static_cast<TColor>(ColorManager->ActivePalette()[cePageBackground]) : 0xFFFFFF;
  return Adjust(color, background, Options().Colors.SmrtClrs, page);
}

TColor AdjustColorToBackgroundIn(const TPaintContext& context, TColor color, TColor background) {
  return Adjust(color, background, context.SmartColors, context.PageBackground);
}

void DrawDottedHorz(TCanvas& canvas, int32_t x1, int32_t x2, int32_t y, TColor color, int style, int32_t phase) {
  Dots(x1, x2, phase, style, [&](int32_t x) { canvas.SetPixel(x, y, color); });
}

void DrawDottedVert(TCanvas& canvas, int32_t x, int32_t y1, int32_t y2, TColor color, int style, int32_t phase) {
  Dots(y1, y2, phase, style, [&](int32_t y) { canvas.SetPixel(x, y, color); });
}

// Existing positions win over the grid within the reach, even when the grid point is nearer. In
// inches the step is 1440 / 8 / 2 = 90 twips, so position 700 has grid point 720; a candidate at
// 620 lies 80 away, under the reach of 96, and is returned.
int32_t SnapToRulerGrid(int32_t position, int32_t candidate, const std::vector<int32_t>* positions, bool altAllowed,
                        bool altDown, int32_t unit) {
  if (altAllowed && altDown) return position;
  // The grid step: half a division of the unit's major interval, in twips.
  struct TUnitGrid {
    double Interval;  // twips
    int Divisions;
    double Hundredths;  // twips in a hundredth of the unit
  };
  static constexpr TUnitGrid kUnits[] = {
      {566.929133858, 4, 5.66929133858},  // 1 cm in 4
      {1440.0, 8, 14.4},                  // 1 inch in 8
      {720.0, 6, 0.2},                    // 36 points in 6
      {1440.0, 6, 2.4},                   // 6 picas in 6
      {1133.85826772, 10, 0.566929133858},  // 20 mm in 10
  };
  // An unknown unit falls back to inches.
  const TUnitGrid& grid = kUnits[unit >= 0 && unit <= 4 ? unit : 1];
  const double step = grid.Interval / grid.Divisions / 2;
  const double raw = std::round(position / step) * step;
  // Through hundredths of the unit and back, as the ruler stores it.
  const double hundredths = std::round(std::round(raw) / grid.Hundredths);
  // The detour can move a grid point slightly: 90 twips are 6.25 hundredths of an inch, rounded to
  // 6, which gives 86.
  const int32_t gridPoint = static_cast<int32_t>(std::lround(hundredths * grid.Hundredths));
  int64_t reach = std::max<int64_t>(96, std::llabs(static_cast<int64_t>(position) - gridPoint));
  int32_t result = gridPoint;
  const auto consider = [&](int32_t value) {
    if (value == static_cast<int32_t>(0x80000000u)) return;
    const int64_t distance = std::llabs(static_cast<int64_t>(position) - value);
    // The strict comparison keeps the earlier of two equally near values, so the candidate beats
    // the list, and later list entries beat earlier ones.
    if (distance < reach) {
      reach = distance;
      result = value;
    }
  };
  consider(candidate);
  if (positions)
    for (auto it = positions->rbegin(); it != positions->rend(); ++it) consider(*it);
  return result;
}
