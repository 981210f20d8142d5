// The navigation keys: the target each key hands to the key move, the goal column of vertical
// moves across short lines and into table cells, and the keys that end it.
#include <gtest/gtest.h>

#include "DocFormFixture.h"
#include "document/Par.h"
#include "editing/TableQueries.h"
#include "document/Field.h"
#include "document/Section.h"
#include "document/layout/Boxes.h"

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
  const testsupport::TRecordingWindowEditing::Move down = Press(vkDown);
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
  const testsupport::TRecordingWindowEditing::Move again = Press(vkDown);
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
  const testsupport::TRecordingWindowEditing::Move down = Press(vkDown);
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
  testsupport::TRecordingWindowEditing::Move left = Press(vkLeft);
  EXPECT_EQ(left.Pos.Par, 0);
  EXPECT_EQ(left.Pos.Char, 3);
  // Right from before the mark goes to the next paragraph's start in move mode.
  testsupport::TRecordingWindowEditing::Move right = Press(vkRight);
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
  const TLine& second = *wrapped->Lines[1];
  EXPECT_EQ(Press(vkHome).Pos.Char, second.FirstChar);
  Doc->Edit.Caret = {1, 25, 0, 1};
  const testsupport::TRecordingWindowEditing::Move end = Press(vkEnd);
  EXPECT_EQ(end.Pos.Char, second.FirstChar + second.CharCount);
  EXPECT_EQ(end.Pos.Line, 1);
  // The last line's end stands before the paragraph mark.
  Doc->Edit.Caret = {2, 1, 0, 0};
  EXPECT_EQ(Press(vkEnd).Pos.Char, 4);
  // Ctrl+Home and Ctrl+End: the story's edges (before the last mark when moving, after it when
  // extending).
  testsupport::TRecordingWindowEditing::Move home = Press(vkHome, ksCtrl);
  EXPECT_EQ(home.Pos.Par, 0);
  EXPECT_EQ(home.Pos.Char, 0);
  testsupport::TRecordingWindowEditing::Move ctrlEnd = Press(vkEnd, ksCtrl);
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
  testsupport::TRecordingWindowEditing::Move up = Press(vkUp, ksCtrl);
  EXPECT_EQ(up.Pos.Par, 0);
  testsupport::TRecordingWindowEditing::Move down = Press(vkDown, ksCtrl);
  EXPECT_EQ(down.Pos.Par, 1);
  Press(vkDown, ksCtrl);
  // In the story's last paragraph Down goes to its end.
  testsupport::TRecordingWindowEditing::Move last = Press(vkDown, ksCtrl);
  EXPECT_EQ(last.Pos.Par, 2);
  EXPECT_EQ(last.Pos.Char, 5);
}

// Shift+Ctrl+Up shrinking a selection that runs down from its anchor stops at the end of the
// paragraph before, after its mark; once past the anchor it takes paragraph starts again.
TEST_F(NavigationTest, ShiftCtrlUpAboveTheAnchorEndsAtThePreviousParagraphsEnd) {
  Par("one");
  Par("two");
  Par("three");
  Show(2, 3);
  struct Case {
    TDocPos Anchor;
    TDocPos Caret;
    bool Selected;  // else nothing is selected and the anchor is one an earlier selection left
    TDocPos Expected;
  };
  const Case cases[] = {
      {{0, 1, 0, 0}, {2, 3, 0, 0}, true, {1, 4, 0, 0}},   // the start of "three" is after the anchor
      {{0, 1, 0, 0}, {2, 0, 0, 0}, true, {0, 4, 0, 0}},   // from a paragraph start: the one before's, still after
      {{1, 2, 0, 0}, {2, 0, 0, 0}, true, {1, 0, 0, 0}},   // the start of "two" lies before the anchor
      {{2, 3, 0, 0}, {2, 3, 0, 0}, false, {2, 0, 0, 0}},  // nothing selected: the caret paragraph's start
      {{0, 1, 0, 0}, {1, 2, 0, 0}, false, {1, 0, 0, 0}},  // nothing selected: an old anchor above counts for nothing
  };
  for (const Case& c : cases) {
    Doc->Edit.Caret = c.Caret;
    if (c.Selected)
      Doc->Edit.Selection.SetRange(c.Anchor.Par, c.Anchor.Char, c.Caret.Par, c.Caret.Char);
    else
      Doc->Edit.Selection.SetRange(c.Caret.Par, c.Caret.Char, c.Caret.Par, c.Caret.Char);
    Editing.Anchor = c.Anchor;
    const testsupport::TRecordingWindowEditing::Move up = Press(vkUp, ksCtrl | ksShift);
    EXPECT_EQ(up.Mode, 0);
    EXPECT_EQ(up.Pos.Par, c.Expected.Par) << c.Caret.Par << "," << c.Caret.Char << " " << c.Selected;
    EXPECT_EQ(up.Pos.Char, c.Expected.Char) << c.Caret.Par << "," << c.Caret.Char << " " << c.Selected;
  }
}

