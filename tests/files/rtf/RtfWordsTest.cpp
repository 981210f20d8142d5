#include <gtest/gtest.h>

#include <string>

#include "files/rtf/RtfLexer.h"
#include "files/rtf/RtfWords.h"

namespace {

// Scans text (a control word without its backslash) the way the reader does and looks it up.
int Lookup(std::string text) {
  TRtfWord word;
  ScanControlWord(text.data(), word);
  return FindControlWord(word);
}

TEST(RtfWords, EveryListedWordIsFoundAsItself) {
  for (int id = 0; id < kRtfWordCount; ++id) {
    const std::string text(RtfWordText(id));
    if (id == rw_private1) continue;  // the scanner ends a word at its first digit
    EXPECT_EQ(Lookup(text + " "), id) << text;
  }
}

TEST(RtfWords, WordsSortedOutOfListOrderAreStillFound) {
  // The list keeps numbers stable and so does not stay in byte order.
  EXPECT_EQ(Lookup("vavuroruze"), rw_vavuroruze);
  EXPECT_EQ(Lookup("clpadb"), rw_clpadb);
  EXPECT_EQ(Lookup("clcfpat"), rw_clcfpat);
  EXPECT_LT(rw_vavuroruze, rw_clpadb);
}

TEST(RtfWords, UnknownWordsAreNotFound) {
  const char* unknown[] = {
      "q",        // one-letter word that is not in the table
      "zz",       // two letters, no word
      "xex",      // prefix with a two-letter word but no longer ones
      "zoomtofitpagex", "parda", "pa", "aaa",
      "private1",  // scans as "private" with a parameter
      "celly", "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz",
  };
  for (const char* text : unknown) EXPECT_EQ(Lookup(text), -1) << text;
}

TEST(RtfWords, CaseDoesNotMatter) {
  EXPECT_EQ(Lookup("B"), rw_b);
  EXPECT_EQ(Lookup("PAR"), rw_par);
  EXPECT_EQ(Lookup("FontTbl"), rw_fonttbl);
}

TEST(RtfWords, TableSizesAndTags) {
  EXPECT_EQ(kRtfWordCount, 462);
  int destinations = 0, levelWords = 0;
  for (int id = 0; id < kRtfWordCount; ++id) {
    destinations += IsRtfDestination(id);
    levelWords += IsRtfListLevelWord(id);
  }
  EXPECT_EQ(destinations, 96);
  EXPECT_EQ(levelWords, 71);
  EXPECT_TRUE(IsRtfDestination(rw_fonttbl));
  EXPECT_TRUE(IsRtfDestination(rw_private1));
  EXPECT_FALSE(IsRtfDestination(rw_par));
  EXPECT_TRUE(IsRtfListLevelWord(rw_fi));
  EXPECT_FALSE(IsRtfListLevelWord(rw_fonttbl));
  EXPECT_FALSE(IsRtfDestination(-1));
  EXPECT_FALSE(IsRtfDestination(kRtfWordCount));
  EXPECT_EQ(RtfWordText(kRtfWordCount), "");
}

TEST(RtfWords, PrebuiltWordsAreTheirIds) {
  EXPECT_EQ(FindControlWord(RtfWordPar), rw_par);
  EXPECT_EQ(FindControlWord(RtfWordRow), rw_row);
  EXPECT_EQ(FindControlWord(RtfWordCell), rw_cell);
}

TEST(RtfWords, DamagedWordRecordsFindNothing) {
  TRtfWord word;
  EXPECT_EQ(FindControlWord(word), -1);
  word = {"P1r", 3, 3};
  EXPECT_EQ(FindControlWord(word), -1);
  word = {"{", 1, 1};
  EXPECT_EQ(FindControlWord(word), -1);
}

}  // namespace
