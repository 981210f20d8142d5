// Find and replace over a long document (400 chapters of about a page each): Find Next of a word
// that is not there (target under 200 ms), a negated wildcard set before a letter (under 1 s),
// Replace All of a frequent word (under 2 s), and how soon Esc is answered during a search over
// 200 KB of "a" (under 1.1 s).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "BenchServices.h"
#include "ChapterDocuments.h"
#include "dialogs/find/FindMatcher.h"
#include "dialogs/find/FindReplaceModel.h"
#include "dialogs/find/Token.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "tests/support/CancellingFindPump.h"
#include "tests/support/ScriptedFindHost.h"

namespace {

std::unique_ptr<TDoc> LoadChapters() {
  EnsureServices();
  auto doc = std::make_unique<TDoc>(true);
  LoadBenchFile(ChaptersRtfFile(400), *doc);
  return doc;
}

void Find(benchmark::State& state, const char16_t* pattern, bool wildcards) {
  auto doc = LoadChapters();
  TFindPatterns patterns;
  if (!patterns.CompileFind(pattern, wildcards, false)) {
    state.SkipWithError("the pattern does not compile");
    return;
  }
  for (auto _ : state) {
    TPatternMatcher matcher(*doc, patterns, TFindSearch{}, nullptr);
    TFindResult result;
    matcher.FindOccurrence(TDocPos{}, TDocPos{}, result);
    benchmark::DoNotOptimize(result.Found);
  }
  state.counters["paragraphs"] = doc->ParCount();
}

void BM_FindNextAbsentWord(benchmark::State& state) { Find(state, u"zebra", false); }
BENCHMARK(BM_FindNextAbsentWord)->Unit(benchmark::kMillisecond);

void BM_FindNegatedSetBeforeLetter(benchmark::State& state) { Find(state, u"[!^u32-^u65533]x", true); }
BENCHMARK(BM_FindNegatedSetBeforeLetter)->Unit(benchmark::kMillisecond);

void BM_ReplaceAllFrequentWord(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto doc = LoadChapters();
    TScriptedFindHost host;
    host.Doc = doc.get();
    TFindPatterns patterns;
    TFindReplaceModel model(host, patterns);
    model.FindText = u"lines";
    model.ReplaceText = u"rows";
    state.ResumeTiming();
    model.ReplaceAll(false);
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ReplaceAllFrequentWord)->Unit(benchmark::kMillisecond)->Iterations(1);

// The time from the Esc press (the pump's deadline, 1.5 s after the start) to the search's end,
// 0 when the search ended before it. "a*b" ends at once: the lazy run of any characters jumps to
// where a "b" could match and there is none. "(a@)@b" backtracks over the 200 KB for far longer,
// so Esc has to end it.
void EscDuringBacktracking(benchmark::State& state, const char16_t* pattern) {
  EnsureServices();
  auto doc = std::make_unique<TDoc>(true);
  doc->InitNew();
  TPar* par = doc->ParAt(0);
  par->AssignStream(nullptr, 0);
  par->AppendText(std::string(200 * 1024, 'a'));
  par->AppendRecord(rcSpecialChar, ccParMark);
  TFindPatterns patterns;
  patterns.CompileFind(pattern, true, false);
  double worst = 0, searched = 0;
  for (auto _ : state) {
    testsupport::TCancellingFindPump pump;
    const auto start = std::chrono::steady_clock::now();
    const auto pressed = start + std::chrono::milliseconds(1500);
    pump.Deadline = pressed;
    TPatternMatcher matcher(*doc, patterns, TFindSearch{}, &pump);
    TFindResult result;
    matcher.FindOccurrence(TDocPos{}, TDocPos{}, result);
    const auto end = std::chrono::steady_clock::now();
    const double answered = std::chrono::duration<double>(end - pressed).count();
    worst = std::max(worst, answered);
    searched = std::max(searched, std::chrono::duration<double>(end - start).count());
  }
  state.counters["esc_answered_s"] = worst;
  state.counters["search_s"] = searched;
}
void BM_EscDuringBacktracking(benchmark::State& state) { EscDuringBacktracking(state, u"a*b"); }
BENCHMARK(BM_EscDuringBacktracking)->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_EscDuringNestedRepetition(benchmark::State& state) { EscDuringBacktracking(state, u"(a@)@b"); }
BENCHMARK(BM_EscDuringNestedRepetition)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
