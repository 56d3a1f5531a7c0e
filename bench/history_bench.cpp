/*
 * Times four costs of the draw history: rebuilding its recent draws, storing a draw, making date
 * texts and parsing the saved form. Each benchmark prepares its own data before its loop, so none
 * depends on another having run.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "bench_support.h"
#include "history/draw_calendar.h"
#include "history/draw_history.h"
#include "history/history_file.h"

namespace varnel {
namespace {

void BM_BuildRecentDraws(benchmark::State& state) {
  DrawHistory h = DrawHistory::Supplied();
  // The same object is rebuilt on every pass, so passes after the first start from an already
  // built list.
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
    // A full history is replaced by the starting copy, so each timed store finds room; the pause
    // keeps that copying out of the figure.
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
    // Indexes 0 to 526, so one iteration's time covers 527 texts, not one.
    for (int i = 0; i < 527; ++i)
      total += DateText(i).size();
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_DateTextWholeHistory);

// Reading a saved history of the given size, beside one pass over its bytes (counting its lines):
// the least any reading of the file costs.
void BM_ParseHistoryFile(benchmark::State& state) {
  // Formatted once, outside the timing; both sides then read the same bytes.
  const std::string text = FormatHistoryFile(bench::HistoryOf(static_cast<int>(state.range(0))));
  bench::VersusBaseline(
      state,
      [&] {
        std::optional<DrawHistory> history = ParseHistoryFile(text);
        if (!history)
          state.SkipWithError("the history was refused");
        benchmark::DoNotOptimize(history);
      },
      [&] { benchmark::DoNotOptimize(std::count(text.begin(), text.end(), '\n')); });
}
BENCHMARK(BM_ParseHistoryFile)
    ->Arg(527)
    ->Arg(DrawHistory::kMaxDraws)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace varnel
