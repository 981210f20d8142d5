/*
 * Checks the text helpers: keyword comparison, scans, replacing, accent folding, captions,
 * numbers, hexadecimal text, formatting and word comparison. Most cases are plain input and
 * output, with byte strings written as escapes so that the source encoding does not matter. Two
 * tests change state that other tests share, the user's locale and the registered language
 * services, and put it back at their end.
 */
#include "core/TextRoutines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "core/LanguageServices.h"
#include "platform/Locale.h"
#include "support/ScriptedLanguageServices.h"

namespace {

TEST(TextRoutines, CompareKeyword) {
  // The first argument is the keyword, the second the text and the third the length of the text to
  // compare.
  EXPECT_EQ(CompareKeyword("par", "par", 3), 0);
  EXPECT_EQ(CompareKeyword("pard", "par", 3), 1);  // the keyword is longer
  EXPECT_EQ(CompareKeyword("pa", "pb", 2), -1);
  EXPECT_EQ(CompareKeyword("pc", "pb", 2), 1);
  EXPECT_EQ(CompareKeyword("b", "\xE9", 1), 1);  // signed bytes: 0xE9 is negative
  EXPECT_EQ(CompareKeyword("b", "bold", 4), -1);  // stops at the keyword's end
}

TEST(TextRoutines, Scans) {
  EXPECT_EQ(ScanChar("abcb", 'b', 4), 1);
  EXPECT_EQ(ScanChar("abcb", 'z', 4), -1);
  // The count bounds the scan, not the terminator: with 0 even a match at the start is not seen,
  // and with 2 the 'c' at index 2 is out of reach.
  EXPECT_EQ(ScanChar("abcb", 'a', 0), -1);
  EXPECT_EQ(ScanChar("abcb", 'c', 2), -1);
  EXPECT_EQ(ScanWideChar(u"ab\u0416", u'\u0416', 3), 2);
  EXPECT_EQ(ScanWideChar(u"ab", u'x', 2), -1);
  EXPECT_EQ(ScanControlChar("ab\tc", 4), 2);
  // Unlike ScanChar, a scan that finds nothing returns the length, here 4, rather than -1.
  EXPECT_EQ(ScanControlChar("abc\xE9", 4), 4);  // bytes from 128 up are no control characters
  EXPECT_EQ(ScanControlChar("\x1F", 1), 0);
}

TEST(TextRoutines, ReplaceAll) {
  const struct {
    AnsiString Text, Old, New, Result;
  } cases[] = {
      {"a    b", "  ", " ", "a b"},            // occurrences formed by replacing are replaced too
      {"a------b", "--", "-", "a-b"},
      {"Tom & Jerry", "&", "&&", "Tom && Jerry"},  // the new text holds the old: each once
      {"&&", "&", "&&", "&&&&"},
      {"abc", "", "x", "abc"},
      {"", "a", "b", ""},
      {"aXbXc", "X", "", "abc"},
      {"abab", "ab", "b", "bb"},
      {"aab", "ab", "b", "b"},                  // "a" + "b" forms a new occurrence
      {"line||two||", "||", "\r\n", "line\r\ntwo\r\n"},
  };
  // Replacing repeats until no occurrence is left, so four blanks shrink to one. When the new text
  // contains the old, that would never end, and a single pass is made instead. An empty search
  // text leaves the input as it is.
  for (const auto& c : cases) EXPECT_EQ(ReplaceAll(c.Text, c.Old, c.New), c.Result) << c.Text;
  EXPECT_EQ(ReplaceAllW(u"\u0416  \u0416", u"  ", u" "), u"\u0416 \u0416");
  EXPECT_EQ(ReplaceAllW(u"x", u"x", u"xx"), u"xx");
  EXPECT_EQ(ReplaceChar("a.b.c", '.', ','), "a,b,c");
  EXPECT_EQ(BarsToLineBreaks("a||b|c"), "a\r\nb|c");
  // Only the full CR LF pair turns into bars; a lone line feed stays, as a single bar does the
  // other way.
  EXPECT_EQ(LineBreaksToBars("a\r\nb\nc"), "a||b\nc");
  EXPECT_EQ(BarsToLineBreaks(LineBreaksToBars("x\r\ny")), "x\r\ny");
}

TEST(TextRoutines, RemoveAccentsFoldsOnlyTheListedCapitals) {
  char text[] = "\xC9\xC8\xE9\xE8\xC0\xDB\xC4\xC7\xD1 e";
  RemoveAccents(text, text, static_cast<int>(std::strlen(text)));  // in place
  // Lower-case letters and the capitals \xC4, \xC7 and \xD1 are not in the folded set and come
  // through unchanged.
  EXPECT_STREQ(text, "EE\xE9\xE8" "AU\xC4\xC7\xD1 e");
  char16_t wide[] = u"\u00C9\u00E9\u00D4\u0150";
  char16_t out[4];
  RemoveAccentsW(wide, out, 4);
  // The output has room for exactly four units and no terminator, so the string is built with its
  // length.
  EXPECT_EQ(std::u16string(out, 4), u"E\u00E9O\u0150");
}

TEST(TextRoutines, EscapesAndHints) {
  EXPECT_EQ(EscapeAmpersands("Save & Close"), "Save && Close");
  // Only a caption that is a single dash gets the blank; such a caption would otherwise be read as
  // a menu separator.
  EXPECT_EQ(EscapeAmpersands("-"), "- ");
  EXPECT_EQ(EscapeAmpersands("--"), "--");
  EXPECT_EQ(EscapeAmpersands(""), "");
  EXPECT_EQ(CaptionToHint("&Save\tCtrl+S"), "Save (Ctrl+S)");
  // A doubled ampersand becomes one and a single one vanishes, so the two must be told apart
  // before removing any.
  EXPECT_EQ(CaptionToHint("Fish && &Chips"), "Fish & Chips");
  EXPECT_EQ(CaptionToHint("&Open..."), "Open...");
  EXPECT_EQ(CaptionToHint("trailing&"), "trailing");
  // The tab alone brings the brackets, even with no shortcut text after it.
  EXPECT_EQ(CaptionToHint("A\t"), "A ()");
}

TEST(TextRoutines, Numbers) {
  const std::pair<double, const char*> cases[] = {
      {0, "0"},         {999, "999"},         {1000, "1 000"},       {1234567.6, "1 234 568"},
      {-1234.5, "-1 235"}, {2.5, "3"},         {-0.4, "0"},           {1e15, "1 000 000 000 000 000"},
  };
  // Halves round away from zero, so 2.5 gives 3 and -1234.5 gives -1 235; -0.4 rounds to zero and
  // must not show a minus sign.
  for (auto [value, text] : cases) EXPECT_EQ(FormatGroupedNumber(value), text) << value;
  EXPECT_EQ(FormatGroupedNumber(std::numeric_limits<double>::quiet_NaN()), "NAN");
  EXPECT_EQ(FormatGroupedNumber(-std::numeric_limits<double>::infinity()), "-INF");
}

TEST(TextRoutines, DecimalSeparator) {
  EXPECT_EQ(LocalizeDecimalSeparator("1,5 and 2.5"), "1.5 and 2.5");
  // Under German (1031) the comma is the decimal separator. Both a comma and a point between
  // digits are turned into the locale's own.
  SetUserDefaultLcid(1031);
  EXPECT_EQ(LocalizeDecimalSeparator("1,5 and 2.5"), "1,5 and 2,5");
  SetUserDefaultLcid(kLcidEnglishUS);
}

TEST(TextRoutines, Hex) {
  EXPECT_EQ(WideStrToHex(u""), "");
  // Each unit is written low byte first: U+00E9 gives E900, "A" gives 4100 and U+0416 gives 1604.
  EXPECT_EQ(WideStrToHex(u"\u00E9A\u0416"), "E90041001604");
  EXPECT_EQ(HexToWideStr("4100"), u"A");
  EXPECT_EQ(HexToWideStr("e9004100"), u"\u00E9A");
  EXPECT_EQ(HexToWideStr(WideStrToHex(u"\uFFFF\u0001")), u"\uFFFF\u0001");
  EXPECT_EQ(HexToWideStr("410"), u"");        // an incomplete group
  EXPECT_EQ(HexToWideStr("4100zz00"), u"A");  // stops at a group that is not hexadecimal
}

TEST(TextRoutines, FormatW) {
  EXPECT_EQ(FormatW(u"%s and %s", {WideString(u"A"), WideString(u"B")}), u"A and B");
  EXPECT_EQ(FormatW(u"%d pages, 100%", {int64_t(12)}), u"12 pages, 100%");
  // "%x" and the closing "%" are no placeholders and stay as text, and they use up no argument.
  EXPECT_EQ(FormatW(u"%x %s %", {WideString(u"y")}), u"%x y %");
  // Inserted text is not scanned again, even where it follows a "%".
  EXPECT_EQ(FormatW(u"%%s", {WideString(u"sun")}), u"%sun");
  EXPECT_EQ(FormatW(u"%s", {WideString(u"%d")}), u"%d");
  // More placeholders than arguments: the first ones stay; more arguments: the first ones unused.
  EXPECT_EQ(FormatW(u"%s-%s", {WideString(u"B")}), u"%s-B");
  EXPECT_EQ(FormatW(u"%s", {WideString(u"A"), WideString(u"B")}), u"B");
  EXPECT_EQ(FormatW(u"%d", {int64_t(-5)}), u"-5");
  EXPECT_EQ(FormatW(u"", {int64_t(1)}), u"");
}

TEST(TextRoutines, LangSameWord) {
  testsupport::TScriptedLanguageServices services;
  // The services are a local object, so they must be unregistered before the test returns.
  SetLanguageServices(&services);
  EXPECT_TRUE(LangSameWord(1033, "Paris", "PARIS", 5, 5));
  EXPECT_FALSE(LangSameWord(1033, "Paris", "Pari", 5, 4));
  EXPECT_FALSE(LangSameWord(1036, "\xC9t\xE9", "ETE", 3, 3));
  services.Flags = kAutocorrectAcceptUnaccentedUpper;
  // Both words are upper-cased and then lose their accents, which takes the flag as well as French
  // (1036).
  EXPECT_TRUE(LangSameWord(1036, "\xC9t\xE9", "ETE", 3, 3));
  EXPECT_FALSE(LangSameWord(1033, "\xC9t\xE9", "ETE", 3, 3));  // only for French
  // Upper-cased under the given language, not the text locale: Turkish dotted capital I.
  EXPECT_TRUE(LangSameWord(1055, "i", "\xDD", 1, 1));
  EXPECT_FALSE(LangSameWord(1033, "i", "\xDD", 1, 1));
  SetLanguageServices(nullptr);
}

}  // namespace
