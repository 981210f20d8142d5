// The AutoCorrect rule sets: the replacement pairs with the user's changes kept in the settings,
// and the replacement list correcting a word typed before a delimiter.
#include <gtest/gtest.h>

#include "core/LangCase.h"
#include "core/RegistryEx.h"
#include "platform/CodePage.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/Selection.h"
#include "editing/UndoHistory.h"
#include "language/AutocorrectManager.h"
#include "language/AutocorrectTyping.h"
#include "language/SpellingText.h"
#include "LanguageFixture.h"
#include "services/DocumentServices.h"

using namespace languagetest;

namespace {

std::vector<AnsiString> Lefts(const TAutocorrectLangOptions& options) {
  std::vector<AnsiString> lefts;
  TReplaceTextPair pair;
  for (int i = 0; i < options.PairCount(); ++i) {
    options.GetPair(i, pair);
    lefts.push_back(pair.Left);
  }
  std::sort(lefts.begin(), lefts.end());
  return lefts;
}

TEST(AutocorrectRules, ALanguageStartsFromTheDefaultPairsAndKeepsTheUsersChangesAsDifferences) {
  testsupport::TempDir folder;
  TRegistryEx storage(folder / "Settings.conf");
  storage.KeyPrefix = kSettingsKeyPrefix;
  TAutocorrectLangOptions options(0x0407);
  options.Load(&storage);
  EXPECT_EQ(options.Lang, 7);
  EXPECT_EQ(Lefts(options), (std::vector<AnsiString>{"(c)", "(r)", "(tm)", "- ", "--", "...", "<<", ">>"}));
  TReplaceTextPair pair;
  options.GetPair(options.IndexOfLeft("(tm)"), pair);
  EXPECT_EQ(pair.Right, u"\u2122");
  EXPECT_EQ(pair.RightEsc, "^_#U2221");
  EXPECT_EQ(options.MaxLeftLen, 4u);

  // The user removes a built-in pair and adds one: one line each, and a reload agrees.
  options.RplcTxt.erase(options.RplcTxt.begin() + options.IndexOfLeft("<<"));
  options.AddReplacement("wrod", "word");
  options.AddReplacement("wrod", "w\xF6rd");  // the same left text: replaced, not added
  options.Save(storage);
  EXPECT_EQ(storage.ReadLongString("Autocorrect\\7\\RplcTxt", ""), "wrod\t^_#U7700F60072006400");
  EXPECT_EQ(storage.ReadLongString("Autocorrect\\7\\RplcTxt_Rmv", ""), "<<\t^_#UAB00");
  TAutocorrectLangOptions reloaded(7);
  reloaded.Load(&storage);
  EXPECT_EQ(reloaded.RplcTxt, options.RplcTxt);
  reloaded.GetPair(reloaded.IndexOfLeft("wrod"), pair);
  EXPECT_EQ(pair.Right, u"w\u00F6rd");
  EXPECT_EQ(reloaded.IndexOfLeft("<<"), -1);
}

TEST(AutocorrectRules, TheLeftTextIsFoundIgnoringCaseAndTheExactPairFirst) {
  TAutocorrectLangOptions options(9);
  options.Load(nullptr);
  options.AddReplacement("teh", "the");
  options.AddReplacement("Teh", "The");
  TReplaceTextPair pair;
  options.GetPair(options.IndexOfLeft("Teh"), pair);
  EXPECT_EQ(pair.Left, "Teh");
  options.GetPair(options.IndexOfLeft("teh"), pair);
  EXPECT_EQ(pair.Left, "teh");
  options.GetPair(options.IndexOfLeft("TEH"), pair);
  EXPECT_EQ(LangLowerCase(pair.Left), "teh");
  EXPECT_EQ(options.IndexOfLeft("tehx"), -1);
}

TEST(AutocorrectRules, TheTypedTailFindsTheLongestPairInTheTypedCase) {
  TAutocorrectLangOptions options(9);
  options.Load(nullptr);
  options.AddReplacement("teh", "the");
  options.AddReplacement("Paris", "PARIS");  // only changes the case: exact text only
  options.AddReplacement("dont", "don't");
  options.OtherEx.Add("wrod");
  options.AddReplacement("wrod", "word");
  struct Case {
    const char16_t* Text;
    bool Found;
    const char16_t* Replacement;
    int32_t Length, Kept;
  };
  for (const Case& c : {Case{u"a teh ", true, u"the", 3, 1}, Case{u"Teh.", true, u"The", 3, 1},
                        Case{u"TEH ", true, u"THE", 3, 1}, Case{u"xteh ", false, u"", 0, 0},
                        Case{u"(c)", true, u"\u00A9", 3, 0}, Case{u"a - ", true, u"\u2013 ", 2, 0},
                        Case{u"wait...", true, u"\u2026", 3, 0}, Case{u"Paris ", true, u"PARIS", 5, 1},
                        Case{u"paris ", false, u"", 0, 0}, Case{u"dont ", true, u"don\u2019t", 4, 1},
                        Case{u"wrod ", false, u"", 0, 0}, Case{u"", false, u"", 0, 0}}) {
    SCOPED_TRACE(WideToCodePage(1252, c.Text));
    TReplacementMatch match;
    EXPECT_EQ(FindReplacement(options, c.Text, match), c.Found);
    EXPECT_EQ(match.Replacement, c.Replacement);
    EXPECT_EQ(match.Length, c.Length);
    EXPECT_EQ(match.KeptAtEnd, c.Kept);
  }
}

TEST(AutocorrectRules, GetLangOptionsKeepsOneRuleSetPerPrimaryLanguage) {
  TAutocorrectManager manager(nullptr);
  EXPECT_EQ(&manager.GetLangOptions(0x0409), &manager.GetLangOptions(0x0809));
  EXPECT_NE(&manager.GetLangOptions(0x0409), &manager.GetLangOptions(0x040C));
  manager.AddReplacement(0x0809, "colour", "color");
  const auto pairs = manager.ReplacementPairs(0x0409);
  EXPECT_NE(std::find(pairs.begin(), pairs.end(), std::pair<AnsiString, AnsiString>{"colour", "color"}), pairs.end());
}

class AutocorrectTypingTest : public DocSpellcheckTest {
protected:
  void SetUp() override {
    static TDocumentServices services;
    DocSpellcheckTest::SetUp();
    RemoveSpellingDocument(Doc.get());
    Doc = std::make_unique<TDoc>(false);
    AddSpellingDocument(Doc.get());
    Package("en", 1033, {"a", "the", "word", "is", "here"});
    RegisterAutocorrectManager(&Manager);
  }
  void TearDown() override {
    RegisterAutocorrectManager(nullptr);
    DocSpellcheckTest::TearDown();
  }
  // Types the text as the document window does: each delimiter is followed by action 26.
  void Type(const std::u16string& text) {
    for (char16_t c : text) {
      TTypeTextArgs typed;
      typed.Text = std::u16string(1, c);
      ExecuteCommand(*Doc, typed);
      if (c == ' ' || c == '.' || c == ')') {
        TAutoCorrectAfterTypingArgs correct;
        correct.Delimiter = c;
        ExecuteCommand(*Doc, correct);
      }
    }
  }
  std::string Text() {
    const TPar& par = *Doc->ParAt(Typed);
    return ParagraphText(par).substr(0, par.CharCount() - 1);
  }

