// The CF_HTML block: its fixed 105-byte header with the page and fragment offsets, the page
// taken back out of a block, and the "SourceURL:" value.
#include <gtest/gtest.h>

#include <string>

#include "platform/CfHtml.h"

namespace {

TEST(CfHtmlTest, TheHeaderIs105BytesAndTheOffsetsCountFromTheBlockStart) {
  // A page of 1000 bytes whose start marker begins at 300 and end marker at 800.
  std::string page(1000, 'x');
  page.replace(300, kStartFragmentMarker.size(), kStartFragmentMarker);
  page.replace(800, kEndFragmentMarker.size(), kEndFragmentMarker);
  const std::string block = MakeCfHtml(page);
  ASSERT_EQ(block.size(), 1105u);
  EXPECT_EQ(block.substr(0, 105),
            "Version:0.9\r\nStartHTML:0000000105\r\nEndHTML:0000001105\r\n"
            "StartFragment:0000000427\r\nEndFragment:0000000903\r\n");
  EXPECT_EQ(block.substr(105), page);
  EXPECT_EQ(PageOfCfHtml(block), page);
  EXPECT_EQ(FormatOffset10(0), "0000000000");
  EXPECT_EQ(FormatOffset10(1234567890), "1234567890");
}

TEST(CfHtmlTest, ASourceAddressGoesAfterTheHeaderAndThePageStillComesBack) {
  const std::string page = "<html><body>" + std::string(kStartFragmentMarker) + "Hi\r\n" +
                           std::string(kEndFragmentMarker) + "</body></html>";
  const std::string block = MakeCfHtml(page, "http://example.org/a b.html");
  EXPECT_EQ(CfHtmlSourceUrl(block), "http://example.org/a b.html");
  EXPECT_EQ(PageOfCfHtml(block), page);
  // The fragment is "Hi" (the line break before the end marker is not part of it).
  const size_t start = std::stoul(block.substr(block.find("StartFragment:") + 14, 10));
  const size_t end = std::stoul(block.substr(block.find("EndFragment:") + 12, 10));
  EXPECT_EQ(block.substr(start, end - start), "Hi");
}

TEST(CfHtmlTest, SourceUrlValues) {
  struct Case {
    const char* Text;
    const char* Url;
  };
  const Case cases[] = {
      {"SourceURL:http://a.org/x y\r\nmore", "http://a.org/x y"},  // a space between URL characters stays
      {"SourceURL:   http://a.org/   \r\n", "http://a.org/"},     // spaces at both ends go
      {"SourceURL:http://a.org/|b", "http://a.org/"},              // "|" is no URL character
      {"no address here", ""},
      {"SourceURL:\r\n", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CfHtmlSourceUrl(c.Text), c.Url) << c.Text;
}

TEST(CfHtmlTest, DamagedHeadersNeverReadOutsideTheBlock) {
  EXPECT_EQ(PageOfCfHtml("Version:0.9\r\nStartHTML:0000009999\r\n"), "");
  EXPECT_EQ(PageOfCfHtml("Version:0.9\r\nStartHTML:0000000055\r\nEndHTML:0000099999\r\n<p>"), "<p>");
  EXPECT_EQ(PageOfCfHtml("Version:0.9\r\nEndHTML:12\r\n"), "");
  EXPECT_EQ(PageOfCfHtml("<b>plain page</b>"), "<b>plain page</b>");
}

}  // namespace

TEST(CfHtmlTest, TheFragmentComesFromTheHeaderOrElseFromTheMarkers) {
  const std::string page = "<html><body>x<!--StartFragment-->\r\n<b>in</b>\r\n<!--EndFragment-->\r\ny</body></html>";
  EXPECT_EQ(FragmentOfCfHtml(MakeCfHtml(page)), "<b>in</b>");
  // Without a header (or with offsets outside the block) the markers decide.
  EXPECT_EQ(FragmentOfCfHtml(page), "\r\n<b>in</b>\r\n");
  std::string damaged = MakeCfHtml(page);
  damaged.replace(damaged.find("EndFragment:") + 12, 10, "9999999999");
  EXPECT_EQ(FragmentOfCfHtml(damaged), "\r\n<b>in</b>\r\n");
  EXPECT_EQ(FragmentOfCfHtml("<p>whole</p>"), "<p>whole</p>");
}

TEST(CfHtmlTest, TheTextOfAFragmentIsWhatABrowserShows) {
  struct Case {
    const char* Html;
    const char16_t* Text;
  };
  const Case cases[] = {
      {"a  <b>b</b>\r\n c", u"a b c"},
      {"<p>one</p><p>two</p>", u"one\r\ntwo"},
      {"x<br>y<br/>z", u"x\r\ny\r\nz"},
      {"<ul><li>one<li>two</ul>", u"one\r\ntwo"},
      {"<table><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>", u"a\tb\r\nc\td"},
      {"&lt;&amp;&gt; &quot;&#65;&#x42;&nbsp;&euro;&unknown; & x", u"<&> \"AB \u20AC&unknown; & x"},
      {"<script>if (a<b) x();</script><style>p{}</style>t<!-- note -->u", u"tu"},
      {"<pre>a\n  b</pre>", u"a\r\n  b"},
      {"Caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80", u"Caf\u00E9 \u65E5 \U0001F600"},
      {"caf\xE9 \x80", u"caf\u00E9 \u20AC"},   // bytes that are no UTF-8: Windows-1252
      {"&#0;&#xD800;&#99999999;", u"\uFFFD\uFFFD&#99999999;"},
      {"cut <b", u"cut"},
      {"<!-- open comment", u""},
      {"<script>never closed", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(HtmlFragmentText(c.Html), std::u16string(c.Text)) << c.Html;
}
