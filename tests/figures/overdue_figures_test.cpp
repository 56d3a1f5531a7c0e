// The overdue ratings: the raw rating of a number from its counts in the five blocks of the last
// 260 rows, and the ratings stretched onto the chart.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "figures/overdue_figures.h"
#include "figures/text_format.h"
#include "figures_fixture.h"

namespace varnel {
namespace {

using testing_support::MarkedHistory;

// The blocks are the rows 1..130, 131..195, 196..230, 231..245 and 246..260, divided by 130, 65,
// 32, 15 and 7; the reference share is 0.192307692, which the five weights 1..5 make 2.88461538.
// The ratings below were worked out by hand from those.
TEST(OverdueFigures, RatingsOfMarkedHistory) {
  struct Case {
    std::vector<int> numbers;
    const char* why;
    double raw;
    double shifted;  // after the lowest, that of 1..4, is moved to 0
    int barHeight;
  };
  const Case cases[] = {
      // 130/130, 65/65, 35/32, 14/15 and 13/7, weighted 1..5, sum to 19.300298.
      {{1, 2, 3, 4}, "in every plain row and row 259", -16.415682239, 0, 0},
      {{5}, "in every plain row only: 12/7 in the newest block", -15.701396525, 0.714285714, 12},
      {{6, 16, 35},
       "once in the newest block (rows 259, 246, 260)",
       2.170329666,
       18.586011905,
       312},
      {{11, 12}, "once in the fourth block (row 245)", 2.617948713, 19.033630952, 320},
      {{21, 34}, "never", 2.884615380, 19.300297619, 328},
  };
  const OverdueRatings raw = RawOverdueRatings(MarkedHistory());
  const OverdueFigures f = NormalizeOverdueRatings(raw);
  // The range 19.300298 over 331 pixels: 17 pixels a unit.
  EXPECT_EQ(f.ratingScale, 17);
  EXPECT_EQ(f.ratingMin, 0);
  EXPECT_NEAR(f.ratingMax, 19.300297619, 1e-8);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    for (int n : c.numbers) {
      const auto i = static_cast<std::size_t>(n);
      EXPECT_NEAR(raw[i], c.raw, 1e-8) << n;
      EXPECT_NEAR(f.overdueRating[i], c.shifted, 1e-8) << n;
      EXPECT_EQ(f.barHeight[i], c.barHeight) << n;
    }
  }
  EXPECT_EQ(FixedPoint(raw[1], 3), "-16.416");
  EXPECT_EQ(FixedPoint(f.overdueRating[35], 3), "18.586");
}

TEST(OverdueFigures, RawRatingOfBlockCounts) {
  struct Case {
    std::array<int, 5> blockCount;
    double rating;
  };
  const Case cases[] = {
      {{0, 0, 0, 0, 0}, 2.884615380},
      // Each block at exactly its divisor: 1 - 0.192307692 per weight.
      {{130, 65, 32, 15, 7}, -12.115384620},
      // The newest block alone, once: 2.88461538 - 5/7.
      {{0, 0, 0, 0, 1}, 2.170329666},
      {{25, 0, 0, 0, 0}, 2.692307688},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(RawOverdueRating(c.blockCount), c.rating, 1e-8);
}

TEST(OverdueFigures, Normalisation) {
  struct Case {
    const char* what;
    double low;   // the rating of number 1
    double high;  // the rating of number 2
    double rest;  // the rating of every other number
    int ratingScale;
    double ratingMax;
    std::vector<int> heights;  // of 1, 2 and 3
  };
  const Case cases[] = {
      // Shifted by 1: 2 rises to 3.31, 3 to 0.039 whose 3.9 pixels truncate to a stub.
      {"shift", -1.0, 2.31, -0.961, 100, 3.31, {0, 328, 0}},
      {"no shift", 0.5, 3.31, 1.0, 100, 3.31, {48, 328, 100}},
      // All equal: a zero range, scaled as if it were one unit, all stubs.
      {"all equal, negative", -0.7, -0.7, -0.7, 331, 0, {0, 0, 0}},
      {"all zero", 0, 0, 0, 331, 0, {0, 0, 0}},
      // All equal and positive: nothing to shift, the common rating is the whole range.
      {"all equal, positive", 0.25, 0.25, 0.25, 1324, 0.25, {328, 328, 328}},
      // A range far below a 16-bit scale must not overflow it.
      {"tiny range", 0, 1e-9, 0, 32767, 1e-9, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OverdueRatings raw{};
    raw.fill(c.rest);
    raw[1] = c.low;
    raw[2] = c.high;
    const OverdueFigures f = NormalizeOverdueRatings(raw);
    EXPECT_EQ(f.ratingMin, 0);
    EXPECT_DOUBLE_EQ(f.ratingMax, c.ratingMax);
    EXPECT_EQ(f.ratingScale, c.ratingScale);
    EXPECT_EQ((std::vector<int>{f.barHeight[1], f.barHeight[2], f.barHeight[3]}), c.heights);
    for (int n = 1; n <= 39; ++n) {
      EXPECT_EQ(f.barHeight[static_cast<std::size_t>(n)] % 4, 0);
      EXPECT_LE(f.barHeight[static_cast<std::size_t>(n)], 328);
    }
  }
}

}  // namespace
}  // namespace varnel
