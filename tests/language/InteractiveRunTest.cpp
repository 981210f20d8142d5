#include <gtest/gtest.h>

#include "core/MessageServices.h"
#include "core/ScriptedMessagePresenter.h"
#include "document/CharFormat.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "editing/UndoHistory.h"
#include "language/AutoSpell.h"
#include "language/LanguageServices.h"
#include "language/SpellcheckDialog.h"
#include "language/SpellcheckLexicon.h"
#include "language/SpellingText.h"
#include "LanguageFixture.h"
#include "services/DocumentServices.h"
#include "support/ScriptedSpellcheckRun.h"

using namespace languagetest;

namespace {

class InteractiveRunTest : public DocSpellcheckTest {
protected:
  void SetUp() override {
    // Replacements go through the edit dispatcher, which keeps undo steps for documents with
    // a view.
    static TDocumentServices services;
    DocSpellcheckTest::SetUp();
    ReplaceDocument(false);
    Package("en", 1033, {"the", "house", "is", "red", "a", "big", "cat", "sat", "header", "text"});
    RegisterSpellcheckDialog(&Dialog);
    RegisterSpellingEdits(&Edits);
    SetMessagePresenter(&Messages);
  }
  void TearDown() override {
    SetMessagePresenter(nullptr);
    RegisterSpellingEdits(nullptr);
    RegisterSpellcheckDialog(nullptr);
    DocSpellcheckTest::TearDown();
  }
  std::string Text(const TPar& par) { return ParagraphText(par).substr(0, par.CharCount() - 1); }

  testsupport::TScriptedSpellcheckDialog Dialog;
  testsupport::TRecordingSpellingEdits Edits;
  TScriptedMessagePresenter Messages;
};

}  // namespace

TEST_F(InteractiveRunTest, AMidBodyStartChecksToTheEndThenFromTheStartThenAsksAboutHeaders) {
  Par("teh house is red");
  TPar* second = Par("a big cta sat");
  Par("hedaer text", 1033, stHeadersFooters);
  Doc->Edit.Caret = TDocPos{second->Index, 0, 0, 0};
  Messages.Click(mbkYes);  // check the headers and footers
  Messages.Click(mbkOK);   // the report
  SpellcheckManager().RunSpellcheck(*Doc, 0, nullptr);
  ASSERT_EQ(Dialog.Asked.size(), 3u);
  EXPECT_EQ(Dialog.Asked[0].Word, "cta");
  EXPECT_EQ(Dialog.Asked[0].Proposed, "cat");
  EXPECT_EQ(Dialog.Asked[1].Word, "teh");
  EXPECT_EQ(Dialog.Asked[2].Word, "hedaer");
  ASSERT_EQ(Messages.Shown.size(), 2u);
  EXPECT_NE(Messages.Shown[0].Text.find("headers and footers"), std::string::npos);
  EXPECT_EQ(Messages.Shown[1].Text, "Spellchecking complete.\r0 change(s) made.");
  // The caret is back where the run began.
  EXPECT_EQ(Doc->Edit.Caret.Par, second->Index);
  EXPECT_EQ(Doc->Edit.Caret.Char, 0);
}

