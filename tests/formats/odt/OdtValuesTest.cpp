/*
 * Checks how the ODT reader turns attribute text into lengths, measures, colours and numbering
 * codes, calling its parsing functions directly without loading a document.
 */
#include <gtest/gtest.h>

#include "formats/odt/OdtReader.h"

namespace {

TEST(OdtValues, LengthsInEveryUnit) {
  // Results are rounded: 10mm is 566.9 twips and gives 567. A bare number counts as twips, and so
  // does one whose unit is unknown; units are case-sensitive, so 12PT gives 12.
  struct TCase {
    const char16_t* Text;
    int32_t Twips;
  } cases[] = {
      {u"12pt", 240},  {u"1in", 1440},  {u"2.54cm", 1440}, {u"0.5in", 720}, {u"-0.25in", -360},
      {u"abc", 0},     {u"", 0},        {u"10mm", 567},    {u"1pc", 240},   {u"96px", 1440},
      {u"15", 15},     {u"1.5", 2},     {u"12PT", 12},     {u"0.7874in", 1138}, {u"1e999in", 1},
  };
  for (const TCase& c : cases) EXPECT_EQ(OdtReader::LengthToTwips(c.Text), c.Twips) << static_cast<int>(c.Text[0]);
}

TEST(OdtValues, MeasuresColoursAndNumberFormats) {
  EXPECT_EQ(OdtReader::ParseMeasure(u"115%").Unit, ouPercent);
  EXPECT_DOUBLE_EQ(OdtReader::ParseMeasure(u"115%").Number, 115);
  EXPECT_EQ(OdtReader::ParseMeasure(u"3em").Unit, ouNone);
  EXPECT_EQ(OdtReader::ParseColor(u"#FF0000"), 0x0000FFu);  // red in the low byte
  EXPECT_EQ(OdtReader::ParseColor(u"#0000ff"), 0xFF0000u);
  EXPECT_EQ(OdtReader::ParseColor(u"transparent"), kAutoColor);
  // Missing digits count as leading zeros: 0x000012 is blue, the high byte.
  EXPECT_EQ(OdtReader::ParseColor(u"#12"), 0x120000u);
  EXPECT_EQ(OdtReader::ParseColor(u"#GG0000"), kAutoColor);
  const std::pair<const char16_t*, int> formats[] = {{u"a", 1}, {u"A", 2}, {u"i", 3}, {u"I", 4}, {u"1", 0}, {u"", 0}};
  for (const auto& [text, code] : formats) EXPECT_EQ(OdtReader::NumFormatCode(text), code);
}

}  // namespace
