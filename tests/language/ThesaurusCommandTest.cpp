/*
 * Drives the thesaurus command on real paragraphs, with a registered callback standing in for the
 * window. The callback and the tests share two globals: one holds the answer to give, the other
 * the word the command passed in. Each test builds a paragraph, places the caret or selection,
 * runs the command, then compares the recorded word and the paragraph text. The callback must be
 * registered before a lookup, since the command counts as disabled without one.
 */
#include <gtest/gtest.h>

#include "document/Doc.h"
#include "document/Par.h"
#include "editing/Operation.h"
#include "editing/UndoHistory.h"
#include "language/SpellingText.h"
#include "language/Thesaurus.h"
#include "language/ThesaurusCommand.h"
#include "LanguageFixture.h"
#include "services/DocumentServices.h"

using namespace languagetest;

namespace {

// The thesaurus window answers a fixed synonym and records the word it was shown.
AnsiString gShownWord;
AnsiString gAnswer;
// The word is recorded before the answer is checked, so a test can see what was shown even when an
// empty answer makes this return false, as a cancelled window would.
bool AnswerSynonym(const AnsiString& word, AnsiString& replacement) {
  gShownWord = word;
  if (gAnswer.empty()) return false;
  replacement = gAnswer;
  return true;
}

class ThesaurusCommandTest : public DocSpellcheckTest {
protected:
  void SetUp() override {
    // The replacement goes through the edit dispatcher, which keeps undo steps for a document
    // with a view.
    static TDocumentServices services;
    DocSpellcheckTest::SetUp();
    ReplaceDocument(false);
    Package("en", 1033, {"the", "house", "stands"});
    RegisterThesaurusWindow(&AnswerSynonym);
    // The globals outlive a test; a word left from an earlier one would break the check that
    // nothing was shown.
    gShownWord.clear();
    gAnswer = "home";
  }
  void TearDown() override {
    RegisterThesaurusWindow(nullptr);
    DocSpellcheckTest::TearDown();
  }
  std::string Text(int32_t index) {
    const TPar& par = *Doc->ParAt(index);
    // The count includes the closing paragraph mark: "the house stands" has 16 letters and spaces
    // but counts 17.
    return ParagraphText(par).substr(0, par.CharCount() - 1);
  }
};

}  // namespace

TEST_F(ThesaurusCommandTest, TheChosenSynonymReplacesTheWordInItsCaseAsOneStep) {
  ASSERT_NE(EnglishThesaurus(), nullptr) << "mythes-en-us comes with scripts/setup";
  EXPECT_TRUE(EnglishThesaurusInstalled());
  struct Case {
    const char* text;
    int32_t caret;
    const char* shown;
    const char* result;
  };
  // The carets cover three places in a word spanning 4 to 9: inside it (6), before its first
  // letter (4) and just past its last (9).
  const Case cases[] = {
      {"The HOUSE stands", 6, "HOUSE", "The HOME stands"},
      {"the House stands", 4, "House", "the Home stands"},
      {"the house stands", 9, "house", "the home stands"},
  };
  for (const Case& c : cases) {
    TPar* par = Par(c.text);
    Doc->Edit.Caret = TDocPos{par->Index, c.caret, 0, 0};
    Doc->Edit.Selection.SetRange(par->Index, c.caret, par->Index, c.caret);
    EXPECT_TRUE(ThesaurusCommandEnabled(*Doc)) << c.text;
    ASSERT_TRUE(LookUpInThesaurus(*Doc)) << c.text;
    EXPECT_EQ(gShownWord, c.shown);
    EXPECT_EQ(Text(par->Index), c.result);
    ASSERT_FALSE(UndoHistory(*Doc).Operations.empty());
    EXPECT_STREQ(UndoHistory(*Doc).Operations.back()->Name(), "thesaurus");
    // One undo must bring back the whole original text, which also leaves the document ready for
    // the next case.
    Undo(*Doc);
    EXPECT_EQ(Text(par->Index), c.text);
  }
}

TEST_F(ThesaurusCommandTest, OnlyAWholeWordOfEnglishTextIsLookedUp) {
  TPar* par = Par("the house stands");
  TPar* french = Par("la maison", 1036);
  // Part of a word selected: nothing is shown.
  Doc->Edit.Selection.SetRange(par->Index, 5, par->Index, 8);
  EXPECT_FALSE(LookUpInThesaurus(*Doc));
  EXPECT_TRUE(gShownWord.empty());
  // The whole word selected.
  Doc->Edit.Selection.SetRange(par->Index, 4, par->Index, 9);
  gAnswer.clear();
  EXPECT_FALSE(LookUpInThesaurus(*Doc));
  EXPECT_EQ(gShownWord, "house");
  EXPECT_EQ(Text(par->Index), "the house stands");
  // French text, or no window: the command is off.
  Doc->Edit.Selection.SetRange(french->Index, 3, french->Index, 3);
  Doc->Edit.Caret = TDocPos{french->Index, 3, 0, 0};
  EXPECT_FALSE(ThesaurusCommandEnabled(*Doc));
  Doc->Edit.Selection.SetRange(par->Index, 3, par->Index, 3);
  Doc->Edit.Caret = TDocPos{par->Index, 3, 0, 0};
  EXPECT_TRUE(ThesaurusCommandEnabled(*Doc));
  RegisterThesaurusWindow(nullptr);
  EXPECT_FALSE(ThesaurusCommandEnabled(*Doc));
}
