#include <gtest/gtest.h>

#include "document/CharFormat.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocTestSupport.h"
#include "document/Field.h"
#include "document/paint/PaintContext.h"
#include "document/Par.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/EditingHost.h"
#include "editing/UndoHistory.h"
#include "language/AutoSpell.h"
#include "language/LanguageServices.h"
#include "language/SpellMarks.h"
#include "language/SpellcheckLexicon.h"
#include "LanguageFixture.h"
#include "services/DocumentServices.h"
#include "support/ScriptedEditingHost.h"

using namespace languagetest;

namespace {

class AutoSpellTest : public DocSpellcheckTest {
protected:
  void SetUp() override {
    DocSpellcheckTest::SetUp();
    Package("en", 1033, {"the", "house", "is", "red", "a", "big", "cat", "sat"});
  }
  // Types characters at the caret as the document window does.
  bool Type(const std::string& text) {
    bool misspelt = false;
    for (char c : text) {
      TPar* par = Doc->ParAt(Doc->Edit.Caret.Par);
      const uint8_t byte = static_cast<uint8_t>(c);
      const bool pending = BeforeTypedCharacter(*Doc, byte);
      EXPECT_TRUE(par->InsertStream(par->CharToOffset(Doc->Edit.Caret.Char), &byte, 1));
      ++Doc->Edit.Caret.Char;
      misspelt = AfterTypedCharacter(*Doc, byte, pending);
    }
    return misspelt;
  }
  std::vector<TSpellMarkRecord> Marks(const TPar& par) {
    std::vector<TSpellMarkRecord> out;
    const TSpellMarks* marks = FindParSpellMarks(par);
    if (marks && par.LanguageStateOrBlank().SpellGeneration == SpellcheckManager().Generation)
      for (int32_t i = 0; i < marks->Count; ++i) out.push_back(marks->At(i));
    return out;
  }
  void RunBackground() {
    for (int step = 0; step < 10000 && Doc->BackgroundSpelling == 5; ++step) BackgroundSpellStep(*Doc, 0);
  }
};

}  // namespace

TEST_F(AutoSpellTest, AWordIsMarkedWhenItsEndIsTypedAndNeverWhilePending) {
  TPar* par = Par("");
  Doc->Edit.Caret = TDocPos{par->Index, 0, 0, 0};
  EXPECT_FALSE(Type("teh"));
  ASSERT_TRUE(Doc->HasPendingTypedWord);
  EXPECT_EQ(Doc->PendingTypedWordLength, 3);
  // A check of the line while the word is pending leaves it alone.
  LanguageTools().CheckSpelling(*Doc, *par, 0, par->CharCount());
  EXPECT_TRUE(Marks(*par).empty());
  // The space ends the word: marked at once, and the misspelling sound is due.
  EXPECT_TRUE(Type(" "));
  const std::vector<TSpellMarkRecord> marks = Marks(*par);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].Start, 0);
  EXPECT_EQ(marks[0].End, 3);
  EXPECT_EQ(marks[0].Colour, kMisspeltColour);
  // A correct word adds nothing and removes nothing.
  EXPECT_FALSE(Type("house "));
  EXPECT_EQ(Marks(*par).size(), 1u);
  // The painter sees the red mark.
  std::vector<TSpellMark> painted;
  LanguageTools().Misspellings(*par, painted);
  ASSERT_EQ(painted.size(), 1u);
  EXPECT_EQ(painted[0].Last, 3);
}

TEST_F(AutoSpellTest, AMarkForARangeIsAddedOnceAndKeepsItsFirstColour) {
  TPar* par = Par("abc def");
  AddSpellMark(*par, 0, 3, kUncheckedLanguageColour);
  AddSpellMark(*par, 0, 3, kMisspeltColour);
  AddSpellMark(*par, 4, 7, kMisspeltColour);
  const std::vector<TSpellMarkRecord> marks = Marks(*par);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0].Colour, kUncheckedLanguageColour);
  EXPECT_TRUE(FindParSpellMarks(*par)->HasUncheckedLanguageMark);
  EXPECT_TRUE(FindParSpellMarks(*par)->HasMisspellingMark);
  // Dark-blue marks are never painted.
  std::vector<TSpellMark> painted;
  LanguageTools().Misspellings(*par, painted);
  ASSERT_EQ(painted.size(), 1u);
  EXPECT_EQ(painted[0].First, 4);
}

