/*
 * Checks how numbers are written as Roman numerals, repeated letters, ordinal suffixes and words
 * in several languages, and how Roman and hexadecimal text is read back. The language tables go
 * through ExpectAll, which calls one routine for each row and compares its bytes with the expected
 * text after Cp1252 has converted it. Input outside a routine's range has a fixed answer too:
 * negative numbers give empty text, numbers too large for words or letters give digits, and
 * unreadable text gives the caller's fallback or kUndefined. The tests share no state and can run
 * in any order.
 */
#include "core/NumberWords.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The expected texts are written in UTF-8 here and turned into the Windows-1252 bytes that the
// routines produce (every character used is below U+0100, where the two agree).
std::string Cp1252(const char8_t* utf8) {
  std::string out;
  for (const char8_t* p = utf8; *p; ++p) {
    if (*p < 0x80) {
      out += static_cast<char>(*p);
    } else {
      // Joins the five low bits of the lead byte with the six of the next one: "é" is C3 A9, so (3
      // << 6) | 0x29 = 0xE9. A character above U+00FF would lose its upper bits in the cast.
      const unsigned code = ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu);
      out += static_cast<char>(code);
      // The loop header steps over one byte only; without this the second byte would be taken for
      // the start of another character.
      ++p;
    }
  }
  return out;
}

// One table row. lang is a primary language code, or a number such as 1049 that the routines do
// not list, to reach the English fallback.
struct NumberCase {
  int32_t n;
  int lang;
  const char8_t* expected;
};

// The routine comes in as a function pointer, so one table layout serves suffixes, cardinals and
// ordinals alike. A failure is reported at the line below and not at the table row, so the message
// has to carry n and lang; the remaining rows still run.
void ExpectAll(AnsiString (*fn)(int32_t, int), std::initializer_list<NumberCase> cases) {
  for (const NumberCase& c : cases) {
    EXPECT_EQ(fn(c.n, c.lang), Cp1252(c.expected)) << "n=" << c.n << " lang=" << c.lang;
  }
}

TEST(NumberWords, RomanNumerals) {
  struct Case {
    int32_t n;
    const char* roman;
  };
  // There is no numeral above M, so 4000 becomes four of them. Zero and negative numbers have no
  // Roman form and give empty text.
  for (const Case c : {Case{1, "I"}, Case{4, "IV"}, Case{9, "IX"}, Case{14, "XIV"}, Case{40, "XL"}, Case{90, "XC"},
                       Case{400, "CD"}, Case{444, "CDXLIV"}, Case{900, "CM"}, Case{1994, "MCMXCIV"},
                       Case{3888, "MMMDCCCLXXXVIII"}, Case{4000, "MMMM"}, Case{0, ""}, Case{-5, ""}}) {
    EXPECT_EQ(IntToRoman(c.n), c.roman) << c.n;
  }
}

TEST(NumberWords, RomanNumeralsRoundTrip) {
  // The fallback -1 lies outside the loop's range, so an unreadable numeral cannot pass for a
  // correct one. ASSERT stops at the first mismatch instead of reporting thousands.
  for (int32_t n = 1; n <= 5000; ++n) ASSERT_EQ(RomanToInt(IntToRoman(n), -1), n) << n;
}

// The length of both notations grows with the number: INT32_MAX would need over two million Ms, or
// about 82 million letters. Above kMaxLetterNumber the routines therefore answer with digits, and
// the limit itself is still written out.
TEST(NumberWords, HugeLetterNumbersFallBackToDigits) {
  EXPECT_EQ(IntToRoman(kMaxLetterNumber).substr(0, 32), std::string(32, 'M'));
  EXPECT_EQ(IntToRoman(kMaxLetterNumber + 1), std::to_string(kMaxLetterNumber + 1));
  EXPECT_EQ(IntToRoman(INT32_MAX), "2147483647");
  EXPECT_EQ(IntToAlphabetic(INT32_MAX), "2147483647");
  // Each full round of 26 adds a letter. Subtracting 1 first keeps 26 and 52 in the round they
  // end: 52 gives 51 / 26 + 1 = 2 letters, 53 gives 3.
  EXPECT_EQ(IntToAlphabetic(kMaxLetterNumber).size(), static_cast<size_t>((kMaxLetterNumber - 1) / 26 + 1));
}

