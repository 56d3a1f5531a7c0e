// The Trend Graph's line: from (7, 220), 1 pixel down for every draw without the number and 6.8
// up for every draw with it, over at most 600 draws from the chosen one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "figures/trend_graph_figures.h"
#include "figures_fixture.h"

namespace varnel {

// How gtest shows one in a failure.
void PrintTo(const TrendPoint& p, std::ostream* os) {
  *os << "(" << p.x << ", " << p.y << ")";
}

namespace {

using testing_support::FixtureHistory;

// A history of `count` draws none of which holds 39.
DrawHistory Without39(int count) {
  return FixtureHistory({Draw{{1, 2, 3, 4, 5}}, Draw{{6, 7, 8, 9, 10}}}, {}, count);
}

// 7 is drawn at archive 2, 3 and 259 (the newest) of 260 draws, nowhere else.
TEST(TrendGraphFigures, HandCountedLines) {
  const Draw miss{{1, 2, 3, 4, 5}};
  const Draw hit{{7, 8, 9, 10, 11}};
  std::vector<Draw> archive(260, miss);
  archive[2] = archive[3] = archive[259] = hit;
  const DrawHistory history = DrawHistory::FromArchive(std::move(archive)).value();
  struct Case {
    int selectedDraw;
    std::string spanText;
    int lastDraw;
    std::vector<TrendPoint> points;  // the first ones
    std::size_t count;
    TrendPoint last;
  };
  const Case cases[] = {
      // 221, 222, then 215.2 and 208.4; after all 260 draws 220 + 257 - 20.4 = 456.6, held at
      // the foot of the band.
      {0,
       "260  Draws",
       259,
       {{7, 220}, {8, 221}, {9, 222}, {10, 215}, {11, 208}},
       261,
       {267, kTrendBottom}},
      {258, "2  Draws", 259, {{7, 220}, {8, 221}, {9, 214}}, 3, {9, 214}},
      {259, "1 Draw", 259, {{7, 220}, {8, 213}}, 2, {8, 213}},
      {257, "3  Draws", 259, {{7, 220}, {8, 221}, {9, 222}, {10, 215}}, 4, {10, 215}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selectedDraw);
    const TrendGraphFigures f = ComputeTrendGraphFigures(history, c.selectedDraw, 260, 7);
    EXPECT_EQ(f.n, 260 - c.selectedDraw);
    EXPECT_EQ(f.spanText, c.spanText);
    EXPECT_EQ(f.lastDraw, c.lastDraw);
    ASSERT_EQ(f.points.size(), c.count);
    EXPECT_EQ(std::vector<TrendPoint>(f.points.begin(),
                                      f.points.begin() + static_cast<long>(c.points.size())),
              c.points);
    EXPECT_EQ(f.points.back(), c.last);
  }
}

TEST(TrendGraphFigures, SpansAndFirstPoints) {
  struct Case {
    const char* name;
    int count;  // 0: the supplied history
    int selectedDraw;
    int testedNumber;
    std::string spanText;
    int lastDraw;
    std::vector<TrendPoint> firstPoints;
    int lastX;
  };
  const Case cases[] = {
      {"whole history", 0, 0, 1, "527  Draws", 526, {{7, 220}, {8, 221}, {9, 222}, {10, 215}}, 534},
      {"newest draw, drawn", 0, 526, 26, "1 Draw", 526, {{7, 220}, {8, 213}}, 8},
      {"newest draw, not drawn", 0, 526, 1, "1 Draw", 526, {{7, 220}, {8, 221}}, 8},
      // With more than 600 draws after the start the span is cut at 600.
      {"601 to go", 700, 99, 39, "600  Draws", 698, {{7, 220}, {8, 221}}, 607},
      {"600 to go", 700, 100, 39, "600  Draws", 699, {{7, 220}, {8, 221}}, 607},
      {"long history", 700, 0, 39, "600  Draws", 599, {{7, 220}, {8, 221}}, 607},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DrawHistory h = c.count ? Without39(c.count) : DrawHistory::Supplied();
    const TrendGraphFigures f =
        ComputeTrendGraphFigures(h, c.selectedDraw, h.drawCount(), c.testedNumber);
    EXPECT_EQ(f.spanText, c.spanText);
    EXPECT_EQ(f.lastDraw, c.lastDraw);
    ASSERT_GE(f.points.size(), c.firstPoints.size());
    EXPECT_EQ(std::vector<TrendPoint>(f.points.begin(),
                                      f.points.begin() + static_cast<long>(c.firstPoints.size())),
              c.firstPoints);
    EXPECT_EQ(f.points.back().x, c.lastX);
    EXPECT_EQ(f.points.size(), static_cast<std::size_t>(c.lastX - 6));
  }
}

TEST(TrendGraphFigures, HeightsAccumulateBeforeTruncation) {
  // 39 drawn every third draw: +1 +1 -6.8 repeated drifts by -4.8 per three draws. Summed in
  // floating point the third point of the k-th round is trunc(220 - 4.8k); truncating every
  // step would lose the fractions and fall behind.
  const Draw hit{{1, 2, 3, 4, 39}};
  const Draw miss{{1, 2, 3, 4, 5}};
  const DrawHistory h = FixtureHistory({miss, miss, hit}, {}, 300);
  const TrendGraphFigures f = ComputeTrendGraphFigures(h, 0, h.drawCount(), 39);
  for (int k = 1; k <= 12; ++k) {
    // Every fifth round the exact sum is whole, where either neighbouring pixel is right.
    if (k % 5 == 0)
      continue;
    const TrendPoint& p = f.points[static_cast<std::size_t>(3 * k)];
    EXPECT_EQ(p.x, 7 + 3 * k);
    EXPECT_EQ(p.y, static_cast<int>(220.0 + k * (2.0 - 6.8))) << k;
  }
}

}  // namespace
}  // namespace varnel
