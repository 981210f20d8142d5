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


// Each word is followed by the phrases that start with it, shortest first. A hyphen keeps a
// phrase from ending before it or starting after it, a bracket ends the phrases across it, and
// from any word the phrases reach 32 words further at most.
TEST_F(WordIndexTest, EachWordComesWithThePhrasesThatStartWithIt) {
  std::string words;
  for (int i = 0; i < 35; ++i) words += "w" + std::to_string(i) + " ";
  struct TCase {
    std::string Text;
    std::vector<std::string> Entries;
  };
  const std::vector<TCase> cases = {
      {"red cat. Big house", {"red", "[red cat]", "cat", "big", "[big house]", "house"}},
      {"big red-cat house",
       {"big", "[big red-cat]", "[big red-cat house]", "red", "[red-cat]", "[red-cat house]", "cat", "house"}},
      {"the big [red] cat", {"the", "[the big]", "big", "red", "cat"}},
  };
  for (const TCase& c : cases) EXPECT_EQ(Entries(*Par(c.Text)), c.Entries) << c.Text;
  const std::vector<std::string> longText = Entries(*Par(words));
  auto from = [&longText](const std::string& word) {
    std::vector<std::string> phrases;
    for (const std::string& entry : longText)
      if (entry.rfind("[" + word + " ", 0) == 0) phrases.push_back(entry);
    return phrases;
  };
  std::string longest = "[w2";
  for (int i = 3; i < 35; ++i) longest += " w" + std::to_string(i);
  ASSERT_EQ(from("w0").size(), 32u);
  EXPECT_EQ(from("w0").back().substr(from("w0").back().size() - 5), " w32]");
  ASSERT_EQ(from("w2").size(), 32u);
  EXPECT_EQ(from("w2").back(), longest + "]");
  ASSERT_EQ(from("w30").size(), 4u);
  EXPECT_EQ(from("w30").front(), "[w30 w31]");
}

// The sorted keys are in byte order, each with its entry's position, and follow a rebuild.
TEST_F(WordIndexTest, TheSortedKeysFollowTheEntries) {
  TPar* par = Par("the red house. A red cat");
  TWordIndex& index = BuildWordIndex(*Doc, *par, par->Index);
  const TWordList& sorted = index.EntriesSorted();
  ASSERT_EQ(sorted.Count(), index.Count());
  std::vector<bool> seen(static_cast<size_t>(index.Count()), false);
  for (int k = 0; k < sorted.Count(); ++k) {
    if (k > 0) {
      EXPECT_LE(sorted[k - 1], sorted[k]);
    }
    const int32_t at = sorted.Items[static_cast<size_t>(k)].Value;
    ASSERT_TRUE(at >= 0 && at < index.Count());
    EXPECT_EQ(sorted[k], index.Entries[static_cast<size_t>(at)]);
    seen[static_cast<size_t>(at)] = true;
  }
  EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](bool b) { return b; }));
  // Two "red" entries: the earlier one first.
  const auto red = std::find_if(sorted.Items.begin(), sorted.Items.end(), [](const auto& item) { return item.Text == "red"; });
  ASSERT_NE(red, sorted.Items.end());
  ASSERT_EQ((red + 1)->Text, "red");
  EXPECT_LT(red->Value, (red + 1)->Value);
  // The first "red" made "bed": rebuilt, the sorted keys hold it and one "red".
  par->ReplacePlainChar(par->CharToOffset(4), 4, 'b');
  par->Flags &= static_cast<uint8_t>(~pfSpellingValid);
  BuildWordIndex(*Doc, *par, par->Index);
  const TWordList& again = index.EntriesSorted();
  ASSERT_EQ(again.Count(), index.Count());
  EXPECT_EQ(std::count_if(again.Items.begin(), again.Items.end(), [](const auto& item) { return item.Text == "red"; }), 1);
  const auto bed = std::find_if(again.Items.begin(), again.Items.end(), [](const auto& item) { return item.Text == "bed"; });
  ASSERT_NE(bed, again.Items.end());
  EXPECT_EQ(index.Entries[static_cast<size_t>(bed->Value)], "bed");
}

// The keys kept in one buffer read and change one by one; a key replaced by another key's text
// (which lies in the same buffer) gets that text.
TEST(WordIndexKeysTest, AKeyReplacedLeavesTheOthersAsTheyWere) {
  TWordIndexKeys keys;
  for (const char* key : {"a", "bb", "ccc"}) keys.push_back(key);
  const auto all = [&keys] {
    std::vector<std::string> out;
    for (size_t k = 0; k < keys.size(); ++k) out.emplace_back(static_cast<const TWordIndexKeys&>(keys)[k]);
    return out;
  };
  keys[1] = "xxxx";
  EXPECT_EQ(all(), (std::vector<std::string>{"a", "xxxx", "ccc"}));
  keys[0] = "";
  EXPECT_EQ(all(), (std::vector<std::string>{"", "xxxx", "ccc"}));
  keys[2] = static_cast<const TWordIndexKeys&>(keys)[1];
  EXPECT_EQ(all(), (std::vector<std::string>{"", "xxxx", "xxxx"}));
  keys[1] = static_cast<const TWordIndexKeys&>(keys)[2].substr(1);
  EXPECT_EQ(all(), (std::vector<std::string>{"", "xxx", "xxxx"}));
  EXPECT_EQ(keys.Buffer(), "xxxxxxx");
  keys.clear();
  EXPECT_TRUE(keys.empty());
}

// A reader sharing the keys' bytes keeps them as they were when the keys change or are emptied
// for a rebuild.
TEST(WordIndexKeysTest, SharedKeysStayAsTheyWereWhenTheIndexChanges) {
  TWordIndexKeys keys;
  for (const char* key : {"red", "red cat", "cat"}) keys.push_back(key);
  const std::shared_ptr<const std::string> shared = keys.SharedBuffer();
  keys[1] = "big";
  EXPECT_EQ(*shared, "redred catcat");
  EXPECT_EQ(keys.Buffer(), "redbigcat");
  const std::shared_ptr<const std::string> again = keys.SharedBuffer();
  keys.clear();
  keys.push_back("house");
  EXPECT_EQ(*again, "redbigcat");
  EXPECT_EQ(*shared, "redred catcat");
  EXPECT_EQ(keys.Buffer(), "house");
}
