// The chance figures over many fair histories drawn here, with a generator of the test's own:
// the statistics' means, the bands' coverage and the p-values' validity are what the fair game
// says they are, within Monte-Carlo error.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "figures/chance_figures.h"
#include "figures/chance_simulation.h"

namespace varnel {
namespace {

constexpr double kAlphas[] = {0.01, 0.05, 0.1};

std::vector<Draw> FairDraws(std::mt19937_64& random, int count) {
  std::vector<Draw> draws(static_cast<std::size_t>(count));
  std::vector<std::uint8_t> deck(kHighestNumber);
  for (int i = 0; i < kHighestNumber; ++i)
    deck[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i + 1);
  for (Draw& draw : draws) {
    std::shuffle(deck.begin(), deck.end(), random);
    std::copy_n(deck.begin(), kNumbersPerDraw, draw.slots.begin());
  }
  return draws;
}

// What a chart kind saw over the fair histories.
struct Tally {
  std::string what;
  int df = 0;  // the statistic's mean under the fair game, where it is known in advance
  int charts = 0;
  double statisticSum = 0;
  double statisticSquares = 0;
  double outside = 0;                                 // rows outside their bands
  double expectedOutside = 0;                         // what the charts said to expect
  std::vector<int> chartBelow = std::vector<int>(3);  // chart p-values at most each alpha
  std::vector<int> rowBelow = std::vector<int>(3);    // row p-values at most each alpha
  int rows = 0;

  void Add(const ChanceChart& chart) {
    ASSERT_TRUE(chart.statistic && chart.pValue) << what;
    ++charts;
    statisticSum += *chart.statistic;
    statisticSquares += *chart.statistic * *chart.statistic;
    outside += chart.outsideBand;
    expectedOutside += chart.expectedOutside;
    for (std::size_t a = 0; a < 3; ++a) {
      chartBelow[a] += *chart.pValue <= kAlphas[a] ? 1 : 0;
      for (const ChanceRow& row : chart.rows)
        rowBelow[a] += row.inFamily && row.pValue <= kAlphas[a] ? 1 : 0;
    }
    for (const ChanceRow& row : chart.rows)
      rows += row.inFamily ? 1 : 0;
  }

