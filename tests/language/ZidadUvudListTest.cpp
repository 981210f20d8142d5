// The user's hand on the Zidad Uvud word list: texts put in from a selection (their form by
// capitals, counts, the length limit) and the list as the editor shows and writes it back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LanguageFixture.h"
#include "core/MessageServices.h"
#include "core/ScriptedMessagePresenter.h"
#include "editing/Selection.h"
#include "language/ZidadUvudCache.h"
#include "language/ZidadUvudList.h"

namespace {

using languagetest::DocSpellcheckTest;

class ZidadUvudListTest : public DocSpellcheckTest {
protected:
  void SetUp() override {
    DocSpellcheckTest::SetUp();
    Package("en", 1033, {"the", "house", "houses", "Paris", "NASA", "green"});
    SetMessagePresenter(&Messages);
  }
  void TearDown() override {
    SetMessagePresenter(nullptr);
    DocSpellcheckTest::TearDown();
  }
  TSpellchecker& English() {
    TSpellchecker* spellchecker = Checker(1033);
    EXPECT_NE(spellchecker, nullptr);
    return *spellchecker;
  }
  // The word list as text and count pairs.
  std::vector<std::pair<std::string, int32_t>> Words() {
    std::vector<std::pair<std::string, int32_t>> words;
    for (const TWordList::TItem& item : English().ZidadUvudWords.Items) words.emplace_back(item.Text, item.Value);
    return words;
  }
  std::vector<std::string> ShownTexts() const {
    std::vector<std::string> texts;
    for (const TMessageRequest& request : Messages.Shown) texts.push_back(request.Text);
    return texts;
  }
  TScriptedMessagePresenter Messages;
};

TEST_F(ZidadUvudListTest, ATextWithCapitalsGoesInAsTheSpellcheckerWritesIt) {
  struct Case {
    const char* Typed;
    const char* Stored;
    const char* Why;
  };
  const Case cases[] = {
      {"house", "house", "no capitals: as it is"},
      {"zorblax", "zorblax", "no capitals, unknown word: as it is"},
      {"House", "house", "a known word only capitalised at a sentence start"},
      {"HOUSE", "house", "a known word in capitals"},
      {"The", "the", "a known short word"},
      {"PARIS", "Paris", "a name goes in as the lexicon writes it"},
      {"paris", "paris", "no capitals: never changed"},
      {"Nasa", "NASA", "an acronym goes in as the lexicon writes it"},
      {"Zorblax", "Zorblax", "an unknown word keeps its capitals"},
      {"McZorblax", "McZorblax", "unknown mixed case keeps its capitals"},
      {"Green House", "Green House", "a phrase the lexicons lack keeps its capitals"},
  };
  for (const Case& c : cases) {
    English().ZidadUvudWords.Clear();
    AddZidadUvudText(English(), c.Typed);
    EXPECT_EQ(Words(), (std::vector<std::pair<std::string, int32_t>>{{c.Stored, 0}})) << c.Typed << ": " << c.Why;
    EXPECT_EQ(ZidadUvudEntryForm(English(), c.Typed), c.Stored) << c.Typed;
  }
}

TEST_F(ZidadUvudListTest, ATextAlreadyInTheListCountsOnceMoreAndAShorterOneReplacesIt) {
  TSpellchecker& english = English();
  english.SettingsModified = false;
  AddZidadUvudText(english, "greenhouse");
  EXPECT_TRUE(english.SettingsModified);
  AddZidadUvudText(english, "Greenhouse");  // the same text ignoring case: counted, the stored one kept
  AddZidadUvudText(english, "greenhouse");
  AddZidadUvudText(english, "houses");
  EXPECT_EQ(Words(), (std::vector<std::pair<std::string, int32_t>>{{"greenhouse", 2}, {"houses", 0}}));

  // A soft hyphen weighs nothing in the list's comparison: the same entry, and the shorter text
  // without it is kept.
  AddZidadUvudText(english, "green\xADhouse");
  EXPECT_EQ(Words().front(), (std::pair<std::string, int32_t>{"greenhouse", 3}));
  english.ZidadUvudWords.Clear();
  AddZidadUvudText(english, "green\xADhouse");
  AddZidadUvudText(english, "greenhouse");
  EXPECT_EQ(Words(), (std::vector<std::pair<std::string, int32_t>>{{"greenhouse", 1}}));
}

TEST_F(ZidadUvudListTest, TheEditedListKeepsTheCountsOfTextsThatStayed) {
  TSpellchecker& english = English();
  AddZidadUvudText(english, "greenhouse");
  AddZidadUvudText(english, "greenhouse");
  AddZidadUvudText(english, "houses");
  EXPECT_EQ(ZidadUvudListTexts(english), (std::vector<AnsiString>{"greenhouse", "houses"}));
  english.SettingsModified = false;
  // The editor gives its items sorted by its own (case-sensitive) order.
  SetZidadUvudListTexts(english, {"Greenhouse", "apple pie", "", "zebra"});
  EXPECT_TRUE(english.SettingsModified);
  EXPECT_EQ(Words(),
            (std::vector<std::pair<std::string, int32_t>>{{"apple pie", 0}, {"Greenhouse", 1}, {"zebra", 0}}));
  SetZidadUvudListTexts(english, {});
  EXPECT_TRUE(english.ZidadUvudWords.Items.empty());
}

TEST_F(ZidadUvudListTest, AddingTheSelectionTakesEachRangeWithoutLeadingBlanksAndRefusesOverlongText) {
  const int32_t first = Par("  Greenhouse effect and paris")->Index;
  Par("second paragraph");
  TSpellchecker& english = English();

  // Two ranges, the second running into the next paragraph: only its first paragraph counts.
  SetSelection(*Doc, first, 0, 0, 12, first);
  Doc->Edit.Selection.Insert(1, TDocRange{TDocPos{first, 24, 0, 0}, TDocPos{first + 1, 6, 0, 0}});
  UpdateCurrentFormat(*Doc);
  ASSERT_EQ(Doc->Edit.CurrentCharAttrs[csLanguage], 1033);
  AddSelectionToZidadUvud(*Doc);
  EXPECT_TRUE(Messages.Shown.empty()) << ShownTexts().front();
  // "greenhouse" is not in the lexicon: it keeps the capital it had at the sentence start.
  EXPECT_EQ(Words(), (std::vector<std::pair<std::string, int32_t>>{{"Greenhouse", 0}, {"paris", 0}}));

  // A range of blanks only adds nothing.
  SetSelection(*Doc, first, 0, 0, 2, first);
  UpdateCurrentFormat(*Doc);
  AddSelectionToZidadUvud(*Doc);
  EXPECT_EQ(Words().size(), 2u);
  EXPECT_TRUE(Messages.Shown.empty());

  // 63 characters are taken, 64 refused with the limit in the message.
  struct Case {
    size_t Length;
    bool Added;
  };
  for (const Case c : {Case{63, true}, Case{64, false}, Case{70, false}}) {
    ReplaceDocument(true);
    const int32_t par = Par(std::string(c.Length, 'q'))->Index;
    english.ZidadUvudWords.Clear();
    Messages.Shown.clear();
    SetSelection(*Doc, par, 0, 0, static_cast<int32_t>(c.Length), par);
    UpdateCurrentFormat(*Doc);
    AddSelectionToZidadUvud(*Doc);
    EXPECT_EQ(english.ZidadUvudWords.Count(), c.Added ? 1 : 0) << c.Length;
    if (c.Added) {
      EXPECT_TRUE(Messages.Shown.empty()) << c.Length;
    } else {
      EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"The string that you want to add to Zidad Uvud is overlong. "
                                                        "The maximum allowed is 63 characters."}))
          << c.Length;
    }
  }
}

