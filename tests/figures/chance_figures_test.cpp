/*
 * Checks the chance charts, which set a screen's counts beside those of a fair 5-of-39 game,
 * against figures worked out separately. Small helpers recount the draws and rebuild p-values,
 * bands and Holm adjustments from the reference functions, and the tests compare the rows and then
 * the chart's totals. Where the program simulates, the tests reread its tables or run a simulation
 * of their own. The tests after the second namespace opening cover the kept charts and the answers
 * given without waiting. Simulations are shared state within the process, so tests that depend on
 * a fresh start call ForgetChanceSimulations first.
 */
#include "figures/chance_figures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "fair_game_reference.h"
#include "figures/chance_simulation.h"
#include "figures/fair_game.h"
#include "figures_fixture.h"

namespace varnel {
namespace {

using testing_support::kFair;
using testing_support::ReferenceChiSquaredUpper;
using testing_support::ReferenceHolm;
using testing_support::ReferenceOutside;
using testing_support::ReferencePmf;
using testing_support::ReferenceQuantile;
using testing_support::ReferenceStatistic;
using testing_support::ReferenceTwoSided;

void ExpectClose(double actual, long double expected, const std::string& what) {
  EXPECT_LE(std::fabs(actual - static_cast<double>(expected)),
            1e-9 * std::fabs(static_cast<double>(expected)) + 1e-300)
      << what << ": " << actual << " against " << static_cast<double>(expected);
}

// The lookup's result is dereferenced at once, so the name must be one that FindFiguresScreen
// knows.
const FiguresScreen& Screen(std::string_view name) {
  return *FindFiguresScreen(name);
}

// How often each number is in the last `draws` draws of the archive; with `with`, in those of
// them that hold it.
std::vector<int> CountsOfLast(const DrawHistory& history, int from, int with = 0) {
  // Slot 0 stays unused so that count[n] belongs to number n. `from` is the index of the first
  // draw counted: for the last 15 of 260 draws it is 245, and the loop runs over 245..259.
  std::vector<int> count(kHighestNumber + 1);
  for (int d = from; d < history.drawCount(); ++d) {
    // 0 can mean "no filter" because the numbers start at 1. With a filter, count[with] ends up as
    // the number of draws that hold it, which the conjunction test uses as its number of trials.
    if (with != 0 && !history.Archive(d).Contains(with))
      continue;
    for (int j = 1; j <= kNumbersPerDraw; ++j)
      ++count[history.Archive(d)[j]];
  }
  return count;
}

// Checks every row of a chart of counts of Binomial(trials, share) against the reference, and
// returns the rows' reference p-values.
std::vector<double> CheckCountRows(const ChanceChart& chart, const std::vector<int>& count,
                                   int trials, long double share, int skip = 0) {
  // One distribution serves all the rows, since they share the same trials and share; the band is
  // therefore the same for each of them too.
  const std::vector<long double> pmf = ReferencePmf(trials, share);
  // The low end is the first count whose cumulative probability reaches 0.025, so less than 2.5 %
  // lies below it; at most 2.5 % lies above the high end.
  const int low = ReferenceQuantile(pmf, 0.025L);
  const int high = ReferenceQuantile(pmf, 0.975L);
  std::vector<double> p;
  for (int n = 1; n <= kHighestNumber; ++n) {
    if (n == skip)
      continue;
    // Rows start at number 1 in slot 0, while the counts keep number n in slot n, hence n - 1 here
    // and n below.
    const ChanceRow& row = chart.rows[static_cast<std::size_t>(n - 1)];
    const std::string what = chart.screen + " number " + std::to_string(n);
    EXPECT_EQ(row.label, std::to_string(n));
    EXPECT_EQ(row.observed, count[static_cast<std::size_t>(n)]) << what;
    ExpectClose(row.expected, trials * share, what + " expected");
    EXPECT_EQ(row.low, low) << what;
    EXPECT_EQ(row.high, high) << what;
    const long double ref = ReferenceTwoSided(pmf, count[static_cast<std::size_t>(n)]);
    ExpectClose(row.pValue, ref, what + " p");
    // Both ends belong to the band: a count equal to low or high is not outside.
    EXPECT_EQ(row.outsideBand, row.observed < low || row.observed > high) << what;
    // The reference p is collected, not the chart's, so that the Holm check does not inherit an
    // error from the row. A skipped number adds nothing, which leaves 38 values instead of 39.
    p.push_back(static_cast<double>(ref));
  }
  return p;
}

// `p` must come from CheckCountRows with the same skip, or from a loop over the numbers in order.
// The index i moves on only for compared rows: with 16 skipped, number 17 is matched with
// holm[15].
void CheckHolm(const ChanceChart& chart, const std::vector<double>& p, int skip = 0) {
  const std::vector<double> holm = ReferenceHolm(p);
  std::size_t i = 0;
  for (int n = 1; n <= kHighestNumber; ++n) {
    if (n == skip)
      continue;
    ExpectClose(chart.rows[static_cast<std::size_t>(n - 1)].pHolm, holm[i++],
                chart.screen + " Holm " + std::to_string(n));
  }
}

// Recounted from the observed value and the band rather than from the rows' outsideBand flags, so
// that the chart's total is checked on its own. A row outside the Holm family counts as well.
int OutsideRows(const ChanceChart& chart) {
  int outside = 0;
  for (const ChanceRow& row : chart.rows)
    outside += row.observed < row.low || row.observed > row.high ? 1 : 0;
  return outside;
}

// The Frequency Analyzer and the Frequency Chart: each count Binomial(D, 5/39), the whole chart
// (38/34) X^2 on 38 degrees, by chi-squared from D = 39 on.
void CheckCountsChart(const ChanceChart& chart, const std::vector<int>& count, int draws) {
  // The inner call runs first: it checks the rows and hands their reference p-values on to the
  // Holm check.
  CheckHolm(chart, CheckCountRows(chart, count, draws, kFair));
  const std::vector<long double> pmf = ReferencePmf(draws, kFair);
  // The chance that one number falls outside its band. Times 39 it is the expected number of such
  // rows, which holds even though the counts of one chart depend on each other.
  const long double outside =
      ReferenceOutside(pmf, ReferenceQuantile(pmf, 0.025L), ReferenceQuantile(pmf, 0.975L));
  ExpectClose(chart.expectedOutside, 39 * outside, chart.screen + " expected outside");
  EXPECT_EQ(chart.outsideBand, OutsideRows(chart));
  // Slot 0 is dropped because the reference takes the number of categories from the vector's size;
  // with it left in, m would be 40 rather than 39.
  const long double s =
      ReferenceStatistic(std::vector<int>(count.begin() + 1, count.end()), draws, kNumbersPerDraw);
  // Guards the dereferences below. A failure leaves only this helper, and the calling test goes
  // on.
  ASSERT_TRUE(chart.statistic && chart.pValue);
  ExpectClose(*chart.statistic, s, chart.screen + " statistic");
  EXPECT_EQ(chart.df, 38);
  // At 39 draws the expected count per number is 39 * 5/39 = 5, from where the chi-squared tail is
  // used; 38 draws give 4.87 and are simulated.
  if (draws >= 39) {
    EXPECT_EQ(chart.method, ChanceMethod::kChi2) << draws;
    ExpectClose(*chart.pValue, ReferenceChiSquaredUpper(38, s), chart.screen + " chart p");
  } else {
    // A simulated p-value has no closed form to compare with here, so just the method and the
    // number of runs are checked; another test compares such values with its own simulation.
    EXPECT_EQ(chart.method, ChanceMethod::kSimulated) << draws;
    EXPECT_GE(chart.simulations, 100000);
  }
}

// The distributions alone, at the edges a chart can reach: one draw, the mode, both ends, and the
// largest history, where the other tail's boundary lies far from where the search starts.
TEST(FairGame, BinomialFiguresAgainstTheReference) {
  // Each count must lie in 0..trials, since it indexes the reference probabilities directly.
  struct Case {
    int trials;
    long double share;
    std::vector<int> counts;
  };
  // Several counts sit beside the mean, where the two tails meet: 260 * 5/39 is 33.33, between 33
  // and 34, and 32767 * 5/39 is about 4200.9, next to 4201.
  const Case cases[] = {
      {1, kFair, {0, 1}},
      {2, 4.0L / 38, {0, 1, 2}},
      {15, kFair, {0, 1, 2, 3, 4, 5, 15}},
      {38, kFair, {0, 4, 5, 6, 38}},
      {260, kFair, {0, 10, 23, 33, 34, 44, 60, 150, 260}},
      {32767, kFair, {0, 3000, 4100, 4200, 4201, 4202, 4300, 4500, 9000, 32767}},
      {47, 4.0L / 38, {0, 1, 4, 5, 6, 12, 47}},
  };
  for (const Case& c : cases) {
    const std::vector<long double> pmf = ReferencePmf(c.trials, c.share);
    // The program takes the share as a double while the reference keeps long double; the relative
    // tolerance of ExpectClose absorbs the difference.
    const auto share = static_cast<double>(c.share);
    const std::string what = std::to_string(c.trials) + " trials";
    for (long double q : {0.025L, 0.5L, 0.975L})
      EXPECT_EQ(BinomialQuantile(c.trials, share, static_cast<double>(q)),
                ReferenceQuantile(pmf, q))
          << what << ", q " << static_cast<double>(q);
    // The point probability is checked beside the two-sided p because the latter decides, term by
    // term, which counts are as unlikely as k.
    for (int k : c.counts) {
      ExpectClose(BinomialTwoSidedP(c.trials, share, k), ReferenceTwoSided(pmf, k),
                  what + ", two-sided p of " + std::to_string(k));
      ExpectClose(BinomialPmf(c.trials, share, k), pmf[static_cast<std::size_t>(k)],
                  what + ", P(X = " + std::to_string(k) + ")");
    }
  }
  // Every count of a small chart, so that each branch of the search is taken.
  for (int trials : {7, 30, 65}) {
    const std::vector<long double> pmf = ReferencePmf(trials, kFair);
    for (int k = 0; k <= trials; ++k)
      ExpectClose(BinomialTwoSidedP(trials, static_cast<double>(kFair), k),
                  ReferenceTwoSided(pmf, k), std::to_string(trials) + ": " + std::to_string(k));
  }
  // Holm's adjustment, with ties, against its definition.
  const std::vector<double> p = {0.01, 0.04, 0.03, 0.01, 0.5, 0.002, 1};
  // The input is unsorted on purpose: the adjusted values must come back in the input's order, as
  // the loop compares them entry by entry.
  const std::vector<double> holm = HolmAdjusted(p);
  const std::vector<double> ref = ReferenceHolm(p);
  for (std::size_t i = 0; i < p.size(); ++i)
    ExpectClose(holm[i], ref[i], "Holm " + std::to_string(i));
  // By hand: 0.002 * 7, then the two 0.01 at 6 * 0.01, then 0.03 * 4, 0.04 * 3, 0.5 * 2, 1.
  EXPECT_EQ(ref, (std::vector<double>{0.06, 0.12, 0.12, 0.06, 1, 0.014, 1}));
}

// A history of 260 draws in which 1..4 appear 257 times, so its charts lie far from a fair game,
// unlike those of the supplied history.
DrawHistory Marked() {
  return testing_support::MarkedHistory();
}

TEST(ChanceFigures, TheFrequencyAnalyzerAgainstTheReference) {
  for (const DrawHistory& history : {DrawHistory::Supplied(), Marked()}) {
    // Periods 1 to 5 run from 260 draws down to 15, so both the chi-squared and the simulated
    // branch of CheckCountsChart are taken.
    for (int period = 1; period <= 5; ++period) {
      SCOPED_TRACE(std::to_string(history.drawCount()) + " draws, period " +
                   std::to_string(period));
      const int draws = PeriodLength(period);
      const ChanceChart chart =
          ComputeChanceChart(Screen("frequency-analyzer"), history, {period, 1, {}});
      EXPECT_EQ(chart.screen, "frequency-analyzer");
      ASSERT_EQ(chart.rows.size(), 39u);
      // The start index follows from the history's length: with 527 draws and a period of 15 the
      // count begins at index 512.
      CheckCountsChart(chart, CountsOfLast(history, history.drawCount() - draws), draws);
    }
  }
}

TEST(ChanceFigures, TheFrequencyChartAgainstTheReference) {
  const DrawHistory supplied = DrawHistory::Supplied();
  // Indices 37 and 38 stand for 38 and 39 draws, the two sides of the step from simulation to
  // chi-squared; 0 is a chart of one draw and 526 the newest of the supplied history.
  for (int draw : {0, 4, 19, 37, 38, 100, 526}) {
    SCOPED_TRACE(draw);
    const ChanceChart chart = ComputeChanceChart(Screen("frequency-chart"), supplied, {1, 1, draw});
    std::vector<int> count(kHighestNumber + 1);
    // The chart's draw is included, which is why draw + 1 is passed on as the number of draws.
    for (int d = 0; d <= draw; ++d) {
      for (int j = 1; j <= kNumbersPerDraw; ++j)
        ++count[supplied.Archive(d)[j]];
    }
    CheckCountsChart(chart, count, draw + 1);
  }
  // Without a draw it is up to the newest.
  const ChanceChart newest = ComputeChanceChart(Screen("frequency-chart"), Marked(), {1, 1, {}});
  CheckCountsChart(newest, CountsOfLast(Marked(), 0), 260);
}

TEST(ChanceFigures, TheConjunctionAnalyzerAgainstTheReference) {
  struct Case {
    bool supplied;
    int period;
    int number;
  };
  // The cases reach both methods. In the marked history 39 is in the newest draw alone and 16 in a
  // single draw, so their companions are judged on one trial; number 1 gives 257.
  const Case cases[] = {{true, 1, 1},  {true, 1, 29}, {true, 2, 7},   {true, 3, 39}, {true, 5, 1},
                        {true, 4, 16}, {false, 1, 1}, {false, 5, 39}, {false, 1, 16}};
  for (const Case& c : cases) {
    const DrawHistory history = c.supplied ? DrawHistory::Supplied() : Marked();
    SCOPED_TRACE(std::to_string(history.drawCount()) + " draws, period " +
                 std::to_string(c.period) + ", number " + std::to_string(c.number));
    const int draws = PeriodLength(c.period);
    const ChanceChart chart =
        ComputeChanceChart(Screen("conjunction-analyzer"), history, {c.period, c.number, {}});
    std::vector<int> count = CountsOfLast(history, history.drawCount() - draws, c.number);
    // The filter kept just the draws that hold the tested number, so its own count is the number
    // of trials for the 38 others. Zero would leave nothing to compare and has its own test.
    const int together = count[static_cast<std::size_t>(c.number)];
    ASSERT_GT(together, 0);
    // The 38 others: Binomial(a, 4/38), one Holm family.
    CheckHolm(chart, CheckCountRows(chart, count, together, 4.0L / 38, c.number), c.number);
    // The tested number: Binomial(D, 5/39), outside the family.
    const ChanceRow& own = chart.rows[static_cast<std::size_t>(c.number - 1)];
    // The tested number is judged over all draws of the period, not over those that hold it, so it
    // needs a distribution and band of its own.
    const std::vector<long double> ownPmf = ReferencePmf(draws, kFair);
    EXPECT_FALSE(own.inFamily);
    EXPECT_EQ(own.observed, together);
    ExpectClose(own.expected, draws * kFair, "own expected");
    EXPECT_EQ(own.low, ReferenceQuantile(ownPmf, 0.025L));
    EXPECT_EQ(own.high, ReferenceQuantile(ownPmf, 0.975L));
    ExpectClose(own.pValue, ReferenceTwoSided(ownPmf, together), "own p");
    // Standing outside the family, this row gets no adjustment: the two values must be exactly
    // equal.
    EXPECT_EQ(own.pHolm, own.pValue);
    const std::vector<long double> pmf = ReferencePmf(together, 4.0L / 38);
    // The expected number outside is the sum over both kinds of row: 38 times the chance of a
    // companion plus once the chance of the tested number.
    const long double outside =
        38 * ReferenceOutside(pmf, ReferenceQuantile(pmf, 0.025L), ReferenceQuantile(pmf, 0.975L)) +
        ReferenceOutside(ownPmf, static_cast<int>(own.low), static_cast<int>(own.high));
    ExpectClose(chart.expectedOutside, outside, "expected outside");
    EXPECT_EQ(chart.outsideBand, OutsideRows(chart));
    // The tested number goes first, while its index still equals its value; erasing slot 0 first
    // would shift it down by one. What remains is 38 counts, so the statistic has 37 degrees of
    // freedom.
    count.erase(count.begin() + c.number);
    count.erase(count.begin());
    const long double s = ReferenceStatistic(count, together, 4);
    ASSERT_TRUE(chart.statistic && chart.pValue);
    ExpectClose(*chart.statistic, s, "statistic");
    EXPECT_EQ(chart.df, 37);
    // The same rule of an expected count of at least 5, now with 4 companions among 38 numbers: 47
    // draws together give 4.95 and are simulated, 48 give 5.05 and use chi-squared.
    if (together * 4.0 / 38 >= 5) {
      EXPECT_EQ(chart.method, ChanceMethod::kChi2);
      ExpectClose(*chart.pValue, ReferenceChiSquaredUpper(37, s), "chart p");
    } else {
      EXPECT_EQ(chart.method, ChanceMethod::kSimulated);
    }
  }
}

TEST(ChanceFigures, AConjunctionWithoutTheTestedNumberHasNothingToCompare) {
  // Number 7 is in none of the marked history's draws; 39 only in the newest.
  for (int period : {1, 5}) {
    const ChanceChart chart =
        ComputeChanceChart(Screen("conjunction-analyzer"), Marked(), {period, 7, {}});
    EXPECT_FALSE(chart.statistic);
    EXPECT_FALSE(chart.pValue);
    EXPECT_EQ(chart.method, ChanceMethod::kNone);
    EXPECT_NE(chart.sentence.find("nothing to compare"), std::string::npos) << chart.sentence;
    // Its own row still says how unlikely never drawing it is.
    const std::vector<long double> pmf = ReferencePmf(PeriodLength(period), kFair);
    // Row 6 is number 7. It is compared with 0 occurrences over the whole period, so its p is
    // still meaningful when its companions have no trials at all.
    ExpectClose(chart.rows[6].pValue, ReferenceTwoSided(pmf, 0), "own p");
    for (const ChanceRow& row : chart.rows) {
      if (row.inFamily) {
        // With zero trials a count of 0 is the one possible outcome, so its p is exactly 1.
        EXPECT_EQ(row.pValue, 1) << row.label;
      }
    }
    // The missing statistic, df, p-value and method are written as empty fields, not as zeros,
    // while the two outside columns still hold the figures of the tested number's row.
    EXPECT_EQ(ChanceSummaryCsv(chart),
              "screen,statistic,df,p_value,method,outside_band,expected_outside\n"
              "conjunction-analyzer,,,,," +
                  std::to_string(chart.outsideBand) + "," +
                  ChanceNumberText(chart.expectedOutside) + "\n");
  }
}

TEST(ChanceFigures, TheOverdueChartAgainstTheReference) {
  // Smallest a with 1 - (34/39)^(a + 1) >= q.
  auto quantile = [](long double q) {
    // An absence of at most a means the number was drawn at least once in the last a + 1 draws. At
    // a = 0 that is already 5/39, about 0.128, so the lower quantile of 0.025 is 0.
    int a = 0;
    while (1 - std::pow(34.0L / 39, a + 1) < q)
      ++a;
    return a;
  };
  const int low = quantile(0.025L);
  const int high = quantile(0.975L);
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 26);  // (34/39)^27 = 0.0247..., (34/39)^26 = 0.0284...
  for (const DrawHistory& history : {DrawHistory::Supplied(), Marked()}) {
    const ChanceChart chart = ComputeChanceChart(Screen("overdue-chart"), history, {});
    std::vector<double> p;
    int longest = 0;
    for (int n = 1; n <= kHighestNumber; ++n) {
      int absent = 0;
      // The bound is tested before the draw is read, so a number never drawn stops at the
      // history's length instead of asking for index -1.
      while (absent < history.drawCount() &&
             !history.Archive(history.drawCount() - 1 - absent).Contains(n))
        ++absent;
      longest = std::max(longest, absent);
      const ChanceRow& row = chart.rows[static_cast<std::size_t>(n - 1)];
      EXPECT_EQ(row.observed, absent) << n;
      // The mean of the geometric distribution, (1 - 5/39) / (5/39) = 6.8 draws.
      ExpectClose(row.expected, 34.0L / 5, "expected");
      EXPECT_EQ(row.low, low);
      EXPECT_EQ(row.high, high);
      // This p is the upper tail alone: the chance of being absent for this many draws or more. A
      // number in the newest draw has absence 0 and p = 1.
      ExpectClose(row.pValue, std::pow(34.0L / 39, absent), "p of " + std::to_string(n));
      p.push_back(static_cast<double>(std::pow(34.0L / 39, absent)));
    }
    CheckHolm(chart, p);
    // Since the band starts at 0, a row can fall outside only above it, so one tail is enough; the
    // result is about 0.96 rows.
    ExpectClose(chart.expectedOutside, 39 * std::pow(34.0L / 39, high + 1), "expected outside");
    EXPECT_EQ(chart.outsideBand, OutsideRows(chart));
    // The chart's statistic is the longest absence among the 39 numbers, not a sum over the rows.
    EXPECT_EQ(chart.statistic, longest);
    EXPECT_EQ(chart.method, ChanceMethod::kSimulated);
  }
  // The marked history: 7..10 and 21..34 never drawn in its 260 draws.
  const ChanceChart marked = ComputeChanceChart(Screen("overdue-chart"), Marked(), {});
  // Row 6 is number 7, absent for the full 260 draws; row 38 is 39, in the newest draw; row 4 is
  // 5, missing from the last two.
  EXPECT_EQ(marked.rows[6].observed, 260);
  EXPECT_EQ(marked.rows[38].observed, 0);
  EXPECT_EQ(marked.rows[4].observed, 2);
  // Exactly 0, because the p-value is a share of simulated charts and none reached an absence of
  // 260.
  EXPECT_EQ(marked.pValue, 0);
}

TEST(ChanceFigures, TheSkippingHabitsRowsComeFromItsSimulatedTables) {
  const DrawHistory supplied = DrawHistory::Supplied();
  for (int period : {1, 5, 6}) {
    SCOPED_TRACE(period);
    const ChanceChart chart =
        ComputeChanceChart(Screen("skipping-habit"), supplied, {period, 29, {}});
    // The test reads the same tables as the chart, so it checks how the rows are derived from
    // them, not the simulation itself.
    const auto null = SimulatedSkipTables(SkipWindowLength(period, 527), 527);
    const SkipHistogram skips =
        CountSkips(supplied.ArchiveView(), 29, SkipWindowLength(period, 527));
    ASSERT_EQ(chart.rows.size(), 100u);
    EXPECT_EQ(chart.rows[99].label, "99+");
    double outside = 0;
    std::vector<double> p;
    for (std::size_t g = 0; g < 100; ++g) {
      const ChanceRow& row = chart.rows[g];
      EXPECT_EQ(row.observed, skips[g]);
      EXPECT_EQ(row.expected, null->mean[g]);
      const std::vector<double>& share = null->valueShare[g];
      double mean = 0;
      double atMost = 0;
      int low = -1;
      int high = -1;
      // share[v] is the part of the simulated tables with exactly v skips of this length. One pass
      // gives the mean and both quantiles; -1 marks a quantile not reached yet, and the 1e-12
      // forgives rounding in the running sum.
      for (std::size_t v = 0; v < share.size(); ++v) {
        mean += static_cast<double>(v) * share[v];
        atMost += share[v];
        if (low < 0 && atMost >= 0.025 - 1e-12)
          low = static_cast<int>(v);
        if (high < 0 && atMost >= 0.975 - 1e-12)
          high = static_cast<int>(v);
        // Uses the row's own band, which is compared with the recomputed one right after this
        // loop.
        outside += static_cast<int>(v) < row.low || static_cast<int>(v) > row.high ? share[v] : 0;
      }
      ExpectClose(row.expected, mean, "mean");
      EXPECT_EQ(row.low, low) << g;
      EXPECT_EQ(row.high, high) << g;
      // A count beyond the largest simulated one has a share of 0, so nothing but zero shares is
      // added below and its p becomes 0.
      const double mine = skips[g] < static_cast<int>(share.size()) ? share[skips[g]] : 0;
      double two = 0;
      for (double s : share)
        two += s <= mine * (1 + 1e-7) ? s : 0;
      ExpectClose(row.pValue, std::min(1.0, two), "p");
      p.push_back(std::min(1.0, two));
    }
    const std::vector<double> holm = ReferenceHolm(p);
    for (std::size_t g = 0; g < 100; ++g)
      ExpectClose(chart.rows[g].pHolm, holm[g], "Holm");
    ExpectClose(chart.expectedOutside, outside, "expected outside");
    // The cells pooled from skips of 0 up into groups of a mean of at least 1, what is left at
    // the end going to the last group.
    std::vector<double> groupMean{0};
    std::vector<double> groupCount{0};
    for (std::size_t g = 0; g < 100; ++g) {
      // A new group opens only when another cell is waiting, so no empty group is left at the end.
      // Means of 0.6, 0.5 and 0.3 give groups of 1.1 and 0.3.
      if (groupMean.back() >= 1) {
        groupMean.push_back(0);
        groupCount.push_back(0);
      }
      groupMean.back() += null->mean[g];
      groupCount.back() += skips[g];
    }
    // A last group below a mean of 1 is merged into the one before it: 1.1 and 0.3 become 1.4. The
    // size test keeps a lone group, which has no predecessor, as it is.
    if (groupMean.size() > 1 && groupMean.back() < 1) {
      groupMean[groupMean.size() - 2] += groupMean.back();
      groupCount[groupCount.size() - 2] += groupCount.back();
      groupMean.pop_back();
      groupCount.pop_back();
    }
    // The short window of period 5 may pool into a single group, so only the longer windows are
    // held to eight.
    EXPECT_GE(groupMean.size(), period == 5 ? 1u : 8u);
    double s = 0;
    for (std::size_t k = 0; k < groupMean.size(); ++k)
      s += (groupCount[k] - groupMean[k]) * (groupCount[k] - groupMean[k]) / groupMean[k];
    ASSERT_TRUE(chart.statistic && chart.pValue);
    ExpectClose(*chart.statistic, s, "statistic");
    EXPECT_EQ(chart.method, ChanceMethod::kSimulated);
    // Counts against the chart's own statistic rather than the recomputed s: the two may differ in
    // the last digits, which would change the outcome for simulated values equal to it.
    const auto beyond = std::count_if(null->statistic.begin(), null->statistic.end(),
                                      [&](double v) { return v >= *chart.statistic; });
    EXPECT_EQ(*chart.pValue, static_cast<double>(beyond) / null->simulations);
    EXPECT_EQ(chart.simulations, null->simulations);
  }
}

// The simulated p-values of the count charts against a simulation of the test's own, within
// their Monte-Carlo error.
TEST(ChanceFigures, SimulatedChartPValuesAgreeWithAnIndependentSimulation) {
  const DrawHistory supplied = DrawHistory::Supplied();
  // A fixed seed keeps the outcome repeatable; a random one could now and then exceed the allowed
  // error by chance.
  std::mt19937_64 random(20270104);
  auto fairShare = [&](int draws, int numbers, int drawn, long double observed) {
    constexpr int kRuns = 20000;
    int beyond = 0;
    for (int r = 0; r < kRuns; ++r) {
      // Here the numbers run from 0 and there is no spare slot, so the vector's size is already
      // the number of categories the statistic needs.
      std::vector<int> count(static_cast<std::size_t>(numbers));
      std::vector<int> deck(static_cast<std::size_t>(numbers));
      for (int i = 0; i < numbers; ++i)
        deck[static_cast<std::size_t>(i)] = i;
      for (int d = 0; d < draws; ++d) {
        // The first `drawn` cards of a shuffled deck are a draw without repetition. The deck need
        // not be put back in order, as a shuffle is uniform from any starting order.
        std::shuffle(deck.begin(), deck.end(), random);
        for (int j = 0; j < drawn; ++j)
          ++count[static_cast<std::size_t>(deck[static_cast<std::size_t>(j)])];
      }
      // The statistic takes separate values and ties are common, so the small allowance makes a
      // tie count as reached in spite of rounding between double and long double.
      beyond += ReferenceStatistic(count, draws, drawn) >= observed - 1e-9L ? 1 : 0;
    }
    return static_cast<double>(beyond) / kRuns;
  };
  auto check = [&](const ChanceChart& chart, int draws, int numbers, int drawn) {
    ASSERT_EQ(chart.method, ChanceMethod::kSimulated);
    const double mine = fairShare(draws, numbers, drawn, *chart.statistic);
    const double p = *chart.pValue;
    // Four standard errors of 20000 runs: at p = 0.5 that is about 0.014. The floor of 1e-4 keeps
    // the margin from shrinking to nothing when p is near 0 or 1.
    EXPECT_NEAR(p, mine, 4 * std::sqrt(std::max(p * (1 - p), 1e-4) / 20000)) << chart.screen;
  };
  check(ComputeChanceChart(Screen("frequency-analyzer"), supplied, {5, 1, {}}), 15, 39, 5);
  check(ComputeChanceChart(Screen("frequency-chart"), supplied, {1, 1, 19}), 20, 39, 5);
  const ChanceChart conj = ComputeChanceChart(Screen("conjunction-analyzer"), supplied, {1, 1, {}});
  // The draws that hold number 1 act as a smaller game, 4 numbers out of 38, played as many times
  // as number 1 was drawn.
  check(conj, static_cast<int>(conj.rows[0].observed), 38, 4);
}

TEST(ChanceFigures, SimulatedFiguresDoNotDependOnWhatWasAskedBefore) {
  const DrawHistory supplied = DrawHistory::Supplied();
  const std::vector<std::pair<std::string_view, FiguresRequest>> asks = {
      {"frequency-analyzer", {4, 1, {}}},
      {"conjunction-analyzer", {2, 9, {}}},
      {"overdue-chart", {}},
      {"skipping-habit", {3, 12, {}}},
      {"frequency-chart", {1, 1, 30}},
      {"skipping-habit", {6, 5, {}}},
  };
  auto all = [&](bool reversed) {
    std::vector<std::string> summaries(asks.size());
    for (std::size_t k = 0; k < asks.size(); ++k) {
      // The order of asking changes but the slot does not: in reverse, the first ask fills slot 5.
      // The two passes can then be compared directly.
      const std::size_t i = reversed ? asks.size() - 1 - k : k;
      summaries[i] =
          ChanceFiguresCsv(Screen(asks[i].first), supplied, asks[i].second) +
          ChanceSummaryCsv(ComputeChanceChart(Screen(asks[i].first), supplied, asks[i].second));
    }
    return summaries;
  };
  ForgetChanceSimulations();
  const std::vector<std::string> forward = all(false);
  // Without this the second pass would reuse the simulations of the first and prove nothing about
  // the order.
  ForgetChanceSimulations();
  const std::vector<std::string> backward = all(true);
  EXPECT_EQ(forward, backward);
  // Asked from several threads at once, freshly, each gets the same.
  ForgetChanceSimulations();
  // Sized before the threads start, so each writes to an element of its own and the vector never
  // moves.
  std::vector<std::vector<std::string>> seen(4);
  {
    // The inner scope ends by joining the threads, so `seen` is complete before it is read below.
    std::vector<std::jthread> threads;
    // t is captured by value because the loop goes on changing it; odd threads ask in reverse
    // order, so different simulations are wanted at the same moment.
    for (std::size_t t = 0; t < seen.size(); ++t)
      threads.emplace_back([&, t] { seen[t] = all(t % 2 == 1); });
  }
  for (const std::vector<std::string>& s : seen)
    EXPECT_EQ(s, forward);
}

TEST(ChanceFigures, TheSentenceSaysWhatTheFiguresSay) {
  struct Case {
    std::string_view screen;
    FiguresRequest request;
    bool supplied;
    std::vector<std::string> says;
  };
  const Case cases[] = {
      // The built-in history is near enough a fair draw.
      {"frequency-analyzer",
       {1, 1, {}},
       true,
       {"Nothing on this chart is outside what a fair draw gives: 0 of 39 counts outside the 95 % "
        "band, 1.58 expected; p = 0.84."}},
      // Number 1..5 in nearly every draw is not.
      {"frequency-analyzer",
       {1, 1, {}},
       false,
       {"This chart is farther from the fair game than a fair draw usually puts one",
        "fewer than one fair chart in a million is as far off",
        "stand out even after Holm's adjustment for testing 39 counts",
        "numbers 1 (p = ", " and 39 (p = "}},
      {"overdue-chart", {}, false, {"none of 100000 simulated fair charts was as far off"}},
      // Number 1 is in all but three of the marked history's draws: no simulated table has so
      // many skips of 0.
      {"skipping-habit",
       {1, 1, {}},
       false,
       {"skip length 0 (p < 1e-05) stands out even after Holm's adjustment for testing 100 skip "
        "counts."}},
      {"conjunction-analyzer",
       {1, 16, {}},
       false,
       {"Number 16 itself was drawn once, 33.33 expected (p = "}},
  };
  for (const Case& c : cases) {
    const ChanceChart chart = ComputeChanceChart(
        Screen(c.screen), c.supplied ? DrawHistory::Supplied() : Marked(), c.request);
    // Each part must occur somewhere in the sentence; neither their order nor the wording between
    // them is checked.
    for (const std::string& part : c.says)
      EXPECT_NE(chart.sentence.find(part), std::string::npos) << chart.sentence << "\n" << part;
  }
}

TEST(ChanceFigures, OnlyTheChartsOfCountsHaveChanceFigures) {
  std::vector<std::string> with;
  for (const FiguresScreen& screen : FiguresScreens()) {
    // The expected list is in the order of FiguresScreens(), so reordering the screens there fails
    // this test too.
    if (HasChanceFigures(screen))
      with.emplace_back(screen.name);
  }
  EXPECT_EQ(with, (std::vector<std::string>{"frequency-analyzer", "conjunction-analyzer",
                                            "overdue-chart", "skipping-habit", "frequency-chart"}));
  const ChanceChart none =
      ComputeChanceChart(*FindFiguresScreen("trend-graph"), DrawHistory::Supplied(), {});
  EXPECT_TRUE(none.rows.empty());
  EXPECT_FALSE(none.statistic || none.pValue);
  EXPECT_EQ(none.sentence, "The Trend Graph has no figures to set beside the fair game.");
  // 39 * 38 * 37 * 36 * 35 / 120.
  EXPECT_EQ(FairSetCount(), 575757);
  EXPECT_NE(FairSetSentence().find("Every set of five has the same chance, 1 in 575,757"),
            std::string::npos)
      << FairSetSentence();
}

}  // namespace
}  // namespace varnel

