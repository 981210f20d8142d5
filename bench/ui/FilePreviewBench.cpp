// The file dialogs' preview: showing a selected 500-page RTF document as readable text (mode 1)
// and as whole pages (mode 2). The dialog does this on every selection, so each must stay under
// half a second.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "../BenchServices.h"
#include "BenchApplication.h"
#include "document/Doc.h"
#include "shell/ui/FilePreviewPanel.h"

namespace {

namespace fs = std::filesystem;

// About 500 pages of paragraphs with some bold and italic words, written as two files so that
// every selection loads anew.
const fs::path& PreviewFolder() {
  static const fs::path folder = [] {
    const fs::path made = fs::temp_directory_path() / ("quillora-preview-bench-" + std::to_string(::getpid()));
    fs::create_directories(made);
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Serif;}}\\f0\\fs24 ";
    for (int p = 0; p < 7500; ++p)
      rtf += "The preview shows the selected document as the reader will see it: {\\b bold words}, {\\i slanted "
             "words} and plain text that wraps over several lines of the narrow column. Paragraph " +
             std::to_string(p) + ".\\par ";
    rtf += "}";
    for (const char* name : {"a.rtf", "b.rtf"}) std::ofstream(made / name, std::ios::binary) << rtf;
    // The files go with the run.
    std::atexit([] {
      std::error_code error;
      fs::remove_all(fs::temp_directory_path() / ("quillora-preview-bench-" + std::to_string(::getpid())), error);
    });
    return made;
  }();
  return folder;
}

void ShowFileInMode(benchmark::State& state, int32_t mode) {
  EnsureServices();
  EnsureApplication();
  const fs::path& folder = PreviewFolder();
  TFilePreviewPanel panel(nullptr, mode, false);
  panel.resize(300, 420);
  panel.show();
  QApplication::processEvents();
  int32_t pages = 0;
  bool second = false;
  for (auto _ : state) {
    panel.ShowFile((folder / (second ? "b.rtf" : "a.rtf")).string());
    second = !second;
    if (!panel.Loaded()) {
      state.SkipWithError("the preview did not load");
      break;
    }
    pages = panel.Document()->PageCount();
  }
  state.counters["pages"] = pages;
}

void BM_ShowFileReadable(benchmark::State& state) { ShowFileInMode(state, pmReadable); }
void BM_ShowFilePageLayout(benchmark::State& state) { ShowFileInMode(state, pmPageLayout); }
BENCHMARK(BM_ShowFileReadable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowFilePageLayout)->Unit(benchmark::kMillisecond);

}  // namespace
