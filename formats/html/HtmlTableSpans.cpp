/*
 * Works out rowspans by following each vertical merge downwards from its starting cell.
 */
#include "formats/html/HtmlTableSpans.h"

#include <algorithm>

#include "document/TableRow.h"

THtmlRowSpans VerticalCellSpans(const std::vector<TTableRow*>& rows) {
  THtmlRowSpans result;
  result.Spans.resize(rows.size());
  for (size_t r = 0; r < rows.size(); ++r) {
    const TTableRow& row = *rows[r];
    result.Spans[r].assign(static_cast<size_t>(std::max(row.UsedCells(), 0)), 1);
    for (int32_t c = 0; c < row.UsedCells(); ++c) {
      const TTableCell& cell = row.Cells[c];
      if (!cell.MergeStart) continue;
      if (row.RowHeight != 0) result.MergeInRowWithHeight = true;
      for (size_t below = r + 1; below < rows.size(); ++below) {
        const TTableRow& next = *rows[below];
        bool found = false;
        // The cell below is found by its right boundary, not its index, as rows may divide their
        // cells differently. The first row without a continuing cell ends the span: a start with
        // two continuations below gets 3.
        for (int32_t n = 0; n < next.UsedCells() && !found; ++n)
          found = CellBoundariesMatch(next.Cells[n].RightBoundary, cell.RightBoundary) && next.Cells[n].Merged &&
                  !next.Cells[n].MergeStart;
        if (!found) break;
        ++result.Spans[r][static_cast<size_t>(c)];
      }
    }
  }
  return result;
}