namespace varnel {
namespace {

// Compares exactly, without a tolerance, since the charts are meant to come from the same
// computation. The size test comes first so that b.rows[i] exists. df, simulations and the
// expected number outside take no part.
bool SameChart(const ChanceChart& a, const ChanceChart& b) {
  if (a.rows.size() != b.rows.size() || a.statistic != b.statistic || a.pValue != b.pValue ||
      a.sentence != b.sentence || a.method != b.method)
    return false;
  for (std::size_t i = 0; i < a.rows.size(); ++i) {
    const ChanceRow& x = a.rows[i];
    const ChanceRow& y = b.rows[i];
    if (x.label != y.label || x.observed != y.observed || x.expected != y.expected ||
        x.low != y.low || x.high != y.high || x.pValue != y.pValue || x.pHolm != y.pHolm ||
        x.outsideBand != y.outsideBand || x.inFamily != y.inFamily)
      return false;
  }
  return true;
}

TEST(ChanceKept, AChartIsKeptPerStateAndAStoredDrawingGetsAFreshOne) {
  const DrawHistory before = DrawHistory::Supplied();
  const FiguresScreen& overdue = Screen("overdue-chart");
  // The pointers are compared below, not the contents: the same pointer shows that the chart was
  // found again and not rebuilt.
  const auto first = KeptChanceChart(overdue, before, {});
  // The same state again: the chart kept, not worked out again.
  EXPECT_EQ(KeptChanceChart(overdue, before, {}).get(), first.get());
  // A copy holds the same draws under the same revision, and finds it too.
  const DrawHistory copy = before;  // NOLINT(performance-unnecessary-copy-initialization)
  EXPECT_EQ(KeptChanceChart(overdue, copy, {}).get(), first.get());

  // A new newest drawing of 1 2 3 8 9: those five were drawn 0 draws ago, every other number
  // one draw longer ago than before.
  DrawHistory after = before;
  ASSERT_EQ(after.StoreDraw(DrawHistory::kNextRow, {1, 2, 3, 8, 9}), StoreResult::kStored);
  // The revision is what tells the two histories apart, so storing a draw has to change it;
  // otherwise the old chart would be found for the new draws.
  ASSERT_NE(after.revision(), before.revision());
  const auto changed = KeptChanceChart(overdue, after, {});
  ASSERT_EQ(changed->rows.size(), first->rows.size());
  for (std::size_t i = 0; i < changed->rows.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    const bool drawn = n == 1 || n == 2 || n == 3 || n == 8 || n == 9;
    // A number absent for 4 draws before is now absent for 5, while the five just stored drop to
    // 0.
    EXPECT_EQ(changed->rows[i].observed, drawn ? 0 : first->rows[i].observed + 1) << n;
  }
  // The old history's chart is still its own.
  EXPECT_EQ(KeptChanceChart(overdue, before, {}).get(), first.get());

  // What ComputeChanceChart gives, kept or not, is what the chart was when first worked out.
  const ChanceChart fresh = ComputeChanceChart(overdue, after, {});
  EXPECT_TRUE(SameChart(fresh, *changed));
}

TEST(ChanceKept, SelectionsAScreenDoesNotReadShareItsChartAndTheKeptChartsAreFew) {
  const DrawHistory history = DrawHistory::Supplied();
  const FiguresScreen& frequency = Screen("frequency-analyzer");
  // The Frequency Analyzer reads no number; the Frequency Chart's newest draw is its default.
  EXPECT_EQ(KeptChanceChart(frequency, history, {2, 1, {}}).get(),
            KeptChanceChart(frequency, history, {2, 17, {}}).get());
  const FiguresScreen& chart = Screen("frequency-chart");
  EXPECT_EQ(KeptChanceChart(chart, history, {1, 1, {}}).get(),
            KeptChanceChart(chart, history, {1, 1, history.drawCount() - 1}).get());
  // The Conjunction Analyzer reads it.
  const FiguresScreen& conjunction = Screen("conjunction-analyzer");
  EXPECT_NE(KeptChanceChart(conjunction, history, {2, 1, {}}).get(),
            KeptChanceChart(conjunction, history, {2, 17, {}}).get());

  // Charts of a few hundred states do not all stay: the first is worked out again, the same.
  const auto oldest = KeptChanceChart(chart, history, {1, 1, 100});
  const ChanceChart copy = *oldest;  // NOLINT(performance-unnecessary-copy-initialization)
  // These 299 further states are meant to push out the chart of draw 100. If the number of kept
  // charts were raised enough to hold them all, the pointer check below would fail.
  for (int draw = 101; draw < 400; ++draw)
    KeptChanceChart(chart, history, {1, 1, draw});
  const auto again = KeptChanceChart(chart, history, {1, 1, 100});
  EXPECT_NE(again.get(), oldest.get());
  EXPECT_TRUE(SameChart(*again, copy));
}

TEST(ChanceKept, WithoutWaitingGivesTheRowsThatNeedNoSimulationAndThenTheWholeChart) {
  const DrawHistory history = DrawHistory::Supplied();
  struct Case {
    const char* screen;
    FiguresRequest request;
    bool simulated;   // a fair game's simulation behind it
    bool rowsAtOnce;  // its rows need none
  };
  const std::vector<Case> cases = {
      {"frequency-analyzer", {1, 1, {}}, false, true},  // 260 draws: chi-squared
      {"frequency-analyzer", {4, 1, {}}, true, true},   // 30 draws: simulated
      {"conjunction-analyzer", {5, 7, {}}, true, true}, {"overdue-chart", {}, true, true},
      {"skipping-habit", {2, 12, {}}, true, false},     {"frequency-chart", {1, 1, 20}, true, true},
  };
  for (const Case& c : cases) {
    const FiguresScreen& screen = Screen(c.screen);
    // Each case must start with nothing simulated, or an earlier case could already have made its
    // answer complete.
    ForgetChanceSimulations();
    const ChanceChartSoFar now = ChanceChartWithoutWaiting(screen, history, c.request);
    const std::string what = std::string(c.screen) + " " + std::to_string(c.request.timePeriod);
    EXPECT_EQ(now.complete, !c.simulated) << what;
    // Nothing was simulated meanwhile: the same again.
    EXPECT_EQ(ChanceChartWithoutWaiting(screen, history, c.request).complete, !c.simulated) << what;
    // This call waits for the simulation and leaves it kept, which the last checks of the loop
    // rely on; it must therefore come after both asks that expect an incomplete answer.
    const ChanceChart whole = ComputeChanceChart(screen, history, c.request);
    ASSERT_TRUE(whole.pValue.has_value()) << what;
    if (c.simulated) {
      EXPECT_FALSE(now.chart->pValue.has_value()) << what;
      EXPECT_TRUE(now.chart->sentence.empty()) << what;
      EXPECT_EQ(now.chart->method, ChanceMethod::kSimulated) << what;
      if (c.rowsAtOnce) {
        // The partial chart is the whole one less its p-value and sentence: rows, statistic and
        // method must already agree exactly.
        ChanceChart rowsOnly = whole;
        rowsOnly.pValue.reset();
        rowsOnly.sentence.clear();
        EXPECT_TRUE(SameChart(*now.chart, rowsOnly)) << what;
      } else {
        // The rows of this screen come from the simulated tables themselves, so there is nothing
        // to show before they exist.
        EXPECT_TRUE(now.chart->rows.empty()) << what;
      }
    } else {
      EXPECT_TRUE(SameChart(*now.chart, whole)) << what;
    }
    // Once the simulation is kept, the whole chart at once.
    const ChanceChartSoFar later = ChanceChartWithoutWaiting(screen, history, c.request);
    EXPECT_TRUE(later.complete) << what;
    EXPECT_TRUE(SameChart(*later.chart, whole)) << what;
  }
}

// One thread works charts out while others ask for them without waiting: what each gets is
// either the whole chart or what needs no simulation, never a mixture (run under
// ThreadSanitizer too).
TEST(ChanceKept, AskedWithoutWaitingWhileAnotherThreadSimulatesEachGetsAWholeAnswer) {
  const DrawHistory history = DrawHistory::Supplied();
  const std::vector<std::pair<const char*, FiguresRequest>> asks = {
      {"frequency-analyzer", {5, 1, {}}},
      {"skipping-habit", {5, 3, {}}},
      {"overdue-chart", {}},
      {"conjunction-analyzer", {4, 9, {}}},
  };
  // The right answers are worked out before the simulations are forgotten, so that the threads'
  // answers have something to be compared with.
  std::vector<ChanceChart> whole;
  for (const auto& [name, request] : asks)
    whole.push_back(ComputeChanceChart(Screen(name), history, request));
  ForgetChanceSimulations();
  std::atomic<bool> done{false};
  // The threads only count wrong answers, and the main thread checks the total after they have
  // been joined.
  std::atomic<int> mixed{0};
  std::atomic<int> complete{0};
  {
    // The askers are declared before the maker, so at the end of the scope the maker is joined
    // first; by then it has set `done`, which lets the askers' loops end.
    std::vector<std::jthread> askers;
    for (int t = 0; t < 3; ++t) {
      askers.emplace_back([&] {
        while (!done.load()) {
          for (std::size_t i = 0; i < asks.size(); ++i) {
            // Each ask on a history of its own, as the window's worker has.
            // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
            const DrawHistory copy = history;
            const ChanceChartSoFar now =
                ChanceChartWithoutWaiting(Screen(asks[i].first), copy, asks[i].second);
            if (now.complete) {
              complete += 1;
              mixed += SameChart(*now.chart, whole[i]) ? 0 : 1;
            } else {
              // An incomplete answer must not carry a p-value, because that is known only once the
              // simulation is finished.
              mixed += now.chart->pValue.has_value() ? 1 : 0;
            }
          }
        }
      });
    }
    std::jthread maker([&] {
      const DrawHistory copy = history;  // NOLINT(performance-unnecessary-copy-initialization)
      for (const auto& [name, request] : asks)
        KeptChanceChart(Screen(name), copy, request);
      // Set only after the last chart is kept, so the askers overlap with the whole of the maker's
      // work.
      done = true;
    });
  }
  EXPECT_EQ(mixed.load(), 0);
  // With the maker finished, its simulations are kept, so the same asks must now be complete at
  // once.
  for (std::size_t i = 0; i < asks.size(); ++i) {
    const ChanceChartSoFar now =
        ChanceChartWithoutWaiting(Screen(asks[i].first), history, asks[i].second);
    EXPECT_TRUE(now.complete && SameChart(*now.chart, whole[i])) << asks[i].first;
  }
}

}  // namespace
}  // namespace varnel
