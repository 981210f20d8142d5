#pragma once
// What a drag of a picture's handle or a table's border gives at the release: the picture's new
// scale, the cell boundaries after a border moved (plain, with Shift the table grows, with Ctrl
// the cells on both sides scale) and the row height after its bottom border moved. Cells never
// become narrower than 180 twips; scales stay within 5 to 1000 %.
#include <cstdint>
#include <vector>

inline constexpr int32_t kMinCellExtent = 180;
inline constexpr int32_t kMinObjectScale = 5, kMaxObjectScale = 1000;

// The scale in percent of a picture dragged to the extent (twips) for its natural extent.
int32_t ObjectScaleFor(int32_t twips, int32_t natural);

// One row of a border drag: its left edge followed by each cell's right boundary (twips), for
// each cell whether it belongs to a vertical merge that reaches rows outside the drag, and the
// index of the dragged boundary in Bounds (1: the first cell's right boundary).
struct TDragRow {
  std::vector<int32_t> Bounds;
  std::vector<bool> MergedOutside;
  int32_t Boundary = 1;
};

// How the border moves: 0 alone, 1 (Shift) with everything right of it, 2 (Ctrl) scaling the
// cells on both sides.
enum TBorderDragMode : int32_t { bdPlain = 0, bdGrow = 1, bdScale = 2 };

// Moves the dragged boundary of every row towards the value. A mode that would tear a vertical
// merge apart falls back to the plain drag. The result is the mode applied; the plain drag and
// the scaling keep every cell at 180 twips or more. Rows whose boundary index is out of range
// are left alone.
int32_t ApplyBorderDrag(std::vector<TDragRow>& rows, int32_t value, int32_t mode);

// The row height after its bottom border was dragged to the snapped height: the sign of the
// height kind stays (negative exact, positive at least); an automatic height (0) changes only
// when the drag went down; a row whose cells all belong to a vertical merge keeps 180 twips.
int32_t RowHeightAfterDrag(int32_t height, int32_t snapped, bool downward, bool allCellsMerged);
