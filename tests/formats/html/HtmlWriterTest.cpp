// Documents written as web pages: the "p" rule and what paragraphs and runs write against it,
// tables, links, bookmarks and notes, and hostile documents that must give inert pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <string>

#include "HtmlTestSupport.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/Par.h"
#include "document/PictureServices.h"
#include "files/SaveContext.h"
#include "files/WmfWriter.h"
#include "platform/WholeFiles.h"

using namespace htmltest;

namespace {

// Counts matches that do not overlap, since the search goes on behind each match: "aa" is found
// twice in "aaaa". The text sought must not be empty, or the position would never move on.
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// The style rule of the head.
std::string RuleOf(const std::string& page) {
  // Nine is the length of "<style>p{", so the result is the bare declarations between the braces.
  // A page without the rule gives an empty string, which fails the tests that look for a
  // declaration in it.
  const size_t start = page.find("<style>p{");
  if (start == std::string::npos) return {};
  return page.substr(start + 9, page.find("}</style>") - start - 9);
}

}  // namespace

// Each body is read and written on its own, and its expected piece may stand anywhere in the page.
// The words "plain text here" outweigh the formatted run, so the rule takes the plain format and
// the run has to write its own tags. In "\pard   lead" the first space only ends the control word,
// which leaves two, and at a paragraph's start both become no-break spaces. The superscript case
// gives 9.6pt, which is 80% of RTF's default 12pt.
TEST(HtmlWriter, ParagraphTextCases) {
  const struct {
    const char* Body;
    const char* Expected;
  } cases[] = {
      // Two and three spaces inside a run; spaces that start a paragraph.
      {"\\pard one  two   three\\par", "one&nbsp; two&nbsp;&nbsp; three"},
      {"\\pard   lead\\par", "<p>&nbsp;&nbsp;lead</p>"},
      // Reserved characters and typographic quotes.
      {"\\pard a<b & \\ldblquote c\\rdblquote\\par", "a&lt;b &amp; &ldquo;c&rdquo;"},
      // Specials.
      {"\\pard a\\line b\\par", "a<br>b"},
      {"\\pard a\\emdash b\\endash c\\~d\\_e\\par", "a&mdash;b&ndash;c&nbsp;d-e"},
      // Bold and italic runs against a plain rule.
      {"\\pard plain text here {\\b bold} {\\i it}\\par", "<b>bold</b> <i>it</i>"},
      // Colours by name and by value.
      {"{\\colortbl;\\red128\\green128\\blue0;\\red86\\green52\\blue18;}\\pard plain text here {\\cf1 x}{\\cf2 y}\\par",
       "<span style=\"color:olive\">x</span><span style=\"color:#563412\">y</span>"},
      // An empty paragraph of another size.
      {"\\pard text text text\\par\\fs40\\par", "<p><span style=\"font-size:20pt\">&nbsp;</span></p>"},
      // Superscript shrinks its text.
      {"\\pard plain text here {\\super 2}\\par", "<sup><span style=\"font-size:9.6pt;\">2</span></sup>"},
  };
  for (const auto& c : cases) {
    const std::string page = PageOfRtf(c.Body);
    EXPECT_NE(page.find(c.Expected), std::string::npos) << c.Body << "\n" << BodyOf(page);
  }
}

TEST(HtmlWriter, TabsWriteTheirLaidOutWidthInLeaderCharacters) {
  // 5760 twips (288pt) less "a" and "b": some 280pt of dots of 2.5pt each in ten-point Times.
  const std::string body = BodyOf(PageOfRtf("\\pard\\tqr\\tldot\\tx5760\\fs20 a\\tab b\\par"));
  // The first match is the "a" itself and the second the last dot before "b", so their difference
  // is the number of dots: in "a...b" they stand at 0 and 3, which makes three.
  const size_t first = body.find("a.");
  const size_t last = body.find(".b");
  // ASSERT, because the subtraction below means nothing when either search failed.
  ASSERT_NE(first, std::string::npos) << body;
  ASSERT_NE(last, std::string::npos) << body;
  const size_t dots = last - first;
  // 280pt / 2.5pt is 112 dots. The bounds leave room on both sides for the measured widths of the
  // font in use.
  EXPECT_GE(dots, 95u) << body;
  EXPECT_LE(dots, 130u) << body;
  // A tab without a leader writes no-break spaces.
  const std::string plain = BodyOf(PageOfRtf("\\pard\\tx1440\\fs20 a\\tab b\\par"));
  EXPECT_NE(plain.find("a&nbsp;&nbsp;&nbsp;"), std::string::npos) << plain;
}