  void Check(double mean) const {
    SCOPED_TRACE(what);
    const double n = charts;
    const double m = statisticSum / n;
    const double sd = std::sqrt(std::max(statisticSquares / n - m * m, 0.0));
    EXPECT_NEAR(m, mean, 4 * sd / std::sqrt(n)) << "the statistic's mean";
    // The rows of one chart are not independent, so the allowance is a generous multiple of
    // what independent rows would have.
    EXPECT_NEAR(outside, expectedOutside, 6 * std::sqrt(expectedOutside) + 2)
        << "rows outside their bands";
    for (std::size_t a = 0; a < 3; ++a) {
      const double alpha = kAlphas[a];
      EXPECT_LE(chartBelow[a] / n, alpha + 3 * std::sqrt(alpha * (1 - alpha) / n))
          << "charts with p <= " << alpha;
      // Rows are tested many to a chart: their allowance counts charts, not rows.
      EXPECT_LE(rowBelow[a] / static_cast<double>(rows),
                alpha + 3 * std::sqrt(alpha * (1 - alpha) / n))
          << "rows with p <= " << alpha;
    }
  }
};

TEST(ChanceSimulation, CountChartsOfFairHistoriesAreWhatTheFairGameGives) {
  std::mt19937_64 random(1);
  const FiguresScreen& frequency = *FindFiguresScreen("frequency-analyzer");
  const FiguresScreen& chart = *FindFiguresScreen("frequency-chart");
  const FiguresScreen& conjunction = *FindFiguresScreen("conjunction-analyzer");
  Tally long260{"frequency analyzer, 260 draws (chi-squared)"};
  Tally short30{"frequency analyzer, 30 draws (simulated)"};
  Tally chart12{"frequency chart, 12 draws (simulated)"};
  Tally with130{"conjunction, 130 draws"};
  for (int h = 0; h < 1200; ++h) {
    const DrawHistory history = DrawHistory::FromArchive(FairDraws(random, 260)).value();
    long260.Add(ComputeChanceChart(frequency, history, {1, 1, {}}));
    short30.Add(ComputeChanceChart(frequency, history, {4, 1, {}}));
    chart12.Add(ComputeChanceChart(chart, history, {1, 1, 11}));
    const ChanceChart with = ComputeChanceChart(conjunction, history, {2, 1 + h % 39, {}});
    if (with.statistic)
      with130.Add(with);
  }
  // (38/34) X^2 has mean 38 exactly under the fair game, (37/34) X^2 over the 38 others 37.
  long260.Check(38);
  short30.Check(38);
  chart12.Check(38);
  with130.Check(37);
}

TEST(ChanceSimulation, OverdueChartsOfFairHistoriesAreWhatTheFairGameGives) {
  std::mt19937_64 random(2);
  const FiguresScreen& overdue = *FindFiguresScreen("overdue-chart");
  Tally tally{"overdue chart"};
  double absences = 0;
  double absenceSquares = 0;
  int count = 0;
  for (int h = 0; h < 1500; ++h) {
    const DrawHistory history = DrawHistory::FromArchive(FairDraws(random, 260)).value();
    const ChanceChart c = ComputeChanceChart(overdue, history, {});
    tally.Add(c);
    for (const ChanceRow& row : c.rows) {
      absences += row.observed;
      absenceSquares += row.observed * row.observed;
      ++count;
    }
  }
  // The longest absence's mean is the simulation's own.
  const auto longest = SimulatedLongestAbsences(260);
  double mean = 0;
  for (int v : *longest)
    mean += v;
  tally.Check(mean / static_cast<double>(longest->size()));
  // A number's absence has mean 34/5; the rows of a chart are correlated, so the allowance
  // counts charts.
  const double m = absences / count;
  const double sd = std::sqrt(absenceSquares / count - m * m);
  EXPECT_NEAR(m, 34.0 / 5, 4 * sd / std::sqrt(1500.0));
}

TEST(ChanceSimulation, SkipTablesOfFairHistoriesAreWhatTheFairGameGives) {
  std::mt19937_64 random(3);
  const FiguresScreen& skipping = *FindFiguresScreen("skipping-habit");
  struct Window {
    int period;
    int drawCount;
  };
  // A window well inside the history, one that nearly fills it, a short one, and all of it.
  for (const Window w : {Window{1, 400}, Window{1, 265}, Window{5, 300}, Window{6, 260}}) {
    const int window = SkipWindowLength(w.period, w.drawCount);
    Tally tally{"skipping habit, " + std::to_string(window) + " of " + std::to_string(w.drawCount) +
                " draws"};
    std::vector<double> cellSum(kSkipLengths);
    constexpr int kHistories = 1000;
    for (int h = 0; h < kHistories; ++h) {
      const DrawHistory history = DrawHistory::FromArchive(FairDraws(random, w.drawCount)).value();
      const ChanceChart c = ComputeChanceChart(skipping, history, {w.period, 1 + h % 39, {}});
      tally.Add(c);
      for (std::size_t g = 0; g < kSkipLengths; ++g)
        cellSum[g] += c.rows[g].observed;
    }
    const auto null = SimulatedSkipTables(window, w.drawCount);
    double mean = 0;
    for (double s : null->statistic)
      mean += s;
    tally.Check(mean / static_cast<double>(null->statistic.size()));
    // Each cell's mean count is the simulated tables' mean: checked where counts are common.
    for (std::size_t g : {0, 1, 3, 8}) {
      const double expected = null->mean[g];
      EXPECT_NEAR(cellSum[g] / kHistories, expected, 5 * std::sqrt(expected / kHistories) + 1e-3)
          << tally.what << ", skips of " << g;
    }
  }
}

}  // namespace
}  // namespace varnel
