// Printing a 100-page document to a PDF file at 600 dpi: the whole job (margin check, every page
// painted at the printer's resolution, the file written). The target is under five seconds.
// Two documents: generated chapters (text and small tables), and the first 100 pages of a real
// document from the corpus of files made by other programs (skipped when the corpus is absent).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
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

// The corpus folder: $QUILLORA_CORPUS_DIR, else shared/corpus beside or above the source tree.
fs::path CorpusFolder() {
  if (const char* dir = std::getenv("QUILLORA_CORPUS_DIR"); dir && *dir) return dir;
  for (fs::path dir = fs::path(QUILLORA_SOURCE_DIR); !dir.empty(); dir = dir.parent_path()) {
    if (fs::is_directory(dir / "shared" / "corpus")) return dir / "shared" / "corpus";
    if (dir == dir.parent_path()) break;
  }
  return {};
}

void PrintHundredPages(benchmark::State& state, const fs::path& source) {
  EnsureApplication();
  EnsureServices();
  TDoc doc(true);
  if (!ReadDocumentFile(doc, source)) {
    state.SkipWithError(("cannot read " + source.string()).c_str());
    return;
  }
  doc.PaginateRest();
  if (doc.PageCount() < 100) {
    state.SkipWithError((source.string() + " has fewer than 100 pages").c_str());
    return;
  }
  std::vector<int32_t> pages;
  for (int32_t i = 0; i < 100; ++i) pages.push_back(i);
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

void BM_PrintHundredPagesToPdf(benchmark::State& state) { PrintHundredPages(state, ChaptersRtfFile(100)); }
BENCHMARK(BM_PrintHundredPagesToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

// A 185-page report with headers, footers, tables and pictures, written by a word processor.
void BM_PrintHundredCorpusPagesToPdf(benchmark::State& state) {
  const fs::path corpus = CorpusFolder();
  if (corpus.empty()) {
    state.SkipWithError("no corpus: set QUILLORA_CORPUS_DIR or put shared/corpus above the sources");
    return;
  }
  PrintHundredPages(state, corpus / "docx" / "stress010.docx");
}
BENCHMARK(BM_PrintHundredCorpusPagesToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