TEST(HtmlWriter, CharactersBeyondTheBasicPlaneKeepTheirSurrogatePairs) {
  // RTF writes UTF-16 units as signed 16-bit numbers: -10240 is 0xD800 and -8392 is 0xDF38,
  // together U+10338, which is the four UTF-8 bytes expected below. Each "?" is the substitute for
  // readers without Unicode and must not reach the page.
  const std::string body = BodyOf(PageOfRtf("\\pard \\u-10240?\\u-8392?x\\par"));
  EXPECT_NE(body.find("\xF0\x90\x8C\xB8x"), std::string::npos) << body;
}

// Both paragraphs are centred with 240 twips (12pt) after them, and most of the text is 28
// half-points (14pt) Arial, so all of this goes into the rule. Underline is just as frequent but
// has to stay out of it and appear as a u element in each paragraph.
TEST(HtmlWriter, TheRuleCarriesTheMostFrequentFormatButNoUnderline) {
  const std::string page =
      PageOfRtf("\\pard\\qc\\sa240\\f1\\fs28\\ul mostly underlined text that is long\\ulnone  x\\par"
                "\\pard\\qc\\sa240\\ul more underlined words\\par");
  const std::string rule = RuleOf(page);
  EXPECT_NE(rule.find("text-align:center"), std::string::npos) << rule;
  // The top margin is written even at zero, because browsers give a p element a margin of their
  // own.
  EXPECT_NE(rule.find("margin-bottom:12pt"), std::string::npos) << rule;
  EXPECT_NE(rule.find("margin-top:0pt"), std::string::npos) << rule;
  EXPECT_NE(rule.find("font-family:Arial"), std::string::npos) << rule;
  EXPECT_NE(rule.find("font-size:14pt"), std::string::npos) << rule;
  EXPECT_EQ(rule.find("underline"), std::string::npos) << rule;
  EXPECT_EQ(Count(BodyOf(page), "<u>"), 2u) << BodyOf(page);
  // The paragraphs match the rule and write no style of their own.
  EXPECT_EQ(Count(BodyOf(page), "<p>"), 2u) << BodyOf(page);
}

// Most of the paragraphs share the default indents, alignment and line spacing, which makes these
// the rule. The expected pieces hold the whole style attribute, so an extra property fails too.
// The values are twips over 20: 720 is 36pt, -360 is -18pt, and an exact spacing of 300 is 15pt.
// With \slmult1 the spacing counts in 240ths of a line, so 360 gives 1.5.
TEST(HtmlWriter, ParagraphsWriteOnlyWhatDiffersFromTheRule) {
  const std::string page = PageOfRtf("\\pard a\\par\\pard b\\par\\pard\\li720\\fi-360\\qr c\\par\\pard\\sl-300\\slmult0 d\\par"
                                     "\\pard\\sl360\\slmult1 e\\par");
  const std::string body = BodyOf(page);
  EXPECT_NE(body.find("<p style=\"text-indent:-18pt;margin-left:36pt;text-align:right\">c</p>"), std::string::npos) << body;
  EXPECT_NE(body.find("<p style=\"line-height:15pt\">d</p>"), std::string::npos) << body;
  EXPECT_NE(body.find("<p style=\"line-height:1.5\">e</p>"), std::string::npos) << body;
}

