#include "core/CodePages.h"
#include "core/GlobalObjects.h"
#include "platform/CodePage.h"
#include "platform/FontSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CodePageForChar, TableCases) {
  const std::pair<char16_t, int> cases[] = {
      {u'a', 1252},      {0x00E9, 1252}, {0x20AC, 1252}, {0x0152, 1252}, {0x2019, 1252}, {0x0105, 1250},
      {0x0141, 1250},    {0x02C7, 1250}, {0x0416, 1251}, {0x0490, 1251}, {0x03A9, 1253}, {0x011F, 1254},
      {0x0130, 1254},    {0x05D0, 1255}, {0x0627, 1256}, {0x06D2, 1256}, {0x0101, 1257}, {0x0173, 1257},
      {0x2013, -7},      {0x0450, -7},   {0x040D, -7},   {0x4E2D, -7},   {0x0387, -7},   {0xFFFF, -7},
  };
  for (auto [ch, cp] : cases) EXPECT_EQ(CodePageForChar(ch, -7), cp) << std::hex << int(ch);
}

// A page is chosen for a character only when it has a byte for it: U+06CC (the Persian yeh),
// which the Arabic page lacks, and the C1 controls the Western page has no byte for stay UTF-16
// like any character no page claims, instead of becoming "?" in the page of their script.
TEST(CodePageForChar, APageClaimsOnlyCharactersItHasAByteFor) {
  for (char32_t ch = 0x80; ch <= 0xFFFF; ++ch) {
    if (ch == 0x0096 || ch == 0x0097 || ch == 0x00A0) continue;
    const int cp = CodePageForChar(static_cast<char16_t>(ch), 0);
    if (cp != 0) {
      EXPECT_TRUE(CodePageHasChar(cp, static_cast<char16_t>(ch))) << std::hex << int(ch) << " in " << std::dec << cp;
    }
  }
  EXPECT_EQ(CodePageForChar(0x06CC, -7), -7);
  EXPECT_EQ(CodePageForChar(0x06C1, -7), 1256);
  const std::u16string persian = u"\u0645\u06CC \u0645\u06CC";  // "my my" with the Persian yeh
  std::string dst(persian.size(), '\0');
  std::vector<int> ends, pages;
  WideToAnsiRuns(persian.data(), dst.data(), static_cast<int>(persian.size()), ends, pages);
  EXPECT_EQ(ends, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(pages, (std::vector<int>{1256, kUndefined, 1252, 1256, kUndefined}));
  // The Arabic page's letters are its bytes; the yeh's run keeps its UTF-16 for the caller.
  EXPECT_EQ(static_cast<uint8_t>(dst[0]), 0xE3);
  EXPECT_EQ(static_cast<uint8_t>(dst[3]), 0xE3);
}

TEST(CodePageForChar, SpecialCharactersApart) {
  for (char16_t ch : {char16_t(0x0096), char16_t(0x0097), char16_t(0x00A0)}) {
    EXPECT_EQ(CodePageForChar(ch, 5), 1252);
    SpecialCharsApart = true;
    EXPECT_EQ(CodePageForChar(ch, 5), 5);
    SpecialCharsApart = false;
  }
  SpecialCharsApart = true;
  EXPECT_EQ(CodePageForChar(0x00A1, 5), 1252);
  SpecialCharsApart = false;
}

TEST(BestCodePage, CountsTheCharactersEachPageNeeds) {
  const std::u16string twoCyrillicOnePolish = u"\u0436\u0431 \u0105";
  EXPECT_EQ(BestCodePage(twoCyrillicOnePolish.data(), 4, 9), 1251);
  const std::u16string oneEach = u"\u0436\u0105";
  EXPECT_EQ(BestCodePage(oneEach.data(), 2, 9), 1250);  // a tie: the lower number
  EXPECT_EQ(BestCodePage(u"abc", 3, 9), 9);
  EXPECT_EQ(BestCodePage(u"\u4E2D\u2013", 2, 9), 9);  // claimed by no page
  EXPECT_EQ(BestCodePage(u"\u00E9\u0436\u0431", 1, 9), 1252);  // only the first len
  EXPECT_EQ(BestCodePage(u"", 0, 9), 9);
}

TEST(WideToAnsi, BestCodePageKeepsOnePositionPerUnit) {
  const std::u16string text = u"\u0416\u0437 x\u4E2D";
  std::string dst(text.size(), '\0');
  EXPECT_EQ(WideToAnsiBestCodePage(text.data(), dst.data(), static_cast<int>(text.size())), 1251);
  EXPECT_EQ(dst, "\xC6\xE7 x?");
  const std::u16string plain = u"caf\u00E9";
  dst.assign(plain.size(), '\0');
  EXPECT_EQ(WideToAnsiBestCodePage(plain.data(), dst.data(), 4), 1252);  // the user's page
  EXPECT_EQ(dst, "caf\xE9");
}

TEST(WideToAnsi, RunsOfOneCodePage) {
  const std::u16string text = u"ab\u0436\u0437\u0105\u4E2D\u2013c";
  std::string dst(text.size(), '\0');
  std::vector<int> ends{99}, pages{99};
  WideToAnsiRuns(text.data(), dst.data(), static_cast<int>(text.size()), ends, pages);
  EXPECT_EQ(ends, (std::vector<int>{2, 4, 5, 7, 8}));
  EXPECT_EQ(pages, (std::vector<int>{1252, 1251, 1250, kUndefined, 1252}));
  EXPECT_EQ(dst, std::string("ab\xE6\xE7\xB9?\x96" "c"));  // an unclaimed run in the user's page
  WideToAnsiRuns(text.data(), dst.data(), 0, ends, pages);
  EXPECT_TRUE(ends.empty());
  EXPECT_TRUE(pages.empty());
}

TEST(WideToAnsi, WholeTextConversions) {
  AnsiString out;
  EXPECT_EQ(WideToAnsiCP(u"\u0416x\u4E2D", 1251, out), 3);
  EXPECT_EQ(out, "\xC6x?");
  EXPECT_EQ(WideToAnsiCP(u"\u65E5x", 932, out), 3);  // a double-byte character takes its two bytes
  EXPECT_EQ(out, "\x93\xFAx");
  EXPECT_EQ(WideToAnsiCP(u"\U0001F600", 1252, out), 2);  // one byte per unit
  EXPECT_EQ(WideToAnsiCP(u"abc", 777, out), 0);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(WideToAnsiCP(u"\u00E9", 0, out), 1);  // 0: the user's page
  EXPECT_EQ(out, "\xE9");
  WideString wide;
  AnsiToWideCP("\xC6x", 1251, wide);
  EXPECT_EQ(wide, u"\u0416x");
  AnsiToWideCP("\x93\xFA", 932, wide);
  EXPECT_EQ(wide, u"\u65E5");
}

TEST(Charsets, LocalesAndCodePages) {
  EXPECT_EQ(UserAnsiCodePage, 1252);
  EXPECT_EQ(UserCharset, 0);
  EXPECT_EQ(LocaleCodePage(1049), 1251);
  EXPECT_EQ(LocaleCodePage(0x10000 | 1049), 1251);  // only the low 16 bits count
  EXPECT_EQ(LocaleCodePage(9999), 0);
  EXPECT_EQ(LocaleCharset(1049, false), 204);
  EXPECT_EQ(LocaleCharset(1041, false), 128);
  EXPECT_EQ(LocaleCharset(1033, false), 0);
  EXPECT_EQ(LocaleCharset(1081, false), 0);  // Hindi: no code page
  EXPECT_EQ(CharsetToCodePage(204), 1251);
  EXPECT_EQ(CharsetToCodePage(1), 1252);    // DEFAULT_CHARSET: the user's page
  EXPECT_EQ(CodePageToCharset(1250), 238);
  EXPECT_EQ(CodePageToCharset(65001), 0);   // none: the user's charset

  TFontRequest font;
  SetFontCharsetForLang(font, 1032);
  EXPECT_EQ(font.Charset, 161);
  SetFontCharsetForLang(font, 1081);  // Hindi: ANSI, not the user's charset
  EXPECT_EQ(font.Charset, 0);
}

TEST(Utf8, ReaderDecodesWithinBounds) {
  const struct {
    std::string Bytes;
    std::u16string Text;
  } cases[] = {
      {"\xC3\xA9", u"\u00E9"},
      {"a\xE2\x82\xAC", u"a\u20AC"},
      {"\xF0\x9F\x98\x80!", u"\U0001F600!"},  // a four-byte character is one surrogate pair
      {"\x80" "abcd", u"d"},                   // a stray continuation byte skips four bytes
      {"\xFF" "abc", u""},
      {"ab\xE2\x82", u"ab"},                  // cut off by the end
      {"ab\xC3", u"ab"},
      {"ab\xF0\x9F\x98", u"ab"},
      {std::string("a\0b", 3), u"a"},          // stops at a zero byte
      {"\xF4\x90\x80\x80x", u"x"},             // above U+10FFFF: no character
      {"", u""},
  };
  for (const auto& c : cases) {
    WideString out = u"junk";
    Utf8ToWide(c.Bytes, out);
    EXPECT_EQ(out, c.Text);
  }
}

TEST(Utf8, WriterEncodesSurrogatePairsAsOneCharacter) {
  const struct {
    std::u16string Text;
    std::string Bytes;
  } cases[] = {
      {u"a\u00E9\u20AC", "a\xC3\xA9\xE2\x82\xAC"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
      {std::u16string(1, char16_t(0xD800)) + u"x", "\xEF\xBF\xBDx"},
      {std::u16string(1, char16_t(0xDC00)), "\xEF\xBF\xBD"},
      {u"", ""},
  };
  for (const auto& c : cases) {
    AnsiString out;
    WideToUtf8(c.Text, out);
    EXPECT_EQ(out, c.Bytes);
    WideString back;
    Utf8ToWide(out, back);
    if (c.Text.find(char16_t(0xD800)) == std::u16string::npos && c.Text.find(char16_t(0xDC00)) == std::u16string::npos) {
      EXPECT_EQ(back, c.Text);
    }
  }
  // The byte length counts whole units only.
  char buf[8];
  EXPECT_EQ(WideToUtf8Buf(u"ab", buf, 3), 1);
}

TEST(MacToAnsi, TranslatesTheUpperHalf) {
  const char src[] = "A\x80\x8E\xA5\xD2\xFF";
  char dst[6];
  MacToAnsi(src, dst, 6);
  EXPECT_EQ(std::string(dst, 6), "A\xC4\xE9\xA5\xD2\xFF");
  for (int b = 0; b < 128; ++b) EXPECT_EQ(MacToAnsiTable[b], b);
  EXPECT_EQ(MacToAnsiTable[0xBC], 186);
  EXPECT_EQ(MacToAnsiTable[0xDB], 164);
}

}  // namespace