  TAutocorrectManager Manager{nullptr};
  int32_t Typed = 0;  // the paragraph typed in
};

TEST_F(AutocorrectTypingTest, AStoredRuleCorrectsTheNextTypedWordsInTheirOwnCase) {
  // The new document's paragraph, empty, in English.
  Doc->InitNew();
  Typed = Doc->StoryStart(stMain);
  TPar& par = *Doc->ParAt(Typed);
  par.AssignStream(nullptr, 0);
  par.AppendRecord(csLanguage, 1033);
  par.AppendRecord(rcSpecialChar, ccParMark);
  SetSelection(*Doc, Typed, 0, 0, 0, Typed);
  Type(u"a wrod ");
  EXPECT_EQ(Text(), "a wrod ") << "no rule yet";

  // The spelling menu's AutoCorrect item stores the rule; the next typed word takes it.
  Manager.AddReplacement(1033, "wrod", "word");
  Type(u"wrod is (c). Wrod ");
  EXPECT_EQ(Text(), "a wrod word is \xA9. Word ");
  EXPECT_EQ(Doc->Edit.Caret.Char, Doc->ParAt(Typed)->CharCount() - 1);
  // Typing goes on after the correction.
  Type(u"here");
  EXPECT_EQ(Text(), "a wrod word is \xA9. Word here");
}

}  // namespace
