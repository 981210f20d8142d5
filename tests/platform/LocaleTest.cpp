/*
 * Checks the locale layer that gives Windows locale ids their Windows behaviour on top of ICU: id
 * mapping, locale texts, date and time pictures, string comparison, sort keys and case mapping.
 * The user's default locale is state shared by the whole process, so the fixture sets it before a
 * test and clears it afterwards. The suites are aliases of that one fixture, which gives them
 * separate names with the same setup. Expected texts come from ICU's locale data, so a change in
 * that data can change the results here.
 */
#include "platform/Locale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/CaseMap.h"
#include "platform/Collation.h"
#include "platform/DateFormat.h"

namespace {

// Every test here runs with a fixed user locale, whatever the machine's environment says.
class LocaleFixture : public ::testing::Test {
protected:
  // Several tests switch the default to German halfway through, so it has to be set afresh for
  // each test and not once for the suite.
  void SetUp() override { SetUserDefaultLcid(kLcidEnglishUS); }
  // Zero removes the fixed locale, and the default then comes from the environment again.
  void TearDown() override { SetUserDefaultLcid(0); }
};

using LocaleIds = LocaleFixture;

TEST_F(LocaleIds, LcidsMapToIcuLocalesAndBack) {
  const struct {
    uint32_t Lcid;
    const char* Icu;
  } cases[] = {{1033, "en_US"}, {2057, "en_GB"}, {1031, "de_DE"}, {1036, "fr_FR"}, {3084, "fr_CA"},
               {1049, "ru_RU"}, {3082, "es_ES"}, {1034, "es_ES@collation=traditional"},
               {2052, "zh_CN"}, {1068, "az_Latn_AZ"}, {3098, "sr_Cyrl_CS"}, {1041, "ja_JP"}};
  // The mapping has to be reversible. Ids 3082 and 1034 are both Spanish of Spain, and only the
  // collation keyword keeps them apart on the way back.
  for (const auto& c : cases) {
    EXPECT_EQ(LcidToIcuLocale(c.Lcid), c.Icu) << c.Lcid;
    EXPECT_EQ(IcuLocaleToLcid(c.Icu), c.Lcid) << c.Icu;
  }
  EXPECT_EQ(LcidToIcuLocale(9999), "");
  EXPECT_FALSE(IsKnownLcid(9999));
  EXPECT_EQ(IcuLocaleToLcid(""), 0u);
}

TEST_F(LocaleIds, PseudoLocalesMeanTheUserDefault) {
  // Ids below 1024 carry no region, so 0, 7 and 1023 resolve to the user's locale just as the two
  // named constants do.
  for (uint32_t id : {0u, 7u, 1023u, kLocaleUserDefault, kLocaleSystemDefault}) EXPECT_EQ(ResolveLcid(id), 1033u) << id;
  EXPECT_EQ(ResolveLcid(1036), 1036u);
  SetUserDefaultLcid(1031);
  EXPECT_EQ(UserDefaultLcid(), 1031u);
  EXPECT_EQ(LcidToIcuLocale(kLocaleUserDefault), "de_DE");
  SetUserDefaultLcid(0);
  // Whatever the environment says, the user's locale is one Windows knows.
  EXPECT_TRUE(IsKnownLcid(UserDefaultLcid()));
  // An id of 1024 or more names a real locale, so the default can never be one of the pseudo ids
  // that would have to be resolved again.
  EXPECT_GE(UserDefaultLcid(), 1024u);
}

TEST_F(LocaleIds, AnsiCodePages) {
  const std::pair<uint32_t, int> cases[] = {
      {1033, 1252}, {1036, 1252}, {1031, 1252}, {1045, 1250}, {1029, 1250}, {1049, 1251}, {1058, 1251},
      {1032, 1253}, {1055, 1254}, {1037, 1255}, {1025, 1256}, {1061, 1257}, {1066, 1258}, {1054, 874},
      {1041, 932},  {2052, 936},  {1042, 949},  {1028, 950},  {3076, 950},  {4100, 936},  {2074, 1250},
      {3098, 1251}, {1068, 1254}, {2092, 1251}, {1091, 1254}, {2115, 1251}, {1081, 0},    {1079, 0},
      {1067, 0},    {9999, 0}};
  // Script decides as well as language: Serbian is 1250 in Latin letters (2074) and 1251 in
  // Cyrillic (3098). Zero stands both for languages that have no ANSI code page, such as Hindi
  // (1081), and for unknown ids.
  for (auto [lcid, cp] : cases) EXPECT_EQ(LcidAnsiCodePage(lcid), cp) << lcid;
  EXPECT_EQ(LcidAnsiCodePage(kLocaleUserDefault), 1252);
}

using LocaleValues = LocaleFixture;

TEST_F(LocaleValues, NamesSeparatorsAndDesignators) {
  std::u16string s;
  ASSERT_TRUE(GetLocaleInfoText(1033, kLocaleSLanguage, s));
  EXPECT_EQ(s, u"English (United States)");
  ASSERT_TRUE(GetLocaleInfoText(1036, kLocaleSEnglishLanguage, s));
  EXPECT_EQ(s, u"French");
  ASSERT_TRUE(GetLocaleInfoText(1031, kLocaleSNativeLangName, s));
  EXPECT_EQ(s, u"Deutsch");
  ASSERT_TRUE(GetLocaleInfoText(1031, kLocaleSIso3166CtryName, s));
  EXPECT_EQ(s, u"DE");
  ASSERT_TRUE(GetLocaleInfoText(1031, kLocaleSDecimal, s));
  EXPECT_EQ(s, u",");
  ASSERT_TRUE(GetLocaleInfoText(1033, kLocaleSDecimal, s));
  EXPECT_EQ(s, u".");
  ASSERT_TRUE(GetLocaleInfoText(1031, kLocaleSDate, s));
  EXPECT_EQ(s, u".");
  ASSERT_TRUE(GetLocaleInfoText(1033, kLocaleSDate, s));
  EXPECT_EQ(s, u"/");
  ASSERT_TRUE(GetLocaleInfoText(1033, kLocaleSTime, s));
  EXPECT_EQ(s, u":");
  ASSERT_TRUE(GetLocaleInfoText(1033, kLocaleS1159, s));
  EXPECT_EQ(s, u"AM");
  ASSERT_TRUE(GetLocaleInfoText(1033, kLocaleS2359, s));
  EXPECT_EQ(s, u"PM");
  ASSERT_TRUE(GetLocaleInfoText(1033, kLocaleSDayName1, s));
  EXPECT_EQ(s, u"Monday");
  // Day names count from Monday, so an offset of 6 is Sunday. Month names count from January, so
  // an offset of 2 is March.
  ASSERT_TRUE(GetLocaleInfoText(1033, kLocaleSDayName1 + 6, s));
  EXPECT_EQ(s, u"Sunday");
  ASSERT_TRUE(GetLocaleInfoText(1036, kLocaleSMonthName1 + 2, s));
  EXPECT_EQ(s, u"mars");
  // Numeric values are also returned as text, here the code page in decimal digits.
  ASSERT_TRUE(GetLocaleInfoText(1049, kLocaleIDefaultAnsiCodePage, s));
  EXPECT_EQ(s, u"1251");
  ASSERT_TRUE(GetLocaleInfoText(1033, kLocaleSTimeFormat, s));
  EXPECT_EQ(s, u"h:mm:ss tt");
  ASSERT_TRUE(GetLocaleInfoText(1033, kLocaleSLongDate, s));
  EXPECT_EQ(s, u"dddd, MMMM d, yyyy");
  // Unknown locales and kinds leave the output alone.
  s = u"keep";
  EXPECT_FALSE(GetLocaleInfoText(9999, kLocaleSLanguage, s));
  EXPECT_FALSE(GetLocaleInfoText(1033, 0x7777, s));
  EXPECT_EQ(s, u"keep");
  // The failed calls above must not disturb the default either, which is still US English.
  EXPECT_EQ(UserDecimalSeparator(), u'.');
  SetUserDefaultLcid(1031);
  EXPECT_EQ(UserDecimalSeparator(), u',');
  // The separator is kept between calls, and follows each change of the locale.
  EXPECT_EQ(UserDecimalSeparator(), u',');
  SetUserDefaultLcid(1033);
  EXPECT_EQ(UserDecimalSeparator(), u'.');
  SetUserDefaultLcid(1031);
  EXPECT_EQ(UserDecimalSeparator(), u',');
}

// No fixture is needed, because the conversion takes only a pattern and no locale.
TEST(DatePictures, IcuPatternsBecomeWindowsPictures) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"M/d/yy", u"M/d/yy"},
      {u"EEEE, MMMM d, y", u"dddd, MMMM d, yyyy"},
      {u"dd.MM.y", u"dd.MM.yyyy"},
      {u"EEEE d 'de' MMMM 'de' y", u"dddd d 'de' MMMM 'de' yyyy"},
      {u"d MMMM y 'г'.", u"d MMMM yyyy 'г'."},
      {u"h:mm:ss a zzzz", u"h:mm:ss tt"},
      {u"zzzz HH:mm:ss", u"HH:mm:ss"},
      {u"LLL ccc", u"MMM ddd"},
      {u"h 'o''clock' a", u"h 'o''clock' tt"},
  };
  // A lone y has to become yyyy, since in a Windows picture y means the year without its century.
  // Time zone letters are dropped together with the space beside them, stand-alone forms (LLL,
  // ccc) become ordinary ones, and quoted text passes through with its doubled apostrophes.
  for (const auto& [icu, windows] : cases) EXPECT_EQ(IcuPatternToWindowsPicture(icu), windows);
}

