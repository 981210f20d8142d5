#pragma once
// Paginated documents whose pages are painted on a recording canvas, each page at (0, 0) at the
// zoom of the document's view.
#include "PaginationFixture.h"
#include "document/paint/BoxPainter.h"
#include "document/paint/PaintContext.h"
#include "platform/RecordingCanvas.h"

namespace pagination {

class PagePaintTest : public PaginationTest {
protected:
  void PaintPage(TPage& page) {
    Canvas.ClearOps();
    Context.Canvas = &Canvas;
    Context.Zoom = PageView().ZoomPercent;
    Context.Metrics = PageView().Metrics;
    page.ViewRect = {0, 0, 0, 0};
    CalcViewRects(page, Context.Metrics);
    PaintBox(page, Context, 0, 0);
  }

  TRecordingCanvas Canvas;
  TPaintContext Context;
};

}  // namespace pagination