TEST(HtmlWriter, ClipboardCopiesMarkTheirFragment) {
  const std::filesystem::path folder = ScratchFolder("clip");
  auto doc = ReadRtf("{\\rtf1\\ansi one {\\b two} three\\par}", folder / "clip.rtf");
  ASSERT_TRUE(doc);
  TDocRange range;
  // Paragraph 0 from character 4 up to 7: "one " takes positions 0 to 3 and "two" 4 to 6, so the
  // end is exclusive.
  MakeDocRange(0, 4, 0, 7, range);
  // The plain call at the end of the test writes to memory as well, so it is not the memory target
  // that brings the markers.
  const std::string page = PageOf(*doc, &range, ssClipboardCopy);
  const size_t start = page.find("<!--StartFragment-->\r\n\r\n");
  const size_t end = page.find("\r\n<!--EndFragment-->\r\n</body>");
  ASSERT_NE(start, std::string::npos) << page;
  ASSERT_NE(end, std::string::npos) << page;
  // Cut at the markers, because text outside them would not show that the range was kept.
  const std::string fragment = page.substr(start, end - start);
  EXPECT_NE(fragment.find("two"), std::string::npos) << fragment;
  EXPECT_EQ(fragment.find("one"), std::string::npos) << fragment;
  EXPECT_EQ(fragment.find("three"), std::string::npos) << fragment;
  // A page for a file has no markers.
  EXPECT_EQ(PageOf(*doc).find("StartFragment"), std::string::npos);
}

// Cell edges are in twips from the left, so 2000 is 100pt. Rows with edges 2000, 6000 and 4000,
// 6000 make three columns, which neither row shows one by one; a row of no height then gives the
// widths, and the wide cells span two columns. A row that starts at 2000 gets a borderless filler
// cell before it. A relative width of 5000 is in fiftieths of a percent, so 100%, and the edges
// 3000 and 9000 split it into 33% and 67%.
TEST(HtmlWriter, TableCases) {
  const std::string row = "\\trowd\\trgaph108\\cellx2000\\cellx4000\\pard\\intbl A\\cell B\\cell\\row";
  const struct {
    const char* Name;
    std::string Body;
    std::vector<std::string> Expected;
    // Markup that must not appear: rows with equal edges need no extra row for the widths.
    std::vector<std::string> Absent;
  } cases[] = {
      {"equal rows", row + row + "\\pard after\\par",
       {"<table style=\"border-spacing:0;border-collapse:collapse;width:200pt\">", "width:100pt;"},
       {"height:0;border:none"}},
      {"extra width row",
       "\\trowd\\cellx2000\\cellx6000\\pard\\intbl A\\cell B\\cell\\row"
       "\\trowd\\cellx4000\\cellx6000\\pard\\intbl C\\cell D\\cell\\row\\pard after\\par",
       {"<tr style=\"height:0;border:none\">", "colspan=\"2\""},
       {}},
      {"filler cells",
       "\\trowd\\cellx2000\\cellx4000\\pard\\intbl A\\cell B\\cell\\row"
       "\\trowd\\trleft2000\\cellx4000\\pard\\intbl C\\cell\\row\\pard after\\par",
       {"<td colspan=\"1\" style=\"width:100pt;border:none;border-top:none;\"></td>"},
       {}},
      {"rowspan 3",
       "\\trowd\\clvmgf\\cellx2000\\cellx4000\\pard\\intbl A\\cell B\\cell\\row"
       "\\trowd\\clvmrg\\cellx2000\\cellx4000\\pard\\intbl\\cell C\\cell\\row"
       "\\trowd\\clvmrg\\cellx2000\\cellx4000\\pard\\intbl\\cell D\\cell\\row\\pard after\\par",
       {"rowspan=\"3\""},
       {}},
      {"relative",
       "\\trowd\\trftsWidth2\\trwWidth5000\\cellx3000\\cellx9000\\pard\\intbl A\\cell B\\cell\\row\\pard after\\par",
       {"width:100%", "width:33%;", "width:67%;"},
       {}},
      {"padding",
       "\\trowd\\trpaddl108\\trpaddr108\\trpaddt108\\trpaddb108\\trpaddfl3\\trpaddfr3\\trpaddft3\\trpaddfb3"
       "\\cellx2000\\pard\\intbl A\\cell\\row\\pard after\\par",
       {"padding:5.4pt;"},
       {}},
  };
  for (const auto& c : cases) {
    const std::string body = BodyOf(PageOfRtf(c.Body));
    for (const std::string& expected : c.Expected) EXPECT_NE(body.find(expected), std::string::npos) << c.Name << "\n" << body;
    for (const std::string& absent : c.Absent) EXPECT_EQ(body.find(absent), std::string::npos) << c.Name << "\n" << body;
    // Rows with different cell edges must still join into one table, and the paragraph after it
    // must survive.
    EXPECT_EQ(Count(body, "<table"), 1u) << c.Name;
    EXPECT_EQ(Count(body, "<tr"), Count(body, "</tr>")) << c.Name;
    EXPECT_NE(body.find("after"), std::string::npos) << c.Name;
  }
}

