// Word completion and the overused-words tool on a generated 400-page document: the completions
// of one keystroke with a completion list of 50,000 words (a prefix with at most one completion,
// and one with many, whose context scan keeps to its 50 ms), and the frequency list of the whole
// document.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "TypedDocuments.h"
#include "core/DataLocations.h"
#include "core/Options.h"
#include "core/OverusedWordsData.h"
#include "document/CharFormat.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "editing/WordFrequencies.h"
#include "language/LanguageServices.h"
#include "language/OverusedWords.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"

namespace {

std::vector<std::string> WordList() {
  std::vector<std::string> words;
  std::ifstream list("/usr/share/dict/american-english");
  for (std::string line; std::getline(list, line) && words.size() < 50000;)
    if (line.size() >= 3 && std::all_of(line.begin(), line.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
      words.push_back(line);
  return words;
}

// About 450 words a page, 400 pages, drawn from the word list.
std::unique_ptr<TDoc> MakeDocument(const std::vector<std::string>& words) {
  return MakeEnglishWordsDocument([&](size_t next, int) {
    return words.empty() ? std::string("word") : words[(next * 7919) % std::min<size_t>(words.size(), 3000)];
  });
}

// The spellchecker of American English with the program's own lexicons, its completion list
// filled with the words.
TSpellchecker* Completer(const std::vector<std::string>& words) {
  FreeSpellcheckGlobals();
  InitProgramLocation();
  SetSpellcheckFolders({SystemSpellcheckFolder()});
  TSpellchecker* spellchecker = SpellcheckManager().FindSpellchecker(1033, true);
  if (!spellchecker) return nullptr;
  spellchecker->WaitForZidadUvudLoad();
  spellchecker->ZidadUvudWords.Clear();
  for (size_t i = 0; i < words.size(); ++i) spellchecker->ZidadUvudWords.Items.push_back({words[i], static_cast<int32_t>(i % 7)});
  spellchecker->ZidadUvudWords.Sort();
  return spellchecker;
}

// A prefix (from the middle of the list on) that begins exactly one word, two letters shorter
// than the word, so that the word is long enough to be offered.
std::string SingleCompletionPrefix(std::vector<std::string> words) {
  std::sort(words.begin(), words.end());
  for (size_t i = words.size() / 2; i < words.size(); ++i) {
    if (words[i].size() < 6) continue;
    const std::string prefix = words[i].substr(0, words[i].size() - 2);
    const auto begins = [&](const std::string& word) { return word.compare(0, prefix.size(), prefix) == 0; };
    const auto first = std::lower_bound(words.begin(), words.end(), prefix);
    size_t count = 0;
    for (auto it = first; it != words.end() && begins(*it); ++it) ++count;
    if (count == 1) return prefix;
  }
  return {};
}

// A last paragraph with a prefix typed, the caret after it.
void TypePrefix(TDoc& doc, const std::string& prefix) {
  TPar* par = doc.AppendPar(stMain, DefaultParFormat);
  par->AppendRecord(csLanguage, 1033);
  const std::string text = "and then " + prefix;
  par->AppendText(text);
  par->AppendRecord(rcSpecialChar, ccParMark);
  doc.Edit.Caret = TDocPos{par->Index, static_cast<int32_t>(text.size()), 0, 0};
}

void CompletionsOfAKeystroke(benchmark::State& state) {
  TLanguageServices services;
  const std::vector<std::string> words = WordList();
  std::unique_ptr<TDoc> doc = MakeDocument(words);
  if (!Completer(words)) {
    state.SkipWithError("no American English spellchecker in the program's share folder");
    return;
  }
  // Arg 0: a prefix that exactly one word completes; 1: a prefix with many completions.
  const std::string prefix = state.range(0) == 0 ? SingleCompletionPrefix(words) : std::string("con");
  if (prefix.empty()) {
    state.SkipWithError("no prefix with a single completion in the word list");
    return;
  }
  TypePrefix(*doc, prefix);
  size_t completions = 0;
  for (auto _ : state) {
    SpellcheckManager().ComputeCompletions(*doc, false);
    completions = SpellcheckManager().Completions.size();
    benchmark::DoNotOptimize(completions);
  }
  state.counters["completions"] = static_cast<double>(completions);
  FreeSpellcheckGlobals();
}
BENCHMARK(CompletionsOfAKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void FrequencyListOfTheDocument(benchmark::State& state) {
  const std::vector<std::string> words = WordList();
  TOverusedWordsOptions stored;
  TOverusedWordsStore store(stored);
  store.GetOverusedWordsLangData(1033);
  size_t entries = 0;
  for (auto _ : state) {
    // Counted again each time: the list of a document just opened.
    state.PauseTiming();
    std::unique_ptr<TDoc> fresh = MakeDocument(words);
    state.ResumeTiming();
    if (!CountWordFrequencies(*fresh)) {
      state.SkipWithError("the count was cancelled");
      break;
    }
    entries = BuildFrequencyList(*fresh, store, Options().OverusedWords).size();
    benchmark::DoNotOptimize(entries);
  }
  state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(FrequencyListOfTheDocument)->Unit(benchmark::kMillisecond);

}  // namespace
