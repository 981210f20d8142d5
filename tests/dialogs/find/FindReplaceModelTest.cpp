// The actions of the Find / Replace window over documents with a window: replace all in one
// undoable step (over a wrap-around too), replacements that move found text with its formatting,
// select all with its cap, cancelling, the backward "cat" -> "tomcat" replacement that ends,
// the history and its settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <algorithm>
#include "core/RichMessage.h"
#include "dialogs/find/FindReplaceModel.h"
#include "editing/AttributeQueries.h"
#include "editing/EditingTestSupport.h"
#include "editing/UndoHistory.h"
#include "support/ScriptedFindHost.h"

namespace {

class FindReplaceModelTest : public editingtest::EditingTest {
protected:
  TScriptedFindHost Host;
  TFindPatterns Patterns;
  TFindReplaceModel Model{Host, Patterns};

  void SetUp() override {
    EditingTest::SetUp();
    edittest::EnsureServices();
  }
  void Make(const std::vector<std::string>& texts) {
    MakeDoc(texts, false);
    Host.Doc = Doc.get();
  }
  std::string Text() { return edittest::MainText(*Doc); }
};

TEST_F(FindReplaceModelTest, ReplaceAllIsOneUndoableStep) {
  Make({"aaa"});
  ASSERT_EQ(Doc->Edit.Caret.Par, 0);
  ASSERT_EQ(Doc->Edit.Caret.Char, 0);
  ASSERT_FALSE(Doc->Edit.HasSelection());
  Model.FindText = u"a";
  Model.ReplaceText = u"b";
  Model.ReplaceAll(false);
  EXPECT_EQ(Text(), "bbb<2>\n");
  ASSERT_EQ(Host.Messages.size(), 1u);
  EXPECT_EQ(Host.Messages[0], "Search complete. Replaced 3 occurrence(s).");
  // A pass over the whole document that replaced something offers another (its replacements may
  // have made new occurrences); No ends it.
  EXPECT_EQ(Host.Questions, std::vector<int32_t>{19});
  EXPECT_EQ(Model.LastAction, faReplaceAll);
  Undo(*Doc);
  EXPECT_EQ(Text(), "aaa<2>\n");
  EXPECT_FALSE(CanUndo(*Doc));
}

TEST_F(FindReplaceModelTest, AWrapAroundIsUndoneWithTheFirstPass) {
  Make({"a x a", "a"});
  Doc->Edit.Caret = TDocPos{0, 3, 0, 0};
  Model.FindText = u"a";
  Model.ReplaceText = u"bb";
  Host.Answer = true;
  Model.ReplaceAll(false);
  EXPECT_EQ(Text(), "bb x bb<2>\nbb<2>\n");
  ASSERT_FALSE(Host.Questions.empty());
  EXPECT_EQ(Host.Questions[0], 19);
  EXPECT_EQ(Host.Messages.back(), "Search complete. Replaced 3 occurrence(s).");
  Undo(*Doc);
  EXPECT_EQ(Text(), "a x a<2>\na<2>\n") << "one Undo takes both passes";
}

// Ctrl+A leaves the caret at the end of the text. A selection of the whole text is no scope:
// it is dropped and the search starts at the start of the document, so Find Next selects the
// first occurrence and Replace All replaces every one in its first pass, with nothing asked
// before.
TEST_F(FindReplaceModelTest, AWholeTextSelectionIsSearchedFromTheStart) {
  const struct {
    const char* Name;
    bool ReplaceAll;
    const char* Text;
    std::vector<int32_t> Questions;  // answered No
  } cases[] = {
      {"find next", false, "a cat and a cat<2>\ncat<2>\n", {}},
      {"replace all", true, "a dog and a dog<2>\ndog<2>\n", {19}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    for (const bool onePar : {true, false}) {
      Make(onePar ? std::vector<std::string>{"a cat and a cat cat"} : std::vector<std::string>{"a cat and a cat", "cat"});
      TDocRange stories;
      GetTextStoriesRange(*Doc, stories);
      Doc->Edit.Selection.SetRange(stories.Start.Par, stories.Start.Char, stories.End.Par, stories.End.Char);
      Doc->Edit.Caret = stories.End;
      Host.Questions.clear();
      Host.Messages.clear();
      Model.FindText = u"cat";
      Model.ReplaceText = u"dog";
      if (c.ReplaceAll) {
        Model.ReplaceAll(false);
        EXPECT_EQ(Host.Messages.back(), "Search complete. Replaced 3 occurrence(s).");
        EXPECT_EQ(Text(), onePar ? "a dog and a dog dog<2>\n" : c.Text);
      } else {
        Model.FindNext();
        ASSERT_EQ(Doc->Edit.Selection.Count(), 1);
        const TDocRange found = *Doc->Edit.Selection.GetRange(0);
        EXPECT_EQ(found.Start.Par, 0);
        EXPECT_EQ(found.Start.Char, 2);
        EXPECT_EQ(found.End.Char, 5);
        EXPECT_TRUE(Host.Messages.empty());
      }
      EXPECT_EQ(Host.Questions, c.Questions);
    }
  }
}

TEST_F(FindReplaceModelTest, GroupsSwapKeepingTheirFormatting) {
  Make({"x"});
  TPar* p = Doc->ParAt(0);
  p->AssignStream(nullptr, 0);
  p->AppendText("<");
  p->AppendRecord(csBold, 1);
  p->AppendText("abc");
  p->AppendRecord(csBold, 0);
  p->AppendRecord(csItalic, 1);
  p->AppendText("def");
  p->AppendRecord(csItalic, 0);
  p->AppendText(">");
  p->AppendRecord(rcSpecialChar, ccParMark);
  Model.Options = foWildcards;
  Model.FindText = u"(abc)(def)";
  Model.ReplaceText = u"\\2\\1";
  Model.ReplaceAll(false);
  EXPECT_EQ(Text(), "<defabc><2>\n");
  TCharFormat attrs;
  Doc->ParAt(0)->CharAttrsAt(1, attrs);
  EXPECT_EQ(attrs[csItalic], 1) << "def keeps its italics";
  EXPECT_EQ(attrs[csBold], 0);
  Doc->ParAt(0)->CharAttrsAt(4, attrs);
  EXPECT_EQ(attrs[csBold], 1) << "abc keeps its bold";
  EXPECT_EQ(attrs[csItalic], 0);
  Undo(*Doc);
  EXPECT_EQ(Text(), "<abcdef><2>\n");
}

TEST_F(FindReplaceModelTest, FoundTextWrappedAndReferencesRepeated) {
  Make({"one cat two"});
  Model.Options = foWildcards;
  Model.FindText = u"cat";
  Model.ReplaceText = u"x^&y";
  Model.ReplaceAll(false);
  EXPECT_EQ(Text(), "one xcaty two<2>\n");
  Model.FindText = u"(t)(wo)";
  Model.ReplaceText = u"\\1\\1\\2-\\2";
  Model.ReplaceAll(false);
  EXPECT_EQ(Text(), "one xcaty ttwo-wo<2>\n");
  Model.FindText = u"<(o)ne";
  Model.ReplaceText = u"";
  Model.ReplaceAll(false);
  EXPECT_EQ(Text(), " xcaty ttwo-wo<2>\n") << "an empty replacement deletes";
}

TEST_F(FindReplaceModelTest, BackwardCatToTomcatEnds) {
  Make({"cat and cat"});
  Doc->Edit.Caret = TDocPos{0, 11, 0, 0};
  Model.Options = foBackward;
  Model.FindText = u"cat";
  Model.ReplaceText = u"tomcat";
  Model.ReplaceAll(false);
  EXPECT_EQ(Text(), "tomcat and tomcat<2>\n");
  EXPECT_EQ(Host.Messages.back(), "Search complete. Replaced 2 occurrence(s).");
}

TEST_F(FindReplaceModelTest, SelectAllCapsAt32767Ranges) {
  Make({std::string(40000, 'x')});
  Model.FindText = u"x";
  Model.ReplaceAll(true);
  EXPECT_EQ(Doc->Edit.Selection.Count(), 32767);
  ASSERT_EQ(Host.Messages.size(), 1u);
  EXPECT_EQ(Host.Messages[0],
            "Quillora found too many items. They cannot all be selected together.\rOnly the first 32767 items were "
            "actually selected.");
  EXPECT_TRUE(Doc->Edit.SelectionIsFound);
}

TEST_F(FindReplaceModelTest, SelectAllSelectsEveryOccurrence) {
  Make({"ab ab", "ab"});
  Model.FindText = u"ab";
  Model.ReplaceAll(true);
  EXPECT_EQ(Doc->Edit.Selection.Count(), 3);
  EXPECT_EQ(Host.Messages.back(), "Search complete. Quillora found and selected 3 occurrence(s).");
}

TEST_F(FindReplaceModelTest, EscKeepsReplacementsSilently) {
  Make({std::string(3000, 'a')});
  Model.FindText = u"a";
  Model.ReplaceText = u"b";
  Host.CancelAfterPumps = 2000;
  Model.ReplaceAll(false);
  const std::string text = Text();
  const size_t replaced = std::count(text.begin(), text.end(), 'b');
  EXPECT_GT(replaced, 0u);
  EXPECT_LT(replaced, 3000u);
  EXPECT_TRUE(Host.Messages.empty()) << "no message after Esc";
  Undo(*Doc);
  EXPECT_EQ(Text(), std::string(3000, 'a') + "<2>\n") << "what was replaced is one step";
}

// The document closes at the pump a search begins with (a timer, say, that the program's input
// filter does not hold back): each action ends without reading it again (the sanitizer sees any
// read of the freed document), balances its search and shows the window again.
TEST_F(FindReplaceModelTest, ADocumentClosedAsTheSearchBeginsIsNotReadAgain) {
  const struct {
    const char* Name;
    void (*Run)(TFindReplaceModel&);
  } actions[] = {
      {"find next", [](TFindReplaceModel& model) { model.FindNext(); }},
      {"replace", [](TFindReplaceModel& model) { model.Replace(); }},
      {"replace all", [](TFindReplaceModel& model) { model.ReplaceAll(false); }},
      {"select all", [](TFindReplaceModel& model) { model.ReplaceAll(true); }},
  };
  for (const auto& action : actions) {
    SCOPED_TRACE(action.Name);
    Make({"a cat and a cat", "cat"});
    // Replace scans from a selected occurrence.
    Doc->Edit.Selection.SetRange(0, 2, 0, 5);
    Doc->Edit.Caret = TDocPos{0, 5, 0, 0};
    Host.Closed = false;
    Host.Messages.clear();
    Host.Visible = true;
    Host.OnBeginSearch = [this] {
      Shown.reset();
      Doc.reset();
      Host.Doc = nullptr;
      Host.Closed = true;
    };
    Model.FindText = u"cat";
    Model.ReplaceText = u"dog";
    action.Run(Model);
    EXPECT_EQ(Doc, nullptr);
    EXPECT_FALSE(Model.Busy);
    EXPECT_EQ(Host.Searching, 0) << "every search begun is ended";
    EXPECT_TRUE(Host.Messages.empty()) << Host.Messages.front();
    if (std::string(action.Name) == "replace all") {
      EXPECT_TRUE(Host.Visible) << "the window comes back";
    }
    Host.OnBeginSearch = nullptr;
  }
}

TEST_F(FindReplaceModelTest, FindNextAndReplaceStepThroughOccurrences) {
  Make({"x cat y cat"});
  Model.FindText = u"cat";
  Model.ReplaceText = u"dog";
  // Replace with the caret not on an occurrence only selects the next.
  Model.Replace();
  EXPECT_EQ(Text(), "x cat y cat<2>\n");
  ASSERT_TRUE(Doc->Edit.HasSelection());
  EXPECT_EQ(Doc->Edit.Selection.FirstRange()->Start.Char, 2);
  Model.Replace();
  EXPECT_EQ(Text(), "x dog y cat<2>\n");
  EXPECT_EQ(Doc->Edit.Selection.FirstRange()->Start.Char, 8) << "the next one selected";
  Model.Replace();
  EXPECT_EQ(Text(), "x dog y dog<2>\n");
  EXPECT_EQ(Host.Messages.back(), "No (other) instance of the search item could be found.");
  Undo(*Doc);
  EXPECT_EQ(Text(), "x dog y cat<2>\n");
}

// While the wrap-around question is up the caret waits at the end of the scope the search
// reached: the last character of the text going forward, the first going backward, the end of
// a selection searched as the scope. Yes goes on from the other end; No leaves the caret where
// the search began.
TEST_F(FindReplaceModelTest, TheCaretWaitsAtTheEndReachedWhileTheWrapQuestionIsUp) {
  const struct {
    const char* Name;
    bool Backward;
    bool SelectionScope;
    TDocPos Start;
    TDocPos Asked;
  } cases[] = {
      {"forward", false, false, {1, 1, 0, 0}, {1, 3, 0, 0}},
      {"backward", true, false, {0, 2, 0, 0}, {0, 0, 0, 0}},
      {"selection forward", false, true, {0, 0, 0, 0}, {1, 2, 0, 0}},
  };
  for (const auto& c : cases) {
    for (const bool yes : {false, true}) {
      SCOPED_TRACE(std::string(c.Name) + (yes ? " yes" : " no"));
      Make({"a cat b x y", "c d"});
      if (c.SelectionScope) {
        // Several paragraphs make the selection a scope of its own; it holds no "cat".
        Doc->Edit.Selection.SetRange(0, 6, 1, 2);
        Doc->Edit.Caret = TDocPos{1, 2, 0, 0};
        // The window offers the choice for it; the user takes "selection".
        Model.UpdateScopeDisplay(Doc.get());
        ASSERT_TRUE(Model.ScopeChoiceShown);
        Model.ScopeChoiceSelection = true;
      } else {
        Doc->Edit.Caret = c.Start;
        Model.UpdateScopeDisplay(Doc.get());
      }
      const TDocPos before = Doc->Edit.Caret;
      Model.Options = c.Backward ? foBackward : 0;
      Model.FindText = u"cat";
      Host.Questions.clear();
      Host.Messages.clear();
      Host.Answer = yes;
      TDocPos asked{-1, -1, 0, 0};
      bool selectedWhileAsked = true;
      Host.OnAsk = [&] {
        asked = Doc->Edit.Caret;
        selectedWhileAsked = Doc->Edit.HasSelection();
      };
      Model.FindNext();
      Host.OnAsk = nullptr;
      ASSERT_FALSE(Host.Questions.empty());
      EXPECT_EQ(Host.Questions[0], c.SelectionScope ? 37 : 19);
      EXPECT_EQ(asked.Par, c.Asked.Par);
      EXPECT_EQ(asked.Char, c.Asked.Char);
      EXPECT_FALSE(selectedWhileAsked);
      if (yes) {
        ASSERT_TRUE(Doc->Edit.HasSelection());
        EXPECT_EQ(Doc->Edit.Selection.FirstRange()->Start.Char, 2) << "found from the other end";
      } else {
        EXPECT_EQ(Host.Messages.back(), "No (other) instance of the search item could be found.");
        EXPECT_EQ(Doc->Edit.Caret.Par, before.Par);
        EXPECT_EQ(Doc->Edit.Caret.Char, before.Char);
      }
    }
  }
}

TEST_F(FindReplaceModelTest, RefusalsAndEmptyInputAreReported) {
  Make({"abc"});
  Model.FindText = u"";
  Model.FindNext();
  EXPECT_EQ(Host.Messages.back(), "Please specify text to find.");
  Model.MoreState = 1;
  Model.FindNext();
  EXPECT_EQ(Host.Messages.back(),
            "Please either specify text to find, or check \"Format\" below the \"Find\" box and specify a format "
            "pattern to search for.");
  Model.Options = foWildcards;
  Model.FindText = u"a{0}";
  Model.FindNext();
  EXPECT_EQ(Host.Messages.back(), "The \"Find what\" pattern is invalid.\r\r\"{0}\" is not allowed.");
  Model.FindText = u"(x)|y";
  Model.ReplaceText = u"\\1";
  Model.ReplaceAll(false);
  EXPECT_EQ(Host.Messages.back(), "The \"Replace with\" pattern is invalid.\r\r\"\\1\" is not allowed.");
  EXPECT_EQ(Text(), "abc<2>\n");
}

// A refused pattern is quoted in the message as typed: its carets are the pattern's special
// characters, not the message's markup.
TEST_F(FindReplaceModelTest, ARefusedPatternIsQuotedAsTyped) {
  struct TCase {
    const char16_t* Find;
    const char16_t* Replace;  // null: only a search
    bool Wildcards;
    const char* Shown;
  };
  const TCase cases[] = {
      {u"^u", nullptr, false, "The \"Find what\" pattern is invalid.\r\r\"^u\" is not allowed."},
      {u"x^b^c", nullptr, false, "The \"Find what\" pattern is invalid.\r\r\"^c\" is not allowed."},
      {u"ab^", nullptr, false,
       "The \"Find what\" pattern is invalid.\r\r\"^\" must be followed by a character to form a valid special "
       "character."},
      {u"[^t-z]", nullptr, true, "The \"Find what\" pattern is invalid.\r\r\"[^...-\" is not allowed."},
      {u"(a)(b)", u"^&\\1", true, "The \"Replace with\" pattern is invalid.\r\r\"^&...\\n\" is not allowed."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Shown);
    Make({"abc"});
    Host.Messages.clear();
    Model.Options = c.Wildcards ? foWildcards : 0;
    Model.FindText = c.Find;
    if (c.Replace) {
      Model.ReplaceText = c.Replace;
      Model.ReplaceAll(false);
    } else {
      Model.FindNext();
    }
    ASSERT_EQ(Host.Messages.size(), 1u);
    EXPECT_EQ(RichMessagePlainText(Host.Messages[0]), c.Shown);
    EXPECT_EQ(Text(), "abc<2>\n") << "nothing changed";
  }
}

TEST_F(FindReplaceModelTest, AFormatOnlyReplacementFormatsAndNeverRefusesMarks) {
  Make({"a cat", "cat"});
  Model.FindText = u"cat";
  Model.ReplaceText = u"";
  Model.SetReplaceFormatOn(true);
  Model.ReplaceFormat.Char[csBold] = 1;
  Model.ReplaceAll(false);
  EXPECT_EQ(Text(), "a cat<2>\ncat<2>\n") << "the text stays";
  TCharFormat attrs;
  Doc->ParAt(0)->CharAttrsAt(3, attrs);
  EXPECT_EQ(attrs[csBold], 1);
  Doc->ParAt(1)->CharAttrsAt(0, attrs);
  EXPECT_EQ(attrs[csBold], 1);
  Doc->ParAt(0)->CharAttrsAt(0, attrs);
  EXPECT_NE(attrs[csBold], 1);
  EXPECT_EQ(Host.Messages.back(), "Search complete. Replaced 2 occurrence(s).");
  // The last paragraph mark: formatted, not refused.
  Model.FindText = u"^p";
  Model.ReplaceAll(false);
  for (const std::string& m : Host.Messages) EXPECT_EQ(m.find("paragraph end marks"), std::string::npos) << m;
  // Replacing it with text is refused for the last mark only, and silently skipped by replace all.
  Model.SetReplaceFormatOn(false);
  Model.ReplaceText = u"x";
  Model.ReplaceAll(false);
  EXPECT_EQ(Text(), "a catxcat<2>\n");
}

TEST_F(FindReplaceModelTest, ASelectionOfUpTo64CharactersFillsFindWhat) {
  Make({std::string(70, 'x') + " y"});
  Doc->Edit.Selection.SetRange(0, 0, 0, 70);
  EXPECT_EQ(TFindReplaceModel::TextForFindBox(*Doc), u"") << "70 characters are left alone";
  Doc->Edit.Selection.SetRange(0, 0, 0, 64);
  EXPECT_EQ(TFindReplaceModel::TextForFindBox(*Doc).size(), 64u);
  Doc->Edit.Selection.Clear();
  Doc->Edit.Caret = TDocPos{0, 71, 0, 0};
  EXPECT_EQ(TFindReplaceModel::TextForFindBox(*Doc), u"y") << "the word at the caret";
}

TEST_F(FindReplaceModelTest, HistoryKeepsItsLimitAndSurvivesTheSettings) {
  std::vector<WideString> history;
  Model.AddToHistory(history, u"one", 0);
  Model.AddToHistory(history, u"two", 0);
  EXPECT_EQ(history.size(), 1u) << "DocsToKeep 0 keeps one entry";
  history.clear();
  for (int i = 0; i < 30; ++i) Model.AddToHistory(history, WideString(u"entry ") + static_cast<char16_t>(u'A' + i), 30);
  Model.AddToHistory(history, u"ENTRY C", 30);
  EXPECT_EQ(history.size(), 30u);
  EXPECT_EQ(history[0], u"entry C") << "an existing entry moves to the top";
}

}  // namespace
