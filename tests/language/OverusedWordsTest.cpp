#include <gtest/gtest.h>

#include <cctype>
#include <map>

#include "core/Options.h"
#include "core/OverusedWordsData.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "editing/WordFrequencies.h"
#include "language/OverusedWords.h"
#include "language/SpellingText.h"
#include "LanguageFixture.h"

using namespace languagetest;

namespace {

class OverusedWordsTest : public DocSpellcheckTest {
protected:
  void SetUp() override {
    DocSpellcheckTest::SetUp();
    Store = std::make_unique<TOverusedWordsStore>(Stored);
    English().CustomFamilies = {"close,closes,closing"};
    English().CustomHomophones = {"their,there"};
    English().BuildCustomIndexes();
  }
  TOverusedWordsLangData& English() { return Store->GetOverusedWordsLangData(1033); }
  // The texts of the repetition found from the start of the document.
  std::pair<std::string, std::string> Repetition(bool forward = true) {
    TRepetition found;
    const TDocPos from = forward ? TDocPos{0, 0, 0, 0} : TDocPos{Doc->ParCount(), 0, 0, 0};
    if (!FindRepetition(*Doc, *Store, Options, from, forward, found)) return {};
    return {Text(found.First), Text(found.Second)};
  }
  std::string Text(const TDocRange& range) {
    const TPar* par = Doc->ParAt(range.Start.Par);
    return std::string(ParagraphText(*par).substr(range.Start.Char, range.End.Char - range.Start.Char));
  }
  void Document(std::initializer_list<const char*> paragraphs) {
    ReplaceDocument(true);
    for (const char* text : paragraphs) Par(text);
  }
  // A run of distinct filler words.
  static std::string Fillers(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += std::string(" f") + static_cast<char>('a' + i / 26) + static_cast<char>('a' + i % 26);
    return text;
  }

