// The object family: the picture format, split cells, cell alignment, deleting sections.
#include "shell/commands/ObjectCommands.h"

#include <optional>

#include "core/Options.h"
#include "dialogs/TablePropsModel.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "editing/Selection.h"
#include "support/Fixtures.h"
#include "support/TestSupport.h"
#include "document/Section.h"
#include "document/TableRow.h"
#include "editing/Operation.h"
#include "editing/UndoHistory.h"
#include "shell/CommandFamilyFixture.h"
#include "shell/commands/ToolCommands.h"
#include "support/ScriptedObjectCommandHost.h"

namespace {

// Runs the object commands with a scripted host in place of the dialogs: a test sets the host's
// answer, executes a command, then reads what the host was offered and what became of the
// document.
class ObjectCommandsTest : public commandfamily::CommandFamilyTest {
protected:
  void SetUp() override {
    CommandFamilyTest::SetUp();
    // The base fixture is set up first; the executor then registers with its command manager, so
    // that commands.ExecuteCommand can reach this family.
    objects.Register();
  }
  testsupport::TScriptedObjectCommandHost host;
  TFormatBrush brush;
  // Declared after the host and the brush because it is built from both; members are constructed
  // in the order of declaration and destroyed in reverse.
  TObjectCommandExecutor objects{commands, host, brush};
};

// A table of two rows and two columns between two plain paragraphs, with cells A and B above C and
// D. In paragraph order C lies between B and D, which the test of a column selection relies on.
const char* const kTableDocument =
    "{\\rtf1\\ansi Before\\par"
    "\\trowd\\cellx2000\\cellx4000\\pard\\intbl A\\cell B\\cell\\row"
    "\\trowd\\cellx2000\\cellx4000\\pard\\intbl C\\cell D\\cell\\row"
    "\\pard After\\par}";

// Picture: the dialog gets each selected picture's record and what its files tell; its answer
// becomes one step that one undo takes back; cancelled, nothing changes.
TEST_F(ObjectCommandsTest, FormatPictureAppliesTheDialogsRecordsAsOneStep) {
  const std::string rtf = testsupport::ReadFileBytes(testsupport::DataDir() / "rtf" / "picture.rtf");
  // Cuts one picture group out of the fixture, from its opening brace to the first closing brace,
  // both included. This holds only while the group contains no nested group.
  const size_t start = rtf.find("{\\pict\\pngblip");
  const std::string png = rtf.substr(start, rtf.find('}', start) - start + 1);
  std::string halved = png;
  // Placed right after the opening control word, the scale makes a second picture that differs
  // from the first only in its width scale of 50.
  halved.insert(std::string("{\\pict").size(), "\\picscalex50");
  TDoc& doc = Open("p.rtf", "{\\rtf1\\ansi " + png + " " + halved + "\\par}");
  // Three characters: the first picture, the blank and the second picture.
  SetSelection(doc, 0, 0, 0, 3, 0);
  std::vector<TSelectedObject> selected;
  ASSERT_TRUE(GetSelectedObjects(doc, &selected));
  ASSERT_EQ(selected.size(), 2u);
  TDocObject& first = *selected[0].Object;
  TDocObject& second = *selected[1].Object;
  ASSERT_EQ(second.HScale, 50);

  // No answer is scripted yet, so the host cancels, but the records and file details have been
  // gathered and offered by then.
  commands.ExecuteCommand(15000);  // cancelled
  ASSERT_EQ(host.OfferedPictures.size(), 2u);
  EXPECT_EQ(host.OfferedPictures[0].HScale, 100);
  EXPECT_EQ(host.OfferedPictures[1].HScale, 50);
  EXPECT_EQ(host.OfferedInfo.Count[pkPng], 2);
  EXPECT_GT(host.OfferedInfo.FileBytes, 0);
  EXPECT_FALSE(CanUndo(doc));

  // Only the height scale and the lock are changed, so the differing width scales of 100 and 50
  // must come through from each picture's own record.
  host.PictureFormat = [](std::vector<TPictureFormatRecord>& records) {
    for (TPictureFormatRecord& record : records) {
      record.VScale = 200;
      record.LockAspect = 0;
    }
    return true;
  };
  commands.ExecuteCommand(15000);
  EXPECT_EQ(first.HScale, 100);
  EXPECT_EQ(second.HScale, 50) << "each picture keeps its own width scale";
  EXPECT_EQ(first.VScale, 200);
  EXPECT_EQ(second.VScale, 200);
  EXPECT_EQ(first.Inline, 0) << "the aspect is no longer locked";
  Undo(doc);
  // The references were taken before the command and are read again after the undo, so both must
  // change the picture objects in place and not replace them.
  EXPECT_EQ(first.VScale, 100);
  EXPECT_EQ(second.VScale, 100);
  EXPECT_EQ(first.Inline, 1);
  EXPECT_FALSE(CanUndo(doc)) << "one step";
}

TEST_F(ObjectCommandsTest, SplitCellsOneByOneSplitsNothingAndProposesTwoColumns) {
  TDoc& doc = Open("t.rtf", kTableDocument);
  const int32_t pars = doc.ParCount();
  // The last numbers used, columns then rows, are what the dialog proposes.
  Options().Internal.SplitCellsCols = 3;
  Options().Internal.SplitCellsRows = 1;
  commands.ExecuteCommand(16111);  // cancelled
  EXPECT_EQ(host.Proposed, (std::pair<int32_t, int32_t>{3, 1}));
  // One by one leaves the paragraphs as they are, and the columns are remembered as 2 and not as
  // 1. The next dialog therefore proposes 2 by 1.
  host.TableSize = {{1, 1}};
  commands.ExecuteCommand(16111);
  EXPECT_EQ(Options().Internal.SplitCellsCols, 2);
  EXPECT_EQ(Options().Internal.SplitCellsRows, 1);
  EXPECT_EQ(doc.ParCount(), pars);
  commands.ExecuteCommand(16111);
  EXPECT_EQ(host.Proposed, (std::pair<int32_t, int32_t>{2, 1}));
}

TEST_F(ObjectCommandsTest, CellAlignmentSetsTheCaretCellsVerticalAlignment) {
  // The numbers run in rows of three from 16120. 16124 is 4 further on, and 4 / 3 and 4 % 3 both
  // give 1; 16123, used below, is 3 further on, which gives vertical 1 and horizontal 0.
  EXPECT_EQ(CellAlignmentOf(16128), (std::pair<int32_t, int32_t>{2, 2}));
  EXPECT_EQ(CellAlignmentOf(16120), (std::pair<int32_t, int32_t>{0, 0}));
  EXPECT_EQ(CellAlignmentOf(16124), (std::pair<int32_t, int32_t>{1, 1}));
  TDoc& doc = Open("t.rtf", kTableDocument);
  // The caret in the second cell of the first row.
  int32_t cellB = -1;
  // Cell indexes start at 0, so index 1 is the second cell; stopping at the first match gives B
  // and not D.
  for (int32_t par = 0; par < doc.ParCount(); ++par)
    if (doc.IsTablePar(par) && doc.GetCellIndex(par) == 1) {
      cellB = par;
      break;
    }
  ASSERT_GE(cellB, 0);
  doc.Edit.Caret = TDocPos{cellB, 0, 0, 0};
  commands.ExecuteCommand(16128);
  TTableRow* row = doc.GetTableRow(cellB);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Cells[1].VerticalAlignment, 2);
  EXPECT_EQ(row->Cells[0].VerticalAlignment, 0);

