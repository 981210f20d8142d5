// The values the Word reader and writer share: the packed date-time both ways, the page-number
// format maps and the section defaults.
#include <gtest/gtest.h>

#include "formats/doc/WordDateTime.h"

namespace {

// A TDateTime is a day number plus a fraction of a day, so the two parts are added. Only real
// dates may be passed, as a failed encoding fails the test.
TDateTime Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  TDateTime date = 0, time = 0;
  EXPECT_TRUE(TryEncodeDate(year, month, day, date));
  EXPECT_TRUE(TryEncodeTime(hour, minute, second, 0, time));
  return date + time;
}

// Packs without checking, so the tests can build impossible dates. The bad values still fit their
// fields: month 13 in 4 bits, hour 24 in 5, minute 60 in 6, so none spills into its neighbour.
uint32_t Dttm(int year, int month, int day, int hour, int minute) {
  return (static_cast<uint32_t>(year - 1900) << 20) | (static_cast<uint32_t>(month) << 16) |
         (static_cast<uint32_t>(day) << 11) | (static_cast<uint32_t>(hour) << 6) | static_cast<uint32_t>(minute);
}

TEST(WordDateTime, NoDateIsZeroBothWays) {
  EXPECT_EQ(WordDttmToDateTime(0), 0);
  // The second argument stands in for a bad date only; zero means no date and ignores it.
  EXPECT_EQ(WordDttmToDateTime(0, Date(2020, 1, 1)), 0);
  EXPECT_EQ(DateTimeToWordDttm(0), 0u);
}

TEST(WordDateTime, ADateWritesPackedAndReadsBackWithoutSeconds) {
  const uint32_t dttm = DateTimeToWordDttm(Date(2005, 3, 14, 9, 26, 41));
  // The 41 seconds are dropped, not rounded up: the minute stays 26.
  EXPECT_EQ(dttm, (105u << 20) + (3u << 16) + (14u << 11) + (9u << 6) + 26u);
  EXPECT_DOUBLE_EQ(WordDttmToDateTime(dttm), Date(2005, 3, 14, 9, 26, 0));
  // The weekday bits are ignored when reading.
  EXPECT_DOUBLE_EQ(WordDttmToDateTime(dttm | (1u << 29)), Date(2005, 3, 14, 9, 26, 0));
}

TEST(WordDateTime, AnInvalidDateReadsAsTheMomentOfReading) {
  // A fixed moment passed as the clock, so the result can be compared exactly.
  const TDateTime clock = Date(2026, 12, 16, 1, 30);
  const struct {
    const char* name;
    uint32_t dttm;
  } cases[] = {
      {"month 13", Dttm(2005, 13, 1, 0, 0)},
      {"month 0", Dttm(2005, 0, 1, 0, 0)},
      {"31 February", Dttm(2005, 2, 31, 0, 0)},
      {"day 0", Dttm(2005, 1, 0, 0, 0)},
      {"hour 24", Dttm(2005, 1, 1, 24, 0)},
      {"minute 60", Dttm(2005, 1, 1, 0, 60)},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(WordDttmToDateTime(c.dttm, clock), clock) << c.name;
  // 29 February of a leap year is a date.
  EXPECT_DOUBLE_EQ(WordDttmToDateTime(Dttm(2004, 2, 29, 0, 0), clock), Date(2004, 2, 29));
}

TEST(WordDateTime, AYearTheNineBitsCannotHoldWritesNoDate) {
  const struct {
    int year;
    bool written;
  } cases[] = {{1899, false}, {1900, true}, {2411, true}, {2412, false}, {3000, false}};
  // The year is stored less 1900 in nine bits, 0 to 511, which gives 1900 to 2411. For 2412 the
  // value would be 512 and reach bit 29, among the weekday bits.
  for (const auto& c : cases) {
    const uint32_t dttm = DateTimeToWordDttm(Date(c.year, 6, 1, 12, 0));
    if (!c.written) {
      EXPECT_EQ(dttm, 0u) << c.year;
      continue;
    }
    EXPECT_EQ(dttm >> 29, 0u) << c.year << ": the weekday bits stay clear";
    EXPECT_DOUBLE_EQ(WordDttmToDateTime(dttm), Date(c.year, 6, 1, 12, 0)) << c.year;
  }
}

TEST(WordDateTime, PageNumberFormatsMapBothWays) {
  const struct {
    int32_t nfc;
    // The two numberings run in opposite order after 0: 1 pairs with 4 and 2 with 3, so a plain
    // copy would fail.
    uint8_t format;
  } pairs[] = {{0, 0}, {1, 4}, {2, 3}, {3, 2}, {4, 1}};
  for (const auto& p : pairs) {
    EXPECT_EQ(PageNumberFormatFromNfc(p.nfc), p.format) << p.nfc;
    EXPECT_EQ(NfcFromPageNumberFormat(p.format), p.nfc) << int(p.format);
  }
  // Ordinal, Far-East and other codes read as decimal page numbers.
  for (const int32_t nfc : {5, 6, 22, 23, 255, -1}) EXPECT_EQ(PageNumberFormatFromNfc(nfc), 0) << nfc;
  // A format outside the table falls back to 0 in this direction too.
  EXPECT_EQ(NfcFromPageNumberFormat(9), 0);
}

TEST(WordDateTime, SectionDefaultsAreFilledAtStartUp) {
  FillWordSectionDefaults();
  // Stops here if the table is not filled, as the values below would then mean nothing.
  ASSERT_TRUE(WordSectionDefaultsFilled());
  EXPECT_EQ(WordSectionDefaults[wsOrientation], 1);
  EXPECT_EQ(WordSectionDefaults[wsPageWidth], 12240);
  EXPECT_EQ(WordSectionDefaults[wsPageHeight], 15840);
  EXPECT_EQ(WordSectionDefaults[wsLeftMargin], 1800);
  EXPECT_EQ(WordSectionDefaults[wsTopMargin], 1440);
  EXPECT_EQ(WordSectionDefaults[wsBreakKind], 2);
  EXPECT_EQ(WordSectionDefaults[wsColumnSpacing], 720);
  EXPECT_EQ(WordSectionDefaults[wsFirstPageNumber], 1);
  // Relies on the slots from wsFootnotePosition to wsEndnoteRestart being consecutive. They hold
  // the unset mark, not a default value.
  for (int slot = wsFootnotePosition; slot <= wsEndnoteRestart; ++slot) EXPECT_EQ(WordSectionDefaults[slot], kWordUnset);
  EXPECT_EQ(WordSectionDefaults[wsEndnotesAtSectionEnd], 1);
}

}  // namespace
