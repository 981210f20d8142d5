#include <gtest/gtest.h>

#include <algorithm>

#include "language/PriorityWords.h"

TEST(PriorityWords, FrontCodedLinesTakeTheirPrefixFromTheLineBefore) {
  std::vector<AnsiString> lines = SplitTxtLines("house\r\n\x11" "ing\n\x0Es\n\x1Fz\nother");
  DecodeFrontCodedLines(lines);
  // 0x11 takes four characters, 0x0E one; a count beyond the line before takes all of it.
  EXPECT_EQ(lines, (std::vector<AnsiString>{"house", "housing", "hs", "hsz", "other"}));
}

TEST(PriorityWords, TheEnglishListIsBuiltIn) {
  const std::vector<AnsiString> words = LoadPriorityWords(9);
  EXPECT_GT(words.size(), 3000u);
  for (const char* word : {"the", "house", "about", "because"})
    EXPECT_NE(std::find(words.begin(), words.end(), word), words.end()) << word;
  EXPECT_TRUE(LoadPriorityWords(12).empty());
}
