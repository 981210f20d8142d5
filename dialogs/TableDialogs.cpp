/*
 * Adds up, row by row, the cells a column split of the selection would leave, stopping at the
 * first row over the limit.
 */
#include "dialogs/TableDialogs.h"

#include <map>

#include "document/Doc.h"
#include "document/TableRow.h"
#include "editing/TableQueries.h"

bool SplitExceedsRowColumns(TDoc& doc, int32_t columns) {
  if (columns < 2) return false;
  // Selected cells per row, the row known by its first paragraph.
  std::map<int32_t, int32_t> counts;
  for (const int32_t cell : SelectedCells(doc)) {
    const int32_t rowStart = doc.GetRowRange(cell).Start.Par;
    auto [entry, added] = counts.try_emplace(rowStart, 0);
    if (added) {
      const TTableRow* row = doc.GetTableRow(cell);
      entry->second = row ? row->CellCount : 0;
    }
    // A row of 62 reaches 63 with the first cell split in two and 64 with the second.
    entry->second += columns - 1;
    if (entry->second > kMaxTableColumns) return true;
  }
  return false;
}
