// A ruler refresh whose snapshot is unchanged: the document window asks its rulers to refresh
// after every edit and scroll, and each re-reads the caret's paragraph, page, section and table
// row; when nothing they show changed they must not paint. The target is under 20 µs a refresh.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMdiArea>

#include "../BenchServices.h"
#include "BenchApplication.h"
#include "WindowedDocument.h"
#include "document/Doc.h"
#include "document/view/DocView.h"
#include "document/view/DocWindowFactory.h"
#include "editing/CaretMoves.h"
#include "editing/EditingStartUp.h"
#include "platform/RecordingCanvas.h"
#include "tests/support/RecordingRulerFeedback.h"
#include "tests/support/RecordingWindowShell.h"
#include "window/DocForm.h"
#include "window/DocFormServices.h"
#include "window/Ruler.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"

namespace {

const char kText[] = "The rulers read the caret's paragraph and page again at every refresh of the window. ";

void BM_RulerRefreshUnchanged(benchmark::State& state) {
  const TWindowBenchEnvironment environment;
  {
    TWindowedDocument shown(static_cast<int32_t>(state.range(0)), kText);
    TDoc& doc = shown.Doc;
    TDocFormWidget& widget = *shown.Widget;
    TDocForm& form = *widget.Form();
    testsupport::TRecordingRulerFeedback feedback;
    TRuler ruler(false, feedback);
    ruler.Update(TakeRulerSnapshot(doc, form.View(), form.TextArea()));
    TRecordingCanvas painted;
    ruler.Paint(painted, 1000, kRulerSize);
    int64_t repaints = 0;
    for (auto _ : state) {
      repaints += ruler.Update(TakeRulerSnapshot(doc, form.View(), form.TextArea())) ? 1 : 0;
      benchmark::ClobberMemory();
    }
    if (repaints != 0) state.SkipWithError("an unchanged snapshot asked for a repaint");
  }
}
BENCHMARK(BM_RulerRefreshUnchanged)->Arg(50)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace
