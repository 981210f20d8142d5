#include <gtest/gtest.h>

#include "core/Options.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "language/WordForms.h"
#include "language/ZidadUvudCache.h"
#include "LanguageFixture.h"

using namespace languagetest;

namespace {

struct TWordCount {
  const char* Text;
  int32_t Count;
};

class ZidadUvudCompletionsTest : public DocSpellcheckTest {
protected:
  void SetUp() override {
    DocSpellcheckTest::SetUp();
    FSavedEdit = Options().Edit;
    Package("en", 1033,
            {"the", "these", "a", "end", "house", "houses", "household", "housework", "incomplete", "incompletes",
             "incomprehensible", "income", "quick", "brown", "fox"});
    Package("fr", 1036, {"le", "la", "ordinateur", "ordinateurs", "ordre"});
  }
  void TearDown() override {
    Options().Edit = FSavedEdit;
    DocSpellcheckTest::TearDown();
  }
  TSpellchecker& Words(int32_t language, const std::vector<TWordCount>& words) {
    TSpellchecker* spellchecker = Checker(language);
    EXPECT_NE(spellchecker, nullptr);
    spellchecker->WaitForZidadUvudLoad();
    spellchecker->ZidadUvudWords.Clear();
    for (const TWordCount& word : words) spellchecker->ZidadUvudWords.Add(word.Text, word.Count);
    return *spellchecker;
  }
  // The completions with the caret at the end of the last paragraph (or at the given character).
  std::vector<AnsiString> Complete(int32_t caretChar = -1, bool overwrite = false) {
    TPar* par = Doc->ParAt(Doc->ParCount() - 1);
    Doc->Edit.Caret = TDocPos{par->Index, caretChar < 0 ? par->CharCount() - 1 : caretChar, 0, 0};
    TSpellcheckManager& manager = SpellcheckManager();
    manager.ComputeCompletions(*Doc, overwrite);
    std::vector<AnsiString> texts;
    for (const TCompletion& completion : manager.Completions) texts.push_back(completion.Text);
    return texts;
  }

  // Types characters at the caret as the document window does.
  void Type(const std::string& text) {
    for (char c : text) {
      TPar* par = Doc->ParAt(Doc->Edit.Caret.Par);
      const uint8_t byte = static_cast<uint8_t>(c);
      const bool pending = BeforeTypedCharacter(*Doc, byte);
      ASSERT_TRUE(par->InsertStream(par->CharToOffset(Doc->Edit.Caret.Char), &byte, 1));
      ++Doc->Edit.Caret.Char;
      AfterTypedCharacter(*Doc, byte, pending);
    }
  }

