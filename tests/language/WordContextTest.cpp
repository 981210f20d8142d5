#include <gtest/gtest.h>

#include <filesystem>

#include "document/Doc.h"
#include "document/Par.h"
#include "language/AutocorrectManager.h"
#include "language/AutocorrectRules.h"
#include "language/Spellchecker.h"
#include "language/SpellingText.h"
#include "LanguageFixture.h"

using namespace languagetest;

namespace {

// Words judged where they stand in a paragraph: a word that is part of a known phrase, a plural
// ending in parentheses, the form a word is counted in.
class WordContextTest : public DocSpellcheckTest {
protected:
  void SetUp() override {
    DocSpellcheckTest::SetUp();
    Package("en", 1033, {"book", "books", "match", "matches", "the", "a", "Paris", "house", "meeting"},
            {"phrases.tlx"});
    Write("phrases.tlx", "ad hoc\r\nde facto standard\r\n");
  }
  // The context check of the word at [start, start + length) of a paragraph of the text.
  uint8_t InContext(const std::string& text, int32_t start, int32_t length, TSuggestions* suggestions = nullptr) {
    TPar* par = Par(text);
    TSpellchecker* s = SpellcheckManager().FindSpellchecker(1033, true);
    EXPECT_NE(s, nullptr);
    if (!s) return crMisspelt;
    const TWordSpan span{par->Index, start, 0, 0, length, 0};
    return s->CheckInContext(*Doc, span, AnsiString(text.substr(start, length)), suggestions, 1033);
  }
};

}  // namespace

TEST_F(WordContextTest, AWordOfAKnownPhraseOrAParenthesizedPluralIsAcceptedInContext) {
  struct Case {
    const char* text;
    int32_t start, length;
    uint8_t result;
  };
  const Case cases[] = {
      {"an ad hoc meeting", 6, 3, crCorrect},            // "ad hoc" is a phrase of the dictionary
      {"an ad hoc meeting", 3, 2, crCorrect},            // and so is its first word
      {"a hoc meeting", 2, 3, crMisspelt},               // alone it is not
      {"the pre-ad hoc meeting", 11, 3, crCorrect},      // the piece before the hyphen is dropped
      {"a de facto standard-setter", 5, 5, crCorrect},   // and the piece after one
      {"the book(s) here", 9, 1, crCorrect},             // "books" is a word
      {"the match(s) here", 10, 1, crMisspelt},          // "matchs" is not
  };
  for (const Case& c : cases) EXPECT_EQ(InContext(c.text, c.start, c.length), c.result) << c.text;
  // The plural ending gets its right form as the suggestion.
  TSuggestions suggestions;
  EXPECT_EQ(InContext("the match(s) here", 10, 1, &suggestions), crMisspelt);
  EXPECT_EQ(suggestions, (TSuggestions{"es"}));
}

// The counted form of a word: lower case when that is correct, a name's own capitals, else the
// typed form with the fewest capitals. A new generation forgets them.
TEST_F(WordContextTest, ThePreferredFormIsTheUsualSpellingOfAWord) {
  TSpellchecker* s = SpellcheckManager().FindSpellchecker(1033, true);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetPreferredForm("House"), "house");
  EXPECT_EQ(s->GetPreferredForm("PARIS"), "Paris");
  EXPECT_EQ(s->GetPreferredForm("QWERTZ"), "QWERTZ");
  EXPECT_EQ(s->GetPreferredForm("Qwertz"), "Qwertz");
  EXPECT_EQ(s->GetPreferredForm("QWERTZ"), "Qwertz");
  EXPECT_EQ(s->GetPreferredForm("qwertz"), "qwertz");
  SpellcheckManager().InvalidateResults();
  EXPECT_EQ(s->GetPreferredForm("QWERTZ"), "QWERTZ");
}

