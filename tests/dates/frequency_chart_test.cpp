#include "dates/frequency_chart_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/command_ids.h"
#include "support/screen_fixture.h"

namespace varnel {
namespace {

using namespace commands;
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
      : OpenScreen(kFrequencyChart, std::move(h)) {
    state().selectedDraw = selectedDraw;
    Press(kOpenView);
  }
};

TEST(FrequencyChart, PaintOfTheFirstDraw) {
  OpenChart chart(0);
  ASSERT_EQ(chart.state().screenState, 11);
  EXPECT_EQ(chart.screen().title(), "Frequency Chart");
  EXPECT_EQ(chart.screen().menu().name, "menu_1");
  ASSERT_EQ(chart.screen().buttons().size(), 1u);
  EXPECT_EQ(chart.screen().buttons()[0].id, kExitView);
  const std::vector<std::string>& ops = chart.Paint();
  ASSERT_FALSE(ops.empty());
  // The frame, the count axis and the bars first, then the number axis and the rest beside them.
  EXPECT_EQ(ops[0], "filled 1 1 637 439 3 #FF0000");
  EXPECT_EQ(ops[1], "line 40 5 40 356 solid 3 #007F00");
  EXPECT_EQ(ops[2], Bar(39, 24));
  const int axis = IndexOf(ops, "line 38 357 630 357 solid 3 #007F00");
  EXPECT_GT(axis, IndexOf(ops, Bar(1, 356)));
  EXPECT_LT(axis, IndexOf(ops, "text 50 5 #00007F \"Number of Times Numbers Drawn\""));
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
  OpenScreen screen(kFrequencyChart);
  screen.Press(kOneDrawBack);
  screen.Press(kOpenView);
  const std::vector<std::string> first = screen.Paint();
  screen.Press(kExitView);
  EXPECT_EQ(screen.state().screenState, 5);
  EXPECT_EQ(screen.state().selectedDraw, 525);
  for (int id : {kChartSelectDateHelp, kGoBack100, kGoForward1000})
    EXPECT_TRUE(screen.host().IsEnabled(id)) << id;
  screen.Press(kOpenView);
  EXPECT_EQ(screen.Paint(), first);
  EXPECT_NE(IndexOf(first, "text 51 415 #0000FF \"Monday February 24, 1997      (526 Draws)\""),
            -1);
}

// Whatever the figures say, the picture shows: each mark of the scale, labelled or not, the
// minimum at its foot, and a bar to FrequencyChartBarTop for every number.
TEST(FrequencyChart, PaintsItsFigures) {
  struct Case {
    int selectedDraw;
    DrawHistory history;
  };
  const Case cases[] = {
      {259, testing_support::MarkedHistory()},
      {258, testing_support::MarkedHistory()},
      {300, DrawHistory::Supplied()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selectedDraw);
    OpenChart chart(c.selectedDraw, c.history);
    const std::vector<std::string>& ops = chart.Paint();
    const FrequencyChartFigures f = ComputeFrequencyChartFigures(c.history, c.selectedDraw);
    std::vector<std::string> scale;
    for (const ChartScaleMark& m : f.marks) {
      const std::string y = std::to_string(355 - m.height);
      if (m.labelled) {
        std::string value = std::to_string(m.value);
        value.insert(0, 4 - value.size(), ' ');
        scale.push_back("text 3 " + std::to_string(347 - m.height) + " #7F007F \"" + value + "\"");
        scale.push_back("line 35 " + y + " 39 " + y + " solid 1 #7F007F");
      } else {
        scale.push_back("line 37 " + y + " 39 " + y + " solid 1 #7F007F");
      }
    }
    std::string minimum = std::to_string(f.minCount);
    minimum.insert(0, 4 - minimum.size(), ' ');
    scale.push_back("text 3 355 #7F007F \"" + minimum + "\"");
    const int first = IndexOf(ops, scale.front());
    ASSERT_NE(first, -1);
    ASSERT_LE(first + scale.size(), ops.size());
    EXPECT_EQ(std::vector<std::string>(ops.begin() + first,
                                       ops.begin() + first + static_cast<long>(scale.size())),
              scale);
    for (int n = 1; n <= 39; ++n) {
      const int top = FrequencyChartBarTop(f.count[static_cast<std::size_t>(n)], f);
      const int bar = IndexOf(ops, Bar(n, top));
      ASSERT_NE(bar, -1) << n;
      if (f.count[static_cast<std::size_t>(n)] != f.minCount) {
        EXPECT_EQ(ops[static_cast<std::size_t>(bar + 1)], Guide(n, top)) << n;
      }
    }
  }
}

// The chart keeps its counts between paints, and counts again after the history has changed:
// the oldest draw of MarkedHistory(), {1..5}, replaced by {21..25} while the chart is open, and
// then its newest, {35..39}, by {26..30}.
TEST(FrequencyChart, FollowsAChangeOfTheHistory) {
  OpenChart chart(259, testing_support::MarkedHistory());
  // 257 drawings between the least and the most drawn: one drawing is 1.29 pixels, a bar of 1.
  EXPECT_NE(IndexOf(chart.Paint(), Bar(35, 354)), -1);
  EXPECT_NE(IndexOf(chart.host().painted.ops(), Bar(21, 356)), -1);
  ASSERT_EQ(chart.app.history().StoreDraw(1, {21, 22, 23, 24, 25}), StoreResult::kStored);
  {
    const std::vector<std::string>& ops = chart.Paint();
    for (int n = 21; n <= 25; ++n)
      EXPECT_NE(IndexOf(ops, Bar(n, 354)), -1) << n;
    EXPECT_NE(IndexOf(ops, Bar(35, 354)), -1);
  }
  ASSERT_EQ(chart.app.history().StoreDraw(260, {26, 27, 28, 29, 30}), StoreResult::kStored);
  const std::vector<std::string>& ops = chart.Paint();
  for (int n = 26; n <= 30; ++n)
    EXPECT_NE(IndexOf(ops, Bar(n, 354)), -1) << n;
  for (int n = 35; n <= 39; ++n)
    EXPECT_NE(IndexOf(ops, Bar(n, 356)), -1) << n;
}

}  // namespace
}  // namespace varnel
