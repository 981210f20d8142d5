// The pieces of HTML text: colour names, escaping of text and attributes, CSS numbers, URL
// paths, and which link targets a page may carry.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "formats/html/HtmlText.h"

// Checks the functions that turn single values into page text, each called directly without a
// document. Nearly every test is a table of inputs and exact outputs, so a change of one character
// in the markup shows here. Colours hold red in the low byte, so 0x123456 gives #563412. The tests
// share no data, but the number test changes the locale of the whole process and puts it back.
TEST(HtmlText, ColoursByNameOrHex) {
  const struct {
    int32_t Color;
    const char* Text;
  } cases[] = {
      {0x008080, "olive"}, {0x123456, "#563412"}, {0x000000, "black"}, {0xFF0000, "blue"},
      {0x0000FF, "red"},   {0x010203, "#030201"}, {0xFFFFFF, "white"}, {0x808000, "teal"},
  };
  for (const auto& c : cases) EXPECT_EQ(HtmlColorText(c.Color), c.Text) << std::hex << c.Color;
}

// In a run of spaces the last stays plain and those before it become no-break spaces, so a line
// can still break there. A lone surrogate (0xD800) becomes U+FFFD, and the x after it is kept.
TEST(HtmlText, TextEscapesReservedCharactersAndRepeatedSpaces) {
  const struct {
    std::u16string In;
    const char* Out;
  } cases[] = {
      {u"a  b", "a&nbsp; b"},
      {u"a   b", "a&nbsp;&nbsp; b"},
      {u"a b", "a b"},
      {u"<script>&\"'", "&lt;script&gt;&amp;&quot;&#39;"},
      {u"\u201Cq\u201D \u2018s\u2019", "&ldquo;q&rdquo; &lsquo;s&rsquo;"},
      {u"\u00A0\u00E9\u20AC", "&nbsp;\xC3\xA9\xE2\x82\xAC"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
      {std::u16string(1, char16_t(0xD800)) + u"x", "\xEF\xBF\xBDx"},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeHtmlText(c.In), c.Out);
}

TEST(HtmlText, AttributesEscapeEveryQuoteAndAngle) {
  EXPECT_EQ(HtmlAttrText("\"><script>alert('x')</script>&"),
            "&quot;&gt;&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;&amp;");
  EXPECT_EQ(HtmlAttrText("plain name_1"), "plain name_1");
}

TEST(HtmlText, NumbersAreLocaleFreeWithFiveSignificantDigits) {
  // A locale with a decimal comma must not reach the page.
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied, because a later setlocale call may overwrite the string the pointer refers to.
  const std::string saved = previous != nullptr ? previous : "C";
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  const struct {
    double Value;
    int Digits;
    const char* Text;
  } cases[] = {
      {14.2, 5, "14.2"}, {1.0, 5, "1"},       {1.15, 5, "1.15"}, {123456.0, 5, "123456"},
      {33.333333, 2, "33"}, {8.3333, 2, "8.3"}, {0.5, 5, "0.5"},  {-3.25, 5, "-3.25"},
      {0.0, 5, "0"},      {1.23456789, 5, "1.2346"},
  };
  // EXPECT rather than ASSERT, so a failing case still reaches the line that restores the locale.
  for (const auto& c : cases) EXPECT_EQ(CssNumber(c.Value, c.Digits), c.Text) << c.Value;
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(HtmlText, TwipsBecomePointsInTenths) {
  // Twenty twips make a point: 283 / 20 = 14.15 gives 14.2, and the exact half 14.25 goes up to
  // 14.3.
  EXPECT_EQ(TwipsToCssPt(283), "14.2pt");
  EXPECT_EQ(TwipsToCssPt(285), "14.3pt");
  EXPECT_EQ(TwipsToCssPt(108), "5.4pt");
  EXPECT_EQ(TwipsToCssPt(0), "0pt");
  EXPECT_EQ(TwipsToCssPt(-720), "-36pt");
}

TEST(HtmlText, UrlPathsUseSlashesAndEscapedSpaces) {
  EXPECT_EQ(HtmlUrlPath("My Files\\Other Doc.rtf"), "My%20Files/Other%20Doc.rtf");
}

TEST(HtmlText, OnlyKnownSchemesMakeLinks) {
  const struct {
    const char* Target;
    bool Safe;
  } cases[] = {
      {"http://example.com/", true},   {"HTTPS://example.com", true}, {"mailto:a@b.c", true},
      {"ftp://host/x", true},          {"file:///home/x.rtf", true},  {"#_Toc1", true},
      {"Other%20Doc.rtf", true},       {"../up/x.htm", true},         {"C:/x.rtf", true},
      {"a/b:c", true},                 {"javascript:alert(1)", false}, {"JavaScript:x", false},
      {" java\tscript:alert(1)", false}, {"data:text/html,<b>", false}, {"vbscript:x", false},
      {"", false},
  };
  // Schemes compare without case. A colon after a slash (a/b:c) or after one drive letter starts
  // no scheme, and a blank or tab does not hide one.
  for (const auto& c : cases) EXPECT_EQ(IsSafeHtmlLink(c.Target), c.Safe) << c.Target;
}