TEST_F(AutoSpellTest, AGenerationBumpStalesEveryCacheAndRestartsAllButStateOne) {
  TPar* par = Par("the teh");
  TDoc idle(true);
  AddSpellingDocument(&idle);
  RestartAutoSpellcheck(*Doc);
  RunBackground();
  EXPECT_EQ(Doc->BackgroundSpelling, 4);
  EXPECT_TRUE(par->IsSpellChecked(0, 7));
  EXPECT_EQ(idle.BackgroundSpelling, 1);
  SpellcheckManager().InvalidateResults();
  EXPECT_FALSE(par->IsSpellChecked(0, 7));
  EXPECT_TRUE(Marks(*par).empty());
  EXPECT_EQ(Doc->BackgroundSpelling, 5);
  EXPECT_EQ(idle.BackgroundSpelling, 1);
  RemoveSpellingDocument(&idle);
}

TEST_F(AutoSpellTest, TheBackgroundPassEndsInTheStateOfWhatItFound) {
  struct Case {
    std::vector<std::pair<std::string, int32_t>> pars;
    uint8_t state;
    size_t marks;
  };
  const Case cases[] = {
      {{{"the house is red", 1033}}, 2, 0},
      {{{"the house is red", 1033}, {"a big cta sat", 1033}}, 4, 1},
      {{{"teh hosue", 1024}, {"qwzx", 1024}}, 3, 0},   // no language: never checked
      {{{"the house", 1033}, {"das Haus", 1031}}, 3, 0},  // no German spellchecker: dark blue only
      {{{"the the house", 1033}}, 4, 1},                  // a doubled word: one mark over both
      {{{"1 1 house", 1033}}, 2, 0},                      // equal numbers are no doubled word
  };
  for (const Case& c : cases) {
    ReplaceDocument(true);
    std::vector<TPar*> pars;
    for (const auto& [text, language] : c.pars) pars.push_back(Par(text, language));
    RestartAutoSpellcheck(*Doc);
    RunBackground();
    EXPECT_EQ(Doc->BackgroundSpelling, c.state) << c.pars[0].first;
    size_t red = 0;
    for (TPar* par : pars)
      for (const TSpellMarkRecord& mark : Marks(*par)) red += mark.Colour == kMisspeltColour;
    EXPECT_EQ(red, c.marks) << c.pars[0].first;
    if (c.pars[0].second == 1024) {
      EXPECT_TRUE(FindParSpellMarks(*pars[0])->HasUncheckedLanguageMark);
    }
  }
}

TEST_F(AutoSpellTest, PaintingStartsNoChecksWhileAMessageIsOpen) {
  TPar* par = Par("teh house");
  SpellcheckManager().CheckFlags |= cfMessageOpen;
  EXPECT_TRUE(LanguageTools().MarkingState());
  LanguageTools().CheckSpelling(*Doc, *par, 0, par->CharCount());
  EXPECT_FALSE(par->IsSpellChecked(0, 1));
  SpellcheckManager().CheckFlags &= ~cfMessageOpen;
  LanguageTools().CheckSpelling(*Doc, *par, 0, par->CharCount());
  EXPECT_EQ(Marks(*par).size(), 1u);
}

