// Random sequences of the table commands on generated tables (merged cells, a header row) and
// on the corpus tables: every state is a sound document that survives an RTF round trip, undoing
// everything gives the original model byte for byte and redoing everything the edited one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <random>

#include "TableTestSupport.h"
#include "document/DocCompare.h"
#include "document/view/DocView.h"
#include "editing/EditingServices.h"
#include "editing/TableFormats.h"
#include "support/Fixtures.h"
#include "support/TestSupport.h"

using namespace tabletest;

namespace {

// A table of four rows: a header row, a cell merged over rows 1 to 3, text in most cells.
std::unique_ptr<TDoc> GeneratedTable() {
  auto doc = MakeDoc({"before"});
  GiveAttrs(*doc, 0);
  TTableRow* header = AppendRow(*doc, {1200, 2400, 3600}, {"h0", "h1", "h2"});
  header->HeaderRow = 1;
  TTableRow* first = AppendRow(*doc, {1200, 2400, 3600}, {"a", "merged", "c"});
  // The top cell carries both flags and the cells below it carry Merged alone. That is how this
  // model tells the start of a vertical merge from the cells it covers.
  first->Cells[1].Merged = first->Cells[1].MergeStart = 1;
  TTableRow* second = AppendRow(*doc, {1200, 2400, 3600}, {"d", "", "f"});
  second->Cells[1].Merged = 1;
  // The first boundary is 1000 here, not 1200, so the covered cell runs from 1000 to 2400 under a
  // merge start that runs from 1200 to 2400. The commands thus also meet column edges that do not
  // line up.
  TTableRow* third = AppendRow(*doc, {1000, 2400, 3600}, {"g", "", "i"});
  third->Cells[1].Merged = 1;
  AppendPlain(*doc, "after");
  GiveAttrs(*doc, doc->StoryEnd(stMain));
  return doc;
}

// Scans the main story afresh on each call, both ends included, because commands add and remove
// paragraphs and older indices go stale.
std::vector<int32_t> TablePars(TDoc& doc) {
  std::vector<int32_t> pars;
  for (int32_t p = doc.StoryStart(stMain); p <= doc.StoryEnd(stMain); ++p)
    if (doc.IsTablePar(p)) pars.push_back(p);
  return pars;
}

// Draws commands, selections and arguments from one seeded generator, so a failing seed can be
// replayed. Adding, removing or reordering a Pick call changes every later choice for all seeds.
// The document is held by reference and must outlive the object.
class TTableActions {
public:
  TTableActions(TDoc& doc, uint32_t seed) : FDoc(doc), FRandom(seed) {}

  // Answers 0 to n - 1. The distribution needs n to be at least 1, so callers rule out empty lists
  // and zero counts first.
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(FRandom); }

  // Puts the caret or a block of cells into a table; false when the document has none.
  bool SelectInTable() {
    const std::vector<int32_t> pars = TablePars(FDoc);
    if (pars.empty()) return false;
    const int32_t par = pars[static_cast<size_t>(Pick(static_cast<int>(pars.size())))];
    TTableMap map(FDoc, par);
    const int32_t row = map.RowOf(par);
    // Without a row or cells there is nothing to draw a block from, and Pick(0) would be invalid.
    // A plain caret still counts as a selection.
    if (row < 0 || map.Rows[static_cast<size_t>(row)].CellCount() == 0) {
      Caret(FDoc, par, 0);
      return true;
    }
    switch (Pick(4)) {
      case 0:
        Caret(FDoc, par, 0);
        break;
      case 1: {
        // A block of cells over one or two rows.
        const int32_t lastRow = std::min(row + Pick(2), map.RowCount() - 1);
        const int32_t cells = map.Rows[static_cast<size_t>(row)].CellCount();
        const int32_t from = Pick(cells);
        const int32_t to = std::min(from + Pick(2), cells - 1);
        std::vector<int32_t> chosen;
        // The column range was drawn from the first row, and the next row may have fewer cells, so
        // each row checks its own count. The first row contributes at least one cell, so the list
        // is not empty.
        for (int32_t r = row; r <= lastRow; ++r)
          for (int32_t c = from; c <= to && c < map.Rows[static_cast<size_t>(r)].CellCount(); ++c)
            chosen.push_back(map.Rows[static_cast<size_t>(r)].CellFirst[static_cast<size_t>(c)]);
        SelectCells(FDoc, chosen);
        break;
      }
      case 2: {
        const TDocRange rows = map.RowCellsRange(row);
        SelectRange(FDoc, rows.Start.Par, 0, rows.End.Par, rows.End.Char);
        break;
      }
      default: {
        const TDocRange cell = FDoc.GetCellRange(par);
        // Ends after at most one character of the cell's last paragraph. In a cell of one
        // paragraph that is its first character; with several, the earlier paragraphs are covered
        // whole.
        SelectRange(FDoc, cell.Start.Par, 0, cell.End.Par, std::min(1, FDoc.ParAt(cell.End.Par)->CharCount()));
        break;
      }
    }
    return true;
  }

