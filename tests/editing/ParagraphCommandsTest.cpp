// The paragraph commands through the edit dispatcher: joining, splitting, sorting and moving
// paragraphs, their refusals, and going back to the last edit.
#include <gtest/gtest.h>

#include "EditingTestSupport.h"
#include "document/FormatDefaults.h"
#include "document/TableRow.h"
#include "document/layout/ParLines.h"
#include "editing/CaretMoves.h"
#include "editing/ParagraphCommands.h"
#include "editing/FieldMarks.h"
#include "editing/RecordedChanges.h"
#include "editing/UndoHistory.h"
#include "editing/TextEditActions.h"
#include "support/MessageScript.h"

using namespace edittest;

namespace {

// The helpers here build and change documents directly, without recording anything, so every undo
// step a test finds comes from the command under test. The usual course is to take a snapshot,
// place the caret or selection, execute the command, compare the main text and end with
// ExpectOneStep.
class ParagraphCommandsTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureServices();
    RegisterTextEditActions();
    RegisterParagraphCommandActions();
  }
  // Puts the caret at the far end of the range, as after selecting forwards.
  static void Select(TDoc& doc, int32_t par, int32_t from, int32_t toPar, int32_t to) {
    doc.Edit.Caret = TDocPos{toPar, to, 0, 0};
    doc.Edit.Selection.SetRange(par, from, toPar, to);
  }
  // Clears the selection as well, so a command working from it falls back on the caret's
  // paragraph.
  static void Caret(TDoc& doc, int32_t par, int32_t ch) {
    doc.Edit.Caret = TDocPos{par, ch, 0, 0};
    doc.Edit.Selection.Clear();
  }
  // Undo brings back the model of before, redo the model of after, in one step each.
  static void ExpectOneStep(TDoc& doc, const std::string& before) {
    const std::string after = SerializeModel(doc);
    EXPECT_EQ(UndoSteps(doc), 1);
    EXPECT_EQ(SerializeModel(doc), before) << FirstDifference(before, SerializeModel(doc));
    Redo(doc);
    EXPECT_EQ(SerializeModel(doc), after) << FirstDifference(after, SerializeModel(doc));
  }
  // One table row appended to the main text.
  static void AddRow(TDoc& doc, const std::vector<std::string>& cells) {
    TTableRow* row = doc.NewTableRow();
    row->CellCount = static_cast<int32_t>(cells.size());
    for (size_t k = 0; k < cells.size(); ++k) {
      // Boundaries are cumulative: 1440 for the first cell, 2880 for the second.
      row->Cells[k].RightBoundary = static_cast<int32_t>(1440 * (k + 1));
      TPar* cell = doc.AppendPar(stMain, TableCellParFormat);
      cell->AppendText(cells[k]);
      cell->AppendRecord(rcCellEnd, 0);
    }
    TPar* end = doc.AppendPar(stMain, TableCellParFormat);
    end->AppendRecord(rcRowEnd, static_cast<int32_t>(row->Handle));
    // The row was appended directly, so a table index built earlier would not know it and has to
    // be dropped.
    doc.ClearTableIndex();
  }
  // A bookmark whose marks stand in the text.
  static void AddBookmark(TDoc& doc, int32_t startPar, int32_t startChar, int32_t endPar, int32_t endChar) {
    TField* mark = doc.NewField(rtBookmark);
    mark->Text = "mark";
    TPar& last = *doc.ParAt(endPar);
    // The end mark goes in before the start mark: with both in one paragraph, inserting the start
    // first would shift endChar by one.
    last.InsertRecord(last.CharToOffset(endChar), rcRangeEnd, static_cast<int32_t>(mark->Handle));
    TPar& first = *doc.ParAt(startPar);
    first.InsertRecord(first.CharToOffset(startChar), rcRangeStart, static_cast<int32_t>(mark->Handle));
    // The marks were written past the field index, so it is flagged for rebuilding before
    // positions are read from it.
    doc.SetFlag(dfFieldIndexStale, true);
  }
  static void AddPar(TDoc& doc, const std::string& text) {
    TPar* par = doc.AppendPar(stMain, DefaultParFormat);
    par->AppendText(text);
    par->AppendRecord(rcSpecialChar, ccParMark);
  }

  testsupport::TMessageScript Messages;
};