using DateFormatting = LocaleFixture;

TEST_F(DateFormatting, WindowsPicturesFormatThroughIcu) {
  // Day, month, minute and second have one digit, so padding shows up in the results, and hour 14
  // tells the 12-hour letters from the 24-hour ones.
  const TDateTimeFields when{2008, 3, 1, 14, 5, 9, 0};
  const struct {
    uint32_t Lcid;
    std::u16string Picture;
    std::u16string Text;
  } dates[] = {
      {1033, u"d/M/yy", u"1/3/08"},
      {1033, u"dd.MM.yyyy", u"01.03.2008"},
      {1033, u"dddd, MMMM d, yyyy", u"Saturday, March 1, 2008"},
      {1033, u"ddd MMM", u"Sat Mar"},
      {1033, u"y", u"8"},
      {1033, u"'day' d 'of' MMMM", u"day 1 of March"},
      {1033, u"'it''s' d", u"it's 1"},
      {1033, u"d hh:mm", u"1 hh:mm"},  // time letters are text in a date picture
      {1036, u"d MMMM yyyy", u"1 mars 2008"},
      {1031, u"dddd, d. MMMM yyyy", u"Samstag, 1. März 2008"},
      // A month name without a day number takes its stand-alone form.
      {1049, u"d MMMM", u"1 марта"},
      {1049, u"MMMM yyyy", u"март 2008"},
  };
  // The lone y gives 8 for 2008, without even a leading zero, while yy gives 08.
  for (const auto& c : dates) {
    std::u16string out;
    ASSERT_TRUE(FormatDateLocale(c.Lcid, c.Picture, when, out)) << c.Lcid;
    EXPECT_EQ(out, c.Text) << c.Lcid;
  }
  const struct {
    std::u16string Picture;
    std::u16string Text;
  } times[] = {
      {u"h:mm:ss tt", u"2:05:09 PM"}, {u"HH:mm", u"14:05"}, {u"hh 't' t", u"02 t P"}, {u"H:m:s", u"14:5:9"},
      {u"dd H", u"dd 14"},
  };
  // In "hh 't' t" the quoted t is copied and the bare one becomes the first letter of PM, giving
  // "02 t P". Date letters are plain text in a time picture, so "dd H" gives "dd 14".
  for (const auto& c : times) {
    std::u16string out;
    ASSERT_TRUE(FormatTimeLocale(1033, c.Picture, when, out));
    EXPECT_EQ(out, c.Text);
  }
}

