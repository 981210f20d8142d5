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

// The manual dialog's places, from made-up sizes: a first label at (10, 10) 200 x 15, a second
// label 260 x 15, buttons 70, 90, 80 and 60 wide and 25 high.
TEST(ManualHyphenationLayout, TheButtonsFollowTheSecondLabelOnlyWithSuggestions) {
  TManualHyphSizes sizes;
  sizes.Label1 = {10, 10, 200, 15};
  sizes.Label2Width = 260;
  sizes.Label2Height = 15;
  sizes.ButtonWidths[mhbYes] = 70;
  sizes.ButtonWidths[mhbNo] = 90;
  sizes.ButtonWidths[mhbCustomize] = 80;
  sizes.ButtonWidths[mhbCancel] = 60;
  sizes.ButtonHeight = 25;
  struct TCase {
    int32_t LastGap;  // the box is the last gap + 8 wide
    bool Suggestions;
    int32_t ClientWidth, BoxLeft, ButtonsTop, ClientHeight;
  };
  // The buttons (300 + 15 + 20 = 335) are the widest part until the box is wider; the box
  // (20 high) stands at 35.
  const TCase cases[] = {
      {100, true, 335, (335 - 100 - 6) / 2, 35 + 20 + 10 + 15 + 20, 35 + 20 + 10 + 15 + 20 + 25 + 10},
      {100, false, 335, (335 - 100 - 6) / 2, 35 + 20 + 20, 35 + 20 + 20 + 25 + 10},
      // A box wider than the buttons: the area widens to it, the box never left of the label.
      {400, true, 10 + 408 + 10, 10, 100, 135},
      {400, false, 428, 10, 75, 110},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.LastGap << (c.Suggestions ? " with" : " without") << " suggestions");
    sizes.LastGap = c.LastGap;
    sizes.BoxWidth = c.LastGap + 8;
    sizes.BoxHeight = 20;
    const TManualHyphLayout layout = LayOutManualHyphForm(sizes, c.Suggestions);
    EXPECT_EQ(layout.ClientWidth, c.ClientWidth);
    EXPECT_EQ(layout.Box, (TManualHyphRect{c.BoxLeft, 35, c.LastGap + 8, 20}));
    EXPECT_EQ(layout.Label2, (TManualHyphRect{10, 65, 260, 15}));
    EXPECT_EQ(layout.Label2Shown, c.Suggestions);
    EXPECT_EQ(layout.ClientHeight, c.ClientHeight);
    // Right to left from Cancel, 10 pixels from the edge and 5 apart, all on one row.
    EXPECT_EQ(layout.Buttons[mhbCancel].Right(), c.ClientWidth - 10);
    EXPECT_EQ(layout.Buttons[mhbCustomize].Right(), layout.Buttons[mhbCancel].Left - 5);
    EXPECT_EQ(layout.Buttons[mhbNo].Right(), layout.Buttons[mhbCustomize].Left - 5);
    EXPECT_EQ(layout.Buttons[mhbYes].Right(), layout.Buttons[mhbNo].Left - 5);
    for (const TManualHyphRect& button : layout.Buttons) {
      EXPECT_EQ(button.Top, c.ButtonsTop);
      EXPECT_EQ(button.Height, 25);
    }
    EXPECT_EQ(layout.Buttons[mhbYes].Width, 70);
    EXPECT_EQ(layout.Buttons[mhbCancel].Width, 60);
  }
}

}  // namespace