  TOverusedWordsOptions Stored;
  TOverusedWordsOptions Options;
  std::unique_ptr<TOverusedWordsStore> Store;
};

using TPair = std::pair<std::string, std::string>;

TEST_F(OverusedWordsTest, RepetitionsWithinTheDistanceAreFoundAsTheOptionsSay) {
  // The 15th word after it is close enough, the 16th is not.
  Document({("apple" + Fillers(14) + " apple").c_str()});
  EXPECT_EQ(Repetition(), TPair("apple", "apple"));
  EXPECT_EQ(Repetition(false), TPair("apple", "apple"));
  Document({("apple" + Fillers(15) + " apple").c_str()});
  EXPECT_EQ(Repetition(), TPair());

  struct TCase {
    const char* Text;
    bool Inflected, Homophones;
    TPair Expected;
  } cases[] = {
      {"We close doors; he closes.", true, true, {"close", "closes"}},
      {"We close doors; he closes.", false, true, {}},
      {"Put it there for their sake.", true, true, {"there", "their"}},
      {"Put it there for their sake.", true, false, {}},
      // Numbers never repeat, whatever their distance.
      {"In 1999 and in 1999 again.", true, true, {"In", "in"}},
      {"From 1999 to 1999.", true, true, {}},
      // Another word that only sounds alike or looks alike is no repetition.
      {"A cat and a dog.", true, true, {}},
  };
  for (const TCase& c : cases) {
    Document({c.Text});
    Options.ReportInflected = c.Inflected;
    Options.ReportHomophones = c.Homophones;
    EXPECT_EQ(Repetition(), c.Expected) << c.Text;
  }
}

TEST_F(OverusedWordsTest, FormsTheAffixRulesRelateAreRepetitionsWhenInflectedFormsAreReported) {
  // Words no family list holds: only the affix rules make them forms of one another.
  struct TCase {
    const char* Text;
    bool Inflected;
    TPair Expected;
  } cases[] = {
      {"We blorf daily; he blorfed.", true, {"blorf", "blorfed"}},
      {"We blorf daily; he blorfed.", false, {}},
      {"Snarfling it, we snarfled.", true, {"Snarfling", "snarfled"}},
      // A built-in family of the language.
      {"We walk; he walked.", true, {"walk", "walked"}},
      {"We walk; he walked.", false, {}},
      // A name and a common word that only look alike are related while no spellchecker says
      // which is which.
      {"Blorf met them; blorfs hum.", true, {"Blorf", "blorfs"}},
      // Three letters never make a form: "run" is no form of "running".
      {"To run is running.", true, {}},
  };
  for (const TCase& c : cases) {
    Document({c.Text});
    Options.ReportInflected = c.Inflected;
    EXPECT_EQ(Repetition(), c.Expected) << c.Text;
  }
  // The answers are kept for the next question about the same two words.
  EXPECT_EQ(English().RelatedPairsCache.count("walk/walked"), 1u);
}

TEST_F(OverusedWordsTest, ANameAndACommonWordAreNoRepetitionWhenTheSpellcheckerKnowsTheName) {
  Package("en", 1033, {"Blorf", "blorfs", "met", "them", "hum"});
  Document({"Blorf met them; blorfs hum."});
  EXPECT_EQ(Repetition(), TPair());
  Document({"Blorf met them; Blorf hums."});
  EXPECT_EQ(Repetition(), TPair("Blorf", "Blorf"));
}

TEST_F(OverusedWordsTest, AnIgnoredPairIsNeverReportedInEitherOrder) {
  English().IgnoredPairs.push_back("close,closes");
  English().SortList(English().IgnoredPairs);
  for (const char* text : {"We close doors; he closes.", "He closes; we close doors."}) {
    Document({text});
    EXPECT_EQ(Repetition(), TPair()) << text;
  }
  Document({"We close it; we close it."});
  EXPECT_EQ(Repetition(), TPair("We close it", "we close it"));
}

TEST_F(OverusedWordsTest, APhraseRepeatedCloseTogetherIsFoundAsTwoWholePhrases) {
  // "the" repeated is an ignored pair of English: it is trimmed from the phrases' ends.
  Document({"Then the big red dog ran, and the big red dog sat."});
  EXPECT_EQ(Repetition(), TPair("big red dog", "big red dog"));
  // Across a paragraph end a phrase does not grow.
  Document({"the big red", "dog ran and the big red dog sat"});
  EXPECT_EQ(Repetition(), TPair("big red", "big red"));
}

TEST_F(OverusedWordsTest, GroupedFormsAreOneEntryWithTheSumAndOccurrencesInDocumentOrder) {
  Document({"close the gate, it closes.", "We close early and closing is late."});
  ASSERT_TRUE(CountWordFrequencies(*Doc));
  Options.GroupInflected = true;
  Options.ReportPhrases = false;
  std::vector<TFrequencyEntry> list = BuildFrequencyList(*Doc, *Store, Options);
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list[0].Text, "close / closes / closing");
  ASSERT_EQ(list[0].Occurrences.size(), 4u);
  for (size_t i = 1; i < list[0].Occurrences.size(); ++i) {
    const TDocPos& a = list[0].Occurrences[i - 1].Start;
    const TDocPos& b = list[0].Occurrences[i].Start;
    EXPECT_TRUE(a.Par < b.Par || (a.Par == b.Par && a.Char < b.Char));
  }
  Options.GroupInflected = false;
  list = BuildFrequencyList(*Doc, *Store, Options);
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list[0].Text, "close");
  EXPECT_EQ(list[0].Occurrences.size(), 2u);
  // The clipboard's text: entry, tab, count; an empty list gives an empty text.
  const WideString text = FrequencyListText(list, 1252);
  EXPECT_EQ(text.substr(0, 9), u"close\t2\r\n");
  EXPECT_EQ(FrequencyListText({}, 1252), u"");
}

