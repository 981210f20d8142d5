// The word-usage data of the languages: the user's families merged where they share a word and
// indexed, homophone groups kept apart, the English ignored pairs by default, the stored value
// parsed once on request and written back as it was while nobody asked.
#include "core/OverusedWordsData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/DataLocations.h"
#include "core/CodePages.h"
#include "core/OptionBlocks.h"
#include "core/Options.h"
#include "platform/Collation.h"

namespace {

// Words compare as the language's collation (case ignored) compares their characters, whether
// they are ASCII or not.
TEST(OverusedWordsData, WordsCompareAsTheLanguagesCollationComparesThem) {
  // Besides equal and different words, the pairs cover a hyphen in both orders, an apostrophe, a
  // space, an empty word, a word that begins another, and characters outside ASCII.
  const std::vector<std::pair<AnsiString, AnsiString>> pairs = {
      {"close", "close"}, {"Close", "cLOSE"}, {"close", "closes"}, {"co-op", "coop"}, {"coop", "co-op"},
      {"it's", "its"},    {"a b", "ab"},      {"Zebra", "apple"},  {"", "a"},          {"été", "ete"},
      {"ÉTÉ", "été"}, {"straß" "e", "strasse"}, {"x1", "x10"}, {"~tilde", "tilde"}};
  for (const uint32_t language : {1033u, 1031u, 1036u}) {
    const TOverusedWordsLangData data(language);
    const int codePage = LocaleCodePage(language);
    for (const auto& [a, b] : pairs) {
      WideString wideA, wideB;
      // Uses the code page of the language being tested, so that the reference comparison sees the
      // same characters as Compare does.
      AnsiToWideCP(a, codePage, wideA);
      AnsiToWideCP(b, codePage, wideB);
      const int expected = CompareStringLocale(language, wideA, wideB, kCompareIgnoreCase | kCompareStringSort);
      const int got = data.Compare(a, b);
      // Only the sign counts, so both results are reduced to -1, 0 or 1 before they are compared.
      EXPECT_EQ((got > 0) - (got < 0), (expected > 0) - (expected < 0)) << language << ": " << a << " / " << b;
    }
  }
}

TEST(OverusedWordsData, FamiliesSharingAWordBecomeOneLineAndTheNextLineIsStillIndexed) {
  TOverusedWordsLangData data(9);
  // The third line shares "close" with the first and is joined to it. The "run" line thereby moves
  // from position 3 to 2, and the index has to hold the new position.
  data.CustomFamilies = {"close,closes", "open,opens", "Closing,close", "run,runs,ran"};
  data.CustomHomophones = {"two,too", "to,two"};
  data.BuildCustomIndexes();
  // The lines are rewritten in place. Merging appends the whole later line, so "close" stands in
  // the result twice.
  EXPECT_EQ(data.CustomFamilies, (std::vector<AnsiString>{"close,closes,Closing,close", "open,opens", "run,runs,ran"}));
  EXPECT_TRUE(data.InSameGroup("closes", "CLOSING", data.CustomFamilyIndex)) << "case is ignored";
  EXPECT_TRUE(data.InSameGroup("ran", "run", data.CustomFamilyIndex)) << "the line after the merged one";
  EXPECT_FALSE(data.InSameGroup("open", "close", data.CustomFamilyIndex));
  EXPECT_FALSE(data.InSameGroup("walk", "walks", data.CustomFamilyIndex)) << "words of no family";
  // Homophone lines are never merged, and a word of two groups is found in both.
  EXPECT_EQ(data.CustomHomophones.size(), 2u);
  EXPECT_TRUE(data.InSameGroup("too", "two", data.CustomHomophoneIndex));
  EXPECT_TRUE(data.InSameGroup("to", "two", data.CustomHomophoneIndex));
  // Sharing "two" does not link the other words: "to" and "too" stand on different lines, so they
  // are no group.
  EXPECT_FALSE(data.InSameGroup("to", "too", data.CustomHomophoneIndex));
  EXPECT_TRUE(data.SameWord("Run", "rUN"));
  // The order has to be that of Compare and not of the bytes, which would put "Closing" ahead of
  // "close" because capitals come first in ASCII.
  EXPECT_TRUE(std::is_sorted(data.CustomFamilyIndex.begin(), data.CustomFamilyIndex.end(),
                             [&data](const TWordIndexEntry& a, const TWordIndexEntry& b) { return data.Compare(a.Word, b.Word) < 0; }));
}

TEST(OverusedWordsData, EnglishStartsWithItsIgnoredPairsAndUnchangedDataIsNotStored) {
  TOverusedWordsOptions options;
  TOverusedWordsStore usage(options);
  EXPECT_FALSE(usage.Requested());
  // The primary language is the low ten bits of the identifier: 2057 - 2048 = 9, and 1033 - 1024 =
  // 9 as well, so both lead to the same object.
  TOverusedWordsLangData& english = usage.GetOverusedWordsLangData(2057);  // English (UK): primary 9
  EXPECT_TRUE(usage.Requested());
  EXPECT_EQ(english.Language, 9u);
  EXPECT_EQ(english.IgnoredPairs.size(), 7u);
  EXPECT_EQ(english.IgnoredPairs.front(), "a,a");
  EXPECT_EQ(&usage.GetOverusedWordsLangData(1033), &english) << "one object per primary language";
  EXPECT_TRUE(usage.GetOverusedWordsLangData(1031).IgnoredPairs.empty()) << "other languages start empty";
  EXPECT_TRUE(usage.CustomDataToSave().empty()) << "nothing differs from the defaults";
  // Changed through the returned reference, which the store must notice when it works out what to
  // save. German was requested too but is unchanged, so a single record is expected.
  english.UnwantedWords.push_back("actually");
  const std::vector<TLangCustomData> stored = DecodeLangCustomData(usage.CustomDataToSave());
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].Lang, 9u);
  EXPECT_EQ(stored[0].Lists[3], "actually\r\n");
}

