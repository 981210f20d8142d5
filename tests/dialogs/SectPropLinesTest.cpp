// The section-properties box's lines: breaking at blanks, line ends and, for a word longer than
// the line, at the character that does not fit, down to a box narrower than one character; the
// scroll bar when the lines do not all show; which link lies under a point; the hints and the
// pointing hand.
#include "dialogs/SectPropLines.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

namespace {

// Letters 6 pixels wide (7 bold), blanks 3.
int32_t Width(unsigned char ch, bool bold) { return ch == ' ' ? 3 : bold ? 7 : 6; }

// Lines don't hold text of their own, just a start and a length within box.Text.
std::string LineText(const TSectPropLines& box, size_t line) {
  return box.Text.substr(static_cast<size_t>(box.Lines[line].Start), static_cast<size_t>(box.Lines[line].Length));
}

// In pixels; Widths has one entry for each character of the line, including codes that take no
// room.
int32_t LineWidth(const TSectPropLine& line) { return std::accumulate(line.Widths.begin(), line.Widths.end(), 0); }

// "Link(id, text)" as the summary writes it.
std::string Link(int id, const std::string& text) { return "\x01\x02" + std::to_string(id) + "\x03" + text + "\x01"; }

TEST(SectPropLines, LinesBreakAfterBlanksAtLineEndsOrInsideALongWord) {
  TSectPropLines box;
  box.Text = "Paper format: Letter\r\rabcdefghijkl mn";
  box.BreakLines(60, Width);  // ten letters
  // "Paper " takes 33 pixels, and "format:" with 42 more would pass 60, so the line ends after the
  // blank. A line end stays with the line it closes, which makes the empty paragraph a line of its
  // own. Ten letters are exactly 60 and fit; the eleventh starts the next line.
  ASSERT_EQ(box.Lines.size(), 6u);
  EXPECT_EQ(LineText(box, 0), "Paper ");
  EXPECT_EQ(LineText(box, 1), "format: ");
  EXPECT_EQ(LineText(box, 2), "Letter\r");
  EXPECT_EQ(LineText(box, 3), "\r");
  EXPECT_EQ(LineText(box, 4), "abcdefghij") << "the long word is cut where it no longer fits";
  EXPECT_EQ(LineText(box, 5), "kl mn");
  for (const TSectPropLine& line : box.Lines) EXPECT_LE(LineWidth(line), 60);
}

TEST(SectPropLines, EveryWidthDownToOnePixelBreaksIntoLinesOfAtLeastOneCharacter) {
  TSectPropLines box;
  // The literal is split before the 1 because a hex escape takes in all hex digits that follow:
  // "\x021" would be one character.
  box.Text = "\t\x04\x02" "1\x03Page Settings:\t\x04\r" + Link(9, "Change...") + " x \x07 Mirror";
  // Widths too small for one letter, and even zero and negative ones, must still make progress; a
  // line of no characters would keep the breaking from ending.
  for (const int32_t width : {400, 61, 30, 12, 7, 6, 5, 1, 0, -20}) {
    SCOPED_TRACE(width);
    box.BreakLines(width, Width);
    ASSERT_FALSE(box.Lines.empty());
    // Where the next line has to start. Comparing it with each Start shows that the lines follow
    // one another without gaps or overlaps.
    int32_t next = 0;
    for (const TSectPropLine& line : box.Lines) {
      EXPECT_EQ(line.Start, next);
      EXPECT_GE(line.Length, 1);
      EXPECT_EQ(static_cast<int32_t>(line.Widths.size()), line.Length);
      // A line of one character may be wider than the box, because it cannot be cut further. At a
      // width of zero or less, longer lines can consist only of codes that take no room.
      if (line.Length > 1) {
        EXPECT_LE(LineWidth(line), std::max(width, 0)) << LineText(box, static_cast<size_t>(&line - box.Lines.data()));
      }
      next += line.Length;
    }
    EXPECT_EQ(next, static_cast<int32_t>(box.Text.size())) << "the whole text, once";
  }
  // The codes are measured as the box draws them: ids, toggles and regions take no room, the
  // glyphs theirs, bold letters their bold width.
  box.BreakLines(1000, Width);
  ASSERT_EQ(box.Lines.size(), 2u);
  // Thirteen bold characters at 7 and one blank at 3 make 94; the tabs, the region codes, the id
  // and the line end add nothing.
  EXPECT_EQ(LineWidth(box.Lines[0]), 13 * 7 + 3) << "\"Page Settings:\" in bold";
  // "Change..." is 54, then a blank, the x at 6, a blank, the glyph at 16, a blank and "Mirror" at
  // 36: 121 in all.
  EXPECT_EQ(LineWidth(box.Lines[1]), 9 * 6 + 3 + 6 + 3 + 16 + 3 + 6 * 6);
  EXPECT_FALSE(box.Lines[1].Bold);
}

TEST(SectPropLines, StylesAtALineStartAreThoseWhereTheLastLineBroke) {
  TSectPropLines box;
  box.Text = "\tbold words here\t " + Link(8, "the link text") + " \x0bgrey text here\x0b";
  box.BreakLines(40, Width);
  // Enough lines for breaks to fall inside each of the three styled stretches.
  ASSERT_GE(box.Lines.size(), 8u);
  int bold = 0, link = 0, grey = 0;
  for (size_t k = 0; k < box.Lines.size(); ++k) {
    // The toggles before the line's start, counted by hand.
    bool b = false, l = false, g = false;
    // Stops before the line's first character: a toggle standing at the start belongs to the line
    // and is not yet in force there.
    for (int32_t at = 0; at < box.Lines[k].Start; ++at) {
      const char ch = box.Text[static_cast<size_t>(at)];
      // Each code flips its own style, so an odd number of them before the line means that the
      // style is on.
      b ^= ch == '\t', l ^= ch == '\x01', g ^= ch == '\x0b';
    }
    SCOPED_TRACE(LineText(box, k));
    EXPECT_EQ(box.Lines[k].Bold, b);
    EXPECT_EQ(box.Lines[k].Link, l);
    EXPECT_EQ(box.Lines[k].Grey, g);
    // Without these counts the comparisons above could pass with all styles off on all lines, and
    // the test would prove nothing.
    bold += b, link += l, grey += g;
  }
  EXPECT_GT(bold, 0) << "a line starts inside the bold words";
  EXPECT_GT(link, 0) << "a line starts inside the link";
  EXPECT_GT(grey, 0) << "a line starts inside the grey text";
}

TEST(SectPropLines, TooManyLinesShowTheScrollBarAndBreakNarrower) {
  TSectPropLines box;
  box.Text = "one two three four five six seven eight nine ten";
  box.VisibleLines = 20;
  box.LayoutLines(105, 16, Width);
  EXPECT_FALSE(box.ScrollBarShown);
  const size_t wide = box.Lines.size();
  for (const TSectPropLine& line : box.Lines) EXPECT_LE(LineWidth(line), 100);

  box.VisibleLines = 2;
  // Far beyond the end on purpose: laying out again has to bring the scroll position back into
  // range.
  box.FirstVisible = 50;
  box.LayoutLines(105, 16, Width);
  EXPECT_TRUE(box.ScrollBarShown);
  EXPECT_GE(box.Lines.size(), wide);
  // The bar's 16 pixels and another 10 come off the box's 105, leaving 79 for the text.
  for (const TSectPropLine& line : box.Lines) EXPECT_LE(LineWidth(line), 105 - 16 - 10);
  // The last position that still fills both visible lines.
  EXPECT_EQ(box.FirstVisible, static_cast<int32_t>(box.Lines.size()) - 2) << "clamped to the last page";
  box.ScrollTo(-3);
  // Scrolling above the top stops at the first line.
  EXPECT_EQ(box.FirstVisible, 0);
}

TEST(SectPropLines, TheLinkUnderAPointIsFoundOnTheVisibleLines) {
  TSectPropLines box;
  box.Text = Link(1, "\x05") + "\t\x04\x02" "1\x03Page:\t\x04\rMargins. " + Link(10, "Change...") + "\r" + Link(11, "\x08") +
             "Mirror";
  box.LineHeight = 14;
  box.VisibleLines = 10;
  // The line height and the number of visible lines must be set before this call and before
  // LinkAt, which needs them to turn a y into a line.
  box.LayoutLines(400, 16, Width);
  ASSERT_EQ(box.Lines.size(), 3u);
  // Three links to click, and the region around "Page:", which has the same code 1 as the glyph
  // before it but answers to a double click.
  ASSERT_EQ(box.Links.size(), 4u);
  struct Case {
    int32_t X, Y;
    int32_t Code;  // -1: none
    int32_t Kind;
  };
  const int32_t line2 = TSectPropLines::kTextTop + 14, line3 = line2 + 14;
  // "Margins." is eight characters of 6 pixels, followed by a blank of 3.
  const int32_t change = TSectPropLines::kTextLeft + 8 * 6 + 3;  // after "Margins. "
  // Text starts at x = 5. On the first line the glyph takes 12 pixels, so "Page:" runs from 17 for
  // 5 x 7 = 35. A link's right edge is exclusive: "Change..." is 54 wide, so change + 53 still
  // hits and change + 54 does not. The last three points lie left of the text, above the first
  // line and below the last.
  for (const Case& c : {Case{6, 5, 1, slkClick}, Case{5 + 12 + 2, 5, 1, slkDoubleClick},
                        Case{5 + 12 + 5 * 7 - 1, 5, 1, slkDoubleClick}, Case{5 + 12 + 5 * 7 + 1, 5, -1, 0},
                        Case{change - 1, line2 + 3, -1, 0}, Case{change, line2 + 3, 10, slkClick},
                        Case{change + 9 * 6 - 1, line2 + 13, 10, slkClick}, Case{change + 9 * 6, line2, -1, 0},
                        Case{5, line3, 11, slkClick}, Case{5 + 16, line3, -1, 0}, Case{2, 5, -1, 0},
                        Case{6, 2, -1, 0}, Case{6, line3 + 14, -1, 0}}) {
    SCOPED_TRACE(testing::Message() << c.X << "," << c.Y);
    const TSectPropHLink* link = box.LinkAt(c.X, c.Y);
    ASSERT_EQ(link != nullptr, c.Code >= 0);
    if (!link) continue;
    EXPECT_EQ(link->Code, c.Code);
    EXPECT_EQ(link->Kind, c.Kind);
  }
  // Scrolled by one line, the first row shows the margins line; lines past the visible ones
  // answer nothing.
  box.VisibleLines = 2;
  box.LayoutLines(400, 16, Width);
  // With three lines and two visible, 1 is the furthest scroll position.
  box.ScrollTo(1);
  ASSERT_NE(box.LinkAt(change, TSectPropLines::kTextTop + 1), nullptr);
  EXPECT_EQ(box.LinkAt(change, TSectPropLines::kTextTop + 1)->Code, 10);
  // This y is the third row. The link on "Mirror"'s line is now drawn in the second row, and the
  // third is not visible.
  EXPECT_EQ(box.LinkAt(5, line3), nullptr);
}

TEST(SectPropLines, HintsAndThePointingHandFollowTheCode) {
  struct Case {
    int32_t Code;
    const char* Hint;
    bool Finger;
  };
  // Codes 42 and up name a section by their distance from 41, so 44 is Section 3. Different codes
  // may share a hint, such as 29 and 37 for deleting a footer, while 0, 5, 11, 12, 38 and 39 have
  // none.
  for (const Case& c : {Case{0, "", false}, Case{5, "", false}, Case{6, "Click to change break type", true},
                        Case{7, "Click to change break type", true},
                        Case{8, "Click to change column settings of highlighted section", true},
                        Case{9, "Click to change paper format of highlighted section", true},
                        Case{10, "Click to change page margins of highlighted section", true}, Case{11, "", false},
                        Case{12, "", false}, Case{13, "Click to change page numbering options of highlighted section", true},
                        Case{14, "Click to create header for highlighted section", true},
                        Case{15, "Click to view header", true},
                        Case{24, "Click to create own footer for highlighted section", true},
                        Case{17, "Click to delete header", true}, Case{29, "Click to delete footer", true},
                        Case{36, "Click to create own footer for highlighted section", true},
                        Case{37, "Click to delete footer", true},
                        Case{38, "", false}, Case{39, "", false},
                        Case{40, "Click to change the footnote/endnote options", true},
                        Case{41, "Click to change the footnote/endnote options", true},
                        Case{42, "Click to highlight Section 1", true}, Case{44, "Click to highlight Section 3", true}}) {
    SCOPED_TRACE(c.Code);
    EXPECT_EQ(SectPropHint(c.Code), c.Hint);
    // In each case the finger goes with a hint: a code without one shows no hand even on a link
    // that can be clicked.
    EXPECT_EQ(SectPropShowsFinger(TSectPropHLink{slkClick, 0, 1, c.Code}), c.Finger);
    // The same code on a double-click link gives no hand, because a single click there does not do
    // what the hint says.
    EXPECT_FALSE(SectPropShowsFinger(TSectPropHLink{slkDoubleClick, 0, 1, c.Code}));
  }
}

}  // namespace
