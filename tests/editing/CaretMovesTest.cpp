/*
 * Checks how caret positions are computed and set: stepping back over paragraph starts, moving by
 * key with or without extending the selection, stopping before a line break and stepping past
 * merged cells. The tests build a small document through the shared fixture, call one of the caret
 * functions and read the result back from the document's Edit state. Paragraphs count from 0, and
 * each ends in a mark that takes up a character position of its own. The last test needs a shown
 * document, because it compares the document's caret with the one its window creates.
 */
#include <gtest/gtest.h>

#include <memory>

#include "EditingTestSupport.h"
#include "core/Options.h"
#include "document/DocHost.h"
#include "document/Line.h"
#include "editing/CaretMoves.h"
#include "editing/EditingState.h"
#include "editing/Selection.h"

namespace {

using editingtest::EditingTest;

constexpr int32_t kRightKey = 39;

class CaretMovesTest : public EditingTest {};

TEST_F(CaretMovesTest, StepBackPositionCrossesParagraphStartsAndStopsAtTheDocumentStart) {
  // The marks sit at character 3 of "abc", character 0 of the empty paragraph and character 2 of
  // "de".
  MakeDoc({"abc", "", "de"});
  struct Case {
    int32_t par, ch;
    bool moved;
    int32_t toPar, toChar;
  };
  const Case cases[] = {
      {2, 2, true, 2, 1},   // inside a paragraph: one character back
      {2, 0, true, 1, 0},   // an empty paragraph's last character is its mark
      {1, 0, true, 0, 3},   // onto the previous paragraph's mark
      {0, 1, true, 0, 0},
      {0, 0, false, 0, 0},  // the document's start
  };
  for (const Case& c : cases) {
    // StepBackPosition changes the position in place, so each case starts from a fresh one; at the
    // document's start it returns false and leaves the position as it was.
    TDocPos pos{c.par, c.ch, 0, 0};
    EXPECT_EQ(StepBackPosition(*Doc, pos), c.moved) << c.par << "," << c.ch;
    EXPECT_EQ(pos.Par, c.toPar) << c.par << "," << c.ch;
    EXPECT_EQ(pos.Char, c.toChar) << c.par << "," << c.ch;
  }
}

TEST_F(CaretMovesTest, TheEditingStateIsMadeOnceAndOwnedByTheDocument) {
  MakeDoc({"x"});
  EXPECT_EQ(Doc->Edit.Extension, nullptr);
  TEditingState& state = EditingStateOf(*Doc);
  // Written through the first reference and read back through a second call, which shows that both
  // reach the same object.
  state.Anchor = TDocPos{0, 1, 0, 0};
  EXPECT_EQ(&EditingStateOf(*Doc), &state);
  EXPECT_EQ(EditingStateOf(*Doc).Anchor.Char, 1);
}

TEST_F(CaretMovesTest, MoveByKeyExtendsCollapsesOrKeepsTheSelection) {
  MakeDoc({"hello world"});
  // The first step extends from here, so character 1 becomes the anchor of the selections that
  // follow.
  Doc->Edit.Caret = Pos(0, 1);
  struct Step {
    int32_t to, mode;
    bool selected;
    int32_t start, end, caret;
    const char* what;
  };
  // The steps build on one another and must stay in this order: each starts from the caret, anchor
  // and selection the one before it left.
  const Step steps[] = {
      {4, 0, true, 1, 4, 4, "extending from the caret"},
      {6, 0, true, 1, 6, 6, "extending further from the anchor"},
      {1, 0, false, 0, 0, 1, "back to the anchor: no selection, the caret at the anchor"},
      {8, 0, true, 1, 8, 8, "extending again"},
      {3, 2, true, 1, 8, 3, "mode 2 moves the caret and keeps the selection"},
      {5, 1, false, 0, 0, 5, "mode 1 collapses the selection at the position"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    MoveCaretByKey(*Doc, Pos(0, s.to), s.mode, kRightKey);
    EXPECT_EQ(Doc->Edit.HasSelection(), s.selected);
    // Without a selection there may be no range to read, so start and end are just fillers in
    // those rows.
    if (s.selected) {
      EXPECT_EQ(Doc->Edit.Selection.GetRange(0)->Start.Char, s.start);
      EXPECT_EQ(Doc->Edit.Selection.GetRange(0)->End.Char, s.end);
    }
    EXPECT_EQ(Doc->Edit.Caret.Char, s.caret);
  }
}

TEST_F(CaretMovesTest, SetCaretPosWithFlag4ClearsTheSelection) {
  MakeDoc({"hello world"});
  SetSelection(*Doc, 0, 2, 0, 7, 0);
  // The control case: a caret move without cmDeselect leaves the selection standing, so the
  // clearing below comes from that flag.
  SetCaretPos(*Doc, Pos(0, 7), cmSameLineQuick);
  EXPECT_TRUE(Doc->Edit.HasSelection());
  SetCaretPos(*Doc, Pos(0, 3), cmDeselect);
  EXPECT_FALSE(Doc->Edit.HasSelection());
  EXPECT_EQ(Doc->Edit.Caret.Char, 3);
}

// "ab", a line break and "cd" in two lines: the first ends with the break.
class LineBreakCaretTest : public CaretMovesTest {
protected:
  // The paragraph holds six characters: "ab" at 0 and 1, the break at 2, "cd" at 3 and 4, the mark
  // at 5. Two lines of three characters therefore start at 0 and 3.
  void SetUp() override {
    CaretMovesTest::SetUp();
    MakeDoc({""});
    TPar* par = Doc->ParAt(0);
    par->DeleteStream(0, par->Stream.Size());
    par->AppendText("ab");
    par->AppendRecord(rcSpecialChar, ccLineBreak);
    par->AppendText("cd");
    par->AppendRecord(rcSpecialChar, ccParMark);
    par->Lines.clear();
    for (const auto& [first, count] : {std::pair{0, 3}, std::pair{3, 3}}) {
      auto line = std::make_unique<TLine>(par);
      line->FirstChar = first;
      line->CharCount = count;
      // Set before the line is pushed, when the size still equals the place the line is about to
      // take.
      line->SetIndex(static_cast<int32_t>(par->Lines.size()));
      par->Lines.push_back(std::move(line));
    }
  }
};

TEST_F(LineBreakCaretTest, ACaretBehindABreakInItsLineMovesBeforeIt) {
  struct Case {
    int32_t line;
    uint32_t flags;
    int32_t caret;
  };
  const Case cases[] = {
      {0, 0, 2},                  // at the end of the first line, behind its break
      {1, 0, 3},                  // at the start of the second line the break is not in its line
      {0, cmKeepAfterBreak, 3},   // flag 2 keeps it
  };
  for (const Case& c : cases) {
    SetCaretPos(*Doc, TDocPos{0, 3, 0, c.line}, c.flags);
    EXPECT_EQ(Doc->Edit.Caret.Char, c.caret) << c.line << " " << c.flags;
  }
}

TEST_F(CaretMovesTest, MoveCaretSkipsCellsCoveredByAVerticalMerge) {
  edittest::EnsureServices();  // laid out, as in the program: the caret stops before the cell mark
  MakeDoc({"intro"});
  TTableRow* first = AddRow({1000, 2000});  // paragraphs 1, 2, row end 3
  TTableRow* second = AddRow({1000, 2000}); // paragraphs 4, 5, row end 6
  // Both cells are marked as merged but only the upper one as the start, so the lower one,
  // paragraph 4, is covered and the caret has to go on to paragraph 5.
  first->Cells[0].Merged = first->Cells[0].MergeStart = 1;
  second->Cells[0].Merged = 1;
  MoveCaret(*Doc, 4, 1, 0, 0);
  EXPECT_EQ(Doc->Edit.Caret.Par, 5);
  EXPECT_EQ(Doc->Edit.Caret.Char, 0);
  // "c0" fills characters 0 and 1 and the cell mark is character 2, so 99 comes down to 2.
  MoveCaret(*Doc, 1, 99, 0, 0);
  EXPECT_EQ(Doc->Edit.Caret.Par, 1);
  EXPECT_EQ(Doc->Edit.Caret.Char, 2);  // limited to the paragraph, before its cell mark
  MoveCaretByKey(*Doc, Pos(4, 0), 1, kRightKey);
  EXPECT_EQ(Doc->Edit.Caret.Par, 5);
}

TEST_F(CaretMovesTest, OnTheWindowTheCaretIsCreatedAndPlacedAtItsPoint) {
  MakeDoc({"hello"}, false);
  TFixedDocView* window = &Shown->Window;
  TDocView& view = Shown->View;
  window->Focused = true;
  window->Area = TRect{10, 20, 700, 500};
  view.CaretX = 37;
  view.CaretY = 51;
  SetCaretPos(*Doc, Pos(0, 2), 0);
  EXPECT_TRUE(window->CaretCreated);
  EXPECT_GT(window->CaretHeight, 0);
  // The view's values are read again after the call, so the check ties the window's caret to
  // wherever the view now has it, moved by the area's corner and less the scroll offset.
  EXPECT_EQ(window->CaretPos.X, 10 + view.CaretX - view.ScrollX);
  EXPECT_EQ(window->CaretPos.Y, 20 + view.CaretY - view.ScrollY);
  EXPECT_TRUE(window->CaretVisible);

  InvertCaret(*Doc);
  ASSERT_EQ(window->InvertedCarets.size(), 1u);
  EXPECT_EQ(window->InvertedCarets[0].Left, window->CaretPos.X);
  EXPECT_EQ(window->InvertedCarets[0].Top, window->CaretPos.Y);
  EXPECT_EQ(window->InvertedCarets[0].Width(), view.CaretShape.Width);
  EXPECT_EQ(window->InvertedCarets[0].Height(), view.CaretShape.Height);

  // Without the focus the window's caret is left alone.
  window->Focused = false;
  // The first SetCaretPos left this true; it is reset so that a caret created without the focus
  // would show.
  window->CaretCreated = false;
  SetCaretPos(*Doc, Pos(0, 3), 0);
  EXPECT_FALSE(window->CaretCreated);
}

}  // namespace
