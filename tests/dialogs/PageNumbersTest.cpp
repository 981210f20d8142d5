// The choices of the page-numbers dialog: values brought into range, and where the preview puts
// the number (inside and outside alternate over two facing pages); and those of the page-numbering
// format dialog: the style list, continuing or starting at a number, and what is written back.
#include <gtest/gtest.h>

#include "core/Options.h"
#include "dialogs/PageNumbers.h"
#include "document/Section.h"

namespace {

TEST(PageNumbersChoice, OutOfRangeValuesAreClampedAndStoredBack) {
  TPageNumOptions options;
  options.PageNumPos = 7, options.PageNumAlign = -3, options.FirstPage = false;
  TPageNumbersChoice choice(options);
  EXPECT_EQ(choice.Position, 1);
  EXPECT_EQ(choice.Alignment, 0);
  EXPECT_FALSE(choice.FirstPage);
  choice.Position = 0, choice.Alignment = 4, choice.FirstPage = true;
  choice.Store(options);
  EXPECT_EQ(options.PageNumPos, 0);
  EXPECT_EQ(options.PageNumAlign, 4);
  EXPECT_TRUE(options.FirstPage);
}

TEST(PageNumbersChoice, InsideAndOutsideShowFacingPagesWithAlternatingSides) {
  struct Case {
    int32_t Alignment;
    bool Facing;
    int32_t LeftPage, RightPage;
  };
  for (const Case& c : {Case{0, false, 0, 0}, Case{1, false, 1, 1}, Case{2, false, 2, 2}, Case{3, true, 2, 0},
                        Case{4, true, 0, 2}}) {
    SCOPED_TRACE(c.Alignment);
    TPageNumOptions options;
    options.PageNumAlign = c.Alignment;
    TPageNumbersChoice choice(options);
    EXPECT_EQ(choice.FacingPages(), c.Facing);
    EXPECT_EQ(choice.NumberSide(0), c.LeftPage);
    if (c.Facing) {
      EXPECT_EQ(choice.NumberSide(1), c.RightPage);
    }
  }
}

TEST(PageNumberFormatChoice, TheStyleListShowsSevenNumbersOfEachStyle) {
  const char* expected[] = {"1, 2, 3, 4, 5, 6, 7, ...", "a, b, c, d, e, f, g, ...", "A, B, C, D, E, F, G, ...",
                            "i, ii, iii, iv, v, vi, vii, ...", "I, II, III, IV, V, VI, VII, ..."};
  for (int32_t style = 0; style < kPageNumberStyles; ++style)
    EXPECT_EQ(TPageNumberFormatChoice::StyleSample(style), expected[style]) << style;
}

TEST(PageNumberFormatChoice, ContinuingAndStartingAtANumberAndWhatIsWrittenBack) {
  // A section that continues: the edit would show 1.
  TPageNumbering numbering{pnUpperRoman, -1};
  TPageNumberFormatChoice choice(numbering);
  EXPECT_EQ(choice.Style, pnUpperRoman);
  EXPECT_TRUE(choice.Continues());
  EXPECT_EQ(choice.EditValue, 1);
  EXPECT_FALSE(choice.Store(numbering)) << "no change, nothing written";
  EXPECT_EQ(numbering.Format, pnUpperRoman);
  // "Start at:" starts at 1; a typed number becomes the start, within 0..32766.
  choice.RestartClicked();
  EXPECT_EQ(choice.Start, 1);
  choice.StartEdited(40000);
  EXPECT_EQ(choice.Start, kMaxPageNumberStart);
  choice.StartEdited(5);
  choice.Style = pnLowerLetters;
  ASSERT_TRUE(choice.Store(numbering));
  EXPECT_EQ(numbering.Format, pnLowerLetters);
  EXPECT_EQ(numbering.Start, 5);
  // Back to continuing; an unknown style reads as arabic.
  choice.ContinueClicked();
  ASSERT_TRUE(choice.Store(numbering));
  EXPECT_EQ(numbering.Start, -1);
  TPageNumberFormatChoice odd(TPageNumbering{9, 12});
  EXPECT_EQ(odd.Style, 0);
  EXPECT_EQ(odd.EditValue, 12);
  EXPECT_FALSE(odd.Continues());
}

}  // namespace
