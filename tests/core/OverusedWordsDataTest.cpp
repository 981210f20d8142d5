// The word-usage data of the languages: the user's families merged where they share a word and
// indexed, homophone groups kept apart, the English ignored pairs by default, the stored value
// parsed once on request and written back as it was while nobody asked.
#include "core/OverusedWordsData.h"

#include <gtest/gtest.h>

#include "core/OptionBlocks.h"
#include "core/Options.h"

namespace {

TEST(OverusedWordsData, FamiliesSharingAWordBecomeOneLineAndTheNextLineIsStillIndexed) {
  TOverusedWordsLangData data(9);
  data.CustomFamilies = {"close,closes", "open,opens", "Closing,close", "run,runs,ran"};
  data.CustomHomophones = {"two,too", "to,two"};
  data.BuildCustomIndexes();
  EXPECT_EQ(data.CustomFamilies, (std::vector<AnsiString>{"close,closes,Closing,close", "open,opens", "run,runs,ran"}));
  EXPECT_TRUE(data.InSameGroup("closes", "CLOSING", data.CustomFamilyIndex)) << "case is ignored";
  EXPECT_TRUE(data.InSameGroup("ran", "run", data.CustomFamilyIndex)) << "the line after the merged one";
  EXPECT_FALSE(data.InSameGroup("open", "close", data.CustomFamilyIndex));
  EXPECT_FALSE(data.InSameGroup("walk", "walks", data.CustomFamilyIndex)) << "words of no family";
  // Homophone lines are never merged, and a word of two groups is found in both.
  EXPECT_EQ(data.CustomHomophones.size(), 2u);
  EXPECT_TRUE(data.InSameGroup("too", "two", data.CustomHomophoneIndex));
  EXPECT_TRUE(data.InSameGroup("to", "two", data.CustomHomophoneIndex));
  EXPECT_FALSE(data.InSameGroup("to", "too", data.CustomHomophoneIndex));
  EXPECT_TRUE(data.SameWord("Run", "rUN"));
  EXPECT_TRUE(std::is_sorted(data.CustomFamilyIndex.begin(), data.CustomFamilyIndex.end(),
                             [&data](const TWordIndexEntry& a, const TWordIndexEntry& b) { return data.Compare(a.Word, b.Word) < 0; }));
}

TEST(OverusedWordsData, EnglishStartsWithItsIgnoredPairsAndUnchangedDataIsNotStored) {
  TOverusedWordsOptions options;
  TOverusedWordsStore usage(options);
  EXPECT_FALSE(usage.Requested());
  TOverusedWordsLangData& english = usage.GetOverusedWordsLangData(2057);  // English (UK): primary 9
  EXPECT_TRUE(usage.Requested());
  EXPECT_EQ(english.Language, 9u);
  EXPECT_EQ(english.IgnoredPairs.size(), 7u);
  EXPECT_EQ(english.IgnoredPairs.front(), "a,a");
  EXPECT_EQ(&usage.GetOverusedWordsLangData(1033), &english) << "one object per primary language";
  EXPECT_TRUE(usage.GetOverusedWordsLangData(1031).IgnoredPairs.empty()) << "other languages start empty";
  EXPECT_TRUE(usage.CustomDataToSave().empty()) << "nothing differs from the defaults";
  english.UnwantedWords.push_back("actually");
  const std::vector<TLangCustomData> stored = DecodeLangCustomData(usage.CustomDataToSave());
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].Lang, 9u);
  EXPECT_EQ(stored[0].Lists[3], "actually\r\n");
}

TEST(OverusedWordsData, TheStoredValueIsParsedOnceOnRequestAndKeptAsItWasUntilThen) {
  TLangCustomData french;
  french.Lang = 12;
  french.Lists = {"aller,va,vais\r\n", "", "", "vraiment\r\nbref\r\n"};
  const std::vector<uint8_t> stored = EncodeLangCustomData({french});
  ASSERT_FALSE(stored.empty());
  TOverusedWordsOptions options;
  options.RawCustomData = stored;
  options.HaveRawCustomData = true;
  TOverusedWordsStore usage(options);
  EXPECT_TRUE(usage.RawDataPending());
  EXPECT_EQ(usage.CustomDataToSave(), stored) << "written back unchanged while unparsed";
  usage.GetOverusedWordsLangData(1033);
  EXPECT_FALSE(usage.RawDataPending());
  EXPECT_FALSE(options.HaveRawCustomData);
  const TOverusedWordsLangData& data = usage.GetOverusedWordsLangData(1036);  // French: primary 12
  EXPECT_EQ(data.CustomFamilies, (std::vector<AnsiString>{"aller,va,vais"}));
  EXPECT_EQ(data.UnwantedWords, (std::vector<AnsiString>{"bref", "vraiment"})) << "sorted";
  EXPECT_TRUE(data.InSameGroup("va", "vais", data.CustomFamilyIndex));
  // Saved again: the French record, nothing for the unchanged English.
  const std::vector<TLangCustomData> again = DecodeLangCustomData(usage.CustomDataToSave());
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].Lang, 12u);
  EXPECT_EQ(again[0].Lists[0], "aller,va,vais\r\n");
}

}  // namespace