TEST_F(InteractiveRunTest, ChangesChangeAllAndDoubledWordsMakeOneUndoStep) {
  TPar* first = Par("teh house is is red");
  TPar* second = Par("a big cta sat 1 1");
  TSpellchecker* s = SpellcheckManager().FindSpellchecker(1033, true);
  ASSERT_NE(s, nullptr);
  s->ChangeAllList->Words.Add("teh", 0);
  s->ChangeAllList->Replacements.push_back("the");
  Doc->Edit.Caret = TDocPos{first->Index, 0, 0, 0};
  // "teh" needs no dialog; the doubled "is is" is offered as the single word; "cta" is changed.
  Dialog.Answers = {{TSpellcheckAnswer::Change, ""}, {TSpellcheckAnswer::Change, "cat"}};
  Messages.Click(mbkOK);
  SpellcheckManager().RunSpellcheck(*Doc, 0, nullptr);
  ASSERT_EQ(Dialog.Asked.size(), 2u);
  EXPECT_TRUE(Dialog.Asked[0].Doubled);
  EXPECT_EQ(Dialog.Asked[0].Word, "is is");
  EXPECT_EQ(Dialog.Asked[0].Suggestions, (TSuggestions{"is"}));
  EXPECT_EQ(Dialog.Asked[1].Word, "cta");
  EXPECT_EQ(Text(*first), "the house is red");
  EXPECT_EQ(Text(*second), "a big cat sat 1 1");  // equal numbers are no doubled word
  // Every change after the first joins the one before: one undo takes the run back.
  EXPECT_EQ(Edits.Joins, (std::vector<bool>{false, true, true}));
  EXPECT_EQ(Messages.Shown.back().Text, "Spellchecking complete.\r3 change(s) made.");
  ASSERT_TRUE(CanUndo(*Doc));
  Undo(*Doc);
  EXPECT_EQ(Text(*Doc->ParAt(first->Index)), "teh house is is red");
  EXPECT_EQ(Text(*Doc->ParAt(second->Index)), "a big cta sat 1 1");
  EXPECT_FALSE(CanUndo(*Doc));
  // Change All lasts for one run.
  EXPECT_EQ(s->ChangeAllList->Words.Count(), 0);
}

TEST_F(InteractiveRunTest, CancelStopsWithoutQuestionsOrReport) {
  Par("teh cta");
  Doc->Edit.Caret = TDocPos{0, 0, 0, 0};
  Dialog.Answers = {{TSpellcheckAnswer::Cancel, ""}};
  SpellcheckManager().RunSpellcheck(*Doc, 0, nullptr);
  EXPECT_EQ(Dialog.Asked.size(), 1u);
  EXPECT_TRUE(Messages.Shown.empty());
}

// Text only in "no language" gets the language the user chooses, and the run starts again in
// it; without a choice nothing changes.
TEST_F(InteractiveRunTest, AllTextWithoutLanguageAsksForOneAndChecksAgainInIt) {
  TPar* par = Par("teh house", 1024);
  Doc->Edit.Caret = TDocPos{par->Index, 0, 0, 0};
  testsupport::TScriptedLanguageChooser chooser;
  RegisterLanguageChooser(&chooser);
  Messages.Click(mbkOK);  // the information
  SpellcheckManager().RunSpellcheck(*Doc, 0, nullptr);
  EXPECT_TRUE(Dialog.Asked.empty());
  EXPECT_FALSE(CanUndo(*Doc));

  chooser.Chosen = 1033;
  Messages.Click(mbkOK);  // the information
  Messages.Click(mbkOK);  // the report of the second run
  SpellcheckManager().RunSpellcheck(*Doc, 0, nullptr);
  RegisterLanguageChooser(nullptr);
  EXPECT_EQ(chooser.Captions, (std::vector<std::string>{"Language/16000", "Language/16000"}));
  ASSERT_EQ(Dialog.Asked.size(), 1u);
  EXPECT_EQ(Dialog.Asked[0].Word, "teh");
  EXPECT_EQ(Dialog.Asked[0].Language, 1033);
  ASSERT_FALSE(Messages.Shown.empty());
  EXPECT_EQ(Messages.Shown.back().Text, "Spellchecking complete.\r0 change(s) made.");
}

// The spelling pop-up's replacement: the selected word becomes the chosen suggestion, one undo
// step of its own.
TEST_F(InteractiveRunTest, TheChosenSuggestionReplacesTheSelectedWord) {
  TPar* par = Par("a big cta sat");
  Doc->Edit.Selection.SetRange(par->Index, 6, par->Index, 9);
  SpellcheckManager().RunSpellcheck(*Doc, 5, AnsiString("cat"));
  EXPECT_EQ(Text(*par), "a big cat sat");
  EXPECT_EQ(Edits.Joins, (std::vector<bool>{false}));
  Undo(*Doc);
  EXPECT_EQ(Text(*Doc->ParAt(par->Index)), "a big cta sat");
}

