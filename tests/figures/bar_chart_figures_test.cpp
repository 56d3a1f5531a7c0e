// The counts of the two analysis bar charts and their count axis, on MarkedHistory(), whose
// counts are worked out by hand in each case.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "figures/conjunction_figures.h"
#include "figures/count_axis.h"
#include "figures/frequency_figures.h"
#include "figures_fixture.h"

namespace varnel {
namespace {

using testing_support::MarkedHistory;

// The numbers counted `count` times; every number not listed was counted 0 times.
using Counts = std::map<int, int>;

void ExpectCounts(const NumberDrawCounts& count, const Counts& want) {
  for (int n = 1; n <= kHighestNumber; ++n) {
    const auto it = want.find(n);
    EXPECT_EQ(count[static_cast<std::size_t>(n)], it == want.end() ? 0 : it->second)
        << "number " << n;
  }
}

Counts Same(std::initializer_list<int> numbers, int count) {
  Counts counts;
  for (int n : numbers)
    counts[n] = count;
  return counts;
}

Counts Join(std::initializer_list<Counts> parts) {
  Counts joined;
  for (const Counts& part : parts)
    joined.insert(part.begin(), part.end());
  return joined;
}

TEST(FrequencyFigures, CountTheRowsOfThePeriodNewestIncluded) {
  struct Case {
    int timePeriod;
    Counts counts;
    CountAxis axis;
  };
  const Case cases[] = {
      // Rows 246..260: {16..20} once, {1..5} twelve times, {1, 2, 3, 4, 6} and the newest
      // {35..39}. 331 / 13 is 25.46 pixels a drawing.
      {5,
       Join({Same({1, 2, 3, 4}, 13),
             {{5, 12}, {6, 1}},
             Same({16, 17, 18, 19, 20}, 1),
             Same({35, 36, 37, 38, 39}, 1)}),
       {0, 13, 25, 1}},
      // Rows 231..260 add fourteen plain rows and row 245's {11..15}; 331 / 27 is 12.3, and
      // 16 / 12 labels every second value.
      {4,
       Join({Same({1, 2, 3, 4}, 27),
             {{5, 26}, {6, 1}},
             Same({11, 12, 13, 14, 15}, 1),
             Same({16, 17, 18, 19, 20}, 1),
             Same({35, 36, 37, 38, 39}, 1)}),
       {0, 27, 12, 2}},
      // All 260 rows: 244 + 12 + 1 of 1..4. A range of 257 drawings gets the least scale, 1,
      // and a label every 17.
      {1,
       Join({Same({1, 2, 3, 4}, 257),
             {{5, 256}, {6, 1}},
             Same({11, 12, 13, 14, 15}, 1),
             Same({16, 17, 18, 19, 20}, 1),
             Same({35, 36, 37, 38, 39}, 1)}),
       {0, 257, 1, 17}},
      // No period counts nothing: maxCount stays 1.
      {6, {}, {0, 1, 331, 1}},
      {0, {}, {0, 1, 331, 1}},
  };
  const DrawHistory history = MarkedHistory();
  for (const Case& c : cases) {
    SCOPED_TRACE("period " + std::to_string(c.timePeriod));
    const FrequencyFigures f = ComputeFrequencyFigures(history, c.timePeriod);
    ExpectCounts(f.count, c.counts);
    EXPECT_EQ(f.axis, c.axis);
  }
}

TEST(ConjunctionFigures, CountTheCompanionsOfTheTestedNumber) {
  struct Case {
    int tested;
    int timePeriod;
    int drawnTimes;
    Counts counts;  // of the other numbers
    CountAxis axis;
  };
  const Case cases[] = {
      // 1 is in the twelve plain rows and row 259 of the last 15: 2..4 come with it 13 times,
      // 5 twelve times, 6 once. 317 / 13 is 24.4.
      {1, 5, 13, Join({Same({2, 3, 4}, 13), {{5, 12}, {6, 1}}}), {0, 13, 24, 1}},
      // 35 only in the newest row, with 36..39.
      {35, 5, 1, Same({36, 37, 38, 39}, 1), {0, 1, 317, 1}},
      // 11 only in row 245: outside the last 15, inside the last 30.
      {11, 5, 0, {}, {0, 1, 317, 1}},
      {11, 4, 1, Same({12, 13, 14, 15}, 1), {0, 1, 317, 1}},
      // 16 in row 246, the oldest of the last 15.
      {16, 5, 1, Same({17, 18, 19, 20}, 1), {0, 1, 317, 1}},
      // A number drawn in no row of the period: all counts 0.
      {21, 1, 0, {}, {0, 1, 317, 1}},
  };
  const DrawHistory history = MarkedHistory();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tested) + " in period " + std::to_string(c.timePeriod));
    const ConjunctionFigures f = ComputeConjunctionFigures(history, c.timePeriod, c.tested);
    EXPECT_EQ(f.drawnTimes, c.drawnTimes);
    ExpectCounts(f.count, c.counts);
    EXPECT_EQ(f.axis, c.axis);
  }
}

TEST(CountAxis, FitsTheRangeOfTheCountsItIsGiven) {
  struct Case {
    const char* what;
    std::map<int, int> counts;  // the others are `rest`
    int rest;
    int tallest;
    int skip;
    CountAxis axis;
  };
  const Case cases[] = {
      {"a range of 10 over 331 pixels", {{1, 20}, {2, 30}}, 25, 331, 0, {20, 30, 33, 1}},
      {"a range of 40: 8 pixels, a label every 3rd", {{7, 50}}, 10, 331, 0, {10, 50, 8, 3}},
      // The skipped number's own count takes no part.
      {"skip the tested number", {{4, 90}, {5, 2}}, 3, 317, 4, {2, 3, 317, 1}},
      // Every count equal: a range of zero is drawn as a range of one.
      {"all equal", {}, 7, 331, 0, {7, 7, 331, 1}},
      {"a range beyond the pixels keeps a scale of 1", {{9, 400}}, 0, 331, 0, {0, 400, 1, 17}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NumberDrawCounts count{};
    for (int n = 1; n <= kHighestNumber; ++n)
      count[static_cast<std::size_t>(n)] = c.counts.contains(n) ? c.counts.at(n) : c.rest;
    EXPECT_EQ(FitCountAxis(count, c.tallest, c.skip), c.axis);
  }
  // A bar's top is 355 less its height above the minimum; at the minimum it is the stub to 356.
  const CountAxis axis{20, 30, 33, 1};
  EXPECT_EQ(CountBarTop(30, axis), 25);
  EXPECT_EQ(CountBarTop(21, axis), 322);
  EXPECT_EQ(CountBarTop(20, axis), 356);
}

TEST(CountAxis, FirstCountedRowOfEachPeriod) {
  EXPECT_EQ(FirstCountedRow(1), 1);
  EXPECT_EQ(FirstCountedRow(2), 131);
  EXPECT_EQ(FirstCountedRow(3), 196);
  EXPECT_EQ(FirstCountedRow(4), 231);
  EXPECT_EQ(FirstCountedRow(5), 246);
  EXPECT_EQ(FirstCountedRow(6), 261);
  EXPECT_EQ(FirstCountedRow(0), 261);
}

}  // namespace
}  // namespace varnel
