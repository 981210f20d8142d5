// The spellcheck dialog's decisions without its controls: the hints of its buttons, Change All
// (quiet or not, with AutoCorrect learning the pair), Ignore All, and adding words to a user
// dictionary that is made on the way when there is none.
#include <gtest/gtest.h>

#include <filesystem>

#include "LanguageFixture.h"
#include "core/LangManager.h"
#include "core/MessageServices.h"
#include "core/ScriptedMessagePresenter.h"
#include "language/AutocorrectLangOptions.h"
#include "language/AutocorrectManager.h"
#include "language/SpellcheckFormModel.h"
#include "language/SpellcheckerDownload.h"
#include "language/SpellcheckManager.h"
#include "language/SpellcheckLexicon.h"
#include "language/Spellchecker.h"

using namespace languagetest;

namespace {

// Each test starts with a folder holding one package "en" of three words, its spellchecker loaded,
// and a scripted presenter in place of message boxes. A test queues its answers with
// Presenter.Click and afterwards reads from Presenter.Shown what was asked.
class SpellcheckFormModelTest : public SpellcheckTest {
protected:
  void SetUp() override {
    SpellcheckTest::SetUp();
    SetMessagePresenter(&Presenter);
    Package("en", 1033, {"the", "house", "word"});
    Spellchecker = Checker(1033);
    // A fatal failure here keeps the test body from running, so the tests use Spellchecker without
    // checking it for null.
    ASSERT_NE(Spellchecker, nullptr);
  }
  void TearDown() override {
    // The presenter is a member of the fixture, so the global pointer to it must be cleared before
    // the fixture is destroyed.
    SetMessagePresenter(nullptr);
    SpellcheckTest::TearDown();
  }
  // The proposed word doubles as the only suggestion, so a model built from this question has a
  // replacement from the start.
  TSpellcheckQuestion Question(const char* word, const char* proposed, bool quiet = false) {
    TSpellcheckQuestion question;
    question.Spellchecker = Spellchecker;
    question.Language = 1033;
    question.Word = word;
    question.Proposed = proposed;
    question.Suggestions = {proposed};
    question.Quiet = quiet;
    return question;
  }
  // Asks the spellchecker itself and not the model, so a test sees whether a click really changed
  // what counts as correct. No suggestion list is passed.
  bool Correct(const char* word) {
    return Spellchecker->CheckSpelling(word, nullptr, 1033, nullptr, true) == crCorrect;
  }