// A selection that is the whole text asks nothing about a remainder; a quiet run (one word from
// the pop-up menu) asks no question and gives no report, and its dialog has no Ignore.
TEST_F(InteractiveRunTest, AWholeSelectionAndAQuietRunAskNoFurtherQuestions) {
  TPar* first = Par("teh house");
  TPar* second = Par("a big cta sat");
  Par("hedaer", 1033, stHeadersFooters);
  // From the document's first (empty) paragraph to the end of the last.
  ASSERT_EQ(first->Index, 1);
  Doc->Edit.Selection.SetRange(0, 0, second->Index, second->CharCount() - 1);
  Messages.Click(mbkNo);  // the headers and footers
  Messages.Click(mbkOK);  // the report
  SpellcheckManager().RunSpellcheck(*Doc, 0, nullptr);
  ASSERT_EQ(Dialog.Asked.size(), 2u);
  EXPECT_FALSE(Dialog.Asked[0].Quiet);
  ASSERT_EQ(Messages.Shown.size(), 2u);
  EXPECT_NE(Messages.Shown[0].Text.find("headers and footers"), std::string::npos);

  Dialog.Asked.clear();
  Messages.Shown.clear();
  Doc->Edit.Selection.SetRange(second->Index, 6, second->Index, 9);
  SpellcheckManager().RunSpellcheck(*Doc, 0, nullptr, true);
  ASSERT_EQ(Dialog.Asked.size(), 1u);
  EXPECT_EQ(Dialog.Asked[0].Word, "cta");
  EXPECT_TRUE(Dialog.Asked[0].Quiet);
  EXPECT_TRUE(Messages.Shown.empty());
}

// A language without a spellchecker is reported once a run, with its first word selected: the
// first time with the offer of its dictionary, later runs with the warning alone.
TEST_F(InteractiveRunTest, ALanguageWithoutSpellcheckerIsReportedOnceWithItsWordSelected) {
  TPar* par = Par("das Haus und das Dach", 1031);
  Doc->Edit.Caret = TDocPos{par->Index, 0, 0, 0};
  TDocRange selected{};
  Messages.During([&] { Doc->Edit.Selection.GetBounds(selected); });
  Messages.Click(mbkNo);  // the offer
  Messages.Click(mbkOK);  // the report
  SpellcheckManager().RunSpellcheck(*Doc, 0, nullptr);
  ASSERT_EQ(Messages.Shown.size(), 2u);
  EXPECT_NE(Messages.Shown[0].Text.find("No spellchecker is installed for language"), std::string::npos);
  EXPECT_NE(Messages.Shown[0].Text.find("Would you like to download and install it now?"), std::string::npos);
  EXPECT_EQ(Messages.Shown[1].Text, "Spellchecking complete.\r0 change(s) made.");
  EXPECT_EQ(selected.Start.Char, 0);
  EXPECT_EQ(selected.End.Char, 3);

  Doc->Edit.Caret = TDocPos{par->Index, 0, 0, 0};
  Messages.Click(mbkOK);  // the warning
  Messages.Click(mbkOK);  // the report
  SpellcheckManager().RunSpellcheck(*Doc, 0, nullptr);
  ASSERT_EQ(Messages.Shown.size(), 4u);
  EXPECT_EQ(Messages.Shown[2].Text.find("download"), std::string::npos) << "offered once a run of the program";
  EXPECT_NE(Messages.Shown[2].Text.find("No spellchecker is installed for language"), std::string::npos);
  EXPECT_TRUE(Dialog.Asked.empty());
}