  TEditOptions FSavedEdit;
};

using TTexts = std::vector<AnsiString>;

TEST_F(ZidadUvudCompletionsTest, TypedTextIsCompletedInItsCaseAndRankedByUse) {
  Words(1033, {{"incomprehensible", 1}, {"incomplete", 5}, {"income", 0}, {"house", 9}, {"household", 7},
               {"houses", 1}, {"housework", 0}});
  struct TCase {
    const char* Text;
    int32_t Caret;
    TTexts Expected;
  } cases[] = {
      // Nothing before the third character.
      {"inc", 2, {}},
      {"inc", -1, {"incomplete", "incomprehensible", "income"}},
      {"INC", -1, {"INCOMPLETE", "INCOMPREHENSIBLE", "INCOME"}},
      {"Inc", -1, {"Incomplete", "Incomprehensible", "Income"}},
      // The typed word is the last word of the text before the caret.
      {"an incomp", -1, {"incomplete", "incomprehensible"}},
      // "house" adds too little and takes the ones scoring below half of it with it.
      {"hous", -1, {"household"}},
      // Right after a period without a blank nothing is offered.
      {"the end.inc", -1, {}},
      {"xyz", -1, {}},
  };
  for (const TCase& c : cases) {
    ReplaceDocument(true);
    Par(c.Text);
    EXPECT_EQ(Complete(c.Caret), c.Expected) << c.Text << " at " << c.Caret;
  }
}

// Once the word-usage data is in use, forms of one word stand together, the family's best first;
// forms the suffix rules make count when the built-in families do not know the word.
TEST_F(ZidadUvudCompletionsTest, FormsOfOneWordAreGroupedBehindTheBestOfThem) {
  Words(1033, {{"housing", 9}, {"houseboat", 8}, {"housed", 7}});
  Par("hou");
  EXPECT_EQ(Complete(), (TTexts{"housing", "houseboat", "housed"})) << "by use alone";
  TOverusedWordsLangData data{1033};
  RegisterCompletionFamilies([&data](int32_t, const AnsiString& word) { return CompletionFamilyForms(data, word); });
  // Offered in the typed text's case, the words are still judged as collected: what the
  // completions showed is no form the user wrote.
  ReplaceDocument(true);
  Par("Hou");
  EXPECT_EQ(Complete(), (TTexts{"Housing", "Housed", "Houseboat"}));
  EXPECT_EQ(Checker(1033)->GetPreferredForm("HOUSING"), "housing");
  ReplaceDocument(true);
  Par("hou");
  EXPECT_EQ(Complete(), (TTexts{"housing", "housed", "houseboat"}));
  RegisterCompletionFamilies(nullptr);
}

TEST_F(ZidadUvudCompletionsTest, TheDocumentAroundTheCaretRaisesTheWordsItUses) {
  Words(1033, {{"incomprehensible", 0}, {"incomplete", 0}});
  Par("It was incomprehensible to all of us.");
  Par("The letter was so incomp");
  EXPECT_EQ(Complete(), (TTexts{"incomprehensible", "incomplete"}));
  // The span is the typed word.
  const TCompletionSpan span = SpellcheckManager().CompletionSpan;
  EXPECT_EQ(span.Start, 18);
  EXPECT_EQ(span.Length, 6);
}

TEST_F(ZidadUvudCompletionsTest, APluralDeterminerOffersThePluralAsWell) {
  Words(1033, {{"house", 3}});
  Par("these hou");
  EXPECT_EQ(Complete(), (TTexts{"house", "houses"}));
  ReplaceDocument(true);
  Par("the hou");
  EXPECT_EQ(Complete(), (TTexts{"house"}));
}

TEST_F(ZidadUvudCompletionsTest, FrenchCompletesThePartAfterAnElidedArticle) {
  Words(1036, {{"ordinateur", 2}, {"ordre", 0}});
  Par("l'ordi", 1036);
  EXPECT_EQ(Complete(), (TTexts{"ordinateur"}));
  EXPECT_EQ(SpellcheckManager().CompletionSpan.Start, 2);
}

// English text is completed from both English spellcheckers' words: the other one's join by score
// when the text's own spellchecker accepts them (a phrase when each of its parts is correct).
TEST_F(ZidadUvudCompletionsTest, TheOtherEnglishSpellingCompletesTooWhatTheTextsOwnAccepts) {
  Package("en", 1033, {"the", "end", "colour", "colourful", "colorful", "color", "scheme", "xylophone"});
  Package("engb", 2057, {"the", "end", "colour", "colourful", "colouring", "scheme"});
  Words(2057, {{"colourful", 4}, {"colouring", 6}, {"colour scheme", 3}, {"colour shceme", 9}, {"colorful", 1}});
  struct TCase {
    const char* Name;
    std::vector<TWordCount> American;
    const char* Text;
    int32_t Language;
    TTexts Expected;
  } cases[] = {
      // One completion of its own gets no score: every accepted British one ranks above it.
      {"alone", {{"colorful", 2}}, "colo", 1033, {"colourful", "colour scheme", "colorful"}},
      // A word both offer keeps the higher score; "colouring" and a misspelt part stay out.
      {"ranked", {{"colorful", 8}, {"colourful", 1}}, "colo", 1033, {"colorful", "colourful", "colour scheme"}},
      // The American list has nothing for "the colo" or "colo": the British one completes "colo".
      {"last text tried", {{"xylophone", 1}}, "the colo", 1033, {"colourful", "colour scheme", "colorful"}},
      {"after a period", {{"colorful", 2}}, "the end.colo", 1033, {}},
  };
  for (const TCase& c : cases) {
    Words(1033, c.American);
    ReplaceDocument(true);
    Par(c.Text, c.Language);
    EXPECT_EQ(Complete(), c.Expected) << c.Name;
  }
  // The last case's span: the typed word after "the ".
  ReplaceDocument(true);
  Par("the colo");
  Words(1033, {{"xylophone", 1}});
  ASSERT_EQ(Complete().size(), 3u);
  EXPECT_EQ(SpellcheckManager().CompletionSpan.Start, 4);
  EXPECT_EQ(SpellcheckManager().CompletionSpan.Length, 4);
  EXPECT_EQ(SpellcheckManager().CompletionSpellchecker, Checker(1033));
  // Joined from the other list, an entry has no place in the first one's.
  for (const TCompletion& completion : SpellcheckManager().Completions)
    if (completion.Text == "colour scheme") {
      EXPECT_EQ(completion.Object, -1);
    }

  // British text: the American words are judged by the British spellchecker, which has no "colorful".
  Words(2057, {{"colourful", 1}});
  Words(1033, {{"colorful", 5}, {"colourful", 1}});
  ReplaceDocument(true);
  Par("colo", 2057);
  EXPECT_EQ(Complete(), (TTexts{"colourful"}));

  // A second list still loading adds nothing.
  TSpellchecker& british = Words(2057, {{"colourful", 4}});
  Words(1033, {{"xylophone", 1}});
  ReplaceDocument(true);
  Par("colo");
  TLoadZidadUvudThread loader(british, std::string());
  british.ZidadUvudLoader.store(&loader);
  EXPECT_EQ(Complete(), TTexts{});
  british.ZidadUvudLoader.store(nullptr);
  EXPECT_EQ(Complete(), TTexts{"colourful"});
}

TEST_F(ZidadUvudCompletionsTest, NothingIsOfferedInOverwriteModeWithASelectionOrWhileTheCacheLoads) {
  TSpellchecker& spellchecker = Words(1033, {{"incomprehensible", 1}});
  Par("incomp");
  EXPECT_EQ(Complete(-1, true), TTexts{});
  Options().Edit.ZidadUvud = false;
  EXPECT_EQ(Complete(), TTexts{});
  Options().Edit.ZidadUvud = true;
  // A loader that has not finished: the lists are not complete yet.
  TLoadZidadUvudThread loader(spellchecker, std::string());
  spellchecker.ZidadUvudLoader.store(&loader);
  EXPECT_EQ(Complete(), TTexts{});
  spellchecker.ZidadUvudLoader.store(nullptr);
  EXPECT_EQ(Complete(), TTexts{"incomprehensible"});
}

TEST_F(ZidadUvudCompletionsTest, CollectingCountsTheTypedWordWithTheWordsBeforeIt) {
  TSpellchecker& spellchecker = Words(1033, {});
  TPar* par = Par("the quick brown");
  TPar* first = Par("incomprehensible");
  TSpellcheckManager& manager = SpellcheckManager();
  const auto count = [&](const char* phrase) {
    int index;
    return spellchecker.ZidadUvudPhrases.Find(phrase, index) ? spellchecker.ZidadUvudPhrases.Items[index].Value : -1;
  };
  manager.CollectTypedWords(*Doc, TDocRange{{par->Index, 10, 0, 0}, {par->Index, 15, 0, 0}}, spellchecker);
  EXPECT_EQ(count("quick brown"), 1);
  EXPECT_EQ(count("the quick brown"), 1);
  EXPECT_EQ(count("brown"), -1);
  manager.CollectTypedWords(*Doc, TDocRange{{par->Index, 10, 0, 0}, {par->Index, 15, 0, 0}}, spellchecker);
  EXPECT_EQ(count("the quick brown"), 2);
  // At a paragraph's start the word is counted alone; two characters are too few.
  manager.CollectTypedWords(*Doc, TDocRange{{first->Index, 0, 0, 0}, {first->Index, 16, 0, 0}}, spellchecker);
  EXPECT_EQ(count("incomprehensible"), 1);
  manager.CollectTypedWords(*Doc, TDocRange{{par->Index, 0, 0, 0}, {par->Index, 2, 0, 0}}, spellchecker);
  EXPECT_EQ(count("th"), -1);

  // An encrypted document is left out only when the option says so.
  spellchecker.ZidadUvudPhrases.Clear();
  Doc->FormatId = 4;
  Options().Edit.ZidadUvud_DontCollectEncDoc = true;
  manager.CollectTypedWords(*Doc, TDocRange{{par->Index, 10, 0, 0}, {par->Index, 15, 0, 0}}, spellchecker);
  EXPECT_EQ(spellchecker.ZidadUvudPhrases.Count(), 0);
  Options().Edit.ZidadUvud_DontCollectEncDoc = false;
  manager.CollectTypedWords(*Doc, TDocRange{{par->Index, 10, 0, 0}, {par->Index, 15, 0, 0}}, spellchecker);
  EXPECT_EQ(count("quick brown"), 1);
}

TEST_F(ZidadUvudCompletionsTest, ATypedWordIsCollectedWhenItsCheckEndsAndOfferedNextTime) {
  TSpellchecker& spellchecker = Words(1033, {});
  TPar* par = Par("");
  Doc->Edit.Caret = TDocPos{par->Index, 0, 0, 0};
  Type("the incomprehensible incomprehensibel ");
  EXPECT_TRUE(spellchecker.ZidadUvudWords.Contains("incomprehensible"));
  EXPECT_TRUE(spellchecker.ZidadUvudPhrases.Contains("the incomprehensible"));
  // A misspelt word is neither a candidate nor part of a phrase.
  EXPECT_FALSE(spellchecker.ZidadUvudWords.Contains("incomprehensibel"));
  EXPECT_FALSE(spellchecker.ZidadUvudPhrases.Contains("incomprehensible incomprehensibel"));
  Type("incomp");
  SpellcheckManager().ComputeCompletions(*Doc, false);
  ASSERT_EQ(SpellcheckManager().Completions.size(), 1u);
  EXPECT_EQ(SpellcheckManager().Completions[0].Text, "incomprehensible");
}

TEST_F(ZidadUvudCompletionsTest, AcceptingACompletionRaisesItAndLowersWhatWasTyped) {
  TSpellchecker& spellchecker = Words(1033, {{"incomprehensible", 1}});
  spellchecker.ZidadUvudPhrases.Add("incomp", 2);
  Par("incomp");
  EXPECT_EQ(Complete(), TTexts{"incomprehensible"});
  // The document as the window leaves it after putting the completion in.
  ReplaceDocument(true);
  TPar* par = Par("incomprehensible");
  TSpellcheckManager& manager = SpellcheckManager();
  manager.CompletionAccepted(*Doc, TDocRange{{par->Index, 0, 0, 0}, {par->Index, 16, 0, 0}}, "incomp");
  int index;
  ASSERT_TRUE(spellchecker.ZidadUvudWords.Find("incomprehensible", index));
  EXPECT_EQ(spellchecker.ZidadUvudWords.Items[index].Value, 3);
  ASSERT_TRUE(spellchecker.ZidadUvudPhrases.Find("incomp", index));
  EXPECT_EQ(spellchecker.ZidadUvudPhrases.Items[index].Value, 1);
  EXPECT_TRUE(spellchecker.ZidadUvudPhrases.Contains("incomprehensible"));
}

}  // namespace
