/*
 * Plays a way of picking five numbers against past drawings and counts how many picks each drawing
 * held. A Window of running counts and last-drawn indices feeds Pick, which scores the numbers or,
 * for the random strategy, draws a seeded set. BacktestPick fills a window for one drawing, while
 * RunBacktest slides one window along the history. SummarizeBacktest sets the total of matches
 * beside what the fair game gives.
 */
#include "figures/backtest.h"

#include <algorithm>
#include <numeric>

#include "figures/match_chance.h"
#include "history/random_set.h"

namespace varnel {

namespace {

// Stands in the order of BacktestStrategy's values, because both name conversions use the enum's
// number as the index here.
constexpr std::array<std::string_view, 4> kNames = {"hot", "cold", "overdue", "random"};

// What the window of drawings before one says of each number, kept as it slides: how often each
// was drawn in it, and the index of its last drawing so far (-1 before any).
struct Window {
  std::array<int, kHighestNumber + 1> count{};
  std::array<int, kHighestNumber + 1> lastDrawn{};
  Window() { lastDrawn.fill(-1); }

  void Add(const Draw& draw, int index) {
    for (std::uint8_t n : draw.slots) {
      ++count[n];
      lastDrawn[n] = index;
    }
  }
  // Leaves lastDrawn as it is: an index that has slid out of the window is capped by the overdue
  // score in Pick.
  void Remove(const Draw& draw) {
    for (std::uint8_t n : draw.slots)
      --count[n];
  }
};

// The five of the strategy for drawing `index`, the window holding index - lookback .. index - 1.
std::array<int, 5> Pick(BacktestStrategy strategy, const Window& window, int lookback, int index) {
  std::array<int, 5> picked{};
  if (strategy == BacktestStrategy::kRandom) {
    RandomGenerator generator;
    generator.randomSeed = static_cast<std::uint32_t>(index);
    const RandomSet set = DrawRandomSet(generator);
    std::copy(set.begin(), set.end(), picked.begin());
  } else {
    // Each number's score, higher first; equal scores keep the lower number first.
    std::array<int, kHighestNumber + 1> score{};
    for (int n = 1; n <= kHighestNumber; ++n) {
      const auto i = static_cast<std::size_t>(n);
      switch (strategy) {
        case BacktestStrategy::kHot:
          score[i] = window.count[i];
          break;
        case BacktestStrategy::kCold:
          score[i] = -window.count[i];
          break;
        default:
          // With lookback 130 and index 500, a number last drawn at 499 scores 0, at 370 it scores
          // 129, and at 300 or never (-1) it scores 130.
          score[i] = std::min(lookback, index - 1 - window.lastDrawn[i]);
          break;
      }
    }
    std::array<int, kHighestNumber> numbers{};
    std::iota(numbers.begin(), numbers.end(), 1);
    // Only the first five places need sorting. The tie rule leaves no two numbers equal, so the
    // result is fully determined.
    std::partial_sort(numbers.begin(), numbers.begin() + 5, numbers.end(), [&](int a, int b) {
      const int sa = score[static_cast<std::size_t>(a)];
      const int sb = score[static_cast<std::size_t>(b)];
      return sa != sb ? sa > sb : a < b;
    });
    std::copy(numbers.begin(), numbers.begin() + 5, picked.begin());
  }
  std::sort(picked.begin(), picked.end());
  return picked;
}

int Matches(const std::array<int, 5>& picked, const Draw& draw) {
  int matches = 0;
  for (int n : picked)
    matches += draw.Contains(n) ? 1 : 0;
  return matches;
}

}  // namespace

std::optional<BacktestStrategy> ParseBacktestStrategy(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name)
      return static_cast<BacktestStrategy>(i);
  }
  return std::nullopt;
}

std::string_view BacktestStrategyName(BacktestStrategy strategy) {
  return kNames[static_cast<std::size_t>(strategy)];
}

std::array<int, 5> BacktestPick(const DrawHistory& history, BacktestStrategy strategy, int lookback,
                                int index) {
  Window window;
  for (int d = index - lookback; d < index; ++d)
    window.Add(history.Archive(d), d);
  return Pick(strategy, window, lookback, index);
}

std::vector<BacktestPlay> RunBacktest(const DrawHistory& history, BacktestStrategy strategy,
                                      int lookback, int from) {
  std::vector<BacktestPlay> plays;
  plays.reserve(static_cast<std::size_t>(history.drawCount() - from));
  Window window;
  for (int d = from - lookback; d < from; ++d)
    window.Add(history.Archive(d), d);
  for (int index = from; index < history.drawCount(); ++index) {
    const Draw& draw = history.Archive(index);
    BacktestPlay play{index, Pick(strategy, window, lookback, index), 0};
    play.matches = Matches(play.numbers, draw);
    plays.push_back(play);
    // The drawing joins the window only after it was played, so no pick sees its own result. Then
    // the oldest leaves: with lookback 130, drawings 0..129 become 1..130.
    window.Add(draw, index);
    window.Remove(history.Archive(index - lookback));
  }
  return plays;
}

BacktestSummary SummarizeBacktest(std::span<const BacktestPlay> plays) {
  BacktestSummary s;
  s.draws = static_cast<int>(plays.size());
  for (const BacktestPlay& play : plays)
    s.matches += play.matches;
  s.expected = ExpectedMatches(s.draws);
  s.pValue = MatchTailProbability(s.draws, s.matches);
  return s;
}

}  // namespace varnel
