// Laying out a 400-page English document with automatic hyphenation on and off: hyphenation
// (the module's patterns, exception words and the user's words) may make the layout at most half
// as slow again. Arg 1 hyphenates, arg 0 does not; compare the two medians. And what hyphenating
// a word costs the first time, before the language keeps its breaks.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "BenchServices.h"
#include "document/CharFormat.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "document/Services.h"
#include "language/HyphManager.h"
#include "language/LanguageServices.h"
#include "language/WordHyphenation.h"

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

// What a word costs the first time it is hyphenated (a document's first layout meets each of
// its words so; later ones find the language's kept breaks): every eighth word of five letters
// or more of the English hunspell dictionary, through the syllable rule and the module's
// patterns.
void BM_HyphenateEnglishWordsByPatterns(benchmark::State& state) {
  EnsureServices();
  static TLanguageServices* language = new TLanguageServices;  // kept for the whole run
  (void)language;
  const TLangHyphData& english = HyphManager().GetLangHyphData(1033);
  std::vector<std::string> words;
  std::ifstream dictionary("/usr/share/hunspell/en_US.dic");
  std::string line;
  std::getline(dictionary, line);  // the word count
  for (size_t n = 0; std::getline(dictionary, line); ++n) {
    line.resize(std::min(line.size(), line.find('/')));
    if (n % 8 == 0 && line.size() >= 5) words.push_back(line);
  }
  if (!english.HasModuleData || words.empty()) {
    state.SkipWithError("needs the built hyphenation module and /usr/share/hunspell/en_US.dic");
    return;
  }
  for (auto _ : state) {
    size_t letters = 0;
    for (const std::string& word : words) letters += PatternHyphenate(english.Patterns, word, 1033).size();
    benchmark::DoNotOptimize(letters);
  }
  state.counters["words"] = static_cast<double>(words.size());
}
BENCHMARK(BM_HyphenateEnglishWordsByPatterns)->Unit(benchmark::kMillisecond);

}  // namespace
