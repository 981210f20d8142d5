// The Overused Words window's frequency list of a 400-page English document, as the program
// builds it: the document's words and phrases counted through the language tools' word index
// (the program's word-list builder and its unwanted words), then filtered, grouped into families
// with the built-in English families and the affix rules, and sorted. The list must build in
// under a second. The words follow a long-tailed distribution over 20,000 dictionary words, as a
// book's vocabulary does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../BenchServices.h"
#include "../TypedDocuments.h"
#include "core/Options.h"
#include "core/OverusedWordsData.h"
#include "editing/WordFrequencies.h"
#include "language/LanguageServices.h"
#include "language/OverusedWords.h"
#include "shell/ui/WordUsageLink.h"

namespace {

// Every other word of the dictionary's lower-case words, so that the vocabulary runs through the
// whole alphabet.
std::vector<std::string> Vocabulary() {
  std::vector<std::string> words;
  std::ifstream list("/usr/share/dict/american-english");
  size_t seen = 0;
  for (std::string line; std::getline(list, line) && words.size() < 20000;)
    if (line.size() >= 2 && std::all_of(line.begin(), line.end(), [](char c) { return c >= 'a' && c <= 'z'; }) &&
        seen++ % 2 == 0)
      words.push_back(line);
  return words;
}

// The n-th word: rank r drawn with a chance about 1/r (a few words very often, most rarely).
std::unique_ptr<TDoc> MakeBook(const std::vector<std::string>& words) {
  return MakeEnglishWordsDocument([&words](size_t n, int) {
    if (words.empty()) return std::string("word");
    uint64_t x = (n + 1) * 0x9E3779B97F4A7C15ull;
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 29;
    const double u = static_cast<double>(x % 1000003) / 1000003.0;
    const auto rank = static_cast<size_t>(std::exp(u * std::log(static_cast<double>(words.size()))));
    return words[std::min(words.size() - 1, rank > 0 ? rank - 1 : 0)];
  });
}

// A digest of the counted list (texts, occurrences and marks in order), to show that a faster
// count gives the same list.
uint64_t CountedListChecksum(TDoc& doc) {
  const TWordFrequencies* list = WordFrequenciesOf(doc);
  if (!list) return 0;
  uint64_t h = 1469598103934665603ull;
  const auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  for (const TWordFrequencyItem& item : list->Items) {
    for (char c : item.Text) mix(static_cast<uint8_t>(c));
    for (const TWordOccurrence& o : item.Occurrences) {
      mix(static_cast<uint64_t>(o.Par));
      mix(static_cast<uint64_t>(o.Start));
      mix(static_cast<uint64_t>(o.End));
      mix(static_cast<uint64_t>(o.Number) | static_cast<uint64_t>(o.Phrase) << 8 | static_cast<uint64_t>(o.Listed) << 16);
    }
    mix(0xFFFF);
  }
  return h & ((1ull << 52) - 1);  // exact in the counter's double
}

void FrequencyListOfABook(benchmark::State& state) {
  EnsureServices();
  TLanguageServices services;
  const std::vector<std::string> words = Vocabulary();
  TOverusedWordsOptions stored;
  TOverusedWordsStore store(stored);
  // The built-in families are read once per run, when the window first asks for them.
  store.GetOverusedWordsLangData(1033);
  TLanguageWordLists lists;
  TStoredWordUsage usage(store);
  RegisterWordListBuilder(&lists);
  RegisterWordUsageData(&usage);
  TOverusedWordsOptions options;  // the defaults: grouped, phrases, unwanted words first
  size_t entries = 0;
  uint64_t checksum = 0;
  for (auto _ : state) {
    // A document just opened: counted from scratch (Arg 1: the count untimed, the list alone).
    state.PauseTiming();
    std::unique_ptr<TDoc> book = MakeBook(words);
    if (state.range(0) == 0) state.ResumeTiming();
    if (!CountWordFrequencies(*book)) {
      state.SkipWithError("the count was cancelled");
      break;
    }
    if (state.range(0) == 1) state.ResumeTiming();
    entries = BuildFrequencyList(*book, store, options).size();
    benchmark::DoNotOptimize(entries);
    state.PauseTiming();
    checksum = CountedListChecksum(*book);
    book.reset();
    state.ResumeTiming();
  }
  RegisterWordListBuilder(nullptr);
  RegisterWordUsageData(nullptr);
  state.counters["entries"] = static_cast<double>(entries);
  state.counters["list_checksum"] = static_cast<double>(checksum);
}
BENCHMARK(FrequencyListOfABook)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
