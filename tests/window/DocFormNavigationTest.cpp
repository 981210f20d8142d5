// The navigation keys: the target each key hands to the key move, the goal column of vertical
// moves across short lines and into table cells, and the keys that end it.
#include <gtest/gtest.h>

#include "DocFormFixture.h"
#include "document/Par.h"

namespace windowtest {
namespace {

class NavigationTest : public DocFormTest {};

// Three one-line paragraphs of 20, 3 and 16 characters (the mark follows each).
TEST_F(NavigationTest, DownKeepsTheGoalColumnAcrossAShortLineAndAnyHorizontalKeyEndsIt) {
  Par("aaaaaaaaaaaaaaaaaaaa");
  Par("bbb");
  Par("cccccccccccccccc");
  Show(0, 10);
  // The short line takes its end (before the mark); the next line the goal column again.
  EXPECT_EQ(Press(vkDown).Pos.Char, 3);
  EXPECT_EQ(Caret().Par, 1);
  const FakeEditing::Move down = Press(vkDown);
  EXPECT_EQ(down.Pos.Par, 2);
  EXPECT_EQ(down.Pos.Char, 10);
  EXPECT_EQ(down.Mode, 1);
  EXPECT_EQ(down.Key, vkDown);
  // Up comes back over the short line to the same column.
  EXPECT_EQ(Press(vkUp).Pos.Char, 3);
  EXPECT_EQ(Press(vkUp).Pos.Char, 10);
  // Right resets the goal: the next Down goes by the new column.
  EXPECT_EQ(Press(vkRight).Pos.Char, 11);
  EXPECT_EQ(Form().GoalColumn(), kUndefined);
  Press(vkDown);
  const FakeEditing::Move again = Press(vkDown);
  EXPECT_EQ(again.Pos.Par, 2);
  EXPECT_EQ(again.Pos.Char, 11);
}

TEST_F(NavigationTest, ModifierKeysAloneKeepTheGoalColumn) {
  Par("aaaaaaaaaaaaaaaaaaaa");
  Par("bbb");
  Par("cccccccccccccccc");
  Show(0, 12);
  Press(vkDown);
  const int32_t goal = Form().GoalColumn();
  ASSERT_NE(goal, kUndefined);
  for (uint8_t key : {vkShift, vkControl, vkMenu}) Press(key);
  EXPECT_EQ(Form().GoalColumn(), goal);
  EXPECT_EQ(Press(vkDown).Pos.Char, 12);
}

TEST_F(NavigationTest, DownGoesIntoTheTableCellUnderTheGoalColumn) {
  Par("aaaaaaaaaaaaaaaaaaaa");
  // Two cells of 10 characters' width each (1200 twips); the caret's column lies in the second.
  Row({{"xxxxxxxx"}, {"yyyyyyyy"}}, {1200, 2400});
  Show(0, 14);
  const FakeEditing::Move down = Press(vkDown);
  ASSERT_GE(down.Pos.Par, 1);
  const TPar* target = Doc->ParAt(down.Pos.Par);
  ASSERT_TRUE(Doc->IsTablePar(down.Pos.Par));
  EXPECT_EQ(Doc->GetCellIndex(down.Pos.Par), 1);
  EXPECT_FALSE(Doc->IsRowEndPar(down.Pos.Par));
  EXPECT_LE(down.Pos.Char, target->CharCount() - 1);
}

TEST_F(NavigationTest, LeftAndRightCrossParagraphsAndShiftRightAfterTheMarkTakesTheFirstCharacter) {
  Par("abc");
  Par("defg");
  Show(1, 0);
  // From character 0 to the end of the previous paragraph, before its mark.
  FakeEditing::Move left = Press(vkLeft);
  EXPECT_EQ(left.Pos.Par, 0);
  EXPECT_EQ(left.Pos.Char, 3);
  // Right from before the mark goes to the next paragraph's start in move mode.
  FakeEditing::Move right = Press(vkRight);
  EXPECT_EQ(right.Pos.Par, 1);
  EXPECT_EQ(right.Pos.Char, 0);
  // After the mark (extending), Shift+Right selects the next paragraph's first character.
  Doc->Edit.Caret = {0, 4, 0, 0};
  Doc->Edit.Selection.SetRange(0, 4, 0, 4);
  right = Press(vkRight, ksShift);
  EXPECT_EQ(right.Mode, 0);
  EXPECT_EQ(right.Pos.Par, 1);
  EXPECT_EQ(right.Pos.Char, 1);
}

TEST_F(NavigationTest, HomeEndAndTheirCtrlFormsFindLineAndStoryEdges) {
  Par("first");
  TPar* wrapped = Lines(3);  // three lines of 20 characters each
  Par("last");
  Show(1, 25);  // on the wrapped paragraph's second line
  ASSERT_EQ(wrapped->LineCount(), 3);
  const TLine& second = *(*wrapped->Lines)[1];
  EXPECT_EQ(Press(vkHome).Pos.Char, second.FirstChar);
  Doc->Edit.Caret = {1, 25, 0, 1};
  const FakeEditing::Move end = Press(vkEnd);
  EXPECT_EQ(end.Pos.Char, second.FirstChar + second.CharCount);
  EXPECT_EQ(end.Pos.Line, 1);
  // The last line's end stands before the paragraph mark.
  Doc->Edit.Caret = {2, 1, 0, 0};
  EXPECT_EQ(Press(vkEnd).Pos.Char, 4);
  // Ctrl+Home and Ctrl+End: the story's edges (before the last mark when moving, after it when
  // extending).
  FakeEditing::Move home = Press(vkHome, ksCtrl);
  EXPECT_EQ(home.Pos.Par, 0);
  EXPECT_EQ(home.Pos.Char, 0);
  FakeEditing::Move ctrlEnd = Press(vkEnd, ksCtrl);
  EXPECT_EQ(ctrlEnd.Pos.Par, 2);
  EXPECT_EQ(ctrlEnd.Pos.Char, 4);
  Doc->Edit.Caret = {0, 0, 0, 0};
  Doc->Edit.Selection.SetRange(0, 0, 0, 0);
  EXPECT_EQ(Press(vkEnd, ksCtrl | ksShift).Pos.Char, 5);
}

TEST_F(NavigationTest, CtrlUpAndDownStepByParagraphs) {
  Par("one");
  Par("two");
  Par("three");
  Show(1, 2);
  EXPECT_EQ(Press(vkUp, ksCtrl).Pos.Char, 0);  // the start of the caret paragraph first
  FakeEditing::Move up = Press(vkUp, ksCtrl);
  EXPECT_EQ(up.Pos.Par, 0);
  FakeEditing::Move down = Press(vkDown, ksCtrl);
  EXPECT_EQ(down.Pos.Par, 1);
  Press(vkDown, ksCtrl);
  // In the story's last paragraph Down goes to its end.
  FakeEditing::Move last = Press(vkDown, ksCtrl);
  EXPECT_EQ(last.Pos.Par, 2);
  EXPECT_EQ(last.Pos.Char, 5);
}

TEST_F(NavigationTest, ASelectionCollapsesToTheKeysSide) {
  Par("abcdefgh");
  Show(0, 6);
  Doc->Edit.Selection.SetRange(0, 2, 0, 6);
  FakeEditing::Move left = Press(vkLeft);
  EXPECT_EQ(left.Pos.Char, 2);
  Doc->Edit.Selection.SetRange(0, 2, 0, 6);
  Doc->Edit.Caret = {0, 2, 0, 0};
  FakeEditing::Move right = Press(vkRight);
  EXPECT_EQ(right.Pos.Char, 6);
}

TEST_F(NavigationTest, PageKeysAtTheViewsEdgesGoToTheStorysEdges) {
  for (int i = 0; i < 40; ++i) Par("line");
  Show(5, 2);
  ASSERT_EQ(Form().View().ScrollY, 0);
  // PageUp at the top of the view: the start of the story.
  FakeEditing::Move up = Press(vkPrior);
  EXPECT_EQ(up.Pos.Par, 0);
  EXPECT_EQ(up.Pos.Char, 0);
  // PageDown at the bottom of the view: the end of the story.
  Form().View().ScrollTo(0, Form().View().Extent.Height);
  ASSERT_GT(Form().View().ScrollY, 0);
  FakeEditing::Move down = Press(vkNext);
  EXPECT_EQ(down.Pos.Par, 39);
  EXPECT_EQ(down.Pos.Char, 4);
}

TEST_F(NavigationTest, PageDownMovesTheViewAndTheCaretByNineTenthsOfTheTextArea) {
  for (int i = 0; i < 60; ++i) Par("line");
  Show(0, 0);
  const int32_t before = Form().View().ScrollY;
  const FakeEditing::Move down = Press(vkNext);
  EXPECT_EQ(Form().View().ScrollY - before, Form().TextArea().Height() * 9 / 10);
  EXPECT_GT(down.Pos.Par, 0);
  EXPECT_EQ(down.Key, vkNext);
}

TEST_F(NavigationTest, CtrlEndScrollsOnlyWhenTheEndIsOutOfView) {
  Par("one");
  Par("two");
  Show(0, 0);
  Press(vkEnd, ksCtrl);
  EXPECT_EQ(Caret().Par, 1);
  EXPECT_EQ(Form().View().ScrollY, 0);
  // A long document: the end comes into view.
  FreshDoc();
  for (int i = 0; i < 60; ++i) Par("line");
  Show(0, 0);
  const FakeEditing::Move end = Press(vkEnd, ksCtrl);
  EXPECT_EQ(end.Pos.Par, 59);
  EXPECT_GT(Form().View().ScrollY, 0);
  EXPECT_GE(Form().View().CaretY, Form().View().ScrollY);
  EXPECT_LT(Form().View().CaretY, Form().View().ScrollY + Form().TextArea().Height());
  // Ctrl+Home goes back to the top.
  Press(vkHome, ksCtrl);
  EXPECT_EQ(Form().View().ScrollY, 0);
  EXPECT_EQ(Caret().Par, 0);
}

TEST_F(NavigationTest, CtrlPageKeysBrowse) {
  Par("text");
  Show();
  Press(vkPrior, ksCtrl);
  Press(vkNext, ksCtrl);
  EXPECT_EQ(Shell.Commands, (std::vector<int32_t>{4225, 4226}));
}

}  // namespace
}  // namespace windowtest