TEST(OverusedWordsData, TheStoredValueIsParsedOnceOnRequestAndKeptAsItWasUntilThen) {
  TLangCustomData french;
  french.Lang = 12;
  // List 0 holds the families and list 3 the unwanted words, with a line end after each entry. The
  // words are deliberately out of order, to show that loading sorts them.
  french.Lists = {"aller,va,vais\r\n", "", "", "vraiment\r\nbref\r\n"};
  const std::vector<uint8_t> stored = EncodeLangCustomData({french});
  ASSERT_FALSE(stored.empty());
  TOverusedWordsOptions options;
  options.RawCustomData = stored;
  options.HaveRawCustomData = true;
  TOverusedWordsStore usage(options);
  EXPECT_TRUE(usage.RawDataPending());
  EXPECT_EQ(usage.CustomDataToSave(), stored) << "written back unchanged while unparsed";
  // Asking for any language parses the whole value: this request is for English, yet the French
  // record is available afterwards.
  usage.GetOverusedWordsLangData(1033);
  EXPECT_FALSE(usage.RawDataPending());
  EXPECT_FALSE(options.HaveRawCustomData);
  const TOverusedWordsLangData& data = usage.GetOverusedWordsLangData(1036);  // French: primary 12
  EXPECT_EQ(data.CustomFamilies, (std::vector<AnsiString>{"aller,va,vais"}));
  EXPECT_EQ(data.UnwantedWords, (std::vector<AnsiString>{"bref", "vraiment"})) << "sorted";
  // Parsing also builds the index, since nothing here calls BuildCustomIndexes.
  EXPECT_TRUE(data.InSameGroup("va", "vais", data.CustomFamilyIndex));
  // Saved again: the French record, nothing for the unchanged English.
  const std::vector<TLangCustomData> again = DecodeLangCustomData(usage.CustomDataToSave());
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].Lang, 12u);
  EXPECT_EQ(again[0].Lists[0], "aller,va,vais\r\n");
}

}  // namespace

