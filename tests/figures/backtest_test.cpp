#include "figures/backtest.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "figures_fixture.h"

namespace varnel {
namespace {

using testing_support::FixtureHistory;

// 262 drawings: 252 of {35..39}, then ten whose counts and absences were worked out by hand.
// Over the eight drawings 252..259 (the window of drawing 260 with a look back of eight):
//   1, 2, 3, 4, 5 are drawn twice; 6..35 once; 36..39 never;
//   1, 2, 3, 4, 6 last at 253 (absent 6 before 260), 7..11 at 254, 5 at 259 (absent 0).
// Over 253..260 (drawing 261's window): 1, 2, 3, 20 twice; 4, 5, 6, 37 and the rest of 7..35
// once; 36, 38, 39 never; 4 and 6 last at 253 (absent 7).
DrawHistory StrategyHistory() {
  return FixtureHistory({Draw{{35, 36, 37, 38, 39}}},
                        {
                            Draw{{1, 2, 3, 4, 5}},       // 252
                            Draw{{1, 2, 3, 4, 6}},       // 253
                            Draw{{7, 8, 9, 10, 11}},     // 254
                            Draw{{12, 13, 14, 15, 16}},  // 255
                            Draw{{17, 18, 19, 20, 21}},  // 256
                            Draw{{22, 23, 24, 25, 26}},  // 257
                            Draw{{27, 28, 29, 30, 31}},  // 258
                            Draw{{32, 33, 34, 35, 5}},   // 259
                            Draw{{1, 2, 3, 37, 20}},     // 260
                            Draw{{4, 6, 36, 38, 39}},    // 261
                        },
                        262);
}

// P(T >= t) over two drawings, from the hand-counted tickets matching 0..5 of 575,757.
double TwoDrawTail(int t) {
  constexpr std::array<std::uint64_t, 6> tickets = {278256, 231880, 59840, 5610, 170, 1};
  std::uint64_t pairs = 0;
  for (std::size_t i = 0; i < 6; ++i) {
    for (std::size_t j = 0; j < 6; ++j) {
      if (static_cast<int>(i + j) >= t)
        pairs += tickets[i] * tickets[j];
    }
  }
  return static_cast<double>(pairs) / (575757.0 * 575757.0);
}

TEST(Backtest, StrategiesPlayTheHandCountedPicks) {
  const DrawHistory history = StrategyHistory();
  struct Case {
    BacktestStrategy strategy;
    std::vector<BacktestPlay> want;
    int matches;
  };
  const Case cases[] = {
      // Five drawn twice; at 261 the ties of one go to 4.
      {BacktestStrategy::kHot, {{260, {1, 2, 3, 4, 5}, 3}, {261, {1, 2, 3, 4, 20}, 1}}, 4},
      // The never drawn, then the lowest drawn once: 6 before 7, and not 1 (drawn twice).
      {BacktestStrategy::kCold, {{260, {6, 36, 37, 38, 39}, 1}, {261, {4, 5, 36, 38, 39}, 4}}, 5},
      // The never drawn count eight, then the longest absent: 1 of the five absent six.
      {BacktestStrategy::kOverdue,
       {{260, {1, 36, 37, 38, 39}, 2}, {261, {4, 6, 36, 38, 39}, 5}},
       7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(BacktestStrategyName(c.strategy));
    const std::vector<BacktestPlay> plays = RunBacktest(history, c.strategy, 8, 260);
    EXPECT_EQ(plays, c.want);
    for (const BacktestPlay& play : c.want)
      EXPECT_EQ(BacktestPick(history, c.strategy, 8, play.index), play.numbers);
    const BacktestSummary s = SummarizeBacktest(plays);
    EXPECT_EQ(s.draws, 2);
    EXPECT_EQ(s.matches, c.matches);
    EXPECT_DOUBLE_EQ(s.expected, 50.0 / 39.0);
    EXPECT_NEAR(s.pValue / TwoDrawTail(c.matches), 1.0, 1e-12);
  }
}

TEST(Backtest, RandomPlaysTheGeneratorSeededWithTheIndex) {
  const DrawHistory history = StrategyHistory();
  // The generator seeded with 14 gives 18, 26, 8, 34, 29; a filler drawing holds none of them.
  const std::vector<BacktestPlay> plays = RunBacktest(history, BacktestStrategy::kRandom, 14, 14);
  ASSERT_EQ(plays.size(), 262u - 14u);
  EXPECT_EQ(plays[0], (BacktestPlay{14, {8, 18, 26, 29, 34}, 0}));
  EXPECT_EQ(BacktestPick(history, BacktestStrategy::kRandom, 3, 14),
            (std::array<int, 5>{8, 18, 26, 29, 34}));
  // It does not look at the drawings: the same index, the same set, whatever the look back.
  const std::vector<BacktestPlay> shorter = RunBacktest(history, BacktestStrategy::kRandom, 1, 14);
  EXPECT_EQ(shorter, plays);
}

// The sliding counts give what a count of each window afresh gives, on the built-in drawings.
TEST(Backtest, SlidingWindowAgreesWithAFreshCountAtEveryDrawing) {
  const DrawHistory history = DrawHistory::Supplied();
  for (BacktestStrategy strategy :
       {BacktestStrategy::kHot, BacktestStrategy::kCold, BacktestStrategy::kOverdue}) {
    for (int lookback : {1, 7, kDefaultBacktestLookback}) {
      SCOPED_TRACE(lookback);
      const std::vector<BacktestPlay> plays =
          RunBacktest(history, strategy, lookback, lookback + 3);
      ASSERT_EQ(plays.size(), static_cast<std::size_t>(history.drawCount() - lookback - 3));
      for (const BacktestPlay& play : plays) {
        ASSERT_EQ(play.numbers, BacktestPick(history, strategy, lookback, play.index))
            << BacktestStrategyName(strategy) << " " << play.index;
        int matches = 0;
        for (int n : play.numbers)
          matches += history.Archive(play.index).Contains(n);
        ASSERT_EQ(play.matches, matches);
      }
    }
  }
}

TEST(Backtest, StrategyNames) {
  for (const char* name : {"hot", "cold", "overdue", "random"}) {
    const auto strategy = ParseBacktestStrategy(name);
    ASSERT_TRUE(strategy) << name;
    EXPECT_EQ(BacktestStrategyName(*strategy), name);
  }
  for (const char* name : {"", "Hot", "warm", "hot "})
    EXPECT_FALSE(ParseBacktestStrategy(name)) << name;
}

}  // namespace
}  // namespace varnel
