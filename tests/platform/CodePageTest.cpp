#include "platform/CodePage.h"

#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include <string>

namespace {

constexpr int kSingleBytePages[] = {437, 737, 775, 850, 852, 857, 866, 874, 1250,
                                    1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 10000};
constexpr int kMultiBytePages[] = {932, 936, 949, 950, 65001};

TEST(CodePage, ValidPages) {
  for (int cp : kSingleBytePages) EXPECT_TRUE(IsValidCodePage(cp)) << cp;
  for (int cp : kMultiBytePages) EXPECT_TRUE(IsValidCodePage(cp)) << cp;
  EXPECT_TRUE(IsValidCodePage(kCodePageSymbol));
  for (int cp : {0, 1, 1200, 1259, 12345, -1}) {
    EXPECT_FALSE(IsValidCodePage(cp)) << cp;
    EXPECT_TRUE(CodePageToWide(cp, "abc").empty()) << cp;
    EXPECT_TRUE(WideToCodePage(cp, u"abc").empty()) << cp;
  }
}

struct ByteCase {
  int CodePage;
  std::string Bytes;
  std::u16string Text;
};

TEST(CodePage, KnownCharactersDecodeAndEncode) {
  const ByteCase cases[] = {
      {1252, "\x80\x81\x9F\xE9", u"\u20AC\u0081\u0178\u00E9"},
      {1250, "\x8A\xB9\xEA", u"\u0160\u0105\u0119"},
      {1251, "\xC0\xFF\xA8", u"\u0410\u044F\u0401"},
      {1253, "\xC1\xF9", u"\u0391\u03C9"},
      {1254, "\xD0\xFD", u"\u011E\u0131"},
      {1255, "\xE0\xFA", u"\u05D0\u05EA"},
      {1256, "\xC7\x81", u"\u0627\u067E"},
      {1257, "\xC0\xE0", u"\u0104\u0105"},
      {1258, "\xC3\xD2", u"\u0102\u0309"},
      {874, "\xA1\x80", u"\u0E01\u20AC"},
      {437, "\x80\x1A\x7F\xB0", u"\u00C7\u001A\u007F\u2591"},
      {850, "\x9B", u"\u00F8"},
      // The DOS pages find's "^nnn" codes are read in.
      {852, "\xA5", u"\u0105"},
      {866, "\x80\xE0", u"\u0410\u0440"},
      {737, "\x80", u"\u0391"},
      {857, "\x8D", u"\u0131"},
      {775, "\xD0", u"\u0105"},
      {10000, "\x80\xA5", u"\u00C4\u2022"},
      {kCodePageSymbol, "\x01\x41\xB7", u"\u0001\uF041\uF0B7"},
      // Windows' Shift JIS: the wave dash and full-width yen/backslash as Windows maps them,
      // and half-width katakana.
      {932, "\x93\xFA\x96\x7B\x81\x60\x5C\xB1", u"\u65E5\u672C\uFF5E\\\uFF71"},
      {936, "\xD6\xD0\xCE\xC4\x80", u"\u4E2D\u6587\u20AC"},
      {949, "\xC7\xD1\xB1\xB9", u"\uD55C\uAD6D"},
      {950, "\xA4\xA4\xA4\xE5", u"\u4E2D\u6587"},
      {65001, "\xC3\xA9\xF0\x9F\x98\x80", u"\u00E9\U0001F600"},
  };
  for (const ByteCase& c : cases) {
    EXPECT_EQ(CodePageToWide(c.CodePage, c.Bytes), c.Text) << c.CodePage;
    bool usedDefault = true;
    EXPECT_EQ(WideToCodePage(c.CodePage, c.Text, '?', &usedDefault), c.Bytes) << c.CodePage;
    EXPECT_FALSE(usedDefault) << c.CodePage;
  }
  // An NEC row-13 duplicate reads as its character and is written with the JIS code.
  EXPECT_EQ(CodePageToWide(932, "\x87\x90"), u"\u2252");
  EXPECT_EQ(WideToCodePage(932, u"\u2252"), "\x81\xE0");
}

// Western European is built in rather than read from ICU's converter: byte for byte it must be
// what the converter says.
TEST(CodePage, TheBuiltInWesternPageIsIcusWindowsTable) {
  UErrorCode err = U_ZERO_ERROR;
  UConverter* converter = ucnv_open("ibm-5348_P100-1997", &err);
  ASSERT_TRUE(U_SUCCESS(err)) << u_errorName(err);
  ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
  for (int b = 0; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    UChar icu[4];
    err = U_ZERO_ERROR;
    ucnv_reset(converter);
    const int32_t n = ucnv_toUChars(converter, icu, 4, &byte, 1, &err);
    ASSERT_TRUE(U_SUCCESS(err) && n == 1) << b;
    EXPECT_EQ(CodePageToWide(1252, std::string(1, byte)), std::u16string(1, static_cast<char16_t>(icu[0]))) << b;
  }
  ucnv_close(converter);
}

TEST(CodePage, EverySingleByteRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  for (int cp : kSingleBytePages) {
    const std::u16string wide = CodePageToWide(cp, all);
    ASSERT_EQ(wide.size(), 256u) << cp;
    for (int b = 0; b < 256; ++b) {
      if (wide[b] == 0xFFFD) continue;  // a byte the page leaves undefined
      EXPECT_TRUE(CodePageHasChar(cp, wide[b])) << cp << " byte " << b;
      bool usedDefault = true;
      const std::string back = WideToCodePage(cp, std::u16string(1, wide[b]), '?', &usedDefault);
      EXPECT_EQ(back, std::string(1, static_cast<char>(b))) << cp << " byte " << b;
      EXPECT_FALSE(usedDefault);
    }
  }
}

TEST(CodePage, MultiBytePagesRoundTripTheirCharacters) {
  // Every valid two-byte sequence decodes to one character that encodes back to the same bytes.
  for (int cp : {932, 936, 949, 950}) {
    int checked = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
      if (!IsDbcsLeadByte(cp, static_cast<unsigned char>(lead))) continue;
      for (int trail = 0x40; trail <= 0xFE; trail += 7) {
        const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
        const std::u16string wide = CodePageToWide(cp, bytes);
        if (wide.size() != 1 || wide[0] == 0xFFFD || (wide[0] >= 0xE000 && wide[0] <= 0xF8FF)) continue;
        bool usedDefault = true;
        const std::string back = WideToCodePage(cp, wide, '?', &usedDefault);
        // A few characters have two codes in a page (NEC and IBM duplicates in 932); the page
        // writes one of them, which must read back as the same character.
        EXPECT_EQ(CodePageToWide(cp, back), wide) << cp << " " << lead << "/" << trail;
        EXPECT_FALSE(usedDefault);
        ++checked;
      }
    }
    EXPECT_GT(checked, 1000) << cp;
  }
}

