// Pages on sheet sides: layouts of several pages per side, the printer paper chosen, the scale a
// margin needs, booklet order, the passes of manual two-sided printing and the cut lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "printing/SheetLayout.h"

namespace {

constexpr TPrintPageSize kA4{11906, 16838, false};
constexpr TPrintPageSize kA4Landscape{16838, 11906, true};

TEST(SheetLayoutTest, LayoutsOfPortraitAndLandscapePagesOnA4) {
  struct TCase {
    int32_t Pages;
    std::vector<TPrintPageSize> Sizes;
    int32_t Columns, Rows;
    bool Landscape;
    double Scale;
  };
  const TCase cases[] = {
      {2, {kA4, kA4}, 2, 1, true, 0.7071},
      {2, {kA4Landscape, kA4Landscape}, 1, 2, false, 0.7071},
      {4, {kA4}, 2, 2, false, 0.5},
      {6, {kA4}, 3, 2, true, 0.3536},
      {8, {kA4}, 4, 2, true, 0.3536},
      {16, {kA4}, 4, 4, false, 0.25},
      // A landscape page among portrait ones counts turned.
      {2, {kA4, kA4Landscape}, 2, 1, true, 0.7071},
  };
  for (const TCase& c : cases) {
    const TSheetLayout layout = ChooseSheetLayout(c.Pages, c.Sizes, 11906, 16838);
    EXPECT_EQ(layout.Columns, c.Columns) << c.Pages;
    EXPECT_EQ(layout.Rows, c.Rows) << c.Pages;
    EXPECT_EQ(layout.Landscape, c.Landscape) << c.Pages;
    EXPECT_NEAR(layout.Scale, c.Scale, 0.001) << c.Pages;
    EXPECT_EQ(layout.Width, c.Landscape ? 16838 : 11906) << c.Pages;
  }
  EXPECT_FALSE(ChooseSheetLayout(2, {kA4, kA4Landscape}, 11906, 16838).AllLandscape);
  EXPECT_TRUE(ChooseSheetLayout(2, {kA4Landscape}, 11906, 16838).AllLandscape);
}

TEST(SheetLayoutTest, CandidatesInTheOrderTried) {
  using TList = std::vector<std::pair<int32_t, int32_t>>;
  EXPECT_EQ(SheetLayoutCandidates(1), (TList{{1, 1}}));
  EXPECT_EQ(SheetLayoutCandidates(2), (TList{{1, 2}, {2, 1}}));
  EXPECT_EQ(SheetLayoutCandidates(16), (TList{{2, 8}, {4, 4}, {8, 2}}));
  // A tie keeps the first candidate: square pages 16 up on a square sheet.
  const TSheetLayout square = ChooseSheetLayout(16, {{1000, 1000, false}}, 8000, 8000);
  EXPECT_EQ(square.Columns, 4);
  EXPECT_FALSE(square.Landscape);
}

TEST(SheetLayoutTest, LimitScaleForMarginOnlyShrinksForMarginsBelowTheMinimum) {
  struct TCase {
    int32_t A, B, C;
    double Before, After;
  };
  const TCase cases[] = {
      {144, 360, 4960, 1.0, (4960.0 + 288 - 720) / 4960},  // 0.1 in against 0.25 in at 1440 dpi-ish units
      {360, 360, 4960, 1.0, 1.0},
      {400, 360, 4960, 1.0, 1.0},
      {0, 100, 1000, 1.0, 0.8},
      {0, 100, 1000, 0.5, 0.5},  // an earlier smaller need stays
      {0, 100, 0, 1.0, 1.0},     // no extent, no answer
  };
  for (const TCase& c : cases) {
    double needed = c.Before;
    LimitScaleForMargin(c.A, c.B, c.C, needed);
    EXPECT_NEAR(needed, c.After, 1e-9) << c.A << " " << c.B << " " << c.C;
  }
}

TEST(SheetLayoutTest, ChoosePrinterPaperTakesTheSmallestThatHoldsThePage) {
  const std::vector<TPaperSize> papers = {{2159, 3556}, {2100, 2970}, {2159, 2794}, {2970, 4200}, {1480, 2100}};
  struct TCase {
    int32_t A, B;
    TChosenPaper Paper;
  };
  const TCase cases[] = {
      {2100, 2970, {2100, 2970, false}},  // A4
      {2101, 2971, {2100, 2970, false}},  // within a unit
      {2159, 2794, {2159, 3556, false}},  // Letter is not a unit narrower than Legal, which came first
      {1000, 1000, {1480, 2100, false}},
      {2500, 3000, {2970, 4200, false}},
      {3000, 5000, {3000, 5000, true}},
  };
  for (const TCase& c : cases) EXPECT_EQ(ChoosePrinterPaper(c.A, c.B, papers), c.Paper) << c.A << "x" << c.B;
  EXPECT_EQ(ChoosePrinterPaper(2100, 2970, {}), (TChosenPaper{2100, 2970, true}));
  EXPECT_EQ(TwipsToTenthMm(11906), 2100);
  EXPECT_EQ(TwipsToTenthMm(12240), 2159);
}

TEST(SheetLayoutTest, BookletPageCounts) {
  EXPECT_EQ(GetBookletPageCount(0, 8, 4), 4);
  EXPECT_EQ(GetBookletPageCount(1, 8, 4), 4);
  EXPECT_EQ(GetBookletPageCount(2, 10, 4), 4);  // two pages left, rounded up
  EXPECT_EQ(GetBookletPageCount(0, 9, kEmptyEntry), 12);
  EXPECT_EQ(GetBookletPageCount(0, 1, 4), 4);
  EXPECT_EQ(GetBookletPageCount(1, 70, 64), 8);
}

// Sides of page numbers (1-based, 0 for an empty cell) of a booklet sequence.
std::vector<std::vector<int32_t>> BookletSides(int32_t n, int32_t perSide, int32_t columns, int32_t size) {
  const std::vector<int32_t> sequence = BookletEntrySequence(n, perSide, columns, size);
  std::vector<std::vector<int32_t>> sides;
  for (size_t i = 0; i < sequence.size(); ++i) {
    if (i % perSide == 0) sides.emplace_back();
    sides.back().push_back(sequence[i] >= n ? 0 : sequence[i] + 1);
  }
  return sides;
}

TEST(SheetLayoutTest, BookletOrder) {
  using TSides = std::vector<std::vector<int32_t>>;
  // Nine pages as one booklet, two pages a side: twelve booklet pages.
  EXPECT_EQ(BookletSides(9, 2, 2, kEmptyEntry), (TSides{{0, 1}, {2, 0}, {0, 3}, {4, 9}, {8, 5}, {6, 7}}));
  // Booklets of four: eight pages make two, ten pages make three (the last half empty).
  EXPECT_EQ(BookletSides(8, 2, 2, 4), (TSides{{4, 1}, {2, 3}, {8, 5}, {6, 7}}));
  EXPECT_EQ(BookletSides(10, 2, 2, 4), (TSides{{4, 1}, {2, 3}, {8, 5}, {6, 7}, {0, 9}, {10, 0}}));
  // One page: the right-hand cell of the front.
  EXPECT_EQ(BookletSides(1, 2, 2, kEmptyEntry), (TSides{{0, 1}, {0, 0}}));
}

TEST(SheetLayoutTest, BookletSidesOfFourAndEightPagesPerSide) {
  using TSides = std::vector<std::vector<int32_t>>;
  // Four a side (2 x 2): every booklet page appears once.
  const TSides four = BookletSides(8, 4, 2, kEmptyEntry);
  std::vector<int32_t> seen;
  for (const auto& side : four) seen.insert(seen.end(), side.begin(), side.end());
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(four, (TSides{{8, 1, 6, 3}, {2, 7, 4, 5}}));
  // Eight a side in four columns: the back mirrors the spreads of each row.
  const TSides eight = BookletSides(16, 8, 4, kEmptyEntry);
  ASSERT_EQ(eight.size(), 2u);
  EXPECT_EQ(eight[0], (std::vector<int32_t>{16, 1, 14, 3, 12, 5, 10, 7}));
  EXPECT_EQ(eight[1], (std::vector<int32_t>{4, 13, 2, 15, 8, 9, 6, 11}));
}

TEST(SheetLayoutTest, ManualPassesFollowTheTrays) {
  using TList = std::vector<int32_t>;
  const auto pages = [](const TList& items) {
    TList out;
    for (int32_t item : items) out.push_back(item == kEmptyEntry ? 0 : item + 1);
    return out;
  };
  // Prints on the front, face down: odd pages upwards, then even pages downwards.
  EXPECT_EQ(pages(ManualFirstPass(10, 1)), (TList{1, 3, 5, 7, 9}));
  EXPECT_EQ(pages(ManualSecondPass(10, 1)), (TList{10, 8, 6, 4, 2}));
  // Prints on the back, face down, odd count: an empty side first.
  EXPECT_EQ(pages(ManualFirstPass(7, 0)), (TList{0, 7, 5, 3, 1}));
  EXPECT_EQ(pages(ManualSecondPass(7, 0)), (TList{6, 4, 2}));
  EXPECT_EQ(pages(ManualFirstPass(5, 2)), (TList{2, 4, 0}));
  EXPECT_EQ(pages(ManualSecondPass(5, 2)), (TList{5, 3, 1}));
  EXPECT_EQ(pages(ManualFirstPass(4, 3)), (TList{4, 2}));
  EXPECT_EQ(pages(ManualSecondPass(4, 3)), (TList{3, 1}));
  EXPECT_EQ(pages(ManualFirstPassSides(3, true, 1)), (TList{1, 3, 0}));
  EXPECT_EQ(pages(ManualSecondPassSides(3, 1)), (TList{2}));
}

TEST(SheetLayoutTest, CutLinesRunBetweenSpreadsAndRows) {
  const TRect sheet{0, 0, 4000, 6000};
  const std::vector<TCutLine> sixteen = CutLines(sheet, 4, 4, false);
  EXPECT_EQ(sixteen, (std::vector<TCutLine>{{2000, 0, 2000, 6000}, {0, 1500, 4000, 1500}, {0, 3000, 4000, 3000},
                                            {0, 4500, 4000, 4500}}));
  // Two columns are one spread: no vertical line.
  EXPECT_EQ(CutLines(sheet, 2, 2, false), (std::vector<TCutLine>{{0, 3000, 4000, 3000}}));
  EXPECT_EQ(CutLines(sheet, 2, 1, true).size(), 4u);
  const std::vector<TCutLine> eight = CutLines({100, 50, 8100, 4050}, 8, 2, false);
  EXPECT_EQ(eight.size(), 4u);
  EXPECT_EQ(eight[0], (TCutLine{2100, 50, 2100, 4050}));
}

}  // namespace
