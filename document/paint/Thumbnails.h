#pragma once
// The miniature page that the page-settings, columns, page-number and envelope dialogs show as a
// preview: the paper, its text as rows of lines between the margins (blocks that the apply-to
// choice leaves untouched drawn inactive), the columns with their separating line, the place of
// the page number, facing pages for mirror margins, or an envelope with its addresses and stamp.
#include <cstdint>

#include "platform/Geometry.h"

class TCanvas;
struct TPageParams;
struct TSectFormat;

// Where the page number goes: Vertical 0 top, else bottom; Horizontal 0 left, 1 centre, 2 right,
// 3 inside, 4 outside.
struct TPageNumberPlacement {
  int32_t Vertical = 0;
  int32_t Horizontal = 0;
};

enum TPagePreviewFlags : int32_t {
  ppFrame = 1,     // a frame with a shadow around the page
  ppEnvelope = 2,  // an envelope instead of a page
};

// Draws the miniature into the rectangle of the canvas. Without a section format mirror margins
// show two facing pages; applyTo is the dialogs' apply-to choice (0 whole document .. 4 selected
// sections).
void DrawPagePreview(TCanvas& canvas, const TRect& rect, const TPageParams& page, const TSectFormat* section,
                     const TPageNumberPlacement* placement, int32_t applyTo, int32_t flags);
