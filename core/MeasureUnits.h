#pragma once
// Units of measure. Lengths are stored in twips (1440 an inch); dialogs and rulers show them in
// the user's measurement unit, as integers in hundredths of that unit. Every conversion is a
// multiply-then-divide rounded to the nearest integer, halves away from zero, with the product
// formed in 64 bits.
#include <cstdint>

#include "core/Types.h"

// The "Measurements" setting: 0 centimetres, 1 inches, 2 points, 3 picas, any other value
// millimetres (4).
enum : int32_t { muCentimetres = 0, muInches = 1, muPoints = 2, muPicas = 3, muMillimetres = 4 };

int32_t TwipsToCm100(int32_t twips);
int32_t TwipsToInch100(int32_t twips);
// In steps of ten: points keep tenths, not hundredths.
int32_t TwipsToPt100(int32_t twips);
int32_t TwipsToPica100(int32_t twips);
// In steps of ten, as centimetres are computed.
int32_t TwipsToMm100(int32_t twips);
int32_t Cm100ToTwips(int32_t value);
int32_t Inch100ToTwips(int32_t value);
int32_t Pt100ToTwips(int32_t value);
int32_t Pica100ToTwips(int32_t value);
int32_t Mm100ToTwips(int32_t value);
int32_t TwipsToPixels96(int32_t twips);

// The unit of the option store's "Measurements" setting.
int32_t MeasurementUnit();

// Hundredths of the unit and back.
int32_t TwipsToMeasurement(int32_t twips, int32_t unit);
int32_t MeasurementToTwips(int32_t value, int32_t unit);
inline int32_t TwipsToMeasurement(int32_t twips) { return TwipsToMeasurement(twips, MeasurementUnit()); }
inline int32_t MeasurementToTwips(int32_t value) { return MeasurementToTwips(value, MeasurementUnit()); }

// " cm", "\"" for inches, " pt", " pi", " mm".
const char* MeasurementSuffix(int32_t unit);
// The length as the user reads it: centimetres, inches and picas with the decimals they have
// (up to 15 significant digits), points and millimetres rounded to whole units (halves to
// even); then the suffix. decimalSeparator is the user locale's.
AnsiString TwipsToMeasurementText(int32_t twips, int32_t unit, char decimalSeparator);
// In the current unit with the user locale's decimal separator.
AnsiString TwipsToMeasurementText(int32_t twips);

// value x percent / 100.
int32_t PercentOf(int32_t value, int32_t percent);

// The screen's vertical pixels per inch, set once when the graphics start (96 until then).
extern int32_t ScreenLogPixelsY;
// A size designed for 96 dots per inch, on the screen.
int32_t ScaleToScreenDpi(int32_t pixels);
// The same for a screen of dpi dots per inch (rounded as MulDiv rounds).
int32_t ScaleToScreenDpi(int32_t pixels, int32_t dpi);