  // The second column selected (two ranges, B and D): C, between them, keeps its alignment.
  int32_t cellD = -1;
  for (int32_t par = cellB + 1; par < doc.ParCount() && cellD < 0; ++par)
    if (doc.IsTablePar(par) && doc.GetCellIndex(par) == 1) cellD = par;
  // Makes sure that at least one paragraph, that of C, lies between the two ranges; otherwise the
  // last check would prove nothing.
  ASSERT_GT(cellD, cellB + 1);
  doc.Edit.Selection.SetRange(cellB, 0, cellB, 1);
  // A column selection is held as one range per row, here one letter each in B and D.
  doc.Edit.Selection.Insert(1, TDocRange{{cellD, 0, 0, 0}, {cellD, 1, 0, 0}});
  doc.Edit.Caret = TDocPos{cellB, 0, 0, 0};
  commands.ExecuteCommand(16123);  // centre, left
  TTableRow* second = doc.GetTableRow(cellD);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(row->Cells[1].VerticalAlignment, 1);
  EXPECT_EQ(second->Cells[1].VerticalAlignment, 1);
  EXPECT_EQ(second->Cells[0].VerticalAlignment, 0) << "C lies between the ranges, untouched";
}

TEST_F(ObjectCommandsTest, TablePropertiesFormatsTheRowsAsOneStepOnOkOnly) {
  TDoc& doc = Open("t.rtf", kTableDocument);
  int32_t first = 0;
  while (!doc.IsTablePar(first)) ++first;
  doc.Edit.Caret = TDocPos{first, 0, 0, 0};
  doc.Edit.Selection.SetRange(first, 0, first, 0);
  std::vector<TTableRow*> rows;
  doc.GetTableRows(first, rows);
  ASSERT_EQ(rows.size(), 2u);
  // Steps are counted from here, so the checks below do not depend on what opening the document
  // left in the history.
  const size_t steps = UndoHistory(doc).Operations.size();
  // Cancelled after a change: the rows stay.
  host.TableProperties = [](TTablePropsModel& model) {
    // The change reaches the dialog's model only; the rows take it over when the dialog returns
    // true.
    model.SetAlignment(2);
    return false;
  };
  commands.ExecuteCommand(16000);
  EXPECT_EQ(host.TablePropertiesShown, 1);
  EXPECT_EQ(rows[1]->Alignment, 0);
  EXPECT_EQ(UndoHistory(doc).Operations.size(), steps);
  // Confirmed: every row at once, one step named after the dialog.
  int32_t shownRows = 0;
  host.TableProperties = [&](TTablePropsModel& model) {
    shownRows = static_cast<int32_t>(model.Rows().size());
    model.SetAlignment(1);
    // The check box has the opposite sense of the field: unchecked becomes CantSplit 1.
    model.SetCantSplit(thUnchecked);
    return true;
  };
  commands.ExecuteCommand(16000);
  EXPECT_EQ(shownRows, 2);
  for (TTableRow* row : rows) EXPECT_EQ(row->Alignment, 1);
  // The alignment goes to both rows of the table, but this setting only to the row with the caret,
  // as nothing more is selected.
  EXPECT_EQ(rows[0]->CantSplit, 1) << "the caret's row may no longer break";
  EXPECT_EQ(rows[1]->CantSplit, 0);
  ASSERT_EQ(UndoHistory(doc).Operations.size(), steps + 1);
  EXPECT_EQ(UndoHistory(doc).Operations.back()->Kind, 62);
  Undo(doc);
  for (TTableRow* row : rows) EXPECT_EQ(row->Alignment, 0);
  EXPECT_EQ(rows[0]->CantSplit, 0);
}

