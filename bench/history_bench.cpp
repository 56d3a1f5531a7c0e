#include <benchmark/benchmark.h>

#include "history/draw_calendar.h"
#include "history/draw_history.h"

namespace varnel {
namespace {

void BM_BuildRecentDraws(benchmark::State& state) {
  DrawHistory h = DrawHistory::Supplied();
  for (auto _ : state) {
    h.BuildRecentDraws();
    benchmark::DoNotOptimize(h.Recent(1));
  }
}
BENCHMARK(BM_BuildRecentDraws);

void BM_StoreDrawAppend(benchmark::State& state) {
  const DrawHistory base = DrawHistory::Supplied();
  DrawHistory h = base;
  for (auto _ : state) {
    if (h.drawCount() == DrawHistory::kMaxDraws) {
      state.PauseTiming();
      h = base;
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(h.StoreDraw(261, {3, 9, 17, 25, 38}));
  }
}
BENCHMARK(BM_StoreDrawAppend);

void BM_DateTextWholeHistory(benchmark::State& state) {
  for (auto _ : state) {
    std::size_t total = 0;
    for (int i = 0; i < 527; ++i)
      total += DateText(i).size();
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_DateTextWholeHistory);

}  // namespace
}  // namespace varnel