TEST_F(AutoSpellTest, TheNextMisspellingIsFoundFromTheCaretAndWrapsAround) {
  TPar* first = Par("the teh house");
  TPar* second = Par("a big cta sat");
  SetActiveSpellingDocument(Doc.get());
  RestartAutoSpellcheck(*Doc);
  RunBackground();
  ASSERT_EQ(Doc->BackgroundSpelling, 4);
  // From the second paragraph: "cta" first, then around to "teh".
  Doc->Edit.Caret = TDocPos{second->Index, 0, 0, 0};
  ASSERT_TRUE(SpellcheckManager().IdleCheck());
  EXPECT_EQ(Doc->Edit.Caret.Par, second->Index);
  EXPECT_EQ(SpellcheckManager().MisspeltWordAtCaret.Word, "cta");
  const TSuggestions& suggestions = SpellcheckManager().MisspeltWordAtCaret.Suggestions;
  EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), "cat"), suggestions.end());
  ASSERT_TRUE(SpellcheckManager().IdleCheck());
  EXPECT_EQ(Doc->Edit.Caret.Par, first->Index);
  EXPECT_EQ(SpellcheckManager().MisspeltWordAtCaret.Word, "teh");
  // A misspelling the caret stands in is found first; one that ends at the caret is passed by.
  Doc->Edit.Caret = TDocPos{second->Index, 7, 0, 0};
  ASSERT_TRUE(SpellcheckManager().IdleCheck());
  EXPECT_EQ(SpellcheckManager().MisspeltWordAtCaret.Word, "cta");
  Doc->Edit.Caret = TDocPos{first->Index, 7, 0, 0};
  ASSERT_TRUE(SpellcheckManager().IdleCheck());
  EXPECT_EQ(SpellcheckManager().MisspeltWordAtCaret.Word, "cta");
  SetActiveSpellingDocument(nullptr);
}

TEST_F(AutoSpellTest, ADoubledWordAtTheCaretIsReportedAsAPair) {
  TPar* par = Par("the the house");
  SetActiveSpellingDocument(Doc.get());
  Doc->Edit.Caret = TDocPos{par->Index, 6, 0, 0};
  SpellcheckManager().CheckWordAtCaret();
  const TMisspeltWordAtCaretPos& record = SpellcheckManager().MisspeltWordAtCaret;
  EXPECT_TRUE(record.Misspelt);
  EXPECT_TRUE(record.Doubled);
  EXPECT_EQ(record.PairText, "the the");
  // A document seen for the first time starts its background pass.
  EXPECT_EQ(Doc->BackgroundSpelling, 5);
  SetActiveSpellingDocument(nullptr);
}

TEST_F(AutoSpellTest, SearchingTextWithoutWordsEnds) {
  Par("... --- !!!");
  Par("");
  SetActiveSpellingDocument(Doc.get());
  Doc->BackgroundSpelling = 4;
  EXPECT_FALSE(SpellcheckManager().IdleCheck());
  Doc->BackgroundSpelling = 3;
  EXPECT_FALSE(SpellcheckManager().IdleCheck());
  SetActiveSpellingDocument(nullptr);
}

// A word typed and left alone is checked by the background pass once five seconds have passed.
TEST_F(AutoSpellTest, APendingWordIsCheckedAfterFiveSecondsWithoutTyping) {
  TPar* par = Par("");
  Doc->Edit.Caret = TDocPos{par->Index, 0, 0, 0};
  RestartAutoSpellcheck(*Doc);
  Type("teh");
  ASSERT_TRUE(Doc->HasPendingTypedWord);
  const uint32_t typed = Doc->PendingTypedWordTime;
  BackgroundSpellStep(*Doc, typed + 4999);
  EXPECT_TRUE(Doc->HasPendingTypedWord);
  EXPECT_TRUE(Marks(*par).empty());
  BackgroundSpellStep(*Doc, typed + 5000);
  EXPECT_FALSE(Doc->HasPendingTypedWord);
  ASSERT_EQ(Marks(*par).size(), 1u);
  EXPECT_EQ(Marks(*par)[0].End, 3);
  // With spelling as you type off no word is tracked.
  Options().SpellFlags2 &= ~sfAsYouType;
  Type(" cta");
  EXPECT_FALSE(Doc->HasPendingTypedWord);
}

