#include "core/TipManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

std::string ManyTips(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "Tip " + std::to_string(i) + "#" + std::to_string(100 + i) + "\n";
  return text;
}

// Always the first choice it is offered: the rejection of shown tips must still move on.
uint32_t AlwaysFirst(uint32_t) { return 0; }

TEST(TipManager, ThirtyNineTipsComeOnceEachInThirtyNineCalls) {
  uint32_t state = 12345;
  TTipManager tips(ManyTips(39), [&state](uint32_t bound) {
    state = state * 1103515245u + 12345u;
    return (state >> 8) % bound;
  });
  ASSERT_EQ(tips.TipCount(), 39u);
  std::set<int> seen;
  for (int i = 0; i < 39; ++i) {
    tips.NextTip();
    EXPECT_TRUE(seen.insert(tips.CurrentTip()).second) << "call " << i;
  }
  EXPECT_EQ(seen.size(), 39u);
  // The 40th call starts a new cycle: any tip may come again.
  tips.NextTip();
  EXPECT_GE(tips.CurrentTip(), 0);
  EXPECT_LT(tips.CurrentTip(), 39);
}

TEST(TipManager, AFixedRandomSourceStillShowsEveryTip) {
  TTipManager tips(ManyTips(39), AlwaysFirst);
  for (int i = 0; i < 39; ++i) {
    tips.NextTip();
    EXPECT_EQ(tips.CurrentTip(), i);
  }
  tips.NextTip();
  EXPECT_EQ(tips.CurrentTip(), 0);
}

TEST(TipManager, GoingBackAndForwardReplaysTheHistory) {
  TTipManager tips(ManyTips(5), [](uint32_t bound) { return bound - 1; });
  EXPECT_EQ(tips.CurrentTip(), -1);
  EXPECT_FALSE(tips.PreviousTip());
  tips.NextTip();
  tips.NextTip();
  tips.NextTip();
  EXPECT_EQ(tips.CurrentTip(), 2);  // the last of the unshown each time: 4, 3, 2
  ASSERT_TRUE(tips.PreviousTip());
  EXPECT_EQ(tips.CurrentTip(), 3);
  ASSERT_TRUE(tips.PreviousTip());
  EXPECT_EQ(tips.CurrentTip(), 4);
  EXPECT_FALSE(tips.PreviousTip());
  tips.NextTip();
  EXPECT_EQ(tips.CurrentTip(), 3);
  tips.NextTip();
  EXPECT_EQ(tips.CurrentTip(), 2);
  tips.NextTip();  // a new tip only at the end of the history
  EXPECT_EQ(tips.CurrentTip(), 1);
}

TEST(TipManager, HelpTopicsComeFromTheEndOfTheLine) {
  TTipManager tips("Use styles.#250\r\nNo topic here.\nSave in 2024 or later\nEmpty number#\n^bBold^d#7", AlwaysFirst);
  ASSERT_EQ(tips.TipCount(), 5u);
  EXPECT_EQ(tips.TipText(0), "Use styles.");
  EXPECT_EQ(tips.HelpTopic(0), 250);
  EXPECT_EQ(tips.TipText(1), "No topic here.");
  EXPECT_EQ(tips.HelpTopic(1), 0);
  EXPECT_EQ(tips.TipText(2), "Save in 2024 or later");
  EXPECT_EQ(tips.TipText(3), "Empty number#");
  EXPECT_EQ(tips.HelpTopic(3), 0);
  EXPECT_EQ(tips.TipText(4), "^bBold^d");
  EXPECT_EQ(tips.HelpTopic(4), 7);
  // A line that ends in a number without "#" keeps it.
  TTipManager plain("Version 12", AlwaysFirst);
  EXPECT_EQ(plain.TipText(0), "Version 12");
  EXPECT_EQ(plain.HelpTopic(0), 0);
}

TEST(TipManager, TheEmbeddedTipsLoadAndNothingHappensWithoutTips) {
  TTipManager embedded;
  EXPECT_GE(embedded.TipCount(), 7u);
  embedded.NextTip();
  EXPECT_GE(embedded.CurrentTip(), 0);
  TTipManager none("", AlwaysFirst);
  none.NextTip();
  EXPECT_EQ(none.CurrentTip(), -1);
}

}  // namespace