TEST_F(ParagraphCommandsTest, JoiningThreeParagraphsLeavesOneSpaceBetweenTheirWords) {
  // The second paragraph already ends in a space and the first does not, so a space must be added
  // after "one" but not doubled after "two ".
  auto doc = MakeDoc({"one", "two ", "three", "after"});
  const std::string before = SerializeModel(*doc);
  Select(*doc, 0, 0, 2, 5);
  TJoinParagraphsArgs args;
  args.First = 0;
  args.Last = 2;
  ExecuteCommand(*doc, args);
  EXPECT_EQ(MainText(*doc), "one two three<2>\nafter<2>\n");
  // The three selected paragraphs are now one, and the selection must shrink to a single range
  // inside it.
  ASSERT_EQ(doc->Edit.Selection.Count(), 1);
  EXPECT_EQ(doc->Edit.Selection.FirstRange()->Start.Par, 0);
  EXPECT_EQ(doc->Edit.Selection.FirstRange()->End.Par, 0);
  EXPECT_TRUE(Messages.Presenter.Shown.empty());
  ExpectOneStep(*doc, before);
}

TEST_F(ParagraphCommandsTest, BlankNeighboursAreNotJoinedAndNothingIsSaid) {
  auto doc = MakeDoc({"A", "", "B"});
  // The empty paragraph in the middle is a neighbour of both others, so neither pair may be
  // joined.
  Select(*doc, 0, 0, 2, 1);
  TJoinParagraphsArgs args;
  args.First = 0;
  args.Last = 2;
  ExecuteCommand(*doc, args);
  EXPECT_EQ(MainText(*doc), "A<2>\n<2>\nB<2>\n");
  // A command that changes nothing must not leave an empty undo step.
  EXPECT_FALSE(CanUndo(*doc));
  EXPECT_TRUE(Messages.Presenter.Shown.empty());
}

TEST_F(ParagraphCommandsTest, JoiningOneParagraphAsksForSeveralUnlessItsLinesAreJoined) {
  auto doc = MakeDoc({"single"});
  Caret(*doc, 0, 2);
  // First and Last keep their defaults, so the command works from the caret or the selection.
  TJoinParagraphsArgs args;
  ExecuteCommand(*doc, args);
  ASSERT_EQ(Messages.Presenter.Shown.size(), 1u);
  EXPECT_EQ(Messages.Presenter.Shown[0].Text,
            "The \"join paragraphs\" operation can only be applied to a multiple selection of paragraphs.\rMake a "
            "selection of paragraphs and try again.");
  EXPECT_FALSE(CanUndo(*doc));

  // A selected paragraph with a line break: its lines are joined, without a message.
  auto lines = MakeDoc({""});
  TPar* par = lines->ParAt(0);
  // Empties the paragraph, its mark included, so that the line break can be put between two pieces
  // of text and the mark added last.
  par->AssignStream(nullptr, 0);
  par->AppendText("first");
  par->AppendRecord(rcSpecialChar, ccLineBreak);
  par->AppendText("second");
  par->AppendRecord(rcSpecialChar, ccParMark);
  const std::string before = SerializeModel(*lines);
  // Five characters of "first", the line break and six of "second" make 12, which is just before
  // the paragraph mark.
  Select(*lines, 0, 0, 0, 12);
  ExecuteCommand(*lines, args);
  EXPECT_EQ(ParText(*lines, 0), "first second<2>");
  // Still the one message from the first half: joining lines shows none.
  EXPECT_EQ(Messages.Presenter.Shown.size(), 1u);
  ExpectOneStep(*lines, before);
}

TEST_F(ParagraphCommandsTest, SplittingMakesAParagraphOfEveryLine) {
  std::string text;
  for (int k = 0; k < 40; ++k) text += "word" + std::to_string(k) + " ";
  auto doc = MakeDoc({text + "end", "after"});
  // Splitting goes by the lines of the layout, so the paragraph has to be broken into lines before
  // the command runs.
  FormatLines(*doc->ParAt(0), 4000);
  const int32_t lines = doc->ParAt(0)->LineCount();
  // With a single line the command records nothing, and the checks below would prove nothing.
  ASSERT_GE(lines, 2);
  const std::string before = SerializeModel(*doc);
  Caret(*doc, 0, 3);
  TSplitParagraphsArgs args;
  ExecuteCommand(*doc, args);
  // The first paragraph becomes as many as it had lines, and "after" adds one more.
  EXPECT_EQ(doc->StoryCount(stMain), lines + 1);
  // The caret stands before the mark of the last new paragraph.
  EXPECT_EQ(doc->Edit.Caret.Par, lines - 1);
  // CharCount includes the paragraph mark, so one less is the position in front of it.
  EXPECT_EQ(doc->Edit.Caret.Char, doc->ParAt(lines - 1)->CharCount() - 1);
  ExpectOneStep(*doc, before);
  // A one-line paragraph records nothing.
  auto shortDoc = MakeDoc({"short", "after"});
  FormatLines(*shortDoc->ParAt(0), 4000);
  Caret(*shortDoc, 0, 1);
  ExecuteCommand(*shortDoc, args);
  EXPECT_FALSE(CanUndo(*shortDoc));
}

