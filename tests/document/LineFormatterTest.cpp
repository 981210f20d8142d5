// Line breaking, tabs, alignment, hyphenation and heights on fixed-advance fonts: every
// character of the face "Fixed" is 64 layout units (8 pixels) wide at 12 points, so the break
// tables below are exact.
#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "LayoutFakes.h"
#include "core/KerningPairs.h"
#include "core/TabTables.h"
#include "document/ContentStream.h"
#include "document/Field.h"
#include "document/Handles.h"
#include "document/WordQueries.h"
#include "document/layout/ViewGeometry.h"
#include "platform/Locale.h"

using docfakes::Stream;
using namespace layoutfakes;

namespace {

class LineFormatterTest : public LayoutTest {
protected:
  std::vector<std::string> Break(const Stream& body, int32_t widthTwips, TParFormat* format = nullptr) {
    TPar& par = MakePar(body);
    if (format) par.Format = *format;
    FormatLines(par, widthTwips);
    Last = &par;
    return LineTexts(par);
  }
  int32_t TabTable(std::initializer_list<TTabStop> stops) {
    TTabTable table;
    for (TTabStop stop : stops) table.AddTab(stop);
    table.Sort();
    return TabManager->FindOrAdd(table);
  }
  TPar* Last = nullptr;
};

using Lines = std::vector<std::string>;

// --- Breaking ----------------------------------------------------------------------------------

TEST_F(LineFormatterTest, BreakTable) {
  struct Case {
    const char* name;
    Stream body;
    int32_t chars;  // line width in 8-pixel characters
    Lines lines;
  };
  const Case cases[] = {
      {"fits on one line", Stream().Text("abc def").ParMark(), 12, {"abc def¶"}},
      {"breaks after the last space that fits", Stream().Text("abc def ghi").ParMark(), 8, {"abc def ", "ghi¶"}},
      {"word longer than the line breaks where it stops fitting", Stream().Text("abcdefghijklmnopqrst").ParMark(), 12,
       {"abcdefghijkl", "mnopqrst¶"}},
      {"hanging spaces stay on the line", Stream().Text("abc def    ghi").ParMark(), 8, {"abc def    ", "ghi¶"}},
      {"breaks after a hyphen", Stream().Text("well-known fact").ParMark(), 8, {"well-", "known ", "fact¶"}},
      {"breaks after an em dash", Stream().Text("abcd").Special(ccEmDash).Text("efghij").ParMark(), 8,
       {"abcd<14>", "efghij¶"}},
      {"no break after a non-breaking hyphen", Stream().Text("ab").Special(ccNonBreakingHyphen).Text("cdefghij").ParMark(),
       8, {"ab<13>cdefg", "hij¶"}},
      {"no break at a non-breaking space", Stream().Text("ab").Special(ccNonBreakingSpace).Text("cdefghij").ParMark(), 8,
       {"ab<12>cdefg", "hij¶"}},
      {"the paragraph mark never wraps", Stream().Text("abcdefgh").ParMark(), 8, {"abcdefgh¶"}},
      {"a line break ends its line", Stream().Text("ab").Special(ccLineBreak).Text("cd").ParMark(), 12, {"ab↵", "cd¶"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Break(c.body, CharsWide(c.chars)), c.lines) << c.name;
    // The lines cover the stream without gaps.
    int32_t offset = 0, chars = 0;
    for (int32_t i = 0; i < Last->LineCount(); ++i) {
      const TLine& line = LineOf(*Last, i);
      EXPECT_EQ(line.StreamStart, offset) << c.name;
      EXPECT_EQ(line.FirstChar, chars) << c.name;
      offset += line.StreamLength;
      chars += line.CharCount;
    }
    EXPECT_EQ(offset, Last->Stream.Size()) << c.name;
    EXPECT_EQ(chars, Last->CharCount()) << c.name;
  }
}

TEST_F(LineFormatterTest, FirstCharacterIsAcceptedEvenWhenWiderThanTheLine) {
  // A line 40 layout units wide takes one 64-unit character per line.
  EXPECT_EQ(Break(Stream().Text("abc").ParMark(), 75), (Lines{"a", "b", "c¶"}));
  EXPECT_EQ(LinePositions(LineOf(*Last, 0)), (std::vector<int32_t>{0, 64}));
}

TEST_F(LineFormatterTest, HangingSpacesPassTheRightEdge) {
  Break(Stream().Text("abc def    ghi").ParMark(), CharsWide(8));
  const TLine& line = LineOf(*Last, 0);
  EXPECT_EQ(line.Width, 512);
  EXPECT_EQ(LinePositions(line).back(), 11 * 64);
}

TEST_F(LineFormatterTest, BreaksPerView) {
  struct Case {
    int32_t view;
    uint8_t kind;
    Lines lines;
  };
  const Case cases[] = {
      {0, ccLineBreak, {"ab↵", "cd¶"}},
      {1, ccLineBreak, {"ab↵", "cd¶"}},
      {2, ccLineBreak, {"ab↵", "cd¶"}},
      {0, ccPageBreak, {"ab<page>", "cd¶"}},
      {1, ccPageBreak, {"ab", "<page>", "cd¶"}},
      {2, ccPageBreak, {"ab", "<page>", "cd¶"}},
      {0, ccColumnBreak, {"ab<column>", "cd¶"}},
      {1, ccColumnBreak, {"ab", "<column>", "cd¶"}},
  };
  for (const Case& c : cases) {
    Doc.View = c.view;
    EXPECT_EQ(Break(Stream().Text("ab").Special(c.kind).Text("cd").ParMark(), CharsWide(12)), c.lines)
        << c.view << " " << int(c.kind);
  }
}

TEST_F(LineFormatterTest, BreakWidths) {
  Break(Stream().Text("ab").Special(ccLineBreak).Text("cd").Special(ccPageBreak).ParMark(), CharsWide(12));
  EXPECT_EQ(LinePositions(LineOf(*Last, 0)).back() - LinePositions(LineOf(*Last, 0))[2], 88);  // 11 pixels
  // A page break takes the rest of the line.
  EXPECT_EQ(LinePositions(LineOf(*Last, 1)).back(), 768);
  TParFormat centred = DefaultParFormat;
  centred[psAlignment] = paCentre;
  Break(Stream().Text("cd").Special(ccPageBreak).ParMark(), CharsWide(12), &centred);
  EXPECT_EQ(LinePositions(LineOf(*Last, 0))[3] - LinePositions(LineOf(*Last, 0))[2], 150);
}

TEST_F(LineFormatterTest, MarkerEndsAfterABreakStayOnItsLine) {
  docfakes::ScopedField bookmark(rtBookmark);
  Break(Stream().Text("ab").Rec(rcRangeStart, bookmark.H()).Special(ccLineBreak).Rec(rcRangeEnd, bookmark.H())
            .Text("cd").ParMark(),
        CharsWide(12));
  ASSERT_EQ(Last->LineCount(), 2);
  EXPECT_EQ(LineOf(*Last, 0).StreamLength, 2 + 8 + 8 + 8);  // text, start, break, end
}

// --- Tabs --------------------------------------------------------------------------------------

TEST_F(LineFormatterTest, DefaultTabsEveryHalfInch) {
  Break(Stream().Text("a").Special(ccTab).Text("b").Special(ccTab).Special(ccTab).Text("c").ParMark(), CharsWide(40));
  // 720 twips = 384 layout units.
  EXPECT_EQ(LinePositions(LineOf(*Last, 0)), (std::vector<int32_t>{0, 64, 384, 448, 768, 1152, 1216, 1280}));
}

TEST_F(LineFormatterTest, AlignedTabsTable) {
  const char16_t separator = UserDecimalSeparator();
  const char sep = separator < 128 ? static_cast<char>(separator) : '.';
  const std::string number = std::string("12") + sep + "50";
  struct Case {
    const char* name;
    TTabStop stop;
    std::string text;
    std::vector<int32_t> x;
  };
  const Case cases[] = {
      // 1440 twips = 768: the text ends on a right stop.
      {"right", PackTabStop(1440, tkRight, tlNone), "abc", {0, 576, 640, 704, 768, 832}},
      // 720 twips = 384: "ab" is centred on the stop.
      {"centre", PackTabStop(720, tkCenter, tlNone), "ab", {0, 320, 384, 448, 512}},
      // The separator's left edge lands on the stop.
      {"decimal", PackTabStop(1440, tkDecimal, tlNone), number, {0, 640, 704, 768, 832, 896, 960, 1024}},
      // Without a separator a decimal tab aligns like a right tab.
      {"decimal without separator", PackTabStop(1440, tkDecimal, tlNone), "125", {0, 576, 640, 704, 768, 832}},
      // Text wider than the distance to a right stop: the tab gets no width.
      {"right, text too wide", PackTabStop(240, tkRight, tlNone), "abcd", {0, 0, 64, 128, 192, 256, 320}},
  };
  for (const Case& c : cases) {
    TParFormat format = DefaultParFormat;
    format[psTabs] = TabTable({c.stop});
    Break(Stream().Special(ccTab).Text(c.text).ParMark(), CharsWide(40), &format);
    EXPECT_EQ(LinePositions(LineOf(*Last, 0)), c.x) << c.name;
    // The stop's kind is kept in the line for painting.
    EXPECT_EQ(LineOf(*Last, 0).TabCodeAt(0), TabKind(c.stop)) << c.name;
  }
}

// A decimal tab aligns on the separator of the user's locale at the time the line is laid out.
TEST_F(LineFormatterTest, ADecimalTabAlignsOnTheSeparatorOfTheCurrentLocale) {
  struct Case {
    uint32_t locale;
    const char* text;
    std::vector<int32_t> x;
  };
  const Case cases[] = {
      // English: the point's left edge lands on the stop (768); the comma is only a character.
      {1033, "12.50", {0, 640, 704, 768, 832, 896, 960, 1024}},
      {1033, "12,50", {0, 448, 512, 576, 640, 704, 768, 832}},
      // German: the comma is the separator, the point is not.
      {1031, "12,50", {0, 640, 704, 768, 832, 896, 960, 1024}},
      {1031, "12.50", {0, 448, 512, 576, 640, 704, 768, 832}},
      {1033, "12.50", {0, 640, 704, 768, 832, 896, 960, 1024}},
  };
  const uint32_t saved = UserDefaultLcid();
  for (const Case& c : cases) {
    SetUserDefaultLcid(c.locale);
    TParFormat format = DefaultParFormat;
    format[psTabs] = TabTable({PackTabStop(1440, tkDecimal, tlNone)});
    Break(Stream().Special(ccTab).Text(c.text).ParMark(), CharsWide(40), &format);
    EXPECT_EQ(LinePositions(LineOf(*Last, 0)), c.x) << c.locale << " " << c.text;
  }
  SetUserDefaultLcid(saved);
}

TEST_F(LineFormatterTest, EachLineKeepsTheKindsAndLeadersOfItsTabsAndTheStreamIsLeftAlone) {
  TParFormat format = DefaultParFormat;
  format[psTabs] = TabTable({PackTabStop(720, tkCenter, tlDots), PackTabStop(7200, tkRight, tlNone)});
  const std::string word(59, 'w');  // too long to follow "1 " on the first line
  const Stream body = Stream().Special(ccTab).Text("1 " + word).Special(ccTab).Text("2").ParMark();
  TPar& par = MakePar(body);
  par.Format = format;
  const std::vector<uint8_t> before(par.Stream.Data(), par.Stream.Data() + par.Stream.Size());
  FormatLines(par, CharsWide(60));
  ASSERT_EQ(LineTexts(par), (Lines{"→1 ", word + "→2¶"}));
  // The first line's tab went to the centred stop with dots, the second line's to the right stop.
  EXPECT_EQ(LineOf(par, 0).TabCodeAt(0), tkCenter | (tlDots << 4));
  EXPECT_EQ(LineOf(par, 1).TabCodeAt(59), tkRight);
  EXPECT_EQ(LineOf(par, 1).TabCodeAt(0), 0);  // not a tab
  // Layout wrote nothing into the paragraph's content.
  EXPECT_EQ(std::vector<uint8_t>(par.Stream.Data(), par.Stream.Data() + par.Stream.Size()), before);
}

TEST_F(LineFormatterTest, TabOnTheFirstLineOfAHangingIndentGoesToTheLeftIndent) {
  TParFormat format = DefaultParFormat;
  format[psFirstIndent] = -1080;
  format[psLeftIndent] = 1080;  // 576 layout units
  Break(Stream().Text("1").Special(ccTab).Text("b").ParMark(), CharsWide(40), &format);
  EXPECT_EQ(LinePositions(LineOf(*Last, 0)), (std::vector<int32_t>{0, 64, 576, 640, 704}));
  // A stop of the paragraph's own table before the left indent is kept.
  format[psTabs] = TabTable({PackTabStop(720, tkLeft, tlNone)});
  Break(Stream().Text("1").Special(ccTab).Text("b").ParMark(), CharsWide(40), &format);
  EXPECT_EQ(LinePositions(LineOf(*Last, 0)), (std::vector<int32_t>{0, 64, 384, 448, 512}));
  // Past the first line the default stops serve.
  format[psTabs] = -1;
  Break(Stream().Text("1").Special(ccTab).Text("bbbbbbbbbb c").Special(ccTab).Text("d").ParMark(), CharsWide(20),
        &format);
  ASSERT_EQ(LineTexts(*Last), (Lines{"1→bbbbbbbbbb ", "c→d¶"}));
  EXPECT_EQ(LinePositions(LineOf(*Last, 1)), (std::vector<int32_t>{576, 640, 768, 832, 896}));
}

TEST_F(LineFormatterTest, AnOverflowingTabHangsOnceThenBreaks) {
  TParFormat format = DefaultParFormat;
  format[psTabs] = TabTable({PackTabStop(2880, tkLeft, tlNone)});  // past the line's end
  Break(Stream().Text("ab").Special(ccTab).Text("c").ParMark(), CharsWide(12), &format);
  EXPECT_EQ(LineTexts(*Last), (Lines{"ab→", "c¶"}));
}

// --- Indents and alignment ---------------------------------------------------------------------

TEST_F(LineFormatterTest, StartPositions) {
  TParFormat format = DefaultParFormat;
  format[psFirstIndent] = 240;  // 128
  format[psLeftIndent] = 360;   // 192
  Break(Stream().Text("aaaa bbbb cccc").ParMark(), CharsWide(10), &format);
  ASSERT_EQ(Last->LineCount(), 3);
  EXPECT_EQ(LinePositions(LineOf(*Last, 0))[0], 320);
  EXPECT_EQ(LinePositions(LineOf(*Last, 1))[0], 192);
  // The draft views never start text left of the text area.
  format[psFirstIndent] = -360;
  format[psLeftIndent] = 120;
  for (int32_t view : {0, 1}) {
    Doc.View = view;
    Break(Stream().Text("aaaaaa bbbb").ParMark(), CharsWide(8), &format);
    ASSERT_EQ(Last->LineCount(), 2);
    const int32_t shift = view == 0 ? 0 : 128;
    EXPECT_EQ(LinePositions(LineOf(*Last, 0))[0], -128 + shift) << view;
    EXPECT_EQ(LinePositions(LineOf(*Last, 1))[0], 64 + shift) << view;
  }
}

TEST_F(LineFormatterTest, CentredAndRightAlignedLinesShareTheSlack) {
  TParFormat format = DefaultParFormat;
  format[psAlignment] = paCentre;
  Break(Stream().Text("ab  ").ParMark(), CharsWide(12), &format);
  // Trailing spaces and the mark do not count: slack 768 - 128.
  EXPECT_EQ(LinePositions(LineOf(*Last, 0))[0], 320);
  format[psAlignment] = paRight;
  Break(Stream().Text("ab").ParMark(), CharsWide(12), &format);
  EXPECT_EQ(LinePositions(LineOf(*Last, 0))[2], 768);
}

TEST_F(LineFormatterTest, JustifiedSpacesShareTheSlackExactly) {
  TParFormat format = DefaultParFormat;
  format[psAlignment] = paJustify;
  // Width 890: "aa bb cc dd " fits (704 without its trailing space), slack 186 over 3 spaces.
  Break(Stream().Text("aa bb cc dd eeeee").ParMark(), 1669, &format);
  ASSERT_EQ(LineTexts(*Last), (Lines{"aa bb cc dd ", "eeeee¶"}));
  const TLine& line = LineOf(*Last, 0);
  EXPECT_EQ(line.Width, 890);
  EXPECT_EQ(LinePositions(line), (std::vector<int32_t>{0, 64, 128, 254, 318, 382, 508, 572, 636, 762, 826, 890, 954}));
  // The last line keeps its natural positions.
  const TLine& last = LineOf(*Last, 1);
  EXPECT_EQ(LinePositions(last), (std::vector<int32_t>{0, 64, 128, 192, 256, 320, LinePositions(last)[6]}));
}

TEST_F(LineFormatterTest, JustificationRoundsHalvesToEven) {
  TParFormat format = DefaultParFormat;
  format[psAlignment] = paJustify;
  // "a b c d e " is 576 wide without its trailing space; 578 leaves 2 units for 4 spaces:
  // round(k * 2 / 4) = 0, 1, 2, 2.
  Break(Stream().Text("a b c d e fffffff").ParMark(), 1084, &format);
  const TLine& line = LineOf(*Last, 0);
  ASSERT_EQ(line.Width, 578);
  ASSERT_EQ(LineText(line), "a b c d e ");
  EXPECT_EQ(LinePositions(line), (std::vector<int32_t>{0, 64, 128, 192, 257, 321, 386, 450, 514, 578, 642}));
}

TEST_F(LineFormatterTest, JustificationStartsAfterTheLastTab) {
  TParFormat format = DefaultParFormat;
  format[psAlignment] = paJustify;
  // Without a space after the tab the line is not stretched.
  Break(Stream().Text("a b").Special(ccTab).Text("cccccccc ddddddd").ParMark(), CharsWide(16), &format);
  ASSERT_EQ(LineTexts(*Last), (Lines{"a b→cccccccc ", "ddddddd¶"}));
  const TLine& line = LineOf(*Last, 0);
  EXPECT_EQ(LinePositions(line)[3], 192);
  EXPECT_EQ(LinePositions(line)[4], 384);
  EXPECT_EQ(LinePositions(line)[12], 384 + 8 * 64);
}

// --- Heights -----------------------------------------------------------------------------------

TEST_F(LineFormatterTest, HeightsFollowTheFontAndTheLineSpacing) {
  // 12 points: em 128, ascent 102, descent 25 layout units: 13 and 3 pixels.
  Break(Stream().Text("ab").ParMark(), CharsWide(12));
  const TLine& line = LineOf(*Last, 0);
  EXPECT_EQ(line.FineAscent(), 102);
  EXPECT_EQ(line.Ascent, 13);
  EXPECT_EQ(line.Descent, 3);
  EXPECT_EQ(line.Height, 16);
  TParFormat format = DefaultParFormat;
  format[psLineSpacing] = 480;  // double: 16 + (13 + 3)
  Break(Stream().Text("ab").ParMark(), CharsWide(12), &format);
  EXPECT_EQ(LineOf(*Last, 0).Height, 32);
  format[psLineMultiple] = 0;
  format[psLineSpacing] = -600;  // exactly 40 pixels
  Break(Stream().Text("ab").ParMark(), CharsWide(12), &format);
  EXPECT_EQ(LineOf(*Last, 0).Height, 40);
  // Space before on the first line, space after on the last.
  format = DefaultParFormat;
  TPar& par = MakePar(Stream().Text("aaaa bbbb").ParMark());
  par.Format = format;
  par.SpaceBefore = 150;  // 10 pixels
  par.SpaceAfter = 300;   // 20 pixels
  FormatLines(par, CharsWide(6));
  ASSERT_EQ(par.LineCount(), 2);
  EXPECT_EQ(LineOf(par, 0).Height, 26);
  EXPECT_EQ(LineOf(par, 1).Height, 36);
}

TEST_F(LineFormatterTest, ALineOfSpacesHasTheHeightOfTheSpacesFont) {
  // 24 points of spaces hang past the edge, then text in 12 points starts the next line.
  Break(Stream().Rec(csSize, 48).Text("    ").Rec(csSize, 24).Text("ab").ParMark(), CharsWide(2));
  ASSERT_EQ(LineTexts(*Last), (Lines{"    ", "ab¶"}));
  EXPECT_EQ(LineOf(*Last, 0).FineAscent(), 204);
  EXPECT_EQ(LineOf(*Last, 1).FineAscent(), 102);
  // Spaces do not raise a line that holds text.
  Break(Stream().Text("a").Rec(csSize, 48).Text("  ").Rec(csSize, 24).Text("b").ParMark(), CharsWide(12));
  EXPECT_EQ(LineOf(*Last, 0).FineAscent(), 102);
}

TEST_F(LineFormatterTest, RaisedTextRaisesTheAscent) {
  Break(Stream().Text("a").Rec(csRaise, 3).Text("b").ParMark(), CharsWide(12));
  // 3 points = 60 twips = 32 layout units above the ascent of 102.
  EXPECT_EQ(LineOf(*Last, 0).FineAscent(), 134);
  EXPECT_EQ(LineOf(*Last, 0).TextAscent(), 13);
}

TEST(LineSpacing, HeightsForEveryRule) {
  TParFormat format = DefaultParFormat;
  format[psLineSpacing] = 360;
  EXPECT_EQ(LineHeightForSpacing(20, 16, format, 96), 28);
  format[psLineSpacing] = 0;
  EXPECT_EQ(LineHeightForSpacing(20, 16, format, 96), 4);
  format[psLineSpacing] = -2000;
  EXPECT_EQ(LineHeightForSpacing(20, 16, format, 96), 1);
  format[psLineMultiple] = 0;
  format[psLineSpacing] = -240;
  EXPECT_EQ(LineHeightForSpacing(20, 16, format, 96), 16);
  EXPECT_EQ(LineHeightForSpacing(50, 16, format, 96), 16);
  format[psLineSpacing] = 480;  // at least 32
  EXPECT_EQ(LineHeightForSpacing(20, 16, format, 96), 32);
  EXPECT_EQ(LineHeightForSpacing(40, 16, format, 96), 40);
  format[psLineMultiple] = 7;
  EXPECT_EQ(LineHeightForSpacing(20, 16, format, 96), 20);
}

// --- Character formats -------------------------------------------------------------------------

TEST_F(LineFormatterTest, SmallCapitals) {
  // Capitals and other characters in the full size, lower-case letters upper-cased at 80 %: em
  // 102, advance 51.
  Break(Stream().Rec(csSmallCaps, 1).Text("Ab1c").ParMark(), CharsWide(12));
  EXPECT_EQ(LinePositions(LineOf(*Last, 0)), (std::vector<int32_t>{0, 64, 115, 179, 230, 281}));
  Break(Stream().Rec(csAllCaps, 1).Text("Ab").ParMark(), CharsWide(12));
  EXPECT_EQ(LinePositions(LineOf(*Last, 0)), (std::vector<int32_t>{0, 64, 128, 192}));
}

TEST_F(LineFormatterTest, SuperscriptIsMeasuredSmallerButKeepsTheFullAscent) {
  Break(Stream().Text("a").Rec(csVertPos, 1).Text("2").ParMark(), CharsWide(12));
  // 65 % of 192: em 83, advance 41.
  EXPECT_EQ(LinePositions(LineOf(*Last, 0))[2] - LinePositions(LineOf(*Last, 0))[1], 41);
  EXPECT_EQ(LineOf(*Last, 0).FineAscent(), 102);
}

TEST_F(LineFormatterTest, SpacingAndSizeChanges) {
  Break(Stream().Text("a").Rec(csSpacing, 30).Text("b").Rec(csSpacing, 0).Rec(csSize, 48).Text("c").ParMark(),
        CharsWide(12));
  // 30 twips = 16 layout units; 24 points doubles the advance.
  EXPECT_EQ(LinePositions(LineOf(*Last, 0)), (std::vector<int32_t>{0, 64, 144, 272, LinePositions(LineOf(*Last, 0))[4]}));
}

TEST_F(LineFormatterTest, SpecialCharacterWidths) {
  Break(Stream().Special(ccEnSpace).Special(ccEmSpace).Special(ccQuarterEmSpace).Special(ccOptionalHyphen).Text("x")
            .ParMark(),
        CharsWide(12));
  // Ascent + descent 127: half, whole and a quarter; an optional hyphen inside a line takes no
  // width.
  EXPECT_EQ(LinePositions(LineOf(*Last, 0)), (std::vector<int32_t>{0, 63, 190, 221, 221, 285, 349}));
}

TEST_F(LineFormatterTest, AnOptionalHyphenShowsItsHyphenWhereTheLineBreaks) {
  Break(Stream().Text("abcd").Special(ccOptionalHyphen).Text("efghij").ParMark(), CharsWide(8));
  ASSERT_EQ(LineTexts(*Last), (Lines{"abcd<->", "efghij¶"}));
  EXPECT_EQ(LinePositions(LineOf(*Last, 0)).back(), 5 * 64);
}

TEST_F(LineFormatterTest, UnicodeCharactersAreMeasuredThroughTheFont) {
  Fonts.Faces.front().Advances[0x263A] = 1000;
  FontManager->FontsChanged();
  Break(Stream().Text("a").Rec(rcWideChar, 0x263A).Text("b").ParMark(), CharsWide(12));
  EXPECT_EQ(LinePositions(LineOf(*Last, 0))[2] - LinePositions(LineOf(*Last, 0))[1], 128);
}

// --- Kerning -----------------------------------------------------------------------------------

class KerningTest : public LineFormatterTest {
protected:
  void SetUpFonts() override { Fonts.Faces.front().Kerning = {{'A', 'V', -125}, {'T', 'o', -250}}; }
};

TEST_F(KerningTest, PairsMoveTheSecondCharacterWhenTheSizeIsKerned) {
  // Kerning from 10 points: at 12 points the pair AV closes by 16 layout units.
  Break(Stream().Rec(csKerning, 20).Text("AVA").ParMark(), CharsWide(12));
  EXPECT_EQ(LinePositions(LineOf(*Last, 0)), (std::vector<int32_t>{0, 48, 112, 176, LinePositions(LineOf(*Last, 0))[4]}));
  // Kerning from 14 points leaves 12 points alone.
  Break(Stream().Rec(csKerning, 28).Text("AVA").ParMark(), CharsWide(12));
  EXPECT_EQ(LinePositions(LineOf(*Last, 0))[2], 128);
  // Small capitals kern their upper-cased pair.
  Break(Stream().Rec(csKerning, 2).Rec(csAllCaps, 1).Text("av").ParMark(), CharsWide(12));
  EXPECT_EQ(LinePositions(LineOf(*Last, 0))[1], 48);
}

// --- Hyphenation -------------------------------------------------------------------------------

class HyphenationTest : public LineFormatterTest {
protected:
  void SetUp() override {
    LineFormatterTest::SetUp();
    Doc.Hyphenation.AutoHyphenation = true;
    Hyph.Words["hyphenation"] = {2, 6};
  }
};

TEST_F(HyphenationTest, AHyphenationPointIsTaken) {
  EXPECT_EQ(Break(Stream().Text("aaa hyphenation").ParMark(), CharsWide(10)), (Lines{"aaa hy", "phenation¶"}));
  const TLine& line = LineOf(*Last, 0);
  EXPECT_TRUE(line.Hyphenated);
  EXPECT_EQ(LinePositions(line).back(), 7 * 64);  // the hyphen's width is added at the end
  EXPECT_FALSE(LineOf(*Last, 1).Hyphenated);
}

TEST_F(HyphenationTest, TheLongestFittingPointWins) {
  EXPECT_EQ(Break(Stream().Text("aaa hyphenation").ParMark(), CharsWide(11)), (Lines{"aaa hyphen", "ation¶"}));
}

TEST_F(HyphenationTest, AWordOnAnEmptyLineIsHyphenatedFromTheLineStart) {
  EXPECT_EQ(Break(Stream().Text("hyphenation").ParMark(), CharsWide(9)), (Lines{"hyphen", "ation¶"}));
}

TEST_F(HyphenationTest, WhatStopsHyphenation) {
  struct Case {
    const char* name;
    std::function<void(TParFormat&)> setUp;
    Lines lines;
  };
  const Case cases[] = {
      {"paragraph without automatic hyphenation", [](TParFormat& f) { f[psNoHyphenation] = 1; },
       {"aaa ", "hyphenation¶"}},
      {"document without automatic hyphenation", [this](TParFormat&) { Doc.Hyphenation.AutoHyphenation = false; },
       {"aaa ", "hyphenation¶"}},
      // 512 layout units (960 twips) are left at the space.
      {"a zone larger than the space left", [this](TParFormat&) { Doc.Hyphenation.Zone = 960; },
       {"aaa ", "hyphenation¶"}},
      // The first point leaves 720 twips at the new opportunity: the second point is not taken.
      {"a zone smaller than the space left", [this](TParFormat&) { Doc.Hyphenation.Zone = 959; },
       {"aaa hy", "phenation¶"}},
      {"no zone", [this](TParFormat&) { Doc.Hyphenation.Zone = 0; }, {"aaa hyphen", "ation¶"}},
  };
  for (const Case& c : cases) {
    Doc.Hyphenation = THyphenationOptions{};
    Doc.Hyphenation.AutoHyphenation = true;
    TParFormat format = DefaultParFormat;
    c.setUp(format);
    EXPECT_EQ(Break(Stream().Text("aaa hyphenation").ParMark(), CharsWide(12), &format), c.lines) << c.name;
  }
}

TEST_F(HyphenationTest, NoWordIsLookedUpWhenTheRoomLeftIsNoMoreThanTheZone) {
  // 512 layout units (960 twips) are left at the space after "aaa".
  const struct {
    int32_t zone;
    bool asked;
    Lines lines;
  } cases[] = {
      {961, false, {"aaa ", "hyphenation¶"}},
      {960, false, {"aaa ", "hyphenation¶"}},
      {959, true, {"aaa hy", "phenation¶"}},
      {0, true, {"aaa hyphen", "ation¶"}},
  };
  for (const auto& c : cases) {
    Doc.Hyphenation.Zone = c.zone;
    Hyph.Asked.clear();
    EXPECT_EQ(Break(Stream().Text("aaa hyphenation").ParMark(), CharsWide(12)), c.lines) << c.zone;
    EXPECT_EQ(!Hyph.Asked.empty(), c.asked) << c.zone;
  }
}

TEST_F(HyphenationTest, TheTextOfALinkIsNotHyphenated) {
  Doc.Hyphenation.Zone = 0;
  Hyph.Words["example"] = {2, 4};
  const struct {
    const char* text;
    Lines lines;
  } cases[] = {
      {"aaa bbbbb example", {"aaa bbbbb ex", "ample¶"}},
      {"aaa bbbbb example@x.org", {"aaa bbbbb ", "example@x.org¶"}},  // a mail address
  };
  for (const auto& c : cases) EXPECT_EQ(Break(Stream().Text(c.text).ParMark(), CharsWide(14)), c.lines) << c.text;
}

TEST_F(HyphenationTest, WordsInCapitalsFollowTheDocumentOption) {
  Hyph.Words["HYPHENATION"] = {2, 6};
  EXPECT_EQ(Break(Stream().Text("aaa HYPHENATION").ParMark(), CharsWide(12)), (Lines{"aaa HYPHEN", "ATION¶"}));
  Doc.Hyphenation.HyphenateCaps = false;
  EXPECT_EQ(Break(Stream().Text("aaa HYPHENATION").ParMark(), CharsWide(12)), (Lines{"aaa ", "HYPHENATION¶"}));
}

TEST_F(HyphenationTest, EnglishPossessivesAreHyphenatedWithoutTheApostrophe) {
  Break(Stream().Text("aaa hyphenation's").ParMark(), CharsWide(12));
  EXPECT_EQ(LineTexts(*Last), (Lines{"aaa hyphen", "ation's¶"}));
  EXPECT_EQ(Hyph.Asked.back(), "hyphenation");
  Hyph.Asked.clear();
  Hyph.Words["runnin"] = {};
  Break(Stream().Text("aaa runnin'").ParMark(), CharsWide(8));
  ASSERT_FALSE(Hyph.Asked.empty());
  EXPECT_EQ(Hyph.Asked.front(), "running");
}

TEST_F(HyphenationTest, WordsOfMoreThan48CharactersAreNotHyphenated) {
  const std::string word48(48, 'q'), word49(49, 'q');
  Hyph.Words[word48] = {24};
  Hyph.Words[word49] = {24};
  Break(Stream().Text(word48).ParMark(), CharsWide(40));
  EXPECT_EQ(LineOf(*Last, 0).CharCount, 24);
  EXPECT_TRUE(LineOf(*Last, 0).Hyphenated);
  Hyph.Asked.clear();
  Break(Stream().Text(word49).ParMark(), CharsWide(40));
  EXPECT_TRUE(Hyph.Asked.empty());
  EXPECT_EQ(LineOf(*Last, 0).CharCount, 40);
}

TEST_F(HyphenationTest, NeutralLanguageAndMissingDataAreNotHyphenated) {
  EXPECT_EQ(Break(Stream().Rec(csLanguage, 1024).Text("aaa hyphenation").ParMark(), CharsWide(12)),
            (Lines{"aaa ", "hyphenation¶"}));
  EXPECT_EQ(Break(Stream().Rec(csLanguage, 0x0407).Text("aaa hyphenation").ParMark(), CharsWide(12)),
            (Lines{"aaa ", "hyphenation¶"}));
}

TEST_F(HyphenationTest, ConsecutiveHyphenatedLinesAreLimited) {
  Hyph.Words["abcdefghijkl"] = {3, 6, 9};
  const Stream text = Stream().Text("abcdefghijkl abcdefghijkl abcdefghijkl").ParMark();
  Doc.Hyphenation.Zone = 0;
  Break(text, CharsWide(10));
  EXPECT_EQ(LineTexts(*Last), (Lines{"abcdefghi", "jkl abc", "defghijkl ", "abcdefghi", "jkl¶"}));
  Doc.Hyphenation.ConsecutiveLimit = 1;
  Break(text, CharsWide(10));
  EXPECT_EQ(LineTexts(*Last), (Lines{"abcdefghi", "jkl ", "abcdefghi", "jkl ", "abcdefghi", "jkl¶"}));
}

TEST_F(HyphenationTest, ManualHyphenationRecordsTheOverflowingWord) {
  TPar& par = MakePar(Stream().Text("aaa hyphenation").ParMark());
  Doc.ManualPar = par.Index;
  Doc.ManualLine = 0;
  FormatLines(par, CharsWide(12));
  EXPECT_EQ(LineTexts(par), (Lines{"aaa ", "hyphenation¶"}));
  ASSERT_EQ(Doc.ManualWords.size(), 1u);
  EXPECT_EQ(Doc.ManualWords[0].WordStart, 4);
  EXPECT_EQ(Doc.ManualWords[0].WordLength, 11);
  // "hyphenat" fitted, but a break must leave room for its hyphen: "hyphena-" is what fits.
  EXPECT_EQ(Doc.ManualWords[0].BreakOffset, 7);
}

// Kerning across a break opportunity: when a word after a space or hyphen is hyphenated, the
// line is measured again from the opportunity, and the pair that straddles the opportunity must
// count once, as it does when the hyphenated line is measured afresh.
class KernedHyphenationTest : public HyphenationTest {
protected:
  // Half an em (64 layout units at 12 points) closer before "h", half an em wider before "k".
  void SetUpFonts() override {
    Fonts.Faces.front().Kerning = {{' ', 'h', -500}, {' ', 'k', 500}, {'-', 'h', -500}, {'-', 'k', 500}};
  }
  void SetUp() override {
    HyphenationTest::SetUp();
    Hyph.Words["kyphenation"] = {2, 6};
  }
};

TEST_F(KernedHyphenationTest, APairAtTheOpportunityCountsOnceWhenTheLineIsMeasuredAgain) {
  struct Case {
    const char* text;
    int32_t kern;   // layout units the pair at the opportunity adds
    int32_t width;  // twips: 1140 = 608 layout units, 1500 = 800
    Lines lines;
  };
  // "aaa hyphen-" ends at 11 characters plus the pair: 640 layout units closed up, 768 opened.
  const Case cases[] = {
      {"aaa hyphenation", -64, 1140, {"aaa hy", "phenation¶"}},   // 640 > 608: the first point
      {"aaa-hyphenation", -64, 1140, {"aaa-hy", "phenation¶"}},
      {"aaa kyphenation", 64, 1500, {"aaa kyphen", "ation¶"}},    // 768 <= 800: the second point
      {"aaa-kyphenation", 64, 1500, {"aaa-kyphen", "ation¶"}},
  };
  for (const Case& c : cases) {
    const Stream text = Stream().Rec(csKerning, 2).Text(c.text).ParMark();
    EXPECT_EQ(Break(text, c.width), c.lines) << c.text;
    const TLine& line = LineOf(*Last, 0);
    const std::vector<int32_t> x = LinePositions(line);
    ASSERT_GE(x.size(), 6u) << c.text;
    EXPECT_EQ(x[4], 4 * 64 + c.kern) << c.text;  // the line measured afresh kerns the pair once
    EXPECT_LE(x.back(), line.Width) << c.text;   // and its hyphen stays inside the line
  }
}

// --- Objects and notes -------------------------------------------------------------------------

TEST_F(LineFormatterTest, PicturesTakeTheirScaledSize) {
  Doc.Objects[7] = TLayoutObject{1440, 720, 50, 200, false, 0};
  Break(Stream().Text("a").Rec(rcPicture, 7).Text("b").ParMark(), CharsWide(20));
  const TLine& line = LineOf(*Last, 0);
  EXPECT_EQ(LinePositions(line)[2] - LinePositions(line)[1], 384);  // half an inch
  EXPECT_EQ(line.FineAscent(), 768);        // one inch
  EXPECT_EQ(line.TextAscent(), 13);         // objects do not count as text
}

// Reduced multiple spacing lifts the baseline by the text's share, not the picture's: a line
// with a picture an inch high beside 12-point text (ascent 13) at half spacing stands on its
// fine ascent less half the text ascent, at every zoom.
TEST_F(LineFormatterTest, ReducedSpacingLiftsAPictureLinesBaselineByItsTextAscent) {
  Doc.Objects[7] = TLayoutObject{1440, 720, 50, 200, false, 0};
  TParFormat format = DefaultParFormat;
  format[psLineMultiple] = 1;
  format[psLineSpacing] = 120;
  Break(Stream().Text("a").Rec(rcPicture, 7).Text("b").ParMark(), CharsWide(20), &format);
  const TLine& picture = LineOf(*Last, 0);
  Break(Stream().Text("ab").ParMark(), CharsWide(20), &format);
  const TLine& text = LineOf(*Last, 0);
  ASSERT_EQ(picture.TextAscent(), 13);
  ASSERT_EQ(text.TextAscent(), 13);
  for (const int32_t zoom : {100, 200}) {
    const int32_t lift = 13 * 120 / 240 * zoom / 100;
    EXPECT_EQ(LineBaselineOffset(picture, zoom, kUndefined), 768 * zoom / 800 - lift) << zoom;
    EXPECT_EQ(LineBaselineOffset(text, zoom, kUndefined), 102 * zoom / 800 - lift) << zoom;  // the text's own
  }
}

TEST_F(LineFormatterTest, AFitToPagePictureIsScaledToTheLine) {
  Doc.Objects[9] = TLayoutObject{14400, 1440, 100, 100, true, 0};
  Break(Stream().Text("ab").Rec(rcPicture, 9).Text("cd").ParMark(), CharsWide(10));
  // 1200 twips of line for 14400: 8 %. The picture fits a line of its own; text after it moves
  // on.
  EXPECT_EQ(Doc.StoredFitScales[9], 8);
  EXPECT_EQ(LineTexts(*Last), (Lines{"ab", "<obj>", "cd¶"}));
  EXPECT_EQ(LinePositions(LineOf(*Last, 1))[1], 614);
  EXPECT_FALSE(LineOf(*Last, 0).HasFittedObject);
  EXPECT_TRUE(LineOf(*Last, 1).HasFittedObject);
  EXPECT_FALSE(LineOf(*Last, 2).HasFittedObject);
  EXPECT_TRUE(LineOf(*Last, 1).FittedObjectOnPage(nullptr));
}

TEST_F(LineFormatterTest, ATallPictureThatMovesOnTakesItsHeightWithIt) {
  Doc.Objects[3] = TLayoutObject{480, 2880, 100, 100, false, 0};
  Break(Stream().Text("aaaa ").Rec(rcPicture, 3).Text("b").ParMark(), CharsWide(8));
  ASSERT_EQ(LineTexts(*Last), (Lines{"aaaa ", "<obj>b¶"}));
  EXPECT_EQ(LineOf(*Last, 0).FineAscent(), 102);
  EXPECT_EQ(LineOf(*Last, 1).FineAscent(), 1536);
}

TEST_F(LineFormatterTest, NoteReferencesEndingOnALineAreRemembered) {
  docfakes::ScopedField foot(rtNoteText), end(rtNoteText), ref1(rtNoteRef), ref2(rtNoteRef);
  end.Field.Endnote = 1;
  ref1.Field.NoteText = &foot.Field;
  ref1.Field.Mark = "12";
  ref2.Field.NoteText = &end.Field;
  ref2.Field.Mark = "iii";
  Break(Stream().Text("a").Rec(rcRangeStart, ref1.H()).Special(ccNoteRef).Rec(rcRangeEnd, ref1.H()).Text(" bbbbbbbb ")
            .Rec(rcRangeStart, ref2.H()).Special(ccNoteRef).Rec(rcRangeEnd, ref2.H()).ParMark(),
        CharsWide(14));
  ASSERT_EQ(Last->LineCount(), 2);
  EXPECT_EQ(LineOf(*Last, 0).LastFootnoteRef(), &ref1.Field);
  EXPECT_EQ(LineOf(*Last, 0).LastEndnoteRef(), nullptr);
  EXPECT_EQ(LineOf(*Last, 1).LastEndnoteRef(), &ref2.Field);
  // The automatic mark is as wide as its reference's mark text.
  EXPECT_EQ(LinePositions(LineOf(*Last, 0))[2] - LinePositions(LineOf(*Last, 0))[1], 128);
  EXPECT_EQ(LinePositions(LineOf(*Last, 1))[1] - LinePositions(LineOf(*Last, 1))[0], 192);
}

// --- Screen widths -----------------------------------------------------------------------------

TEST_F(LineFormatterTest, ScreenWidthsAtZoom100AreTheLayoutWidthsInPixels) {
  Break(Stream().Text("ab").Special(ccTab).Text("c d").ParMark(), CharsWide(20));
  TLine& line = *Last->Lines[0];
  const TLineScreenWidths& screen = ComputeScreenWidths(line);
  EXPECT_EQ(screen.Widths, (std::vector<int32_t>{8, 8, 32, 8, 8, 8, screen.Widths[6]}));
  EXPECT_EQ(screen.Key, (100 << 16) | 100);
  EXPECT_EQ(LineCharX(line, 3), 48);
  EXPECT_EQ(LineCharIndexAtX(line, 51), 3);
  EXPECT_EQ(LineCharIndexAtX(line, 53), 4);
  EXPECT_EQ(LineCharIndexAtX(line, 1000), 6);  // never behind the paragraph mark
}

TEST_F(LineFormatterTest, JustifiedWidthsAtTheZoomKeepTheirProportions) {
  // At zoom 200 every layout unit is a quarter pixel: letters 16, stretched spaces 41.
  TParFormat format = DefaultParFormat;
  format[psAlignment] = paJustify;
  Break(Stream().Text("aa bb cc dd eeeeeee").ParMark(), 1882, &format);  // 1004 units, slack 300
  TLine& line = *Last->Lines[0];
  ASSERT_EQ(LineText(line), "aa bb cc dd ");
  Doc.Zoom = Doc.Scale = 200;
  EXPECT_EQ(ComputeScreenWidths(line).Widths, (std::vector<int32_t>{16, 16, 41, 16, 16, 41, 16, 16, 41, 16, 16, 16}));
  EXPECT_EQ(LineCharX(line, 12), 134);  // 1068 / 8, rounded
}

TEST_F(LineFormatterTest, ScreenWidthsSpreadRemaindersAndKeepTheTotal) {
  // 7/8 of a pixel per character at zoom 100 accumulates into whole pixels.
  Fonts.Faces.front().Advance = 437;  // 55 layout units
  FontManager->FontsChanged();
  Break(Stream().Text("abcdefghijklmnop").ParMark(), CharsWide(40));
  TLine& line = *Last->Lines[0];
  const std::vector<int32_t>& widths = ComputeScreenWidths(line).Widths;
  const int32_t total = std::accumulate(widths.begin(), widths.end(), 0);
  const int32_t layout = LinePositions(line).back() - LinePositions(line).front();
  EXPECT_LE(std::abs(total * 8 - layout), 8);
  for (int32_t w : widths) EXPECT_TRUE(w == 6 || w == 7) << w;
}

TEST_F(LineFormatterTest, ALineKeepsTheScreenWidthsOfTheLastThreeZoomsItWasAskedFor) {
  Break(Stream().Text("abc def").ParMark(), CharsWide(20));
  TLine& line = *Last->Lines[0];
  const TLineScreenWidths* at100 = &ComputeScreenWidths(line);
  Doc.Zoom = Doc.Scale = 200;
  const TLineScreenWidths* at200 = &ComputeScreenWidths(line);
  EXPECT_EQ(at200->Widths, (std::vector<int32_t>{16, 16, 16, 16, 16, 16, 16, at200->Widths[7]}));
  // Views at 100 % and 200 % take turns without measuring the line again.
  Doc.Zoom = Doc.Scale = 100;
  EXPECT_EQ(&ComputeScreenWidths(line), at100);
  Doc.Zoom = Doc.Scale = 200;
  EXPECT_EQ(&ComputeScreenWidths(line), at200);
  EXPECT_EQ(line.ScreenWidths(), at200);  // the one asked for last is first
  // A third and a fourth zoom: the one asked for longest ago (100 %) goes.
  Doc.Zoom = Doc.Scale = 150;
  ComputeScreenWidths(line);
  Doc.Zoom = Doc.Scale = 300;
  ComputeScreenWidths(line);
  int32_t kept = 0;
  for (const TLineScreenWidths* screen = line.ScreenWidths(); screen; screen = screen->Next.get()) {
    ++kept;
    EXPECT_NE(screen->Key, (100 << 16) | 100);
  }
  EXPECT_EQ(kept, 3);
}

// --- Line queries ------------------------------------------------------------------------------

TEST_F(LineFormatterTest, LineQueries) {
  Doc.View = 0;
  Break(Stream().Special(ccPageBreak).Text("ab").Special(ccLineBreak).Text("cd").Special(ccPageBreak).ParMark(),
        CharsWide(12));
  ASSERT_EQ(LineTexts(*Last), (Lines{"<page>", "ab↵", "cd<page>", "¶"}));
  EXPECT_TRUE(LineOf(*Last, 0).IsLoneBreak());
  EXPECT_TRUE(LineOf(*Last, 1).OnlyBreaksBefore());
  EXPECT_TRUE(LineOf(*Last, 1).EndsWithBreak());
  EXPECT_FALSE(LineOf(*Last, 1).EndsPage());
  EXPECT_TRUE(LineOf(*Last, 2).EndsPage());
  EXPECT_FALSE(LineOf(*Last, 2).OnlyBreaksBefore());
  // The first line holds only a page break: the second takes the space before.
  Last->SpaceBefore = 150;
  EXPECT_EQ(LineOf(*Last, 0).SpaceBefore(), 0);
  EXPECT_EQ(LineOf(*Last, 1).SpaceBefore(), 10);
  EXPECT_EQ(LineOf(*Last, 2).SpaceBefore(), 0);
}

TEST_F(LineFormatterTest, LinesInternTheirStartFormats) {
  Break(Stream().Text("aaaa ").Rec(csBold, 1).Text("bbbb cccc").ParMark(), CharsWide(5));
  ASSERT_EQ(Last->LineCount(), 3);
  // The bold record lies on the second line, after its start.
  EXPECT_EQ(LineOf(*Last, 0).StartFormat, LineOf(*Last, 1).StartFormat);
  EXPECT_NE(LineOf(*Last, 1).StartFormat, LineOf(*Last, 2).StartFormat);
  TCharFormat format;
  ASSERT_TRUE(Doc.Formats.GetInternedFormat(LineOf(*Last, 2).StartFormat, format));
  EXPECT_EQ(format[csBold], 1);
  EXPECT_EQ(format[csSize], 24);  // back in half-points
  EXPECT_EQ(Doc.Formats.Stored(LineOf(*Last, 2).StartFormat)->Slots[csSize], 192);
}

}  // namespace

namespace {

TEST(FormatTable, InternsEqualRecordsOnce) {
  TFormatTable table;
  TCharFormat a = DefaultCharAttrs;
  a[csSize] = 192;
  a[csKerning] = 100;
  TCharFormat b = a;
  b[csBold] = 1;
  EXPECT_EQ(table.InternFormat(a), 0);
  EXPECT_EQ(table.InternFormat(b), 1);
  EXPECT_EQ(table.InternFormat(a), 0);
  EXPECT_EQ(table.Count(), 2);
  TCharFormat out;
  ASSERT_TRUE(table.GetInternedFormat(0, out));
  EXPECT_EQ(out[csSize], 24);
  EXPECT_EQ(out[csKerning], 13);  // 12.5 rounds up
  EXPECT_FALSE(table.GetInternedFormat(2, out));
  EXPECT_FALSE(table.GetInternedFormat(-1, out));
  EXPECT_EQ(table.Stored(2), nullptr);
}

class WordQueriesTest : public LayoutTest {};

TEST_F(WordQueriesTest, BuiltInWordAndLinkLookups) {
  TPar& par = MakePar(Stream().Text("see www.example.com, or hyphen-ated (words)").ParMark());
  struct Case {
    int32_t at;
    int32_t start;
    int32_t count;
  };
  // A delimiter right after a word gives that word; punctuation between delimiters and the
  // paragraph mark give none.
  const Case cases[] = {{1, 0, 3},  {3, 0, 3},   {27, 24, 6}, {30, 24, 6},
                        {38, 37, 5}, {36, 36, 0}, {20, 20, 0}, {43, 43, 0}};
  for (const Case& c : cases) {
    int32_t start = -1, count = -1;
    WordQueries().WordAt(par, c.at, start, count);
    EXPECT_EQ(start, c.start) << c.at;
    EXPECT_EQ(count, c.count) << c.at;
  }
  EXPECT_TRUE(WordQueries().IsLinkTextAt(par, 8));
  EXPECT_FALSE(WordQueries().IsLinkTextAt(par, 1));
  EXPECT_FALSE(WordQueries().IsLinkTextAt(par, 26));
}

// --- Laying out again after a change -------------------------------------------------------------

// After every change of a long paragraph, forming only the lines the change reaches gives the
// lines that laying the whole paragraph out gives, field by field.
class ChangedLinesTest : public HyphenationTest {
protected:
  void ExpectLikeAWholeLayout(TPar& changed, int32_t width, const std::string& what) {
    TPar& whole = MakePar(Stream());
    ASSERT_TRUE(whole.AssignStream(changed.Stream.Data(), changed.Stream.Size()));
    FormatLines(whole, width);
    ASSERT_EQ(changed.LineCount(), whole.LineCount()) << what;
    EXPECT_EQ(LineTexts(changed), LineTexts(whole)) << what;
    for (int32_t i = 0; i < whole.LineCount(); ++i) {
      const TLine& a = LineOf(changed, i);
      const TLine& b = LineOf(whole, i);
      const std::vector<int32_t> fieldsA = {a.StreamStart, a.StreamLength, a.FirstChar, a.CharCount, a.Index,
                                            a.Width, a.Ascent, a.Descent, a.TextAscent(), a.FineAscent(),
                                            a.Height, a.StartFormat, a.Hyphenated ? 1 : 0};
      const std::vector<int32_t> fieldsB = {b.StreamStart, b.StreamLength, b.FirstChar, b.CharCount, b.Index,
                                            b.Width, b.Ascent, b.Descent, b.TextAscent(), b.FineAscent(),
                                            b.Height, b.StartFormat, b.Hyphenated ? 1 : 0};
      EXPECT_EQ(fieldsA, fieldsB) << what << ", line " << i;
      EXPECT_EQ(LinePositions(a), LinePositions(b)) << what << ", line " << i;
      for (int32_t k = 0; k < a.CharCount; ++k) EXPECT_EQ(a.TabCodeAt(k), b.TabCodeAt(k)) << what << ", line " << i;
    }
    EXPECT_FALSE(changed.ChangedSinceLines.Any()) << what;
  }
};

TEST_F(ChangedLinesTest, RandomChangesGiveTheLinesOfAWholeLayout) {
  Hyph.Words["hyphenated"] = {2, 6};
  const char* const words[] = {"a ", "to ", "the ", "hyphenation ", "hyphenated ", "word ", "-", "abcdefghijklmnopqrstuvwxyz",
                               "  ", "x", "e"};
  for (const int32_t limit : {0, 1}) {
    Doc.Hyphenation.ConsecutiveLimit = limit;
    std::mt19937 random(20 + limit);
    Stream body;
    for (int i = 0; i < 120; ++i) body.Text(words[random() % std::size(words)]);
    TPar& par = MakePar(body.Text(" end").ParMark());
    const int32_t width = CharsWide(17);
    FormatLines(par, width);
    for (int step = 0; step < 250; ++step) {
      const int32_t chars = par.CharCount() - 1;  // never the paragraph mark
      ASSERT_GT(chars, 0);
      const int32_t at = static_cast<int32_t>(random() % static_cast<uint32_t>(chars));
      const int32_t offset = par.CharToOffset(at);
      std::string what = "limit " + std::to_string(limit) + ", step " + std::to_string(step);
      switch (random() % 6) {
        case 0:
        case 1: {
          const std::string text = words[random() % std::size(words)];
          ASSERT_TRUE(par.InsertStream(offset, reinterpret_cast<const uint8_t*>(text.data()),
                                       static_cast<int32_t>(text.size())));
          what += ": typed \"" + text + "\" at " + std::to_string(at);
          break;
        }
        case 2:
        case 3: {
          const int32_t count = std::min<int32_t>(1 + static_cast<int32_t>(random() % 8), chars - at);
          ASSERT_TRUE(par.DeleteStream(offset, par.CharToOffset(at + count) - offset));
          what += ": deleted " + std::to_string(count) + " at " + std::to_string(at);
          break;
        }
        case 4: {
          // The whole stream assigned again, a word put in: the change is told from the bytes.
          std::string bytes(reinterpret_cast<const char*>(par.Stream.Data()), static_cast<size_t>(par.Stream.Size()));
          bytes.insert(static_cast<size_t>(offset), words[random() % std::size(words)]);
          ASSERT_TRUE(par.AssignStream(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size())));
          what += ": assigned with a word at " + std::to_string(at);
          break;
        }
        default: {
          // Larger type for a few characters: wider characters and a taller line.
          const int32_t end = par.CharToOffset(std::min(at + 3, chars));
          ASSERT_TRUE(par.InsertRecord(end, csSize, 24));
          ASSERT_TRUE(par.InsertRecord(offset, csSize, 36));
          what += ": larger at " + std::to_string(at);
          break;
        }
      }
      ASSERT_TRUE(FormatChangedLines(par, width)) << what;
      ExpectLikeAWholeLayout(par, width, what);
      if (HasFailure()) return;
    }
  }
}

// A key in the middle of a long paragraph forms the lines around it again and keeps the others.
TEST_F(ChangedLinesTest, AKeyInALongParagraphFormsOnlyTheLinesItReaches) {
  Stream body;
  for (int i = 0; i < 60; ++i) body.Text("one two three ");
  TPar& par = MakePar(body.ParMark());
  const int32_t width = CharsWide(14);
  FormatLines(par, width);
  const int32_t count = par.LineCount();
  ASSERT_EQ(count, 60);  // one repetition a line, the paragraph mark behind the last
  std::vector<const TLine*> before;
  for (int32_t i = 0; i < par.LineCount(); ++i) before.push_back(&LineOf(par, i));
  // One character into line 30: the line before it is formed again, in case the word moves up.
  const int32_t offset = par.CharToOffset(LineOf(par, 30).FirstChar + 4);
  ASSERT_TRUE(par.InsertStream(offset, reinterpret_cast<const uint8_t*>("x"), 1));
  ASSERT_TRUE(FormatChangedLines(par, width));
  ASSERT_EQ(par.LineCount(), count);
  // Lines 29 to 31 are formed again; the line formed at 31 measures as the old one, which stays.
  int32_t kept = 0;
  for (int32_t i = 0; i < count; ++i) kept += &LineOf(par, i) == before[static_cast<size_t>(i)] ? 1 : 0;
  EXPECT_EQ(kept, count - 2);
  for (int32_t i = 0; i < 29; ++i) EXPECT_EQ(&LineOf(par, i), before[static_cast<size_t>(i)]) << i;
  for (int32_t i = 31; i < count; ++i) EXPECT_EQ(&LineOf(par, i), before[static_cast<size_t>(i)]) << i;
  ExpectLikeAWholeLayout(par, width, "one key");

  // A change the record does not account for, or lines of another width: not taken.
  ASSERT_TRUE(par.InsertStream(offset, reinterpret_cast<const uint8_t*>("y"), 1));
  par.Stream.Insert("z", 0, 1);
  EXPECT_FALSE(FormatChangedLines(par, width));
  par.Stream.Delete(0, 1);
  EXPECT_TRUE(FormatChangedLines(par, width));
  ASSERT_TRUE(par.InsertStream(offset, reinterpret_cast<const uint8_t*>("y"), 1));
  EXPECT_FALSE(FormatChangedLines(par, CharsWide(15)));
}

}  // namespace
