#pragma once
// Geometry and colour helpers every painter shares: the adaptation of a display colour to the
// page background, dotted guide lines anchored to the document, and the snapping of ruler and
// table-boundary positions to the grid of the measurement unit.
#include <cstdint>
#include <vector>

#include "platform/Geometry.h"

class TCanvas;
struct TPaintContext;

// With an automatic background (0xFF000000) and smart colours on, the background becomes the
// scheme's "Page Background"; a still automatic background leaves the colour unchanged, any
// other moves it from a white background onto that one. Reads the option store and the active
// palette.
TColor AdjustColorToBackground(TColor color, TColor background);
// The same with the colours and options a paint pass carries.
TColor AdjustColorToBackgroundIn(const TPaintContext& context, TColor color, TColor background);

// Dotted lines through the canvas; x2 (y2) included. Styles as the off-screen bitmap's: 0 every
// 2nd pixel, 1 every 3rd, 2 every 5th, 3 two dots in each 8. The dots sit where (x + phase) is a
// multiple of the period, so a phase that follows the scroll origin keeps them on the document.
void DrawDottedHorz(TCanvas& canvas, int32_t x1, int32_t x2, int32_t y, TColor color, int style, int32_t phase);
void DrawDottedVert(TCanvas& canvas, int32_t x, int32_t y1, int32_t y2, TColor color, int style, int32_t phase);

// Snaps a position (twips) to the grid of the measurement unit (0 cm, 1 inch, 2 points, 3
// picas, 4 mm), unless an existing position (0x80000000 entries skipped) or the candidate lies
// nearer than the reach: the larger of 96 twips and the distance to the grid point. altDown
// only counts when altAllowed: the position is then kept as it is.
int32_t SnapToRulerGrid(int32_t position, int32_t candidate, const std::vector<int32_t>* positions, bool altAllowed,
                        bool altDown, int32_t unit);
