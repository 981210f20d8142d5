// Saving speed and memory of DOCX against RTF: a generated document (styles, a list, a table
// every few pages, a picture on every page) of about 500 and of about 4,000 pages written as a
// DOCX package and, the same document, as RTF, both to memory through the save dispatcher. The
// DOCX save of the long document should take at most twice the RTF save's time, and its peak
// memory at most one and a half times the RTF save's.
//
// Beside the time each run gives the process's peak resident size while it saved ("peak_mib":
// the document, the output and whatever the writer holds) and how far that peak rose above the
// size before the save ("save_mib": what the writer itself held at its most). The peak is reset
// before each save (Linux: /proc/self/clear_refs); where it cannot be, both counters are absent.
// The documents read stay for the run, so peaks compare when each case runs in a process of its
// own (--benchmark_filter='BM_SaveGeneratedDocx/6800$', then the RTF case).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "BenchServices.h"
#include "core/Memory.h"
#include "document/Doc.h"
#include "files/DocLoadTarget.h"
#include "files/DocOpening.h"
#include "files/SaveContext.h"
#include "files/SaveDispatcher.h"
#include "files/SavingOptions.h"

namespace {

// Chapters for about 500 and about 4,000 pages at the default page and fonts.
constexpr int kChapters = 850;
constexpr int kLongChapters = 6800;

const char kWords[] =
    "Parts become element trees, trees become text and the text goes deflated into the package that "
    "replaces the file. ";

// A one-pixel PNG picture.
const char kPixel[] =
    "89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c4890000000d4944415478da6310503068"
    "0000018500e13d9a31260000000049454e44ae426082";

// A heading, three body paragraphs with bold and italic words, three list items, a picture, and
// every third chapter a table of four rows and three columns.
std::string GeneratedRtf(int chapters) {
  std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}"
      "{\\colortbl;\\red31\\green78\\blue121;}"
      "{\\stylesheet{\\s0\\fs22 Normal;}{\\s1\\sbasedon0\\snext2\\keepn\\sb240\\b\\f1\\fs32 heading 1;}"
      "{\\s2\\sbasedon0\\qj\\tx1440 Body Text;}{\\s3\\sbasedon0\\li720 List Paragraph;}}"
      "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\leveljc0\\levelstartat1{\\leveltext\\'02\\'00.;}"
      "{\\levelnumbers\\'01;}\\fi-360\\li720}{\\listlevel\\levelnfc4\\leveljc0\\levelstartat1{\\leveltext\\'02\\'01);}"
      "{\\levelnumbers\\'01;}\\fi-360\\li1440}\\listid1}}"
      "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}\n";
  for (int chapter = 0; chapter < chapters; ++chapter) {
    rtf += "\\pard\\plain\\s1\\keepn\\sb240\\b\\f1\\fs32 Chapter " + std::to_string(chapter) + "\\par\n";
    for (int i = 0; i < 3; ++i) {
      rtf += "\\pard\\plain\\s2\\qj\\tx1440\\fs22 ";
      for (int k = 0; k < 4 + (chapter + i) % 3; ++k)
        rtf += k % 3 == 1 ? std::string("{\\b ") + kWords + "}" : k % 3 == 2 ? std::string("{\\i\\cf1 ") + kWords + "}" : kWords;
      rtf += "\\par\n";
    }
    for (int i = 0; i < 3; ++i)
      rtf += "\\pard\\plain\\s3\\li720\\fi-360\\ls1\\ilvl" + std::to_string(i % 2) + "\\fs22 List item " +
             std::to_string(i) + "\\par\n";
    rtf += std::string("\\pard\\plain\\fs22 {\\pict\\pngblip\\picw1\\pich1\\picwgoal720\\pichgoal720 ") + kPixel + "}\\par\n";
    if (chapter % 3 == 0)
      for (int row = 0; row < 4; ++row) {
        rtf += "\\trowd\\trgaph108\\cellx3000\\cellx6000\\cellx9000\\pard\\plain\\intbl\\fs22 ";
        for (int cell = 0; cell < 3; ++cell) rtf += "Cell " + std::to_string(row) + "." + std::to_string(cell) + "\\cell ";
        rtf += "\\row\n";
      }
  }
  return rtf + "\\pard\\plain\\fs22 The end.\\par}\n";
}

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM"), or -1.
long StatusKib(const char* field) {
  std::FILE* file = std::fopen("/proc/self/status", "r");
  if (file == nullptr) return -1;
  char line[256];
  long value = -1;
  const size_t length = std::strlen(field);
  while (std::fgets(line, sizeof line, file) != nullptr)
    if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
      value = std::strtol(line + length + 1, nullptr, 10);
      break;
    }
  std::fclose(file);
  return value;
}

