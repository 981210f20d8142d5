// Two-sided profiles: their three-digit text and the list of printers, newest first.
#include <gtest/gtest.h>

#include "printing/TwoSidedProfile.h"

namespace {

TEST(TwoSidedProfileTest, TextForm) {
  struct TCase {
    const char* Text;
    TTwoSidedProfile Profile;
    const char* Encoded;
  };
  const TCase cases[] = {
      {"013", {0, 1, 3}, "013"}, {"100", {1, 0, 0}, "100"}, {"1", {0, 0, 0}, "000"},   {"", {0, 0, 0}, "000"},
      {"01", {0, 0, 0}, "000"},  {"0124", {0, 1, 2}, "012"}, {"9x7", {0, 0, 0}, "000"}, {"111", {1, 1, 1}, "111"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(DecodeTwoSidedProfile(c.Text), c.Profile) << c.Text;
    EXPECT_EQ(EncodeTwoSidedProfile(DecodeTwoSidedProfile(c.Text)), c.Encoded) << c.Text;
  }
}

TEST(TwoSidedProfileTest, ListFindsPrintersWithoutCaseAndMovesTheEditedOneToTheTop) {
  TTwoSidedProfileList list("Laser||100||Inkjet||013");
  EXPECT_EQ(list.Find("laser"), (TTwoSidedProfile{1, 0, 0}));
  EXPECT_EQ(list.Find("INKJET"), (TTwoSidedProfile{0, 1, 3}));
  EXPECT_FALSE(list.Find("Other").has_value());
  // A profile line is never taken for a printer's name.
  EXPECT_FALSE(list.Find("100").has_value());

  list.Store("Inkjet", {0, 0, 2});
  EXPECT_EQ(list.ToOption(), "Inkjet||002||Laser||100");
  list.Store("New", {1, 1, 0});
  EXPECT_EQ(list.ToOption(), "New||110||Inkjet||002||Laser||100");
  EXPECT_EQ(TTwoSidedProfileList(list.ToOption()).Lines().size(), 6u);
}

TEST(TwoSidedProfileTest, DamagedListsReadSafely) {
  // A name without its profile line reads as the empty profile; an empty option has no printers.
  TTwoSidedProfileList dangling("Laser||100||Lonely");
  EXPECT_EQ(dangling.Find("Lonely"), (TTwoSidedProfile{}));
  dangling.Store("Lonely", {0, 0, 1});
  EXPECT_EQ(dangling.ToOption(), "Lonely||001||Laser||100");
  EXPECT_TRUE(TTwoSidedProfileList("").Lines().empty());
  EXPECT_EQ(TTwoSidedProfileList("").ToOption(), "");
}

}  // namespace