TEST_F(ParagraphCommandsTest, SortingOrdersTheBlockAndUndoesInOneStep) {
  auto doc = MakeDoc({"pear", "apple", "fig", "end"});
  const std::string before = SerializeModel(*doc);
  Select(*doc, 0, 0, 2, 3);
  TSortParagraphsArgs args;
  args.First = 0;
  args.Last = 2;
  ExecuteCommand(*doc, args);
  // Sorted is filled in by the command; the refusal tests read the same field to see that nothing
  // was sorted.
  EXPECT_TRUE(args.Sorted);
  EXPECT_EQ(MainText(*doc), "apple<2>\nfig<2>\npear<2>\nend<2>\n");
  ExpectOneStep(*doc, before);
  // The redo in ExpectOneStep left the block in ascending order, so this run has to reverse it.
  args.Descending = 1;
  ExecuteCommand(*doc, args);
  EXPECT_EQ(MainText(*doc), "pear<2>\nfig<2>\napple<2>\nend<2>\n");
}

// After a sort the paragraphs equal to the one before them are offered for selection: Yes selects
// each as a range of its own with the caret at the first, No leaves the sorted block selected.
TEST_F(ParagraphCommandsTest, SortingOffersToSelectTheDuplicates) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Pars;
    int Answer;  // -1: no question expected
    std::vector<int32_t> Selected;  // first paragraph of each selected range
  };
  // In the first case the block sorts to apple, fig, fig, pear, pear. Paragraphs 2 and 4 equal the
  // one before them and are selected, while 1 and 3, the first of each pair, are not. The last
  // case has common beginnings but no equal texts, so no question may come.
  const TCase cases[] = {
      {"yes", {"pear", "fig", "pear", "fig", "apple", "end"}, mbkYes, {2, 4}},
      {"no", {"pear", "fig", "pear", "end"}, mbkNo, {0}},
      {"same letters, other length", {"ab", "abc", "a", "end"}, -1, {0}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The message list is shared by all cases, so it is emptied for the counts below to hold for
    // one case alone.
    Messages.Presenter.Shown.clear();
    auto doc = MakeDoc(c.Pars);
    // The closing "end" paragraph stays out of the block: six paragraphs give 4 as the last index.
    const int32_t last = static_cast<int32_t>(c.Pars.size()) - 2;
    Select(*doc, 0, 0, last, 1);
    // The answer has to be queued beforehand, because the question comes up inside ExecuteCommand.
    if (c.Answer >= 0) Messages.Presenter.Click(static_cast<uint8_t>(c.Answer));
    TSortParagraphsArgs args;
    args.First = 0;
    args.Last = last;
    ExecuteCommand(*doc, args);
    ASSERT_TRUE(args.Sorted);
    if (c.Answer >= 0) {
      ASSERT_EQ(Messages.Presenter.Shown.size(), 1u);
      EXPECT_NE(Messages.Presenter.Shown[0].Text.find("identical text"), std::string::npos);
    } else {
      EXPECT_TRUE(Messages.Presenter.Shown.empty());
    }
    ASSERT_EQ(doc->Edit.Selection.Count(), static_cast<int32_t>(c.Selected.size()));
    for (size_t i = 0; i < c.Selected.size(); ++i)
      EXPECT_EQ(doc->Edit.Selection.GetRange(static_cast<int32_t>(i))->Start.Par, c.Selected[i]);
    if (c.Answer == mbkYes) {
      EXPECT_EQ(doc->Edit.Caret.Par, c.Selected.front());
      const TDocRange* range = doc->Edit.Selection.GetRange(0);
      EXPECT_EQ(range->End.Par, range->Start.Par) << "one paragraph per range";
    } else {
      EXPECT_EQ(doc->Edit.Selection.GetRange(0)->End.Par, last) << "the sorted block stays selected";
    }
    EXPECT_EQ(UndoSteps(*doc), 1) << "the selection is no step of its own";
  }
}

