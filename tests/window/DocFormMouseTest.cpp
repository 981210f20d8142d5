// The mouse in a document window without a display: what the hit test finds under a point, and
// the selection that presses, double and triple clicks, moves and releases make, with Shift,
// Ctrl and Alt.
#include <gtest/gtest.h>

#include "DocFormFixture.h"
#include "MouseTestSupport.h"
#include "core/Options.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/layout/ParLines.h"
#include "document/layout/ViewGeometry.h"
#include "editing/EditingState.h"

namespace windowtest {
namespace {

class MouseTest : public DocFormTest {
protected:
  void SetUp() override {
    DocFormTest::SetUp();
    // The editing side's own caret moves: the selection is the real one.
    RegisterWindowEditing(nullptr);
    SavedEdit = Options().Edit;
    Options().Edit.SelWholeWords = false;
  }
  void TearDown() override {
    Options().Edit = SavedEdit;
    DocFormTest::TearDown();
  }

  TLine& LineOf(int32_t par, int32_t ch) {
    TPar* p = Doc->ParAt(par);
    return *p->Lines[static_cast<size_t>(p->FindLine(ch, 0, false))];
  }
  TPoint At(int32_t par, int32_t ch, int32_t dx = 0) { return mousetest::CharBoundaryPoint(Form(), *Doc, par, ch, dx); }
  TDocHitInfo Hit(TPoint point) {
    TDocHitInfo info;
    Form().HitTest(point.X, point.Y, info);
    return info;
  }

  // Mouse messages; the clock moves on by 10 ms for each unless given.
  TMouseMessage Message(TPoint point, uint16_t keys, bool alt, uint32_t time) {
    Clock = time ? time : Clock + 10;
    return {point, keys, alt, Clock};
  }
  void Down(TPoint point, uint16_t keys = 0, bool alt = false, uint32_t time = 0) {
    Form().LButtonDown(Message(point, mkLButton | keys, alt, time));
  }
  void Up(TPoint point, uint16_t keys = 0) { Form().LButtonUp(Message(point, keys, false, 0)); }
  void MoveTo(TPoint point, uint16_t keys = mkLButton, bool alt = false) {
    Form().MouseMove(Message(point, keys, alt, 0));
  }
  void Click(TPoint point, uint16_t keys = 0, bool alt = false) {
    Down(point, keys, alt);
    Up(point, keys);
  }
  void DoubleClick(TPoint point, uint16_t keys = 0) {
    Click(point, keys);
    Form().LButtonDblClk(Message(point, mkLButton | keys, false, 0));
    Up(point, keys);
  }

  std::string Selected() const { return mousetest::SelectedRanges(*Doc); }

  // A paragraph whose first line shows a label of the given characters before its text.
  TPar* ListPar(const std::string& text, int32_t labelChars) {
    TPar* par = Par(text);
    par->SetListLabel(std::make_unique<TPar>(Doc.get()));
    TPar& label = *par->ListLabel();
    label.Flags |= pfListLabel;
    label.Format = DefaultParFormat;
    label.AppendText(std::string(static_cast<size_t>(labelChars), '9'));
    FormatLines(label, 30000);
    return par;
  }

