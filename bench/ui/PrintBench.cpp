// Printing to a PDF file at 600 dpi: the whole job (margin check, every page painted at the
// printer's resolution, the file written). The target for 100 pages is under five seconds.
// Documents: generated chapters (text and small tables), the first 100 pages of a real document
// from the corpus of files made by other programs (skipped when the corpus is absent), and the
// whole of the start-up benchmark's generated document of 400 and of 4,000 chapters (a heading and
// five paragraphs each), which should go from the file to the PDF in a tenth of the 12.8 s another
// word processor takes for the 400 chapters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "../BenchServices.h"
#include "../ChapterDocuments.h"
#include "../HeadingDocuments.h"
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

// Prints the first pages of the document (all of them when pageCount is 0). With whole, each
// iteration also reads the file and lays out its pages, as a conversion from the file to a PDF
// does; otherwise the job alone is timed.
void PrintPages(benchmark::State& state, const fs::path& source, int32_t pageCount, bool whole = false) {
  EnsureApplication();
  EnsureServices();
  const auto read = [&](TDoc& doc) {
    if (!ReadDocumentFile(doc, source)) return false;
    doc.PaginateRest();
    return true;
  };
  auto doc = std::make_unique<TDoc>(true);
  if (!read(*doc)) {
    state.SkipWithError(("cannot read " + source.string()).c_str());
    return;
  }
  if (pageCount == 0) pageCount = doc->PageCount();
  if (doc->PageCount() < pageCount) {
    state.SkipWithError((source.string() + " has fewer than " + std::to_string(pageCount) + " pages").c_str());
    return;
  }
  std::vector<int32_t> pages;
  for (int32_t i = 0; i < pageCount; ++i) pages.push_back(i);
  const fs::path file = fs::temp_directory_path() / ("quillora-print-bench-" + std::to_string(::getpid()) + ".pdf");
  testsupport::TRecordingPrintJobHost host;
  for (auto _ : state) {
    if (whole) {
      state.PauseTiming();
      doc = std::make_unique<TDoc>(true);
      state.ResumeTiming();
      if (!read(*doc)) state.SkipWithError("the file did not read");
    }
    std::unique_ptr<TQtPrintDevice> device = TQtPrintDevice::ForPdfFile(file, 600);
    TPrintJob job(*doc, *device, TPrintJobSettings{}, host);
    if (job.Run(pages) != TPrintOutcome::Printed) state.SkipWithError("the job failed");
  }
  state.counters["pages"] = static_cast<double>(pages.size());
  state.counters["bytes"] = static_cast<double>(fs::exists(file) ? fs::file_size(file) : 0);
  std::error_code error;
  // BENCH_PDF_OUT names a file to keep the last PDF in, to compare the output of two builds.
  if (const char* keep = std::getenv("BENCH_PDF_OUT"); keep && *keep && fs::exists(file))
    fs::copy_file(file, keep, fs::copy_options::overwrite_existing, error);
  fs::remove(file, error);
}

void PrintHundredPages(benchmark::State& state, const fs::path& source) { PrintPages(state, source, 100); }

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

// The start-up benchmark's document, every page: arguments the chapters (400 give 343 pages at
// our default page and fonts; the other word processor made 403 of them) and whether the file is
// read and laid out in the timed work too (1), as the other program's conversion does.
void BM_PrintHeadingDocumentToPdf(benchmark::State& state) {
  PrintPages(state, HeadingDocumentFile(GetTempFolder(), static_cast<int32_t>(state.range(0))), 0, state.range(1) != 0);
}
BENCHMARK(BM_PrintHeadingDocumentToPdf)
    ->ArgNames({"chapters", "whole"})
    ->Args({400, 0})
    ->Args({400, 1})
    ->Args({4000, 0})
    ->Args({4000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
