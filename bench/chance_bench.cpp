#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench_support.h"
#include "figures/backtest.h"
#include "figures/match_chance.h"
#include "figures/ticket_checks.h"
#include "history/draw_history.h"

namespace varnel {
namespace {

// The least any backtest or check costs: one pass over the drawings, matching one set of five
// against each.
int MatchOneSetEverywhere(const DrawHistory& history) {
  int matches = 0;
  for (const Draw& draw : history.ArchiveView()) {
    for (int n : {3, 11, 19, 27, 35})
      matches += draw.Contains(n) ? 1 : 0;
  }
  return matches;
}

// A backtest over every drawing of the largest history from the 130th.
void BM_Backtest(benchmark::State& state) {
  const DrawHistory history = bench::HistoryOf(DrawHistory::kMaxDraws);
  const auto strategy = static_cast<BacktestStrategy>(state.range(0));
  bench::VersusBaseline(
      state,
      [&] {
        benchmark::DoNotOptimize(
            RunBacktest(history, strategy, kDefaultBacktestLookback, kDefaultBacktestLookback));
      },
      [&] { benchmark::DoNotOptimize(MatchOneSetEverywhere(history)); });
  state.SetLabel(std::string(BacktestStrategyName(strategy)));
}
BENCHMARK(BM_Backtest)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same with each drawing's window counted afresh, as the running counts spare.
void BM_BacktestRecountingEachWindow(benchmark::State& state) {
  const DrawHistory history = bench::HistoryOf(DrawHistory::kMaxDraws);
  bench::VersusBaseline(
      state,
      [&] {
        int sum = 0;
        for (int index = kDefaultBacktestLookback; index < history.drawCount(); ++index)
          sum += BacktestPick(history, BacktestStrategy::kHot, kDefaultBacktestLookback, index)[0];
        benchmark::DoNotOptimize(sum);
      },
      [&] { benchmark::DoNotOptimize(MatchOneSetEverywhere(history)); });
}
BENCHMARK(BM_BacktestRecountingEachWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

// What `backtest --summary` works out: the plays, then the p-value of their total.
void BM_BacktestSummary(benchmark::State& state) {
  const DrawHistory history = bench::HistoryOf(DrawHistory::kMaxDraws);
  bench::VersusBaseline(
      state,
      [&] {
        const auto plays = RunBacktest(history, BacktestStrategy::kOverdue,
                                       kDefaultBacktestLookback, kDefaultBacktestLookback);
        benchmark::DoNotOptimize(SummarizeBacktest(plays));
      },
      [&] { benchmark::DoNotOptimize(MatchOneSetEverywhere(history)); });
}
BENCHMARK(BM_BacktestSummary)->UseManualTime()->Unit(benchmark::kMillisecond);

// 1,000 sets over the largest history, from anywhere in it, for any length, some added late:
// as many drawing counts to ask p-values of as sets, short ones among them.
std::vector<PlayedSet> ThousandSets() {
  std::vector<PlayedSet> sets;
  std::uint32_t r = 12345;
  auto next = [&](int n) {
    r = r * 1664525u + 1013904223u;
    return static_cast<int>((static_cast<std::uint64_t>(r) * static_cast<unsigned>(n)) >> 32);
  };
  for (int i = 0; i < 1000; ++i) {
    PlayedSet set;
    set.id = i + 1;
    set.numbers = {1 + i % 7, 8 + i % 5, 15 + i % 9, 25 + i % 3, 30 + i % 10};
    set.from = next(DrawHistory::kMaxDraws);
    if (i % 3 != 0)
      set.draws = 1 + next(DrawHistory::kMaxDraws - set.from);
    set.knownBefore = set.from + (i % 4 == 0 ? next(200) : 0);
    sets.push_back(set);
  }
  return sets;
}

void BM_SummarizeThousandPlayedSets(benchmark::State& state) {
  const DrawHistory history = bench::HistoryOf(DrawHistory::kMaxDraws);
  const std::vector<PlayedSet> sets = ThousandSets();
  bench::VersusBaseline(
      state, [&] { benchmark::DoNotOptimize(SummarizePlayedSets(sets, history)); },
      [&] { benchmark::DoNotOptimize(MatchOneSetEverywhere(history)); });
}
BENCHMARK(BM_SummarizeThousandPlayedSets)->UseManualTime()->Unit(benchmark::kMillisecond);

// The p-values alone, for 1,000 drawing counts: spread over 1..32,767, or all of them short
// (up to 7,000 drawings, every one another), which the one sweep answers.
void BM_MatchTails(benchmark::State& state) {
  const int most = static_cast<int>(state.range(0));
  std::vector<MatchTailQuery> queries;
  for (int i = 1; i <= 1000; ++i) {
    const int n = static_cast<int>(static_cast<long>(i) * most / 1000);
    queries.push_back({n, n * 25 / 39 + i % 40});
  }
  bench::VersusBaseline(
      state, [&] { benchmark::DoNotOptimize(MatchTailProbabilities(queries)); },
      [&] { benchmark::DoNotOptimize(MatchTailProbability(most, most * 25 / 39)); });
}
BENCHMARK(BM_MatchTails)
    ->Arg(7000)
    ->Arg(DrawHistory::kMaxDraws)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varnel