TEST_F(DateFormatting, RefusesUnknownLocalesAndImpossibleDates) {
  std::u16string out = u"keep";
  // One output string serves the three refused calls, so the check after them proves that none of
  // them wrote to it.
  EXPECT_FALSE(FormatDateLocale(9999, u"d", TDateTimeFields{2008, 3, 1}, out));
  EXPECT_FALSE(FormatDateLocale(1033, u"d", TDateTimeFields{2007, 2, 29}, out));
  EXPECT_FALSE(FormatTimeLocale(1033, u"H", TDateTimeFields{2008, 3, 1, 24}, out));
  EXPECT_EQ(out, u"keep");
  // Old dates stay in the Gregorian calendar.
  EXPECT_FALSE(FormatDateLocale(1033, u"yyyy-MM-dd", TDateTimeFields{1500, 2, 29}, out));
  ASSERT_TRUE(FormatDateLocale(1033, u"yyyy-MM-dd", TDateTimeFields{1500, 3, 1}, out));
  EXPECT_EQ(out, u"1500-03-01");
}

using Collation = LocaleFixture;

// Sorts a copy of the words with the locale's comparison. The sort is stable, so words that
// compare equal would keep the order they were given in.
std::vector<std::u16string> Sorted(uint32_t lcid, std::vector<std::u16string> words, unsigned flags) {
  std::stable_sort(words.begin(), words.end(), [&](const std::u16string& a, const std::u16string& b) {
    return CompareStringLocale(lcid, a, b, flags) < 0;
  });
  return words;
}