TEST(HtmlWriter, LinkCases) {
  // Passed as the header, so that \cf1 in the bodies finds its colour. Blue underlined link text
  // writes neither a span nor a u element of its own, whereas a link without underline has to say
  // so in its style.
  const std::string blue = "{\\colortbl;\\red0\\green0\\blue255;}";
  const struct {
    const char* Name;
    std::string Body;
    std::string Expected;
  } cases[] = {
      {"www gets http", "\\pard {\\field{\\*\\fldinst HYPERLINK \"WWW.example.com\"}{\\fldrslt {\\cf1\\ul site}}}\\par",
       "<a href=\"http://WWW.example.com\">site</a>"},
      {"file beside the document", "\\pard {\\field{\\*\\fldinst HYPERLINK \"Other Doc.rtf\"}{\\fldrslt {\\cf1\\ul o}}}\\par",
       "<a href=\"Other%20Doc.rtf\">o</a>"},
      {"bookmark inside a link",
       "\\pard {\\field{\\*\\fldinst HYPERLINK \"http://x.org/\"}{\\fldrslt {\\cf1\\ul a{\\*\\bkmkstart in}b{\\*\\bkmkend in}}}}\\par",
       "<span id=\"in\"></span>"},
      {"link without underline",
       "\\pard {\\field{\\*\\fldinst HYPERLINK \"http://x.org/\"}{\\fldrslt {\\cf1 plain}}}\\par",
       "<a href=\"http://x.org/\" style=\"text-decoration:none\">plain</a>"},
      {"bookmark", "\\pard a{\\*\\bkmkstart mark}b{\\*\\bkmkend mark}\\par", "<a id=\"mark\"></a>"},
  };
  // A bookmark is normally an empty a element, but inside a link it becomes a span, because HTML
  // does not allow one a element within another. The balance of opening and closing tags is
  // checked for each case.
  for (const auto& c : cases) {
    const std::string body = BodyOf(PageOfRtf(c.Body, blue));
    EXPECT_NE(body.find(c.Expected), std::string::npos) << c.Name << "\n" << body;
    EXPECT_EQ(Count(body, "<a "), Count(body, "</a>")) << c.Name << "\n" << body;
  }
}

TEST(HtmlWriter, NotesLinkBothWays) {
  const std::string page = PageOfRtf(
      "\\pard first{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} one}"
      " second{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} two}\\par");
  const std::string body = BodyOf(page);
  // Ends at the line above the notes, so that the links back from the notes are not taken for
  // references. It needs a name of its own because the matches collected below point into this
  // string.
  const std::string mainText = body.substr(0, body.find("<hr"));
  // The number is a run of the reference's own formatting (superscript here).
  const std::regex reference("<a id=\"_(\\d+)\"></a><a href=\"#_(\\d+)\">(?:<[^>]*>)*(\\d)(?:<[^>]*>)*</a>");
  std::vector<std::smatch> references;
  for (auto it = std::sregex_iterator(mainText.begin(), mainText.end(), reference); it != std::sregex_iterator(); ++it)
    references.push_back(*it);
  ASSERT_EQ(references.size(), 2u) << body;
  EXPECT_EQ(references[0][3], "1");
  EXPECT_EQ(references[1][3], "2");
  ASSERT_NE(body.find("<hr align=left size=1 width=\"33%\">"), std::string::npos);
  // The pair must cross: if a reference has id _1 and links to #_2, the notes must hold an anchor
  // _2 and a link to #_1 that shows the same number.
  for (const std::smatch& m : references) {
    // The note text's anchor and its link back to the reference.
    EXPECT_NE(body.find("<a id=\"_" + m[2].str() + "\"></a>"), std::string::npos) << body;
    const std::regex back("<a href=\"#_" + m[1].str() + "\">(?:<[^>]*>)*" + m[3].str() + "(?:<[^>]*>)*</a>");
    EXPECT_TRUE(std::regex_search(body, back)) << body;
  }
}