TEST_F(ParagraphCommandsTest, SortRefusals) {
  struct TRefusal {
    const char* Name;
    std::function<void(TDoc&)> Prepare;
    const char* Message;
  };
  // The bookmark starts in paragraph 1 and ends in 3, while the block is 0 to 2. Only one of its
  // marks lies in the block, so sorting could tear it apart.
  const TRefusal refusals[] = {
      {"page break",
       [](TDoc& doc) {
         TPar* par = doc.ParAt(1);
         par->InsertRecord(0, rcSpecialChar, ccPageBreak);
       },
       "The \"Sort paragraphs\" operation cannot be applied to paragraphs containing page, column or section breaks."},
      {"bookmark starting inside",
       [](TDoc& doc) { AddBookmark(doc, 1, 0, 3, 1); },
       "The \"sort paragraphs\" operation cannot be applied to a selection containing complex bookmarks and fields."},
  };
  for (const TRefusal& refusal : refusals) {
    SCOPED_TRACE(refusal.Name);
    Messages.Presenter.Shown.clear();
    auto doc = MakeDoc({"b", "a", "c", "after"});
    // The preparation is not recorded, so CanUndo below speaks for the sort command alone.
    refusal.Prepare(*doc);
    TSortParagraphsArgs args;
    args.First = 0;
    args.Last = 2;
    ExecuteCommand(*doc, args);
    EXPECT_FALSE(args.Sorted);
    EXPECT_FALSE(CanUndo(*doc));
    ASSERT_EQ(Messages.Presenter.Shown.size(), 1u);
    EXPECT_EQ(Messages.Presenter.Shown[0].Text, refusal.Message);
  }
  // A bookmark that encloses the block does not prevent sorting.
  auto doc = MakeDoc({"before", "b", "a", "after"});
  // Both marks lie outside the block of 1 and 2, so reordering that block leaves them where they
  // are.
  AddBookmark(*doc, 0, 0, 3, 1);
  TSortParagraphsArgs args;
  args.First = 1;
  args.Last = 2;
  ExecuteCommand(*doc, args);
  EXPECT_TRUE(args.Sorted);
}

TEST_F(ParagraphCommandsTest, MovingAParagraphUpAndDownWithinTheStory) {
  auto doc = MakeDoc({"one", "two", "three"});
  const std::string before = SerializeModel(*doc);
  Caret(*doc, 1, 2);
  TMoveParagraphsArgs up;
  up.Direction = -1;
  ExecuteCommand(*doc, up);
  EXPECT_EQ(MainText(*doc), "two<2>\none<2>\nthree<2>\n");
  // The caret travels with its paragraph and keeps its character position.
  EXPECT_EQ(doc->Edit.Caret.Par, 0);
  EXPECT_EQ(doc->Edit.Caret.Char, 2);
  ExpectOneStep(*doc, before);
  // The first paragraph cannot go up; the one before the story's last cannot go down.
  Caret(*doc, 0, 0);
  ExecuteCommand(*doc, up);
  TMoveParagraphsArgs down;
  down.Direction = 1;
  // Paragraph 1 is now "one", with only the story's last paragraph below it.
  Caret(*doc, 1, 0);
  ExecuteCommand(*doc, down);
  EXPECT_EQ(MainText(*doc), "two<2>\none<2>\nthree<2>\n");
  // The single step is the first move, redone by ExpectOneStep; the two refused moves added none.
  EXPECT_EQ(UndoSteps(*doc), 1);
}