TEST(CodePage, UnmappableCharactersGetTheDefaultWithoutLookAlikes) {
  bool usedDefault = false;
  // No best fit: a-macron is not written as "a", the en dash in 437 not as "-".
  EXPECT_EQ(WideToCodePage(1252, u"x\u0101y", '?', &usedDefault), "x?y");
  EXPECT_TRUE(usedDefault);
  EXPECT_EQ(WideToCodePage(437, u"\u2013", '_', &usedDefault), "_");
  EXPECT_TRUE(usedDefault);
  EXPECT_EQ(WideToCodePage(1251, u"\u00E9", '#', &usedDefault), "#");
  EXPECT_EQ(WideToCodePage(936, u"a\u0E01b", '?', &usedDefault), "a?b");
  EXPECT_TRUE(usedDefault);
  EXPECT_EQ(WideToCodePage(932, u"\u0E01", '*', &usedDefault), "*");
  // A surrogate pair is one character; a lone surrogate is one too.
  EXPECT_EQ(WideToCodePage(1252, u"a\U0001F600b", '?', &usedDefault), "a?b");
  EXPECT_EQ(WideToCodePage(950, u"a\U0001F600b", '?', &usedDefault), "a?b");
  EXPECT_EQ(WideToCodePage(1252, std::u16string(u"a\xD800") + u"b", '?', &usedDefault), "a?b");
  EXPECT_EQ(WideToCodePage(65001, std::u16string(u"a\xDC00"), '?', &usedDefault), "a?");
  EXPECT_TRUE(usedDefault);
  EXPECT_EQ(WideToCodePage(1252, u"plain", '?', &usedDefault), "plain");
  EXPECT_FALSE(usedDefault);
  EXPECT_FALSE(CodePageHasChar(1252, 0x0101));
  EXPECT_FALSE(CodePageHasChar(936, 0x0E01));
  EXPECT_TRUE(CodePageHasChar(936, 0x4E2D));
  EXPECT_FALSE(CodePageHasChar(65001, 0xD800));
}