  // Runs one of actions 59 to 74; answers its number.
  int Run() {
    const int action = 59 + Pick(16);
    // Action 59 places its own caret and needs no table. For the others, 0 in the step list means
    // that no table was left to work on.
    if (action != 59 && !SelectInTable()) return 0;
    switch (action) {
      case 59: {
        const int32_t first = FDoc.StoryStart(stMain);
        const int32_t last = FDoc.StoryEnd(stMain);
        int32_t par = first + Pick(last - first + 1);
        // A draw inside a table is replaced by the story's last paragraph.
        if (FDoc.IsTablePar(par)) par = last;
        // An empty paragraph would give Pick(0), so the count is raised to 1 and the caret lands
        // at 0.
        Caret(FDoc, par, Pick(std::max(FDoc.ParAt(par)->CharCount(), 1)));
        TInsertTableArgs args;
        args.Rows = 1 + Pick(3);
        args.Columns = 1 + Pick(4);
        ExecuteCommand(FDoc, args);
        break;
      }
      case 60: {
        TNextCellArgs args;
        args.Backward = static_cast<uint8_t>(Pick(2));
        ExecuteCommand(FDoc, args);
        break;
      }
      case 61: {
        TTableMap map(FDoc, FDoc.Edit.Caret.Par);
        const int32_t row = map.RowOf(FDoc.Edit.Caret.Par);
        if (row < 0) break;
        TRowFormatRecord record;
        record.TablePar = map.Range.Start.Par;
        record.Rows.push_back(map.Rows[static_cast<size_t>(row)].Row);
        // Only this copy is changed. The live row must keep its old format until the command runs,
        // or undo could not lead back to the original model.
        TTableRowFormat format = *map.Rows[static_cast<size_t>(row)].Row;
        format.RowHeight = Pick(2) ? 0 : 400;
        if (format.CellCount > 0) format.Cells[0].VerticalAlignment = static_cast<uint8_t>(Pick(3));
        record.Formats.push_back(format);
        record.ParAlignment = Pick(2) ? -1 : Pick(3);
        TFormatRowsArgs args;
        // The arguments hold just a pointer, so the record has to live until ExecuteCommand
        // returns.
        args.Record = &record;
        ExecuteCommand(FDoc, args);
        break;
      }
      case 62: {
        TMergeCellsArgs args;
        ExecuteCommand(FDoc, args);
        break;
      }
      case 63: {
        TSplitCellsArgs args;
        args.Columns = 1 + Pick(3);
        args.Rows = 1 + Pick(3);
        ExecuteCommand(FDoc, args);
        break;
      }
      case 64: {
        TSplitTableArgs args;
        ExecuteCommand(FDoc, args);
        break;
      }
      case 65: {
        TDeleteCellsArgs args;
        args.Kind = Pick(4);
        ExecuteCommand(FDoc, args);
        break;
      }
      case 66: {
        TDistributeRowsArgs args;
        ExecuteCommand(FDoc, args);
        break;
      }
      case 67: {
        TDistributeColumnsArgs args;
        ExecuteCommand(FDoc, args);
        break;
      }
      case 68: {
        TTableMap map(FDoc, FDoc.Edit.Caret.Par);
        if (!map.Valid()) break;
        TInsertionHandle handle;
        const int32_t row = Pick(map.RowCount());
        if (Pick(2)) {
          handle.Kind = ihRow;
          handle.TablePar = map.Range.Start.Par;
          handle.TemplateRow = map.Rows[static_cast<size_t>(row)].Row;
          // The handle names the row below the template, or null after the last one: with four
          // rows, template 2 gives row 3 and template 3 gives null.
          handle.Row = row + 1 < map.RowCount() ? map.Rows[static_cast<size_t>(row + 1)].Row : nullptr;
        } else {
          handle.Kind = ihColumn;
          handle.TablePar = map.Range.Start.Par;
          const int32_t cells = map.Rows[static_cast<size_t>(row)].CellCount();
          // The right edge of a random cell; a row without cells offers its left edge instead,
          // which also avoids Pick(0).
          handle.Boundary = cells > 0 ? map.Right(row, Pick(cells)) : map.LeftEdge(row);
        }
        // The command's arguments carry no handle. It is set on this view, which stays alive until
        // the command has run.
        TDocView view(FDoc);
        view.SetInsertionHandle(handle);
        TInsertAtHandleArgs args;
        ExecuteCommand(FDoc, args);
        break;
      }
      case 69: {
        TInsertRowsAboveArgs args;
        ExecuteCommand(FDoc, args);
        break;
      }
      case 70: {
        TInsertRowsBelowArgs args;
        ExecuteCommand(FDoc, args);
        break;
      }
      case 71: {
        TInsertColumnsLeftArgs args;
        ExecuteCommand(FDoc, args);
        break;
      }
      case 72: {
        TInsertColumnsRightArgs args;
        ExecuteCommand(FDoc, args);
        break;
      }
      case 73: {
        TInsertCellsArgs args;
        args.Kind = 0;
        ExecuteCommand(FDoc, args);
        break;
      }
      default: {
        TAlignJoinedTableArgs args;
        args.Par = FDoc.Edit.Caret.Par;
        ExecuteCommand(FDoc, args);
        break;
      }
    }
    // Also answered when a case broke off before its command, so a number in the step list does
    // not prove that a command ran.
    return action;
  }

private:
  TDoc& FDoc;
  std::mt19937 FRandom;
};