// The block primitive of the table commands: the target counts in the numbering before the
// move, a bookmark in the block goes with it, a target inside or right behind the block records
// nothing, and one undo puts everything back.
TEST_F(ParagraphCommandsTest, AParagraphBlockMovesInFrontOfTheTargetOfTheOldNumbering) {
  const struct {
    int32_t first, last, target;
    const char* text;
  } cases[] = {
      {1, 2, 5, "a<2>\nd<2>\ne<2>\nb<2>\nc<2>\nf<2>\n"},  // down: in front of "f"
      {3, 4, 0, "d<2>\ne<2>\na<2>\nb<2>\nc<2>\nf<2>\n"},  // up: in front of "a"
      {1, 2, 1, "a<2>\nb<2>\nc<2>\nd<2>\ne<2>\nf<2>\n"},  // its own place
      {1, 2, 3, "a<2>\nb<2>\nc<2>\nd<2>\ne<2>\nf<2>\n"},  // right behind it
  };
  for (const auto& c : cases) {
    auto doc = MakeDoc({"a", "b", "c", "d", "e", "f"});
    // The bookmark covers "b" and "c". In the first case it moves with the block, in the second
    // the block passes in front of it; both times it must end up on paragraphs 3 and 4.
    AddBookmark(*doc, 1, 0, 2, 1);
    const std::string before = SerializeModel(*doc);
    // MoveParagraphBlock is no command of its own and records into the open operation, so the test
    // opens, closes and commits one itself.
    auto op = std::make_unique<TOperation>(*doc, okMoveParagraphs);
    BeginOperation(*doc, op.get());
    MoveParagraphBlock(*doc, c.first, c.last, true, c.target);
    EndOperation(*doc);
    // Must be read before the commit, which takes over the operation.
    const bool moved = !op->IsEmpty();
    CommitOperation(*doc, std::move(op));
    EXPECT_EQ(MainText(*doc), c.text) << c.target;
    // For the block 1 to 2 the targets 1 to 3 all mean its present place, as 3 is the paragraph
    // right behind it; 5 and 0 lie outside that span.
    EXPECT_EQ(moved, c.target < c.first || c.target > c.last + 1) << c.target;
    if (!moved) continue;
    // The move shifts paragraph numbers, so the bookmark's positions are refreshed before they are
    // used to look up text.
    RefreshFieldPositions(*doc);
    const TField& mark = *doc->FieldAt(0);
    EXPECT_EQ(ParText(*doc, mark.Start.Par), "b<2>") << c.target;
    EXPECT_EQ(ParText(*doc, mark.End.Par), "c<2>") << c.target;
    ExpectOneStep(*doc, before);
  }
}

TEST_F(ParagraphCommandsTest, AParagraphMovesPastAWholeTableRow) {
  auto doc = MakeDoc({"above"});
  AddRow(*doc, {"a", "b"});
  AddPar(*doc, "below");
  AddPar(*doc, "end");
  const std::string before = SerializeModel(*doc);
  Caret(*doc, 0, 1);
  TMoveParagraphsArgs down;
  down.Direction = 1;
  ExecuteCommand(*doc, down);
  // One command passes all three paragraphs of the row, since a paragraph set down between them
  // would break the row apart.
  EXPECT_EQ(MainText(*doc), "a<4>\nb<4>\n<5>\nabove<2>\nbelow<2>\nend<2>\n");
  ExpectOneStep(*doc, before);
  // And back up past the row in one step from below it.
  Caret(*doc, 3, 0);
  TMoveParagraphsArgs up;
  up.Direction = -1;
  ExecuteCommand(*doc, up);
  EXPECT_EQ(MainText(*doc), "above<2>\na<4>\nb<4>\n<5>\nbelow<2>\nend<2>\n");
}

TEST_F(ParagraphCommandsTest, GoingBackToTheLastEditAfterEverythingIsUndone) {
  auto doc = MakeDoc({"one", "two", "three"});
  Caret(*doc, 2, 3);
  TMoveParagraphsArgs up;
  up.Direction = -1;
  ExecuteCommand(*doc, up);
  UndoAll(*doc);
  // The caret is moved away so that landing on the right place can only be the work of
  // GoToLastEdit.
  Caret(*doc, 0, 0);
  GoToLastEdit(*doc);
  // With everything undone, the place is where the caret stood before the move: the end of "three"
  // in paragraph 2.
  EXPECT_EQ(doc->Edit.Caret.Par, 2);
  EXPECT_EQ(doc->Edit.Caret.Char, 3);
  Redo(*doc);
  Caret(*doc, 0, 0);
  GoToLastEdit(*doc);
  // After the redo "three" is paragraph 1 again, and the last edit is found there and not at its
  // old place.
  EXPECT_EQ(doc->Edit.Caret.Par, 1);
}

}  // namespace
