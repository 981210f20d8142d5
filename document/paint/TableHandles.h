#pragma once
// The handles of the table the mouse last pointed at: the move handle at the table's top-left
// corner, the resize handle at its bottom-right corner, and the insertion handle that offers a
// new row or column at the table's edge. Their rectangles live in the table box (view units,
// relative to the box); the page painter draws them last, over the page's content.
#include <cstdint>

#include "document/layout/ViewGeometry.h"
#include "platform/Geometry.h"

class TPage;
class TTableBox;
class TTableRow;
struct TPaintContext;

// The insertion handle at a table's edge: where a click would insert a row or a column. The
// document window sets it in the view while the mouse hovers near a table (and the row commands
// set it before they insert through it); the page painter shows it with the current table box.
enum TInsertionHandleKind : uint8_t { ihNone = 0, ihRow = 1, ihColumn = 2 };
struct TInsertionHandle {
  uint8_t Kind = ihNone;
  TRect Rect;                         // view pixels relative to the page of the current table box
  int32_t TablePar = -1;              // the table's first paragraph, once the handle is used
  TTableRow* TemplateRow = nullptr;   // the row above the handle, whose format a new row takes
  TTableRow* Row = nullptr;           // a new row goes above it; nullptr: below the last row
  int32_t Width = 0;                  // pixels: the band of a handle below the last row
  int32_t Boundary = 0;               // twips: the column boundary of a column handle

  bool operator==(const TInsertionHandle&) const = default;
};

// The table box whose handles a page shows: the view's current table box when it lies on the
// page, else the box of the same table on it; nullptr when none.
TTableBox* HandleTableOnPage(TPage& page, TTableBox* current);

// Draws the handles of the page's handle table, the page's view origin at (x, y).
void PaintTableHandles(TPage& page, TPaintContext& context, int32_t x, int32_t y);
