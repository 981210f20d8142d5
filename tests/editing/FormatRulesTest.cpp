/*
 * Checks the format rules as plain functions on values, with no document, command or undo
 * involved. A request marks the slots that ask for nothing with kUndefined, and a rule combines it
 * with the current values. Some rules return their result; the indent, exclusion and paragraph
 * step rules write it through their arguments. Where a test keeps using one format, a later step
 * starts from what the earlier one left, so the order of the calls matters.
 */
#include <gtest/gtest.h>

#include "core/Types.h"
#include "document/Section.h"
#include "editing/FormatRules.h"

namespace {

// A default TPageParams holds a real page with sizes and margins, and as a request it would ask
// for all of them. Here each of the nine fields is undefined.
TPageParams Unset() {
  TPageParams p;
  p.Width = p.Height = p.Landscape = kUndefined;
  p.Left = p.Right = p.Top = p.Bottom = p.HeaderDistance = p.FooterDistance = kUndefined;
  return p;
}

TEST(FormatRulesTest, PageRequestsChangeOneFieldWithinThePage) {
  TPageParams page;  // 12240 x 15840, margins 1800/1800/1440/1440
  TPageParams request = Unset();
  // A request without any field set is reported as an orientation change; there is no separate
  // answer for an empty one.
  EXPECT_EQ(PageChangeOf(request), pcOrientation);
  request.Left = 20000;
  EXPECT_EQ(PageChangeOf(request), pcLeft);
  // 20000 is cut to 10260, which leaves 180 between the left and the right margin.
  EXPECT_EQ(ClampPageValue(pcLeft, request, page), 12240 - 1800 - 180);
  // Three margins given together still count as a change of the left one. The fourth turns the
  // request into a change of the whole page.
  request.Right = request.Top = 100;
  EXPECT_EQ(PageChangeOf(request), pcLeft);
  request.Bottom = 100;
  EXPECT_EQ(PageChangeOf(request), pcWhole);
  request = Unset();
  request.Bottom = 15000;
  // The bottom margin is limited by the top one in the same way: 15000 becomes 15840 - 1440 - 180
  // = 14220.
  EXPECT_EQ(ClampPageValue(PageChangeOf(request), request, page), 15840 - 1440 - 180);
  request = Unset();
  request.HeaderDistance = 15840 * 9 / 10;
  EXPECT_EQ(PageChangeOf(request), pcHeaderDistance);
  // The header distance may take up 40 percent of the page height, so 14256 becomes 6336. The
  // footer's 500 further down is below its limit and passes unchanged.
  EXPECT_EQ(ClampPageValue(pcHeaderDistance, request, page), 15840 * 40 / 100);
  request = Unset();
  request.FooterDistance = 500;
  EXPECT_EQ(ClampPageValue(PageChangeOf(request), request, page), 500);
}

TEST(FormatRulesTest, IndentRequestsKeepTheFirstLineWhereTheyPutIt) {
  // The first four numbers are the input and the last two the expected indents. With a hanging
  // first line the leftmost edge is left plus first: in the third row 720 - 360 = 360 stays, so a
  // hang of 720 needs a left indent of 1080. In the fourth row the requested 1440 is that edge,
  // and adding the hang of 360 gives 1800.
  struct Case {
    int32_t curFirst, curLeft, reqFirst, reqLeft, first, left;
  } cases[] = {
      {0, 0, -720, kUndefined, -720, 720},      // a hanging first line on left 0 moves the left indent
      {0, 360, 360, kUndefined, 360, 360},      // a positive first line keeps the left indent
      {-360, 720, -720, kUndefined, -720, 1080},  // leftmost 360 stays
      {-360, 720, kUndefined, 1440, -360, 1800},  // a left request under a hanging indent
      {200, 720, kUndefined, 1440, 200, 1440},
      {200, 720, 100, 50, 100, 50},             // both given: both taken
  };
  for (const Case& c : cases) {
    TParFormat current{}, request{};
    // Zero is a real indent, so slots that ask for nothing need kUndefined; the current format can
    // start from zeros.
    for (int i = 0; i < kParSlotCount; ++i) request[i] = kUndefined;
    current[psFirstIndent] = c.curFirst;
    current[psLeftIndent] = c.curLeft;
    request[psFirstIndent] = c.reqFirst;
    request[psLeftIndent] = c.reqLeft;
    int32_t first = 0, left = 0;
    RequestedIndents(request, current, first, left);
    EXPECT_EQ(first, c.first) << c.curFirst << " " << c.curLeft << " " << c.reqFirst << " " << c.reqLeft;
    EXPECT_EQ(left, c.left) << c.curFirst << " " << c.curLeft << " " << c.reqFirst << " " << c.reqLeft;
  }
}

TEST(FormatRulesTest, ExclusiveAttributesLeaveTheHigherSlot) {
  TCharFormat request;
  // The rule writes into the request itself, so it is cleared again before each of the following
  // cases.
  for (int i = 0; i < kCharSlotCount; ++i) request[i] = kUndefined;
  request[csStrike] = 1;
  request[csDoubleStrike] = 1;
  ApplyExclusiveAttrs(request);
  EXPECT_EQ(request[csStrike], 0);
  EXPECT_EQ(request[csDoubleStrike], 1);

  for (int i = 0; i < kCharSlotCount; ++i) request[i] = kUndefined;
  request[csSmallCaps] = 1;
  ApplyExclusiveAttrs(request);
  // Asking for one attribute of an exclusive pair also switches the other off, even though the
  // request did not mention it.
  EXPECT_EQ(request[csAllCaps], 0);

  for (int i = 0; i < kCharSlotCount; ++i) request[i] = kUndefined;
  request[csShadow] = 1;
  request[csEngrave] = 1;
  ApplyExclusiveAttrs(request);
  EXPECT_EQ(request[csEngrave], 1);
  EXPECT_EQ(request[csShadow], 0);
  EXPECT_EQ(request[csEmboss], 0);

  for (int i = 0; i < kCharSlotCount; ++i) request[i] = kUndefined;
  request[csOutline] = 1;
  request[csStrike] = 0;  // switching off excludes nothing
  ApplyExclusiveAttrs(request);
  EXPECT_EQ(request[csEmboss], 0);
  EXPECT_EQ(request[csEngrave], 0);
  EXPECT_EQ(request[csDoubleStrike], kUndefined);
}

TEST(FormatRulesTest, RelativeCharacterSteps) {
  // A step of 2000 or -2000 moves along this list: 20 and 21 both go up to 22, 21 goes down to 20,
  // and the ends 16 and 28 stay. A small step ignores the list, so 24 becomes 26.
  const std::vector<int32_t> sizes = {16, 18, 20, 22, 24, 28};
  struct Case {
    int slot;
    int32_t current, step, result;
  } cases[] = {
      {csSize, 20, 2, 22},      {csSize, 24, 2, 26},      {csSize, 20, 2000, 22},  {csSize, 21, 2000, 22},
      {csSize, 21, -2000, 20},  {csSize, 16, -2000, 16},  {csSize, 28, 2000, 28},  {csSize, 20, 2150, 30},
      {csSize, 3, -2, 2},       {csSize, 1999, 2, 2000},  {csSize, 20, 2000 + 100000, 2000},
      {csSpacing, 3, 2, 6},     {csSpacing, -3, -2, -6},  {csSpacing, 19999, 20, 20000},
      {csRaise, 999, 5, 1000},  {csRaise, -1000, -1, -1000}, {csScale, 100, 10, 110},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StepCharAttr(c.slot, c.current, c.step, sizes), c.result) << c.slot << " " << c.current << " " << c.step;
}

TEST(FormatRulesTest, RelativeParagraphSteps) {
  TParFormat f{};
  f[psLeftIndent] = 0;
  f[psFirstIndent] = -360;
  // 0 - 720 would be negative, and with a first line at -360 the left indent has to be at least
  // 360 to keep that line inside. The next call shows the upper end, 8640, which is passed in.
  StepParagraph(0, -720, 8640, 15840, f);
  EXPECT_EQ(f[psLeftIndent], 360) << "not less than the hanging part";
  StepParagraph(0, 100000, 8640, 15840, f);
  EXPECT_EQ(f[psLeftIndent], 8640);
  f[psLeftIndent] = 720;
  f[psFirstIndent] = 0;
  // Mode 1 moves the left indent and takes the same amount off the first line: 720 + 360 = 1080
  // and 0 - 360 = -360, so the first line still starts at 720.
  StepParagraph(1, 360, 8640, 15840, f);
  EXPECT_EQ(f[psLeftIndent], 1080);
  EXPECT_EQ(f[psFirstIndent], -360) << "the first line stays where it was";
  f[psSpaceBefore] = -20;
  // The step of 1 takes a space of -20 to 340. Downwards from the same -20 the result stops at 0.
  StepParagraph(2, 1, 8640, 15840, f);
  EXPECT_EQ(f[psSpaceBefore], 340);
  f[psSpaceBefore] = -20;
  StepParagraph(2, -1, 8640, 15840, f);
  EXPECT_EQ(f[psSpaceBefore], 0);
  f[psSpaceAfter] = 6300;
  StepParagraph(4, 1, 8640, 15840, f);
  // The space stops at 40 percent of the height passed in: 15840 * 40 / 100 = 6336.
  EXPECT_EQ(f[psSpaceAfter], 6336);
  f[psSpaceAfter] = 30;
  StepParagraph(5, -1, 8640, 15840, f);
  EXPECT_EQ(f[psSpaceAfter], 0);
}

}  // namespace
