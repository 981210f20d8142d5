/*
 * Converts lengths between twips, device units and layout units. Prepare turns a zoom and a
 * resolution into the zoomed resolutions, which the conversions then use, so it must run again
 * after either changes. Two roundings are in play: MulDiv for resolutions and the way back to
 * twips, ScaleRoundHalfUp for the way to the device.
 */
#include "document/DeviceUnits.h"

#include <limits>

int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return -1;
  // Two 32-bit factors always fit in 64 bits.
  const int64_t product = static_cast<int64_t>(a) * b;
  const bool negative = (product < 0) != (c < 0);
  const uint64_t magnitude = product < 0 ? static_cast<uint64_t>(-product) : static_cast<uint64_t>(product);
  // Widened before negating, as the lowest 32-bit value has no positive counterpart.
  const uint64_t divisor = c < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(c)) : static_cast<uint64_t>(c);
  // Rounding on magnitudes treats both signs alike: 5 / 2 gives 3 and -5 / 2 gives -3.
  const uint64_t quotient = (magnitude + divisor / 2) / divisor;
  // The negative side reaches one further, to -2147483648.
  if (quotient > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) + (negative ? 1 : 0))
    return -1;
  return negative ? static_cast<int32_t>(-static_cast<int64_t>(quotient)) : static_cast<int32_t>(quotient);
}

int32_t ScaleRoundHalfUp(int64_t product, int64_t divisor) {
  // 7 / 2 leaves remainder 1 and becomes 4; -7 / 2 leaves -1 and stays -3.
  int64_t quotient = product / divisor;
  const int64_t remainder = product % divisor;
  // A negative remainder is never at least half the divisor: negative values truncate.
  if (remainder * 2 >= divisor) ++quotient;
  return static_cast<int32_t>(quotient);
}

void TDeviceMetrics::Prepare(int32_t zoom, int32_t resolution) {
  Zoom = zoom;
  Resolution = resolution;
  // Rounded to a whole number: 96 at 33 percent is 32, so 14400 twips give 320 units, not the 317
  // of zooming 960.
  ZoomedResX = MulDiv(resolution, zoom, 100);
  ZoomedResY = ZoomedResX;
}

int32_t TDeviceMetrics::TwipsToDevX(int32_t twips) const {
  return ScaleRoundHalfUp(static_cast<int64_t>(twips) * ZoomedResX, 1440);
}

int32_t TDeviceMetrics::TwipsToDevY(int32_t twips) const {
  return ScaleRoundHalfUp(static_cast<int64_t>(twips) * ZoomedResY, 1440);
}

int32_t TDeviceMetrics::TwipsToDev(int32_t twips) const {
  return ScaleRoundHalfUp(static_cast<int64_t>(twips) * Resolution, 1440);
}

namespace {

int32_t Scaled(int32_t resolution, int32_t twips, int32_t percent) {
  // The product of resolution and twips is kept to 32 bits before the percent is applied.
  const auto low = static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(resolution) * twips));
  // 144000 is 1440 twips times 100 percent.
  return ScaleRoundHalfUp(static_cast<int64_t>(low) * percent, 144000);
}

}  // namespace

int32_t TDeviceMetrics::ScaledTwipsToDevX(int32_t twips, int32_t percent) const {
  return Scaled(ZoomedResX, twips, percent);
}

int32_t TDeviceMetrics::ScaledTwipsToDevY(int32_t twips, int32_t percent) const {
  return Scaled(ZoomedResY, twips, percent);
}

int32_t TDeviceMetrics::ScaledTwipsToDev(int32_t twips, int32_t percent) const {
  return Scaled(Resolution, twips, percent);
}

// A resolution of 0 gives -1.
int32_t TDeviceMetrics::DevToTwips(int32_t units) const { return MulDiv(units, 1440, Resolution); }

int32_t TDeviceMetrics::DevXToTwips(int32_t units) const { return MulDiv(units, 1440, ZoomedResX); }

int32_t TDeviceMetrics::ApplyDeviceZoom(int32_t value) const { return ApplyZoomPercent(value, Zoom); }

int32_t TDeviceMetrics::FontHeight(int32_t halfPoints) const {
  // There are 144 half points to an inch: 24 at 96 dots give -16.
  return -ScaleRoundHalfUp(static_cast<int64_t>(halfPoints) * Resolution, 144);
}

int32_t TDeviceMetrics::ZoomedFontHeight(int32_t halfPoints) const {
  const int32_t height = -ScaleRoundHalfUp(static_cast<int64_t>(halfPoints) * ZoomedResY, 144);
  // Heights are negative, so -2 and 0 both become -3.
  return height > -3 ? -3 : height;
}

int32_t TDeviceMetrics::TwipsToLayoutUnits(int32_t twips) const {
  // Multiplying by 8 before the division keeps the eighths.
  return ScaleRoundHalfUp(static_cast<int64_t>(twips) * Resolution * 8, 1440);
}

int32_t ApplyZoomPercent(int32_t value, int32_t zoom) {
  if (zoom == 100) return value;
  return ScaleRoundHalfUp(static_cast<int64_t>(value) * zoom, 100);
}
