// Word frequencies: the cache against the undo history, grouping without case, the phrases
// that are dropped (once only, English function words, subsumed by a longer phrase), the words
// to keep, and cancellation, with scripted phrase lists.
#include <gtest/gtest.h>

#include <algorithm>

#include "EditingTestSupport.h"
#include "core/LangCompare.h"
#include "editing/WordFrequencies.h"
#include "support/ScriptedWordFrequencies.h"

using namespace edittest;

namespace {

// Each test runs with a scripted phrase list and scripted polling in place of the registered
// services. Registration takes addresses of the fixture's own members, so TearDown must clear them
// before the fixture goes; it also clears the kept words that some tests register themselves.
class WordFrequenciesTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureServices();
    RegisterWordListBuilder(&Builder);
    RegisterScanPolling(&Polling);
  }
  void TearDown() override {
    RegisterWordListBuilder(nullptr);
    RegisterScanPolling(nullptr);
    RegisterWordUsageData(nullptr);
  }
  // A document whose paragraphs are all in the language.
  static std::unique_ptr<TDoc> InLanguage(const std::vector<std::string>& texts, int32_t language) {
    auto doc = MakeDoc(texts);
    // The language record goes in at offset 0, ahead of the text, so that it covers the whole
    // paragraph.
    for (int32_t p = 0; p < static_cast<int32_t>(texts.size()); ++p) doc->ParAt(p)->InsertRecord(0, csLanguage, language);
    return doc;
  }
  static std::unique_ptr<TDoc> English(const std::vector<std::string>& texts) { return InLanguage(texts, 1033); }
  // Counts, then gives each entry as its text, a slash and its number of occurrences, such as "to
  // go home/2". A failed count is reported but does not stop the test, and a missing list gives an
  // empty vector.
  static std::vector<std::string> Texts(TDoc& doc) {
    std::vector<std::string> texts;
    EXPECT_TRUE(CountWordFrequencies(doc));
    if (const TWordFrequencies* list = WordFrequenciesOf(doc))
      for (const auto& item : list->Items) texts.push_back(item.Text + "/" + std::to_string(item.Occurrences.size()));
    return texts;
  }
  // The match is exact, in case and in number: a false answer for "to go/2" says nothing about "to
  // go/1".
  static bool Has(const std::vector<std::string>& texts, const std::string& entry) {
    return std::find(texts.begin(), texts.end(), entry) != texts.end();
  }

  testsupport::TScriptedPhraseLists Builder;
  testsupport::TScriptedScanPolling Polling;
};

TEST_F(WordFrequenciesTest, TheListIsCountedAgainOnlyAfterTheHistoryMoved) {
  auto doc = English({"one table", "Table two"});
  const std::string model = SerializeModel(*doc);
  ASSERT_TRUE(CountWordFrequencies(*doc));
  const TWordFrequencies* first = WordFrequenciesOf(*doc);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Counts, 1);
  EXPECT_FALSE(CanUndo(*doc)) << "a count records nothing";
  EXPECT_EQ(SerializeModel(*doc), model);
  ASSERT_TRUE(CountWordFrequencies(*doc));
  EXPECT_EQ(WordFrequenciesOf(*doc)->Counts, 1);
  // A recorded edit, then its undo: each makes the next request count again.
  TTyping typing;
  doc->Edit.Caret = TDocPos{0, 3, 0, 0};
  doc->Edit.Selection.Clear();
  typing.Key(*doc, 'x');
  ASSERT_TRUE(CountWordFrequencies(*doc));
  EXPECT_EQ(WordFrequenciesOf(*doc)->Counts, 2);
  // The undo brings back the counted text, but the history has moved again, and that is what makes
  // the list stale: Counts goes to 3.
  Undo(*doc);
  ASSERT_TRUE(CountWordFrequencies(*doc));
  EXPECT_EQ(WordFrequenciesOf(*doc)->Counts, 3);
  // Table and table are one group, in position order.
  const TWordFrequencies& list = *WordFrequenciesOf(*doc);
  auto table = std::find_if(list.Items.begin(), list.Items.end(), [](const auto& item) { return LangSameText(item.Text, "table"); });
  ASSERT_NE(table, list.Items.end());
  ASSERT_EQ(table->Occurrences.size(), 2u);
  EXPECT_EQ(table->Occurrences[0].Par, 0);
  EXPECT_EQ(table->Occurrences[1].Par, 1);
}

