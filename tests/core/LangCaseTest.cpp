#include "core/LangCase.h"

#include <gtest/gtest.h>

#include "core/LangCompare.h"

namespace {

TEST(LangCase, MappingKeepsLengths) {
  const struct {
    AnsiString Text, Upper, Lower;
  } cases[] = {
      {"Stra\xDF" "e", "STRA\xDF" "E", "stra\xDF" "e"},  // sharp s stays
      {"\xE9t\xE9 \xFF", "\xC9T\xC9 \x9F", "\xE9t\xE9 \xFF"},
      {"\xB5m", "\xB5M", "\xB5m"},  // micro sign: its capital is not in Windows-1252
      {"", "", ""},
      {"1-2 x", "1-2 X", "1-2 x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LangUpperCase(c.Text), c.Upper);
    EXPECT_EQ(LangLowerCase(c.Text), c.Lower);
  }
  EXPECT_EQ(LangUpperCaseW(u"stra\u00DFe \u0101"), u"STRA\u00DFE \u0100");
  EXPECT_EQ(LangLowerCaseW(u"\u0130I"), u"\u0130i");  // its lower case takes two units here
  EXPECT_EQ(LangUpperChar('\xE0'), '\xC0');
  EXPECT_EQ(LangLowerChar('\x8A'), '\x9A');  // S caron
  EXPECT_EQ(LangUpperCharW(u'\u03C9'), u'\u03A9');
  EXPECT_EQ(LangLowerCharW(u'A'), u'a');
}

TEST(LangCase, TurkishLocaleMapsTheDottedI) {
  PushLangLocale(1055);
  EXPECT_EQ(LangUpperCaseW(u"istanbul"), u"\u0130STANBUL");
  EXPECT_EQ(LangUpperCase("i"), "\xDD");  // capital I with dot in Windows-1254
  EXPECT_EQ(LangLowerCase("I"), "\xFD");  // dotless i
  PopLangLocale();
  EXPECT_EQ(LangUpperCase("i"), "I");
}

TEST(LangCase, DoubleByteTextMapsWholeCharacters) {
  PushLangLocale(1041);
  // Full-width a, then a lead byte whose trail byte is an ASCII letter, then plain ASCII.
  EXPECT_EQ(LangUpperCase("\x82\x81\x83\x61z"), "\x82\x60\x83\x61Z");
  PopLangLocale();
}

TEST(LangCase, CharacterTests) {
  EXPECT_TRUE(IsLowerChar('a'));
  EXPECT_FALSE(IsUpperChar('a'));
  EXPECT_TRUE(IsUpperChar('\xC9'));
  EXPECT_FALSE(IsCasedChar('1'));
  EXPECT_FALSE(IsLowerChar('\xDF'));  // sharp s has no one-character capital
  EXPECT_TRUE(IsCasedCharW(u'\u0436'));
  EXPECT_TRUE(IsUpperCharW(u'\u0416'));
  EXPECT_FALSE(IsCasedCharW(u'\u4E2D'));

  EXPECT_TRUE(IsAllLower(""));
  EXPECT_TRUE(IsAllLower("abc 12"));
  EXPECT_FALSE(IsAllLower("abC"));
  EXPECT_TRUE(IsAllUpper("ABC-1"));
  EXPECT_FALSE(IsAllUpper("ABc"));
  EXPECT_TRUE(IsAllUpperW(u"\u0416\u0411"));
  EXPECT_FALSE(IsAllLowerW(u"\u0416\u0431"));
}

TEST(LangCase, CapitalizedAndMixedCase) {
  const struct {
    const char* Text;
    bool Capitalized, CapitalizedWord, Mixed, MixedWord;
  } cases[] = {
      {"Paris", true, true, false, false},
      {"NATO", false, false, false, false},
      {"hello", false, false, false, false},
      {"Hello", true, true, false, false},
      {"HELLO", false, false, false, false},
      {"iPod", false, false, true, true},
      {"McDonald", false, false, true, true},
      {"o'Neil", false, true, true, false},  // mixed as a whole (lower-case start)
      {"oNeil", false, false, true, true},
      {"jean-McDonald", false, false, true, true},
      {"Jean-Paul", false, true, true, false},  // mixed as a whole, but no part is
      {"", false, false, false, false},
      {"A", true, true, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsCapitalized(c.Text), c.Capitalized) << c.Text;
    EXPECT_EQ(IsCapitalizedWord(c.Text), c.CapitalizedWord) << c.Text;
    EXPECT_EQ(IsMixedCase(c.Text), c.Mixed) << c.Text;
    EXPECT_EQ(IsMixedCaseWord(c.Text), c.MixedWord) << c.Text;
  }
  EXPECT_TRUE(IsCapitalizedW(u"\u00C9cole"));
  EXPECT_TRUE(IsCapitalizedWordW(u"d'\u00C9cole"));
  EXPECT_FALSE(IsCapitalizedWordW(u"d'\u00E9cole"));
}

TEST(LangCase, CopyCharCase) {
  EXPECT_EQ(CopyCharCase('A', 'x'), 'X');
  EXPECT_EQ(CopyCharCase('a', 'X'), 'x');
  EXPECT_EQ(CopyCharCase('1', 'X'), 'x');
  EXPECT_EQ(CopyCharCase('\xC0', '\xE9'), '\xC9');
}

}  // namespace
