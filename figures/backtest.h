#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "history/draw_history.h"

namespace varnel {

// How a player might pick five numbers from the drawings before the one they play.
enum class BacktestStrategy {
  kHot,      // the five drawn most often
  kCold,     // the five drawn least often
  kOverdue,  // the five longest absent
  kRandom,   // the Random Numbers Generator's set, seeded with the drawing's index
};

// "hot", "cold", "overdue", "random"; empty for anything else.
std::optional<BacktestStrategy> ParseBacktestStrategy(std::string_view name);
std::string_view BacktestStrategyName(BacktestStrategy strategy);

inline constexpr int kDefaultBacktestLookback = 130;

// One drawing played: the five picked (ascending) and how many of them it held.
struct BacktestPlay {
  int index = 0;
  std::array<int, 5> numbers{};
  int matches = 0;
  friend bool operator==(const BacktestPlay&, const BacktestPlay&) = default;
};

// What the strategy picks for drawing `index` from the `lookback` drawings before it alone
// (index - lookback .. index - 1). Ties go to the lower number; a number absent from all of them
// counts as absent `lookback` drawings. Needs lookback <= index <= drawCount.
std::array<int, 5> BacktestPick(const DrawHistory& history, BacktestStrategy strategy, int lookback,
                                int index);

// The strategy played at every drawing from `from` to the newest, each from the `lookback`
// drawings before it: what BacktestPick gives, kept up by running counts as the window slides.
// Needs 1 <= lookback <= from <= drawCount.
std::vector<BacktestPlay> RunBacktest(const DrawHistory& history, BacktestStrategy strategy,
                                      int lookback, int from);

// The plays' record beside the fair game.
struct BacktestSummary {
  int draws = 0;
  int matches = 0;
  double expected = 0;  // 25/39 a drawing
  double pValue = 1;    // P(T >= matches), T the fair game's total over as many drawings
};

BacktestSummary SummarizeBacktest(std::span<const BacktestPlay> plays);

}  // namespace varnel
