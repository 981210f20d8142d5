#pragma once
// The handles of the table the mouse last pointed at: the move handle at the table's top-left
// corner, the resize handle at its bottom-right corner, and the insertion handle that offers a
// new row or column at the table's edge. Their rectangles live in the table box (view units,
// relative to the box); the page painter draws them last, over the page's content.
#include <cstdint>

#include "document/layout/ViewGeometry.h"

class TPage;
class TTableBox;
struct TPaintContext;



// The table box whose handles a page shows: the document's current table box when it lies on
// the page, else the box of the same table on it; nullptr when none.
TTableBox* HandleTableOnPage(TPage& page);

// Draws the handles of the page's handle table, the page's view origin at (x, y).
void PaintTableHandles(TPage& page, TPaintContext& context, int32_t x, int32_t y);