TEST_F(WordFrequenciesTest, PhrasesThatSayNothingAreDropped) {
  Builder.Phrases = {"the house", "house and", "to go", "to go home", "rare phrase"};
  auto doc = English({"the house and to go home", "to go home now", "rare phrase once"});
  const auto texts = Texts(*doc);
  EXPECT_FALSE(Has(texts, "rare phrase/1"));  // a phrase met once
  EXPECT_TRUE(Has(texts, "once/1"));          // a word met once stays
  EXPECT_FALSE(Has(texts, "the house/1"));
  EXPECT_FALSE(Has(texts, "house and/1"));
  // "to go" occurs twice, so being met once cannot remove it; it goes because both occurrences lie
  // inside "to go home".
  EXPECT_FALSE(Has(texts, "to go/2"));
  EXPECT_TRUE(Has(texts, "to go home/2"));
}

TEST_F(WordFrequenciesTest, APhraseInsideALongerOneIsDroppedUnlessItAlsoStandsAlone) {
  // German text: no English function-word rule drops the longer phrase.
  Builder.Phrases = {"das gro\xDF" "e Haus", "gro\xDF" "e Haus"};
  // The literals are split after \xDF because a hex escape takes in every hex digit that follows,
  // and the "e" would become part of it.
  auto inside = InLanguage({"sieh das gro\xDF" "e Haus", "das gro\xDF" "e Haus wieder", "am das gro\xDF" "e Haus"}, 1031);
  auto texts = Texts(*inside);
  EXPECT_TRUE(Has(texts, "das gro\xDF" "e Haus/3"));
  EXPECT_FALSE(Has(texts, "gro\xDF" "e Haus/3"));
  // The fourth paragraph has the short phrase without "das". That one lone occurrence keeps the
  // entry, and the three inside the longer phrase count too, which makes 4.
  auto alone = InLanguage({"sieh das gro\xDF" "e Haus", "das gro\xDF" "e Haus wieder", "am das gro\xDF" "e Haus", "ein gro\xDF" "e Haus"}, 1031);
  texts = Texts(*alone);
  EXPECT_TRUE(Has(texts, "gro\xDF" "e Haus/4"));
  // In English the longer phrase starts with a function word and goes; the shorter one stays.
  Builder.Phrases = {"the big house", "big house"};
  // A phrase dropped by the function-word rule must not count as a longer phrase. If "the big
  // house" still did so when "big house" was tested, both would be dropped.
  auto english = English({"see the big house", "the big house again", "at the big house"});
  texts = Texts(*english);
  EXPECT_FALSE(Has(texts, "the big house/3"));
  EXPECT_TRUE(Has(texts, "big house/3"));
}

TEST_F(WordFrequenciesTest, FormsDifferingOnlyInCaseCountAsOneTextInOrderOfTheLocale) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Phrases;
    std::vector<std::string> Pars;
    std::string Text;      // the entry, as the locale compares it
    size_t Occurrences;    // of the entry, in position order
  };
  const std::vector<TCase> cases = {
      {"phrase met once in each case", {"Big Dog", "big dog"}, {"a Big Dog ran", "the big dog sat"}, "big dog", 2},
      {"accented capital and small", {"\xC9" "clair tart", "\xE9" "clair tart"}, {"one \xC9" "clair tart", "an \xE9" "clair tart"}, "\xE9" "clair tart", 2},
      {"accented phrase met once", {"\xE9" "clair tart", "eclair tart"}, {"one \xE9" "clair tart", "an eclair tart"}, "", 0},
      {"word in three cases", {}, {"Apple", "APPLE pie", "apple"}, "apple", 3},
  };
  for (const TCase& c : cases) {
    Builder.Phrases = c.Phrases;
    auto doc = English(c.Pars);
    ASSERT_TRUE(CountWordFrequencies(*doc)) << c.Name;
    const TWordFrequencies& list = *WordFrequenciesOf(*doc);
    // Neighbours must be strictly ascending: two equal ones would mean that forms differing only
    // in case had not been merged into one entry.
    for (size_t k = 1; k < list.Items.size(); ++k)
      EXPECT_LT(LangCompareText(list.Items[k - 1].Text, list.Items[k].Text), 0)
          << c.Name << ": " << list.Items[k - 1].Text << " before " << list.Items[k].Text;
    // Phrases other than the expected text must be gone. In the third case both are checked, as
    // the accented and the plain form are different texts and each is met once.
    for (const std::string& phrase : c.Phrases) {
      const auto found = std::find_if(list.Items.begin(), list.Items.end(), [&](const auto& item) { return LangSameText(item.Text, phrase); });
      if (!LangSameText(phrase, c.Text)) {
        EXPECT_EQ(found, list.Items.end()) << c.Name << ": " << phrase << " met once stays";
      }
    }
    if (c.Text.empty()) continue;
    const auto found = std::find_if(list.Items.begin(), list.Items.end(), [&](const auto& item) { return LangSameText(item.Text, c.Text); });
    ASSERT_NE(found, list.Items.end()) << c.Name;
    ASSERT_EQ(found->Occurrences.size(), c.Occurrences) << c.Name;
    // Paragraph numbers can be compared strictly because each paragraph of these cases holds the
    // entry once.
    for (size_t k = 1; k < found->Occurrences.size(); ++k)
      EXPECT_LT(found->Occurrences[k - 1].Par, found->Occurrences[k].Par) << c.Name;
  }
}

