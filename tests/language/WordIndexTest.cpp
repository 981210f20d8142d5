#include <gtest/gtest.h>

#include <algorithm>

#include "document/CharFormat.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "language/LanguageServices.h"
#include "language/WordIndex.h"
#include "LanguageFixture.h"

using namespace languagetest;

namespace {

class WordIndexTest : public DocSpellcheckTest {
protected:
  void SetUp() override {
    DocSpellcheckTest::SetUp();
    Package("en", 1033, {"it", "costs", "dollars", "not", "big", "red", "cat", "the", "house", "Paris"});
  }
  // The entries as "key" or "key*" for a numeral, phrases in brackets.
  std::vector<std::string> Entries(TPar& par) {
    TWordIndex& index = BuildWordIndex(*Doc, par, par.Index);
    std::vector<std::string> out;
    for (int32_t i = 0; i < index.Count(); ++i) {
      const TWordRecord record = index.Record(i);
      std::string entry = index.Entries[i] + (record.Numeral ? "*" : "");
      out.push_back(record.Phrase ? "[" + entry + "]" : entry);
    }
    return out;
  }
};

bool Has(const std::vector<std::string>& entries, const std::string& entry) {
  return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

}  // namespace

TEST_F(WordIndexTest, NumbersWordsAndPhrases) {
  TPar* par = Par("It costs 1,500 dollars, not 1, 500.");
  const std::vector<std::string> entries = Entries(*par);
  EXPECT_TRUE(Has(entries, "1,500*"));
  EXPECT_TRUE(Has(entries, "1*"));
  EXPECT_TRUE(Has(entries, "500*"));
  // The counted key is the preferred form: "It" is counted as "it".
  EXPECT_TRUE(Has(entries, "it"));
  EXPECT_TRUE(Has(entries, "[it costs]"));
  EXPECT_TRUE(Has(entries, "[costs 1,500*]"));
  EXPECT_TRUE(Has(entries, "[it costs 1,500 dollars,*]") || Has(entries, "[it costs 1,500 dollars, not*]"));
}

TEST_F(WordIndexTest, PhrasesStopAtParenthesesAndHyphenSeparators) {
  TPar* par = Par("a big (red) cat");
  const std::vector<std::string> entries = Entries(*par);
  EXPECT_TRUE(Has(entries, "[a big]"));
  EXPECT_FALSE(Has(entries, "[big red]"));
  EXPECT_FALSE(Has(entries, "[red cat]"));
  EXPECT_TRUE(Has(entries, "red"));
}

TEST_F(WordIndexTest, TextWithoutALanguageAddsNothingAndAnUnchangedParagraphIsKept) {
  TPar* none = Par("the house", 1024);
  EXPECT_TRUE(Entries(*none).empty());
  TPar* par = Par("the house");
  TWordIndex& index = BuildWordIndex(*Doc, *par, par->Index);
  ASSERT_EQ(index.Count(), 3);  // two words and one phrase
  const AnsiString first = index.Entries[0];
  index.Entries[0] = "kept";  // a rebuild would replace this
  BuildWordIndex(*Doc, *par, 7);
  EXPECT_EQ(index.Entries[0], "kept");
  EXPECT_EQ(index.Record(0).Par, 7);
  par->Flags &= static_cast<uint8_t>(~pfSpellingValid);
  BuildWordIndex(*Doc, *par, par->Index);
  EXPECT_EQ(index.Entries[0], first);
}

TEST_F(WordIndexTest, WordsOfTheCountAndTheLongestPhrase) {
  Package("fr", 1036, {"homme", "le"});
  // Numbers with a colon are one word; an elided article leaves the noun alone.
  const std::vector<std::string> time = Entries(*Par("at 10:30 today"));
  EXPECT_TRUE(Has(time, "10:30*"));
  const std::vector<std::string> french = Entries(*Par("l'homme", 1036));
  EXPECT_TRUE(Has(french, "homme"));
  EXPECT_FALSE(Has(french, "l'homme"));
  // A hyperlink's shown text adds nothing.
  TPar* linked = Par("see house here");
  TField* link = Doc->NewField(rtField);
  link->Kind = fkHyperlink;
  link->Start = TDocPos{linked->Index, 4, 0, 0};
  link->End = TDocPos{linked->Index, 9, 0, 0};
  const std::vector<std::string> words = Entries(*linked);
  EXPECT_FALSE(Has(words, "house"));
  EXPECT_TRUE(Has(words, "see"));
  // A phrase has at most 33 words.
  std::string sentence;
  for (int i = 0; i < 40; ++i) sentence += "w" + std::to_string(i) + " ";
  TPar* par = Par(sentence);
  TWordIndex& index = BuildWordIndex(*Doc, *par, par->Index);
  size_t longest = 0;
  for (int32_t i = 0; i < index.Count(); ++i)
    longest = std::max<size_t>(longest, std::count(index.Entries[i].begin(), index.Entries[i].end(), ' ') + 1);
  EXPECT_EQ(longest, 33u);
}