TEST(NumberWords, ReadsRomanNumerals) {
  struct Case {
    const char* text;
    int32_t expected;
  };
  // Reading accepts more than IntToRoman writes: "IIII" adds up to 4, and "IM" is 1000 - 1 = 999.
  // Lower case, blanks and other characters give the fallback, but empty text is 0, so a caller
  // that must tell the two apart has to test for empty text itself.
  for (const Case c : {Case{"XIV", 14}, Case{"MCMXCIV", 1994}, Case{"IIII", 4}, Case{"IM", 999}, Case{"", 0},
                       Case{"xiv", -7}, Case{"XIVa", -7}, Case{"X V", -7}, Case{"MMMM", 4000}}) {
    EXPECT_EQ(RomanToInt(c.text, -7), c.expected) << c.text;
  }
  // A numeral whose value does not fit 32 bits is not a number, not an overflow.
  EXPECT_EQ(RomanToInt(std::string(2200000, 'M'), -7), -7);
}

TEST(NumberWords, Letters) {
  struct Case {
    int32_t n;
    const char* text;
  };
  // The letter follows from (n - 1) % 26 and the count from (n - 1) / 26 + 1: for 28 that is 1,
  // the letter B, written twice.
  for (const Case c : {Case{1, "A"}, Case{26, "Z"}, Case{27, "AA"}, Case{28, "BB"}, Case{52, "ZZ"}, Case{53, "AAA"},
                       Case{0, ""}, Case{-1, ""}}) {
    EXPECT_EQ(IntToAlphabetic(c.n), c.text) << c.n;
  }
}

TEST(NumberWords, Hexadecimal) {
  struct Case {
    const char* text;
    int32_t expected;
  };
  // The rows agree with keeping the low 32 bits and treating a set top bit as undefined:
  // "100000001" leaves 1, while "80000000" and "FFFFFFFFFF" leave the top bit set. One character
  // that is not a hex digit spoils the whole text.
  for (const Case c : {Case{"ff", 255}, Case{"FF", 255}, Case{"0", 0}, Case{"7FFFFFFF", INT32_MAX},
                       Case{"1aB", 0x1AB}, Case{"80000000", kUndefined}, Case{"xyz", kUndefined},
                       Case{"", kUndefined}, Case{"1G", kUndefined}, Case{"100000001", 1},
                       Case{"FFFFFFFFFF", kUndefined}}) {
    EXPECT_EQ(HexToInt(c.text), c.expected) << c.text;
  }
}

TEST(NumberWords, OrdinalSuffixes) {
  using namespace PrimaryLang;
  // In English the last two digits are looked at before the last one: 11, 12, 13 and 111 take
  // "th", but 121 takes "st" again. Swedish has the same kind of exception: 2 and 21 take ":a", 12
  // and 111 take ":e".
  ExpectAll(IntToOrdinal,
            {{1, English, u8"1st"},   {2, English, u8"2nd"},     {3, English, u8"3rd"},    {4, English, u8"4th"},
             {11, English, u8"11th"}, {12, English, u8"12th"},   {13, English, u8"13th"},  {22, English, u8"22nd"},
             {111, English, u8"111th"}, {121, English, u8"121st"}, {0, English, u8"0th"},
             {1, 1049, u8"1st"},  // any language not listed counts as English
             {1, French, u8"1er"},    {2, French, u8"2e"},       {21, French, u8"21e"},
             {21, Swedish, u8"21:a"}, {12, Swedish, u8"12:e"},   {2, Swedish, u8"2:a"},    {111, Swedish, u8"111:e"},
             {3, Swedish, u8"3:e"},   {7, Italian, u8"7º"},      {7, Spanish, u8"7º"},     {7, Portuguese, u8"7º"},
             {5, German, u8"5."},     {5, Czech, u8"5."},        {5, Finnish, u8"5."},     {5, Norwegian, u8"5."},
             {5, Dutch, u8"5e"},      {1, Catalan, u8"1."},      {2, Catalan, u8"2n"},     {3, Catalan, u8"3r"},
             {4, Catalan, u8"4t"},    {14, Catalan, u8"14èh"},   {5, Catalan, u8"5è"},     {100, Danish, u8"100ende"},
             {1, Danish, u8"1ste"},   {2, Danish, u8"2nden"},    {3, Danish, u8"3dje"},    {4, Danish, u8"4rde"},
             {5, Danish, u8"5te"},    {12, Danish, u8"12te"},    {30, Danish, u8"30te"},   {7, Danish, u8"7nde"},
             {-1, English, u8""}});
}

