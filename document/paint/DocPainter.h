#pragma once
// Painting a document's window: every visible page is composed in the off-screen bitmap (page
// background, box tree, frame and shadow), the selected rectangles collected while the lines
// were painted are tinted with the selection colour, and only the update area is copied to the
// window. The document's own answers to line painting (selection, inactive stories, fields,
// pictures) live here too.
#include <cstdint>
#include <memory>

#include "platform/Geometry.h"

class TDoc;
class TLinePaintHost;
class TRegion;
class TServiceBitmap;
class TCanvas;
struct TPaintContext;

// Replaces every pixel of the bitmap under the region (clipped to the bitmap), channel by
// channel, with the selection colour S: I = 255 - channel; with S's mean at least 128 the
// channel becomes max(0, S - I x 2 / 3), else min(255, S + I). Selected white takes the
// selection colour, selected text stays dark.
void ApplySelectionTint(TServiceBitmap& bitmap, const TRegion& region, TColor selection);

// Paints the visible pages of the document into the context's canvas, the window's text area
// standing at textArea (client coordinates): the background between pages, each page's
// background, its box tree and its frame with shadow. Pages that are visible but not yet made
// are paginated first. A partial paint (the context's fragment) leaves the space between pages
// and the frames alone.
void PaintDocumentView(TDoc& doc, TPaintContext& context, const TRect& textArea);

// The frame one pixel outside the page and, unless left out, the 4-pixel shadow below and at
// the right.
void PaintPageFrame(TCanvas& canvas, const TRect& page, TColor color, bool shadow);

// The answers of a document to line painting.
std::unique_ptr<TLinePaintHost> MakeDocLinePaintHost(TDoc& doc);