TEST_F(ObjectCommandsTest, DeletingTheLastSectionKeepsItsFormattingInOneUndo) {
  TDoc& doc = Open("s.rtf",
                   "{\\rtf1\\ansi\\paperw12240\\paperh15840 First\\par Second\\par\\sect"
                   "\\sectd\\lndscpsxn\\pgwsxn15840\\pghsxn12240 Third\\par Fourth\\par}");
  doc.UpdateSectionBounds();
  ASSERT_EQ(doc.SectionCount(), 2);
  const int32_t width = doc.SectionAt(1)->Page.Width;
  // With equal widths the check after the deletion could not tell which section's formatting had
  // survived.
  ASSERT_NE(width, doc.SectionAt(0)->Page.Width);
  const int32_t pars = doc.ParCount();
  // No section is highlighted on a Sections page: the command is disabled and the deletion runs
  // directly.
  EXPECT_FALSE(commands.IsCommandEnabled(15664));
  // The text of the second section goes, yet the section that remains takes over its page width.
  // The undo must bring back both the section and its paragraphs.
  objects.DeleteSection(doc, 1);
  doc.UpdateSectionBounds();
  EXPECT_EQ(doc.SectionCount(), 1);
  EXPECT_EQ(doc.SectionAt(0)->Page.Width, width) << "the last section's page formatting stays";
  EXPECT_LT(doc.ParCount(), pars);
  Undo(doc);
  doc.UpdateSectionBounds();
  EXPECT_EQ(doc.SectionCount(), 2);
  EXPECT_EQ(doc.ParCount(), pars);
}

