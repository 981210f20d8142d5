// Numbers no page can take, as a damaged or hostile file gives them: the reader holds every
// length, count and size to the range the model keeps, so layout never meets them.
#include <gtest/gtest.h>

#include <string>

#include "RtfReaderSupport.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "document/Section.h"
#include "files/rtf/RtfWords.h"

using rtftest::TRtfRun;

namespace {

std::string LimitsRtf(const std::string& body) { return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}" + body + "}"; }

TEST(RtfValueLimits, ParagraphLengthsAreHeldToTheModelsRange) {
  struct TCase {
    const char* Body;
    int Slot;
    int32_t Value;
  } cases[] = {
      {"\\sl2147483648", psLineSpacing, -31680},  // wraps to the smallest 32-bit number
      {"\\sl2147483647", psLineSpacing, 31680},
      {"\\sl99999\\slmult7", psLineMultiple, 1},
      {"\\fi-2147483648", psFirstIndent, -31680},
      {"\\li99999999", psLeftIndent, 31680},
      {"\\ri-99999999", psRightIndent, -31680},
      {"\\sb2147483647", psSpaceBefore, 31680},
      {"\\sa-5", psSpaceAfter, 0},
      {"\\ilvl2147483647", psListLevel, 8},
      {"\\li1440\\sl480", psLeftIndent, 1440},  // values in range stay as they are
      {"\\li1440\\sl480", psLineSpacing, 480},
  };
  for (const auto& c : cases) {
    TRtfRun run(LimitsRtf(std::string(c.Body) + " x"));
    ASSERT_TRUE(run.Ok) << c.Body;
    EXPECT_EQ(run.Document.ParAt(0)->Format[c.Slot], c.Value) << c.Body;
  }
}

TEST(RtfValueLimits, CharacterSizesAreHeldToTheModelsRange) {
  struct TCase {
    const char* Body;
    const char* Expected;
  } cases[] = {
      {"\\expndtw2147483647 x", "[19:31680]x"},
      {"\\expnd2147483647 x", "[19:31680]x"},  // quarter points, 5 twips each
      {"\\expnd-2147483648 x", "[19:-31680]x"},
      {"\\up2147483647 x", "[20:1638]x"},
      {"\\dn99999 x", "[20:-1638]x"},
      {"\\kerning99999 x", "[21:3276]x"},
  };
  for (const auto& c : cases) EXPECT_EQ(TRtfRun(LimitsRtf(c.Body)).Pars().front(), c.Expected) << c.Body;
}

// Page sizes and margins are held to the page's own limits afterwards, as every reader does:
// 180 twips of text remain both ways.
TEST(RtfValueLimits, PageSizesMarginsAndColumnsFitThePage) {
  TRtfRun run(LimitsRtf(
      "\\paperw2147483647\\paperh-5\\margl83647\\margr2147483647\\margt99999999\\margb-99999\\headery4000000000"
      "\\footery-1\\cols99\\colsx2147483647\\pgnstarts-7\\ftnstart99999 x\\sect\\sectd\\pgwsxn0\\pghsxn2147483647"
      "\\marglsxn-1\\margrsxn-2147483648 y"));
  ASSERT_TRUE(run.Ok);
  ASSERT_EQ(run.Document.SectionCount(), 2);
  const TSection& first = *run.Document.SectionAt(0);
  EXPECT_EQ(first.Page.Width, 31680);
  EXPECT_EQ(first.Page.Height, 1440);
  EXPECT_EQ(first.Page.Left, 31500);
  EXPECT_EQ(first.Page.Right, 0);
  EXPECT_EQ(first.Page.Top, 1260);
  EXPECT_EQ(first.Page.Bottom, 0);
  EXPECT_EQ(first.Page.HeaderDistance, 0);
  EXPECT_EQ(first.Page.FooterDistance, 0);
  EXPECT_EQ(first.Format.ColumnCount, kMaxColumns);
  EXPECT_EQ(first.Format.Spacing, 31680);
  EXPECT_EQ(first.PageNumberRestart, 0);
  EXPECT_EQ(first.Footnotes.FirstNumber, 16383);
  const TSection& second = *run.Document.SectionAt(1);
  EXPECT_EQ(second.Page.Width, 1440);
  EXPECT_EQ(second.Page.Height, 31680);
  EXPECT_EQ(second.Page.Left, 0);
  EXPECT_EQ(second.Page.Right, 0);
}

// Ranges never change a value that is in range, and words without one keep theirs.
TEST(RtfValueLimits, TheTableLeavesOtherWordsAlone) {
  EXPECT_EQ(LimitRtfParam(rw_sl, 360), 360);
  EXPECT_EQ(LimitRtfParam(rw_sl, -360), -360);
  EXPECT_EQ(LimitRtfParam(rw_u, -4064), -4064);  // a character, not a length
  EXPECT_EQ(LimitRtfParam(rw_f, 2147483647), 2147483647);
  EXPECT_EQ(LimitRtfParam(-1, 123456789), 123456789);
  EXPECT_EQ(LimitRtfParam(rw_cols, 0), 1);
}

}  // namespace
