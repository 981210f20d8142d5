#pragma once
// Painting a document view's window (TDocView::Paint) and the pages it shows.
#include "platform/Geometry.h"

class TDocView;
struct TPaintContext;

// Paints the visible pages of the view into the context's canvas, the window's text area
// standing at textArea (client coordinates): the background between pages, each page's
// background, its box tree and its frame with shadow. Pages that are visible but not yet made
// are paginated first, the views not moving their carets for it (a paint places no caret). A
// partial paint (the context's fragment) leaves the space between pages and the frames alone.
void PaintDocumentView(TDocView& view, TPaintContext& context, const TRect& textArea);
