#pragma once
// Tables for the table command tests: a document with the fake window holding "before", a
// table of named cells and "after", the selection set on cells, and a short picture of the
// table (cell texts, merge flags, boundaries) to compare shapes with.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EditingTestSupport.h"
#include "document/FormatDefaults.h"
#include "editing/TableEditActions.h"
#include "editing/TableQueries.h"
#include "editing/TextEditActions.h"
#include "support/MessageScript.h"

namespace tabletest {

using namespace edittest;

// A row of cells with the given right boundaries and texts ("" = an empty cell).
inline TTableRow* AppendRow(TDoc& doc, const std::vector<int32_t>& bounds, const std::vector<std::string>& texts) {
  TTableRow* row = doc.NewTableRow();
  row->CellCount = static_cast<int32_t>(bounds.size());
  for (size_t k = 0; k < bounds.size(); ++k) {
    row->Cells[k].InitForInsertion();
    row->Cells[k].RightBoundary = bounds[k];
    TPar* cell = doc.AppendPar(stMain, TableCellParFormat);
    if (k < texts.size() && !texts[k].empty()) cell->AppendText(texts[k]);
    cell->AppendRecord(rcCellEnd, 0);
  }
  TPar* end = doc.AppendPar(stMain, TableCellParFormat);
  end->AppendRecord(rcRowEnd, static_cast<int32_t>(row->Handle));
  doc.ClearTableIndex();
  return row;
}

inline TPar* AppendPlain(TDoc& doc, const std::string& text) {
  TPar* par = doc.AppendPar(stMain, doc.ParAt(0)->Format);
  par->AppendText(text);
  par->AppendRecord(rcSpecialChar, ccParMark);
  return par;
}

// "before", rows × columns cells named "r<row>c<col>" each 1000 twips wide, "after".
inline std::unique_ptr<TDoc> TableDoc(int32_t rows, int32_t columns) {
  auto doc = MakeDoc({"before"});
  std::vector<int32_t> bounds;
  for (int32_t c = 0; c < columns; ++c) bounds.push_back(1000 * (c + 1));
  for (int32_t r = 0; r < rows; ++r) {
    std::vector<std::string> texts;
    for (int32_t c = 0; c < columns; ++c) texts.push_back("r" + std::to_string(r) + "c" + std::to_string(c));
    AppendRow(*doc, bounds, texts);
  }
  AppendPlain(*doc, "after");
  return doc;
}

// The paragraph of cell (row, column) in a TableDoc (one paragraph a cell).
inline int32_t CellPar(int32_t columns, int32_t row, int32_t column) { return 1 + row * (columns + 1) + column; }
inline int32_t RowEndPar(int32_t columns, int32_t row) { return 1 + row * (columns + 1) + columns; }

// The paragraph begins with records of the default attributes, as read documents do, so that
// records an insertion leaves at its end state what stood there already.
inline void GiveAttrs(TDoc& doc, int32_t par) {
  TPar* p = doc.ParAt(par);
  for (int slot = kCharSlotCount - 1; slot >= 0; --slot) p->InsertRecord(0, static_cast<uint8_t>(slot), DefaultCharAttrs[slot]);
}

inline void Caret(TDoc& doc, int32_t par, int32_t ch = 0) {
  doc.Edit.Caret = TDocPos{par, ch, 0, 0};
  doc.Edit.Selection.SetRange(par, ch, par, ch);
}

// Whole cells, one range each, given by their paragraphs (first to last paragraph of a cell).
inline void SelectCells(TDoc& doc, const std::vector<int32_t>& pars) {
  doc.Edit.Selection.SetCount(0);
  for (int32_t p : pars) {
    const TDocRange cell = doc.GetCellRange(p);
    doc.Edit.Selection.Insert(doc.Edit.Selection.Count(), cell);
  }
  doc.Edit.Caret = doc.Edit.Selection.GetRange(0)->Start;
}

inline void SelectRange(TDoc& doc, int32_t startPar, int32_t startChar, int32_t endPar, int32_t endChar) {
  doc.Edit.Selection.SetRange(startPar, startChar, endPar, endChar);
  doc.Edit.Caret = TDocPos{endPar, endChar, 0, 0};
}

// The table holding the paragraph, one line a row: "[text{flags}@right]..." where flags are
// S (merge start) and M (merged).
inline std::string TableShape(TDoc& doc, int32_t par) {
  TTableMap map(doc, par);
  std::string out;
  for (int32_t r = 0; r < map.RowCount(); ++r) {
    const TTableMapRow& row = map.Rows[static_cast<size_t>(r)];
    for (int32_t c = 0; c < row.CellCount(); ++c) {
      out += "[";
      for (int32_t p = row.CellFirst[static_cast<size_t>(c)]; p <= row.CellLast[static_cast<size_t>(c)]; ++p) {
        std::string text = ParText(doc, p);
        if (text.size() >= 3 && (text.substr(text.size() - 3) == "<4>" || text.substr(text.size() - 3) == "<2>")) {
          const bool mark = text.substr(text.size() - 3) == "<2>";
          text = text.substr(0, text.size() - 3);
          if (mark) text += "/";
        }
        out += text;
      }
      const TTableCell& cell = row.Row->Cells[c];
      if (cell.MergeStart) out += "S";
      if (cell.Merged) out += "M";
      out += "@" + std::to_string(cell.RightBoundary) + "]";
    }
    out += "\n";
  }
  return out;
}

class TableTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureServices();
    RegisterTextEditActions();
    RegisterTableEditActions();
  }
  void TearDown() override { UnregisterTableEditing(); }

  // Runs the action; then one undo must give the model of before and one redo the model after.
  template <class Args>
  void RunAndCheckUndo(TDoc& doc, Args& args) {
    const std::string before = SerializeModel(doc);
    ExecuteCommand(doc, args);
    const std::string after = SerializeModel(doc);
    Undo(doc);
    const std::string undone = SerializeModel(doc);
    EXPECT_TRUE(undone == before) << "undo: " << FirstDifference(before, undone);
    Redo(doc);
    const std::string redone = SerializeModel(doc);
    EXPECT_TRUE(redone == after) << "redo: " << FirstDifference(after, redone);
  }

  testsupport::TMessageScript Messages;
};

}  // namespace tabletest
