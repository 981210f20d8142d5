// Writing a long document as a web page: about 500 pages of chapters (headings, formatted runs,
// a bullet list and a table each) into memory, after the document is laid out once.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchServices.h"
#include "core/Memory.h"
#include "document/CharFormat.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "document/TableRow.h"
#include "files/SaveContext.h"
#include "files/SaveDispatcher.h"

namespace {

// Times the conversion of a finished document to HTML in memory, with no file involved.
// AddWebChapters builds the content and one pagination follows, both before the timed loop, so a
// pass covers only setting up the options and services and the call to WriteDocument. Each pass
// writes into a buffer of its own, and the size of the last one is reported beside the page count.
const char kText[] =
    "A web page carries one rule for the most frequent formatting, and every paragraph and run writes "
    "only what differs from it, with the reserved characters <, > & \"quoted\" escaped. ";

void AddWebChapters(TDoc& doc, int32_t chapters) {
  TParFormat heading = DefaultParFormat;
  heading[psSpaceBefore] = 240;
  heading[psAlignment] = 1;
  const TParFormat body = DefaultParFormat;
  for (int32_t chapter = 0; chapter < chapters; ++chapter) {
    TPar* title = doc.AppendPar(stMain, heading);
    title->AppendRecord(csBold, 1);
    title->AppendRecord(csSize, 32);
    title->AppendText("Chapter " + std::to_string(chapter));
    title->AppendRecord(rcSpecialChar, ccParMark);
    for (int32_t i = 0; i < 4; ++i) {
      TPar* par = doc.AppendPar(stMain, body);
      // Paragraphs hold 4 to 7 repeats: chapter 0 gives 4, 5, 6, 7 and chapter 1 gives 5, 6, 7, 4.
      // Lengths vary, yet every chapter has 22.
      for (int32_t k = 0; k < 4 + (chapter + i) % 4; ++k) {
        par->AppendText(kText);
        par->AppendRecord(csItalic, 1);
        par->AppendText("emphasis");
        par->AppendRecord(csItalic, 0);
        par->AppendRecord(rcSpecialChar, ccTab);
        par->AppendText(" after a tab. ");
      }
      par->AppendRecord(rcSpecialChar, ccParMark);
    }
    TTableRow* row = doc.NewTableRow();
    row->CellCount = 3;
    for (int32_t c = 0; c < 3; ++c) {
      // Boundaries are running positions, not widths: 2880, 5760 and 8640 make three equal cells.
      row->Cells[c].RightBoundary = (c + 1) * 2880;
      TPar* cell = doc.AppendPar(stMain, TableCellParFormat);
      cell->AppendText("cell " + std::to_string(c));
      cell->AppendRecord(rcCellEnd, 0);
    }
    // The row's end is a paragraph of its own after the cells, and its record carries the handle
    // that ties them to the row made above.
    doc.AppendPar(stMain, TableCellParFormat)->AppendRecord(rcRowEnd, static_cast<int32_t>(row->Handle));
  }
}

void BM_WriteWebPage(benchmark::State& state) {
  EnsureServices();
  TDoc doc(true);
  AddWebChapters(doc, static_cast<int32_t>(state.range(0)));
  doc.Paginate(0, TDoc::kPaginateAll);
  int64_t bytes = 0;
  for (auto _ : state) {
    // Made anew in each pass, so the buffer's growth is part of the measured time; its size is
    // copied out because it is gone when the pass ends.
    TMemory out;
    TDocSavingOptions options;
    options.ToMemory = 1;
    options.Memory = &out;
    options.Range = MainTextRange(doc);
    options.Flags = sfHtml | sfCopy;
    TSaveServices services;
    if (WriteDocument(doc, options, services) != srSaved) state.SkipWithError("the page was not written");
    bytes = out.Size();
  }
  state.counters["pages"] = doc.PageCount();
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteWebPage)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