// Sets the peak resident size back to the present size; false where that cannot be done.
bool ResetPeak() {
  std::FILE* file = std::fopen("/proc/self/clear_refs", "w");
  if (file == nullptr) return false;
  const bool ok = std::fputs("5", file) >= 0;
  return std::fclose(file) == 0 && ok;
}

// The documents, each read once for the run (they are never freed, as the services are not).
TDoc& Document(int chapters) {
  static std::map<int, TDoc*> documents;
  TDoc*& doc = documents[chapters];
  if (doc == nullptr) {
    EnsureServices();
    auto* made = new TDoc(true);
    const std::string rtf = GeneratedRtf(chapters);
    TDocLoadTarget target(*made);
    TSilentLoadUi ui;
    TLoadServices services;
    services.Ui = &ui;
    TDocOpeningOptions options;
    options.Source = kSourceMemory;
    options.Format = kFormatRtf;
    options.FileName = "/generated.rtf";
    options.Buffer = rtf.data();
    options.BufferSize = static_cast<int32_t>(rtf.size());
    if (!LoadDocument(target, options, services)) std::abort();
    made->Paginate(0, TDoc::kPaginateAll);
    doc = made;
  }
  return *doc;
}

void Save(benchmark::State& state, int32_t format) {
  TDoc& doc = Document(static_cast<int>(state.range(0)));
  int64_t bytes = 0;
  long peak = -1, rise = -1;
  for (auto _ : state) {
    state.PauseTiming();
    const long before = ResetPeak() ? StatusKib("VmRSS") : -1;
    state.ResumeTiming();
    TMemory memory;
    TDocSavingOptions options;
    options.ToMemory = 1;
    options.Memory = &memory;
    options.Flags = sfCopy;
    options.Format = format;
    options.Range = MainTextRange(doc);
    if (WriteDocument(doc, options, TSaveServices{}) != srSaved) state.SkipWithError("the save failed");
    bytes = memory.Size();
    state.PauseTiming();
    const long high = before >= 0 ? StatusKib("VmHWM") : -1;
    if (high >= 0) {
      peak = std::max(peak, high);
      rise = std::max(rise, high - before);
    }
    state.ResumeTiming();
  }
  if (peak >= 0) {
    state.counters["peak_mib"] = static_cast<double>(peak) / 1024.0;
    state.counters["save_mib"] = static_cast<double>(rise) / 1024.0;
  }
  state.counters["pages"] = doc.PageCount();
  state.counters["paragraphs"] = doc.StoryCount(stMain);
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_SaveGeneratedDocx(benchmark::State& state) { Save(state, kFormatDocx); }
BENCHMARK(BM_SaveGeneratedDocx)->Arg(kChapters)->Arg(kLongChapters)->Unit(benchmark::kMillisecond);

void BM_SaveSameDocumentAsRtf(benchmark::State& state) { Save(state, kFormatRtf); }
BENCHMARK(BM_SaveSameDocumentAsRtf)->Arg(kChapters)->Arg(kLongChapters)->Unit(benchmark::kMillisecond);

}  // namespace
