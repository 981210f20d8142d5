// Appending one byte or one 8-byte record at a time must stay cheap: readers and writers build
// large streams that way. And the memory a laid-out document holds per page.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

#include "BenchServices.h"
#include "ChapterDocuments.h"
#include "core/Memory.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/FormatTable.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/TableRow.h"
#include "document/layout/Boxes.h"
#include "services/DocumentServices.h"

static void BM_AppendBytes(benchmark::State& state) {
  for (auto _ : state) {
    TMemory m;
    for (int i = 0; i < state.range(0); ++i) m.AppendByte(static_cast<uint8_t>(i));
    benchmark::DoNotOptimize(m.Data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AppendBytes)->Arg(1 << 20);

static void BM_AppendRecords(benchmark::State& state) {
  const uint8_t record[8] = {0, 24, 0, 0x41, 0, 0, 0, 1};
  for (auto _ : state) {
    TMemory m;
    for (int i = 0; i < state.range(0); ++i) m.Append(record, 8);
    benchmark::DoNotOptimize(m.Data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AppendRecords)->Arg(1 << 17);

// ---- memory of a laid-out document
//
// A generated document (bench/ChapterDocuments.h) read from its RTF file and paginated: the heap
// it holds per page, and how much of it lines, boxes, table rows, formats and paragraph streams
// take (each counted from the sizes of its records and the capacity of their buffers; "other"
// is the rest of the heap the document holds). Then the peak memory of a whole process that
// reads and paginates the document, beside LibreOffice's headless conversion of the same file
// when soffice is installed.

namespace {

size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

struct TBytesByKind {
  size_t Lines = 0;
  size_t Boxes = 0;
  size_t TableRows = 0;
  size_t Formats = 0;
  size_t Streams = 0;
};

// The record of what only some lines hold (two note references and three owning pointers) in
// the table that keeps them by line: a hash node (its link, the key and the record) with its
// allocation header, and a bucket slot.
constexpr size_t kLineRareBytes = (1 + 1 + 5 + 1) * sizeof(void*) + sizeof(void*);

size_t LineListBytes(const TPar& par) {
  size_t bytes = 0;
  // The list itself is a member of the paragraph (counted with it); a list of more than one
  // line has a heap block.
  bytes += par.Lines.HeapBytes();
  for (const TLine* line : par.Lines) {
    bytes += sizeof(TLine);
    if (line->LastFootnoteRef() || line->LastEndnoteRef() || line->ScreenWidths() || line->TabCodes() ||
        line->KeptPositions())
      bytes += kLineRareBytes;
    if (const std::vector<int32_t>* kept = line->KeptPositions())
      bytes += sizeof(std::vector<int32_t>) + kept->capacity() * sizeof(int32_t);
    for (const TLineScreenWidths* screen = line->ScreenWidths(); screen; screen = screen->Next.get())
      bytes += sizeof(TLineScreenWidths) + screen->Widths.capacity() * sizeof(int32_t);
    if (line->TabCodes())
      for (int32_t i = 0; i < line->CharCount; ++i) bytes += line->CodeAt(i) == ccTab ? 1 : 0;
  }
  if (par.ListLabel()) bytes += LineListBytes(*par.ListLabel());
  return bytes;
}

size_t StreamBytes(const TPar& par) {
  size_t bytes = sizeof(TPar) + static_cast<size_t>(par.Stream.Capacity());
  // The record of what only some paragraphs hold (counted when one of its members is set).
  if (par.MergeTop() || par.PictureBulletScaleX() != 100 || par.PictureBulletScaleY() != 100 ||
      par.FindLanguageState() || par.ListLabel() || par.BuiltCharCodes() || par.BuiltUnicodeText())
    bytes += sizeof(TParRareState);
  if (par.FindLanguageState()) bytes += sizeof(TParLanguageState);
  if (const TMemory* codes = par.BuiltCharCodes()) bytes += sizeof(TMemory) + static_cast<size_t>(codes->Capacity());
  if (const TMemory* text = par.BuiltUnicodeText()) bytes += sizeof(TMemory) + static_cast<size_t>(text->Capacity());
  return bytes;
}

size_t BoxBytes(const TBox& box) {
  size_t bytes = &box == box.Page ? sizeof(TPage)
                 : box.IsTableBox() ? sizeof(TTableBox)
                 : box.IsCellBox()  ? sizeof(TCellBox)
                 : box.IsColumn()   ? sizeof(TColumnBox)
                 : box.IsSectionBlock() ? sizeof(TSectionBlockBox)
                                    : sizeof(TBox);
  // A single child stands in the list itself; more take a block of slots.
  if (box.Children.capacity() > 1) bytes += box.Children.capacity() * sizeof(void*);
  bytes += box.Lines.HeapBytes();
  for (const auto& child : box.Children) bytes += BoxBytes(*child);
  return bytes;
}

size_t TableRowBytes(const TTableRow& row) { return sizeof(TTableRow) + row.Cells.HeapBytes(); }

TBytesByKind MeasureKinds(TDoc& doc) {
  TBytesByKind kinds;
  for (int32_t i = 0; i < doc.ParCount(); ++i) {
    const TPar& par = *doc.ParAt(i);
    kinds.Lines += LineListBytes(par);
    kinds.Streams += StreamBytes(par);
    if (doc.IsRowEndPar(i))
      if (const TTableRow* row = doc.GetTableRow(i)) kinds.TableRows += TableRowBytes(*row);
  }
  for (int32_t i = 0; i < doc.PageCount(); ++i) kinds.Boxes += BoxBytes(*doc.PageAt(i));
  // Each distinct attribute state is stored once and keyed by its bytes in the index (a string
  // of the record's size and a hash node); each distinct paragraph format once in a hash node.
  kinds.Formats = static_cast<size_t>(doc.FormatTable().Count()) * (3 * sizeof(TCharFormat) + 64);
  std::unordered_set<const TParFormat*> parFormats;
  for (int32_t i = 0; i < doc.ParCount(); ++i) parFormats.insert(&doc.ParAt(i)->Format.Get());
  kinds.Formats += parFormats.size() * (sizeof(TParFormat) + 3 * sizeof(void*));
  return kinds;
}

void BM_MemoryPerPage(benchmark::State& state) {
  EnsureServices();
  const std::filesystem::path file = ChaptersRtfFile(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    const size_t before = HeapInUse();
    TDoc doc(true);
    if (!ReadDocumentFile(doc, file)) {
      state.SkipWithError("the generated document cannot be read");
      return;
    }
    doc.Paginate(0, TDoc::kPaginateAll);
    const double held = static_cast<double>(HeapInUse() - before);
    const TBytesByKind kinds = MeasureKinds(doc);
    const double pages = doc.PageCount();
    state.counters["pages"] = pages;
    state.counters["bytes_per_page"] = held / pages;
    state.counters["lines"] = static_cast<double>(kinds.Lines) / pages;
    state.counters["boxes"] = static_cast<double>(kinds.Boxes) / pages;
    state.counters["table_rows"] = static_cast<double>(kinds.TableRows) / pages;
    state.counters["formats"] = static_cast<double>(kinds.Formats) / pages;
    state.counters["streams"] = static_cast<double>(kinds.Streams) / pages;
    state.counters["other"] = (held - static_cast<double>(kinds.Lines + kinds.Boxes + kinds.TableRows +
                                                           kinds.Formats + kinds.Streams)) / pages;
  }
}
// Arguments: chapters (about 1.05 pages each).
BENCHMARK(BM_MemoryPerPage)->Arg(48)->Arg(476)->Arg(4760)->Iterations(1)->Unit(benchmark::kMillisecond);

// This process's resident size now, in MiB.
double ResidentMebibytes() {
  long pages = 0;
  long resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Runs a program and waits for it: its peak resident size in MiB (its children's included), or
// -1 when it cannot be started or fails. The kernel keeps a process's high-water mark across
// exec, and a child started with vfork (posix_spawn) shares this process's memory until then:
// its peak would be this process's peak whenever that is higher (as after the per-page
// measurement above). So the program is started from a plain fork made after the freed heap was
// given back; floor is this process's resident size at that moment, below which no figure can go.
double PeakMebibytesOf(const std::vector<std::string>& args, double* floor = nullptr, double* cpuSeconds = nullptr) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  malloc_trim(0);
  if (floor) *floor = ResidentMebibytes();
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, 1);
      dup2(null, 2);
    }
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (wait4(pid, &status, 0, &usage) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  if (cpuSeconds)
    *cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                  static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The whole program's peak: layout_dump reads and paginates the file and prints the page count.
// LibreOffice converts the same file to PDF (which lays out every page) with a profile of its
// own, made by a first small conversion so that it is not counted.
void BM_PeakMemoryAgainstLibreOffice(benchmark::State& state) {
  EnsureServices();
  const std::filesystem::path file = ChaptersRtfFile(static_cast<int32_t>(state.range(0)));
  const std::filesystem::path folder = file.parent_path();
  const std::string profile = "-env:UserInstallation=file://" + (folder / "libreoffice-profile").string();
  const auto convert = [&](const std::filesystem::path& input) {
    return PeakMebibytesOf({"soffice", profile, "--headless", "--convert-to", "pdf", "--outdir",
                            (folder / "converted").string(), input.string()});
  };
  for (auto _ : state) {
    double floor = 0;
    const double own = PeakMebibytesOf({QUILLORA_LAYOUT_DUMP, file.string(), "--pages"}, &floor);
    if (own < 0) {
      state.SkipWithError("layout_dump failed");
      return;
    }
    state.counters["quillora_MiB"] = own;
    state.counters["floor_MiB"] = floor;
    if (convert(ChaptersRtfFile(1)) < 0) {
      std::fprintf(stderr, "soffice is not installed or fails: LibreOffice not measured\n");
      continue;
    }
    const double other = convert(file);
    state.counters["libreoffice_MiB"] = other;
    if (other > 0) state.counters["share_of_libreoffice"] = own / other;
  }
}
BENCHMARK(BM_PeakMemoryAgainstLibreOffice)->Arg(4760)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same document as a DOCX written by LibreOffice (converted from the RTF once per run):
// layout_dump reads and paginates each file; the CPU time and peak of the DOCX against those of
// the RTF (targets: 1.5 times at most), and against LibreOffice's peak converting the DOCX to PDF
// (a quarter at most). Skipped without soffice.
void BM_DocxAgainstRtf(benchmark::State& state) {
  EnsureServices();
  const std::filesystem::path rtf = ChaptersRtfFile(static_cast<int32_t>(state.range(0)));
  const std::filesystem::path folder = rtf.parent_path();
  const std::filesystem::path docx = std::filesystem::path(rtf).replace_extension(".docx");
  const std::string profile = "-env:UserInstallation=file://" + (folder / "libreoffice-profile").string();
  if (PeakMebibytesOf({"soffice", profile, "--headless", "--convert-to", "docx", "--outdir", folder.string(),
                       rtf.string()}) < 0 ||
      !std::filesystem::exists(docx)) {
    state.SkipWithError("soffice is not installed or fails: no DOCX to read");
    return;
  }
  for (auto _ : state) {
    double rtfCpu = 0, docxCpu = 0;
    const double rtfPeak = PeakMebibytesOf({QUILLORA_LAYOUT_DUMP, rtf.string(), "--pages"}, nullptr, &rtfCpu);
    const double docxPeak = PeakMebibytesOf({QUILLORA_LAYOUT_DUMP, docx.string(), "--pages"}, nullptr, &docxCpu);
    if (rtfPeak < 0 || docxPeak < 0) {
      state.SkipWithError("layout_dump failed");
      return;
    }
    state.counters["rtf_cpu_s"] = rtfCpu;
    state.counters["docx_cpu_s"] = docxCpu;
    state.counters["cpu_ratio"] = docxCpu / rtfCpu;
    state.counters["rtf_MiB"] = rtfPeak;
    state.counters["docx_MiB"] = docxPeak;
    state.counters["peak_ratio"] = docxPeak / rtfPeak;
    const double other = PeakMebibytesOf({"soffice", profile, "--headless", "--convert-to", "pdf", "--outdir",
                                          (folder / "converted").string(), docx.string()});
    if (other > 0) {
      state.counters["libreoffice_MiB"] = other;
      state.counters["share_of_libreoffice"] = docxPeak / other;
    }
  }
}
BENCHMARK(BM_DocxAgainstRtf)->Arg(4760)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
