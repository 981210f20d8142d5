#pragma once
// Painting a box tree: cell backgrounds, the lines of flow boxes, table borders and gridlines,
// repeated header rows, note separators, lines between columns, and for a whole page on screen
// the margin guides and the current table's handles. Headers and footers are laid out per page while they are painted, so that
// page fields show the page's own values.
#include <cstdint>

#include "document/layout/ViewGeometry.h"

class TBox;
class TDoc;
struct TPaintContext;

// Paints the box with its view origin at (x, y). With the context's fragment only the lines
// near its ranges are painted and the bands to copy to the window are added to the context's
// fragment region.
void PaintBox(TBox& box, TPaintContext& context, int32_t x, int32_t y);

// The document has a selection that is more than a caret, selection highlighting is not
// suppressed, and the box lies in a cell whose range end lies in the selection.
bool IsInSelectedCell(const TBox& box);

// The selection may show on a paragraph painted in the box: not while selection highlighting is
// suppressed; in a header or footer only while that header or footer is edited on the box's
// page and the paragraph lies in the edited range (elsewhere the header shows unselected).
bool SelectionShowsIn(const TDoc& doc, const TBox* box, int32_t par);
