#pragma once
// The handles of the table the mouse last pointed at: the move handle at the table's top-left
// corner, the resize handle at its bottom-right corner, and the insertion handle that offers a
// new row or column at the table's edge. Their rectangles live in the table box (view units,
// relative to the box); the page painter draws them last, over the page's content.
#include <cstdint>

class TPage;
class TTableBox;
struct TPaintContext;

inline constexpr int32_t kMoveHandleSize = 15;
inline constexpr int32_t kResizeHandleSize = 8;

// The move handle where the table starts in the box and the resize handle where it ends, both
// kept on the page; empty rectangles otherwise. Needs the view rects of the box and its
// ancestors.
void CalcTableHandleRects(TTableBox& table);

// The table box whose handles a page shows: the document's current table box when it lies on
// the page, else the box of the same table on it; nullptr when none.
TTableBox* HandleTableOnPage(TPage& page);

// Draws the handles of the page's handle table, the page's view origin at (x, y).
void PaintTableHandles(TPage& page, TPaintContext& context, int32_t x, int32_t y);
