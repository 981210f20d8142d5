// Opening a large Word 97-2003 file against the RTF of the same document: the generated chapters
// of the layout benchmarks (bench/ChapterDocuments.h), about 4,000 pages, written as RTF and
// written from that RTF as a Word file by the program's own Word writer when the run starts; and,
// where soffice is installed, the same RTF converted to a Word file by LibreOffice (a file of
// another writer's layout: many property pages, one piece per paragraph run). Each Word open
// should take at most twice the RTF open's time, and its peak memory at most 1.5 times the RTF's.
//
// The peak is that of the open alone: a child process (a plain fork) resets its high-water mark
// after giving back the freed heap, opens the file and reports how far its resident size rose
// above where it started, and its CPU time.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchServices.h"
#include "ChapterDocuments.h"
#include "core/Memory.h"
#include "document/Doc.h"
#include "files/DocFormats.h"
#include "files/SaveContext.h"
#include "files/SaveDispatcher.h"
#include "files/SavingOptions.h"

namespace {

// About 1.05 pages a chapter.
constexpr int32_t kChapters = 3810;

struct TFiles {
  std::filesystem::path Rtf;
  std::filesystem::path Word;            // written by our Word writer
  std::filesystem::path LibreOfficeWord;  // empty without soffice
  int32_t Pages = 0;
};

const TFiles& Files() {
  static const TFiles files = [] {
    EnsureServices();
    TFiles made;
    made.Rtf = ChaptersRtfFile(kChapters);
    const std::filesystem::path folder = made.Rtf.parent_path();
    TDoc doc(true);
    if (!LoadBenchFile(made.Rtf, doc)) std::abort();
    doc.Paginate(0, TDoc::kPaginateAll);
    made.Pages = doc.PageCount();
    TSaveServices services;
    services.Situation = ssBatchConversion;
    TMemory memory;
    TDocSavingOptions options;
    options.ToMemory = 1;
    options.Memory = &memory;
    options.Format = kFormatWordBinary;
    options.Range = MainTextRange(doc);
    if (WriteDocument(doc, options, services) != srSaved) std::abort();
    made.Word = folder / "chapters-word-writer.doc";
    std::ofstream(made.Word, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(memory.Data()), memory.Size());
    // LibreOffice's conversion, with a profile of its own.
    const std::string command = "soffice -env:UserInstallation=file://" + (folder / "libreoffice-profile").string() +
                                " --headless --convert-to doc --outdir " + (folder / "converted").string() + " " +
                                made.Rtf.string() + " >/dev/null 2>&1";
    const std::filesystem::path converted = folder / "converted" / made.Rtf.filename().replace_extension(".doc");
    if (std::system(command.c_str()) == 0 && std::filesystem::exists(converted)) made.LibreOfficeWord = converted;
    return made;
  }();
  return files;
}

void Open(benchmark::State& state, const std::filesystem::path& file) {
  if (file.empty()) {
    state.SkipWithError("soffice is not installed or fails: no file to open");
    return;
  }
  for (auto _ : state) {
    TDoc doc(true);
    if (!LoadBenchFile(file, doc)) state.SkipWithError("the file did not open");
    benchmark::DoNotOptimize(doc.ParCount());
  }
  state.counters["pages"] = Files().Pages;
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
}

void BM_OpenLargeWordFile(benchmark::State& state) { Open(state, Files().Word); }
BENCHMARK(BM_OpenLargeWordFile)->Unit(benchmark::kMillisecond);

void BM_OpenLargeWordFileFromLibreOffice(benchmark::State& state) { Open(state, Files().LibreOfficeWord); }
BENCHMARK(BM_OpenLargeWordFileFromLibreOffice)->Unit(benchmark::kMillisecond);

void BM_OpenSameDocumentAsRtf(benchmark::State& state) { Open(state, Files().Rtf); }
BENCHMARK(BM_OpenSameDocumentAsRtf)->Unit(benchmark::kMillisecond);

// A "Name:   1234 kB" line of /proc/self/status, in KiB; -1 when missing.
long StatusKibibytes(const char* name) {
  long value = -1;
  if (FILE* status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    const size_t length = std::strlen(name);
    while (std::fgets(line, sizeof line, status))
      if (std::strncmp(line, name, length) == 0 && line[length] == ':') value = std::strtol(line + length + 1, nullptr, 10);
    std::fclose(status);
  }
  return value;
}

struct TOpenCost {
  double PeakMebibytes = -1;  // rise of the resident size over the open
  double CpuSeconds = 0;
};

// Opens the file in a forked child; the child writes its peak rise to a pipe.
TOpenCost OpenInChild(const std::filesystem::path& file) {
  TOpenCost cost;
  int channel[2];
  if (pipe(channel) != 0) return cost;
  malloc_trim(0);
  const pid_t pid = fork();
  if (pid < 0) return cost;
  if (pid == 0) {
    close(channel[0]);
    // Resets the high-water mark to the present resident size.
    if (FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
      std::fputs("5", clear);
      std::fclose(clear);
    }
    const long start = StatusKibibytes("VmRSS");
    long rise = -1;
    {
      TDoc doc(true);
      if (LoadBenchFile(file, doc)) rise = StatusKibibytes("VmHWM") - start;
    }
    const ssize_t written = write(channel[1], &rise, sizeof rise);
    _exit(written == sizeof rise && rise >= 0 ? 0 : 1);
  }
  close(channel[1]);
  long rise = -1;
  const ssize_t got = read(channel[0], &rise, sizeof rise);
  close(channel[0]);
  int status = 0;
  struct rusage usage {};
  if (wait4(pid, &status, 0, &usage) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || got != sizeof rise)
    return cost;
  cost.PeakMebibytes = static_cast<double>(rise) / 1024.0;
  cost.CpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                    static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  return cost;
}

// The peak memory and CPU time of each Word open against those of the RTF open.
void BM_WordOpenAgainstRtfPeak(benchmark::State& state) {
  const TFiles& files = Files();
  for (auto _ : state) {
    const TOpenCost rtf = OpenInChild(files.Rtf);
    const TOpenCost word = OpenInChild(files.Word);
    if (rtf.PeakMebibytes <= 0 || word.PeakMebibytes <= 0) {
      state.SkipWithError("an open failed");
      return;
    }
    state.counters["rtf_MiB"] = rtf.PeakMebibytes;
    state.counters["word_MiB"] = word.PeakMebibytes;
    state.counters["peak_ratio"] = word.PeakMebibytes / rtf.PeakMebibytes;
    state.counters["rtf_cpu_s"] = rtf.CpuSeconds;
    state.counters["word_cpu_s"] = word.CpuSeconds;
    state.counters["cpu_ratio"] = word.CpuSeconds / rtf.CpuSeconds;
    if (files.LibreOfficeWord.empty()) continue;
    const TOpenCost other = OpenInChild(files.LibreOfficeWord);
    if (other.PeakMebibytes <= 0) continue;
    state.counters["lo_word_MiB"] = other.PeakMebibytes;
    state.counters["lo_peak_ratio"] = other.PeakMebibytes / rtf.PeakMebibytes;
    state.counters["lo_word_cpu_s"] = other.CpuSeconds;
    state.counters["lo_cpu_ratio"] = other.CpuSeconds / rtf.CpuSeconds;
  }
  state.counters["pages"] = files.Pages;
}
BENCHMARK(BM_WordOpenAgainstRtfPeak)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
