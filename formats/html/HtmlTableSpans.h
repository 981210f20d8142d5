#pragma once
// How far each cell of a table reaches downwards when the table is written as one HTML table.
#include <cstdint>
#include <vector>

class TTableRow;

struct THtmlRowSpans {
  // Spans[r][c]: the rows cell c of row r covers (1 for a cell of its own; a cell that starts a
  // vertical merge covers the merged cells at its right boundary in the rows below it).
  std::vector<std::vector<int32_t>> Spans;
  // A merge starts in a row with a height of its own: the rows then need a column that holds
  // their heights, as a spanning cell would otherwise stretch them.
  bool MergeInRowWithHeight = false;
};

THtmlRowSpans VerticalCellSpans(const std::vector<TTableRow*>& rows);