TEST(NumberWords, EnglishCardinals) {
  const int en = PrimaryLang::English;
  // The number is split into groups of three digits, each followed by its scale word, so INT32_MAX
  // reads as 2, 147, 483 and 647. A group of zeros writes nothing: 2000001 is "Two million one".
  // Only the first letter of the whole text is a capital.
  ExpectAll(IntToCardText, {{0, en, u8"Zero"},
                            {13, en, u8"Thirteen"},
                            {21, en, u8"Twenty-one"},
                            {40, en, u8"Forty"},
                            {45, en, u8"Forty-five"},
                            {100, en, u8"One hundred"},
                            {105, en, u8"One hundred five"},
                            {1994, en, u8"One thousand nine hundred ninety-four"},
                            {1000000, en, u8"One million"},
                            {2000001, en, u8"Two million one"},
                            {INT32_MAX, en,
                             u8"Two billion one hundred forty-seven million four hundred eighty-three thousand six "
                             u8"hundred forty-seven"},
                            {21, 1049, u8"Twenty-one"},
                            {-3, en, u8""}});
}

TEST(NumberWords, EnglishOrdinalWords) {
  const int en = PrimaryLang::English;
  // Only the last word turns into an ordinal and the words before it stay cardinal, as in "One
  // million third". That word may change its stem: "Forty" becomes "Fortieth", "Twelve" becomes
  // "Twelfth".
  ExpectAll(IntToOrdText, {{1, en, u8"First"},
                           {0, en, u8"Zeroth"},
                           {11, en, u8"Eleventh"},
                           {12, en, u8"Twelfth"},
                           {13, en, u8"Thirteenth"},
                           {21, en, u8"Twenty-first"},
                           {22, en, u8"Twenty-second"},
                           {40, en, u8"Fortieth"},
                           {100, en, u8"One hundredth"},
                           {1000003, en, u8"One million third"}});
}

TEST(NumberWords, GermanWords) {
  const int de = PrimaryLang::German;
  // Units come before tens and everything is one word. "Eins" loses its s inside a compound but
  // keeps it at the end: 21 is "Einundzwanzig", 101 is "Hunderteins". A bare 100 has no "ein",
  // while the hundred in 1100 has one. Words end at 99999.
  ExpectAll(IntToCardText, {{0, de, u8"Null"},
                            {1, de, u8"Eins"},
                            {17, de, u8"Siebzehn"},
                            {21, de, u8"Einundzwanzig"},
                            {22, de, u8"Zweiundzwanzig"},
                            {30, de, u8"Dreißig"},
                            {100, de, u8"Hundert"},
                            {101, de, u8"Hunderteins"},
                            {200, de, u8"Zweihundert"},
                            {1000, de, u8"Eintausend"},
                            {1100, de, u8"Eintausendeinhundert"},
                            {12300, de, u8"Zwölftausenddreihundert"},
                            {99999, de, u8"Neunundneunzigtausendneunhundertneunundneunzig"},
                            {100000, de, u8"100000"}});
  // The ending changes from "te" at 19 to "ste" at 20. In 101 the final one still takes its own
  // form, "erste". Above the word limit the digits get the suffix form, a point.
  ExpectAll(IntToOrdText, {{1, de, u8"Erste"},
                           {2, de, u8"Zweite"},
                           {3, de, u8"Dritte"},
                           {8, de, u8"Achte"},
                           {0, de, u8"Nullste"},
                           {19, de, u8"Neunzehnte"},
                           {20, de, u8"Zwanzigste"},
                           {21, de, u8"Einundzwanzigste"},
                           {100, de, u8"Hundertste"},
                           {1000, de, u8"Eintausendste"},
                           {101, de, u8"Hunderterste"},
                           {100000, de, u8"100000."}});
}

