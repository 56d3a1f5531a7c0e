// The regression rows: the fit of the tested number's record in each period, its texts and its
// line.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "figures/regression_figures.h"
#include "figures_fixture.h"

namespace varnel {
namespace {

using testing_support::FixtureHistory;

struct Row {
  std::string factor;       // 7 characters
  std::string correlation;  // 8
  std::string percent;      // 9
  std::string frequency;    // 6
  int x1, y1, x2, y2;
};

// 30 is drawn in the two newest rows, 259 and 260, and nowhere else. In a period of n rows that
// is a hit at x = n - 1 and x = n; the fits below were worked out by hand (b = sxy / sxx,
// a = mean y - b mean x, r = sxy / sqrt(sxx syy)), and the line rises by trunc(270 (a + b n)) -
// trunc(270 a) from the period's base 365 - 34 (p + 1).
TEST(RegressionFigures, ANumberDrawnInTheTwoNewestRows) {
  const Draw plain{{1, 2, 3, 4, 5}};
  const Draw with30{{26, 27, 28, 29, 30}};
  const RegressionFigures f =
      ComputeRegressionFigures(FixtureHistory({plain}, {with30, with30}), 30);
  EXPECT_EQ(f.hitCount, 2);
  for (int k = 1; k <= 260; ++k)
    EXPECT_EQ(f.hit[static_cast<std::size_t>(k)], k >= 259) << k;

  const Row rows[5] = {
      // n 260: b 0.000176, r 0.1513, r^2 2.28997 %; a * 270 = -4.13, fit end * 270 = 8.24.
      {"   0.18", "  0.1513", "{ 2.290%}", " 0.77%", 60, 309, 578, 297},
      // n 130: b 0.000699, r 0.2132; -8.21 and 16.33.
      {"   0.70", "  0.2132", "{ 4.545%}", " 1.54%", 320, 287, 578, 263},
      // n 65: b 0.002753, r 0.2991; -16.23 and 32.10.
      {"   2.75", "  0.2991", "{ 8.949%}", " 3.08%", 450, 277, 578, 229},
      // n 30: b 0.012458, r 0.4323; -34.14 and 66.77.
      {"  12.46", "  0.4323", "{18.687%}", " 6.67%", 520, 295, 578, 195},
      // n 15: b 13 / 280, r 13 / sqrt(485.33); -64.29 and 123.75.
      {"  46.43", "  0.5901", "{34.821%}", "13.33%", 550, 348, 578, 161},
  };
  for (int p = 1; p <= 5; ++p) {
    SCOPED_TRACE("period " + std::to_string(p));
    const RegressionRow& got = f.rows[static_cast<std::size_t>(p - 1)];
    const Row& want = rows[p - 1];
    EXPECT_EQ(got.factorText, want.factor);
    EXPECT_EQ(got.correlationText, want.correlation);
    EXPECT_EQ(got.percentText, want.percent);
    EXPECT_EQ(got.frequencyText, want.frequency);
    EXPECT_EQ((std::vector<int>{got.lineX1, got.lineY1, got.lineX2, got.lineY2}),
              (std::vector<int>{want.x1, want.y1, want.x2, want.y2}));
  }
  EXPECT_DOUBLE_EQ(f.rows[4].slope, 13.0 / 280);
  EXPECT_DOUBLE_EQ(f.rows[4].yMean, 2.0 / 15);
}

// The fit is the textbook one, summed over i = 1..n term by term, to the last bit: the texts are
// rounded from it and the line's ends truncated, so a last bit can move a pixel or a digit.
TEST(RegressionFigures, TheFitIsThePlainSumsToTheLastBit) {
  std::mt19937 random(7);
  std::vector<RegressionHits> records;
  for (const double share : {0.0, 0.02, 0.128, 0.5, 0.97, 1.0}) {
    for (int r = 0; r < 40; ++r) {
      std::bernoulli_distribution drawn(share);
      RegressionHits hit{};
      for (int k = 1; k <= DrawHistory::kRecentRows; ++k)
        hit[static_cast<std::size_t>(k)] = drawn(random);
      records.push_back(hit);
    }
  }
  for (const RegressionHits& hit : records) {
    for (int p = 1; p <= 5; ++p) {
      const int first = PeriodStart(p);
      const int n = PeriodLength(p);
      double sumX = 0, sumY = 0;
      for (int i = 1; i <= n; ++i) {
        sumX += i;
        sumY += hit[static_cast<std::size_t>(first + i - 1)] ? 1 : 0;
      }
      const double xMean = sumX / n, yMean = sumY / n;
      double sxy = 0, sxx = 0, syy = 0;
      for (int i = 1; i <= n; ++i) {
        const double dx = i - xMean;
        const double dy = (hit[static_cast<std::size_t>(first + i - 1)] ? 1 : 0) - yMean;
        sxy += dx * dy;
        sxx += dx * dx;
        syy += dy * dy;
      }
      const double b = sxy / sxx;
      const double a = yMean - b * xMean;
      const double sx = std::sqrt(sxx / n), sy = std::sqrt(syy / n);
      const RegressionRow row = FitRegressionRow(hit, p);
      EXPECT_EQ(row.yMean, yMean);
      EXPECT_EQ(row.slope, b);
      EXPECT_EQ(row.intercept, a);
      EXPECT_EQ(row.fitEnd, a + b * n);
      ASSERT_EQ(row.correlation.has_value(), sx != 0 && sy != 0);
      if (row.correlation) {
        EXPECT_EQ(*row.correlation, sxy / n / sx / sy);
      }
    }
  }
}

}  // namespace
}  // namespace varnel
