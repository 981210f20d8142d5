// Batch conversion of a folder of 200 RTF files the size of the corpus's to plain text, through
// the batch job the Batch Conversion command runs (each file opened, its format detected, saved
// through Save As): the whole folder should take under 10 s, reported per file as well. The files
// are copies of the corpus's RTF files in turn; without the corpus, a generated document of the
// corpus's middle size stands for each.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchServices.h"
#include "core/MessageServices.h"
#include "core/Messages.h"
#include "files/SaveCommands.h"
#include "shell/documents/BatchConversion.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 200;

// Nobody watches the run: no status bar, no password, no dialog.
class TQuietBatchHost final : public IBatchConversionHost {
public:
  void ShowBatchProgress(const std::string&) override {}
  void EndBatchProgress() override {}
  bool AskPasswordForSaving(std::string&) override { return false; }
  void BookWritten(const fs::path&) override {}
};

class TNoSaveDialog final : public ISaveDocDialog {
public:
  bool Run(TSaveDialogRequest&) override { return false; }
};

class TQuietSaveHost final : public TSaveCommandHost {
public:
  bool IsOpenElsewhere(const TDoc&, const fs::path&) override { return false; }
  bool AskPasswordForSaving(std::string&) override { return false; }
  bool BackupDocument(TDoc&, const fs::path&) override { return true; }
  void DiscardSafeCopy(TDoc&) override {}
  bool IsInTemporaryFolder(const fs::path&) override { return false; }
  fs::path DocumentsFolder() override { return fs::temp_directory_path(); }
  fs::path TemplatesFolder() override { return fs::temp_directory_path(); }
  bool EditDocProperties(TDocProperties&) override { return false; }
};

std::string GeneratedRtf() {
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}";
  for (int i = 0; i < 120; ++i)
    rtf += "\\pard Paragraph " + std::to_string(i) +
           " of a document of the corpus's size, {\\b with some bold} and {\\i some italic} words in it.\\par\n";
  return rtf + "}";
}

// The source folder: 200 RTF files, copies of the corpus's in turn or the generated one.
fs::path MakeSourceFolder(const fs::path& folder) {
  fs::create_directories(folder);
  std::vector<fs::path> corpus;
  const char* corpusDir = std::getenv("QUILLORA_CORPUS_DIR");
  const fs::path rtf = fs::path(corpusDir != nullptr ? corpusDir : QUILLORA_SOURCE_DIR "/../shared/corpus") / "rtf";
  std::error_code error;
  for (fs::directory_iterator it(rtf, error), end; !error && it != end; it.increment(error))
    if (it->path().extension() == ".rtf") corpus.push_back(it->path());
  const std::string generated = GeneratedRtf();
  for (int i = 0; i < kFiles; ++i) {
    const fs::path target = folder / ("doc" + std::to_string(i) + ".rtf");
    if (!corpus.empty()) {
      fs::copy_file(corpus[static_cast<size_t>(i) % corpus.size()], target, fs::copy_options::overwrite_existing);
      fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    } else {
      std::ofstream(target, std::ios::binary) << generated;
    }
  }
  return folder;
}

void BM_BatchConvertFolderToText(benchmark::State& state) {
  EnsureServices();
  const fs::path root = fs::temp_directory_path() / ("quillora-batch-bench-" + std::to_string(::getpid()));
  const fs::path in = MakeSourceFolder(root / "In");
  // The format-loss question of plain text answered Yes for good, as after the first file.
  MessageOptions().SetOptionalMsgAnswer(2, static_cast<uint8_t>(kOptionalAnswerStored | mbkYes));
  TQuietBatchHost host;
  TSilentLoadUi ui;
  TNoSaveDialog dialog;
  TQuietSaveHost saveHost;
  TBatchServices services;
  services.Host = &host;
  services.Load.Ui = &ui;
  services.Save.Dialog = &dialog;
  services.Save.Host = &saveHost;
  TBatchRequest request;
  request.SourceFolder = in;
  request.Masks = {"*.rtf"};
  request.TargetName = "TXT";
  int64_t converted = 0;
  for (auto _ : state) {
    request.Destination = root / "Out";
    std::vector<fs::path> files;
    if (!PrepareBatchConversion(request, files).empty()) {
      state.SkipWithError("the folder cannot be converted");
      break;
    }
    const TBatchReport report = RunBatchConversion(request, files, services);
    converted = report.Converted;
    state.PauseTiming();
    fs::remove_all(root / "Out");
    state.ResumeTiming();
  }
  fs::remove_all(root);
  state.counters["files"] = static_cast<double>(converted);
  // Seconds per file: the run's wall-clock time divided by the files.
  state.counters["per_file"] =
      benchmark::Counter(static_cast<double>(kFiles), benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}
BENCHMARK(BM_BatchConvertFolderToText)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