// The Sections page's commands on the section it highlights: the caret into it (15660 leaves a
// caret already inside), the section selected, and merging with the section before or after.
TEST_F(ObjectCommandsTest, TheSectionsPageCommandsActOnTheHighlightedSection) {
  TDoc& doc = Open("s.rtf", "{\\rtf1\\ansi\\pard One\\par\\sect\\sectd\\sbkpage\\pard Two\\par Two b\\par\\sect"
                            "\\sectd\\sbkpage\\pard Three\\par}");
  doc.UpdateSectionBounds();
  ASSERT_EQ(doc.SectionCount(), 3);
  // Kept as a number, since the expected caret positions below are all counted from it.
  const int32_t second = doc.SectionAt(1)->FirstPar;
  // The fixture has no Sections page: the executor is run directly, past the enable test.
  struct Case {
    int32_t Command;
    int32_t CaretPar;  // before the command
    int32_t CaretAfter;
    bool Selected;
  };
  // From outside, 15660 goes to the section's start; from its second paragraph it leaves the caret
  // alone. 15675 goes to the start even from inside, and 15661 selects the section as well.
  for (const Case& c : {Case{15660, 0, second, false}, Case{15660, second + 1, second + 1, false},
                        Case{15675, second + 1, second, false}, Case{15661, 0, second, true}}) {
    SCOPED_TRACE(c.Command);
    doc.Edit.Caret = TDocPos{c.CaretPar, 1, 0, 0};
    doc.Edit.Selection.SetRange(c.CaretPar, 1, c.CaretPar, 1);
    host.Section = 1;
    host.Focused = 0;
    objects.ExecuteCommand(c.Command);
    EXPECT_EQ(doc.Edit.Caret.Par, c.CaretAfter);
    // Each case starts at character 1, so a caret left alone still stands there, while a moved one
    // is at the start of its paragraph.
    EXPECT_EQ(doc.Edit.Caret.Char, c.CaretPar == c.CaretAfter ? 1 : 0);
    EXPECT_EQ(doc.Edit.HasSelection(), c.Selected);
    if (c.Selected) {
      TDocRange bounds;
      doc.Edit.Selection.GetBounds(bounds);
      EXPECT_EQ(bounds.Start.Par, second);
      EXPECT_EQ(bounds.Start.Char, 0);
      EXPECT_EQ(bounds.End.Par, doc.SectionAt(1)->LastPar);
    }
    EXPECT_EQ(host.Focused, 1) << "the document window takes the focus";
  }
  // Merging: the second with the third, then (undone) with the first; one undo step each.
  host.Section = 1;
  // Merges with the section after; 15662 below merges with the one before. The undo between them
  // restores three sections, so the highlighted index 1 means the same section for both.
  objects.ExecuteCommand(15663);
  doc.UpdateSectionBounds();
  EXPECT_EQ(doc.SectionCount(), 2);
  Undo(doc);
  doc.UpdateSectionBounds();
  EXPECT_EQ(doc.SectionCount(), 3);
  objects.ExecuteCommand(15662);
  doc.UpdateSectionBounds();
  EXPECT_EQ(doc.SectionCount(), 2);
  // The section count is 2 after either merge, so the section at the end of the text tells them
  // apart: had the second joined the third, it would span several paragraphs.
  const TSection* last = doc.SectionOfPar(doc.StoryEnd(stMain));
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->Number, 1);
  EXPECT_EQ(last->FirstPar, last->LastPar) << "the first section runs over the second's text; the third stays alone";
  // Nothing highlighted: nothing moves.
  host.Section = -1;
  // Character 1 and not 0, so that even a move to the start of this same paragraph would show.
  doc.Edit.Caret = TDocPos{0, 1, 0, 0};
  objects.ExecuteCommand(15675);
  EXPECT_EQ(doc.Edit.Caret.Par, 0);
  EXPECT_EQ(doc.Edit.Caret.Char, 1);
}

// Columns go to every section chosen as one step; each section keeps its own break, and
// the dialog starts from the sections' common format (the break kinds differ: undefined).
TEST_F(ObjectCommandsTest, ColumnsGoToTheChosenSectionsAndKeepTheirBreaks) {
  TDoc& doc = Open("s.rtf", "{\\rtf1\\ansi\\sbknone\\pard One\\par\\sect\\sectd\\sbkodd\\pard Two\\par\\sect"
                            "\\sectd\\sbkpage\\pard Three\\par}");
  ASSERT_EQ(doc.SectionCount(), 3);
  // The three sections have different breaks, so each one's kind is noted before the command and
  // compared with its own afterwards.
  std::vector<int32_t> breaks;
  for (int32_t i = 0; i < 3; ++i) breaks.push_back(doc.SectionAt(i)->Format.BreakKind);
  doc.Edit.Caret = TDocPos{0, 0, 0, 0};
  // The selection ends in the second section. The third gets its columns only because the scripted
  // answer applies them to the whole document.
  doc.Edit.Selection.SetRange(0, 0, 2, 2);
  commands.ExecuteCommand(15600);
  EXPECT_EQ(doc.SectionAt(0)->Format.ColumnCount, 1) << "cancelled";
  host.Columns = [](TSectFormat& format, int32_t& applyTo) {
    format.ColumnCount = 2;
    format.EqualWidths = 1;
    format.Spacing = 360;
    applyTo = atWholeDocument;
    return true;
  };
  commands.ExecuteCommand(15600);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(doc.SectionAt(i)->Format.ColumnCount, 2) << i;
    EXPECT_EQ(doc.SectionAt(i)->Format.Spacing, 360) << i;
    EXPECT_EQ(doc.SectionAt(i)->Format.BreakKind, breaks[static_cast<size_t>(i)]) << i;
  }
  // A single undo has to take the columns back from all three sections.
  Undo(doc);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(doc.SectionAt(i)->Format.ColumnCount, 1) << i;
}

}  // namespace
