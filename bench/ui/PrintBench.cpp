// Printing a 100-page document to a PDF file at 600 dpi: the whole job (margin check, every page
// painted at the printer's resolution, the file written). The target is under five seconds.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "../BenchServices.h"
#include "../ChapterDocuments.h"
#include "BenchApplication.h"
#include "core/Messages.h"
#include "document/Doc.h"
#include "platform/ui/QtPrintDevice.h"
#include "printing/PrintJob.h"
#include "services/DocumentServices.h"
#include "tests/support/RecordingPrintJobHost.h"

namespace {

namespace fs = std::filesystem;

void BM_PrintHundredPagesToPdf(benchmark::State& state) {
  EnsureApplication();
  EnsureServices();
  TDoc doc(true);
  if (!ReadDocumentFile(doc, ChaptersRtfFile(100))) {
    state.SkipWithError("the document cannot be read");
    return;
  }
  doc.PaginateRest();
  std::vector<int32_t> pages;
  for (int32_t i = 0; i < std::min<int32_t>(doc.PageCount(), 100); ++i) pages.push_back(i);
  const fs::path file = fs::temp_directory_path() / ("quillora-print-bench-" + std::to_string(::getpid()) + ".pdf");
  testsupport::TRecordingPrintJobHost host;
  for (auto _ : state) {
    std::unique_ptr<TQtPrintDevice> device = TQtPrintDevice::ForPdfFile(file, 600);
    TPrintJob job(doc, *device, TPrintJobSettings{}, host);
    if (job.Run(pages) != TPrintOutcome::Printed) state.SkipWithError("the job failed");
  }
  state.counters["pages"] = static_cast<double>(pages.size());
  state.counters["bytes"] = static_cast<double>(fs::exists(file) ? fs::file_size(file) : 0);
  std::error_code error;
  fs::remove(file, error);
}
BENCHMARK(BM_PrintHundredPagesToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
