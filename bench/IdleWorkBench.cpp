// The main window's background work when there is nothing to do: an idle pass (with the status
// bar's word count shown) and a tick of the pagination and housekeeping timers on a fully
// paginated document of about 500 pages (every cache valid, nothing modified). Target: under
// 0.5 ms.
#include <benchmark/benchmark.h>

#include "BenchServices.h"
#include "ChapterDocuments.h"
#include "core/Options.h"
#include "document/Doc.h"
#include "files/DocOpening.h"
#include "shell/CommandDispatcher.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/documents/DocPlacement.h"
#include "shell/desktop/IdleWork.h"
#include "tests/support/NoProgramEnvironment.h"
#include "tests/support/RecordingDispatcherHost.h"
#include "tests/support/RecordingIdleHost.h"

namespace {

void BM_IdlePassWithEveryCacheValid(benchmark::State& state) {
  EnsureServices();
  TRecordingDispatcherHost host;
  TRecordingPlacement placement;
  TDocDispatcher documents(host, placement);
  if (!documents.OpenDocumentFile(ChaptersRtfFile(500), 7, 1)) {
    state.SkipWithError("the document did not open");
    return;
  }
  TDoc& doc = *documents.ActiveDoc();
  doc.PaginateRest();
  TCommandDispatcher commands;
  TNoProgramEnvironment environment;
  commands.SetEnvironment(&environment);
  testsupport::TRecordingIdleHost idleHost;
  TIdleWork idle(commands, documents, idleHost);
  // The status bar shows the word count: every paragraph's count is taken before the passes
  // are timed, which then find every count kept and add them up on one pass in ten.
  Options().MainView.StatusBar = true;
  Options().View.SBarPanels |= 1 << 9;
  for (int pass = 0; pass < 1000; ++pass) idle.IdleHandler();
  for (auto _ : state) {
    idle.IdleHandler();
    idle.Timer(mtPagination);
    idle.Timer(mtHousekeeping);
  }
  state.counters["pages"] = doc.PageCount();
  documents.CloseDocument(doc);
}
BENCHMARK(BM_IdlePassWithEveryCacheValid)->Unit(benchmark::kMicrosecond);

}  // namespace
