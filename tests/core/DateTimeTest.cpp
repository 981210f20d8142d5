/*
 * Checks date-time values that count days from 30 December 1899, with the time of day as the
 * fraction. Encoding and decoding come first, then ISO 8601 text, clock moments and the two
 * integer-like counts built on the same values. Results that involve UTC depend on the process's
 * time zone, so those tests hold a TimeZone object for their whole length.
 */
#include "core/DateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Runs a test under a POSIX time-zone rule (no zone database needed) and restores the old one.
class TimeZone {
public:
  explicit TimeZone(const char* rule) {
    // The old value is copied into a string because the pointer from getenv may become invalid
    // once setenv runs. FHad keeps "not set" apart from "set to empty", which the destructor
    // restores differently.
    if (const char* old = std::getenv("TZ")) FOld = old, FHad = true;
    setenv("TZ", rule, 1);
    // The C library reads TZ again here; without this call local-time conversions could go on
    // using the former zone.
    tzset();
  }
  ~TimeZone() {
    if (FHad)
      setenv("TZ", FOld.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

private:
  std::string FOld;
  bool FHad = false;
};

// Builds a value as whole days plus a day fraction. Parts that do not form a valid date or time
// fail the calling test.
TDateTime At(int y, int m, int d, int h = 0, int n = 0, int s = 0, int ms = 0) {
  TDateTime date = 0, time = 0;
  EXPECT_TRUE(TryEncodeDate(y, m, d, date));
  EXPECT_TRUE(TryEncodeTime(h, n, s, ms, time));
  return date + time;
}

TEST(DateTime, EncodeAndDecodeAroundTheZeroDate) {
  EXPECT_EQ(At(1899, 12, 30), 0.0);
  EXPECT_EQ(At(1900, 1, 1), 2.0);
  EXPECT_EQ(At(2000, 1, 1), 36526.0);
  int y, m, d, h, n, s, ms;
  DecodeDate(At(2024, 2, 29, 23, 59, 59, 999), y, m, d);
  DecodeTime(At(2024, 2, 29, 23, 59, 59, 999), h, n, s, ms);
  EXPECT_EQ((std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d)), "2024-2-29");
  // The parts are packed into one number, 23 59 59 999, so a single comparison shows that the last
  // millisecond of a day does not round up to midnight.
  EXPECT_EQ(h * 10000000 + n * 100000 + s * 1000 + ms, 235959999);
  // A refused date or time must leave the output as it was, hence the marker value 7.
  TDateTime unused = 7;
  EXPECT_FALSE(TryEncodeDate(2023, 2, 29, unused));
  EXPECT_FALSE(TryEncodeDate(2010, 13, 5, unused));
  EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, unused));
  EXPECT_EQ(unused, 7);
}

TEST(DateTime, Iso8601InUniversalTime) {
  TimeZone utc("UTC0");
  EXPECT_EQ(DateTimeToIso8601(At(2010, 3, 5, 9, 7, 3)), "2010-03-05T09:07:03Z");
  // Separators are optional as long as the digits are complete, and a fraction of a second is
  // accepted on reading but not written back.
  for (const char* text : {"2010-03-05T09:07:03Z", "20100305T090703Z", "2010-03-05T09:07:03.250Z"}) {
    TDateTime value = 0;
    ASSERT_TRUE(Iso8601ToDateTime(text, value)) << text;
    EXPECT_EQ(DateTimeToIso8601(value), "2010-03-05T09:07:03Z") << text;
  }
}

