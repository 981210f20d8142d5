// Pagination speed with the real fonts: laying out a whole document, repaginating after an edit
// near its start (which must not depend on the document's length: only the pages from the edit
// and a few after it are rebuilt), balancing a long continuous multi-column section and flowing
// a damaged table.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "BenchServices.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocHost.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/TableRow.h"

namespace {

const char kWords[] =
    "Lines flow into pages: section blocks, columns, story regions and flow boxes hold the lines of "
    "the paragraphs, and tables get a box per cell. ";

TPar* AddPar(TDoc& doc, const std::string& text, const TParFormat& format) {
  TPar* par = doc.AppendPar(stMain, format);
  par->AppendText(text);
  par->AppendRecord(rcSpecialChar, ccParMark);
  return par;
}

// About one page per chapter at the default font and page: a heading kept with its text, four
// paragraphs of five to eight lines and a small table.
void BuildChapters(TDoc& doc, int32_t chapters) {
  TParFormat heading = DefaultParFormat;
  heading[psKeepNext] = 1;
  heading[psSpaceBefore] = 240;
  TParFormat body = DefaultParFormat;
  body[psWidowControl] = 1;
  for (int32_t chapter = 0; chapter < chapters; ++chapter) {
    AddPar(doc, "Chapter " + std::to_string(chapter), heading);
    for (int32_t i = 0; i < 4; ++i) {
      std::string text;
      for (int32_t k = 0; k < 5 + (chapter + i) % 4; ++k) text += kWords;
      AddPar(doc, text, body);
    }
    TTableRow* row = doc.NewTableRow();
    row->CellCount = 3;
    row->PreferredWidth = 5000;
    for (int32_t c = 0; c < 3; ++c) {
      TPar* cell = doc.AppendPar(stMain, TableCellParFormat);
      cell->AppendText("cell " + std::to_string(c));
      cell->AppendRecord(rcCellEnd, 0);
    }
    doc.AppendPar(stMain, TableCellParFormat)->AppendRecord(rcRowEnd, static_cast<int32_t>(row->Handle));
  }
}

void BM_PaginateWholeDocument(benchmark::State& state) {
  EnsureServices();
  TDoc doc(true);
  BuildChapters(doc, static_cast<int32_t>(state.range(0)));
  int32_t pages = 0;
  for (auto _ : state) {
    doc.ReformatAllParagraphs();
    doc.Paginate(0, TDoc::kPaginateAll);
    pages = doc.PageCount();
  }
  state.counters["pages"] = pages;
}
BENCHMARK(BM_PaginateWholeDocument)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

// A word typed into the first paragraph and taken out again: the same few pages are rebuilt
// whether the document has a hundred pages or a thousand.
void BM_RepaginateAfterAnEditNearTheStart(benchmark::State& state) {
  EnsureServices();
  TDoc doc(true);
  BuildChapters(doc, static_cast<int32_t>(state.range(0)));
  doc.Paginate(0, TDoc::kPaginateAll);
  TPar* par = doc.ParAt(2);
  const size_t plain = par->Stream.Size();
  bool longer = false;
  for (auto _ : state) {
    par->DeleteStream(0, par->Stream.Size());
    std::string text;
    for (int32_t k = 0; k < 6; ++k) text += kWords;
    if (longer) text += "and a few more words to make it a line longer than it was before. ";
    par->AppendText(text);
    par->AppendRecord(rcSpecialChar, ccParMark);
    longer = !longer;
    const int32_t from = doc.RelayoutParagraph(par->Index);
    doc.RepaginateFrom(from < 0 ? 0 : from);
  }
  benchmark::DoNotOptimize(plain);
  state.counters["pages_made"] = doc.PageCount();
}
BENCHMARK(BM_RepaginateAfterAnEditNearTheStart)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A continuous three-column section of many short paragraphs: balancing bisects the block's
// height, so its cost grows with the logarithm of the height, not with it.
void BM_BalanceContinuousColumns(benchmark::State& state) {
  EnsureServices();
  TDoc doc(true);
  TPar* first = doc.ParAt(0);
  first->AppendText("Before the columns");
  first->AppendRecord(rcSpecialChar, ccParMark);
  TSection* opening = doc.SectionAt(0);
  first->DeleteStream(first->Stream.Size() - kRecordSize, kRecordSize);
  first->AppendRecord(rcSectionBreak, static_cast<int32_t>(opening->Handle));
  opening->Format.BreakKind = sbContinuous;
  TSection* columns = doc.AddSection(-1, opening);
  columns->Format.ColumnCount = 3;
  columns->Format.Spacing = 360;
  for (int32_t i = 0; i < state.range(0); ++i) AddPar(doc, "item " + std::to_string(i) + " of the list", DefaultParFormat);
  for (auto _ : state) {
    doc.ReformatAllParagraphs();
    doc.Paginate(0, TDoc::kPaginateAll);
  }
  state.counters["pages"] = doc.PageCount();
}
BENCHMARK(BM_BalanceContinuousColumns)->Arg(60)->Arg(600)->Unit(benchmark::kMillisecond);

// A damaged table as readers may leave it: one whole row, then a long run of cell paragraphs
// whose row end is missing, flowed as text. Its cost grows with the run, as for plain text.
void BM_PaginateATableRunWithoutItsRowEnd(benchmark::State& state) {
  EnsureServices();
  TDoc doc(true);
  BuildChapters(doc, 1);
  for (int32_t i = 0; i < state.range(0); ++i) {
    TPar* cell = doc.AppendPar(stMain, TableCellParFormat);
    cell->AppendText("cell " + std::to_string(i));
    cell->AppendRecord(rcCellEnd, 0);
  }
  for (auto _ : state) {
    doc.ReformatAllParagraphs();
    doc.Paginate(0, TDoc::kPaginateAll);
  }
  state.counters["pages"] = doc.PageCount();
}
BENCHMARK(BM_PaginateATableRunWithoutItsRowEnd)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace
