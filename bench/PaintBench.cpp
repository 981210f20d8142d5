// Painting speed: every page of a generated document painted through the box painter on a
// recording canvas at the view's zoom, as a window paints them. Lines keep no character
// positions, so painting measures every line again: a page must stay cheap to paint.
#include <benchmark/benchmark.h>

#include "BenchServices.h"
#include "ChapterDocuments.h"
#include "document/Doc.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/layout/Boxes.h"
#include "document/layout/ViewGeometry.h"
#include "document/paint/BoxPainter.h"
#include "document/paint/DocPainter.h"
#include "document/paint/PaintContext.h"
#include "document/view/DocView.h"
#include "platform/RecordingCanvas.h"
#include "services/DocumentServices.h"

namespace {

// Paints the pages of a paginated document. With fresh the lines first forget the screen
// widths an earlier paint left them, as lines that were never shown have none.
void PaintPages(benchmark::State& state, bool fresh) {
  EnsureServices();
  TDoc doc(false);
  if (!ReadDocumentFile(doc, ChaptersRtfFile(static_cast<int32_t>(state.range(0))))) {
    state.SkipWithError("the generated document cannot be read");
    return;
  }
  doc.Paginate(0, TDoc::kPaginateAll);
  TDocView view(doc);
  const std::unique_ptr<TLinePaintHost> host = MakeDocLinePaintHost(doc, view.Metrics);
  TRecordingCanvas canvas;
  TPaintContext context;
  context.Canvas = &canvas;
  context.Host = host.get();
  context.Zoom = view.ZoomPercent;
  context.Metrics = view.Metrics;
  for (auto _ : state) {
    if (fresh) {
      state.PauseTiming();
      for (int32_t p = 0; p < doc.ParCount(); ++p)
        for (TLine* line : doc.ParAt(p)->Lines) line->DropScreenWidths();
      state.ResumeTiming();
    }
    for (int32_t i = 0; i < doc.PageCount(); ++i) {
      TPage& page = *doc.PageAt(i);
      canvas.ClearOps();
      page.ViewRect = {0, 0, 0, 0};
      CalcViewRects(page, context.Metrics);
      PaintBox(page, context, 0, 0);
    }
  }
  state.counters["pages"] = doc.PageCount();
  state.counters["per_page"] = benchmark::Counter(static_cast<double>(doc.PageCount()),
                                                  benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PaintPagesAgain(benchmark::State& state) { PaintPages(state, false); }
void BM_PaintPagesFirstTime(benchmark::State& state) { PaintPages(state, true); }
// Arguments: chapters (about 1.05 pages each).
BENCHMARK(BM_PaintPagesAgain)->Arg(48)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintPagesFirstTime)->Arg(48)->Unit(benchmark::kMillisecond);

}  // namespace