TEST_F(ZidadUvudListTest, AddingWaitsForTheCachedListAndKeepsWhatItHeld) {
  TWordList words(TWordCompare::LocaleIgnoreCase, 1033), phrases(TWordCompare::LocaleIgnoreCase, 1033);
  words.Add("greenhouse", 5);
  phrases.Add("green house", 1);
  // The cache is read beside the program from the moment the spellchecker is found.
  Write("en.cache", EncodeZidadUvudCache(words, phrases));
  const int32_t par = Par("houses")->Index;
  SetSelection(*Doc, par, 0, 0, 6, par);
  UpdateCurrentFormat(*Doc);
  AddSelectionToZidadUvud(*Doc);
  EXPECT_EQ(Words(), (std::vector<std::pair<std::string, int32_t>>{{"greenhouse", 5}, {"houses", 0}}));
  EXPECT_FALSE(English().ZidadUvudLoading());
}

TEST_F(ZidadUvudListTest, WithoutASpellcheckerForTheLanguageAMessageSaysWhy) {
  struct Case {
    int32_t Language;
    std::string Message;
  };
  const Case cases[] = {
      {1024, "Zidad Uvud is not available for text fragments marked with the \"<none>\" language."},
      {1049, ZidadUvudUnavailableMessage(1049)},
  };
  // The language's name stands twice in the second message.
  const std::string russian = ZidadUvudUnavailableMessage(1049);
  const size_t first = russian.find("the \"");
  ASSERT_NE(first, std::string::npos);
  const std::string name = russian.substr(first + 5, russian.find('"', first + 5) - first - 5);
  EXPECT_FALSE(name.empty());
  EXPECT_EQ(russian, "Zidad Uvud is not available for the \"" + name +
                         "\" language because you do not have a spellchecker for this language. Please install a "
                         "spellchecker for \"" +
                         name + "\" first.");
  for (const Case& c : cases) {
    ReplaceDocument(true);
    const int32_t par = Par("some words", c.Language)->Index;
    Messages.Shown.clear();
    SetSelection(*Doc, par, 0, 0, 4, par);
    UpdateCurrentFormat(*Doc);
    AddSelectionToZidadUvud(*Doc);
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{c.Message}) << c.Language;
  }
  EXPECT_TRUE(English().ZidadUvudWords.Items.empty());
}

}  // namespace
