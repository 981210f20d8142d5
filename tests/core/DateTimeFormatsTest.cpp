/*
 * Checks how a language's date and time pictures are chosen, overridden, listed and saved. A
 * record holds one override slot for each built-in picture, dates first and times after them, and
 * an empty slot means the built-in picture applies. TDateTimeFormatInfo makes records on demand,
 * and only those marked Modified reach the ini file and come back on loading.
 */
#include "core/DateTimeFormats.h"

#include <gtest/gtest.h>

#include "LocationsTestSupport.h"
#include "core/IniFile.h"
#include "platform/DateFormat.h"
#include "platform/Locale.h"

namespace {

// The user's language affects the default indexes, so each test runs with 1033 and the setting is
// cleared afterwards.
class DateTimeFormats : public testing::Test {
protected:
  void SetUp() override { SetUserDefaultLcid(1033); }
  void TearDown() override { SetUserDefaultLcid(0); }
};

TEST_F(DateTimeFormats, IndexesFallBackToTheKindsDefaults) {
  // The three numbers are last used, default time and default date. 30 is within the 31 French
  // pictures but names a time, so it is refused as a date; the unset last-used index then takes
  // the default date.
  const TLangDateTimeFormatInfo french(1036, "", -1, -1, 30);
  EXPECT_EQ(french.DefaultDate, 2) << "0, raised to 2: French is not the user's language";
  EXPECT_EQ(french.DefaultTime, 28);
  EXPECT_EQ(french.LastUsed, 2);
  EXPECT_EQ(french.Overrides.size(), 31u);
  const TLangDateTimeFormatInfo us(1033, "", 21, 5, 17);
  EXPECT_EQ(us.DefaultDate, 17);
  EXPECT_EQ(us.DefaultTime, 18) << "5 is a date picture";
  EXPECT_EQ(us.LastUsed, 21);
  const TLangDateTimeFormatInfo own(1033, "", -1, -1, -1);
  EXPECT_EQ(own.DefaultDate, 0) << "the user's own language keeps the locale pictures";
}

TEST_F(DateTimeFormats, OverridesAreCutOrPaddedToThePictureCount) {
  // Overrides arrive as one text split at line breaks. Of p0 to p39 only p0 to p21 fit the 22
  // pictures.
  std::string forty;
  for (int i = 0; i < 40; ++i) forty += "p" + std::to_string(i) + "\r\n";
  const TLangDateTimeFormatInfo us(1033, forty, -1, -1, -1);
  ASSERT_EQ(us.Overrides.size(), 22u);
  EXPECT_EQ(us.Overrides[21], "p21");
  EXPECT_EQ(us.Picture(21), "p21");
  const TLangDateTimeFormatInfo other(2057, "", -1, -1, -1);
  EXPECT_EQ(other.Overrides, std::vector<AnsiString>(22));
  EXPECT_EQ(other.Picture(3), "dd/MM/yy");
}

TEST_F(DateTimeFormats, FormatListsSelectKindsAndDropLookalikes) {
  TLangDateTimeFormatInfo uk(2057, "", -1, -1, -1);
  const TDateTimeFields now{2024, 3, 5, 14, 7, 9, 0};
  const auto dates = uk.GetFormatList(1, false, now);
  EXPECT_EQ(dates.size(), 16u) << "18 date pictures less the two locale ones";
  EXPECT_EQ(dates.front().second, 2);
  EXPECT_EQ(uk.GetFormatList(2, false, now).size(), 4u);
  // On 5 March 2024 both pictures print 05/03/24. Lookalikes are judged by their output, and the
  // later one is dropped: 16 entries become 15.
  uk.Overrides[4] = "dd'/'MM'/'yy";  // looks exactly like picture 3
  const auto unique = uk.GetFormatList(1, true, now);
  EXPECT_EQ(unique.size(), 15u);
  for (const auto& entry : unique) EXPECT_NE(entry.second, 4);
}

TEST_F(DateTimeFormats, OnlyModifiedRecordsAreSaved) {
  testsupport::TempDir dir;
  TDateTimeFormatInfo info;
  info.GetLangInfo(1036);  // made on demand: not saved
  TLangDateTimeFormatInfo& us = info.GetLangInfo(1033);
  // Editing an override does not mark the record; the caller sets Modified itself, or the change
  // would not be saved.
  us.Overrides[2] = "MMMM d";
  us.Modified = true;
  {
    // The inner scope destroys the writer before the file is read back.
    TIniFile ini(dir / "d.ini", TIniFile::WriteMode);
    info.SaveToStorage(ini);
  }
  // Two bars separate overrides, so four bars put "MMMM d" at index 2. The section is number 0
  // although the French record was made first: skipped records use up no number.
  EXPECT_EQ(testsupport::ReadFileBytes(dir / "d.ini"),
            "[DateTime\\0]\r\nLang=1033\r\nDefDateFmt=0\r\nDefTimeFmt=18\r\nLastDateFmt=0\r\nOverrides=||||MMMM d"
            "||||||||||||||||||||||||||||||||||||||\r\n");
  TIniFile ini(dir / "d.ini", TIniFile::ReadMode);
  TDateTimeFormatInfo loaded;
  loaded.LoadFromStorage(ini, info.ModifiedCount());
  ASSERT_EQ(loaded.Items.size(), 1u);
  EXPECT_EQ(loaded.GetLangInfo(1033).Picture(2), "MMMM d");
  EXPECT_TRUE(loaded.Items[0].Modified);
}

TEST_F(DateTimeFormats, AKeptRecordSurvivesLookupsOfOtherLanguages) {
  TDateTimeFormatInfo info;
  TLangDateTimeFormatInfo& french = info.GetLangInfo(1036);
  // The range 1025 to 1099 includes 1036, so 75 records result. Storage must not move existing
  // records as it grows, or the held reference would dangle.
  for (uint32_t lang = 1025; lang < 1100; ++lang) info.GetLangInfo(lang);
  french.LastUsed = 7;  // the reference still names the French record
  EXPECT_EQ(info.GetLangInfo(1036).LastUsed, 7);
  EXPECT_EQ(&info.GetLangInfo(1036), &french);
  EXPECT_EQ(info.Items.size(), 75u);
}

}  // namespace
