#include "core/DateTimeText.h"

#include <gtest/gtest.h>

#include "platform/Locale.h"

namespace {

TDateTime EncodeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  TDateTime date = 0, time = 0;
  EXPECT_TRUE(TryEncodeDate(year, month, day, date));
  EXPECT_TRUE(TryEncodeTime(hour, minute, second, 0, time));
  return date + time;
}

TEST(DateTimeText, ExpandReplacesTokensOutsideQuotes) {
  // English (United States): short date M/d/yy, long date dddd, MMMM d, yyyy, time h:mm:ss tt.
  const std::pair<AnsiString, AnsiString> cases[] = {
      {"ddddd", "M/d/yy"},
      {"dddddd", "dddd, MMMM d, yyyy"},
      {"ddddd ttttt", "M/d/yy h:mm:ss tt"},
      {"dd/MM HH:mm", "dd/MM HH:mm"},
      {"'ddddd' ddddd", "'ddddd' M/d/yy"},
      {"dddd", "dddd"},
      {"ddddddd", "ddddddd"},
      {"'unclosed ddddd", "'unclosed ddddd"},
      {"", ""},
  };
  for (const auto& [format, result] : cases) {
    AnsiString out = "junk";
    ExpandDateTimeFormat(format, out);
    EXPECT_EQ(out, result) << format;
  }
  AnsiString field;
  ExpandDateTimeFormat("ttttt tt", field, true);
  EXPECT_EQ(field, "h:mm:ss am/pm tt");  // only inserted pictures are changed
}

TEST(DateTimeText, SplitCutsTheTimeRun) {
  const struct {
    AnsiString Format, Date, Time;
  } cases[] = {
      {"M/d/yy h:mm:ss tt", "M/d/yy '%s'", "h:mm:ss tt"},
      {"HH:mm dd.MM.yyyy", "'%s'dd.MM.yyyy", "HH:mm "},
      {"dddd, MMMM d", "dddd, MMMM d", ""},
      {"'at' d", "'at' d", ""},  // letters inside quotes do not start a time
      {"d 'h' H.mm", "d 'h' '%s'", "H.mm"},
  };
  for (const auto& c : cases) {
    AnsiString date = "x", time = "x";
    SplitDateTimeFormat(c.Format, date, time);
    EXPECT_EQ(date, c.Date) << c.Format;
    EXPECT_EQ(time, c.Time) << c.Format;
  }
}

TEST(DateTimeText, FrenchDayNumbers) {
  EXPECT_EQ(MarkFrenchDayNumber("d MMMM yyyy"), "'~d' MMMM yyyy");
  EXPECT_EQ(MarkFrenchDayNumber("dd/MM dddd d"), "dd/MM dddd '~d'");
  EXPECT_EQ(MarkFrenchDayNumber("d"), "'~d'");
  EXPECT_EQ(InsertFrenchDayNumber("~d mars", 1), "1er mars");
  EXPECT_EQ(InsertFrenchDayNumber("~d mars ~", 2), "2 mars ~");
  // The French date of the first and second of March.
  EXPECT_EQ(FormatDateTimeLocale("d MMMM yyyy", 1036, EncodeDateTime(2008, 3, 1)), "1er mars 2008");
  EXPECT_EQ(FormatDateTimeLocale("d MMMM yyyy", 1036, EncodeDateTime(2008, 3, 2)), "2 mars 2008");
  EXPECT_EQ(FormatDateTimeLocale("dd MMMM", 1036, EncodeDateTime(2008, 3, 1)), "01 mars");
  // Canadian French too; English never.
  EXPECT_EQ(FormatDateTimeLocale("d MMMM", 3084, EncodeDateTime(2008, 3, 1)), "1er mars");
  EXPECT_EQ(FormatDateTimeLocale("d MMMM", 1033, EncodeDateTime(2008, 3, 1)), "1 March");
  // The user's default locale when it is French.
  SetUserDefaultLcid(1036);
  EXPECT_EQ(FormatDateTimeLocale("d MMMM", kLocaleUserDefault, EncodeDateTime(2008, 3, 1)), "1er mars");
  SetUserDefaultLcid(kLcidEnglishUS);
}

TEST(DateTimeText, LocalePicturesAndTimes) {
  const TDateTime when = EncodeDateTime(2008, 3, 1, 14, 5, 9);
  EXPECT_EQ(ShortDateText(when), "3/1/08");
  EXPECT_EQ(ShortDateTimeText(when), "3/1/08 2:05:09 PM");
  EXPECT_EQ(ShortDateTimeText(EncodeDateTime(2008, 3, 1, 9)), "3/1/08 9:00:00 AM");
  EXPECT_EQ(FormatDateTimeLocale("", 1033, when), "3/1/08");
  EXPECT_EQ(FormatDateTimeLocale("dddd HH:mm", 1031, when), "Samstag 14:05");
  EXPECT_EQ(FormatDateTimeLocale("HH:mm", 1033, when), "14:05");
  // A locale the system does not know formats under the user's default.
  EXPECT_EQ(FormatDateTimeLocale("MMMM d", 9999, when), "March 1");
  // The Russian month in Windows-1251, in the form used with a day number.
  EXPECT_EQ(FormatDateTimeLocale("d MMMM", 1049, when), "1 \xEC\xE0\xF0\xF2\xE0");
  // Serial numbers outside the calendar give no text.
  EXPECT_EQ(FormatDateTimeLocale("d", 1033, 1e300), "");
}

TEST(DateTimeText, LocaleText) {
  AnsiString text = "keep";
  EXPECT_TRUE(GetLocaleText(1036, kLocaleSMonthName1 + 7, text));
  EXPECT_EQ(text, "ao\xFBt");
  EXPECT_TRUE(GetLocaleText(1049, kLocaleSMonthName1, text));
  EXPECT_EQ(text, "\xFF\xED\xE2\xE0\xF0\xFC");
  text = "keep";
  EXPECT_FALSE(GetLocaleText(9999, kLocaleSMonthName1, text));
  EXPECT_EQ(text, "keep");
}

}  // namespace
