// The capitalisation question before a word goes into a user dictionary, and the list editor
// that edits a user dictionary.
#include <gtest/gtest.h>

#include <filesystem>

#include "LanguageFixture.h"
#include "core/MessageServices.h"
#include "core/ScriptedMessagePresenter.h"
#include "language/SpellcheckLexicon.h"
#include "language/Spellchecker.h"
#include "language/StringListEditor.h"
#include "language/WordCase.h"
#include "support/ScriptedStringListDialog.h"
#include "support/ScriptedWordCaseQuestion.h"

using namespace languagetest;

namespace {

// Each row is checked in two steps: whether the word raises the question at all, and, only if it
// does, which three forms are offered and which one is preselected.
TEST(WordCase, OnlyWordsWithCapitalsThatAreNotMixedAreAskedAbout) {
  struct Case {
    const char* Word;
    int32_t Language;
    bool Asked;
    // Rows that raise no question leave these empty, and the loop moves on before reading them, so
    // they say nothing about what WordCaseForms returns for such words.
    const char *Lower = "", *Capitalized = "", *Upper = "";
    // Counts the forms from 1 in the order lower, capitalised, upper. "NASA" gives 3 and "Paris"
    // gives 2; "Jean-pierre" also gives 2, although its capitalised form is "Jean-Pierre".
    int Preselected = 0;
  };
  // The language decides whether a letter after an apostrophe gets a capital: "O'NEILL" becomes
  // "O'Neill" under 1033 but "O'neill" under 1031. A lone capital such as "A" raises no question.
  for (const Case& c : {Case{"NASA", 1033, true, "nasa", "Nasa", "NASA", 3},
                        Case{"O'NEILL", 1033, true, "o'neill", "O'Neill", "O'NEILL", 3},
                        Case{"O'NEILL", 1031, true, "o'neill", "O'neill", "O'NEILL", 3},
                        Case{"L'ETAT", 1036, true, "l'etat", "L'Etat", "L'ETAT", 3},
                        Case{"Jean-pierre", 1036, true, "jean-pierre", "Jean-Pierre", "JEAN-PIERRE", 2},
                        Case{"Paris", 1033, true, "paris", "Paris", "PARIS", 2},
                        Case{"nasa", 1033, false, "", "", "", 0},
                        Case{"iPhone", 1033, false, "", "", "", 0}, Case{"McDonald", 1033, false, "", "", "", 0},
                        Case{"A", 1033, false, "", "", "", 0}}) {
    SCOPED_TRACE(c.Word);
    EXPECT_EQ(WordCaseNeedsQuestion(c.Word), c.Asked);
    if (!c.Asked) continue;
    const TWordCaseForms forms = WordCaseForms(c.Word, c.Language);
    EXPECT_EQ(forms.Lower, c.Lower);
    EXPECT_EQ(forms.Capitalized, c.Capitalized);
    EXPECT_EQ(forms.Upper, c.Upper);
    EXPECT_EQ(forms.Preselected, c.Preselected);
  }
}

class UserDictionaryEditingTest : public SpellcheckTest {
protected:
  void SetUp() override {
    SpellcheckTest::SetUp();
    // Registers the address of a fixture member, so TearDown has to clear it before the fixture is
    // destroyed.
    RegisterWordCaseQuestion(&Question);
  }
  void TearDown() override {
    RegisterWordCaseQuestion(nullptr);
    SpellcheckTest::TearDown();
  }
  testsupport::TScriptedWordCaseQuestion Question;
};

TEST_F(UserDictionaryEditingTest, TheChosenCapitalisationGoesIntoTheDictionaryAndCancelAddsNothing) {
  Write("mine.tlx", "house\n");
  Package("en", 1033, {"the"}, {"mine.tlx"});
  TSpellchecker* spellchecker = Checker(1033);
  ASSERT_NE(spellchecker, nullptr);
  // An assertion that stops the test, because the next line takes element 0 by reference.
  ASSERT_EQ(spellchecker->EditableLexicons.size(), 1u);
  TSpellcheckLexicon& lexicon = *spellchecker->EditableLexicons[0].Lexicon;

  // Zero plays Cancel: the call returns false and the lexicon stays as it was. Other answers pick
  // a form by its number.
  Question.Answer = 0;
  EXPECT_FALSE(spellchecker->AddWordToDictionary("NASA", 0));
  EXPECT_FALSE(lexicon.Words.Contains("NASA"));
  Question.Answer = 2;  // "Nasa": capitalised and upper case pass, lower case does not
  EXPECT_TRUE(spellchecker->AddWordToDictionary("NASA", 0));
  // The file was written with a bare "\n", yet the lexicon's text ends each line with "\r\n".
  EXPECT_EQ(lexicon.Text(), "house\r\nNasa\r\n");
  EXPECT_EQ(spellchecker->CheckSpelling("Nasa", nullptr, 1033, nullptr, false), crCorrect);
  EXPECT_EQ(spellchecker->CheckSpelling("nasa", nullptr, 1033, nullptr, false), crMisspelt);
  // Lower case and mixed case words go in without a question.
  const size_t asked = Question.Shown.size();
  EXPECT_TRUE(spellchecker->AddWordToDictionary("iPhone", 0));
  EXPECT_TRUE(spellchecker->AddWordToDictionary("wrod", 0));
  // The count taken before the two calls must not have moved; the total of two comes from the
  // cancelled and the accepted "NASA".
  EXPECT_EQ(Question.Shown.size(), asked);
  ASSERT_EQ(Question.Shown.size(), 2u);
  EXPECT_EQ(Question.Shown[0].Preselected, 3);
}

TEST(StringListEditor, EntriesAreAddedOnceDeletedAndRefusedByTheValidator) {
  TStringListEditor editor({"pear", "apple", "", "fig"}, 1033,
                           [](const AnsiString& entry) { return entry.find(' ') == AnsiString::npos; });
  // The constructor sorts the items and drops the empty one, which fixes the indexes used below:
  // apple 0, fig 1, pear 2.
  ASSERT_EQ(editor.Items(), (std::vector<AnsiString>{"apple", "fig", "pear"}));
  EXPECT_TRUE(editor.CanDeleteAll());
  editor.SetEntry(u"pe");  // typing highlights the first item it begins
  EXPECT_EQ(editor.Highlighted(), 2);
  EXPECT_TRUE(editor.CanAdd());
  // Highlighting is not enough for deletion: "pear" is highlighted, but the entry "pe" is not
  // itself an item.
  EXPECT_FALSE(editor.CanDelete());
  EXPECT_EQ(editor.CloseQuestion(), "Are you sure that you want close this dialog without adding \"pe\" to the list?");
  editor.SetEntry(u"two words");
  EXPECT_FALSE(editor.CanAdd()) << "the validator refuses it";
  editor.SetEntry(u"caf\u00E9");
  editor.Add();
  // The entry is UTF-16 while items are byte strings, so the accented letter is stored as the
  // single byte E9.
  EXPECT_EQ(editor.Item(editor.Highlighted()), "caf\xE9");
  EXPECT_FALSE(editor.CanAdd()) << "already in the list";
  EXPECT_TRUE(editor.CanDelete());
  EXPECT_EQ(editor.CloseQuestion(), "");
  editor.ClickItem(3);  // "pear" (the last)
  EXPECT_EQ(editor.Entry(), u"pear");
  editor.Delete();
  EXPECT_EQ(editor.Items(), (std::vector<AnsiString>{"apple", "caf\xE9", "fig"}));
  // Index 3 was deleted and three items remain, so the highlight falls back to 2.
  EXPECT_EQ(editor.Highlighted(), 2) << "the selection moves to the last item";
  // Loaded lines: blanks, duplicates and refused lines go.
  editor.LoadLines({"kiwi", "", "banana", "kiwi", "two words", "apple"});
  // Loading replaces the old list, so "fig" is gone too, and the result is sorted.
  EXPECT_EQ(editor.Items(), (std::vector<AnsiString>{"apple", "banana", "kiwi"}));
  EXPECT_EQ(editor.SaveText(), "apple\r\nbanana\r\nkiwi\r\n");
  editor.DeleteAll();
  EXPECT_FALSE(editor.CanDeleteAll());
}

TEST_F(UserDictionaryEditingTest, EditDictionaryOpensTheEditorOnTheDictionaryAndTakesItsListOnOk) {
  Write("mine.tlx", "house\nbarn\n");
  Package("en", 1033, {"the"}, {"mine.tlx"});
  TSpellchecker* spellchecker = Checker(1033);
  ASSERT_NE(spellchecker, nullptr);
  // Edits the list as a user would in the dialog: the entry it opened with added, "house" deleted.
  testsupport::TScriptedStringListDialog dialog;
  dialog.Edits = [](TStringListEditor& editor, const TStringListRequest& request) {
    editor.SetEntry(request.InitialText);
    editor.Add();
    // Delete acts on the item matching the entry, so the entry is set first.
    editor.SetEntry(u"house");
    editor.Delete();
  };
  RegisterStringListDialog(&dialog);
  dialog.Accept = false;
  EXPECT_FALSE(spellchecker->EditDictionary(0, "wrod"));
  EXPECT_EQ(spellchecker->CheckSpelling("house", nullptr, 1033, nullptr, true), crCorrect) << "Cancel changes nothing";
  EXPECT_EQ(dialog.Caption, "Dictionary \"mine.tlx\"");
  EXPECT_EQ(dialog.Label, "&Words:");
  EXPECT_EQ(dialog.Initial, u"wrod");

  dialog.Accept = true;
  // Asking before the edit lets a misspelt answer be cached; otherwise the check after OK would
  // not show that old answers are dropped.
  EXPECT_EQ(spellchecker->CheckSpelling("wrod", nullptr, 1033, nullptr, true), crMisspelt);
  EXPECT_TRUE(spellchecker->EditDictionary(0, "wrod"));
  EXPECT_EQ(spellchecker->CheckSpelling("wrod", nullptr, 1033, nullptr, true), crCorrect) << "cached answers went";
  EXPECT_EQ(spellchecker->CheckSpelling("house", nullptr, 1033, nullptr, true), crMisspelt);
  // Without an editor an error names it.
  RegisterStringListDialog(nullptr);
  TScriptedMessagePresenter messages;
  SetMessagePresenter(&messages);
  EXPECT_FALSE(spellchecker->EditDictionary(0, "x"));
  // The presenter is a local object, so it is unregistered before it goes out of scope.
  SetMessagePresenter(nullptr);
  ASSERT_FALSE(messages.Shown.empty());
  EXPECT_NE(messages.Shown.back().Text.find("list editor"), std::string::npos);
  // The edited dictionary is written when it is let go.
  spellchecker->Unload();
  // Reads the bytes on disk, so it checks the saved file and not the lexicon in memory.
  EXPECT_EQ(testsupport::ReadFileBytes(Folder() + "mine.tlx").find("house"), std::string::npos);
  EXPECT_NE(testsupport::ReadFileBytes(Folder() + "mine.tlx").find("wrod"), std::string::npos);

}

}  // namespace
