// The column check of "Split Cells": every row of the selected cells counts on its own, and a row
// may reach but not pass 63 cells.
#include <gtest/gtest.h>

#include "dialogs/TableDialogs.h"
#include "editing/TableTestSupport.h"

namespace {

using namespace tabletest;

TEST(SplitCellsCheck, EachRowMayGrowToSixtyThreeCells) {
  struct Case {
    const char* Name;
    int32_t Rows, Columns;                          // the table
    std::vector<std::pair<int32_t, int32_t>> Cells;  // selected (row, column)
    int32_t SplitColumns;
    bool Exceeds;
  };
  const std::vector<Case> cases = {
      {"two cells of a 62-cell row into two", 1, 62, {{0, 0}, {0, 1}}, 2, true},
      {"one cell of a 62-cell row into two", 1, 62, {{0, 5}}, 2, false},
      {"one column never exceeds", 1, 62, {{0, 0}, {0, 1}}, 1, false},
      {"rows count apart: 31 + 32 each", 2, 31, {{0, 0}, {1, 0}}, 33, false},
      {"rows count apart: 31 + 33", 2, 31, {{0, 0}, {1, 3}}, 34, true},
      {"two cells of one row of 31: 31 + 2 * 17", 2, 31, {{1, 0}, {1, 1}}, 18, true},
      {"the caret's cell alone", 1, 3, {}, 61, false},
      {"the caret's cell alone, one too many", 1, 3, {}, 62, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto doc = TableDoc(c.Rows, c.Columns);
    if (c.Cells.empty()) {
      Caret(*doc, CellPar(c.Columns, 0, 1), 1);
    } else {
      std::vector<int32_t> pars;
      for (const auto& [row, column] : c.Cells) pars.push_back(CellPar(c.Columns, row, column));
      SelectCells(*doc, pars);
    }
    EXPECT_EQ(SplitExceedsRowColumns(*doc, c.SplitColumns), c.Exceeds);
  }
}

}  // namespace
