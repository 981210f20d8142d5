/*
 * Checks number text in both directions: ParseNumberText and DecimalTextToInt turn typed text into
 * a fixed-point integer, FormatNumberText turns the integer back into text, and StepNumberValue
 * moves a value within a range. The helpers build a TNumberTextFormat for decimals or for a
 * numbering kind, and Read chains the two parsing calls so that a case compares one optional
 * integer. SetNumberFormats changes state that outlives a single call, so the test that installs
 * its own formats removes them before it ends.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/NumberEditText.h"
#include "core/NumberFormats.h"
#include "support/BracketNumberFormats.h"

namespace {

// Widens byte by byte, which is right for ASCII only; the section sign and the daggers are written
// as u"" literals instead.
WideString W(const char* text) {
  std::string s(text);
  return WideString(s.begin(), s.end());
}

TNumberTextFormat Decimal(int32_t digits, const char* tail = "", char16_t separator = u'.') {
  TNumberTextFormat format;
  format.DigitsAfterSeparator = digits;
  format.TailString = W(tail);
  format.DecimalSeparator = separator;
  return format;
}

// With no implied decimals the integer is the list number itself: "XIV" reads as 14, not 1400.
TNumberTextFormat Kind(int32_t kind) {
  TNumberTextFormat format;
  format.NumberKind = kind;
  format.DigitsAfterSeparator = 0;
  return format;
}

std::optional<int32_t> Read(const char* text, const TNumberTextFormat& format) {
  return DecimalTextToInt(ParseNumberText(W(text), format));
}

TEST(NumberEditText, DecimalTextKeepsExactlyTheImpliedDecimals) {
  struct Case {
    const char* Text;
    int32_t Digits;
    const char* Fixed;
  };
  const Case cases[] = {
      {"12", 2, "1200"},      {"12,5", 2, "1250"}, {"-.5", 2, "-050"}, {".5", 2, "050"},
      {"3.14159", 2, "314"},  {"2.", 2, "200"},    {"abc", 2, ""},     {"", 2, ""},
      {"2.5", 0, "2.5"},      // no implied decimals: the text stays, and does not read
      {"1.2.3", 2, "12."},    // the first separator counts; the rest does not read
  };
  // Two characters are kept after the first separator, padded with zeros if fewer: "2." gives
  // "200", and "1.2.3" gives "1" plus "2.", which is "12.".
  for (const auto& c : cases) EXPECT_EQ(DecimalTextToFixed(W(c.Text), c.Digits, u'.'), W(c.Fixed)) << c.Text;
  // The locale's separator comes first, then the comma, then the point.
  EXPECT_EQ(DecimalTextToFixed(W("1.234,5"), 2, u','), W("1.23450"));
  // Split at the point: "1" plus the two characters "23"; the rest, "4,5", is dropped.
  EXPECT_EQ(DecimalTextToFixed(W("1.234,5"), 2, u'.'), W("123"));
}

TEST(NumberEditText, TypedDecimalsReadWhateverTheSeparator) {
  // A comma typed while the locale writes a point.
  EXPECT_EQ(Read("2,54 cm", Decimal(2, " cm")), 254);
  // The blank in the tail " cm" may be missing from the typed text, but another unit, as in "12
  // px" below, makes the whole text unreadable.
  EXPECT_EQ(Read("2.54cm", Decimal(2, " cm")), 254);
  EXPECT_EQ(Read("-.5", Decimal(2)), -50);
  EXPECT_EQ(Read("3.14159", Decimal(2)), 314);
  EXPECT_EQ(Read("12 pt", Decimal(2, " pt")), 1200);
  EXPECT_EQ(Read("+5", Decimal(1)), 50);
  EXPECT_EQ(Read("12 px", Decimal(2, " pt")), std::nullopt);
  EXPECT_EQ(Read("", Decimal(2)), std::nullopt);
  EXPECT_EQ(Read("99999999999", Decimal(0)), std::nullopt);  // beyond 32 bits
  EXPECT_EQ(Read("2147483647", Decimal(0)), 2147483647);
  // The lowest value has no positive counterpart in 32 bits, so reading the digits first and
  // negating afterwards would lose it.
  EXPECT_EQ(Read("-2147483648", Decimal(0)), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(Read("2147483648", Decimal(0)), std::nullopt);
  EXPECT_EQ(Read("1 2", Decimal(0)), std::nullopt);
}

TEST(NumberEditText, AHookReadsSpecialWords) {
  const TParseTextHook autoWord = [](const WideString& text, int32_t& value) {
    WideString lower;
    for (char16_t c : text) lower += c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
    if (lower != W("auto")) return false;
    value = -1;
    return true;
  };
  // The hook's value is taken as it is: -1, not -100, although the format implies two decimals.
  // When the hook returns false, ordinary parsing goes on, as with "12".
  EXPECT_EQ(DecimalTextToInt(ParseNumberText(W("AUTO"), Decimal(2), autoWord)), -1);
  EXPECT_EQ(DecimalTextToInt(ParseNumberText(W("12"), Decimal(2), autoWord)), 1200);
}

TEST(NumberEditText, ListAndNoteNumbersRead) {
  struct Case {
    int32_t Kind;
    const char16_t* Text;
    std::optional<int32_t> Value;
  };
  // Letters repeat instead of counting in base 26: "CC" is 26 + 3 = 29, and the mixed "CD" is no
  // number. Symbols repeat over a cycle of four, so two daggers are 4 + 2 = 6.
  const Case cases[] = {
      {nfUpperLetter, u"C", 3},   {nfUpperLetter, u"CC", 29}, {nfUpperLetter, u"CD", std::nullopt},
      {nfLowerLetter, u"zz", 52}, {nfLowerLetter, u"b", 2},   {nfUpperLetter, u"AA", 27},
      {nfUpperLetter, u"", std::nullopt}, {nfUpperLetter, u"\u00C4", std::nullopt},
      {nfUpperRoman, u"XIV", 14}, {nfLowerRoman, u"xiv", 14}, {nfUpperRoman, u"XIVQ", std::nullopt},
      {nfUpperRoman, u"", std::nullopt},
      {nfSymbol, u"*", 1},        {nfSymbol, u"\u00A7", 4},   {nfSymbol, u"**", 5},
      {nfSymbol, u"\u2020\u2020", 6}, {nfSymbol, u"*\u2020", std::nullopt}, {nfSymbol, u"#", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DecimalTextToInt(ParseNumberText(c.Text, Kind(c.Kind))), c.Value) << c.Kind;
}

TEST(NumberEditText, ValuesShowWithoutTrailingZeros) {
  struct Case {
    int32_t Value;
    int32_t Digits;
    const char* Text;
  };
  const Case cases[] = {
      {1250, 2, "12.5 pt"}, {5, 2, "0.05 pt"}, {1200, 2, "12 pt"}, {0, 2, "0 pt"},
      {-50, 2, "-0.5 pt"},  {7, 0, "7 pt"},    {std::numeric_limits<int32_t>::min(), 2, "-21474836.48 pt"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatNumberText(c.Value, Decimal(c.Digits, " pt")), W(c.Text)) << c.Value;
  EXPECT_EQ(FormatNumberText(1250, Decimal(2, "", u',')), W("12,5"));
}

TEST(NumberEditText, ListAndNoteNumbersShowInTheirKind) {
  EXPECT_EQ(FormatNumberText(29, Kind(nfUpperLetter)), W("CC"));
  EXPECT_EQ(FormatNumberText(2, Kind(nfLowerLetter)), W("b"));
  EXPECT_EQ(FormatNumberText(14, Kind(nfUpperRoman)), W("XIV"));
  EXPECT_EQ(FormatNumberText(14, Kind(nfLowerRoman)), W("xiv"));
  EXPECT_EQ(FormatNumberText(6, Kind(nfSymbol)), u"\u2020\u2020");
  EXPECT_EQ(FormatNumberText(4, Kind(nfSymbol)), u"\u00A7");
  EXPECT_EQ(FormatNumberText(7, Kind(nfDecimalLeadingZero)), W("07"));
  EXPECT_EQ(FormatNumberText(7, Kind(5)), W("7"));  // other kinds are plain digits
  // What shows reads back.
  for (int32_t kind : {nfUpperLetter, nfLowerLetter, nfUpperRoman, nfLowerRoman, nfSymbol})
    for (int32_t value : {1, 4, 5, 26, 27, 99})
      EXPECT_EQ(DecimalTextToInt(ParseNumberText(FormatNumberText(value, Kind(kind)), Kind(kind))), value)
          << kind << " " << value;
}

TEST(NumberEditText, TheDocumentModelsFormatsTakeOver) {
  testsupport::TBracketNumberFormats formats;
  SetNumberFormats(&formats);
  EXPECT_EQ(FormatNumberText(3, Kind(nfUpperRoman)), W("[1:3]"));
  EXPECT_EQ(FormatNumberText(3, Kind(nfDecimalLeadingZero)), W("[22:3]"));
  EXPECT_EQ(FormatNumberText(3, Kind(7)), W("[0:3]"));
  EXPECT_EQ(FormatNumberText(3, Kind(nfSymbol)), W("<3>"));
  EXPECT_EQ(FormatNumberText(1250, Decimal(2)), W("12.5"));  // decimals never go to the list formats
  // Must run before the local formats object goes out of scope, or the next formatting call would
  // use a dangling pointer. A failed EXPECT above does not leave the test, so this line is still
  // reached.
  SetNumberFormats(nullptr);
  EXPECT_EQ(FormatNumberText(3, Kind(nfUpperRoman)), W("III"));
}

TEST(NumberEditText, StepsGoToTheNextMultipleWithinTheRange) {
  struct Case {
    int32_t Value, Step, Result;
  };
  // The rows agree with adding the step first and then taking the nearest multiple: 13 - 10 = 3
  // gives 0, not 10, and 5 - 10 = -5, halfway, gives -10. The range is applied last, and a step of
  // 0 leaves the value alone.
  const Case cases[] = {
      {95, 10, 100}, {5, -10, -10}, {13, 10, 20}, {13, -10, 0}, {20, 10, 30}, {-13, 10, -0}, {-13, -10, -20},
      {50, 0, 50},   {100, 10, 100},
  };
  for (const auto& c : cases) EXPECT_EQ(StepNumberValue(c.Value, c.Step, -100, 100), c.Result) << c.Value << c.Step;
  EXPECT_EQ(StepNumberValue(5, -10, 0, 100), 0);
  EXPECT_EQ(StepNumberValue(95, 10, 0, 100), 100);
  const int32_t top = std::numeric_limits<int32_t>::max();
  // The sum does not fit 32 bits; if it wrapped to a negative number, the result would be 0
  // instead of the upper limit.
  EXPECT_EQ(StepNumberValue(top, 10, 0, top), top);
  EXPECT_EQ(StepNumberValue(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min(),
                            std::numeric_limits<int32_t>::min(), top),
            std::numeric_limits<int32_t>::min());
}

}  // namespace
