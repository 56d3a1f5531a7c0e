#include "analysis/frequency_analyzer_window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "analysis/bar_chart.h"
#include "shell/command_ids.h"
#include "support/screen_fixture.h"

namespace varnel {
namespace {

using namespace commands;
using testing_support::IndexOf;
using testing_support::OpenScreen;
using testing_support::OpsEndingWith;

// A count-axis label: the value right-aligned in three characters at (8, y).
std::string Label(int y, int value) {
  std::string text = std::to_string(value);
  text.insert(0, 3 - text.size(), ' ');
  return "text 8 " + std::to_string(y) + " #00007F \"" + text + "\"";
}

TEST(FrequencyAnalyzer, SuppliedHistoryPeriods) {
  struct Case {
    int button;
    int timePeriod;
    int minCount;
    std::vector<int> atMinimum;
    int maxCount;
    int highest;
    int scale;
    int labelEvery;
    std::string title;
  };
  const Case cases[] = {
      {kDraws260, 1, 24, {33}, 42, 16, 18, 1, "Past 260 Draws"},
      {kDraws15, 5, 0, {8, 20, 33}, 5, 29, 66, 1, "Past 15 Draws"},
  };
  OpenScreen screen(kFrequencyAnalyses);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timePeriod);
    const FrequencyFigures f = ComputeFrequencyFigures(screen.app.history(), c.timePeriod);
    EXPECT_EQ(f.axis, (CountAxis{c.minCount, c.maxCount, c.scale, c.labelEvery}));
    EXPECT_EQ(f.count[c.highest], c.maxCount);
    std::vector<int> atMinimum;
    for (int i = 1; i <= 39; ++i) {
      if (f.count[i] == c.minCount)
        atMinimum.push_back(i);
    }
    EXPECT_EQ(atMinimum, c.atMinimum);

    screen.Press(c.button);
    const std::vector<std::string>& ops = screen.Paint();
    EXPECT_NE(IndexOf(ops, "text 500 5 #7F0000 \"" + c.title + "\""), -1);
    // Every value above minCount is labelled (labelEvery 1) with a long tick beside it, and
    // minCount itself at the foot of the axis: nothing else is written at x 8.
    EXPECT_EQ(screen.host().painted.Count("text 8 "), c.maxCount - c.minCount + 1);
    for (int k = 1; k <= c.maxCount - c.minCount; ++k) {
      const int y = k * c.scale;
      const int label = IndexOf(ops, Label(347 - y, c.minCount + k));
      EXPECT_NE(label, -1) << k;
      EXPECT_EQ(ops[static_cast<std::size_t>(label + 1)], "line 35 " + std::to_string(355 - y) +
                                                              " 39 " + std::to_string(355 - y) +
                                                              " solid 1 #7F007F");
    }
    EXPECT_NE(IndexOf(ops, Label(350, c.minCount)), -1);
    // The tallest bar, with its level line.
    const std::string x = std::to_string(15 * c.highest + 39);
    const std::string top = std::to_string(355 - (c.maxCount - c.minCount) * c.scale);
    EXPECT_NE(IndexOf(ops, "line " + x + " 355 " + x + " " + top + " solid 3 #7F007F"), -1);
    EXPECT_NE(IndexOf(ops, "line 41 " + top + " " + x + " " + top + " dotted 1 #FF00FF"), -1);
    // Numbers at the minimum: the stub and no level line.
    for (int n : c.atMinimum) {
      const std::string nx = std::to_string(15 * n + 39);
      EXPECT_NE(IndexOf(ops, "line " + nx + " 355 " + nx + " 356 solid 3 #7F007F"), -1) << n;
      for (const std::string& level : OpsEndingWith(ops, "dotted 1 #FF00FF"))
        EXPECT_EQ(level.find(" " + nx + " "), std::string::npos) << level;
    }
  }
}

TEST(FrequencyAnalyzer, BarsOfPeriodOne) {
  OpenScreen screen(kFrequencyAnalyses);
  const std::vector<std::string>& ops = screen.Paint();
  const int bar16 = IndexOf(ops, "line 279 355 279 31 solid 3 #7F007F");
  ASSERT_NE(bar16, -1);
  EXPECT_EQ(ops[static_cast<std::size_t>(bar16 + 1)], "line 41 31 279 31 dotted 1 #FF00FF");
  const int stub33 = IndexOf(ops, "line 534 355 534 356 solid 3 #7F007F");
  ASSERT_NE(stub33, -1);
  // 33 is followed straight by the bar of 32.
  EXPECT_TRUE(ops[static_cast<std::size_t>(stub33 + 1)].starts_with("line 519 355 519 "));
}

