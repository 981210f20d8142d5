/*
 * Converts twips to and from hundredths of a display unit, formats lengths as text and scales
 * pixel sizes. The arithmetic of the conversions goes through Scale, which fixes the rounding and
 * the clamping in one place. The unit switches treat an unknown unit as millimetres, so value,
 * suffix and rounding agree with each other. The current unit is read from the options at each
 * call, so a changed setting takes effect at once.
 */
#include "core/MeasureUnits.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/Options.h"
#include "core/TextRoutines.h"

int32_t ScreenLogPixelsY = 96;

namespace {

// a x b / c rounded half away from zero; the divisors here are never 0.
int32_t Scale(int64_t a, int64_t b, int64_t c) {
  const int64_t n = a * b;
  // Adds half the divisor before dividing, on absolute values so that both signs round alike: 25 x
  // 100 / 200 is (5000 + 200) / 400 = 13, and -25 gives -13.
  const int64_t q = (2 * std::llabs(n) + std::llabs(c)) / (2 * std::llabs(c));
  const int64_t v = (n < 0) != (c < 0) ? -q : q;
  return static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v);
}

}  // namespace

int32_t TwipsToCm100(int32_t twips) { return Scale(twips, 25400, 144000); }
int32_t TwipsToInch100(int32_t twips) { return Scale(twips, 100, 1440); }
// Rounds to tenths of a point first, then multiplies by ten: 25 twips are 12.5 tenths, rounded to
// 13, so the result is 130 and not 125.
int32_t TwipsToPt100(int32_t twips) { return Scale(Scale(twips, 100, 200), 10, 1); }
int32_t TwipsToPica100(int32_t twips) { return Scale(twips, 600, 1440); }
// The inner step gives hundredths of a centimetre, which are tenths of a millimetre: 567 twips
// give 100, then 1000, which is 10 mm.
int32_t TwipsToMm100(int32_t twips) { return Scale(Scale(twips, 25400, 144000), 10, 1); }
// 100 (1 cm) gives 566.9, rounded to 567 twips, which TwipsToCm100 turns back into 100.
int32_t Cm100ToTwips(int32_t value) { return Scale(value, 1440, 254); }
int32_t Inch100ToTwips(int32_t value) { return Scale(value, 1440, 100); }
int32_t Pt100ToTwips(int32_t value) { return Scale(value, 20, 100); }
int32_t Pica100ToTwips(int32_t value) { return Scale(value, 1440, 600); }
int32_t Mm100ToTwips(int32_t value) { return Scale(value, 1440, 2540); }
// One pixel is 15 twips, so 7 twips round to 0 and 8 to 1.
int32_t TwipsToPixels96(int32_t twips) { return Scale(96, twips, 1440); }

int32_t MeasurementUnit() { return Options().General.Measurements; }

int32_t TwipsToMeasurement(int32_t twips, int32_t unit) {
  switch (unit) {
    case muCentimetres: return TwipsToCm100(twips);
    case muInches: return TwipsToInch100(twips);
    case muPoints: return TwipsToPt100(twips);
    case muPicas: return TwipsToPica100(twips);
    default: return TwipsToMm100(twips);
  }
}

int32_t MeasurementToTwips(int32_t value, int32_t unit) {
  switch (unit) {
    case muCentimetres: return Cm100ToTwips(value);
    case muInches: return Inch100ToTwips(value);
    case muPoints: return Pt100ToTwips(value);
    case muPicas: return Pica100ToTwips(value);
    default: return Mm100ToTwips(value);
  }
}

const char* MeasurementSuffix(int32_t unit) {
  switch (unit) {
    case muCentimetres: return " cm";
    case muInches: return "\"";
    case muPoints: return " pt";
    case muPicas: return " pi";
    default: return " mm";
  }
}

AnsiString TwipsToMeasurementText(int32_t twips, int32_t unit, char decimalSeparator) {
  const double value = TwipsToMeasurement(twips, unit) / 100.0;
  char text[64];
  const bool decimals = unit == muCentimetres || unit == muInches || unit == muPicas;
  if (decimals) {
    std::snprintf(text, sizeof text, "%.15g", value);
  } else {
    // 50 twips are 2.5 points and show as 2; 70 twips are 3.5 and show as 4.
    double whole = std::nearbyint(value);  // the default rounding mode takes halves to even
    if (whole == 0) whole = 0;             // no "-0"
    std::snprintf(text, sizeof text, "%.0f", whole);
  }
  AnsiString result = text;
  // Only a '.' is replaced, which is what snprintf writes in the default "C" locale.
  for (char& c : result)
    if (c == '.') c = decimalSeparator;
  return result + MeasurementSuffix(unit);
}

AnsiString TwipsToMeasurementText(int32_t twips) {
  // Localizes a lone "." to learn the user's separator; an empty answer falls back to the point.
  const AnsiString sample = LocalizeDecimalSeparator(".");
  return TwipsToMeasurementText(twips, MeasurementUnit(), sample.empty() ? '.' : sample[0]);
}

int32_t PercentOf(int32_t value, int32_t percent) { return Scale(value, percent, 100); }

int32_t ScaleToScreenDpi(int32_t pixels) { return ScaleToScreenDpi(pixels, ScreenLogPixelsY); }
// 16 pixels at 120 dpi become 20.
int32_t ScaleToScreenDpi(int32_t pixels, int32_t dpi) { return Scale(pixels, dpi, 96); }