TEST_F(Collation, WordListsSortByLanguage) {
  // Case only breaks ties: apple comes just before Apple, yet both stay ahead of banana. Ordering
  // by code unit would put the capitals first.
  EXPECT_EQ(Sorted(1033, {u"banana", u"Apple", u"cherry", u"apple", u"Banana"}, kCompareStringSort),
            (std::vector<std::u16string>{u"apple", u"Apple", u"banana", u"Banana", u"cherry"}));
  // An umlaut counts as its base letter first, so Bär sorts like Bar, ahead of Baum because r
  // precedes u.
  EXPECT_EQ(Sorted(1031, {u"Zucker", u"Äpfel", u"Apfel", u"Bär", u"Baum"}, kCompareStringSort),
            (std::vector<std::u16string>{u"Apfel", u"Äpfel", u"Bär", u"Baum", u"Zucker"}));
  // Ё sorts together with е here, so the second letters decide and ж precedes л. As a separate
  // letter after е it would put Ёж behind ель.
  EXPECT_EQ(Sorted(1049, {u"яблоко", u"Ёж", u"ель", u"арбуз", u"жук"}, kCompareStringSort),
            (std::vector<std::u16string>{u"арбуз", u"Ёж", u"ель", u"жук", u"яблоко"}));
  // Swedish puts a-diaeresis after z, German does not.
  EXPECT_LT(CompareStringLocale(1031, u"är", u"zu", 0), 0);
  EXPECT_GT(CompareStringLocale(1053, u"är", u"zu", 0), 0);
  // Traditional Spanish sorts "ch" as one letter after "c".
  EXPECT_GT(CompareStringLocale(1034, u"chico", u"cosa", 0), 0);
  EXPECT_LT(CompareStringLocale(3082, u"chico", u"cosa", 0), 0);
}

TEST_F(Collation, CaseAccentsAndWordSort) {
  EXPECT_EQ(CompareStringLocale(1033, u"Hello", u"hello", kCompareIgnoreCase), 0);
  EXPECT_NE(CompareStringLocale(1033, u"Hello", u"hello", 0), 0);
  // Each flag lifts one kind of difference only: accents still count when case is ignored, and
  // case still counts when accents are. Both flags are needed to make Résumé equal to resume.
  EXPECT_NE(CompareStringLocale(1033, u"résumé", u"resume", kCompareIgnoreCase), 0);
  EXPECT_EQ(CompareStringLocale(1033, u"Résumé", u"resume", kCompareIgnoreCase | kCompareIgnoreNonSpace), 0);
  EXPECT_NE(CompareStringLocale(1033, u"Résumé", u"resume", kCompareIgnoreNonSpace), 0);
  EXPECT_EQ(CompareStringLocale(1033, u"abc", u"abc", 0), 0);
  EXPECT_EQ(CompareStringLocale(1033, u"", u"", 0), 0);
  EXPECT_LT(CompareStringLocale(1033, u"", u"a", 0), 0);
  // Word sort passes over hyphens and apostrophes; string sort weighs them as symbols.
  EXPECT_GT(CompareStringLocale(1033, u"co-op", u"coa", 0), 0);
  EXPECT_LT(CompareStringLocale(1033, u"co-op", u"coa", kCompareStringSort), 0);
  // The hyphen is passed over but not forgotten: when the letters are the same, the word without
  // it comes first, so the two never compare equal.
  EXPECT_LT(CompareStringLocale(1033, u"coop", u"co-op", 0), 0);
  EXPECT_GT(CompareStringLocale(1033, u"co-op", u"coop", 0), 0);
  EXPECT_LT(CompareStringLocale(1033, u"cant", u"can't", kCompareIgnoreCase), 0);
  // The letters decide before the apostrophe does: cant precedes cany.
  EXPECT_LT(CompareStringLocale(1033, u"can't", u"cany", kCompareIgnoreCase), 0);
  // An unknown locale still compares.
  EXPECT_LT(CompareStringLocale(9999, u"a", u"b", 0), 0);
}