TEST_F(WordFrequenciesTest, APhraseToKeepStaysWhenMetOnce) {
  testsupport::TFixedKeptWords kept;
  kept.Words = {"Rare Phrase"};
  RegisterWordUsageData(&kept);
  // Both phrases occur once, so the only difference between them is that one is on the list to
  // keep.
  Builder.Phrases = {"rare phrase", "other phrase"};
  auto doc = English({"a rare phrase and other phrase"});
  ASSERT_TRUE(CountWordFrequencies(*doc));
  const TWordFrequencies& list = *WordFrequenciesOf(*doc);
  const auto rare = std::find_if(list.Items.begin(), list.Items.end(), [](const auto& item) { return item.Text == "rare phrase"; });
  ASSERT_NE(rare, list.Items.end());
  ASSERT_EQ(rare->Occurrences.size(), 1u);
  EXPECT_EQ(rare->Occurrences[0].Listed, 1);
  EXPECT_EQ(std::count_if(list.Items.begin(), list.Items.end(), [](const auto& item) { return item.Text == "other phrase"; }), 0);
}

TEST_F(WordFrequenciesTest, AWordToKeepIsMarkedListed) {
  testsupport::TFixedKeptWords kept;
  kept.Words = {"kept"};
  RegisterWordUsageData(&kept);
  auto doc = English({"kept words are kept"});
  ASSERT_TRUE(CountWordFrequencies(*doc));
  const TWordFrequencies& list = *WordFrequenciesOf(*doc);
  auto found = std::find_if(list.Items.begin(), list.Items.end(), [](const auto& item) { return item.Text == "kept"; });
  ASSERT_NE(found, list.Items.end());
  EXPECT_EQ(found->Occurrences.size(), 2u);
  EXPECT_EQ(found->Occurrences[0].Listed, 1);
}

TEST_F(WordFrequenciesTest, UnwantedMarksFollowTheUserListInPlaceOrAtTheNextCount) {
  testsupport::TFixedKeptWords kept;
  RegisterWordUsageData(&kept);
  Builder.Phrases = {"red box", "blue cup"};
  auto doc = English({"a red box and a blue cup", "the red box"});
  ASSERT_TRUE(CountWordFrequencies(*doc));
  // Looks the entry up afresh on each call, because clearing a mark can remove an entry and a new
  // count can change the list. Do not hold a pointer from an earlier call across such a change.
  const auto item = [&doc](const char* text) -> const TWordFrequencyItem* {
    const TWordFrequencies* list = WordFrequenciesOf(*doc);
    if (!list) return nullptr;
    for (const TWordFrequencyItem& entry : list->Items)
      if (LangSameText(entry.Text, text)) return &entry;
    return nullptr;
  };
  // True when the entry exists and each of its occurrences is marked; a missing entry gives false,
  // so a failed lookup does not pass as marked.
  const auto listed = [](const TWordFrequencyItem* entry) {
    return entry && std::all_of(entry->Occurrences.begin(), entry->Occurrences.end(),
                                [](const TWordOccurrence& o) { return o.Listed == 1; });
  };
  ASSERT_NE(item("red box"), nullptr);
  EXPECT_EQ(item("blue cup"), nullptr) << "a phrase met once is not counted";
  // Marked in place, case ignored, without counting again.
  SetUnwantedMark(*doc, "RED", true);
  SetUnwantedMark(*doc, "red box", true);
  EXPECT_TRUE(listed(item("red")));
  EXPECT_TRUE(listed(item("red box")));
  // Marking "red" and "red box" leaves the word "box" alone: a mark goes by the whole text of an
  // entry.
  EXPECT_FALSE(listed(item("box")));
  SetUnwantedMark(*doc, "red", false);
  ASSERT_NE(item("red"), nullptr);
  EXPECT_FALSE(item("red")->Occurrences[0].Listed);
  EXPECT_EQ(WordFrequenciesOf(*doc)->Counts, 1);

  // A phrase met once is counted while it is unwanted; no longer unwanted, it leaves the list.
  kept.Words = {"blue cup"};
  // The words were changed directly and the document was not edited, so neither the history nor a
  // mark tells the cache. This call makes the next request count again.
  WordUsageDataChanged();
  ASSERT_TRUE(CountWordFrequencies(*doc));
  EXPECT_EQ(WordFrequenciesOf(*doc)->Counts, 2) << "a change of the user's lists counts again";
  EXPECT_TRUE(listed(item("blue cup")));
  // "blue cup" was there only through its mark, so clearing the mark removes the entry at once,
  // without a new count.
  SetUnwantedMark(*doc, "blue cup", false);
  EXPECT_EQ(item("blue cup"), nullptr);
  SetUnwantedMark(*doc, "red box", false);
  EXPECT_NE(item("red box"), nullptr) << "a phrase met twice stays";
  ASSERT_TRUE(CountWordFrequencies(*doc));
  EXPECT_EQ(WordFrequenciesOf(*doc)->Counts, 2);
}

