/*
 * Checks page settings, column geometry and the copying of sections. Page sizes and margins decide
 * the text width, and the column functions divide that width into columns, gaps and zones, in
 * twips. The tests cover both column modes, equal widths computed from count and spacing and
 * custom widths read from the format, and feed in counts, indexes and sizes far out of range,
 * which must be clamped or saturated. The last test separates the settings a section copies from
 * what belongs to the section itself.
 */
#include <gtest/gtest.h>

#include "document/Section.h"

namespace {

// With the default margins, a width of 12240 leaves 12240 - 1800 - 1800 = 8640 twips of text, the
// figure behind most expected values below.
TPageParams Page(int32_t width, int32_t left = 1800, int32_t right = 1800) {
  TPageParams page;
  page.Width = width;
  page.Left = left;
  page.Right = right;
  return page;
}

TEST(PageParams, DefaultsAreLetterWithInchAndAHalfSideMargins) {
  TPageParams page;
  // A value that isn't the default, so the test fails if InitPageParams leaves existing fields
  // alone.
  page.Width = 1;
  InitPageParams(page);
  EXPECT_EQ(page.Width, 12240);
  EXPECT_EQ(page.Height, 15840);
  EXPECT_EQ(page.Left, 1800);
  EXPECT_EQ(page.Right, 1800);
  EXPECT_EQ(page.Top, 1440);
  EXPECT_EQ(page.Bottom, 1440);
  EXPECT_EQ(page.HeaderDistance, 720);
  EXPECT_EQ(page.FooterDistance, 720);
  EXPECT_EQ(page.TextWidth, 8640);
}

// The page size is clamped to 1440-31680 first, then the margins are fitted to it. The first
// margin of each pair may take all but 180 twips, and the second gets what remains: with left 6000
// the right margin is at most 12240 - 180 - 6000 = 6060, and with top 15000 the bottom is at most
// 15840 - 180 - 15000 = 660. Header and footer distances are limited by height, 40% of 15840 being
// 6336.
TEST(PageParams, ValidateClampsSizesAndKeeps180TwipsOfText) {
  struct Case {
    const char* name;
    TPageParams in;
    TPageParams expect;
  };
  auto make = [](int32_t w, int32_t h, int32_t l, int32_t r, int32_t t, int32_t b, int32_t hd, int32_t fd) {
    TPageParams p;
    p.Width = w, p.Height = h, p.Left = l, p.Right = r, p.Top = t, p.Bottom = b;
    p.HeaderDistance = hd, p.FooterDistance = fd;
    return p;
  };
  const Case cases[] = {
      {"narrow page grows", make(1000, 15840, 0, 0, 0, 0, 0, 0), make(1440, 15840, 0, 0, 0, 0, 0, 0)},
      {"huge page shrinks", make(40000, 50000, 0, 0, 0, 0, 0, 0), make(31680, 31680, 0, 0, 0, 0, 0, 0)},
      {"left margin eats the width", make(12240, 15840, 20000, 1800, 1440, 1440, 720, 720),
       make(12240, 15840, 12060, 0, 1440, 1440, 720, 720)},
      {"right margin takes what is left", make(12240, 15840, 6000, 9000, 1440, 1440, 720, 720),
       make(12240, 15840, 6000, 6060, 1440, 1440, 720, 720)},
      {"bottom margin after top", make(12240, 15840, 1800, 1800, 15000, 5000, 720, 720),
       make(12240, 15840, 1800, 1800, 15000, 660, 720, 720)},
      {"negative margins become 0", make(12240, 15840, -5, -5, -5, -5, -5, -5), make(12240, 15840, 0, 0, 0, 0, 0, 0)},
      {"header distance at most 40% of height", make(12240, 15840, 1800, 1800, 1440, 1440, 9000, 6336),
       make(12240, 15840, 1800, 1800, 1440, 1440, 6336, 6336)},
  };
  for (const Case& c : cases) {
    TPageParams page = c.in;
    ValidatePageParams(page);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(page.Width, c.expect.Width);
    EXPECT_EQ(page.Height, c.expect.Height);
    EXPECT_EQ(page.Left, c.expect.Left);
    EXPECT_EQ(page.Right, c.expect.Right);
    EXPECT_EQ(page.Top, c.expect.Top);
    EXPECT_EQ(page.Bottom, c.expect.Bottom);
    EXPECT_EQ(page.HeaderDistance, c.expect.HeaderDistance);
    EXPECT_EQ(page.FooterDistance, c.expect.FooterDistance);
  }
}

// The default gap is 720, so each column gets (8640 - 2 * 720) / 3 = 2400 and the next one starts
// 3120 further on. A zone reaches to the middle of the gap, 2400 + 360 = 2760, so the zones cover
// the text width without holes or overlaps.
TEST(ColumnGeometry, EqualColumnsShareTheWidthAndHalfGapsJoinTheZones) {
  TSectFormat format;
  format.ColumnCount = 3;
  const TPageParams page = Page(12240);  // 8640 twips of text
  const struct {
    int32_t left, width, zoneLeft, zoneRight;
  } expect[] = {{0, 2400, 0, 2760}, {3120, 2400, 2760, 5880}, {6240, 2400, 5880, 8640}};
  for (int i = 0; i < 3; ++i) {
    TColumnRecord column;
    GetColumnGeometry(format, page, i, column);
    EXPECT_EQ(column.Left, expect[i].left) << i;
    EXPECT_EQ(column.Width, expect[i].width) << i;
    EXPECT_EQ(column.ZoneLeft, expect[i].zoneLeft) << i;
    EXPECT_EQ(column.ZoneRight, expect[i].zoneRight) << i;
  }
}

// 70% of 8640 is 6048, which replaces the requested 9000; the remaining 2592 is split into two
// columns of 1296.
TEST(ColumnGeometry, WideSpacingIsLimitedTo70PercentOfTheText) {
  TSectFormat format;
  format.ColumnCount = 2;
  format.Spacing = 9000;
  TColumnRecord column;
  GetColumnGeometry(format, Page(12240), 1, column);
  EXPECT_EQ(column.Width, 1296);
  EXPECT_EQ(column.Left, 1296 + 6048);
}

TEST(ColumnGeometry, OneColumnTakesTheWholeWidthWithoutDividingByZero) {
  TSectFormat format;  // one equal-width column
  TColumnRecord column;
  GetColumnGeometry(format, Page(12240), 0, column);
  EXPECT_EQ(column.Left, 0);
  EXPECT_EQ(column.Width, 8640);
  EXPECT_EQ(column.ZoneLeft, 0);
  EXPECT_EQ(column.ZoneRight, 8640);
}

// Index 500 is brought back to the last column. With 64 columns at most, 63 come before it, each
// 100 wide with a gap of 10, hence the bound of 63 * 110. Counts below 1 are treated as one
// column.
TEST(ColumnGeometry, DamagedCountsAndIndexesStayInsideTheColumns) {
  TSectFormat format;
  format.EqualWidths = 0;
  for (int k = 0; k < kMaxColumns; ++k) format.Columns[k] = {0, 100, 10, 0, 0};
  for (int32_t count : {0, -3, 65, 1000}) {
    format.ColumnCount = count;
    TColumnRecord column;
    GetColumnGeometry(format, Page(12240), 500, column);
    EXPECT_LE(column.Left, 63 * 110) << count;
    EXPECT_EQ(ColumnCountOf(format), count < 1 ? 1 : 64);
  }
}

// Values straight from a damaged file: nothing overflows, the answers only saturate.
TEST(ColumnGeometry, HugeWidthsAndMarginsDoNotOverflow) {
  // Adding up 63 widths and gaps of INT32_MAX, or subtracting INT32_MIN margins from the page
  // width, goes beyond 32 bits, so the sums need a wider type and a clamp at the end.
  TSectFormat custom;
  custom.EqualWidths = 0;
  custom.ColumnCount = kMaxColumns;
  for (int k = 0; k < kMaxColumns; ++k) custom.Columns[k] = {0, INT32_MAX, INT32_MAX, 0, 0};
  TPageParams page;
  page.Width = INT32_MAX;
  page.Left = INT32_MIN;
  page.Right = INT32_MIN;
  TColumnRecord column;
  GetColumnGeometry(custom, page, kMaxColumns - 1, column);
  EXPECT_EQ(column.Left, INT32_MAX);
  EXPECT_EQ(column.ZoneRight, INT32_MAX);
  EXPECT_EQ(column.Width, INT32_MAX);

  TSectFormat equal;
  equal.ColumnCount = 3;
  equal.Spacing = INT32_MAX;
  GetColumnGeometry(equal, page, 2, column);
  EXPECT_GE(column.Width, 0);
  EXPECT_GE(column.Left, column.Width);
  equal.ColumnCount = 1;
  GetColumnGeometry(equal, page, 0, column);
  EXPECT_EQ(column.Width, INT32_MAX);
  // Now the margins exceed the page by far, and the negative text width must give columns of width
  // 0, not negative ones. The page is used again for the fitting below.
  page.Width = INT32_MIN;
  page.Left = page.Right = INT32_MAX;
  equal.ColumnCount = 2;
  GetColumnGeometry(equal, page, 1, column);
  EXPECT_EQ(column.Width, 0);

  custom.ColumnCount = 2;
  custom.Columns[0] = {0, 1000, 0, 0, 0};
  custom.Columns[1] = {0, 1000, 0, 0, 0};
  FitColumnWidths(custom, page);  // nothing fits a negative text width: no column grows
  EXPECT_LE(custom.Columns[0].Width, 1000);
}

// A custom column starts after the widths and gaps of those before it: 2000 + 400 = 2400, then
// 2400 + 3000 + 600 = 6000. The last zone ends with its column, at 6000 + 2640 = 8640.
TEST(ColumnGeometry, CustomColumnsFollowEachOther) {
  TSectFormat format;
  format.EqualWidths = 0;
  format.ColumnCount = 3;
  format.Columns[0] = {0, 2000, 400, 0, 0};
  format.Columns[1] = {0, 3000, 600, 0, 0};
  format.Columns[2] = {0, 2640, 0, 0, 0};
  TColumnRecord column;
  GetColumnGeometry(format, Page(12240), 1, column);
  EXPECT_EQ(column.Left, 2400);
  EXPECT_EQ(column.Width, 3000);
  EXPECT_EQ(column.ZoneLeft, 2200);   // half the previous gap
  EXPECT_EQ(column.ZoneRight, 5700);  // half its own gap
  GetColumnGeometry(format, Page(12240), 2, column);
  EXPECT_EQ(column.Left, 6000);
  EXPECT_EQ(column.ZoneRight, 8640);
}

TEST(ColumnGeometry, FitScalesCustomWidthsToTheText) {
  TSectFormat format;
  format.EqualWidths = 0;
  format.ColumnCount = 2;
  format.Columns[0] = {0, 1000, 640, 0, 0};
  format.Columns[1] = {0, 3000, 0, 0, 0};
  FitColumnWidths(format, Page(12240));  // 8000 of width to share in 1:3
  EXPECT_EQ(format.Columns[0].Width, 2000);
  EXPECT_EQ(format.Columns[1].Width, 6000);

  // With both widths 0 there is no ratio to keep, and scaling by it would divide by zero. The 640
  // gap is still taken off first, so each column gets 8000 / 2.
  format.Columns[0].Width = format.Columns[1].Width = 0;
  FitColumnWidths(format, Page(12240));  // nothing to scale from: an even share
  EXPECT_EQ(format.Columns[0].Width, 4000);
  EXPECT_EQ(format.Columns[1].Width, 4000);
}

TEST(ColumnGeometry, SameColumnSettingsLooksAtColumnsOnlyWhenWidthsDiffer) {
  TSectFormat a, b;
  a.ColumnCount = b.ColumnCount = 2;
  a.Columns[0].Width = 5;  // unused with equal widths
  EXPECT_TRUE(SameColumnSettings(a, b));
  a.EqualWidths = b.EqualWidths = 0;
  EXPECT_FALSE(SameColumnSettings(a, b));
  b.Columns[0].Width = 5;
  EXPECT_TRUE(SameColumnSettings(a, b));
  // Spacing counts even with custom widths, where the columns carry their own gaps.
  b.Spacing = 1;
  EXPECT_FALSE(SameColumnSettings(a, b));
}

TEST(Section, AssignCopiesFormatsButNotContainersOrBounds) {
  TSection a(nullptr), b(nullptr);
  a.InitDefaults();
  b.InitDefaults();
  a.Format.ColumnCount = 2;
  a.Page.Width = 15840;
  a.PageNumberFormat = pnUpperRoman;
  a.PageNumberRestart = 5;
  a.Footnotes.NumberFormat = 9;
  a.FirstPar = 4;
  // This address isn't a field's; it just has to be non-null so that a copied slot would show, and
  // nothing may dereference it.
  a.HeaderFooter[hfOddHeader] = reinterpret_cast<TField*>(&a);
  b.Assign(a);
  EXPECT_EQ(b.Format.ColumnCount, 2);
  EXPECT_EQ(b.Page.Width, 15840);
  EXPECT_EQ(b.PageNumberFormat, pnUpperRoman);
  EXPECT_EQ(b.PageNumberRestart, 5);
  EXPECT_EQ(b.Footnotes.NumberFormat, 9);
  EXPECT_EQ(b.Endnotes, kDefaultEndnoteOptions);
  // The paragraph index and the header slots describe where a section sits and what it owns, so
  // the target keeps its own; sharing a header field would leave two sections pointing to one
  // object.
  EXPECT_EQ(b.FirstPar, 0);
  EXPECT_EQ(b.HeaderFooter[hfOddHeader], nullptr);
}

}  // namespace
