/*
 * Checks the table of named Unicode ranges and the lookup in it. The first test proves the order
 * and the block borders, the second looks up characters inside ranges, on their edges and outside
 * them.
 */
#include "core/UnicodeRanges.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(UnicodeRanges, AreAscendingAlignedBlocksWithUniqueNames) {
  std::set<std::string_view> names;
  EXPECT_EQ(UnicodeRanges.front().First, 0x20);
  EXPECT_EQ(UnicodeRanges.back().Last, 0xFFEF);
  for (size_t i = 0; i < UnicodeRanges.size(); ++i) {
    const auto& r = UnicodeRanges[i];
    SCOPED_TRACE(std::string(r.Name));
    EXPECT_LT(r.First, r.Last);
    // Blocks start and end on multiples of 16 (the printable part of Basic Latin aside).
    if (i > 0) {
      EXPECT_EQ(r.First % 16, 0);
      // Ranges must not overlap, but gaps between them are allowed.
      EXPECT_GT(r.First, UnicodeRanges[i - 1].Last);
    }
    EXPECT_EQ((r.Last + 1) % 16, 0);
    EXPECT_TRUE(names.insert(r.Name).second);
  }
}

TEST(UnicodeRanges, FindsTheRangeOfACharacter) {
  const struct {
    char16_t Ch;
    const char* Name;
  } cases[] = {
      {u' ', "Basic Latin"},   {0x7F, "Basic Latin"},      {0xE9, "Latin-1"},
      {0x416, "Cyrillic"},     {0x20AC, "Currency Symbols"}, {0x4E2D, "CJK Unified Ideographs"},
      {0xFFEF, "Halfwidth and Fullwidth Forms"},
  };
  // 0x7F and 0xFFEF are the last characters of their ranges, so they fail if the upper bound is
  // taken as exclusive.
  for (const auto& c : cases) {
    const int i = FindUnicodeRange(c.Ch);
    ASSERT_GE(i, 0) << c.Name;
    EXPECT_EQ(UnicodeRanges[i].Name, c.Name);
  }
  // One character before the first range, one in a gap and one after the last.
  for (char16_t outside : {char16_t(0x1F), char16_t(0x0800), char16_t(0xFFFF)})
    EXPECT_EQ(FindUnicodeRange(outside), -1) << int(outside);
}

}  // namespace
