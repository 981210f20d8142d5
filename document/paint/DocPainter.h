#pragma once
// The pieces of painting a document's pages: the selection tint, the page frame, and the
// document's own answers to line painting (selection, inactive stories, fields, pictures). The
// view composes its window from them (document/view/ViewPainting.h).
#include <cstdint>
#include <memory>

#include "platform/Geometry.h"

class TDoc;
struct TDeviceMetrics;
class TLinePaintHost;
class TRegion;
class TServiceBitmap;
class TCanvas;
class TPage;
struct TPaintContext;

// Replaces every pixel of the bitmap under the region (clipped to the bitmap), channel by
// channel, with the selection colour S: I = 255 - channel; with S's mean at least 128 the
// channel becomes max(0, S - I x 2 / 3), else min(255, S + I). Selected white takes the
// selection colour, selected text stays dark.
void ApplySelectionTint(TServiceBitmap& bitmap, const TRegion& region, TColor selection);

// The frame one pixel outside the page and, unless left out, the 4-pixel shadow below and at
// the right.
void PaintPageFrame(TCanvas& canvas, const TRect& page, TColor color, bool shadow);

// The answers of a document to line painting for a view at its metrics (the document's own
// unzoomed metrics when none is given).
std::unique_ptr<TLinePaintHost> MakeDocLinePaintHost(TDoc& doc, const TDeviceMetrics& viewMetrics);
std::unique_ptr<TLinePaintHost> MakeDocLinePaintHost(TDoc& doc);

// A page as paper shows it (default colours, whatever the screen's scheme; the printing flag
// set): its view rectangles computed at the metrics, then painted at the canvas's origin.
void PaintPageOnPaper(TDoc& doc, TPage& page, TCanvas& canvas, const TDeviceMetrics& metrics);
