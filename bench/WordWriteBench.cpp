// Writing and reading Word 97-2003 files against RTF: a generated document of about 500 pages
// (styles, a two-level list, a table every third chapter and a picture every fifth) written as a
// Word file and as RTF into memory, and both read back from files. Each should stay under half a
// second and within twice the RTF writer's or reader's time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchServices.h"
#include "core/DataLocations.h"
#include "core/Memory.h"
#include "document/Doc.h"
#include "files/DocFormats.h"
#include "files/DocLoadTarget.h"
#include "files/DocOpening.h"
#include "files/SaveContext.h"
#include "files/SaveDispatcher.h"
#include "files/SavingOptions.h"

namespace {

// Gives 270 chapters with a table (every third, from 0) and 162 with a picture (every fifth, from
// 0); at about 500 pages a chapter takes near 0.6 of a page.
constexpr int kChapters = 810;

// Goes into the RTF as it stands, so it must hold no backslash or brace; the space at the end
// parts the repeated runs.
const char kWords[] =
    "Streams are built in memory, runs go into formatted disk pages and the compound file is laid "
    "out once at the end. ";

// The picture as two hex digits a byte, the form a \pict group takes its data in. A file that does
// not open gives an empty string, not an error.
std::string PictureHex() {
  std::ifstream in(QUILLORA_SOURCE_DIR "/tests/data/doc/tiny.png", std::ios::binary);
  std::string hex;
  char byte = 0;
  while (in.get(byte)) {
    // Two digits and the terminating null.
    char two[3];
    // Without the cast a signed char of 0x89, the first byte of a PNG, would print as ffffff89 and
    // be cut to "ff".
    std::snprintf(two, sizeof two, "%02x", static_cast<unsigned char>(byte));
    hex += two;
  }
  return hex;
}

std::string DocumentRtf(int chapters) {
  const std::string picture = PictureHex();
  // The tables come before the text that refers to them: \ls1 in a list item finds the override,
  // which leads to the list with \listid1. The group opened here is closed by the last line of the
  // function.
  std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}"
      "{\\colortbl;\\red31\\green78\\blue121;}"
      "{\\stylesheet{\\s0 Normal;}{\\s1\\sbasedon0\\snext2\\keepn\\sb240\\b\\fs32 Heading 1;}"
      "{\\s2\\sbasedon0\\qj\\tx1440 Body Text;}{\\s3\\sbasedon0\\li720 List Paragraph;}}"
      "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\leveljc0\\levelstartat1{\\leveltext\\'02\\'00.;}"
      "{\\levelnumbers\\'01;}\\fi-360\\li720}{\\listlevel\\levelnfc4\\leveljc0\\levelstartat1{\\leveltext\\'02\\'01);}"
      "{\\levelnumbers\\'01;}\\fi-360\\li1440}\\listid1}}"
      "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}\n";
  for (int chapter = 0; chapter < chapters; ++chapter) {
    rtf += "\\pard\\plain\\s1\\keepn\\sb240\\b\\fs32 Chapter " + std::to_string(chapter) + "\\par\n";
    for (int i = 0; i < 3; ++i) {
      rtf += "\\pard\\plain\\s2\\qj\\tx1440 ";
      // Four to six runs, plain, bold and coloured italic in turn: chapter 1, paragraph 1 gets 4 +
      // 2 = 6, two of each kind.
      for (int k = 0; k < 4 + (chapter + i) % 3; ++k)
        rtf += k % 3 == 1 ? std::string("{\\b ") + kWords + "}" : k % 3 == 2 ? std::string("{\\i\\cf1 ") + kWords + "}" : kWords;
      // The space after \pichgoal1080 ends the control word; without it leading decimal digits of
      // the picture would be read as part of the number.
      if (i == 1 && chapter % 5 == 0)
        rtf += "{\\pict\\pngblip\\picw4\\pich3\\picwgoal1440\\pichgoal1080 " + picture + "}";
      rtf += "\\par\n";
    }
    // Levels 0, 1, 0 with indents 720, 1440, 720, the same as those of the list table's two
    // levels.
    for (int i = 0; i < 3; ++i)
      rtf += "\\pard\\plain\\s3\\ls1\\ilvl" + std::to_string(i % 2) + "\\fi-360\\li" + std::to_string(720 * (1 + i % 2)) +
             " List item " + std::to_string(i) + "\\par\n";
    if (chapter % 3 == 0)
      for (int row = 0; row < 4; ++row) {
        // Each row carries its own definition; \cellx gives right edges, so the three cells are
        // 3000 twips wide each. The \pard of the next paragraph after the table ends \intbl.
        rtf += "\\trowd\\trgaph108\\clbrdrt\\brdrs\\brdrw10\\cellx3000\\clbrdrt\\brdrs\\brdrw10\\cellx6000"
               "\\clbrdrt\\brdrs\\brdrw10\\cellx9000\\pard\\plain\\intbl ";
        for (int cell = 0; cell < 3; ++cell) rtf += "Cell " + std::to_string(row) + "." + std::to_string(cell) + "\\cell ";
        rtf += "\\row\n";
      }
  }
  return rtf + "\\pard\\plain The end.\\par}\n";
}

