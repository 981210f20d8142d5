// Typing speed: characters typed one by one through the edit dispatcher into the middle of a
// generated document shown in a window (the fixed test view), then deleted key by key, with the
// post-edit work of every key (the changed lines laid out again, repagination from their page,
// the caret placed). The cost of a key must not grow with the document's length.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchServices.h"
#include "TypedDocuments.h"
#include "document/AutoList.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "editing/EditDispatcher.h"
#include "editing/ListNumbering.h"
#include "editing/Selection.h"
#include "editing/TextEditActions.h"

namespace {

const char kText[] =
    "Every key a person types goes through the dispatcher as one operation, and the post-edit work "
    "lays out only the lines it changed. ";

// Types count characters at the caret, then deletes them with as many backward deletions.
void TypeAndDelete(TDoc& doc, int32_t count) {
  static const char16_t kKeys[] = u"the quick brown fox jumps over a lazy dog ";
  for (int32_t i = 0; i < count; ++i) {
    TTypeTextArgs args;
    args.Text = std::u16string(1, kKeys[i % (sizeof(kKeys) / sizeof(kKeys[0]) - 1)]);
    ExecuteCommand(doc, args);
  }
  for (int32_t i = 0; i < count; ++i) {
    TDeleteRangeArgs args;
    args.End = doc.Edit.Caret;
    args.Start = doc.Edit.Caret;
    if (args.Start.Char == 0) break;
    --args.Start.Char;
    args.Flags = 0x0080;
    ExecuteCommand(doc, args);
  }
}

// Lays the document out, then types and deletes the keys in its middle paragraph, timed.
void TypeInTheMiddle(benchmark::State& state, TDoc& doc, int32_t keys) {
  doc.ReformatAllPars();
  doc.Paginate(0, TDoc::kPaginateAll);
  const int32_t pages = doc.PageCount();
  const int32_t middle = doc.StoryCount(stMain) / 2;
  doc.Edit.Caret = TDocPos{middle, 10, 0, 0};
  doc.Edit.Selection.SetRange(middle, 10, middle, 10);
  // The caret takes the format of the text it stands in, as when the program places it: the
  // typed keys are text of the paragraph's size, not of an unset one.
  UpdateCurrentFormat(doc);
  for (auto _ : state) TypeAndDelete(doc, keys);
  // The document's length before the keys (repagination after a key may leave the pages behind
  // the shown ones to be laid out later).
  state.counters["pages"] = pages;
  state.counters["per_key"] = benchmark::Counter(static_cast<double>(keys) * 2,
                                                 benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_TypeAndDeleteKeys(benchmark::State& state) {
  EnsureServices();
  RegisterTextEditActions();
  const int32_t pages = static_cast<int32_t>(state.range(0));
  const int32_t keys = static_cast<int32_t>(state.range(1));
  TDoc doc(false);
  doc.InitNew();
  BuildTypingPages(doc, pages, kText);
  TypeInTheMiddle(state, doc, keys);
}
BENCHMARK(BM_TypeAndDeleteKeys)
    ->Args({50, 1000})
    ->Args({400, 10000})
    ->Args({5000, 1000})
    ->Args({2000, 300})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The same keys inside a long numbered list: every paragraph is an item of one list, so each key
// changes a list paragraph; its label is renewed, not every label of the document.
void BM_TypeAndDeleteKeysInNumberedList(benchmark::State& state) {
  EnsureServices();
  RegisterTextEditActions();
  const int32_t pages = static_cast<int32_t>(state.range(0));
  const int32_t keys = static_cast<int32_t>(state.range(1));
  TDoc doc(false);
  doc.InitNew();
  BuildTypingPages(doc, pages, kText);
  TAutoList& list = *doc.NewList();
  list.Levels[0].LevelText = std::u16string(1, u'\0') + u".";
  for (int32_t p = 0; p < doc.StoryCount(stMain); ++p) doc.ParAt(p)->Format.Set(psList, static_cast<int32_t>(list.Handle));
  RenumberLists(doc);
  TypeInTheMiddle(state, doc, keys);
}
BENCHMARK(BM_TypeAndDeleteKeysInNumberedList)
    ->Args({50, 1000})
    ->Args({2000, 300})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