// While a header is edited, the pass walks that header only; a Change All word is a misspelling
// for the marks.
TEST_F(AutoSpellTest, ThePassOfAnEditedHeaderWalksThatHeaderAndChangeAllWordsAreMarked) {
  TPar* body = Par("teh house");
  TPar* header = Par("the cta sat", 1033, stHeadersFooters);
  TField* container = Doc->NewField(rtHeaderFooter);
  container->Start = TDocPos{header->Index, 0, 0, 0};
  container->End = TDocPos{header->Index, header->CharCount() - 1, 0, 0};
  Doc->EditedHeaderFooter = container;
  TSpellchecker* s = SpellcheckManager().FindSpellchecker(1033, true);
  ASSERT_NE(s, nullptr);
  s->ChangeAllList->Words.Add("sat", 0);
  s->ChangeAllList->Replacements.push_back("sits");
  RestartAutoSpellcheck(*Doc);
  EXPECT_EQ(Doc->BackgroundSpellPar, header->Index);
  RunBackground();
  EXPECT_EQ(Doc->BackgroundSpelling, 4);
  EXPECT_FALSE(body->IsSpellChecked(0, 1));
  std::vector<std::pair<int32_t, int32_t>> marked;
  for (const TSpellMarkRecord& mark : Marks(*header)) marked.push_back({mark.Start, mark.End});
  EXPECT_EQ(marked, (std::vector<std::pair<int32_t, int32_t>>{{4, 7}, {8, 11}}));
  Doc->EditedHeaderFooter = nullptr;
}

// A change of language through the edit command (the language chooser, the spelling pop-up's
// languages and the wrong-language question apply it) makes the changed paragraphs lose their
// marks at once and be checked again in the new language by the pass the command restarts;
// undoing it does the same in the old one.
class LanguageChangeSpellingTest : public AutoSpellTest {
protected:
  void SetUp() override {
    static TDocumentServices services;
    AutoSpellTest::SetUp();
    Package("fr", 1036, {"la", "maison", "est", "rouge"});
    ReplaceDocument(false);
    // Restarts the pass after a change as the program does.
    Host.RestartSpelling = [](TDoc& doc) { RestartAutoSpellcheck(doc); };
    RegisterEditingHost(&Host);
  }
  void TearDown() override {
    RegisterEditingHost(nullptr);
    AutoSpellTest::TearDown();
  }
  testsupport::TScriptedEditingHost Host;
};

TEST_F(LanguageChangeSpellingTest, TheChangedParagraphsAreCheckedAgainInTheNewLanguage) {
  TPar* french = Par("la maison est rouge");
  TPar* other = Par("la maison");
  RestartAutoSpellcheck(*Doc);
  RunBackground();
  ASSERT_EQ(Marks(*french).size(), 4u) << "French words marked as English";
  ASSERT_EQ(Marks(*other).size(), 2u);

  const TDocRange range{{french->Index, 0, 0, 0}, {french->Index, french->CharCount() - 1, 0, 0}};
  TFormatFontArgs args;
  args.Range = &range;
  ClearCharFormat(args.Attrs);
  args.Attrs[csLanguage] = 1036;
  ExecuteCommand(*Doc, args);
  EXPECT_FALSE(french->IsSpellChecked(0, 1)) << "no stale results";
  EXPECT_TRUE(Marks(*french).empty()) << "the old marks go at once";
  EXPECT_EQ(Marks(*other).size(), 2u) << "an untouched paragraph keeps its results";
  EXPECT_EQ(Doc->BackgroundSpelling, 5);
  RunBackground();
  EXPECT_TRUE(french->IsSpellChecked(0, 1));
  EXPECT_TRUE(Marks(*french).empty()) << "correct French";
  EXPECT_EQ(Marks(*other).size(), 2u);

  Undo(*Doc);
  EXPECT_TRUE(Marks(*french).empty());
  RunBackground();
  EXPECT_EQ(Marks(*french).size(), 4u) << "English again";
}
