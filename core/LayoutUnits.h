#pragma once
// Layout units: eighths of an unzoomed screen device unit.
//
// Line formatting measures in layout units so that lines break the same at every zoom; only
// finished heights and painting positions become device units. A document that measures a line
// again at its zoom (for painting) enters its zoomed measuring mode, in which the same routines
// convert by the zoom or device-scale percent instead of by 8. Products are formed in 64 bits.
#include <cstdint>

// The conversion mode of a document. Without a mode (nullptr), or outside the zoomed mode, the
// conversions multiply and divide by 8.
struct TEighthsMode {
  bool Zoomed = false;     // the zoomed measuring mode is on
  int32_t Zoom = 100;      // zoom percent
  int32_t DeviceScale = 100;  // percent of the device the document renders to
};

// Device units or half-points to layout units: v x 8 (v x 8 - 7 for a negative v); zoomed: by
// the zoom (Scaled: the device scale) percent, rounding a remainder of 50 or more up.
int32_t UnitsToEighths(int32_t value, const TEighthsMode* mode = nullptr);
int32_t UnitsToEighthsScaled(int32_t value, const TEighthsMode* mode = nullptr);
// Back to units: divides by 8 rounding at the half (a remainder of 4 or more rounds up); zoomed:
// v x 100 / percent, a remainder of 50 or more rounding up whatever the percent.
int32_t EighthsToUnitsZoom(int32_t value, const TEighthsMode* mode = nullptr);
int32_t EighthsToUnitsScaled(int32_t value, const TEighthsMode* mode = nullptr);
// Divides by 8 in every mode. Exact inverse of UnitsToEighths on whole units.
int32_t EighthsToUnits(int32_t value);