TEST_F(OverusedWordsTest, GroupingFollowsTheFamilyListsAndTheAffixRules) {
  // Entry texts (lower case) with their counts.
  const auto entries = [this] {
    Options.GroupInflected = true;
    Options.ReportPhrases = false;
    EXPECT_TRUE(CountWordFrequencies(*Doc));
    std::map<std::string, size_t> counts;
    for (const TFrequencyEntry& entry : BuildFrequencyList(*Doc, *Store, Options)) {
      std::string text = entry.Text;
      for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      counts[text] = entry.Occurrences.size();
      for (size_t i = 1; i < entry.Occurrences.size(); ++i)
        EXPECT_LT(ComparePositions(entry.Occurrences[i - 1].Start, entry.Occurrences[i].Start), 0) << text;
    }
    return counts;
  };
  // A built-in family in its line's order, a capital at a sentence start included. (Two
  // paragraphs: English is the document's language.)
  Document({"Walked home.", "We walk on, walking slowly."});
  std::map<std::string, size_t> list = entries();
  EXPECT_EQ(list["walk / walked / walking"], 3u) << ::testing::PrintToString(list);
  // Forms only the affix rules relate: one entry, the shorter first; a capitalised form of them is
  // a word of its own (a name).
  Document({"blorf blorfs, blorfing.", "Blorfed blorf."});
  list = entries();
  EXPECT_EQ(list["blorf / blorfs / blorfing"], 4u) << ::testing::PrintToString(list);
  EXPECT_EQ(list["blorfed"], 1u) << ::testing::PrintToString(list);
  // A custom family links two built-in families: the second one's forms come along.
  English().CustomFamilies.push_back("walk,stroll");
  English().BuildCustomIndexes();
  Document({"We walk, walked,", "strolled and stroll."});
  list = entries();
  EXPECT_EQ(list["walk / walked / stroll / strolled"], 4u) << ::testing::PrintToString(list);
}

TEST_F(OverusedWordsTest, ASentenceOfExactlyTheSizeIsOverlong) {
  Document({"One two three. Four five six seven eight. Nine ten."});
  TDocRange sentence;
  int32_t words = 0;
  ASSERT_TRUE(FindOverlongSentence(*Doc, TDocPos{0, 0, 0, 0}, true, false, 5, sentence, words));
  EXPECT_EQ(words, 5);
  EXPECT_EQ(Text(sentence).substr(0, 10), "Four five ");
  // From the found sentence selected, Next goes on past it and finds nothing more.
  EXPECT_FALSE(FindOverlongSentence(*Doc, sentence.Start, true, true, 5, sentence, words));
  EXPECT_FALSE(FindOverlongSentence(*Doc, TDocPos{0, 0, 0, 0}, true, false, 6, sentence, words));
  // Previous from the end finds it too.
  const int32_t par = Doc->ParCount() - 1;
  ASSERT_TRUE(FindOverlongSentence(*Doc, TDocPos{par, 50, 0, 0}, false, false, 3, sentence, words));
  EXPECT_EQ(words, 5);
}

}  // namespace

// The clipboard's 8-bit form holds the entries' own bytes, lines as in the Unicode text; only
// a single-byte Windows code page gives it a name.
TEST(OverusedWordsClipboardTest, TheEightBitFormKeepsTheCodePageBytes) {
  std::vector<TFrequencyEntry> list(2);
  list[0].Text = "caf\xE9 / caf\xE9s";
  list[0].Occurrences.resize(12);
  list[1].Text = "na\xEFve";
  list[1].Occurrences.resize(1);
  EXPECT_EQ(FrequencyListBytes(list), "caf\xE9 / caf\xE9s\t12\r\nna\xEFve\t1");
  EXPECT_EQ(FrequencyListText(list, 1252), u"caf\u00E9 / caf\u00E9s\t12\r\nna\u00EFve\t1");
  EXPECT_EQ(FrequencyListBytes({}), "");
  const std::vector<std::pair<int32_t, std::string>> charsets = {
      {1252, "windows-1252"}, {1250, "windows-1250"}, {1258, "windows-1258"}, {874, "windows-874"},
      {932, ""}, {65001, ""}, {1249, ""}, {1259, ""}};
  for (const auto& [page, name] : charsets) EXPECT_EQ(FrequencyListCharset(page), name) << page;
}