// With the hunspell engine, a word the engine accepts with a trailing period is counted for
// Zidad Uvud without it; the user's dictionary still gives words and single-letter suggestions.
TEST_F(WordContextTest, HunspellCountsTheFormWithoutItsPeriodAndTheUsersWordsStillCount) {
  ASSERT_TRUE(std::filesystem::exists("/usr/share/hunspell/en_US.dic")) << "hunspell-en-us comes with scripts/setup";
  std::filesystem::remove(Dir / "en.qsc");
  Write("en_US.qsc", SettingsText(1033, {"/usr/share/hunspell/en_US.dic"}, {"mine.tlx"}, true));
  Write("mine.tlx", "zorbly\r\n");
  FreeSpellcheckGlobals();
  SetSpellcheckFolders({Folder()});
  SetHunspellDictionaryFolder("/usr/share/hunspell/");
  TSpellchecker* s = SpellcheckManager().FindSpellchecker(1033, true);
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(s->UsesHunspell);
  // The word is the pending typed word of the document being checked: it is collected.
  TPar* par = Par("see etc. here");
  Doc->HasPendingTypedWord = true;
  Doc->PendingTypedWordPar = par->Index;
  Doc->PendingTypedWordStart = 4;
  Doc->PendingTypedWordLength = 4;
  SetSpellingDocument(Doc.get());
  const TWordSpan span{par->Index, 4, 0, 0, 4, 0};
  EXPECT_EQ(s->CheckSpelling("etc.", &span, 1033, nullptr, false), crCorrect);
  s->WaitForZidadUvudLoad();
  EXPECT_TRUE(s->ZidadUvudWords.Contains("etc"));
  EXPECT_FALSE(s->ZidadUvudWords.Contains("etc."));
  SetSpellingDocument(nullptr);
  EXPECT_EQ(s->CheckSpelling("zorbly", nullptr, 1033, nullptr, false), crCorrect);
  TSuggestions suggestions;
  EXPECT_EQ(s->CheckSpelling("zorblx", nullptr, 1033, &suggestions, false), crMisspelt);
  EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), "zorbly"), suggestions.end());
}

// Words met again, in whatever case, find the form counted before: accented capitals share
// the entry of their small letters, another accent makes another word.
TEST_F(WordContextTest, AWordMetAgainInAnotherCaseFindsItsForm) {
  TSpellchecker* s = SpellcheckManager().FindSpellchecker(1033, true);
  ASSERT_NE(s, nullptr);
  const std::vector<std::pair<std::string, std::string>> typed = {
      {"\xC9" "CLAIRS", "\xC9" "CLAIRS"},            // not in the lexicon: as typed
      {"\xC9" "clairs", "\xC9" "clairs"},            // fewer capitals win
      {"\xE9" "clairs", "\xE9" "clairs"},
      {"\xC9" "CLAIRS", "\xE9" "clairs"},            // the same bytes as before
      {"eclairs", "eclairs"},                        // another word
      {"HOUSE", "house"},
      {"House", "house"},
      {"HOUSE", "house"},
  };
  for (const auto& [word, form] : typed) EXPECT_EQ(s->GetPreferredForm(word), form) << word;
}

// A quote run into a word is split off with a blank; it becomes the typographic quote of the
// AutoCorrect rules unless the nearest double quote around the word in its paragraph is a
// straight one (looking back first).
TEST_F(WordContextTest, ASplitQuoteFollowsTheQuotesAroundTheWord) {
  TSpellchecker* s = SpellcheckManager().FindSpellchecker(1033, true);
  ASSERT_NE(s, nullptr);
  TAutocorrectManager rules{nullptr};
  RegisterAutocorrectManager(&rules);
  struct TUnregister {
    ~TUnregister() { RegisterAutocorrectManager(nullptr); }
  } unregister;
  char opening = '"', closing = '"';
  ASSERT_TRUE(AutocorrectRules().SmartQuotes(1033, opening, closing)) << "English uses smart quotes";
  const AnsiString curly = AnsiString("book ") + opening + "house";
  struct Case {
    const char* text;   // the word is "book\"house" at offset 8
    bool straight;
  };
  const Case cases[] = {
      {"he said book\"house", false},                // no quote outside the word
      {"he said book\"house, \"x\"", true},           // a straight one after it
      {"a \"b\" c book\"house \x93x\x94", true},    // a straight one before wins over a curly one after
      {"a \x93" "b\x94 c book\"house \"x\"", false},  // a curly one before wins over a straight one after
  };
  SetSpellingDocument(Doc.get());
  for (const Case& c : cases) {
    const std::string text = c.text;
    const int32_t start = static_cast<int32_t>(text.find("book"));
    TPar* par = Par(text);
    const TWordSpan span{par->Index, start, 0, 0, 10, 0};
    EXPECT_EQ(IsStraightQuoteContext(&span), c.straight) << c.text;
    TSuggestions suggestions;
    EXPECT_EQ(s->CheckWord("book\"house", &span, 1033, &suggestions), crMisspelt);
    const bool hasStraight = std::find(suggestions.begin(), suggestions.end(), "book \"house") != suggestions.end();
    const bool hasCurly = std::find(suggestions.begin(), suggestions.end(), curly) != suggestions.end();
    EXPECT_EQ(hasStraight, c.straight) << c.text;
    EXPECT_EQ(hasCurly, !c.straight) << c.text;
  }
  // Without a document or a quote nearby the rules' quotes are used.
  SetSpellingDocument(nullptr);
  TSuggestions suggestions;
  EXPECT_EQ(s->CheckWord("book\"house", nullptr, 1033, &suggestions), crMisspelt);
  EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), curly), suggestions.end());
}