TEST(HtmlWriter, SymbolCharactersBecomePicturesSharedByFontSizeStyleAndColour) {
  const std::filesystem::path folder = ScratchFolder("symbols");
  // A symbol font the font layer has no table of characters for.
  auto doc = ReadRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}{\\f2\\fnil\\fcharset2 Webdings;}}"
                     "{\\colortbl;\\red255\\green0\\blue0;}\\pard x{\\f2 a}y{\\f2 a}z{\\cf1\\f2 a}\\par}",
                     folder / "symbols.rtf");
  ASSERT_TRUE(doc);
  // Written as a file, since the pictures are put beside the page and are opened below.
  const std::string page = PageFileOf(*doc, folder / "symbols.htm");
  const std::regex glyph("<img border=\"0\" src=\"(symbol\\d+\\.png)\">");
  std::vector<std::string> names;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), glyph); it != std::sregex_iterator(); ++it)
    names.push_back((*it)[1].str());
  ASSERT_EQ(names.size(), 3u) << page;
  EXPECT_EQ(names[0], names[1]) << "the same character, font, size and colour share one picture";
  EXPECT_NE(names[0], names[2]) << "another colour draws another picture";
  // The second name equals the first, so two files cover all three images.
  for (const std::string& name : {names[0], names[2]}) {
    std::string png;
    ASSERT_TRUE(ReadWholeFile(folder / name, 1 << 20, png)) << name;
    // The eight bytes every PNG file starts with.
    EXPECT_EQ(png.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0) << name;
  }
}

// Wingdings has no installed face: its characters are written as the characters they stand for,
// which a browser shows from its own fonts.
TEST(HtmlWriter, SymbolFontCharactersWithoutTheirFaceAreTheCharactersTheyStandFor) {
  const std::filesystem::path folder = ScratchFolder("mapped-symbols");
  // The same font is reached in four ways: a byte, a private-use character (61558 is 0xF076),
  // another byte and a SYMBOL field. The letters x, y, z, w and v between them let a single search
  // below prove the order and that nothing else was written.
  auto doc = ReadRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}{\\f2\\fnil\\fcharset2 Wingdings;}}"
                     "\\pard x{\\f2 \\'fc}y{\\f2 \\u61558?}z{\\f2 \\'2a}w"
                     "{\\field{\\*\\fldinst SYMBOL 252 \\\\f \"Wingdings\"}{\\fldrslt {\\f2 \\'fc}}}v\\par}",
                     folder / "mapped.rtf");
  ASSERT_TRUE(doc);
  const std::string page = PageFileOf(*doc, folder / "mapped.htm");
  std::string text;
  bool tag = false;
  // Collects the characters outside tags. The order of the three tests matters: the flag is set
  // before "<" could be added and cleared only after ">" was passed over, so "x<b>y" gives "xy".
  for (const char ch : page.substr(page.find("<body"))) {
    if (ch == '<') tag = true;
    if (!tag) text += ch;
    if (ch == '>') tag = false;
  }
  // A check mark (a byte of the font), a black diamond minus white X (U+F076), an envelope, and
  // the check mark of a SYMBOL field (as the Word reader makes of an inserted symbol).
  EXPECT_NE(text.find("x\xE2\x9C\x93y\xE2\x9D\x96z\xE2\x9C\x89w\xE2\x9C\x93v"), std::string::npos) << page;
  EXPECT_EQ(page.find("<img"), std::string::npos) << page;
}

