// The built-in history must show the figures the screens are known for. Each figure is
// recomputed here from SuppliedDraws() the way its screen computes it.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "history/supplied_draws.h"

namespace varnel {
namespace {

constexpr int kDrawCount = 527;
// Recent rows where the five periods begin. The sixth value, 261, is one past the newest row, so a
// period ends just before the next start; the lengths are 130, 65, 35, 15 and 15.
constexpr std::array<int, 6> kPeriodStart = {1, 131, 196, 231, 246, 261};

using Counts = std::array<int, kHighestNumber + 1>;

const Draw& At(int index) {
  return SuppliedDraws()[static_cast<std::size_t>(index)];
}

// Archive index of recent row k (1 = oldest of the last 260, 260 = newest).
int RecentIndex(int row) {
  return kDrawCount - 261 + row;
}

// How often each number occurs in the draws first..last (archive indexes, inclusive).
Counts CountNumbers(int first, int last) {
  Counts count{};
  for (int i = first; i <= last; ++i) {
    for (int slot = 1; slot <= kNumbersPerDraw; ++slot)
      ++count[At(i)[slot]];
  }
  return count;
}

// An extreme count with all the numbers that share it. FindExtreme collects them in ascending
// order and == compares the lists in order, so expected lists must be ascending as well.
struct Extreme {
  int value;
  std::vector<int> numbers;
  bool operator==(const Extreme&) const = default;
};

// GoogleTest finds this by argument-dependent lookup for its failure messages, so it has to stay
// in the namespace of Extreme.
void PrintTo(const Extreme& e, std::ostream* os) {
  *os << e.value << " for";
  for (int n : e.numbers)
    *os << ' ' << n;
}

// The smallest (or largest) count of the numbers 1..39 other than `skip`, and who has it.
Extreme FindExtreme(const Counts& count, bool lowest, int skip = 0) {
  // Start values outside the possible counts, 0 to 527, so the first number looked at always
  // replaces them.
  Extreme e{lowest ? 32000 : -1, {}};
  for (int n = 1; n <= kHighestNumber; ++n) {
    if (n == skip)
      continue;
    // A strictly better count empties the list; the check after it then adds n, be it a new leader
    // or a tie. For the lowest of 5, 3, 3 the list goes {1}, {2}, {2, 3}.
    if (lowest ? count[n] < e.value : count[n] > e.value)
      e = {count[n], {}};
    if (count[n] == e.value)
      e.numbers.push_back(n);
  }
  return e;
}

// Fixed-point text, halves rounded away from zero, a minus sign for every negative value.
std::string Fixed(double value, int decimals) {
  const double scaled = std::round(std::fabs(value) * std::pow(10.0, decimals));
  std::string digits = std::to_string(static_cast<long long>(scaled));
  const auto d = static_cast<std::size_t>(decimals);
  // Pads with zeros so that a digit is left before the point: -0.0057 with 4 decimals scales to
  // 57, becomes 00057 and then -0.0057.
  if (digits.size() <= d)
    digits.insert(0, d + 1 - digits.size(), '0');
  const std::size_t point = digits.size() - d;
  return (value < 0 ? "-" : "") + digits.substr(0, point) + "." + digits.substr(point);
}

TEST(SuppliedFiguresTest, FormAndTellingRows) {
  ASSERT_EQ(SuppliedDraws().size(), static_cast<std::size_t>(kDrawCount));
  struct Row {
    int index;
    std::array<std::uint8_t, 5> slots;
  };
  const Row rows[] = {
      {0, {12, 15, 20, 36, 39}},   {1, {3, 6, 15, 27, 36}},    {7, {6, 15, 11, 16, 32}},
      {267, {2, 5, 30, 31, 33}},   {402, {15, 4, 3, 31, 18}},  {519, {1, 6, 10, 22, 32}},
      {520, {12, 14, 22, 23, 28}}, {526, {5, 25, 26, 36, 38}},
  };
  for (const Row& row : rows)
    EXPECT_EQ(At(row.index).slots, row.slots) << "draw " << row.index;

  // Slots keep the order they are stored in: draws 7 and 402 are the two that are not ascending,
  // and sorting the data would lose that.
  std::vector<int> unordered;
  for (int i = 0; i < kDrawCount; ++i) {
    EXPECT_TRUE(IsValidDraw(At(i))) << "draw " << i;
    if (!std::is_sorted(At(i).slots.begin(), At(i).slots.end()))
      unordered.push_back(i);
  }
  EXPECT_EQ(unordered, (std::vector<int>{7, 402}));

  // Number 1's trend line starts with two misses and a hit.
  EXPECT_FALSE(At(0).Contains(1));
  EXPECT_FALSE(At(1).Contains(1));
  EXPECT_TRUE(At(2).Contains(1));
}

TEST(SuppliedFiguresTest, Frequencies) {
  struct Window {
    int first;  // archive index of the oldest counted draw
    Extreme lowest;
    Extreme highest;
  };
  const Window windows[] = {
      {RecentIndex(1), {24, {33}}, {42, {16}}},         // last 260
      {RecentIndex(246), {0, {8, 20, 33}}, {5, {29}}},  // last 15
      {0, {55, {23}}, {82, {6}}},                       // all draws
  };
  for (const Window& w : windows) {
    const Counts count = CountNumbers(w.first, kDrawCount - 1);
    EXPECT_EQ(FindExtreme(count, true), w.lowest) << "from draw " << w.first;
    EXPECT_EQ(FindExtreme(count, false), w.highest) << "from draw " << w.first;
  }

  struct Single {
    int number;
    int firstRow;  // recent row where the count starts
    int count;
  };
  // Number 30's counts 35, 16, 6, 2 and 2 over 260, 130, 65, 30 and 15 draws give the frequencies
  // in RegressionOfThirty, for example 35 / 260 = 13.46 %.
  const Single singles[] = {
      {1, 1, 35}, {29, 1, 33}, {30, 1, 35}, {30, 131, 16}, {30, 196, 6}, {30, 231, 2}, {30, 246, 2},
  };
  for (const Single& s : singles) {
    EXPECT_EQ(CountNumbers(RecentIndex(s.firstRow), kDrawCount - 1)[s.number], s.count)
        << "number " << s.number << " from row " << s.firstRow;
  }
}

std::vector<int> AllNumbersExcept(const std::vector<int>& leftOut) {
  std::vector<int> numbers;
  for (int n = 1; n <= kHighestNumber; ++n) {
    if (std::find(leftOut.begin(), leftOut.end(), n) == leftOut.end())
      numbers.push_back(n);
  }
  return numbers;
}

TEST(SuppliedFiguresTest, CompanionsOfOne) {
  struct Case {
    int firstRow;
    int drawnTimes;
    Extreme lowest;  // among the 38 other numbers
    Extreme highest;
  };
  const Case cases[] = {
      {1, 35, {1, {17}}, {9, {25}}},
      {246, 1, {0, AllNumbersExcept({1, 6, 10, 22, 32})}, {1, {6, 10, 22, 32}}},
  };
  for (const Case& c : cases) {
    Counts count{};
    for (int i = RecentIndex(c.firstRow); i < kDrawCount; ++i) {
      // Number 1 itself is tallied too, so count[1] is the number of draws that pass here, and
      // FindExtreme must leave 1 out. In the last 15 draws 1 occurs once, in draw 519, so 6, 10,
      // 22 and 32 have count 1 and the other 34 numbers 0.
      if (!At(i).Contains(1))
        continue;
      for (int slot = 1; slot <= kNumbersPerDraw; ++slot)
        ++count[At(i)[slot]];
    }
    EXPECT_EQ(count[1], c.drawnTimes) << "from row " << c.firstRow;
    EXPECT_EQ(FindExtreme(count, true, 1), c.lowest) << "from row " << c.firstRow;
    EXPECT_EQ(FindExtreme(count, false, 1), c.highest) << "from row " << c.firstRow;
  }
  EXPECT_TRUE(At(519).Contains(1));
}

TEST(SuppliedFiguresTest, OverdueChart) {
  // Fixed divisors, not the period lengths: the third and fifth periods have 35 and 15 draws but
  // 32 and 7 here. The expected figures below rest on these values.
  const std::array<int, 5> divisor = {130, 65, 32, 15, 7};
  std::array<double, kHighestNumber + 1> rating{};
  for (int p = 1; p <= 5; ++p) {
    const Counts count =
        CountNumbers(RecentIndex(kPeriodStart[p - 1]), RecentIndex(kPeriodStart[p]) - 1);
    for (int n = 1; n <= kHighestNumber; ++n) {
      // Hits lower the rating, with weight 1 in the oldest period up to 5 in the newest, so a
      // number absent of late stands high.
      rating[n] -= p * (static_cast<double>(count[n]) / divisor[p - 1] - 0.192307692);
    }
  }
  double ratingMin = 0.0;
  double ratingMax = -200.0;
  for (int n = 1; n <= kHighestNumber; ++n) {
    ratingMin = std::min(ratingMin, rating[n]);
    ratingMax = std::max(ratingMax, rating[n]);
  }
  EXPECT_EQ(ratingMin, rating[29]);
  EXPECT_EQ(ratingMax, rating[33]);
  EXPECT_EQ(Fixed(ratingMin, 3), "-1.541");
  EXPECT_EQ(Fixed(ratingMax, 3), "2.004");
  ASSERT_LT(ratingMin, 0.0);
  // Shifts the scale so that the lowest rating is 0. The maximum and the ratings must be moved
  // before ratingMin is reset: 2.004 + 1.541 = 3.545, and 331 / 3.545 cut to a whole number is 93.
  ratingMax -= ratingMin;
  for (int n = 1; n <= kHighestNumber; ++n)
    rating[n] -= ratingMin;
  ratingMin = 0.0;
  EXPECT_EQ(Fixed(ratingMax, 3), "3.545");
  const int scale = static_cast<int>(331 / (ratingMax - ratingMin));
  EXPECT_EQ(scale, 93);

  const std::map<int, int> tallest = {{33, 328}, {20, 300}, {8, 284}, {29, 0}};
  for (int n = 1; n <= kHighestNumber; ++n) {
    // Cuts down to a multiple of 4: for number 33, 3.545 * 93 / 4 = 82.4, so the height is 4 * 82
    // = 328.
    const int height = 4 * static_cast<int>(rating[n] * scale * 0.25);
    const auto known = tallest.find(n);
    if (known != tallest.end()) {
      EXPECT_EQ(height, known->second) << "number " << n;
    } else {
      EXPECT_LT(height, 284) << "number " << n;
    }
  }
}

TEST(SuppliedFiguresTest, RegressionOfThirty) {
  struct Row {
    std::string factor;
    std::string correlation;
    std::string percent;
    std::string frequency;
    int x0, y0, x1, y1;
  };
  const Row rows[] = {
      {"-0.32", "-0.0702", "0.493", "13.46", 60, 275, 578, 297},
      {"-0.81", "-0.0930", "0.864", "12.31", 320, 235, 578, 263},
      {"-0.09", "-0.0057", "0.003", "9.23", 450, 228, 578, 229},
      {"5.78", "0.2007", "4.028", "6.67", 520, 241, 578, 195},
      {"-7.14", "-0.0908", "0.824", "13.33", 550, 132, 578, 161},
  };
  for (int p = 1; p <= 5; ++p) {
    const int start = kPeriodStart[p - 1];
    // Unlike the periods of the OVERDUE chart, these windows all run to the newest draw: 260, 130,
    // 65, 30 and 15 rows.
    const int n = 261 - start;
    std::vector<double> y;
    for (int k = start; k <= 260; ++k)
      y.push_back(At(RecentIndex(k)).Contains(30) ? 1.0 : 0.0);
    double sumX = 0.0;
    double sumY = 0.0;
    for (int i = 1; i <= n; ++i) {
      sumX += i;
      sumY += y[static_cast<std::size_t>(i - 1)];
    }
    const double xMean = sumX / n;
    const double yMean = sumY / n;
    double sxy = 0.0;
    double sxx = 0.0;
    double syy = 0.0;
    for (int i = 1; i <= n; ++i) {
      const double dy = y[static_cast<std::size_t>(i - 1)] - yMean;
      sxy += (i - xMean) * dy;
      sxx += (i - xMean) * (i - xMean);
      syy += dy * dy;
    }
    const double b = sxy / sxx;
    const double a = yMean - b * xMean;
    const double r = (sxy / n) / std::sqrt(sxx / n) / std::sqrt(syy / n);
    const double fitEnd = a + b * n;
    const double f = (fitEnd - a) / n;
    const int base = 365 - 34 * (p + 1);
    // Both ends are cut to whole pixels before subtracting; cutting the difference instead could
    // be one off. The line ends at base, and as y grows downwards a falling trend starts above it:
    // 275 against 297 in period 1.
    const int rise = static_cast<int>(fitEnd * 270) - static_cast<int>(a * 270);

    const Row& want = rows[p - 1];
    SCOPED_TRACE("period " + std::to_string(p));
    EXPECT_EQ(Fixed(f * 1000, 2), want.factor);
    EXPECT_EQ(Fixed(r, 4), want.correlation);
    EXPECT_EQ(Fixed(r * r * 100, 3), want.percent);
    EXPECT_EQ(Fixed(yMean * 100, 2), want.frequency);
    EXPECT_EQ(2 * start + 58, want.x0);
    EXPECT_EQ(base + rise, want.y0);
    EXPECT_EQ(578, want.x1);
    EXPECT_EQ(base, want.y1);
  }
}

// Skip lengths of `number` ending in the last `window` draws, plus the run still open.
std::map<int, int> CountSkips(int number, int window) {
  std::map<int, int> hist;
  // Index just after the latest hit, so i - prev is the number of misses between two hits: 499 and
  // 519 give 519 - 500 = 19.
  int prev = 0;
  for (int i = 0; i < kDrawCount; ++i) {
    if (!At(i).Contains(number))
      continue;
    const int gap = i - prev;
    prev = i + 1;
    // A run counts by where it ends, even if it began before the window, which is why the loop
    // starts at draw 0. Runs of 99 or more share entry 99.
    if (i >= kDrawCount - window)
      ++hist[std::min(gap, 99)];
  }
  if (prev < kDrawCount)
    ++hist[std::min(kDrawCount - prev, 99)];
  return hist;
}

TEST(SuppliedFiguresTest, SkippingHabits) {
  struct Whole {
    int number;
    int window;
    std::map<int, int> hist;
  };
  const Whole wholes[] = {
      {29, 15, {{0, 1}, {1, 3}, {6, 2}}},
      {33, 15, {{29, 1}}},
      {1, 15, {{7, 1}, {19, 1}}},
  };
  for (const Whole& w : wholes)
    EXPECT_EQ(CountSkips(w.number, w.window), w.hist) << w.number;

  struct Cell {
    int number;
    int window;
    int skip;
    int count;
  };
  const Cell cells[] = {{16, 260, 0, 8}, {16, 260, 1, 8}, {12, 527, 0, 10}};
  for (const Cell& c : cells) {
    EXPECT_EQ(CountSkips(c.number, c.window)[c.skip], c.count)
        << "number " << c.number << " skip " << c.skip;
  }
  // The 42 hits of 16 in the last 260 draws close 42 runs, and the one still open makes 43.
  int total16 = 0;
  for (auto [skip, count] : CountSkips(16, 260))
    total16 += count;
  EXPECT_EQ(total16, 43);
}

TEST(SuppliedFiguresTest, TrendGraphStaysBetween83And365) {
  int top = 32000;
  int bottom = -32000;
  std::vector<int> firstPointsOfOne;
  for (int t = 1; t <= kHighestNumber; ++t) {
    for (int s = 0; s < kDrawCount; ++s) {
      double y = 220.0;
      for (int i = s; i <= std::min(s + 599, kDrawCount - 1); ++i) {
        // The sum keeps its fraction and only the plotted point is cut, so the cuts do not add up:
        // miss, miss, hit from 220 gives 221, 222 and 215.2, plotted at 215.
        y += At(i).Contains(t) ? -6.8 : 1.0;
        const int point = static_cast<int>(y);
        top = std::min(top, point);
        bottom = std::max(bottom, point);
        if (t == 1 && s == 0 && i < 3)
          firstPointsOfOne.push_back(point);
      }
    }
  }
  EXPECT_EQ(top, 83);
  EXPECT_EQ(bottom, 365);
  EXPECT_EQ(firstPointsOfOne, (std::vector<int>{221, 222, 215}));
}

}  // namespace
}  // namespace varnel
