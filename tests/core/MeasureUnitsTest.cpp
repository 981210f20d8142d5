/*
 * Checks the conversions between twips and five measuring units, the texts made from them, and the
 * scaling by percent and by screen resolution. Numeric measurements are held in hundredths of a
 * unit, so 254 stands for 2.54 cm. Calls without a unit take it from the global options, and the
 * screen scaling reads a global resolution; the tests change both and put them back.
 */
#include "core/MeasureUnits.h"

#include <gtest/gtest.h>

#include "core/Options.h"

namespace {

TEST(MeasureUnits, TwipsAndHundredthsOfEachUnit) {
  struct Case {
    // Results are in hundredths, but points and millimetres are first rounded to tenths: 567 twips
    // are 28.35 pt, which becomes 28.4 and so 2840.
    int32_t twips, cm, inch, pt, pica, mm;
  } const cases[] = {
      {1440, 254, 100, 7200, 600, 2540},
      {15, 3, 1, 80, 6, 30},          // 0.8 pt: points keep tenths
      {240, 42, 17, 1200, 100, 420},
      {0, 0, 0, 0, 0, 0},
      {-15, -3, -1, -80, -6, -30},    // halves round away from zero on both sides
      {567, 100, 39, 2840, 236, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.twips);
    EXPECT_EQ(TwipsToCm100(c.twips), c.cm);
    EXPECT_EQ(TwipsToInch100(c.twips), c.inch);
    EXPECT_EQ(TwipsToPt100(c.twips), c.pt);
    EXPECT_EQ(TwipsToPica100(c.twips), c.pica);
    EXPECT_EQ(TwipsToMm100(c.twips), c.mm);
    // The position in this array is the unit's number, so its order must match the order of the
    // unit constants.
    const int32_t byUnit[] = {c.cm, c.inch, c.pt, c.pica, c.mm};
    for (int32_t unit = 0; unit < 5; ++unit) EXPECT_EQ(TwipsToMeasurement(c.twips, unit), byUnit[unit]) << unit;
    EXPECT_EQ(TwipsToMeasurement(c.twips, 9), c.mm) << "an unknown unit is millimetres";
  }
  EXPECT_EQ(Cm100ToTwips(254), 1440);
  EXPECT_EQ(Inch100ToTwips(100), 1440);
  EXPECT_EQ(Pt100ToTwips(7200), 1440);
  EXPECT_EQ(Pt100ToTwips(250), 50);
  EXPECT_EQ(Pica100ToTwips(600), 1440);
  EXPECT_EQ(Mm100ToTwips(2540), 1440);
  EXPECT_EQ(Mm100ToTwips(1), 1);   // 0.567 rounds up
  EXPECT_EQ(Cm100ToTwips(-1), -6);  // -5.67
  EXPECT_EQ(TwipsToPixels96(1440), 96);
  EXPECT_EQ(TwipsToPixels96(8), 1);  // 0.53
  EXPECT_EQ(TwipsToPixels96(7), 0);
  // Whole units survive the round trip in every unit.
  for (int32_t unit = 0; unit < 5; ++unit)
    for (const int32_t hundredths : {100, 200, 1000, -300}) {
      // The trip starts from the hundredths because the other direction loses twips: 15 twips give
      // 3 hundredths of a centimetre, and those give 17 twips.
      const int32_t twips = MeasurementToTwips(hundredths, unit);
      EXPECT_EQ(TwipsToMeasurement(twips, unit), hundredths) << unit << " " << hundredths;
    }
}

TEST(MeasureUnits, TextsOfALength) {
  struct Case {
    // Texts round more coarsely than the numbers: points and millimetres become whole, so 25.4 mm
    // reads "25 mm". The other units keep up to two decimals without trailing zeros. -0.5 pt
    // rounds to zero and shows no minus sign.
    int32_t twips, unit;
    const char* text;
  } const cases[] = {
      {1440, muInches, "1\""},    {1440, muCentimetres, "2,54 cm"}, {1440, muPoints, "72 pt"},
      {1440, muPicas, "6 pi"},    {1440, muMillimetres, "25 mm"},    {720, muInches, "0,5\""},
      {30, muPoints, "2 pt"},     // 1.5 pt: halves go to even
      {50, muPoints, "2 pt"},     // 2.5 pt
      {70, muPoints, "4 pt"},     // 3.5 pt
      {-10, muPoints, "0 pt"},    {1000, 7, "18 mm"},                  {1, muCentimetres, "0 cm"},
      {100, muPicas, "0,42 pi"},
  };
  for (const Case& c : cases) EXPECT_EQ(TwipsToMeasurementText(c.twips, c.unit, ','), c.text) << c.twips << " " << c.unit;
  EXPECT_EQ(TwipsToMeasurementText(1440, muCentimetres, '.'), "2.54 cm");
  // The option is shared by the whole program. A failed EXPECT doesn't leave the test, so the line
  // that restores it is still reached.
  const int32_t saved = Options().General.Measurements;
  Options().General.Measurements = muPoints;
  EXPECT_EQ(MeasurementUnit(), muPoints);
  EXPECT_EQ(TwipsToMeasurement(240), 1200);
  EXPECT_EQ(MeasurementToTwips(1200), 240);
  EXPECT_EQ(TwipsToMeasurementText(1440), "72 pt");
  Options().General.Measurements = saved;
  EXPECT_STREQ(MeasurementSuffix(muPicas), " pi");
  EXPECT_STREQ(MeasurementSuffix(-1), " mm");
}

TEST(MeasureUnits, PercentsAndScreenResolution) {
  EXPECT_EQ(PercentOf(200, 150), 300);
  EXPECT_EQ(PercentOf(3, 50), 2);    // 1.5
  EXPECT_EQ(PercentOf(-3, 50), -2);
  // Scaling is relative to 96 dots per inch: 16 * 120 / 96 = 20. The last check relies on the
  // resolution found here leaving 16 unchanged, as 96 does.
  const int32_t saved = ScreenLogPixelsY;
  ScreenLogPixelsY = 120;
  EXPECT_EQ(ScaleToScreenDpi(16), 20);
  ScreenLogPixelsY = 144;
  EXPECT_EQ(ScaleToScreenDpi(16), 24);
  ScreenLogPixelsY = saved;
  EXPECT_EQ(ScaleToScreenDpi(16), 16);
}

}  // namespace