TEST_F(WordFrequenciesTest, EscOrAnEditDuringTheCountLeavesNoList) {
  auto doc = English({"some words here"});
  ASSERT_TRUE(CountWordFrequencies(*doc));
  TTyping typing;
  doc->Edit.Caret = TDocPos{0, 4, 0, 0};
  doc->Edit.Selection.Clear();
  // The edit makes the first list stale. Without it the next request could be met from the cache,
  // and the cancel would not be reached.
  typing.Key(*doc, 'y');
  Polling.Cancel = true;
  EXPECT_FALSE(CountWordFrequencies(*doc));
  EXPECT_EQ(WordFrequenciesOf(*doc), nullptr);
  Polling.Cancel = false;
  EXPECT_TRUE(CountWordFrequencies(*doc));
  EXPECT_NE(WordFrequenciesOf(*doc), nullptr);
  // Input handled at a poll edits the document: the count ends as a cancel.
  typing.Key(*doc, 'z');
  bool edited = false;
  // The flag limits the polls to one edit in all, however often the count polls.
  Polling.During = [&](TDoc& d) {
    if (!edited) {
      edited = true;
      typing.Key(d, 'w');
    }
  };
  EXPECT_FALSE(CountWordFrequencies(*doc));
  EXPECT_EQ(WordFrequenciesOf(*doc), nullptr);
}

TEST_F(WordFrequenciesTest, ThePredominantLanguageIsTheMostFrequentParagraphLanguage) {
  auto doc = MakeDoc({"one", "two", "three", "four"});
  const auto languages = [&](std::vector<int32_t> ids) {
    for (int32_t p = 0; p < 4; ++p) {
      TPar* par = doc->ParAt(p);
      // "one<2>" shows the mark as three characters, so cutting them leaves "one". The text has to
      // be read before AssignStream empties the paragraph; the language, the text and the mark are
      // then appended in that order.
      const std::string text = ParText(*doc, p);
      par->AssignStream(nullptr, 0);
      par->AppendRecord(csLanguage, ids[static_cast<size_t>(p)]);
      par->AppendText(text.substr(0, text.size() - 3));
      par->AppendRecord(rcSpecialChar, ccParMark);
    }
  };
  languages({1033, 1031, 1033, 1033});
  EXPECT_EQ(PredominantLanguage(*doc), 1033);
  // Two each: the language met last going back from the end wins.
  languages({1033, 1031, 1033, 1031});
  EXPECT_EQ(PredominantLanguage(*doc), 1033);
  languages({1031, 1031, 1033, 1033});
  EXPECT_EQ(PredominantLanguage(*doc), 1031);
  // The first paragraph's language loses here: three against one decides before the rule for ties.
  languages({1033, 1031, 1031, 1031});
  EXPECT_EQ(PredominantLanguage(*doc), 1031);
}

}  // namespace