TEST(HtmlWriter, MetafilesBecomePngFilesAndPicturesFitTheirCell) {
  const std::filesystem::path folder = ScratchFolder("metafile");
  // Eight by six pixels at 96 to the inch are 120 by 90 twips, or 2.12 by 1.59 mm, which the RTF
  // below states as its goal size and, in hundredths of a millimetre, as 212 by 159.
  TDecodedPicture pixels(8, 6);
  std::fill(pixels.Pixels.begin(), pixels.Pixels.end(), 0x80);
  std::vector<uint8_t> wmf;
  ASSERT_TRUE(BitmapToWindowsMetafile(pixels, wmf));
  std::string hex;
  for (const uint8_t b : wmf) {
    char two[3];
    // Always two digits, as 5 must become "05"; a single digit would shift every byte after it.
    std::snprintf(two, sizeof two, "%02x", b);
    hex += two;
  }
  auto doc = ReadRtf("{\\rtf1\\ansi \\trowd\\cellx3000\\pard\\intbl {\\pict\\wmetafile8\\picw212\\pich159"
                     "\\picwgoal120\\pichgoal90 " + hex + "}\\cell\\row\\pard after\\par}",
                     folder / "drawing.rtf");
  ASSERT_TRUE(doc);
  ASSERT_EQ(doc->ObjectCount(), 1);
  // The picture is still a metafile after reading, so the PNG found below was made while the page
  // was written.
  ASSERT_EQ(doc->ObjectAt(0)->Image->Kind, pkMetafile);
  // Set on the model before writing; it is what gives the image its width and height in percent
  // instead of a fixed size.
  doc->ObjectAt(0)->FitToPage = 1;
  const std::string page = PageFileOf(*doc, folder / "drawing.htm");
  EXPECT_NE(page.find("<img border=\"0\" src=\"Img000001.png\" style=\"width:100%;max-height:100%\">"), std::string::npos)
      << page;
  std::string png;
  ASSERT_TRUE(ReadWholeFile(folder / "Img000001.png", 1 << 20, png));
  EXPECT_EQ(png.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
}

// Script text comes in through the paragraph text, a link target and a bookmark name, and the link
// with onclick carries quotes inside its target. Each has to end up as escaped text or be left
// out.
TEST(HtmlWriter, HostileDocumentsGiveInertPages) {
  const std::string page = PageOfRtf(
      "\\pard <script>alert(1)</script> & \"q\" 'a'\\par"
      "\\pard {\\field{\\*\\fldinst HYPERLINK \"javascript:alert(1)\"}{\\fldrslt js}}\\par"
      "\\pard {\\field{\\*\\fldinst HYPERLINK \"data:text/html,<script>x</script>\"}{\\fldrslt data}}\\par"
      "\\pard {\\field{\\*\\fldinst HYPERLINK \"http://x.org/\\\\\" onclick=\\\\\"x\"}{\\fldrslt q}}\\par"
      "\\pard a{\\*\\bkmkstart \"><script>}b{\\*\\bkmkend \"><script>}\\par");
  // These searches cover the whole page, not only the body, so the head must be free of the
  // strings as well.
  EXPECT_EQ(page.find("<script"), std::string::npos) << page;
  EXPECT_EQ(page.find("javascript:"), std::string::npos) << page;
  EXPECT_EQ(page.find("href=\"data:"), std::string::npos) << page;
  EXPECT_EQ(page.find("onclick=\""), std::string::npos) << page;
  // The text itself is not dropped: it reaches the reader with its reserved characters escaped,
  // and the bookmark keeps its name as an escaped id.
  EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;q&quot; &#39;a&#39;"), std::string::npos) << page;
  EXPECT_NE(page.find("<a id=\"&quot;&gt;&lt;script&gt;\"></a>"), std::string::npos) << page;
  // The refused links keep their text.
  EXPECT_NE(page.find(">js</p>"), std::string::npos) << page;
  EXPECT_NE(page.find(">data</p>"), std::string::npos) << page;
}