// Sort keys stand for the comparison: two texts have the same key exactly when they compare
// equal, and keys order as the texts do.
TEST_F(Collation, SortKeysAreEqualExactlyWhenTheTextsAre) {
  // String sort is part of the flags because the keys come from the string sort collator.
  // Comparing with word sort would order co-op differently.
  const unsigned flags = kCompareStringSort | kCompareIgnoreCase;
  const UCollator* collator = StringSortCollator(1033, flags);
  ASSERT_NE(collator, nullptr);
  const std::vector<std::u16string> texts = {u"fox",    u"Fox",     u"FOX",      u"foxes", u"stra\u00DFe", u"strasse",
                                             u"STRASSE", u"co\u00ADop", u"coop", u"co-op", u"r\u00E9sum\u00E9",
                                             u"resume", u"can't",  u"cant",     u"",      u"a"};
  // All ordered pairs are tried, 256 for the 16 texts, including each text with itself. The list
  // mixes case, accents, sharp s, a soft hyphen and the empty text, but the test does not say
  // which of them are equal, only that key and comparison agree.
  for (const std::u16string& a : texts) {
    std::string keyA = "prefix";
    ASSERT_TRUE(CollationKeyUtf16(collator, a, keyA));
    ASSERT_EQ(keyA.substr(0, 6), "prefix");  // appended to what the key string held
    // The prefix has to go before comparing, since keyB starts out empty and holds nothing but its
    // key.
    keyA.erase(0, 6);
    for (const std::u16string& b : texts) {
      std::string keyB;
      ASSERT_TRUE(CollationKeyUtf16(collator, b, keyB));
      const int compared = CompareStringLocale(1033, a, b, flags);
      EXPECT_EQ(keyA == keyB, compared == 0);
      // Strings of char compare as unsigned bytes, which is the order sort keys are made for.
      EXPECT_EQ(keyA < keyB, compared < 0);
    }
  }
  // A long text's key outgrows the first room given to it.
  std::string key;
  ASSERT_TRUE(CollationKeyUtf16(collator, std::u16string(500, u'x'), key));
  EXPECT_GT(key.size(), 500u);
  EXPECT_FALSE(CollationKeyUtf16(nullptr, u"fox", key));
}

// Mapping works one UTF-16 unit at a time, so a text never changes length. A letter whose upper
// case needs more units, such as ß, stays as it is, and so do both halves of a surrogate pair.
TEST_F(Collation, CaseMappingKeepsLengths) {
  const struct {
    uint32_t Lcid;
    std::u16string Text, Upper, Lower;
  } cases[] = {
      {1033, u"Straße", u"STRAßE", u"straße"},
      {1033, u"ÉCOLE école", u"ÉCOLE ÉCOLE", u"école école"},
      {1049, u"Привет", u"ПРИВЕТ", u"привет"},
      {1032, u"άλφα", u"ΆΛΦΑ", u"άλφα"},
      {1055, u"istanbul IŞIK", u"İSTANBUL IŞIK", u"istanbul ışık"},
      {1033, u"istanbul", u"ISTANBUL", u"istanbul"},
      {1033, u"ﬁ ŉ", u"ﬁ ŉ", u"ﬁ ŉ"},  // ligature and n-apostrophe have no one-unit upper case
      {1033, u"a\U0001D400b", u"A\U0001D400B", u"a\U0001D400b"},
  };
  // Turkish (1055) pairs i with İ and ı with I, while the same word in English gives a plain I.
  // Greek capitals keep their accents.
  for (const auto& c : cases) {
    EXPECT_EQ(LocaleUpperCase(c.Lcid, c.Text), c.Upper) << c.Lcid;
    EXPECT_EQ(LocaleLowerCase(c.Lcid, c.Text), c.Lower) << c.Lcid;
  }
  EXPECT_EQ(LocaleUpperChar(1055, u'i'), u'İ');
  EXPECT_EQ(LocaleLowerChar(1055, u'I'), u'ı');
  EXPECT_EQ(LocaleUpperChar(1033, u'ß'), u'ß');
  EXPECT_EQ(LocaleUpperChar(1033, u'ÿ'), u'Ÿ');
  // A single character has no word around it, so sigma takes its ordinary small form and not the
  // one used at the end of a word.
  EXPECT_EQ(LocaleLowerChar(1033, u'Σ'), u'σ');
  // Half of a surrogate pair is no character by itself and comes back unchanged.
  EXPECT_EQ(LocaleUpperChar(1033, 0xD835), 0xD835);
}

}  // namespace