namespace {

std::filesystem::path FamiliesCache() { return std::filesystem::path(GetCacheFolder()) / "infl9.tmp"; }

TEST(OverusedWordsData, EnglishHasBuiltInFamiliesAndHomophonesAndAWordMayStandInTwoGroups) {
  TOverusedWordsOptions options;
  TOverusedWordsStore usage(options);
  const TOverusedWordsLangData& english = usage.GetOverusedWordsLangData(1033);
  // Stops the test when the built-in families did not load, as the lookups below would then fail
  // for that reason alone.
  ASSERT_GT(english.InflectedFamilies.size(), 10000u);
  EXPECT_TRUE(english.InSameGroup("close", "closing", english.InflectedIndex));
  EXPECT_TRUE(english.InSameGroup("Carried", "carries", english.InflectedIndex));
  EXPECT_FALSE(english.InSameGroup("close", "open", english.InflectedIndex));
  // "read" sounds like "red" and like "reed", which do not sound alike.
  EXPECT_TRUE(english.InSameGroup("read", "red", english.HomophoneIndex));
  EXPECT_TRUE(english.InSameGroup("read", "reed", english.HomophoneIndex));
  EXPECT_FALSE(english.InSameGroup("red", "reed", english.HomophoneIndex));
  EXPECT_TRUE(usage.GetOverusedWordsLangData(1031).InflectedFamilies.empty()) << "only English is built in";
}

TEST(OverusedWordsData, TheFamiliesCacheIsWrittenOnceAndADeletedOrDamagedOneIsRebuilt) {
  std::error_code error;
  // The error code overload is used so that a cache that does not exist yet is no failure.
  std::filesystem::remove(FamiliesCache(), error);
  // Each call makes a new store, so nothing is carried over in memory and the families have to
  // come from the cache or be built again. The results are copied, because the store ends with the
  // call.
  const auto load = [] {
    TOverusedWordsOptions options;
    TOverusedWordsStore usage(options);
    const TOverusedWordsLangData& english = usage.GetOverusedWordsLangData(1033);
    return std::make_pair(english.InflectedFamilies, english.InflectedIndex.size());
  };
  const auto built = load();
  ASSERT_TRUE(std::filesystem::exists(FamiliesCache()));
  const auto size = std::filesystem::file_size(FamiliesCache());
  // Taken after the first load, so that a needless second write would show up as a newer time.
  const auto written = std::filesystem::last_write_time(FamiliesCache());
  EXPECT_EQ(load(), built) << "read back from the cache";
  EXPECT_EQ(std::filesystem::last_write_time(FamiliesCache()), written) << "a sound cache is not written again";

  // Truncated or deleted: the resource again, and a sound file again.
  const auto damage = [](const std::string& bytes) {
    std::ofstream out(FamiliesCache(), std::ios::binary | std::ios::trunc);
    out << bytes;
  };
  std::string whole;
  {
    // The inner block closes the stream before the same file is cut short below.
    std::ifstream in(FamiliesCache(), std::ios::binary);
    whole.assign(std::istreambuf_iterator<char>(in), {});
  }
  damage(whole.substr(0, whole.size() / 2));
  EXPECT_EQ(load(), built);
  // The same size as before shows that the damaged file was replaced by a whole one, not just
  // ignored.
  EXPECT_EQ(std::filesystem::file_size(FamiliesCache()), size);
  std::filesystem::remove(FamiliesCache(), error);
  EXPECT_EQ(load(), built);
  EXPECT_TRUE(std::filesystem::exists(FamiliesCache()));
}

TEST(OverusedWordsData, TheCacheTableIsReadOnlyWhenEveryCountAndLengthFits) {
  const std::vector<AnsiString> lines{"close,closes", "run,runs"};
  const TWordGroupIndex index{{"close", 0}, {"closes", 0}, {"run", 1}, {"runs", 1}};
  const std::string table = EncodeFamilyCache(lines, index);
  std::vector<AnsiString> readLines;
  TWordGroupIndex readIndex;
  ASSERT_TRUE(DecodeFamilyCache(table, readLines, readIndex));
  // The successful read also fills both outputs, so the later check that they are empty proves
  // that a refusal clears them.
  EXPECT_EQ(readLines, lines);
  ASSERT_EQ(readIndex.size(), index.size());
  EXPECT_EQ(readIndex[3].Word, "runs");
  EXPECT_EQ(readIndex[3].Line, 1);
  // Every shorter or longer table is refused whole.
  for (size_t cut = 0; cut < table.size(); ++cut)
    EXPECT_FALSE(DecodeFamilyCache(std::string_view(table).substr(0, cut), readLines, readIndex)) << cut;
  EXPECT_FALSE(DecodeFamilyCache(table + "x", readLines, readIndex));
  EXPECT_TRUE(readLines.empty() && readIndex.empty());
  // A line index past the families, and a count larger than the bytes.
  std::string badLine = table;
  badLine[badLine.size() - 4] = 9;
  EXPECT_FALSE(DecodeFamilyCache(badLine, readLines, readIndex));
  std::string hugeCount = table;
  hugeCount[7] = 0x7F;
  EXPECT_FALSE(DecodeFamilyCache(hugeCount, readLines, readIndex));
}

TEST(OverusedWordsData, CommaListsAreFrontCodedAcrossLineEnds) {
  // The control byte tells how many letters to take from the previous word: its value less 13.
  // 0x0F keeps "cl" and gives "closes", 0x10 keeps "clo" and gives "closing". The next line begins
  // with 0x0F and takes "cl" from "closing", so lines must be decoded in order. Words without such
  // a byte, including empty ones, stay as they are.
  std::vector<AnsiString> lines{"close,\x0F" "oses,\x10sing", "\x0F" "ock,clocks", ",,x"};
  DecodeFrontCodedCommaLists(lines);
  EXPECT_EQ(lines, (std::vector<AnsiString>{"close,closes,closing", "clock,clocks", ",,x"}));
}

}  // namespace