// Every paragraph is a whole stream whose records hold live handles of the document.
std::string CheckParagraphs(const TDoc& doc) {
  // Covers all paragraphs of the document, not just the main story, and stops at the first damaged
  // one. An empty string means none was found.
  for (int32_t p = 0; p < doc.ParCount(); ++p) {
    const TPar* par = doc.ParAt(p);
    const TStreamCheck check = CheckStream(par->Stream.Data(), par->Stream.Size(), scHandles | scParagraph, &doc);
    if (!check.Ok()) return "paragraph " + std::to_string(p) + " damaged at " + std::to_string(check.Offset);
  }
  return "";
}

// The document written as RTF and read back compares equal to it.
std::string RoundTrip(TDoc& doc) {
  TCompoundFragment whole;
  whole.SetRange(doc.StoryStart(stMain), 0, doc.StoryEnd(stMain), doc.ParAt(doc.StoryEnd(stMain))->CharCount());
  TMemory rtf;
  // Failures to write or read share the return value with the comparison, so only an empty string
  // is a pass.
  if (!RichTextMemory().WriteRichText(doc, whole, 0, rtf)) return "not written";
  TDoc back(true);
  if (!RichTextMemory().ReadRichText(back, rtf)) return "not read";
  TDocCompareOptions options;
  // Differences in sections and styles are left out of the comparison and cannot fail the test.
  options.Sections = false;
  options.Styles = false;
  return CompareDocs(doc, back, options);
}

class TablePropertyTest : public TableTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TablePropertyTest, TableCommandsUndoAndRedoExactly) {
  // The parameter is a const char*; as a std::string it is compared by its text, not by its
  // address.
  const std::string name = GetParam();
  if (name != "generated") {
    QUILLORA_NEEDS_DOCUMENT(name);
  }
  for (uint32_t seed : {11u, 12u, 13u, 14u}) {
    // Each seed starts from a fresh document, so edits and history do not carry over.
    std::unique_ptr<TDoc> doc = name == "generated" ? GeneratedTable() : LoadRtf(testsupport::RtfDocument(name));
    ASSERT_TRUE(doc) << name;
    const std::string original = SerializeModel(*doc);
    TTableActions actions(*doc, seed);
    std::string steps;
    for (int step = 0; step < 14; ++step) {
      // Recorded before the checks, so the list in a failure message ends with the action that
      // caused it.
      steps += std::to_string(actions.Run()) + " ";
      if (std::getenv("TABLE_DEBUG")) std::cerr << "step " << steps << "\n" << MainText(*doc) << "stories " << doc->StoryCount(0) << "," << doc->StoryCount(1) << "," << doc->StoryCount(2) << "," << doc->StoryCount(3) << "\n";
      const std::string damage = CheckParagraphs(*doc);
      // Damage ends the whole test, the remaining seeds included, before the broken streams reach
      // the RTF writer. A round-trip difference below only records a failure, and the sequence
      // goes on.
      ASSERT_EQ(damage, "") << name << " seed " << seed << " steps " << steps;
      const std::string difference = RoundTrip(*doc);
      EXPECT_EQ(difference, "") << name << " seed " << seed << " steps " << steps;
    }
    // Has to be taken before UndoAll, since it is what the redone document is measured against.
    const std::string edited = SerializeModel(*doc);
    UndoAll(*doc);
    const std::string undone = SerializeModel(*doc);
    // Comparing inside EXPECT_TRUE keeps both whole models out of the failure output;
    // FirstDifference shows where they part.
    EXPECT_TRUE(undone == original) << name << " seed " << seed << " steps " << steps << "\n"
                                    << FirstDifference(original, undone);
    // Relies on the history UndoAll leaves behind, so nothing may edit the document in between.
    RedoAll(*doc);
    const std::string redone = SerializeModel(*doc);
    EXPECT_TRUE(redone == edited) << name << " seed " << seed << " steps " << steps << "\n"
                                  << FirstDifference(edited, redone);
  }
}

// The names need converting because GoogleTest allows only letters, digits and underscores in
// them, while these paths hold slashes, dots and hyphens.
INSTANTIATE_TEST_SUITE_P(Tables, TablePropertyTest,
                         ::testing::Values("generated", "own/table.rtf", "own/tables.rtf", "own/nested-tables.rtf",
                                           "table_simple.rtf", "table_nested.rtf", "testRTFTableCellSeparation.rtf"),
                         [](const auto& info) { return testsupport::DocumentTestName(info.param); });

}  // namespace