// Shift+Up past the anchor onto a short line stops before that line's paragraph mark, so that
// the mark is selected; above a selection's anchor the line's end after the mark stays allowed.
TEST_F(NavigationTest, ShiftUpAboveTheAnchorStopsBeforeTheParagraphMark) {
  Par("aaaaaaaaaa");
  Par("bb");
  Par("cccccccccc");
  Show(2, 8);
  struct Case {
    TDocPos Anchor;
    bool Selected;  // else nothing is selected and the anchor is one an earlier selection left
    int32_t Expected;
  };
  const Case cases[] = {
      {{2, 8, 0, 0}, false, 2},
      {{0, 1, 0, 0}, false, 2},
      {{0, 1, 0, 0}, true, 3},
  };
  for (const Case& c : cases) {
    Doc->Edit.Caret = {2, 8, 0, 0};
    if (c.Selected)
      Doc->Edit.Selection.SetRange(c.Anchor.Par, c.Anchor.Char, 2, 8);
    else
      Doc->Edit.Selection.SetRange(2, 8, 2, 8);
    Editing.Anchor = c.Anchor;
    const testsupport::TRecordingWindowEditing::Move up = Press(vkUp, ksShift);
    EXPECT_EQ(up.Mode, 0);
    EXPECT_EQ(up.Pos.Par, 1) << c.Anchor.Par << " " << c.Selected;
    EXPECT_EQ(up.Pos.Char, c.Expected) << c.Anchor.Par << " " << c.Selected;
  }
}

TEST_F(NavigationTest, ASelectionCollapsesToTheKeysSide) {
  Par("abcdefgh");
  Show(0, 6);
  Doc->Edit.Selection.SetRange(0, 2, 0, 6);
  testsupport::TRecordingWindowEditing::Move left = Press(vkLeft);
  EXPECT_EQ(left.Pos.Char, 2);
  Doc->Edit.Selection.SetRange(0, 2, 0, 6);
  Doc->Edit.Caret = {0, 2, 0, 0};
  testsupport::TRecordingWindowEditing::Move right = Press(vkRight);
  EXPECT_EQ(right.Pos.Char, 6);
}

// Extending a selection goes on from its end that is not the anchor, wherever the caret stood.
TEST_F(NavigationTest, ExtendingGoesOnFromTheSelectionsFreeEnd) {
  Par("abcdefghij");
  Show(0, 5);
  struct Case {
    int32_t AnchorChar;
    uint8_t Key;
    int32_t Expected;
  };
  for (const Case& c : {Case{2, vkRight, 9}, Case{8, vkLeft, 1}}) {
    Doc->Edit.Selection.SetRange(0, 2, 0, 8);
    Doc->Edit.Caret = {0, 5, 0, 0};
    Editing.Anchor = {0, c.AnchorChar, 0, 0};
    Editing.Extending = true;
    const int before = Editing.CaretPlacements;
    const testsupport::TRecordingWindowEditing::Move move = Press(c.Key, ksShift);
    EXPECT_EQ(Editing.CaretPlacements, before + 1) << c.AnchorChar;
    EXPECT_EQ(move.Pos.Char, c.Expected) << c.AnchorChar;
  }
}

TEST_F(NavigationTest, PageKeysAtTheViewsEdgesGoToTheStorysEdges) {
  for (int i = 0; i < 40; ++i) Par("line");
  Show(5, 2);
  ASSERT_EQ(Form().View().ScrollY, 0);
  // PageUp at the top of the view: the start of the story.
  testsupport::TRecordingWindowEditing::Move up = Press(vkPrior);
  EXPECT_EQ(up.Pos.Par, 0);
  EXPECT_EQ(up.Pos.Char, 0);
  // PageDown at the bottom of the view: the end of the story.
  Form().View().ScrollTo(0, Form().View().Extent.Height);
  ASSERT_GT(Form().View().ScrollY, 0);
  testsupport::TRecordingWindowEditing::Move down = Press(vkNext);
  EXPECT_EQ(down.Pos.Par, 39);
  EXPECT_EQ(down.Pos.Char, 4);
}

