#pragma once
// Painting one formatted line: selection, field shading and highlight behind the text, the text
// runs with their fonts, colours and effects at the line's screen positions, tab leaders,
// non-printing marks, pictures, strike-outs, underlines of every style, bar tabs and spelling
// marks.
//
// Characters are placed with the line's screen widths, so what is shown matches the layout at
// every zoom. Painting leaves nothing behind but the line's screen widths.
#include <cstdint>

#include "document/layout/ViewGeometry.h"

class TLine;
struct TPaintContext;

// Where a line is painted: the box's left edge and the box content's left inset (view units),
// the box's width for the update test, and the line's top.
struct TLinePlacement {
  int32_t BoxX = 0;
  int32_t Inset = 0;
  int32_t BoxWidth = 0;
  int32_t Top = 0;
};

void PaintLine(TLine& line, TPaintContext& context, const TLinePlacement& placement);
