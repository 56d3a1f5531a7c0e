#include "dates/frequency_chart_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/screen_fixture.h"

namespace varnel {
namespace {

using testing_support::FixtureHistory;
using testing_support::IndexOf;
using testing_support::OpenScreen;
using testing_support::OpsEndingWith;

std::string Bar(int n, int top) {
  const std::string x = std::to_string(15 * n + 39);
  return "line " + x + " 355 " + x + " " + std::to_string(top) + " solid 3 #7F007F";
}
std::string Guide(int n, int top) {
  const std::string y = std::to_string(top);
  return "line 41 " + y + " " + std::to_string(15 * n + 39) + " " + y + " dotted 1 #FF00FF";
}

// The chart opened from its selector at `selectedDraw`.
struct OpenChart : OpenScreen {
  explicit OpenChart(int selectedDraw, DrawHistory h = DrawHistory::Supplied())
      : OpenScreen(1004, std::move(h)) {
    state().selectedDraw = selectedDraw;
    Press(1020);
  }
};

TEST(FrequencyChart, FiguresOfTheSuppliedHistory) {
  struct Case {
    int selectedDraw;
    int maxCount, mostDrawn;
    int minCount, leastDrawn;
    double chartScale;
    int labelStep;
    std::vector<ChartScaleMark> someMarks;
    std::size_t markCount;
  };
  const Case cases[] = {
      {0, 1, 12, 0, 1, 331.0, 1, {{1, 331, true}}, 1},
      {1, 2, 0, 0, 1, 165.5, 1, {{1, 165, true}, {2, 331, true}}, 2},
      // 27 drawings between the least and the most drawn: values up to 82 fall below 335, the
      // loop stops once the next height would reach 350.
      {526, 82, 6, 55, 23, 331.0 / 27, 2, {{56, 12, true}, {57, 24, false}, {82, 331, true}}, 27},
  };
  DrawHistory h = DrawHistory::Supplied();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selectedDraw);
    const FrequencyChartFigures f = ComputeFrequencyChartFigures(h, c.selectedDraw);
    EXPECT_EQ(f.maxCount, c.maxCount);
    EXPECT_EQ(f.minCount, c.minCount);
    if (c.mostDrawn) {
      EXPECT_EQ(f.count[c.mostDrawn], c.maxCount);
    }
    EXPECT_EQ(f.count[c.leastDrawn], c.minCount);
    EXPECT_DOUBLE_EQ(f.chartScale, c.chartScale);
    EXPECT_EQ(f.labelStep, c.labelStep);
    ASSERT_EQ(f.marks.size(), c.markCount);
    for (const ChartScaleMark& m : c.someMarks) {
      const ChartScaleMark& got = f.marks[static_cast<std::size_t>(m.value - c.minCount - 1)];
      EXPECT_EQ(got.value, m.value);
      // A whole-number height may come out one pixel lower in floating point.
      EXPECT_NEAR(got.height, m.height, 1) << m.value;
      EXPECT_EQ(got.labelled, m.labelled) << m.value;
    }
    for (const ChartScaleMark& m : f.marks) {
      EXPECT_EQ(m.labelled, m.value % c.labelStep == 0);
      EXPECT_LT(m.height, 335);
    }
  }
}

TEST(FrequencyChart, PaintOfTheFirstDraw) {
  OpenChart chart(0);
  ASSERT_EQ(chart.state().screenState, 11);
  EXPECT_EQ(chart.screen().title(), "Frequency Chart");
  EXPECT_EQ(chart.screen().menu().name, "menu_1");
  ASSERT_EQ(chart.screen().buttons().size(), 1u);
  EXPECT_EQ(chart.screen().buttons()[0].id, 1017);
  const std::vector<std::string>& ops = chart.Paint();
  ASSERT_FALSE(ops.empty());
  EXPECT_EQ(ops[0], "filled 1 1 637 439 3 #FF0000");
  EXPECT_EQ(ops[1], "line 38 357 630 357 solid 3 #007F00");
  EXPECT_NE(IndexOf(ops, "text 51 415 #0000FF \"Friday January 17, 1992       (1 Draw)\""), -1);
  EXPECT_NE(IndexOf(ops, "text 51 395 #0000FF \"Friday January 17, 1992\""), -1);
  // One labelled value, 1, and the minimum 0 at the foot of the scale.
  const int label = IndexOf(ops, "text 3 16 #7F007F \"   1\"");
  ASSERT_NE(label, -1);
  EXPECT_EQ(ops[static_cast<std::size_t>(label + 1)], "line 35 24 39 24 solid 1 #7F007F");
  EXPECT_EQ(ops[static_cast<std::size_t>(label + 2)], "text 3 355 #7F007F \"   0\"");
  EXPECT_EQ(OpsEndingWith(ops, "solid 1 #7F007F").size(), 1u);
  // The five drawn numbers reach the top with a guide line; the rest are stubs without one.
  EXPECT_EQ(OpsEndingWith(ops, "dotted 1 #FF00FF").size(), 5u);
  for (int n = 1; n <= 39; ++n) {
    const bool drawn = n == 12 || n == 15 || n == 20 || n == 36 || n == 39;
    const int bar = IndexOf(ops, Bar(n, drawn ? 24 : 356));
    ASSERT_NE(bar, -1) << n;
    if (drawn) {
      EXPECT_EQ(ops[static_cast<std::size_t>(bar + 1)], Guide(n, 24)) << n;
    }
  }
}

