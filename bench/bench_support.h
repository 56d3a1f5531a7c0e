#pragma once

// What every benchmark suite shares: histories of a given size, and timing a subject beside its
// baseline in the same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "history/draw_history.h"

namespace varnel::bench {

// The supplied history, or one grown to `drawCount` draws.
inline DrawHistory HistoryOf(int drawCount) {
  DrawHistory history = DrawHistory::Supplied();
  for (int i = 0; history.drawCount() < drawCount; ++i) {
    const int a = i % 35 + 1;
    history.StoreDraw(DrawHistory::kNextRow, {a, a + 1, a + 2, a + 3, a + 4});
  }
  return history;
}

// The supplied history grown to `drawCount` draws as a fair game would grow it: five different
// numbers drawn uniformly at every draw (seeded, so every run paints the same). HistoryOf's
// pattern draws some numbers a fifth as often as the rest, so at 32,767 draws its bar charts
// stand at the top of their scale; this one gives the charts a real history's shape.
inline DrawHistory FairHistoryOf(int drawCount) {
  DrawHistory history = DrawHistory::Supplied();
  std::mt19937 generator(20270104);
  std::array<int, kHighestNumber> pool{};
  std::iota(pool.begin(), pool.end(), 1);
  while (history.drawCount() < drawCount) {
    for (int k = 0; k < 5; ++k) {
      std::uniform_int_distribution<int> pick(k, kHighestNumber - 1);
      std::swap(pool[static_cast<std::size_t>(k)], pool[static_cast<std::size_t>(pick(generator))]);
    }
    history.StoreDraw(DrawHistory::kNextRow, {pool[0], pool[1], pool[2], pool[3], pool[4]});
  }
  return history;
}

inline double Median(std::vector<double> v) {
  if (v.empty())
    return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Runs `subject` and `baseline` in turn, once each per iteration, and times each alone, so that
// both see the same machine at the same moment. The iteration time reported is the subject's
// (register with UseManualTime()); the counters give both medians in microseconds and their
// ratio.
template <typename Subject, typename Baseline>
void VersusBaseline(benchmark::State& state, Subject&& subject, Baseline&& baseline) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> subjectNs, baselineNs;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    baseline();
    const auto t1 = Clock::now();
    subject();
    const auto t2 = Clock::now();
    baselineNs.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count());
    subjectNs.push_back(std::chrono::duration<double, std::nano>(t2 - t1).count());
    state.SetIterationTime(subjectNs.back() / 1e9);
  }
  const double s = Median(std::move(subjectNs));
  const double b = Median(std::move(baselineNs));
  state.counters["median_us"] = s / 1000;
  state.counters["baseline_us"] = b / 1000;
  state.counters["ratio"] = b > 0 ? s / b : 0;
}

}  // namespace varnel::bench