TEST(FrequencyAnalyzer, PaintOrder) {
  OpenScreen screen(kFrequencyAnalyses);
  const std::vector<std::string>& ops = screen.Paint();
  ASSERT_FALSE(ops.empty());
  EXPECT_EQ(ops[0], "filled 1 1 637 439 3 #FF0000");
  EXPECT_EQ(ops[1], "line 38 357 630 357 solid 3 #007F00");
  // The labels of 1..39, two stacked characters each: " " over "7", "1" over "6".
  EXPECT_EQ(ops[2], "text 50 363 #FFFF00 \" \"");
  EXPECT_EQ(ops[3], "text 50 376 #FFFF00 \"1\"");
  EXPECT_EQ(ops[2 + 2 * 6], "text 140 363 #FFFF00 \" \"");
  EXPECT_EQ(ops[3 + 2 * 6], "text 140 376 #FFFF00 \"7\"");
  EXPECT_EQ(ops[2 + 2 * 15], "text 275 363 #FFFF00 \"1\"");
  EXPECT_EQ(ops[3 + 2 * 15], "text 275 376 #FFFF00 \"6\"");
  EXPECT_EQ(ops[80], "line 40 5 40 356 solid 3 #007F00");
  EXPECT_EQ(ops[81], "text 500 5 #7F0000 \"Past 260 Draws\"");

  // The bars come last, from 39 down to 1, each followed by its level line when it has one,
  // so that a bar covers the level lines of the higher numbers passing behind it.
  const std::vector<std::string> bars = OpsEndingWith(ops, "solid 3 #7F007F");
  ASSERT_EQ(bars.size(), 39u);
  const int firstBar = IndexOf(ops, bars.front());
  EXPECT_EQ(IndexOf(ops, "text 8 350 #00007F \" 24\""), firstBar - 1);
  std::size_t at = static_cast<std::size_t>(firstBar);
  for (int i = 39; i >= 1; --i) {
    const std::string x = std::to_string(15 * i + 39);
    ASSERT_LT(at, ops.size());
    EXPECT_TRUE(ops[at].starts_with("line " + x + " 355 " + x + " ")) << ops[at];
    ++at;
    if (at < ops.size() && ops[at].ends_with("dotted 1 #FF00FF")) {
      EXPECT_TRUE(ops[at].starts_with("line 41 "));
      EXPECT_TRUE(ops[at].find(" " + x + " ") != std::string::npos) << ops[at];
      ++at;
    }
  }
  EXPECT_EQ(at, ops.size());
}

TEST(FrequencyAnalyzer, EqualCountsDrawStubsWithoutDividingByZero) {
  // Five draws of n numbers never spread evenly over 39 numbers, so no period of 260, 130, 65,
  // 30 or 15 drawings reaches this axis; the axis must still take it.
  NumberDrawCounts equal{};
  equal.fill(7);
  EXPECT_EQ(FitCountAxis(equal, 331), (CountAxis{7, 7, 331, 1}));
  const CountAxis axis = FitCountAxis(equal, 331);
  EXPECT_EQ(CountBarTop(7, axis), 356);

  // A period that counts nothing (there is none beyond 5 on this screen) leaves maxCount at 1.
  OpenScreen screen(kFrequencyAnalyses);
  const FrequencyFigures none = ComputeFrequencyFigures(screen.app.history(), 6);
  EXPECT_EQ(none.axis, (CountAxis{0, 1, 331, 1}));
  screen.state().timePeriod = 6;
  const std::vector<std::string>& ops = screen.Paint();
  EXPECT_TRUE(OpsEndingWith(ops, "#7F0000").empty()) << "no title for period 6";
  EXPECT_EQ(OpsEndingWith(ops, "dotted 1 #FF00FF").size(), 0u);
  EXPECT_EQ(OpsEndingWith(ops, " 356 solid 3 #7F007F").size(), 39u);
  EXPECT_NE(IndexOf(ops, "text 8 16 #00007F \"  1\""), -1);
}

// Whatever the figures say, the picture shows: a bar to CountBarTop for each number with its
// level line unless it is at the minimum, and the axis labels at their values' heights.
TEST(FrequencyAnalyzer, PaintsItsFigures) {
  const DrawHistory history = testing_support::MarkedHistory();
  OpenScreen screen(kFrequencyAnalyses, history);
  for (int period = 1; period <= 5; ++period) {
    SCOPED_TRACE(period);
    screen.state().timePeriod = period;
    const std::vector<std::string>& ops = screen.Paint();
    const FrequencyFigures f = ComputeFrequencyFigures(history, period);
    ASSERT_EQ(OpsEndingWith(ops, "solid 3 #7F007F").size(), 39u);
    int levels = 0;
    for (int n = 1; n <= 39; ++n) {
      const std::string x = std::to_string(NumberBarX(n));
      const std::string top =
          std::to_string(CountBarTop(f.count[static_cast<std::size_t>(n)], f.axis));
      const int bar = IndexOf(ops, "line " + x + " 355 " + x + " " + top + " solid 3 #7F007F");
      ASSERT_NE(bar, -1) << n;
      if (f.count[static_cast<std::size_t>(n)] != f.axis.minCount) {
        EXPECT_EQ(ops[static_cast<std::size_t>(bar + 1)],
                  "line 41 " + top + " " + x + " " + top + " dotted 1 #FF00FF");
        ++levels;
      }
    }
    EXPECT_EQ(OpsEndingWith(ops, "dotted 1 #FF00FF").size(), static_cast<std::size_t>(levels));
    // The labels: the minimum at the foot, every other one at its height above it.
    const std::vector<std::string> labels = testing_support::OpsStartingWith(ops, "text 8 ");
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.back(), Label(350, f.axis.minCount));
    for (std::size_t i = 0; i + 1 < labels.size(); ++i) {
      int y = 0;
      int value = 0;
      ASSERT_EQ(std::sscanf(labels[i].c_str(), "text 8 %d #00007F \"%d\"", &y, &value), 2);
      EXPECT_EQ(value % f.axis.labelEvery, 0) << labels[i];
      EXPECT_EQ(y, 347 - (value - f.axis.minCount) * f.axis.scale) << labels[i];
    }
  }
}

}  // namespace
}  // namespace varnel
