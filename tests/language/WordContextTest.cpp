#include <gtest/gtest.h>

#include <filesystem>

#include "document/Doc.h"
#include "document/Par.h"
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
