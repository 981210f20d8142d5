/*
 * Tests how hint text is measured, broken into lines and placed on the screen. CalcHintRect
 * changes the text it is given by inserting blanks where a run is too wide, and returns a
 * rectangle sized by the measurer. PlaceHintRect then positions such a rectangle according to the
 * control's wishes. A fixed-width measurer replaces real fonts, so the expected sizes can be
 * worked out by hand.
 */
#include "core/HintLayout.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/FixedHintMeasurer.h"

namespace {

TEST(HintLayout, ShortTextKeepsItsSizeWithRoom) {
  testsupport::TFixedHintMeasurer measurer;
  WideString text = u"Save the document";
  const TEdges rect = CalcHintRect(600, text, measurer);
  EXPECT_EQ(text, u"Save the document");
  // 17 characters of 7 pixels make 119, plus 6 of margin: 125.
  EXPECT_EQ(rect.Right, 17 * 7 + 6);
  EXPECT_EQ(rect.Bottom, 16 + 2);
}

TEST(HintLayout, ALongPathBreaksIntoLinesWithinTheWidth) {
  testsupport::TFixedHintMeasurer measurer;
  WideString path = u"/home/user/";
  while (path.size() < 300) path += u"folder/";
  path.resize(300);
  WideString text = u"Open " + path;
  const int32_t maxWidth = 350;
  const TEdges rect = CalcHintRect(maxWidth, text, measurer);
  // The text began as 5 characters plus the path, so being longer proves that at least one blank
  // was inserted.
  EXPECT_GT(text.size(), 5 + path.size());
  for (int32_t line : measurer.Lines) EXPECT_LE(line, maxWidth);
  EXPECT_LE(rect.Right, maxWidth + 6);
  // 300 characters of 7 pixels need 2100, which at 350 per line is at least 6 lines.
  EXPECT_GE(measurer.Lines.size(), 300u * 7 / 350);
  // Only blanks were put in.
  WideString without;
  // This also strips the blank that followed "Open", hence the comparison with the joined words.
  for (char16_t ch : text)
    if (ch != u' ') without += ch;
  EXPECT_EQ(without, u"Open" + path);
}

TEST(HintLayout, AGlyphWiderThanTheWidthStandsAloneAndTheBreakingEnds) {
  testsupport::TFixedHintMeasurer measurer;
  WideString text = u"abcWdefW";
  const TEdges rect = CalcHintRect(100, text, measurer);
  EXPECT_EQ(text, u"abc W def W");
  EXPECT_EQ(rect.Right, 500 + 6);
  // Bounds the measuring calls: a glyph that can never fit must not keep the breaking loop going.
  EXPECT_LT(measurer.Runs, 100);
  WideString alone = u"W";
  CalcHintRect(100, alone, measurer);
  EXPECT_EQ(alone, u"W");
}

TEST(HintLayout, TheHintStandsBelowTheCursor) { EXPECT_EQ(HintTop(400, 32), 419); }

TEST(HintLayout, TheControlChoosesWhereItsHintGoes) {
  const TEdges measured{0, 0, 80, 20};
  struct TCase {
    const char* name;
    bool above, keep;
    TEdges expected;
  };
  const TCase cases[] = {
      {"below the cursor", false, false, {300, 419, 380, 439}},
      {"above the control: bottom 5 pixels over its client top", true, false, {300, 175, 380, 195}},
      {"kept as the control left it", false, true, {10, 20, 30, 40}},
      {"kept wins over above", true, true, {10, 20, 30, 40}},
  };
  for (const TCase& c : cases) {
    THintInfo info;
    info.HintX = 300;
    info.HintY = 419;
    info.ShowAbove = c.above;
    info.KeepHintRect = c.keep;
    // Unlike any computed position, so a kept rectangle can be told from a placed one.
    info.HintRect = {10, 20, 30, 40};
    // With the client top at 200, a hint shown above ends at 195 and, being 20 high, starts at
    // 175.
    const TEdges rect = PlaceHintRect(info, measured, 200);
    EXPECT_EQ(rect.Left, c.expected.Left) << c.name;
    EXPECT_EQ(rect.Top, c.expected.Top) << c.name;
    EXPECT_EQ(rect.Right, c.expected.Right) << c.name;
    EXPECT_EQ(rect.Bottom, c.expected.Bottom) << c.name;
  }
}

}  // namespace
