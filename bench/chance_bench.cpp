// The chance figures of each screen that has them, at the supplied 527 draws and at the largest
// history, 32,767 draws: the first call for
// a chart's size, which simulates the fair game where the chart needs it, and a later one, which
// finds the simulation kept; each beside the screen's own figures (its CSV) in the same run.

#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "figures/chance_figures.h"
#include "figures/chance_simulation.h"
#include "figures/screen_figures.h"

namespace varnel {
namespace {

struct Case {
  const char* screen;
  FiguresRequest request;
  int drawCount = 527;
};

void Chance(benchmark::State& state, const Case& c, bool cached) {
  const DrawHistory history = bench::HistoryOf(c.drawCount);
  const FiguresScreen& screen = *FindFiguresScreen(c.screen);
  ComputeChanceChart(screen, history, c.request);
  bench::VersusBaseline(
      state,
      [&] {
        if (!cached)
          ForgetChanceSimulations();
        benchmark::DoNotOptimize(ComputeChanceChart(screen, history, c.request));
      },
      [&] { benchmark::DoNotOptimize(FiguresCsv(screen, history, c.request)); });
}

void Register(const char* name, Case c, int firstIterations) {
  benchmark::RegisterBenchmark((std::string("BM_ChanceFirst/") + name).c_str(),
                               [c](benchmark::State& s) { Chance(s, c, false); })
      ->UseManualTime()
      ->Iterations(firstIterations)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark((std::string("BM_ChanceKept/") + name).c_str(),
                               [c](benchmark::State& s) { Chance(s, c, true); })
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
}

const int kRegistered = [] {
  Register("FrequencyAnalyzer260", {"frequency-analyzer", {1, 1, {}}}, 20);
  Register("FrequencyAnalyzer15", {"frequency-analyzer", {5, 1, {}}}, 20);
  Register("ConjunctionAnalyzer260", {"conjunction-analyzer", {1, 1, {}}}, 20);
  Register("ConjunctionAnalyzer15", {"conjunction-analyzer", {5, 1, {}}}, 20);
  Register("OverdueChart", {"overdue-chart", {1, 1, {}}}, 20);
  Register("SkippingHabit260", {"skipping-habit", {1, 1, {}}}, 10);
  Register("SkippingHabit15", {"skipping-habit", {5, 1, {}}}, 10);
  Register("SkippingHabitAll", {"skipping-habit", {6, 1, {}}}, 10);
  Register("FrequencyChartNewest", {"frequency-chart", {1, 1, {}}}, 20);
  Register("FrequencyChart20", {"frequency-chart", {1, 1, 19}}, 20);
  // The largest history: the longest window to simulate, the longest count to weigh.
  Register("SkippingHabitAll32767", {"skipping-habit", {6, 1, {}}, 32767}, 3);
  Register("SkippingHabit260of32767", {"skipping-habit", {1, 1, {}}, 32767}, 10);
  Register("FrequencyChartNewest32767", {"frequency-chart", {1, 1, {}}, 32767}, 20);
  Register("OverdueChart32767", {"overdue-chart", {1, 1, {}}, 32767}, 20);
  return 0;
}();

}  // namespace
}  // namespace varnel
