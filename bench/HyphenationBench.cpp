// Laying out a 400-page English document with automatic hyphenation on and off: hyphenation
// (the module's patterns, exception words and the user's words) may make the layout at most half
// as slow again. Arg 1 hyphenates, arg 0 does not; compare the two medians.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchServices.h"
#include "document/CharFormat.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "document/Services.h"
#include "language/LanguageServices.h"

namespace {

const char kEnglish[] =
    "Representatives of international organisations discussed the extraordinary responsibilities of "
    "governments, universities and environmental communities, considering characteristic misunderstandings "
    "about communication, mathematics and constitutional development in the twentieth century. ";

void BuildEnglishPages(TDoc& doc, int32_t pages) {
  for (int32_t page = 0; page < pages; ++page)
    for (int32_t i = 0; i < 4; ++i) {
      TPar* par = doc.AppendPar(stMain, DefaultParFormat);
      par->AppendRecord(csLanguage, 1033);
      std::string text;
      for (int32_t k = 0; k < 3; ++k) text += kEnglish;
      par->AppendText(text);
      par->AppendRecord(rcSpecialChar, ccParMark);
    }
}

void BM_LayoutWithAutomaticHyphenation(benchmark::State& state) {
  EnsureServices();
  static TLanguageServices* language = new TLanguageServices;  // kept for the whole run
  (void)language;
  TDoc doc(true);
  BuildEnglishPages(doc, 400);
  doc.AutoHyphenation = static_cast<uint8_t>(state.range(0));
  // The language's patterns are read from the module once a run, at their first use: not a
  // layout's cost (and not in an instruction count of one layout).
  if (doc.AutoHyphenation) Hyphenation().HasHyphenationData(1033);
  int32_t pages = 0;
  for (auto _ : state) {
    doc.ReformatAllParagraphs();
    doc.Paginate(0, TDoc::kPaginateAll);
    pages = doc.PageCount();
  }
  state.counters["pages"] = pages;
}
BENCHMARK(BM_LayoutWithAutomaticHyphenation)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
