// Appending one byte or one 8-byte record at a time must stay cheap: readers and writers build
// large streams that way.
#include <benchmark/benchmark.h>

#include "core/Memory.h"

static void BM_AppendBytes(benchmark::State& state) {
  for (auto _ : state) {
    TMemory m;
    for (int i = 0; i < state.range(0); ++i) m.AppendByte(static_cast<uint8_t>(i));
    benchmark::DoNotOptimize(m.Data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AppendBytes)->Arg(1 << 20);

static void BM_AppendRecords(benchmark::State& state) {
  const uint8_t record[8] = {0, 24, 0, 0x41, 0, 0, 0, 1};
  for (auto _ : state) {
    TMemory m;
    for (int i = 0; i < state.range(0); ++i) m.Append(record, 8);
    benchmark::DoNotOptimize(m.Data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AppendRecords)->Arg(1 << 17);
