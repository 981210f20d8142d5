/*
 * Feeds short RTF bodies to the reader and checks what arrives in the document. Character words
 * are compared through a text dump in which each format record stands as [code:value] in front of
 * the text it applies to; paragraph words are compared through the slots of the paragraph's
 * Format. Most tests wrap the body with RtfWithColours, so colour numbers mean the same
 * throughout. The tab tests also exchange the global TabManager, because a paragraph holds only a
 * reference to its stops.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RtfReaderSupport.h"
#include "core/TabTables.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "support/Fixtures.h"
#include "support/TestSupport.h"

using rtftest::TRtfRun;
using Pars = std::vector<std::string>;

namespace {

// The empty first entry makes colour 0 the automatic one. Colour 1 has red in the low byte: 1 +
// 2*256 + 3*65536 = 197121, or 0x030201. Colour 2 is black, value 0. The table ends there, so
// \\cf99 names no colour.
std::string RtfWithColours(const std::string& body) {
  return "{\\rtf1\\ansi{\\colortbl;\\red1\\green2\\blue3;\\red0\\green0\\blue0;}" + body + "}";
}

// The first paragraph of a body.
std::string First(const std::string& body) { return TRtfRun(RtfWithColours(body)).Pars().front(); }

TEST(RtfControlWords, CharacterFormat) {
  // In Expected, "[2:1]a[2:0]b" reads: record 2 with value 1, the text a, record 2 with value 0,
  // the text b. A value out of range leaves the format as it was and writes no record, which is
  // why "\\fs1 a\\fs2001 b\\fs20 c" gives "ab[1:20]c".
  struct TCase {
    const char* Body;
    const char* Expected;
  } cases[] = {
      {"\\b a\\b0 b", "[2:1]a[2:0]b"},
      {"\\i\\strike\\scaps\\caps\\shad\\outl\\embo\\impr x",
       "[3:1][4:1][9:1][10:1][11:1][12:1][13:1][14:1]x"},
      {"\\b\\b x", "[2:1]x"},                               // unchanged values write nothing
      {"\\striked x\\striked1 y\\striked z", "x[5:1]y[5:0]z"},  // bare \striked is off
      {"\\ul a\\ul0 b\\ulw c\\uldb d\\ulnone e", "[6:1]a[6:0]b[6:2]c[6:3]d[6:0]e"},
      {"\\ulwave a\\ulthldash b\\ululdbwave c", "[6:11]a[6:55]b[6:43]c"},
      {"\\fs1 a\\fs2001 b\\fs20 c", "ab[1:20]c"},
      {"\\up5 a\\dn5 b", "[20:2]a[20:-2]b"},
      {"\\cf99 a\\cf1 b\\cf2 c\\cf0 d\\cf-1 e", "a[15:197121]b[15:0]c[15:-16777216]de"},
      {"\\highlight1 a\\ulc2 b", "[16:197121]a[7:0]b"},
      // Character shading colours the background behind the characters as a highlight does.
      {"\\chcbpat2 a\\chcbpat1 b\\chcbpat0 c", "[16:0]a[16:197121]b[16:-16777216]c"},
      {"\\super a\\sub b\\nosupersub c", "[17:1]a[17:2]b[17:0]c"},
      {"\\charscalex700 a\\charscalex50 b\\charscalex0 c", "a[18:50]bc"},
      {"\\expnd2 a\\expndtw-7 b", "[19:10]a[19:-7]b"},
      {"\\kerning16 a", "[21:16]a"},
      {"\\lang1 a\\lang1033 b", "[22:1025]a[22:1033]b"},
      {"\\cs3 a", "[8:3]a"},
      {"\\b\\fs40\\lang1033 a\\plain b", "[2:1][1:40][22:1033]a[1:24][2:0][22:0]b"},
  };
  for (const TCase& c : cases) EXPECT_EQ(First(c.Body), c.Expected) << c.Body;
}

TEST(RtfControlWords, ParagraphFormat) {
  // Slot is the index into the paragraph's Format and Value what it must hold after all words of
  // Body, so a body with several words tests their order. Out-of-range levels differ by word:
  // \\ilvl is held to 0 to 8, whereas \\outlinelevel12 and \\outlinelevel-1 both give 9. A
  // negative \\sl is an exact height, so \\slmult1 after it leaves the multiple at 0. The
  // hyphenation slot is the reverse of its word: \\hyphpar0 sets it to 1.
  struct TCase {
    const char* Body;
    int Slot;
    int32_t Value;
  } cases[] = {
      {"\\fi-360", psFirstIndent, -360},
      {"\\li720", psLeftIndent, 720},
      {"\\ri-100", psRightIndent, -100},
      {"\\sb120", psSpaceBefore, 120},
      {"\\sa80", psSpaceAfter, 80},
      {"\\sbauto1", psSpaceBefore, -20},
      {"\\sbauto1\\sbauto0", psSpaceBefore, 0},
      {"\\sb100\\sbauto0", psSpaceBefore, 100},
      {"\\saauto1", psSpaceAfter, -20},
      {"\\sl0", psLineSpacing, 240},
      {"\\sl1000", psLineSpacing, 240},
      {"\\sl360\\slmult1", psLineSpacing, 360},
      {"\\sl360\\slmult1", psLineMultiple, 1},
      {"\\slmult1\\sl0", psLineMultiple, 0},
      {"\\sl-300\\slmult1", psLineMultiple, 0},
      {"\\qc", psAlignment, paCentre},
      {"\\qr", psAlignment, paRight},
      {"\\qj", psAlignment, paJustify},
      {"\\qj\\ql", psAlignment, paLeft},
      {"\\keepn", psKeepNext, 1},
      {"\\keepn\\keepnoff", psKeepNext, 0},
      {"\\keep", psKeepTogether, 1},
      {"\\keep\\keepoff", psKeepTogether, 0},
      {"\\pagebb", psPageBreakBefore, 1},
      {"\\pagebb\\pagebboff", psPageBreakBefore, 0},
      {"\\widctlpar", psWidowControl, 1},
      {"\\widctlpar\\nowidctlpar", psWidowControl, 0},
      {"\\hyphpar0", psNoHyphenation, 1},
      {"\\hyphpar", psNoHyphenation, 0},
      {"\\contextualspace", psNoSpaceSameStyle, 1},
      {"\\outlinelevel3", psOutlineLevel, 3},
      {"\\outlinelevel12", psOutlineLevel, 9},
      {"\\outlinelevel-1", psOutlineLevel, 9},
      {"\\ilvl12", psListLevel, 8},
      {"\\ilvl-3", psListLevel, 0},
      {"\\intbl", psInTable, 1},
      {"\\qc\\li400\\intbl\\pard", psAlignment, paLeft},
      {"\\qc\\li400\\intbl\\pard", psLeftIndent, 0},
      {"\\qc\\li400\\intbl\\pard", psInTable, 0},
  };
  for (const TCase& c : cases) {
    // The space ends the last control word, which would otherwise take the x into its name, and
    // the x gives the paragraph some text.
    TRtfRun run(RtfWithColours(std::string(c.Body) + " x"));
    EXPECT_EQ(run.Document.ParAt(0)->Format[c.Slot], c.Value) << c.Body;
  }
}

TEST(RtfControlWords, ParagraphShadingAndBorder) {
  // Colour 1 is (1, 2, 3), held as 0x030201; colour 2 is black.
  struct TCase {
    const char* Body;
    // In order: shaded, shading colour, border sides, style, width, border colour; what is left
    // out keeps its default. \\shading counts hundredths of a percent, so 5000 is half: 255 / 2
    // rounds up to 128, or 0x80 in each component. In the last case the style stays 1 and the
    // width 0, since the double line of width 30 was given for the cell.
    TParDecoration Expected;
  } cases[] = {
      {"\\cbpat1", {true, 0x030201}},
      {"\\cbpat2", {true, 0x000000}},                // black is a shading, not its absence
      {"\\cbpat0", {}},                              // the automatic colour: none
      {"\\cbpat99", {}},                             // no such colour
      {"\\shading5000", {true, 0x808080}},           // half black over white
      {"\\cfpat1\\shading10000", {true, 0x030201}},  // all pattern
      {"\\cbpat1\\cfpat2\\shading0", {true, 0x030201}},
      {"\\shading-5\\cbpat1", {true, 0x030201}},    // a hostile percentage is held to 0
      {"\\brdrb\\brdrs\\brdrw15\\brdrcf1", {false, 0, pbBottom, 1, 15, 0x030201}},
      {"\\box\\brdrdb\\brdrw10", {false, 0, pbAllSides, 3, 10, 0}},
      {"\\brdrt\\brdrb\\brdrs\\brdrw20", {false, 0, pbTop | pbBottom, 1, 20, 0}},
      {"\\brdrt\\brdrs\\brdrw20 \\brdrl\\brdrs\\brdrw20", {false, 0, pbTop | pbLeft, 1, 20, 0}},
      {"\\brdrb\\brdrs\\brdrw99999", {false, 0, pbBottom, 1, 640, 0}},  // width held to the model's
      {"\\brdrb", {}},                               // a side without a line draws nothing
      {"\\brdrb\\brdrnone", {}},
      {"\\brdrb\\brdrs\\pard", {}},
      {"\\cbpat1\\pard", {}},
      // Words of a cell's border belong to the cell, not to the paragraph after it.
      {"\\trowd\\clbrdrb\\brdrs\\brdrw10\\cellx1000\\pard", {}},
      {"\\brdrb\\brdrs\\trowd\\clbrdrt\\brdrdb\\brdrw30\\cellx1000", {false, 0, pbBottom, 1, 0, 0}},
  };
  for (const TCase& c : cases) {
    TRtfRun run(RtfWithColours(std::string(c.Body) + " x"));
    const TParDecoration got = ParDecoration(run.Document.ParAt(0)->Format);
    // Compared field by field, so that a failure tells which part of the decoration differs.
    EXPECT_EQ(got.Shaded, c.Expected.Shaded) << c.Body;
    EXPECT_EQ(got.Shading, c.Expected.Shading) << c.Body;
    EXPECT_EQ(got.Sides, c.Expected.Sides) << c.Body;
    EXPECT_EQ(got.Style, c.Expected.Style) << c.Body;
    EXPECT_EQ(got.Width, c.Expected.Width) << c.Body;
    EXPECT_EQ(got.Color, c.Expected.Color) << c.Body;
  }
  // Both go on to the next paragraph until \\pard, as every paragraph word does.
  TRtfRun run(RtfWithColours("\\cbpat1\\brdrb\\brdrs a\\par b\\par\\pard c"));
  EXPECT_TRUE(ParDecoration(run.Document.ParAt(1)->Format).Shaded);
  EXPECT_EQ(ParDecoration(run.Document.ParAt(1)->Format).Sides, pbBottom);
  EXPECT_EQ(ParDecoration(run.Document.ParAt(2)->Format), TParDecoration{});
}

TEST(RtfControlWords, ParagraphFormatCarriesOverUntilPard) {
  // Three paragraphs: the second has no alignment word of its own and takes over the first one's,
  // and \\pard before the third puts it back to left.
  TRtfRun run(RtfWithColours("\\qc a\\par b\\par\\pard c"));
  ASSERT_EQ(run.Document.StoryCount(stMain), 3);
  EXPECT_EQ(run.Document.ParAt(0)->Format[psAlignment], paCentre);
  EXPECT_EQ(run.Document.ParAt(1)->Format[psAlignment], paCentre);
  EXPECT_EQ(run.Document.ParAt(2)->Format[psAlignment], paLeft);
  // A group's paragraph format ends with the group.
  TRtfRun grouped(RtfWithColours("{\\qc a}b"));
  // The paragraph ends after the group has closed, and the format in force at its end is the one
  // it gets, so the \\qc inside has no effect.
  EXPECT_EQ(grouped.Document.ParAt(0)->Format[psAlignment], paLeft);
}

TEST(RtfControlWords, WidowControlDefault) {
  // \\widowctrl changes the default that \\pard goes back to, so the second paragraph has the
  // control on without a word of its own. The same text without it gives 0 below.
  TRtfRun run(RtfWithColours("\\widowctrl a\\par\\pard b"));
  EXPECT_EQ(run.Document.ParAt(0)->Format[psWidowControl], 1);
  EXPECT_EQ(run.Document.ParAt(1)->Format[psWidowControl], 1);
  EXPECT_EQ(TRtfRun(RtfWithColours("a\\par\\pard b")).Document.ParAt(1)->Format[psWidowControl], 0);
  // The document-wide word comes after the paragraph's own words and wins over them, also when
  // a group stored the first paragraph's format in between.
  EXPECT_EQ(TRtfRun(RtfWithColours("\\widctlpar{}\\nowidctlpar\\widowctrl a")).Document.ParAt(0)->Format[psWidowControl], 1);
  EXPECT_EQ(TRtfRun(RtfWithColours("\\widowctrl\\nowidctlpar a")).Document.ParAt(0)->Format[psWidowControl], 0);
}

// Gives each test an empty tab manager of its own, so that tables registered by other tests cannot
// show up. The reader and StopsOf both go through the global pointer, which therefore has to be
// exchanged before a document is read.
class RtfTabStops : public ::testing::Test {
protected:
  void SetUp() override {
    FSaved = TabManager;
    FManager = std::make_unique<TTabManager>();
    TabManager = FManager.get();
  }
  // The old pointer goes back before the fixture destroys FManager, so the global never points to
  // a deleted manager.
  void TearDown() override { TabManager = FSaved; }

  // The paragraph's psTabs slot holds the number of a table in the manager. A number without a
  // table means no stops and gives an empty list. The stops are copied out, so the result does not
  // depend on the document, which ends with this call.
  std::vector<TTabStop> StopsOf(const std::string& body, int par = 0) {
    TRtfRun run(RtfWithColours(body));
    const int32_t table = run.Document.ParAt(par)->Format[psTabs];
    const TTabTable* tabs = TabManager->GetTable(table);
    return tabs != nullptr ? tabs->Stops : std::vector<TTabStop>{};
  }

  TTabManager* FSaved = nullptr;
  std::unique_ptr<TTabManager> FManager;
};

TEST_F(RtfTabStops, KindsLeadersAndOrder) {
  // Kind and leader words apply to the next \\tx and are then used up: the stop at 2880 is centred
  // with dots, the one at 4320 is a plain left tab again.
  EXPECT_EQ(StopsOf("\\tqc\\tldot\\tx2880\\tx4320 a\\par"),
            (std::vector<TTabStop>{PackTabStop(2880, tkCenter, tlDots), PackTabStop(4320, tkLeft, tlNone)}));
  // The stops are given as 4320, 1000, 500 and must come out in ascending order. \\tb makes a bar
  // tab and carries its position itself.
  EXPECT_EQ(StopsOf("\\tx4320\\tqr\\tlul\\tx1000\\tb500 a\\par"),
            (std::vector<TTabStop>{PackTabStop(500, tkBar, tlNone), PackTabStop(1000, tkRight, tlUnderline),
                                   PackTabStop(4320, tkLeft, tlNone)}));
  // A position of 5 is too small and is raised to 15.
  EXPECT_EQ(StopsOf("\\tqdec\\tlhyph\\tx5"), (std::vector<TTabStop>{PackTabStop(15, tkDecimal, tlHyphens)}));
  // The list tab adds no stop.
  EXPECT_TRUE(StopsOf("\\jclisttab\\tx720 a\\par").empty());
}

TEST_F(RtfTabStops, StopsStayWithTheParagraphsThatFollow) {
  // Paragraph 1 has no tab words; it shares the stops of the paragraph before it until a \\pard
  // clears them.
  EXPECT_EQ(StopsOf("\\tx720 a\\par b\\par", 1), (std::vector<TTabStop>{PackTabStop(720, tkLeft, tlNone)}));
  EXPECT_TRUE(StopsOf("\\tx720 a\\par\\pard b\\par", 1).empty());
  // A group registers what was collected before it.
  EXPECT_EQ(StopsOf("\\tx720 {\\b a}b\\par"), (std::vector<TTabStop>{PackTabStop(720, tkLeft, tlNone)}));
}

TEST(RtfControlWords, Breaks) {
  EXPECT_EQ(TRtfRun(RtfWithColours("a\\page b\\column c")).Text(), "a{8}b{6}c");
  // Within a table the same \\page becomes a different character, 7 instead of 8. In deleted text
  // the break is dropped along with the letters.
  EXPECT_EQ(TRtfRun(RtfWithColours("\\intbl a\\page b")).Text(), "a{7}b");
  EXPECT_EQ(TRtfRun(RtfWithColours("{\\deleted a\\page}b")).Text(), "b");
}

TEST(RtfControlWords, UnicodeSkipCountIsKeptPerGroup) {
  EXPECT_EQ(TRtfRun(RtfWithColours("{\\uc2 a}\\u8364 bc")).Text(), "a\x80" "c");
  // A negative count is held to 0, so nothing is skipped and the b stays.
  EXPECT_EQ(TRtfRun(RtfWithColours("\\uc-5\\u8364 bc")).Text(), "\x80" "bc");
}

TEST(RtfControlWords, DefaultLanguage) {
  TRtfRun run(RtfWithColours("\\deflang1036 a\\lang0 b\\plain c"));
  // \\lang0 means the default language. It writes nothing here, as 1036 is already in force, but
  // in the next line it changes 1033 back to 1036. \\plain writes the language again even when it
  // has not changed.
  EXPECT_EQ(run.Pars().front(), "[22:1036]ab[22:1036]c");
  EXPECT_EQ(TRtfRun(RtfWithColours("\\deflang1036\\lang1033 a\\lang0 b")).Pars().front(), "[22:1036][22:1033]a[22:1036]b");
}

TEST(RtfControlWords, CaretAndMarks) {
  // The words end up in three places: the caret in the reader's state, the mark in the document's
  // state flags and the coding in the document itself. None of them may leave anything in the
  // text.
  TRtfRun run(RtfWithColours("{\\info\\vavuroruze\\dskparnr12\\dskcharnr5}\\deflangcoding1049 a"));
  EXPECT_EQ(run.State->CaretPar, 12);
  EXPECT_EQ(run.State->CaretChar, 5);
  EXPECT_TRUE(run.Doc.HasState(dlsVavuroRuze));
  EXPECT_EQ(run.Document.LanguageCoding, 1049);
  EXPECT_EQ(run.Text(), "a");
}

TEST(RtfControlWords, ColorTable) {
  // The entries are 0 automatic, 1 red (255), 2 black, 3 black through \\ctint100 alone, and 4
  // red, with 300 held to 255. Going from b to c keeps the value 0, so no record stands between
  // them.
  TRtfRun run("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\n\\red0\\green0\\blue0;\\ctint100;\\red300;}"
              "\\cf1 a\\cf2 b\\cf3 c\\cf4 d\\cf0 e}");
  // ";" alone is automatic; "\red0\green0\blue0" is black; any word makes a real colour;
  // components are bytes.
  EXPECT_EQ(run.Pars().front(), "[15:255]a[15:0]bc[15:255]d[15:-16777216]e");
}

}  // namespace

namespace {

// Persian text in a font of the Arabic charset (tests/data/rtf/persian.rtf): the yeh U+06CC and
// the heh with yeh above U+06C0 have no byte in the Arabic code page and stay themselves beside
// the letters that page holds; no letter becomes "?".
TEST(RtfControlWords, LettersTheirCodePageLacksStayThemselves) {
  TRtfRun run(testsupport::ReadFileBytes(testsupport::DataDir() / "rtf" / "persian.rtf"));
  ASSERT_TRUE(run.Ok);
  const std::string text = rtftest::MainPlainText(run.Document);
  size_t yehs = 0;
  // The search goes on one byte after each hit. The letter takes two bytes in UTF-8 and its second
  // byte cannot begin a match, so no letter is counted twice.
  for (size_t at = text.find("\u06CC"); at != std::string::npos; at = text.find("\u06CC", at + 1)) ++yehs;
  EXPECT_EQ(yehs, 4u) << text;
  EXPECT_NE(text.find("\u06C0"), std::string::npos) << text;
  // A question mark is what a letter turns into when its code page cannot hold it. The check
  // relies on the sample text having none of its own.
  EXPECT_EQ(text.find('?'), std::string::npos) << text;
}

}  // namespace