  TScriptedMessagePresenter Presenter;
  TSpellchecker* Spellchecker = nullptr;
};

TEST_F(SpellcheckFormModelTest, TheSixHintsNameTheWordAndTheReplacement) {
  TSpellcheckFormModel model(Question("teh", "the"));
  TSpellcheckHints hints = model.Hints();
  EXPECT_EQ(hints.Change, "Replace current document occurrence of \"teh\" with \"the\"");
  EXPECT_EQ(hints.ChangeAll, "Replace all document occurrences of \"teh\" with \"the\"");
  EXPECT_EQ(hints.Ignore, "Ignore current document occurrence of \"teh\"");
  EXPECT_EQ(hints.IgnoreAll, "Ignore all document occurrences of \"teh\"");
  EXPECT_EQ(hints.AddToLex, "") << "no dictionary is chosen";
  EXPECT_EQ(hints.AddReplacementToLex, "");

  // An empty file is enough to count as a user dictionary. The model built after it is added lists
  // it by its file name without folder and extension.
  Write("Mine.tlx", "");
  Spellchecker->AddLexicon(Folder() + "Mine.tlx", 1);
  TSpellcheckFormModel withDictionary(Question("teh", "the"));
  ASSERT_EQ(withDictionary.Dictionaries, std::vector<WideString>{u"Mine"});
  EXPECT_EQ(withDictionary.Selected, 0);
  hints = withDictionary.Hints();
  EXPECT_EQ(hints.AddToLex, "Add document word \"teh\" to current user dictionary");
  EXPECT_EQ(hints.AddReplacementToLex,
            "Suggested replacement \"the\"\ris added to the current user dictionary\rand substitutes for the document word");
  // The hints are worked out from the current Replacement at each call, so clearing it changes
  // them without a new model. The Change hint keeps its form with empty quotes, while the hint for
  // adding the replacement goes blank.
  withDictionary.Replacement.clear();
  EXPECT_EQ(withDictionary.Hints().AddReplacementToLex, "") << "no replacement";
  EXPECT_EQ(withDictionary.Hints().Change, "Replace current document occurrence of \"teh\" with \"\"");
}

TEST_F(SpellcheckFormModelTest, ChangeAllInQuietModeOffersTheWholeDocumentAndAddsNothing) {
  // The flag lives in the manager and not in the model, so it is cleared first; otherwise the last
  // check could pass on a bit left from before. The cast is needed because ~ widens its operand to
  // int.
  SpellcheckManager().CheckFlags &= static_cast<uint8_t>(~cfDialogAsked);
  TSpellcheckFormModel model(Question("teh", "the", true));
  // The answer is queued before the click, because the question is put and answered inside Click.
  Presenter.Click(mbkNo);
  EXPECT_EQ(model.Click(sbChangeAll), TSpellcheckStep::Stay);
  ASSERT_EQ(Presenter.Shown.size(), 1u);
  EXPECT_NE(Presenter.Shown[0].Text.find("requires spellchecking of the entire document"), std::string::npos);
  EXPECT_EQ(SpellcheckManager().CheckFlags & cfDialogAsked, 0);
  Presenter.Click(mbkYes);
  EXPECT_EQ(model.Click(sbChangeAll), TSpellcheckStep::CloseCancel);
  EXPECT_NE(SpellcheckManager().CheckFlags & cfDialogAsked, 0) << "a whole-document run is asked for";
  // The pair "teh" and "the" is not remembered even after Yes: in quiet mode the click only asks
  // for the run over the whole document and closes the dialog as cancelled.
  EXPECT_EQ(Spellchecker->ChangeAllList->Words.Count(), 0);
}

TEST_F(SpellcheckFormModelTest, ChangeAllRemembersThePairAndTeachesAutoCorrectWhenAsked) {
  TAutocorrectManager autocorrect(nullptr);
  RegisterAutocorrectManager(&autocorrect);
  const bool saved = Options().Autocorrect.SplChkrAdds;
  // The first turn runs with learning off, the second with it on. Each has its own word, because
  // the pair of the first turn is still in ChangeAllList during the second.
  for (const bool learn : {false, true}) {
    SCOPED_TRACE(learn);
    Options().Autocorrect.SplChkrAdds = learn;
    const char* word = learn ? "zzorb" : "qwzx";  // in no built-in list
    TSpellcheckFormModel model(Question(word, learn ? "word" : "the"));
    // The word must be unknown to AutoCorrect beforehand, or finding it after the click would
    // prove nothing.
    ASSERT_LT(autocorrect.GetLangOptions(1033).IndexOfLeft(word), 0);
    EXPECT_EQ(model.Click(sbChangeAll), TSpellcheckStep::CloseOk);
    EXPECT_EQ(model.Action, 1);
    // The pair is stored in two parts: Words holds the misspelt word, and its Value is an index
    // into Replacements. For "qwzx" that index leads to "the".
    int index = -1;
    ASSERT_TRUE(Spellchecker->ChangeAllList->Words.Find(word, index));
    const int32_t replacement = Spellchecker->ChangeAllList->Words.Items[static_cast<size_t>(index)].Value;
    EXPECT_EQ(Spellchecker->ChangeAllList->Replacements.at(static_cast<size_t>(replacement)), learn ? "word" : "the");
    // Comparing with learn checks both directions: the pair is absent when the option is off and
    // present when it is on.
    EXPECT_EQ(autocorrect.GetLangOptions(1033).IndexOfLeft(word) >= 0, learn);
  }
  Options().Autocorrect.SplChkrAdds = saved;
  // The registered manager is a local variable, so the global pointer to it is cleared before it
  // goes out of scope.
  RegisterAutocorrectManager(nullptr);
}

// One model takes all the clicks in turn, so Action has to be set anew by each closing button. It
// is 1 when the word in the document is to be replaced and 0 when it is to stay as it is.
TEST_F(SpellcheckFormModelTest, IgnoreAllAndChangeAndIgnoreCloseTheDialog) {
  TSpellcheckFormModel model(Question("teh", "the"));
  // Shows that "teh" is misspelt to begin with, so the later check can be credited to Ignore All.
  EXPECT_FALSE(Correct("teh"));
  EXPECT_EQ(model.Click(sbIgnoreAll), TSpellcheckStep::CloseOk);
  EXPECT_EQ(model.Action, 0);
  EXPECT_TRUE(Correct("teh"));
  EXPECT_EQ(model.Click(sbChange), TSpellcheckStep::CloseOk);
  EXPECT_EQ(model.Action, 1);
  EXPECT_EQ(model.ReplacementText(), "the");
  EXPECT_EQ(model.Click(sbIgnore), TSpellcheckStep::CloseOk);
  EXPECT_EQ(model.Action, 0);
  EXPECT_EQ(model.Click(sbCancel), TSpellcheckStep::CloseCancel);
}

TEST_F(SpellcheckFormModelTest, AddingWithoutADictionaryAsksToCreateMyDictionary1) {
  TSpellcheckFormModel model(Question("wrod", "word"));
  ASSERT_TRUE(model.Dictionaries.empty());
  Presenter.Click(mbkNo);
  EXPECT_EQ(model.Click(sbAddToLex), TSpellcheckStep::Stay) << "No: nothing is made";
  EXPECT_TRUE(Spellchecker->EditableLexicons.empty());
  ASSERT_EQ(Presenter.Shown.size(), 1u);
  EXPECT_EQ(Presenter.Shown[0].Text,
            "No custom dictionary is currently available for this language (" +
                LangManager().GetLangName(1033) + "). Would you like to create one?");

  // The same model goes on after the refusal. Yes creates the dictionary, adds the word and closes
  // the dialog in a single click, and the model's own list and selection follow the new file.
  Presenter.Click(mbkYes);
  EXPECT_EQ(model.Click(sbAddToLex), TSpellcheckStep::CloseOk);
  EXPECT_EQ(model.Action, 0);
  ASSERT_EQ(Spellchecker->EditableLexicons.size(), 1u);
  EXPECT_EQ(std::filesystem::path(Spellchecker->EditableLexicons[0].FileName).filename(), "My Dictionary 1.tlx");
  EXPECT_EQ(model.Dictionaries, std::vector<WideString>{u"My Dictionary 1"});
  EXPECT_EQ(model.Selected, 0);
  EXPECT_TRUE(Correct("wrod"));

  // The replacement: an empty one is asked for; else it is added and replaces the word.
  model.Replacement.clear();
  Presenter.Click(mbkOK);
  EXPECT_EQ(model.Click(sbAddReplacementToLex), TSpellcheckStep::FocusReplacement);
  EXPECT_EQ(Presenter.Shown.back().Text, "Please specify the word you want added to the dictionary.");
  // This word is not in the package, so it can only become correct by being added. Action is then
  // 1, since the replacement also takes the place of the word in the document.
  model.Replacement = u"housse";
  EXPECT_EQ(model.Click(sbAddReplacementToLex), TSpellcheckStep::CloseOk);
  EXPECT_EQ(model.Action, 1);
  EXPECT_TRUE(Correct("housse"));
}

}  // namespace

