// Pagination speed with the real fonts: laying out a whole document, repaginating after an edit
// (which must not depend on the document's length nor on where the edit is: only the pages from
// the edit and a few after it are rebuilt), the first edit of a freshly paginated document,
// laying out the rest after an edit, balancing a long continuous multi-column section, flowing a
// damaged table and a table that runs over many pages, hyphenating a very long word.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "BenchServices.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocHost.h"
#include "document/FormatDefaults.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/TableRow.h"
#include "document/layout/Boxes.h"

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

// The paragraph's text made a line longer or back, relaid out and repaginated as after a
// keystroke: the pages from the edit and a few after it are rebuilt, the later ones dropped.
void EditParagraph(TDoc& doc, TPar& par, bool longer) {
  par.DeleteStream(0, par.Stream.Size());
  std::string text;
  for (int32_t k = 0; k < 6; ++k) text += kWords;
  if (longer) text += "and a few more words to make it a line longer than it was before. ";
  par.AppendText(text);
  par.AppendRecord(rcSpecialChar, ccParMark);
  // -1: the lines kept their places, nothing to repaginate.
  doc.RepaginateFrom(doc.RelayoutParagraph(par.Index));
}

// The second body paragraph of the chapter at a percentage of the document (0: the first).
TPar& ParagraphAt(TDoc& doc, int32_t chapters, int64_t percent) {
  const int32_t chapter = static_cast<int32_t>(chapters * percent / 100);
  return *doc.ParAt(1 + chapter * 9 + 2);  // each chapter: heading, 4 paragraphs, 3 cells, row end
}

// A word typed into the first paragraph and taken out again: the same few pages are rebuilt
// whether the document has a hundred pages or a thousand.
void BM_RepaginateAfterAnEditNearTheStart(benchmark::State& state) {
  EnsureServices();
  TDoc doc(true);
  BuildChapters(doc, static_cast<int32_t>(state.range(0)));
  doc.Paginate(0, TDoc::kPaginateAll);
  TPar* par = doc.ParAt(2);
  bool longer = false;
  for (auto _ : state) {
    longer = !longer;
    EditParagraph(doc, *par, longer);
  }
  state.counters["pages_made"] = doc.PageCount();
}
BENCHMARK(BM_RepaginateAfterAnEditNearTheStart)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

constexpr int32_t kLongDocumentChapters = 3800;  // about 4000 pages

// Typing near the start, in the middle and near the end of a document of about 4000 pages
// (argument: where, in percent): after the first keystroke only the pages from the edit on are
// rebuilt at each one, and that must cost the same wherever the edit is.
void BM_RepaginateAfterAnEditIn4000Pages(benchmark::State& state) {
  EnsureServices();
  TDoc doc(true);
  BuildChapters(doc, kLongDocumentChapters);
  doc.Paginate(0, TDoc::kPaginateAll);
  const int32_t pages = doc.PageCount();
  TPar& par = ParagraphAt(doc, kLongDocumentChapters, state.range(0));
  bool longer = false;
  EditParagraph(doc, par, longer);
  for (auto _ : state) {
    longer = !longer;
    EditParagraph(doc, par, longer);
  }
  state.counters["pages"] = pages;
  state.counters["edited_page"] = par.Lines[0]->Box->Page->Index;
}
BENCHMARK(BM_RepaginateAfterAnEditIn4000Pages)->Arg(1)->Arg(50)->Arg(95)->Unit(benchmark::kMicrosecond);

// The first keystroke in a document whose every page is laid out, as after loading it: the
// pages after the edit are dropped, to be laid out again later (argument: where, in percent).
void BM_FirstEditAfterLoading(benchmark::State& state) {
  EnsureServices();
  TDoc doc(true);
  BuildChapters(doc, kLongDocumentChapters);
  TPar& par = ParagraphAt(doc, kLongDocumentChapters, state.range(0));
  bool longer = false;
  for (auto _ : state) {
    state.PauseTiming();
    doc.PaginateRest();
    state.ResumeTiming();
    longer = !longer;
    EditParagraph(doc, par, longer);
  }
}
BENCHMARK(BM_FirstEditAfterLoading)->Arg(1)->Arg(50)->Arg(95)->Iterations(5)->Unit(benchmark::kMicrosecond);

// After an edit in the middle of the long document the pages after it are laid out again, as
// the program does while the user pauses.
void BM_RepaginateTheRestAfterAnEdit(benchmark::State& state) {
  EnsureServices();
  TDoc doc(true);
  BuildChapters(doc, kLongDocumentChapters);
  doc.Paginate(0, TDoc::kPaginateAll);
  TPar& par = ParagraphAt(doc, kLongDocumentChapters, 50);
  bool longer = false;
  int32_t rest = 0;
  for (auto _ : state) {
    state.PauseTiming();
    longer = !longer;
    EditParagraph(doc, par, longer);
    rest = doc.PageCount();
    state.ResumeTiming();
    doc.PaginateRest();
    rest = doc.PageCount() - rest;
  }
  state.counters["pages_laid_out"] = rest;
  state.counters["us_per_page"] =
      benchmark::Counter(rest, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RepaginateTheRestAfterAnEdit)->Iterations(3)->Unit(benchmark::kMillisecond);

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

// One long table of rows that each take about a fifth of a page: a table box per page goes on
// from the box before, so pagination grows with the pages, not with their square.
void BM_PaginateALongTable(benchmark::State& state) {
  EnsureServices();
  TDoc doc(true);
  std::string text;
  for (int32_t k = 0; k < 4; ++k) text += kWords;
  const int32_t rows = static_cast<int32_t>(state.range(0)) * 5;
  for (int32_t r = 0; r < rows; ++r) {
    TTableRow* row = doc.NewTableRow();
    row->CellCount = 2;
    row->Cells[0].RightBoundary = 4320;
    row->Cells[1].RightBoundary = 8640;
    row->HeaderRow = r == 0;
    for (int32_t c = 0; c < 2; ++c) {
      TPar* cell = doc.AppendPar(stMain, TableCellParFormat);
      cell->AppendText(text);
      cell->AppendRecord(rcCellEnd, 0);
    }
    doc.AppendPar(stMain, TableCellParFormat)->AppendRecord(rcRowEnd, static_cast<int32_t>(row->Handle));
  }
  AddPar(doc, "After the table", DefaultParFormat);
  for (auto _ : state) {
    doc.ReformatAllParagraphs();
    doc.Paginate(0, TDoc::kPaginateAll);
  }
  state.counters["pages"] = doc.PageCount();
  state.counters["us_per_page"] = benchmark::Counter(static_cast<double>(doc.PageCount()),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_PaginateALongTable)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);

// One paragraph of one very long word in a document that hyphenates automatically: every line
// ends in a forced break after a hyphenation search, which looks at the word once, not once a
// line, so the cost grows with the word's length and not with its square.
void BM_HyphenateAVeryLongWord(benchmark::State& state) {
  EnsureServices();
  TDoc doc(true);
  doc.AutoHyphenation = 1;
  TPar* par = doc.ParAt(0);
  par->AppendText(std::string(static_cast<size_t>(state.range(0)), 'a'));
  par->AppendRecord(rcSpecialChar, ccParMark);
  for (auto _ : state) {
    doc.ReformatAllParagraphs();
    doc.Paginate(0, TDoc::kPaginateAll);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HyphenateAVeryLongWord)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);

}  // namespace
