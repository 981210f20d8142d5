// A document's font table of 70,000 names: the font manager adds an entry for each and finds it
// again, and the RTF reader reads such a table from a file. Each run starts from a fresh font
// manager, as a new process would, so that every name is new to it. Both should take well under a
// second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchServices.h"
#include "core/FontManager.h"
#include "core/DataLocations.h"
#include "document/Doc.h"

namespace {

constexpr int kFontCount = 70000;

std::string FontName(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "Bench Face %05d", i);
  return name;
}

// The global font manager replaced by a fresh one for the life of the object.
class TFreshFontManager {
public:
  TFreshFontManager() : FSaved(FontManager) {
    TFontManager::TOptions options;
    options.FontSystem = &FSaved->FontSystem();
    FManager = std::make_unique<TFontManager>(options);
    FontManager = FManager.get();
  }
  ~TFreshFontManager() { FontManager = FSaved; }
  TFontManager& Manager() { return *FManager; }

private:
  TFontManager* FSaved;
  std::unique_ptr<TFontManager> FManager;
};

void BM_FontTableOf70000Names(benchmark::State& state) {
  EnsureServices();
  std::unique_ptr<TFreshFontManager> fresh;
  for (auto _ : state) {
    state.PauseTiming();
    fresh.reset();
    fresh = std::make_unique<TFreshFontManager>();
    state.ResumeTiming();
    TFontManager& manager = fresh->Manager();
    for (int i = 0; i < kFontCount; ++i) {
      const int32_t index = manager.GetFontIndex(FontName(i), i % 3 == 0 ? 0 : 204, false);
      manager.NoteFaceKind(index, 0x22);
      benchmark::DoNotOptimize(manager.GetCharsetVariant(manager.Font(index).FontNumber, 238));
    }
    benchmark::DoNotOptimize(manager.IndexOfFont(FontName(kFontCount - 1)));
  }
  fresh.reset();
  state.counters["entries"] = kFontCount;
}
BENCHMARK(BM_FontTableOf70000Names)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RtfFontTableOf70000Names(benchmark::State& state) {
  EnsureServices();
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl";
  for (int i = 0; i < kFontCount; ++i)
    rtf += "{\\f" + std::to_string(i) + "\\fswiss\\fcharset" + (i % 2 == 0 ? "0" : "204") + " " + FontName(i) + ";}";
  rtf += "}\\f69999 Text in the last font.\\par}";
  const std::filesystem::path file = std::filesystem::path(GetTempFolder()) / "bench-fonts.rtf";
  if (FILE* out = std::fopen(file.c_str(), "wb")) {
    std::fwrite(rtf.data(), 1, rtf.size(), out);
    std::fclose(out);
  }
  std::unique_ptr<TFreshFontManager> fresh;
  std::unique_ptr<TDoc> doc;
  for (auto _ : state) {
    state.PauseTiming();
    doc.reset();
    fresh.reset();
    fresh = std::make_unique<TFreshFontManager>();
    doc = std::make_unique<TDoc>(true);
    state.ResumeTiming();
    if (!LoadBenchFile(file, *doc)) state.SkipWithError("the font table did not load");
  }
  doc.reset();
  fresh.reset();
  std::filesystem::remove(file);
  state.counters["entries"] = kFontCount;
}
BENCHMARK(BM_RtfFontTableOf70000Names)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