// A phrase met once in each case is one text met twice, wherever its capitals stand (in the
// first or last of its bytes, either side of every eighth); characters next to the capitals in
// the code table are not capitals. The same whether the texts come one by one or packed.
TEST_F(WordFrequenciesTest, APhraseInTwoCasesIsMetTwiceWhereverItsCapitalsStand) {
  struct TCase {
    std::string Upper;  // met once in this form and once lower-cased
    size_t Occurrences;
  };
  // The capitals are placed around multiples of eight: in "ab cdefG" the capital is byte 7, in
  // "abcdefg H" byte 8, in "abcdefgh ijklmnoQ" byte 16, counted from 0. In "Ab\xE9 cd" a byte
  // above 127 stands next to the letters.
  const std::vector<TCase> cases = {
      {"Ab cdef", 2},  {"ab cdefG", 2},        {"abcdefg H", 2},         {"ABCDEFGH IJKLMNOP", 2},
      {"abcdefgh ijklmnoQ", 2}, {"abcdefghijklmnop Q", 2}, {"a@b [z]", 1}, {"Ab\xE9 cd", 2},
  };
  for (const bool packed : {false, true}) {
    Builder.Packed = packed;
    for (const TCase& c : cases) {
      std::string lower = c.Upper;
      for (char& ch : lower)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
      // "a@b [z]" and "a`b {z}": the bytes 32 above '@', '[' and ']' are other characters.
      if (c.Upper == "a@b [z]") lower = "a`b {z}";
      Builder.Phrases = {c.Upper, lower};
      auto doc = InLanguage({"one " + c.Upper + " two", "three " + lower + " four"}, 1031);
      ASSERT_TRUE(CountWordFrequencies(*doc)) << c.Upper;
      const TWordFrequencies& list = *WordFrequenciesOf(*doc);
      const auto found = std::find_if(list.Items.begin(), list.Items.end(), [&](const auto& item) { return LangSameText(item.Text, c.Upper); });
      // A count of 1 means that the two forms are different texts, each met once, so as phrases
      // they are dropped and no entry may be found.
      if (c.Occurrences == 1) {
        EXPECT_EQ(found, list.Items.end()) << c.Upper << (packed ? " packed" : "");
        continue;
      }
      ASSERT_NE(found, list.Items.end()) << c.Upper << (packed ? " packed" : "");
      EXPECT_EQ(found->Occurrences.size(), c.Occurrences) << c.Upper;
    }
  }
}

// Packed texts give the same list as texts one by one: phrases met once, function-word phrases
// and phrases inside longer ones dropped alike.
TEST_F(WordFrequenciesTest, PackedTextsCountAsTextsOneByOne) {
  struct TCase {
    int32_t Language;
    std::vector<std::string> Phrases;
    std::vector<std::string> Pars;
  };
  const std::vector<TCase> cases = {
      {1033,
       {"the big house", "big house", "Big House", "rare phrase", "to go home", "to go"},
       {"see the big house", "the Big House again", "at the big house", "rare phrase", "to go home now", "to go home",
        "BIG house"}},
      {1031,
       {"das gro\xDF" "e Haus", "gro\xDF" "e Haus"},
       {"sieh das gro\xDF" "e Haus", "das gro\xDF" "e Haus wieder", "am das gro\xDF" "e Haus", "ein gro\xDF" "e Haus"}},
      {1031, {"das gro\xDF" "e Haus", "gro\xDF" "e Haus"}, {"sieh das gro\xDF" "e Haus", "das gro\xDF" "e Haus wieder"}},
  };
  for (const TCase& c : cases) {
    Builder.Phrases = c.Phrases;
    std::vector<std::vector<std::string>> lists;
    for (const bool packed : {false, true}) {
      Builder.Packed = packed;
      auto doc = InLanguage(c.Pars, c.Language);
      ASSERT_TRUE(CountWordFrequencies(*doc));
      std::vector<std::string> texts;
      for (const auto& item : WordFrequenciesOf(*doc)->Items) {
        std::string line = item.Text;
        // Position and the phrase and number flags go into the line with the text, so a difference
        // in any of these also fails the comparison.
        for (const TWordOccurrence& o : item.Occurrences)
          line += " " + std::to_string(o.Par) + ":" + std::to_string(o.Start) + "-" + std::to_string(o.End) +
                  (o.Phrase ? "p" : "") + (o.Number ? "n" : "");
        texts.push_back(line);
      }
      lists.push_back(texts);
    }
    // Two empty lists would compare equal, so the first must hold something.
    EXPECT_FALSE(lists[0].empty()) << c.Pars[0];
    EXPECT_EQ(lists[1], lists[0]) << c.Pars[0];
  }
}
