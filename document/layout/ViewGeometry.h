#pragma once
// The view geometry of laid-out boxes and lines: twips of the box tree converted to view units
// at a view's zoom, the places of a table's handles, and the view x and baseline of a
// line's characters. The caret, the page arrangement and painting all place things by it.
#include <cstdint>

#include "document/DeviceUnits.h"
#include "document/layout/Boxes.h"

class TLine;
class TTableBox;

inline constexpr int32_t kMoveHandleSize = 15;
inline constexpr int32_t kResizeHandleSize = 8;

// A twips rectangle in view units at the metrics' zoom.
TBoxRect ToView(const TDeviceMetrics& metrics, const TBoxRect& r);

// Converts the tree's twips geometry to view units at the metrics' zoom: every box's view
// rectangle (clipped to its parent's view size), a table box's cell bounds and
// handles, and the view space of every cell border. A page keeps the place its view's
// arrangement gave it. Pure arithmetic on the tree: it cannot fail.
void CalcViewRects(TBox& box, const TDeviceMetrics& metrics) noexcept;

// The move handle where the table starts in the box and the resize handle where it ends, both
// kept on the page; empty rectangles otherwise. Needs the view rects of the box and its
// ancestors, made at the metrics' zoom.
void CalcTableHandleRects(TTableBox& table, const TDeviceMetrics& metrics) noexcept;

// The distance (view units at the zoom) from the line's top to its baseline for text raised by
// raisePoints (slot 20): space before and the line's fine ascent, less the raise, with the rules
// of exact and reduced multiple spacing.
int32_t LineBaselineOffset(const TLine& line, int32_t zoom, int32_t raisePoints);

// The view x of the boundary before character n of the line (the line's screen positions at the
// zoom), relative to the box content.
int32_t LineCharViewX(TLine& line, int32_t n, int32_t zoom);