TEST(NumberWords, SpanishWords) {
  const int es = PrimaryLang::Spanish;
  // 100 is "Cien" alone and "Ciento" when a smaller number follows. "Uno" is shortened before
  // "mil", as in 21000 and 31500, and 1000 has no "one" in front. Words end at 99999.
  ExpectAll(IntToCardText, {{0, es, u8"Cero"},
                            {16, es, u8"Dieciséis"},
                            {21, es, u8"Veintiuno"},
                            {31, es, u8"Treinta y uno"},
                            {100, es, u8"Cien"},
                            {101, es, u8"Ciento uno"},
                            {200, es, u8"Doscientos"},
                            {555, es, u8"Quinientos cincuenta y cinco"},
                            {777, es, u8"Setecientos setenta y siete"},
                            {999, es, u8"Novecientos noventa y nueve"},
                            {1000, es, u8"Mil"},
                            {1100, es, u8"Mil cien"},
                            {2000, es, u8"Dos mil"},
                            {21000, es, u8"Veintiún mil"},
                            {31500, es, u8"Treinta y un mil quinientos"},
                            {99999, es, u8"Noventa y nueve mil novecientos noventa y nueve"},
                            {100000, es, u8"100000"}});
  // Spanish ordinals in words are the cardinal words.
  ExpectAll(IntToOrdText, {{22, es, u8"Veintidós"}});
}

TEST(NumberWords, FrenchWords) {
  const int fr = PrimaryLang::French;
  // Seventies and nineties add a teen to sixty or eighty: 77 is 60 + 17, 99 is 80 + 19. 21, 61 and
  // 71 take "et", 81 does not. The plural s of "vingts" and "cents" stands only at the end of the
  // number, so 80000 and 200000 lose it before "mille". Words reach 999999.
  ExpectAll(IntToCardText, {{0, fr, u8"Zéro"},
                            {17, fr, u8"Dix-sept"},
                            {21, fr, u8"Vingt et un"},
                            {22, fr, u8"Vingt-deux"},
                            {60, fr, u8"Soixante"},
                            {61, fr, u8"Soixante et un"},
                            {70, fr, u8"Soixante-dix"},
                            {71, fr, u8"Soixante et onze"},
                            {77, fr, u8"Soixante-dix-sept"},
                            {80, fr, u8"Quatre-vingts"},
                            {81, fr, u8"Quatre-vingt-un"},
                            {99, fr, u8"Quatre-vingt-dix-neuf"},
                            {100, fr, u8"Cent"},
                            {105, fr, u8"Cent cinq"},
                            {200, fr, u8"Deux cents"},
                            {201, fr, u8"Deux cent un"},
                            {1000, fr, u8"Mille"},
                            {2300, fr, u8"Deux mille trois cents"},
                            {80000, fr, u8"Quatre-vingt mille"},
                            {200000, fr, u8"Deux cent mille"},
                            {21001, fr, u8"Vingt et un mille un"},
                            {999999, fr, u8"Neuf cent quatre-vingt-dix-neuf mille neuf cent quatre-vingt-dix-neuf"},
                            {1000000, fr, u8"1000000"}});
  // The suffix changes the end of the cardinal: "Onze" drops its e, "Cinq" gains a u, the f of
  // "Neuf" turns into v, and "vingts" drops its s. 1 is "Premier" only when it stands alone; 21
  // ends in "unième".
  ExpectAll(IntToOrdText, {{0, fr, u8"Zéro"},
                           {1, fr, u8"Premier"},
                           {2, fr, u8"Deuxième"},
                           {5, fr, u8"Cinquième"},
                           {9, fr, u8"Neuvième"},
                           {11, fr, u8"Onzième"},
                           {21, fr, u8"Vingt et unième"},
                           {80, fr, u8"Quatre-vingtième"},
                           {200, fr, u8"Deux centième"},
                           {1000, fr, u8"Millième"},
                           {1000000, fr, u8"1000000e"}});
}

}  // namespace