TEST(FrequencyChart, PaintOfAllDraws) {
  OpenChart chart(526);
  const std::vector<std::string>& ops = chart.Paint();
  EXPECT_NE(IndexOf(ops, "text 51 415 #0000FF \"Tuesday February 25, 1997     (527 Draws)\""), -1);
  // Even values labelled, odd ones short ticks; the minimum written at the foot.
  EXPECT_EQ(chart.host().painted.Count("text 3 "), 15) << "14 labels and the minimum";
  for (int v = 56; v <= 80; v += 2)
    EXPECT_EQ(chart.host().painted.Count("text 3 " + std::to_string(347 - (v - 55) * 331 / 27)), 1)
        << v;
  EXPECT_NE(IndexOf(ops, "text 3 355 #7F007F \"  55\""), -1);
  EXPECT_EQ(OpsEndingWith(ops, "solid 1 #7F007F").size(), 27u);
  EXPECT_NE(IndexOf(ops, Bar(23, 356)), -1);
  EXPECT_EQ(OpsEndingWith(ops, "dotted 1 #FF00FF").size(), 38u);
  // The most drawn number reaches the top of the chart, within the rounding of its height.
  EXPECT_TRUE(IndexOf(ops, Bar(6, 24)) != -1 || IndexOf(ops, Bar(6, 25)) != -1);
}

TEST(FrequencyChart, DegenerateRanges) {
  // 39 draws in which every number comes exactly five times: no range to divide by. The
  // scale is that of one drawing and every bar is a stub.
  std::vector<Draw> even;
  for (int i = 0; i < 39; ++i) {
    Draw d;
    for (int j = 0; j < 5; ++j)
      d.slots[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>((i + 8 * j) % 39 + 1);
    even.push_back(d);
  }
  {
    OpenChart chart(38, FixtureHistory(even, {}, 300));
    const FrequencyChartFigures f = ComputeFrequencyChartFigures(chart.app.history(), 38);
    EXPECT_EQ(f.minCount, 5);
    EXPECT_EQ(f.maxCount, 5);
    EXPECT_DOUBLE_EQ(f.chartScale, 331.0);
    EXPECT_EQ(f.marks, (std::vector<ChartScaleMark>{{6, 331, true}}));
    const std::vector<std::string>& ops = chart.Paint();
    EXPECT_EQ(OpsEndingWith(ops, " 356 solid 3 #7F007F").size(), 39u);
    EXPECT_TRUE(OpsEndingWith(ops, "dotted 1 #FF00FF").empty());
  }
  {
    // A range of 4000 drawings floors the scale at 0.1 pixels a drawing; the bars of 1..5 stop
    // at the top of the chart rather than running off the window.
    const Draw same{{1, 2, 3, 4, 5}};
    OpenChart chart(3999, FixtureHistory({same}, {}, 4000));
    const FrequencyChartFigures f = ComputeFrequencyChartFigures(chart.app.history(), 3999);
    EXPECT_DOUBLE_EQ(f.chartScale, 0.1);
    EXPECT_EQ(f.labelStep, 161);
    const std::vector<std::string>& ops = chart.Paint();
    for (int n = 1; n <= 5; ++n)
      EXPECT_NE(IndexOf(ops, Bar(n, 24)), -1) << n;
  }
}

TEST(FrequencyChart, ExitReturnsToTheSelectorAndReopensTheSameChart) {
  OpenScreen screen(1004);
  screen.Press(1021);
  screen.Press(1020);
  const std::vector<std::string> first = screen.Paint();
  screen.Press(1017);
  EXPECT_EQ(screen.state().screenState, 5);
  EXPECT_EQ(screen.state().selectedDraw, 525);
  for (int id : {1131, 301, 404})
    EXPECT_TRUE(screen.host().IsEnabled(id)) << id;
  screen.Press(1020);
  EXPECT_EQ(screen.Paint(), first);
  EXPECT_NE(IndexOf(first, "text 51 415 #0000FF \"Monday February 24, 1997      (526 Draws)\""),
            -1);
}

}  // namespace
}  // namespace varnel
