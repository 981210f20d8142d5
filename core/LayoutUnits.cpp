/*
 * Converts between device units and layout units, by 8 or, when a mode is given and zoomed, by one
 * of its percents. The public functions pick the factor and leave the arithmetic to the helpers,
 * except the plain division by 8, whose result always fits.
 */
#include "core/LayoutUnits.h"

#include <cstdint>

namespace {

// Results that do not fit 32 bits are held at its limits rather than wrapped.
int32_t Fit(int64_t v) {
  return static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v);
}

int32_t ToEighths(int64_t v, int64_t f) {
  if (v >= 0) {
    const int64_t p = v * f;
    return Fit(p / 100 + (p % 100 >= 50 ? 1 : 0));
  }
  // Negative values are mirrored by 1 - v, rounded as positives and mirrored back: -3 at 150
  // percent gives b = 600 and 1 - 6 = -5.
  const int64_t b = (1 - v) * f;
  return Fit(1 - b / 100 - (b % 100 >= 50 ? 1 : 0));
}

int32_t FromEighths(int64_t v, int64_t f) {
  if (f <= 0) f = 100;  // a document never keeps a percent below 10; never divide by zero
  if (v >= 0) {
    const int64_t p = v * 100;
    // The remainder is compared with 50, not with half of f: 3 at 200 percent is 300 / 200 = 1,
    // remainder 100, so 2.
    return Fit(p / f + (p % f >= 50 ? 1 : 0));
  }
  const int64_t b = (1 - v) * 100;
  return Fit(1 - b / f - (b % f >= 50 ? 1 : 0));
}

// For negatives v * 8 - 7 equals 1 - (1 - v) * 8, the mirror that EighthsToUnits undoes: -1
// becomes -15, and 1 - 16 / 8 is -1 again.
int32_t TimesEight(int64_t v) { return Fit(v >= 0 ? v * 8 : v * 8 - 7); }

}  // namespace

int32_t UnitsToEighths(int32_t value, const TEighthsMode* mode) {
  return mode && mode->Zoomed ? ToEighths(value, mode->Zoom) : TimesEight(value);
}

int32_t UnitsToEighthsScaled(int32_t value, const TEighthsMode* mode) {
  return mode && mode->Zoomed ? ToEighths(value, mode->DeviceScale) : TimesEight(value);
}

int32_t EighthsToUnitsZoom(int32_t value, const TEighthsMode* mode) {
  return mode && mode->Zoomed ? FromEighths(value, mode->Zoom) : EighthsToUnits(value);
}

int32_t EighthsToUnitsScaled(int32_t value, const TEighthsMode* mode) {
  return mode && mode->Zoomed ? FromEighths(value, mode->DeviceScale) : EighthsToUnits(value);
}

int32_t EighthsToUnits(int32_t value) {
  const int64_t v = value;
  if (v >= 0) return static_cast<int32_t>(v / 8 + (v % 8 >= 4 ? 1 : 0));
  const int64_t b = 1 - v;
  return static_cast<int32_t>(1 - b / 8 - (b % 8 >= 4 ? 1 : 0));
}
