// The chance figures of each screen that has them, at the supplied 527 draws and at the largest
// history, 32,767 draws: the first call for
// a chart's size, which simulates the fair game where the chart needs it, and a later one, which
// finds the simulation and the chart kept; each beside the screen's own figures (its CSV) in the
// same run. Apart: charts worked out afresh with their simulations kept (more states in turn than
// the charts kept), and the window's look-up that never waits (ChanceChartWithoutWaiting).

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// Charts of `states` states of one screen in turn, each worked out afresh from its kept
// simulation.
void WorkedOut(benchmark::State& state, const char* name, std::vector<FiguresRequest> states) {
  const DrawHistory history = bench::HistoryOf(527);
  const FiguresScreen& screen = *FindFiguresScreen(name);
  for (const FiguresRequest& request : states)
    ComputeChanceChart(screen, history, request);
  std::size_t next = 0;
  bench::VersusBaseline(
      state,
      [&] {
        benchmark::DoNotOptimize(ComputeChanceChart(screen, history, states[next]));
        next = (next + 1) % states.size();
      },
      [&] { benchmark::DoNotOptimize(FiguresCsv(screen, history, states[next])); });
}

void WithoutWaiting(benchmark::State& state, const Case& c) {
  const DrawHistory history = bench::HistoryOf(c.drawCount);
  const FiguresScreen& screen = *FindFiguresScreen(c.screen);
  ComputeChanceChart(screen, history, c.request);
  bench::VersusBaseline(
      state,
      [&] { benchmark::DoNotOptimize(ChanceChartWithoutWaiting(screen, history, c.request)); },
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
  benchmark::RegisterBenchmark((std::string("BM_ChanceWithoutWaiting/") + name).c_str(),
                               [c](benchmark::State& s) { WithoutWaiting(s, c); })
      ->UseManualTime()
      ->Iterations(5000)  // manual time counts the look-up alone, not the screen's figures
      ->Unit(benchmark::kMicrosecond);
}

// Every number of every period from `first` to `last`: more states than the charts kept.
std::vector<FiguresRequest> EveryNumber(int first, int last) {
  std::vector<FiguresRequest> states;
  for (int period = first; period <= last; ++period) {
    for (int n = 1; n <= 39; ++n)
      states.push_back({period, n, {}});
  }
  return states;
}

std::vector<FiguresRequest> Draws(int from, int to) {
  std::vector<FiguresRequest> states;
  for (int d = from; d < to; ++d)
    states.push_back({1, 1, d});
  return states;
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
  const std::pair<const char*, std::vector<FiguresRequest>> workedOut[] = {
      {"ConjunctionAnalyzer", EveryNumber(1, 5)},
      {"SkippingHabit", EveryNumber(1, 6)},
      {"FrequencyChart", Draws(200, 400)},
  };
  for (const auto& entry : workedOut) {
    const char* name = entry.first;
    const std::vector<FiguresRequest>& states = entry.second;
    const char* screen = std::string_view(name).starts_with("Conjunction") ? "conjunction-analyzer"
                         : std::string_view(name).starts_with("Skipping")  ? "skipping-habit"
                                                                           : "frequency-chart";
    benchmark::RegisterBenchmark(
        (std::string("BM_ChanceWorkedOut/") + name).c_str(),
        [screen, states](benchmark::State& s) { WorkedOut(s, screen, states); })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
  }
  return 0;
}();

}  // namespace
}  // namespace varnel
