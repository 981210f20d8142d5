// The choices of the page-numbers dialog: values brought into range, and where the preview puts
// the number (inside and outside alternate over two facing pages).
#include <gtest/gtest.h>

#include "core/Options.h"
#include "dialogs/PageNumbers.h"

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

}  // namespace