TEST_F(NavigationTest, PageDownMovesTheViewAndTheCaretByNineTenthsOfTheTextArea) {
  for (int i = 0; i < 60; ++i) Par("line");
  Show(0, 0);
  const int32_t before = Form().View().ScrollY;
  const testsupport::TRecordingWindowEditing::Move down = Press(vkNext);
  EXPECT_EQ(Form().View().ScrollY - before, Form().TextArea().Height() * 9 / 10);
  EXPECT_GT(down.Pos.Par, 0);
  EXPECT_EQ(down.Key, vkNext);
  // The key scrolls the view itself and repaints it once afterwards: the caret's move neither
  // scrolls, repaints nor places the caret meanwhile. An arrow key's move does all three.
  ASSERT_FALSE(Editing.Follows.empty());
  const TViewFollow paged = Editing.Follows.back();
  EXPECT_FALSE(paged.ScrollCaret);
  EXPECT_FALSE(paged.Repaint);
  EXPECT_FALSE(paged.Caret);
  Press(vkDown);
  const TViewFollow stepped = Editing.Follows.back();
  EXPECT_TRUE(stepped.ScrollCaret);
  EXPECT_TRUE(stepped.Repaint);
  EXPECT_TRUE(stepped.Caret);
}

TEST_F(NavigationTest, CtrlEndScrollsOnlyWhenTheEndIsOutOfView) {
  Par("one");
  Par("two");
  // A window whose text area, below the ruler, holds the whole page.
  Host().Client = {0, 0, 400, 340};
  Show(0, 0);
  Press(vkEnd, ksCtrl);
  EXPECT_EQ(Caret().Par, 1);
  EXPECT_EQ(Form().View().ScrollY, 0);
  // A long document: the end comes into view.
  FreshDoc();
  for (int i = 0; i < 60; ++i) Par("line");
  Show(0, 0);
  const testsupport::TRecordingWindowEditing::Move end = Press(vkEnd, ksCtrl);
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


// Shift with the arrows in a block of whole cells of a three by three table.
class CellBlockTest : public DocFormTest {
protected:
  void SetUp() override {
    DocFormTest::SetUp();
    Par("before the table");
    for (int row = 0; row < 3; ++row) Row({{"aaa"}, {"bbb"}, {"ccc"}}, {1200, 2400, 3600});
    Par("after the table");
    Show(0, 0);
  }
  TDocRange Cell(int32_t row, int32_t cell) { return TTableMap(*Doc, 1).CellRange(row, cell); }
  // The block of cells (rows, then columns) selected with the anchor at the start or the end of
  // a cell and the caret at the other end of the block.
  void SelectBlock(int32_t top, int32_t bottom, int32_t left, int32_t right, TDocPos anchor, TDocPos caret) {
    TCompoundFragment cells;
    cells.SetCount(0);
    for (int32_t row = top; row <= bottom; ++row)
      for (int32_t cell = left; cell <= right; ++cell) cells.Insert(cells.Count(), Cell(row, cell));
    Doc->Edit.Selection.Assign(cells);
    Editing.Anchor = anchor;
    Editing.Extending = true;
    Doc->Edit.Caret = caret;
  }
  // The selection as (row, cell) pairs of its ranges' starts.
  std::vector<std::pair<int32_t, int32_t>> Selected() {
    TTableMap map(*Doc, 1);
    std::vector<std::pair<int32_t, int32_t>> cells;
    for (int32_t k = 0; k < Doc->Edit.Selection.Count(); ++k) {
      const int32_t par = Doc->Edit.Selection.GetRange(k)->Start.Par;
      const int32_t row = map.RowOf(par);
      cells.emplace_back(row, map.CellOf(row, par));
    }
    return cells;
  }
  using Cells = std::vector<std::pair<int32_t, int32_t>>;
};

TEST_F(CellBlockTest, ArrowsGrowAndShrinkTheBlockByRowsAndCellsAndUpPastTheTopLeavesIt) {
  SelectBlock(0, 0, 0, 1, Cell(0, 0).Start, Cell(0, 1).End);
  const testsupport::TRecordingWindowEditing::Move down = Press(vkDown, ksShift);
  EXPECT_EQ(Selected(), (Cells{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
  EXPECT_EQ(down.Mode, 2);
  EXPECT_EQ(ComparePositions(down.Pos, Cell(1, 1).End), 0);
  // The caret is in the right edge's column: Right grows the block, Left shrinks it again.
  Press(vkRight, ksShift);
  EXPECT_EQ(Selected(), (Cells{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}));
  Press(vkLeft, ksShift);
  EXPECT_EQ(Selected(), (Cells{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
  Press(vkUp, ksShift);
  EXPECT_EQ(Selected(), (Cells{{0, 0}, {0, 1}}));
  // Above the first row the selection goes on as text to the paragraph before the table.
  const testsupport::TRecordingWindowEditing::Move out = Press(vkUp, ksShift);
  EXPECT_EQ(out.Mode, 0);
  EXPECT_EQ(out.Pos.Par, 0);
}

TEST_F(CellBlockTest, LeftAtTheRowsFirstCellTakesTheRowAboveAndTheBlockStartsThere) {
  SelectBlock(1, 1, 0, 1, Cell(1, 1).End, Cell(1, 0).Start);
  const testsupport::TRecordingWindowEditing::Move move = Press(vkLeft, ksShift);
  EXPECT_EQ(Selected(), (Cells{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
  EXPECT_EQ(move.Mode, 2);
  EXPECT_EQ(ComparePositions(move.Pos, Cell(0, 0).Start), 0);
  // Down past the last row: the paragraph after the table, at least its character 1.
  Press(vkDown, ksShift);
  Press(vkDown, ksShift);
  EXPECT_EQ(Selected(), (Cells{{1, 0}, {1, 1}, {2, 0}, {2, 1}}));
  const testsupport::TRecordingWindowEditing::Move out = Press(vkDown, ksShift);
  EXPECT_EQ(out.Mode, 0);
  EXPECT_EQ(out.Pos.Par, Doc->ParCount() - 1);
  EXPECT_GE(out.Pos.Char, 1);
}

TEST_F(CellBlockTest, TheAnchorsCellAloneIsLeftForTextByTheKeyTowardTheAnchor) {
  const TDocRange middle = Cell(1, 1);
  SelectBlock(1, 1, 1, 1, middle.Start, middle.End);
  const testsupport::TRecordingWindowEditing::Move left = Press(vkLeft, ksShift);
  EXPECT_EQ(left.Mode, 0);
  EXPECT_EQ(left.Pos.Par, middle.End.Par);
  EXPECT_EQ(left.Pos.Char, middle.End.Char - 1);

  SelectBlock(1, 1, 1, 1, middle.End, middle.Start);
  const testsupport::TRecordingWindowEditing::Move right = Press(vkRight, ksShift);
  EXPECT_EQ(right.Mode, 0);
  EXPECT_EQ(right.Pos.Char, middle.Start.Char + 1);
  // Away from the anchor the block grows instead.
  SelectBlock(1, 1, 1, 1, middle.Start, middle.End);
  Press(vkRight, ksShift);
  EXPECT_EQ(Selected(), (Cells{{1, 1}, {1, 2}}));
}


TEST_F(CellBlockTest, ExtendingIntoATableFromOutsideGoesPastTheCaretsRowTowardTheAnchor) {
  const TDocRange middle = Cell(1, 1);
  // The anchor before the table, the caret inside it: Left (and Up) go before the caret's row.
  Editing.Anchor = {0, 5, 0, 0};
  Editing.Extending = true;
  Doc->Edit.Caret = {middle.Start.Par, 1, 0, 0};
  Doc->Edit.Selection.SetRange(0, 5, middle.Start.Par, 1);
  const int32_t rowStart = Cell(1, 0).Start.Par;
  for (uint8_t key : {vkLeft, vkUp}) {
    Doc->Edit.Caret = {middle.Start.Par, 1, 0, 0};
    Doc->Edit.Selection.SetRange(0, 5, middle.Start.Par, 1);
    const testsupport::TRecordingWindowEditing::Move move = Press(key, ksShift);
    EXPECT_EQ(move.Mode, 0) << int(key);
    EXPECT_EQ(move.Pos.Par, rowStart - 1) << int(key);
    EXPECT_EQ(move.Pos.Char, Doc->ParAt(rowStart - 1)->CharCount()) << int(key);
  }
  // The anchor after the table: Right (and Down) go to the start of the row after the caret's.
  const int32_t after = Doc->ParCount() - 1;
  for (uint8_t key : {vkRight, vkDown}) {
    Editing.Anchor = {after, 3, 0, 0};
    Doc->Edit.Caret = {middle.Start.Par, 1, 0, 0};
    Doc->Edit.Selection.SetRange(middle.Start.Par, 1, after, 3);
    const testsupport::TRecordingWindowEditing::Move move = Press(key, ksShift);
    EXPECT_EQ(move.Pos.Par, Cell(2, 0).Start.Par) << int(key);
    EXPECT_EQ(move.Pos.Char, 0) << int(key);
  }
}

// Up and Down at the edges of an edited header or footer enter the next container on the pages.
class HeaderFooterKeysTest : public DocFormTest {
protected:
  void SetUp() override {
    DocFormTest::SetUp();
    for (int i = 0; i < 150; ++i) Par("body text line");
    Header = Container(hfOddHeader, "header text");
    Footer = Container(hfOddFooter, "footer text");
    Show(0, 0);
    ASSERT_GT(Doc->PageCount(), 2);
    ASSERT_EQ(Doc->PageAt(1)->HeaderContainer, Header);
    ASSERT_EQ(Doc->PageAt(1)->FooterContainer, Footer);
  }
  // A container of one paragraph in the first section's slot.
  TField* Container(int slot, const std::string& text) {
    TField* container = Doc->NewField(rtHeaderFooter);
    TPar& par = *Doc->AppendPar(stHeadersFooters, DefaultParFormat);
    par.AppendRecord(rcRangeStart, static_cast<int32_t>(container->Handle));
    par.AppendText(text);
    par.AppendRecord(rcSpecialChar, ccParMark);
    container->Start = {par.Index, 0};
    container->End = {par.Index, par.CharCount()};
    par.AppendRecord(rcRangeEnd, static_cast<int32_t>(container->Handle));
    Doc->SectionAt(0)->HeaderFooter[slot] = container;
    return container;
  }
  void EditOn(TField* container, int32_t page, int32_t character) {
    Doc->EditedHeaderFooter = container;
    Doc->EditedHeaderFooterPage = page;
    Doc->Edit.Caret = {container->Start.Par, character, 0, 0};
    Doc->Edit.Selection.SetRange(container->Start.Par, character, container->Start.Par, character);
    Form().View().CalcCaretPoint();
  }
  TField* Header = nullptr;
  TField* Footer = nullptr;
};

TEST_F(HeaderFooterKeysTest, DownAndUpWalkHeaderFooterHeaderAcrossThePages) {
  using Entry = std::pair<TField*, int32_t>;
  EditOn(Header, 1, 4);
  Press(vkDown);
  EXPECT_EQ(Editing.Entered, (std::vector<Entry>{{Footer, 1}}));
  // The goal column goes along: the caret stays near character 4.
  EXPECT_EQ(Caret().Par, Footer->Start.Par);
  EXPECT_NEAR(Caret().Char, 4, 1);
  Press(vkDown);
  EXPECT_EQ(Editing.Entered.back(), (Entry{Header, 2}));
  Press(vkUp);
  EXPECT_EQ(Editing.Entered.back(), (Entry{Footer, 1}));
  // Shift extends nothing across containers: Up enters the header above all the same.
  Press(vkUp, ksShift);
  EXPECT_EQ(Editing.Entered.back(), (Entry{Header, 1}));
  Press(vkUp);
  EXPECT_EQ(Editing.Entered.back(), (Entry{Footer, 0}));
  EXPECT_EQ(Editing.Entered.size(), 5u);
}

TEST_F(HeaderFooterKeysTest, PageDownEntersAContainerOfAPageFurtherDown) {
  EditOn(Header, 0, 2);
  Press(vkNext);
  ASSERT_EQ(Editing.Entered.size(), 1u);
  const auto [container, page] = Editing.Entered.back();
  ASSERT_GT(page, 0);
  EXPECT_TRUE(container == Doc->PageAt(page)->HeaderContainer || container == Doc->PageAt(page)->FooterContainer);
  EXPECT_GT(Form().View().ScrollY, 0);
}

TEST_F(HeaderFooterKeysTest, TheFirstPagesHeaderHasNothingAbove) {
  EditOn(Header, 0, 2);
  Press(vkUp);
  EXPECT_TRUE(Editing.Entered.empty());
  EXPECT_EQ(Caret().Par, Header->Start.Par);
}

}  // namespace
}  // namespace windowtest