TEST(DateTime, Iso8601ConvertsLocalTimeToUniversalAndBack) {
  // The rule sets UTC-5, with summer time from the second Sunday in March to the first Sunday in
  // November.
  TimeZone newYork("EST5EDT,M3.2.0,M11.1.0");
  const struct {
    TDateTime Local;
    const char* Text;
  } cases[] = {
      {At(2010, 3, 5, 9, 7, 3), "2010-03-05T14:07:03Z"},     // winter, UTC-5
      {At(2010, 7, 1, 22, 30, 0), "2010-07-02T02:30:00Z"},   // summer, UTC-4, next day in UTC
      {At(2000, 1, 1, 0, 0, 0), "2000-01-01T05:00:00Z"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DateTimeToIso8601(c.Local), c.Text);
    TDateTime back = 0;
    ASSERT_TRUE(Iso8601ToDateTime(c.Text, back));
    // The tolerance is in days, so 1e-9 is roughly 0.09 milliseconds; it absorbs the rounding of
    // day fractions.
    EXPECT_NEAR(back, c.Local, 1e-9) << c.Text;
  }
  // Without a zone designator the text is local time already.
  TDateTime local = 0;
  ASSERT_TRUE(Iso8601ToDateTime("2010-03-05T09:07:03", local));
  EXPECT_NEAR(local, At(2010, 3, 5, 9, 7, 3), 1e-9);
}

TEST(DateTime, ClockMomentsBecomeLocalTimeInTheZoneInForce) {
  TimeZone newYork("EST5EDT,M3.2.0,M11.1.0");
  const struct {
    std::time_t Moment;
    TDateTime Local;
  } cases[] = {
      {1267801623, At(2010, 3, 5, 10, 7, 3)},    // 2010-03-05 15:07:03 UTC, winter
      {1278037800, At(2010, 7, 1, 22, 30, 0)},   // 2010-07-02 02:30:00 UTC, summer, the day before
      {951782400, At(2000, 2, 28, 19, 0, 0)},    // 2000-02-29 00:00:00 UTC, a leap day
  };
  for (const auto& c : cases) EXPECT_NEAR(LocalDateTimeOf(c.Moment), c.Local, 1e-9) << c.Moment;
  // Beyond the year 9999 there is no date-time value.
  EXPECT_EQ(LocalDateTimeOf(static_cast<std::time_t>(300000000000LL)), 0);
}

TEST(DateTime, Iso8601RejectsMalformedText) {
  // The list includes a letter O in the year and a leading plus sign, which a lenient number
  // parser might let through.
  for (const char* text : {"2010-13-05T09:07:03", "2010-03-05", "2010-03-5T09:07:03", "2010-03-05T9:07:03",
                           "2010-03-05T25:00:00", "2010-02-30T00:00:00", "201O-03-05T09:07:03", "", "T",
                           "2010-03-05T09:07:03ZZ", "+010-03-05T09:07:03"}) {
    TDateTime value = 42;
    EXPECT_FALSE(Iso8601ToDateTime(text, value)) << text;
    EXPECT_EQ(value, 42) << text;
  }
}

// The number is year * 365 + month * 31 + day, without the time. From 30 April to 1 May it goes
// from 154 to 156 within the year, a step of 2, so differences are not true day counts.
TEST(DateTime, DayNumbersCountEveryMonthAs31Days) {
  EXPECT_EQ(DateToDayNumber(At(2010, 2, 1)), DateToDayNumber(At(2010, 1, 31)) + 1);
  EXPECT_EQ(DateToDayNumber(At(2010, 5, 1)), DateToDayNumber(At(2010, 4, 30)) + 2);
  EXPECT_EQ(DateToDayNumber(At(2010, 3, 5, 23, 59)), 2010 * 365 + 3 * 31 + 5);
}

TEST(DateTime, SecondsCountFromTheFirstDayOfYearOne) {
  // The first day counts as day 1, not 0, which gives 86400 rather than nothing. Milliseconds are
  // cut off, not rounded: 1.999 seconds count as 1.
  EXPECT_EQ(DateTimeToSeconds(At(1, 1, 1)), 86400.0);
  EXPECT_EQ(DateTimeToSeconds(At(1899, 12, 30)), 693594.0 * 86400);
  EXPECT_EQ(DateTimeToSeconds(At(1899, 12, 30, 0, 0, 1, 999)), 693594.0 * 86400 + 1);
  EXPECT_EQ(DateTimeToSeconds(At(2010, 3, 5, 9, 7, 3)) - DateTimeToSeconds(At(2010, 3, 4, 9, 7, 3)), 86400.0);
}

}  // namespace
