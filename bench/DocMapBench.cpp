// The document map's refresh in a 400-page document with 2,000 headings: after a keystroke in
// body text the map only checks that its headings stand as they were (target: under 50 µs);
// after a heading's text changes it reads the outline again (target: under 5 ms).
#include <benchmark/benchmark.h>

#include <string>

#include "BenchServices.h"
#include "TypedDocuments.h"
#include "core/Options.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "document/ParFormat.h"
#include "window/DocMap.h"

namespace {

// The widget's measures, fixed: 7 pixels a character, rows of 16.
class TFixedMetricsMapHost final : public IDocMapHost {
public:
  int32_t TextWidth(const WideString& text) override { return 7 * static_cast<int32_t>(text.size()); }
  int32_t TextHeight() override { return 16; }
  int32_t BarSize() override { return 16; }
  void Repaint() override {}
  void SetCursor(TMapCursor) override {}
  void CaptureMouse(bool) override {}
  void SetAutoScroll(bool) override {}
  void ShowValueHint(const WideString&, int32_t, int32_t) override {}
  void HideValueHint() override {}
  void CommandStatesChanged() override {}
  void LeaveHeaderFooter(TDoc&) override {}
  int32_t WheelLines() override { return 3; }
};

const char kSentence[] = "The map follows the caret through a long outline of chapters and sections. ";

// 400 pages (5,000 paragraphs), every second and a half paragraph a heading of level 0 to 2.
void BuildOutline(TDoc& doc) {
  BuildTypingPages(doc, 400, kSentence);
  int32_t headings = 0;
  for (int32_t p = 0; p < doc.StoryCount(stMain) && headings < 2000; p += (p % 5 == 0) ? 2 : 3, ++headings)
    doc.ParAt(p)->Format.Set(psOutlineLevel, headings % 3);
}

// The map refreshed after each letter typed into one paragraph of a 2,000-heading outline.
void RefreshAfterLettersIn(benchmark::State& state, int32_t paragraph, uint8_t letter) {
  EnsureServices();
  Options().View.DocMap_Lvls = 8;
  TDoc doc(false);
  doc.InitNew();
  BuildOutline(doc);
  TFixedMetricsMapHost host;
  TDocMap map(host);
  map.SetSize(200, 600);
  doc.Edit.Caret = TDocPos{paragraph, 3, 0, 0};
  map.Refresh(&doc);
  int32_t at = 0;
  for (auto _ : state) {
    state.PauseTiming();
    doc.ParAt(paragraph)->InsertStream(at++ % 40, &letter, 1);
    state.ResumeTiming();
    map.Refresh(&doc);
  }
  state.counters["headings"] = static_cast<double>(map.Items()->Items.size());
}

// A letter typed into body text (paragraph 2501 is no heading).
void BM_DocMapRefreshAfterBodyKeystroke(benchmark::State& state) { RefreshAfterLettersIn(state, 2501, 'x'); }
BENCHMARK(BM_DocMapRefreshAfterBodyKeystroke)->Unit(benchmark::kMicrosecond);

// A letter typed into a heading (paragraph 2500 is one).
void BM_DocMapRebuildAfterHeadingEdit(benchmark::State& state) { RefreshAfterLettersIn(state, 2500, 'y'); }
BENCHMARK(BM_DocMapRebuildAfterHeadingEdit)->Unit(benchmark::kMillisecond);

}  // namespace
