// The hyphenation dialogs without their controls: "No limit" for a limit of 0, read back in any
// case; the break a word's dialog selects first, the range a break may lie in, and the gap a
// click at a place chooses.
#include <gtest/gtest.h>

#include "dialogs/HyphenationDialogs.h"

namespace {

WideString Wide(const char* text) { return WideString(text, text + std::char_traits<char>::length(text)); }

TEST(HyphenationOptions, NoLimitStandsForZero) {
  EXPECT_EQ(ConsecutiveLimitText(0), "No limit");
  EXPECT_EQ(ConsecutiveLimitText(3), "3");
  struct Case {
    const char* Text;
    bool Read;
  };
  for (const Case& c : {Case{"No limit", true}, Case{"no LIMIT", true}, Case{"  No limit ", true}, Case{"No limits", false},
                        Case{"0", false}, Case{"", false}}) {
    int32_t value = 7;
    EXPECT_EQ(ReadNoLimit(Wide(c.Text), value), c.Read) << c.Text;
    EXPECT_EQ(value, c.Read ? 0 : 7) << c.Text;
  }
}

TEST(ManualHyphenationWord, TheFirstSelectionTheAllowedRangeAndClicks) {
  struct Case {
    int32_t Letters;
    std::vector<int32_t> Suggestions;
    int32_t Given;
    int32_t Selected;
  };
  // "hyphenation" (11 letters), at least two letters before a break and one after it.
  for (const Case& c : {Case{11, {2, 6, 7}, -1, 7}, Case{11, {2, 6, 11}, -1, 6}, Case{11, {1, 11}, -1, -1},
                        Case{11, {}, -1, -1}, Case{11, {2, 6}, 4, 4}, Case{11, {2, 6}, 1, 6}}) {
    TManualHyphWord word(c.Letters, c.Suggestions, 1, 1);
    EXPECT_EQ(word.FirstAllowed(), 2);
    EXPECT_EQ(word.LastAllowed(), 10);
    word.SelectInitial(c.Given);
    EXPECT_EQ(word.Selected(), c.Selected) << c.Given;
  }
  TManualHyphWord word(11, {6}, 1, 1);
  EXPECT_TRUE(word.IsSuggested(6));
  EXPECT_FALSE(word.IsSuggested(5));
  word.Select(0);
  EXPECT_EQ(word.Selected(), 2) << "clamped into the allowed range";
  word.Select(11);
  EXPECT_EQ(word.Selected(), 10);
  word.Select(-1);
  EXPECT_EQ(word.Selected(), -1);
  // Letters 10, 8 and 12 wide: gaps at 0, 11, 20 and 33; a click goes to the nearest one.
  const std::vector<int32_t> gaps = TManualHyphWord::GapOffsets({10, 8, 12});
  EXPECT_EQ(gaps, (std::vector<int32_t>{0, 11, 20, 33}));
  EXPECT_EQ(TManualHyphWord::NearestGap(gaps, 4), 0);
  EXPECT_EQ(TManualHyphWord::NearestGap(gaps, 7), 1);
  EXPECT_EQ(TManualHyphWord::NearestGap(gaps, 27), 3);
  EXPECT_EQ(TManualHyphWord::NearestGap(gaps, 500), 3);
  // A word too short for any break selects nothing.
  TManualHyphWord shortWord(2, {1}, 1, 1);
  shortWord.Select(1);
  EXPECT_EQ(shortWord.Selected(), -1);
}

}  // namespace
