#include <gtest/gtest.h>

#include "core/Options.h"
#include "core/OverusedWordsData.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "editing/WordFrequencies.h"
#include "language/OverusedWords.h"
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
