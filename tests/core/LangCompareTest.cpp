#include "core/LangCompare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/LangCase.h"

namespace {

// Sorts with a comparison under the text locale.
std::vector<AnsiString> SortedBy(std::vector<AnsiString> words, int (*compare)(const AnsiString&, const AnsiString&)) {
  std::stable_sort(words.begin(), words.end(), [compare](const AnsiString& a, const AnsiString& b) { return compare(a, b) < 0; });
  return words;
}

// Restores the text locale however a test ends.
class LangLocaleScope {
public:
  explicit LangLocaleScope(uint32_t locale) { PushLangLocale(locale); }
  ~LangLocaleScope() { PopLangLocale(); }
};

TEST(TextLocale, PushAndPop) {
  EXPECT_EQ(TextLocale(), 1024u);
  PushLangLocale(0);
  EXPECT_EQ(TextLocale(), 1024u);
  PushLangLocale(1036);
  EXPECT_EQ(TextLocale(), 1036u);
  PushLangLocale(5);  // below 1024: the user's default
  EXPECT_EQ(TextLocale(), 1024u);
  PopLangLocale();
  EXPECT_EQ(TextLocale(), 1036u);
  PopLangLocale();
  PopLangLocale();
  EXPECT_EQ(TextLocale(), 1024u);
  PopLangLocale();  // unmatched: nothing to restore
  EXPECT_EQ(TextLocale(), 1024u);
}

TEST(LangCompare, EnglishGermanAndRussianWordLists) {
  EXPECT_EQ(SortedBy({"pear", "Apple", "apple", "banana", "Banana"}, LangCompareStr),
            (std::vector<AnsiString>{"apple", "Apple", "banana", "Banana", "pear"}));
  {
    // German in Windows-1252: umlauts sort with their base letters.
    LangLocaleScope german(1031);
    EXPECT_EQ(SortedBy({"Zebra", "\xC4pfel", "Apfel", "Bad", "\xDC" "bel"}, LangCompareStr),
              (std::vector<AnsiString>{"Apfel", "\xC4pfel", "Bad", "\xDC" "bel", "Zebra"}));
  }
  {
    // Russian in Windows-1251: "арбуз", "ёж", "ель", "жук", "яблоко".
    LangLocaleScope russian(1049);
    EXPECT_EQ(SortedBy({"\xFF\xE1\xEB\xEE\xEA\xEE", "\xE6\xF3\xEA", "\xE5\xEB\xFC", "\xB8\xE6", "\xE0\xF0\xE1\xF3\xE7"},
                       LangCompareText),
              (std::vector<AnsiString>{"\xE0\xF0\xE1\xF3\xE7", "\xB8\xE6", "\xE5\xEB\xFC", "\xE6\xF3\xEA",
                                       "\xFF\xE1\xEB\xEE\xEA\xEE"}));
  }
}

TEST(LangCompare, CaseAndLengthForms) {
  EXPECT_EQ(LangStrComp("abc", "abc"), 0);
  EXPECT_NE(LangStrComp("abc", "ABC"), 0);
  EXPECT_EQ(LangStrIComp("abc", "ABC"), 0);
  EXPECT_EQ(LangStrICompW(u"\u00E9t\u00E9", u"\u00C9T\u00C9"), 0);
  EXPECT_LT(LangStrIComp("abc", "abd"), 0);
  EXPECT_GT(LangStrComp("b", "a"), 0);
  EXPECT_LT(LangStrComp("", "a"), 0);
  // The L forms compare the first n characters only.
  EXPECT_EQ(LangStrLComp("abcX", "abcY", 3), 0);
  EXPECT_NE(LangStrLComp("abcX", "abcY", 4), 0);
  EXPECT_EQ(LangStrLIComp("ABcX", "abCY", 3), 0);
  EXPECT_EQ(LangStrLComp("a", "b", 0), 0);
  // Whole strings include what lies after a zero byte; the zero-terminated forms stop there.
  const AnsiString a("ab\0x", 4), b("AB\0y", 4);
  EXPECT_NE(LangCompareText(a, b), 0);
  EXPECT_TRUE(LangSameText(a, b));
  EXPECT_FALSE(LangSameText("ab", "abc"));
  EXPECT_EQ(LangCompareText("Hello", "hELLO"), 0);
  EXPECT_NE(LangCompareStr("Hello", "hELLO"), 0);
}

TEST(LangCompare, WordSortPassesOverHyphensAndApostrophes) {
  // "co-op" sorts among the "coo" words in word sort; in string sort the hyphen sorts first.
  EXPECT_GT(LangCompareTextWords("co-op", "coa"), 0);
  EXPECT_LT(LangCompareText("co-op", "coa"), 0);
  EXPECT_LT(LangCompareTextWords("can't", "cany"), 0);
  EXPECT_NE(LangCompareTextWords("coop", "co-op"), 0);
  EXPECT_EQ(LangCompareTextWords("Coop", "cOOP"), 0);
}

TEST(LangCompare, TheTextLocaleChoosesTheCodePage) {
  // The same bytes are different letters in Windows-1250 and Windows-1251.
  LangLocaleScope polish(1045);
  EXPECT_EQ(LangUpperCase("\xB9"), "\xA5");  // a-ogonek
  {
    LangLocaleScope russian(1049);
    EXPECT_EQ(LangUpperCase("\xE0"), "\xC0");  // а -> А
    EXPECT_EQ(LangUpperCase("\xB9"), "\xB9");  // the numero sign has no case
  }
  EXPECT_EQ(TextLocale(), 1045u);
}

}  // namespace