namespace {

// The low ten bits of an identifier are its primary language: 3079 is 3 * 1024 + 7 and 1031 is
// 1024 + 7, so both get the German entry. Both Norwegian forms have primary language 20, which
// would not tell them apart, so they need their full identifiers and a bare 20 finds nothing.
TEST(SpellcheckerDownload, ALanguageIsMatchedByItsPrimaryLanguageAndNorwegianByItsFullIdentifier) {
  const struct {
    int32_t Language;
    const char* Code;
    const char* Package;
  } cases[] = {{1031, "de_new", "hunspell-de-de"}, {3079, "de_new", "hunspell-de-de"}, {2057, "en", "hunspell-en-us"},
               {1044, "no_bokmal", "hunspell-no"}, {2068, "no_nynorsk", "hunspell-no"}, {1061, "et", "myspell-et"},
               {1084, "ir", "myspell-ga"},  // by its primary language 60
               {20, nullptr, nullptr},    {1041, nullptr, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Language);
    const TSpellcheckerDownload* entry = FindSpellcheckerDownload(c.Language);
    // A null Code marks the languages for which no entry may be found.
    if (!c.Code) {
      EXPECT_EQ(entry, nullptr);
      continue;
    }
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->Code, c.Code);
    EXPECT_STREQ(entry->Package, c.Package);
  }
}

// No package is written here; the tests fill the list of missing languages by hand and script the
// answers.
class SpellcheckerOfferTest : public SpellcheckTest {
protected:
  void SetUp() override {
    SpellcheckTest::SetUp();
    SetMessagePresenter(&Presenter);
  }
  void TearDown() override {
    SetMessagePresenter(nullptr);
    SpellcheckTest::TearDown();
  }
  TScriptedMessagePresenter Presenter;
};

TEST_F(SpellcheckerOfferTest, ALanguageIsOfferedOncePerRunAndYesNamesItsPackage) {
  // The order matters, because the queued answers are used up in turn: German takes Yes and then
  // OK for the message with the package name, Japanese takes none, and French takes No.
  MissingLanguages() = {1031, 1041, 1036};
  Presenter.Click(mbkYes);  // German
  Presenter.Click(mbkOK);   // the package named
  Presenter.Click(mbkNo);   // French
  EXPECT_FALSE(OfferSpellcheckerDownload()) << "nothing is downloaded: the program need not close";
  ASSERT_EQ(Presenter.Shown.size(), 3u) << "Japanese has no dictionary to offer";
  EXPECT_NE(Presenter.Shown[0].Text.find("No spellchecker is installed for language"), std::string::npos);
  EXPECT_NE(Presenter.Shown[0].Text.find("download and install it now?"), std::string::npos);
  EXPECT_NE(Presenter.Shown[1].Text.find("hunspell-de-de"), std::string::npos);
  EXPECT_NE(Presenter.Shown[2].Text.find("download and install"), std::string::npos);
  // Japanese was never offered, so it is not recorded here either.
  EXPECT_EQ(OfferedLanguages(), (std::vector<int32_t>{1031, 1036}));
  // Whatever the answers, no language is offered again in this run; a new one is.
  MissingLanguages().push_back(1040);
  Presenter.Click(mbkNo);
  EXPECT_FALSE(OfferSpellcheckerDownload());
  ASSERT_EQ(Presenter.Shown.size(), 4u);
  // With nothing new in the list no question is put, so the count stays at four: three from the
  // first call and one for 1040.
  EXPECT_FALSE(OfferSpellcheckerDownload());
  EXPECT_EQ(Presenter.Shown.size(), 4u);
  // The next run offers them again.
  FreeSpellcheckGlobals();
  EXPECT_TRUE(OfferedLanguages().empty());
}

}  // namespace