// Saves through the program's dispatcher into the caller's memory, so no disk write is part of the
// time. Any result other than srSaved counts as failure.
bool WriteTo(TDoc& doc, int32_t format, TMemory& memory) {
  TSaveServices services;
  services.Situation = ssBatchConversion;
  TDocSavingOptions options;
  options.ToMemory = 1;
  options.Memory = &memory;
  options.Format = format;
  options.Range = MainTextRange(doc);
  return WriteDocument(doc, options, services) == srSaved;
}

struct TBenchDocument {
  TDoc Doc{true};
  std::filesystem::path Word;
  std::filesystem::path Rtf;
  int32_t Pages = 0;
};

// Built on the first call and shared by all four benchmarks; it is never deleted, so the
// document's destructor does not run at exit. A failed step aborts the run, since every benchmark
// here needs the result.
TBenchDocument& Document() {
  static TBenchDocument* made = [] {
    EnsureServices();
    auto* bench = new TBenchDocument;
    const std::filesystem::path folder = GetTempFolder();
    const std::filesystem::path source = folder / "word-bench-source.rtf";
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(source, std::ios::binary | std::ios::trunc) << DocumentRtf(kChapters);
    if (!LoadBenchFile(source, bench->Doc)) std::abort();
    bench->Doc.Paginate(0, TDoc::kPaginateAll);
    bench->Pages = bench->Doc.PageCount();
    bench->Word = folder / "word-bench.doc";
    bench->Rtf = folder / "word-bench.rtf";
    // Both files are written from the one loaded document, so the two readers are given the same
    // content.
    for (const auto& [format, file] : {std::pair{kFormatWordBinary, bench->Word}, std::pair{kFormatRtf, bench->Rtf}}) {
      TMemory memory;
      if (!WriteTo(bench->Doc, format, memory)) std::abort();
      std::ofstream(file, std::ios::binary | std::ios::trunc)
          .write(reinterpret_cast<const char*>(memory.Data()), memory.Size());
    }
    return bench;
  }();
  return *made;
}

void Write(benchmark::State& state, int32_t format) {
  // Fetched before the loop, which keeps the building of the document out of the time.
  TBenchDocument& bench = Document();
  int64_t bytes = 0;
  for (auto _ : state) {
    // New for each pass, so every write starts with empty memory and pays for its growth.
    TMemory memory;
    if (!WriteTo(bench.Doc, format, memory)) state.SkipWithError("the write failed");
    bytes = memory.Size();
  }
  state.counters["pages"] = bench.Pages;
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_WriteGeneratedDocumentAsWord(benchmark::State& state) { Write(state, kFormatWordBinary); }
BENCHMARK(BM_WriteGeneratedDocumentAsWord)->Unit(benchmark::kMillisecond);

void BM_WriteSameDocumentAsRtf(benchmark::State& state) { Write(state, kFormatRtf); }
BENCHMARK(BM_WriteSameDocumentAsRtf)->Unit(benchmark::kMillisecond);

void Read(benchmark::State& state, const std::filesystem::path& file, int32_t format) {
  // The format serves only this check; the load below is given the path alone.
  if (DocReaderOf(format) == nullptr) {
    state.SkipWithError("no reader of the format is registered");
    return;
  }
  for (auto _ : state) {
    // Made and destroyed inside the loop, so the time includes freeing the document.
    TDoc doc(true);
    if (!LoadBenchFile(file, doc)) state.SkipWithError("the file did not load");
    benchmark::DoNotOptimize(doc.ParCount());
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
}

void BM_ReadWrittenWordFile(benchmark::State& state) { Read(state, Document().Word, kFormatWordBinary); }
BENCHMARK(BM_ReadWrittenWordFile)->Unit(benchmark::kMillisecond);

void BM_ReadSameDocumentAsRtf(benchmark::State& state) { Read(state, Document().Rtf, kFormatRtf); }
BENCHMARK(BM_ReadSameDocumentAsRtf)->Unit(benchmark::kMillisecond);

}  // namespace