TEST(CodePage, DamagedMultiByteInputGivesReplacementCharacters) {
  // A lead byte cut off at the end.
  EXPECT_EQ(CodePageToWide(932, "ab\x93"), u"ab\uFFFD");
  EXPECT_EQ(CodePageToWide(936, "\xD6"), u"\uFFFD");
  // A stray continuation byte and a truncated sequence in UTF-8.
  EXPECT_EQ(CodePageToWide(65001, "a\x80" "b"), u"a\uFFFDb");
  EXPECT_EQ(CodePageToWide(65001, "a\xE2\x82"), u"a\uFFFD");
  // Single-byte pages keep one unit per byte, undefined bytes included.
  EXPECT_EQ(CodePageToWide(1253, "\xD2"), u"\uFFFD");
  EXPECT_EQ(CodePageToWide(1252, std::string("a\0b", 3)), std::u16string(u"a\0b", 3));
  EXPECT_TRUE(CodePageToWide(932, "").empty());
}

TEST(CodePage, LeadBytes) {
  struct Case {
    int CodePage;
    unsigned char Byte;
    bool Lead;
  } cases[] = {{932, 0x81, true},  {932, 0x9F, true},  {932, 0xA0, false}, {932, 0xB1, false},
               {932, 0xE0, true},  {932, 0xFC, true},  {932, 0xFD, false}, {936, 0x80, false},
               {936, 0x81, true},  {936, 0xFE, true},  {949, 0xB0, true},  {950, 0x41, false},
               {1252, 0x81, false}, {65001, 0xC3, false}};
  for (const Case& c : cases) EXPECT_EQ(IsDbcsLeadByte(c.CodePage, c.Byte), c.Lead) << c.CodePage << " " << int(c.Byte);
  EXPECT_TRUE(IsMultiByteCodePage(932));
  EXPECT_TRUE(IsMultiByteCodePage(65001));
  EXPECT_FALSE(IsMultiByteCodePage(1252));
  EXPECT_FALSE(IsMultiByteCodePage(0));
}

TEST(CodePage, CharsetTable) {
  const std::pair<int, int> pairs[] = {{0, 1252},   {2, 42},     {77, 10000}, {128, 932},  {129, 949},
                                       {134, 936},  {136, 950},  {161, 1253}, {162, 1254}, {163, 1258},
                                       {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251}, {222, 874},
                                       {238, 1250}};
  for (auto [charset, cp] : pairs) {
    EXPECT_EQ(CharsetCodePage(charset), cp) << charset;
    EXPECT_EQ(CodePageCharset(cp), charset) << cp;
  }
  EXPECT_EQ(CharsetCodePage(1), 0);    // DEFAULT_CHARSET
  EXPECT_EQ(CharsetCodePage(255), 0);  // OEM_CHARSET
  EXPECT_EQ(CharsetCodePage(99), 0);
  EXPECT_EQ(CodePageCharset(437), -1);
  EXPECT_EQ(CodePageCharset(65001), -1);
}

}  // namespace