  TEditOptions SavedEdit;
  uint32_t Clock = 1000;
};

TEST_F(MouseTest, TheHitTestFindsTheNearerBoundaryAndTheSelectionBarByTheLabelRule) {
  Par("abcdefgh ijkl");
  ListPar("mnop qrst", 2);
  Show();
  // Characters are 8 pixels wide: half-way takes the later boundary, short of it the earlier.
  struct Case {
    const char* name;
    int32_t par, ch, dx;
    int32_t position, character;
    bool bar, label, within;
  };
  const Case cases[] = {
      {"half-way between c and d", 0, 3, 4, 4, 3, false, false, true},
      {"short of half-way", 0, 3, 3, 3, 3, false, false, true},
      {"on a boundary", 0, 2, 0, 2, 2, false, false, true},
      {"past the line's end", 0, 13, 30, 13, 13, false, false, false},
      {"6 px left, no label: not the bar", 0, 0, -6, 0, 0, false, false, false},
      {"11 px left, no label: the bar", 0, 0, -11, 0, 0, true, false, false},
      {"6 px left, a label: the bar, on the label", 1, 0, -6, 0, 0, true, true, false},
      {"4 px left, a label: not the bar", 1, 0, -4, 0, 0, false, false, false},
      {"left of the label", 1, 0, -40, 0, 0, true, false, false},
  };
  for (const Case& c : cases) {
    const TDocHitInfo info = Hit(At(c.par, c.ch, c.dx));
    EXPECT_EQ(info.Position.Par, c.par) << c.name;
    EXPECT_EQ(info.Position.Char, c.position) << c.name;
    EXPECT_EQ(info.CharPosition.Char, c.character) << c.name;
    EXPECT_EQ(info.InSelectionBar, c.bar) << c.name;
    EXPECT_EQ(info.OnListLabel, c.label) << c.name;
    EXPECT_EQ(info.WithinText, c.within) << c.name;
    EXPECT_TRUE(info.OnLine) << c.name;
  }
  // The left position marks a space before the boundary.
  EXPECT_EQ(Hit(At(0, 9)).LeftPosition.Char, kSpaceLeft);
  EXPECT_EQ(Hit(At(0, 8)).LeftPosition.Char, 7);
}

TEST_F(MouseTest, ClicksDoubleAndTripleClicksAndShiftSelectByTheirUnit) {
  Par("alpha beta gamma.");
  Par("second paragraph");
  Show();
  Click(At(0, 8, 1));
  EXPECT_EQ(Selected(), "");
  EXPECT_EQ(Caret().Char, 8);
  // Shift+click extends from the caret.
  Click(At(0, 13), mkShift);
  EXPECT_EQ(Selected(), "0:8-0:13");
  // A double click selects the word, a third press within the double-click time the paragraph.
  DoubleClick(At(0, 7, 1));
  EXPECT_EQ(Selected(), "0:6-0:10");
  EXPECT_EQ(Form().Mouse().Unit, suWord);
  Click(At(0, 7, 1));
  EXPECT_EQ(Selected(), "0:0-0:18");
  // Dragging from the bar selects whole lines (a press well after the triple click).
  Down(At(1, 0, -20), 0, false, Clock + 1000);
  EXPECT_EQ(Selected(), "1:0-1:17");
  MoveTo(At(0, 3, -20));
  Up(At(0, 3, -20));
  EXPECT_EQ(Selected(), "0:0-1:17");
}

TEST_F(MouseTest, ThirdMoveAfterADoubleClickClosesTheTripleClickWindow) {
  Par("alpha beta gamma.");
  Show();
  for (int moves : {2, 3}) {
    DoubleClick(At(0, 7, 1));
    for (int i = 0; i < moves; ++i) MoveTo(At(0, 7, 1), 0);
    Click(At(0, 7, 1));
    // Two moves leave a triple click (the paragraph); the third forgets the double click, and the
    // press lands in the selection, which a release without a move clears.
    EXPECT_EQ(Selected(), moves == 2 ? "0:0-0:18" : "") << moves << " moves";
  }
  // Beyond the double-click time a press is no triple click either.
  DoubleClick(At(0, 7, 1));
  Down(At(0, 7, 1), 0, false, Clock + 501);
  Up(At(0, 7, 1));
  EXPECT_EQ(Selected(), "");
}

TEST_F(MouseTest, APressInTheSelectionWithoutAMoveClearsItAndCtrlTakesOneRangeOutOfSeveral) {
  Par("one two three four five six");
  Show();
  Down(At(0, 4));
  MoveTo(At(0, 7));
  Up(At(0, 7));
  ASSERT_EQ(Selected(), "0:4-0:7");
  Click(At(0, 5, 1));
  EXPECT_EQ(Selected(), "");
  EXPECT_EQ(Caret().Char, 5);
  // Three ranges by Ctrl+drag; Ctrl+click in the middle one released unmoved leaves two.
  Down(At(0, 0));
  MoveTo(At(0, 3));
  Up(At(0, 3));
  for (const auto& [from, to] : {std::pair{8, 13}, std::pair{19, 23}}) {
    Down(At(0, from), mkControl);
    MoveTo(At(0, to), mkLButton | mkControl);
    Up(At(0, to), mkControl);
  }
  ASSERT_EQ(Selected(), "0:0-0:3 0:8-0:13 0:19-0:23");
  Click(At(0, 10, 1), mkControl);
  EXPECT_EQ(Selected(), "0:0-0:3 0:19-0:23");
}

TEST_F(MouseTest, CtrlClickSelectsTheSentenceAndInTheBarWithNothingSelectedTheStory) {
  Par("First one. Second one here. Third.");
  Par("More text");
  Show();
  Click(At(0, 14), mkControl);
  EXPECT_EQ(Selected(), "0:11-0:27");
  EXPECT_EQ(Form().Mouse().Unit, suSentence);
  Click(At(1, 2));
  Click(At(1, 0, -20), mkControl);
  EXPECT_EQ(Selected(), "0:0-1:10");
}

TEST_F(MouseTest, CtrlClickOnAnAddressFollowsItThroughTheHyperlinkRules) {
  Par("see www.example.com now");
  Show();
  Click(At(0, 8, 1), mkControl);
  ASSERT_EQ(Shell.Followed.size(), 1u);
  EXPECT_EQ(Shell.Followed[0], "www.example.com");
  EXPECT_EQ(Selected(), "");
  EXPECT_EQ(Caret().Char, 8);
  // With something selected Ctrl+click adds a range instead.
  Click(At(0, 0));
  Down(At(0, 2));
  MoveTo(At(0, 3));
  Up(At(0, 3));
  ASSERT_EQ(Selected(), "0:2-0:3");
  Click(At(0, 10, 1), mkControl);
  EXPECT_EQ(Shell.Followed.size(), 1u);
}

TEST_F(MouseTest, WholeWordDragSelectsCharactersInsideAWordAndWholeWordsAcross) {
  Options().Edit.SelWholeWords = true;
  Par("alphabet soup kitchen");
  Show();
  Down(At(0, 2));
  MoveTo(At(0, 6));
  EXPECT_EQ(Selected(), "0:2-0:6") << "inside one word";
  MoveTo(At(0, 11));
  EXPECT_EQ(Selected(), "0:0-0:13") << "into the next word: both taken whole";
  MoveTo(At(0, 10));
  EXPECT_EQ(Selected(), "0:0-0:10") << "back inside the entered word: by characters";
  MoveTo(At(0, 16));
  EXPECT_EQ(Selected(), "0:0-0:21");
  Up(At(0, 16));
}

TEST_F(MouseTest, AfterAWholeWordDragTheKeysExtendFromTheNearerEndOfTheSelection) {
  Options().Edit.SelWholeWords = true;
  Par("alphabet soup kitchen");
  Show();
  // The press was inside the first word; the words were taken whole.
  Down(At(0, 2));
  MoveTo(At(0, 16));
  Up(At(0, 16));
  ASSERT_EQ(Selected(), "0:0-0:21");
  EXPECT_EQ(EditingStateOf(*Doc).Anchor.Char, 0) << "the nearer end of the range";
  // Shift+Left takes one character off the far end: the first word stays whole.
  Form().KeyDown({vkLeft, ksShift, false});
  Form().KeyUp({vkLeft, ksShift, false});
  EXPECT_EQ(Selected(), "0:0-0:20");
}

TEST_F(MouseTest, AHandScrollDragSoundsAsTheHandTakesAndLetsGoOfThePage) {
  for (int i = 0; i < 60; ++i) Par("line of text");
  Show();
  Shell.Mode = 1;
  const auto played = [&](int32_t event) {
    return std::count_if(Helpers.Played.begin(), Helpers.Played.end(), [&](const auto& p) { return p.first == event; });
  };
  const TRect area = Form().TextArea();
  Down({area.Left + 50, area.Top + 100});
  MoveTo({area.Left + 50, area.Top + 40});
  EXPECT_EQ(Form().View().ScrollY, 60);
  EXPECT_EQ(played(10040), 1);
  EXPECT_EQ(played(10060), 0);
  Up({area.Left + 50, area.Top + 40});
  EXPECT_EQ(played(10060), 1);
  // A release with no hand-scroll running makes no sound of its own.
  Shell.Mode = 0;
  Click(At(0, 3));
  EXPECT_EQ(played(10060), 1);
}

// Each step of a hand-scroll drag that moves the view is the user's doing (the idle work's pause
// starts again); a press that has not moved yet is not.
TEST_F(MouseTest, AHandScrollStepThatMovesTheViewStampsTheUsersAction) {
  for (int i = 0; i < 60; ++i) Par("line of text");
  Show();
  Shell.Mode = 1;
  const TRect area = Form().TextArea();
  Down({area.Left + 50, area.Top + 100});
  EXPECT_EQ(Shell.UserActions, 0);
  MoveTo({area.Left + 50, area.Top + 40});
  ASSERT_EQ(Form().View().ScrollY, 60);
  EXPECT_GE(Shell.UserActions, 1);
  Up({area.Left + 50, area.Top + 40});
}

TEST_F(MouseTest, AnAltBlockOverLinesOfUnequalLengthRecordsTheEmptyLines) {
  Par("aaaaaaaaaaaa");
  Par("bb");
  Par("cccccccccccc");
  Show();
  Down(At(0, 4), 0, true);
  MoveTo(At(2, 8), mkLButton, true);
  Up(At(2, 8));
  EXPECT_EQ(Selected(), "0:4-0:8 2:4-2:8");
  EXPECT_EQ(Doc->Edit.Selection.ColumnBlock, 1);
  EXPECT_EQ(EditingStateOf(*Doc).EmptyBlockLines, (std::vector<int32_t>{0}));
}

TEST_F(MouseTest, TableStripsSelectCellsRowsColumnsAndATripleClickInTheRowStripTheStory) {
  Par("before");
  Row({{"aaaa"}, {"bbbb"}}, {1200, 2400});
  Row({{"cccc"}, {"dddd"}}, {1200, 2400});
  Par("after");
  Show();
  const int32_t a = 1, b = 2, c = 4, d = 5;
  const TDocRange cellA = Doc->GetCellRange(a);
  const auto range = [](const TDocRange& r) {
    return std::to_string(r.Start.Par) + ":" + std::to_string(r.Start.Char) + "-" + std::to_string(r.End.Par) + ":" +
           std::to_string(r.End.Char);
  };
  // The cell strip lies 2 to 6 pixels right of the cell's left edge.
  TCellBox* cell = Hit(At(a, 0)).CellBox;
  ASSERT_NE(cell, nullptr);
  int32_t cx = 0, cy = 0;
  cell->PointToDoc(cx, cy);
  const TPoint cellLeft = Form().DocToWindowPoint({cx, cy});
  const TPoint inCellStrip{cellLeft.X + 3, At(a, 0).Y};
  ASSERT_TRUE(Hit(inCellStrip).InCellStrip);
  ASSERT_EQ(Hit(inCellStrip).CellBox, cell);
  Click(inCellStrip);
  EXPECT_EQ(Selected(), range(cellA));
  EXPECT_EQ(Form().Mouse().Unit, suCell);
  // The row strip: left of the row.
  const TPoint inRowStrip{cellLeft.X - 12, At(c, 0).Y};
  ASSERT_TRUE(Hit(inRowStrip).InRowStrip);
  Click(inRowStrip);
  EXPECT_EQ(Selected(), range(Doc->GetRowRange(c)));
  EXPECT_EQ(Form().Mouse().Unit, suRow);
  // The column strip along the first row's top.
  const TPoint inColumnStrip{At(b, 2).X, cellLeft.Y + 2};
  ASSERT_TRUE(Hit(inColumnStrip).InColumnStrip);
  Click(inColumnStrip);
  EXPECT_EQ(Selected(), range(Doc->GetCellRange(b)) + " " + range(Doc->GetCellRange(d)));
  EXPECT_EQ(Form().Mouse().Unit, suColumn);
  // Ctrl adds a row and takes it out again.
  Click(inCellStrip);
  Click({cellLeft.X - 12, At(a, 0).Y}, mkControl);
  EXPECT_EQ(Selected(), range(cellA) + " " + range(Doc->GetCellRange(b))) << "the row, as its cells";
  Click({cellLeft.X - 12, At(a, 0).Y}, mkControl);
  EXPECT_EQ(Selected(), "");
  // A double click in the row strip selects the table, a triple click the story.
  DoubleClick(inRowStrip);
  EXPECT_EQ(Selected(), range(Doc->GetTableRange(a)));
  Click(inRowStrip);
  EXPECT_EQ(Selected(), "0:0-7:6");
}

}  // namespace
}  // namespace windowtest
