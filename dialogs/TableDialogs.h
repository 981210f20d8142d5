#pragma once
// What the "Insert Table" and "Split Cells" dialogs check before they close: the ranges of their
// numbers and the widest row a split would leave.
#include <cstdint>

class TDoc;

inline constexpr int32_t kMaxTableColumns = 63;
inline constexpr int32_t kMaxTableRows = 16384;
inline constexpr int32_t kMaxSplitCount = 63;

// Splitting the selected cells (the caret's cell without a selection) into columns would give
// some row more than kMaxTableColumns cells: each row starts at its cell count and grows by
// columns - 1 for every selected cell of it. Fewer than two columns never exceed.
bool SplitExceedsRowColumns(TDoc& doc, int32_t columns);
