/*
 * Stores a row's cells in separately allocated blocks and works out the column boundaries of a
 * table from its rows. Cells keep their address while the storage grows or is assigned to, because
 * only the pointers to blocks move. Boundaries that differ by no more than kCellBoundaryTolerance
 * count as the same, and the matching, delta and merging code all rest on that one test.
 */
#include "document/TableRow.h"

#include <algorithm>
#include <cstdlib>
#include <map>

void TTableCell::InitForInsertion() {
  *this = TTableCell{};
  for (TTableBorder& border : Borders) border = TTableBorder{10, 1, static_cast<int32_t>(kAutoColor), 0, 0, 0};
  EditMark = 0;
}

TTableCells::TTableCells(const TTableCells& other) { *this = other; }

TTableCells& TTableCells::operator=(const TTableCells& other) {
  if (this == &other) return *this;
  // Blocks already stored stay where they are (boxes may refer to their cells); those the
  // other row does not store go back to the starting state.
  for (size_t block = 0; block < std::max(FBlocks.size(), other.FBlocks.size()); ++block) {
    if (block >= other.FBlocks.size()) {
      FBlocks[block]->fill(TTableCell{});
    } else if (block < FBlocks.size()) {
      *FBlocks[block] = *other.FBlocks[block];
    } else {
      FBlocks.push_back(std::make_unique<TBlock>(*other.FBlocks[block]));
    }
  }
  return *this;
}

const TTableCell& TTableCells::Blank() {
  static const TTableCell blank;
  return blank;
}

void TTableCells::Reach(int32_t count) {
  // Rounds up to whole blocks, so even one cell takes a full block; a smaller count never releases
  // storage.
  const size_t blocks = static_cast<size_t>((std::clamp(count, 0, kMaxTableCells) + kBlockCells - 1) / kBlockCells);
  if (blocks <= FBlocks.size()) return;
  FBlocks.reserve(blocks);
  while (FBlocks.size() < blocks) FBlocks.push_back(std::make_unique<TBlock>());
}

size_t TTableCells::HeapBytes() const {
  return FBlocks.capacity() * sizeof(std::unique_ptr<TBlock>) + FBlocks.size() * sizeof(TBlock);
}

int32_t TTableRow::UsedCells() const { return std::clamp(CellCount, 0, kMaxTableCells); }

int32_t TTableRow::CellLeft(int32_t cell) const {
  if (cell <= 0 || UsedCells() == 0) return LeftEdge;
  // A cell past the end starts at the last right boundary: with 3 cells, cell 7 gives that of cell
  // 2.
  return Cells[std::min(cell, UsedCells()) - 1].RightBoundary;
}

bool CellBoundariesMatch(int32_t a, int32_t b) {
  // Widening before subtracting keeps far-apart values from overflowing.
  return std::llabs(static_cast<int64_t>(a) - b) <= kCellBoundaryTolerance;
}

int32_t CellBoundaryDelta(int32_t a, int32_t b) { return CellBoundariesMatch(a, b) ? 0 : a - b; }

int32_t MatchCellBoundary(int32_t x, const std::vector<int32_t>& list) {
  // The last match in the list wins, not the nearest.
  for (size_t k = list.size(); k-- > 0;)
    if (CellBoundariesMatch(list[k], x)) return list[k];
  return x;
}

std::vector<TColumnBoundary> CollectColumnBoundaries(const std::vector<TTableRow*>& rows, bool merge) {
  std::map<int32_t, int32_t> counts;
  for (const TTableRow* row : rows) {
    if (!row) continue;
    ++counts[row->LeftEdge];
    for (int32_t c = 0; c < row->UsedCells(); ++c)
      if (row->Cells[c].RightBoundary != kUndefined) ++counts[row->Cells[c].RightBoundary];
  }
  std::vector<TColumnBoundary> list;
  for (const auto& [position, count] : counts) list.push_back({position, count});
  if (!merge || list.size() < 2) return list;

  std::vector<bool> keep(list.size(), true);
  for (size_t n = list.size() - 1; n >= 1;) {
    if (CellBoundariesMatch(list[n].Position, list[n - 1].Position)) {
      // The less frequent of two close boundaries goes, and a tie drops the right one.
      keep[list[n].Count <= list[n - 1].Count ? n : n - 1] = false;
      if (n < 2) break;
      // Both are skipped afterwards, so a boundary joins at most one merge and the survivor is not
      // compared again.
      n -= 2;
    } else {
      --n;
    }
  }
  std::vector<TColumnBoundary> merged;
  for (size_t k = 0; k < list.size(); ++k)
    if (keep[k]) merged.push_back(list[k]);
  return merged;
}
