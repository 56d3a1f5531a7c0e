#include "analysis/conjunction_analyzer_window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "shell/command_ids.h"
#include "shell/key.h"
#include "support/screen_fixture.h"

namespace varnel {
namespace {

using namespace commands;
using testing_support::FixtureHistory;
using testing_support::IndexOf;
using testing_support::OpenScreen;
using testing_support::OpsEndingWith;
using testing_support::OpsStartingWith;

std::string Padded(int value, std::size_t width) {
  std::string text = std::to_string(value);
  text.insert(0, width - text.size(), ' ');
  return text;
}

std::string Bar(int number, int top) {
  const std::string x = std::to_string(15 * number + 39);
  return "line " + x + " 355 " + x + " " + std::to_string(top) + " solid 3 #00007F";
}

struct Expected {
  int tested;
  int timePeriod;
  int drawnTimes;
  std::string timesWord;
  CountAxis axis;
  std::vector<int> labels;                // values written above minCount, bottom up
  std::vector<std::pair<int, int>> bars;  // (number, top) of bars that are not stubs
  int stubs;                              // bars of one pixel
};

// The figures of one case and the picture the screen draws for them.
void ExpectChart(OpenScreen& screen, const Expected& e) {
  const ConjunctionFigures f =
      ComputeConjunctionFigures(screen.app.history(), e.timePeriod, e.tested);
  EXPECT_EQ(f.drawnTimes, e.drawnTimes);
  EXPECT_EQ(f.axis, e.axis);
  EXPECT_EQ(f.count[static_cast<std::size_t>(e.tested)], 0);

  screen.state().testedNumber = e.tested;
  screen.state().timePeriod = e.timePeriod;
  const std::vector<std::string>& ops = screen.Paint();
  EXPECT_NE(IndexOf(ops, "text 480 5 #FFFF00 \"" + Padded(e.tested, 2) + "\""), -1);
  EXPECT_NE(IndexOf(ops, "text 558 5 #FFFF00 \"" + Padded(e.drawnTimes, 3) + "\""), -1);
  EXPECT_NE(IndexOf(ops, "text 590 5 #7F007F \"" + e.timesWord + "\""), -1);

  // Axis labels: minCount at the foot, then the listed values, each with its tick.
  const std::vector<std::string> labels = OpsStartingWith(ops, "text 8 ");
  ASSERT_EQ(labels.size(), e.labels.size() + 1);
  for (std::size_t i = 0; i < e.labels.size(); ++i) {
    const int y = (e.labels[i] - e.axis.minCount) * e.axis.scale;
    const std::string label =
        "text 8 " + std::to_string(347 - y) + " #7F007F \"" + Padded(e.labels[i], 3) + "\"";
    EXPECT_EQ(labels[i], label);
    const int at = IndexOf(ops, label);
    EXPECT_EQ(ops[static_cast<std::size_t>(at) + 1], "line 36 " + std::to_string(355 - y) + " 40 " +
                                                         std::to_string(355 - y) +
                                                         " solid 1 #7F007F");
  }
  EXPECT_EQ(labels.back(), "text 8 348 #7F007F \"" + Padded(e.axis.minCount, 3) + "\"");

  for (const auto& [number, top] : e.bars) {
    const int at = IndexOf(ops, Bar(number, top));
    ASSERT_NE(at, -1) << number;
    EXPECT_EQ(ops[static_cast<std::size_t>(at) + 1], "line 44 " + std::to_string(top) + " " +
                                                         std::to_string(15 * number + 39) + " " +
                                                         std::to_string(top) + " dotted 1 #FF00FF");
  }
  EXPECT_EQ(OpsEndingWith(ops, " 356 solid 3 #00007F").size(), static_cast<std::size_t>(e.stubs));
  // The tested number's place stays empty and its label is the only yellow one.
  EXPECT_EQ(OpsEndingWith(ops, "solid 3 #00007F").size(), 38u);
  EXPECT_EQ(IndexOf(ops, Bar(e.tested, 356)), -1);
  const std::string labelX = std::to_string(15 * e.tested + 35);
  std::vector<std::string> yellowLabels;
  for (const std::string& op : OpsEndingWith(ops, "\"")) {
    if (op.find(" #FFFF00 ") != std::string::npos &&
        (op.find(" 363 ") != std::string::npos || op.find(" 376 ") != std::string::npos))
      yellowLabels.push_back(op.substr(0, op.find(" #")));
  }
  EXPECT_EQ(yellowLabels,
            (std::vector<std::string>{"text " + labelX + " 363", "text " + labelX + " 376"}));
}

TEST(ConjunctionAnalyzer, SuppliedHistory) {
  const Expected cases[] = {
      // 1 over 260 drawings: companions from 1 (17 alone, the one stub) to 9 (25).
      {1, 1, 35, "Times", {1, 9, 39, 1}, {2, 3, 4, 5, 6, 7, 8, 9}, {{25, 43}}, 1},
      // 1 once in the last 15, with 6, 10, 22 and 32: four full bars, 34 stubs.
      {1, 5, 1, "Time", {0, 1, 317, 1}, {1}, {{6, 38}, {10, 38}, {22, 38}, {32, 38}}, 34},
      // 8 not drawn in the last 15: every count 0, the axis 0 and 1, all stubs.
      {8, 5, 0, "Times", {0, 1, 317, 1}, {1}, {}, 38},
  };
  for (const Expected& e : cases) {
    SCOPED_TRACE(std::to_string(e.tested) + " in period " + std::to_string(e.timePeriod));
    OpenScreen screen(kConjunctionAnalyses);
    ExpectChart(screen, e);
  }
}

TEST(ConjunctionAnalyzer, EqualCompanionCountsDrawStubs) {
  // 19 drawings with 1 hold each of 2..39 exactly twice; the rest leave 1 out. The 38 counts
  // are all 2: a zero range, drawn with the scale of a range of one.
  std::vector<Draw> withOne;
  for (int i = 0; i < 19; ++i) {
    Draw d{{1, 0, 0, 0, 0}};
    for (int j = 1; j < 5; ++j)
      d.slots[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>((4 * i + j - 1) % 38 + 2);
    withOne.push_back(d);
  }
  OpenScreen screen(kConjunctionAnalyses, FixtureHistory({Draw{{2, 3, 4, 5, 6}}}, withOne, 300));
  ExpectChart(screen, {1, 1, 19, "Times", {2, 2, 317, 1}, {3}, {}, 38});
  EXPECT_TRUE(OpsEndingWith(screen.host().painted.ops(), "dotted 1 #FF00FF").empty());
}

TEST(ConjunctionAnalyzer, ClickArea) {
  struct Case {
    int x;
    int y;
    int selects;  // 0: rejected
  };
  const Case cases[] = {
      {47, 200, 1},   {61, 200, 1}, {62, 200, 2},  {631, 200, 39}, {300, 31, 17},
      {300, 392, 17}, {46, 200, 0}, {632, 200, 0}, {300, 30, 0},   {300, 393, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    OpenScreen screen(kConjunctionAnalyses);
    screen.Click(100, 100);  // an earlier accepted click, on 4
    screen.Paint();
    ASSERT_EQ(screen.state().testedNumber, 4);
    screen.state().testedNumber = 20;

    screen.Click(c.x, c.y);
    if (c.selects == 0) {
      EXPECT_TRUE(screen.host().invalidated.empty());
      EXPECT_FALSE(screen.platform.PaintDue(screen.app));
      screen.Paint();  // uncovered later: the tested number stays
      EXPECT_EQ(screen.state().testedNumber, 20);
    } else {
      EXPECT_EQ(screen.host().invalidated, (std::vector<Rect>{kChartArea}));
      EXPECT_EQ(screen.state().testedNumber, 20) << "the click itself selects nothing";
      ASSERT_TRUE(screen.platform.PaintDue(screen.app));
      EXPECT_EQ(screen.state().testedNumber, c.selects);
    }
  }
}

TEST(ConjunctionAnalyzer, PeriodButtonsKeepTheClickedNumber) {
  OpenScreen screen(kConjunctionAnalyses);
  screen.state().testedNumber = 9;
  screen.Paint();
  EXPECT_EQ(screen.state().testedNumber, 9) << "no click yet: the number left by other screens";
  screen.Click(62, 100);
  screen.Paint();
  screen.state().testedNumber = 30;  // e.g. changed meanwhile
  screen.Press(kDraws15);
  EXPECT_EQ(screen.host().invalidated, (std::vector<Rect>{kChartArea}));
  const std::vector<std::string>& ops = screen.Paint();
  EXPECT_EQ(screen.state().testedNumber, 2);
  EXPECT_NE(IndexOf(ops, "text 230 5 #7F0000 \"Past 15 Draws\""), -1);
}

TEST(ConjunctionAnalyzer, PaintOrder) {
  OpenScreen screen(kConjunctionAnalyses);
  const std::vector<std::string>& ops = screen.Paint();
  ASSERT_GT(ops.size(), 100u);
  EXPECT_EQ(ops[0], "filled 1 1 637 439 3 #FF0000");
  EXPECT_EQ(ops[1], "line 38 357 630 357 solid 3 #007F00");
  EXPECT_EQ(ops[2], "text 50 363 #FFFF00 \" \"");  // 1 is tested
  EXPECT_EQ(ops[4], "text 65 363 #7F0000 \" \"");
  EXPECT_EQ(ops[80], "line 40 5 40 356 solid 3 #007F00");
  const std::vector<std::string> top = {
      "text 230 5 #7F0000 \"Past 260 Draws\"",
      "text 480 5 #FFFF00 \" 1\"",
      "text 558 5 #FFFF00 \" 35\"",
      "text 420 5 #7F007F \"Number:\"",
      "text 510 5 #7F007F \"Drawn:\"",
      "text 590 5 #7F007F \"Times\"",
  };
  for (std::size_t i = 0; i < top.size(); ++i)
    EXPECT_EQ(ops[81 + i], top[i]);
  // Bars from 39 down to 2, each followed by its level line unless it is at the minimum.
  const int first = IndexOf(ops, "text 8 348 #7F007F \"  1\"") + 1;
  std::size_t at = static_cast<std::size_t>(first);
  for (int i = 39; i >= 2; --i) {
    const std::string x = std::to_string(15 * i + 39);
    ASSERT_LT(at, ops.size());
    EXPECT_TRUE(ops[at].starts_with("line " + x + " 355 " + x + " ")) << ops[at];
    ++at;
    if (at < ops.size() && ops[at].ends_with("dotted 1 #FF00FF"))
      ++at;
  }
  EXPECT_EQ(at, ops.size());
}

// Whatever the figures say, the picture shows: the tested number's count, a bar to CountBarTop
// for every other number with its level line unless it is at the minimum, and the axis labels at
// their values' heights.
TEST(ConjunctionAnalyzer, PaintsItsFigures) {
  const DrawHistory history = testing_support::MarkedHistory();
  OpenScreen screen(kConjunctionAnalyses, history);
  struct Case {
    int tested;
    int timePeriod;
  };
  for (const Case& c : {Case{1, 5}, Case{35, 5}, Case{11, 4}, Case{2, 1}}) {
    SCOPED_TRACE(std::to_string(c.tested) + " in period " + std::to_string(c.timePeriod));
    screen.state().testedNumber = c.tested;
    screen.state().timePeriod = c.timePeriod;
    const std::vector<std::string>& ops = screen.Paint();
    const ConjunctionFigures f = ComputeConjunctionFigures(history, c.timePeriod, c.tested);
    EXPECT_NE(IndexOf(ops, "text 558 5 #FFFF00 \"" + Padded(f.drawnTimes, 3) + "\""), -1);
    ASSERT_EQ(OpsEndingWith(ops, "solid 3 #00007F").size(), 38u);
    for (int n = 1; n <= 39; ++n) {
      if (n == c.tested)
        continue;
      const int top = CountBarTop(f.count[static_cast<std::size_t>(n)], f.axis);
      const int bar = IndexOf(ops, Bar(n, top));
      ASSERT_NE(bar, -1) << n;
      if (f.count[static_cast<std::size_t>(n)] != f.axis.minCount) {
        EXPECT_EQ(ops[static_cast<std::size_t>(bar + 1)],
                  "line 44 " + std::to_string(top) + " " + std::to_string(15 * n + 39) + " " +
                      std::to_string(top) + " dotted 1 #FF00FF");
      }
    }
    const std::vector<std::string> labels = OpsStartingWith(ops, "text 8 ");
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.back(), "text 8 348 #7F007F \"" + Padded(f.axis.minCount, 3) + "\"");
    for (std::size_t i = 0; i + 1 < labels.size(); ++i) {
      int y = 0;
      int value = 0;
      ASSERT_EQ(std::sscanf(labels[i].c_str(), "text 8 %d #7F007F \"%d\"", &y, &value), 2);
      EXPECT_EQ(value % f.axis.labelEvery, 0) << labels[i];
      EXPECT_EQ(y, 347 - (value - f.axis.minCount) * f.axis.scale) << labels[i];
    }
  }
}

// Left and Right choose the neighbouring number as a click on its column (number n owns
// x = 15n+32 .. 15n+46) does: nothing is selected until the chart area is painted, and every later
// paint keeps the number.
TEST(ConjunctionAnalyzer, LeftAndRightChooseTheNeighbouringNumberAsAClickWould) {
  struct Case {
    const char* name;
    int tested;  // left by other screens
    std::vector<std::pair<int, int>> clicks;
    std::vector<Key> keys;
    int selects;
  };
  using enum Key;
  const Case cases[] = {
      {"one to the right", 1, {}, {kRight}, 2},
      {"from the number left by other screens", 20, {}, {kLeft, kLeft, kLeft}, 17},
      {"not left of 1", 1, {}, {kLeft}, 1},
      {"not right of 39", 39, {}, {kRight}, 39},
      {"from a click not yet painted", 20, {{100, 100}}, {kRight}, 5},
      {"a rejected click is no number to go from", 20, {{640, 100}}, {kRight}, 21},
      {"from the last column", 38, {}, {kRight, kRight, kLeft}, 38},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenScreen screen(kConjunctionAnalyses);
    screen.state().testedNumber = c.tested;
    screen.Paint();
    for (const auto& [x, y] : c.clicks)
      screen.Click(x, y);
    for (Key key : c.keys)
      EXPECT_TRUE(screen.app.KeyDown(screen.screen(), key));
    screen.platform.PaintDue(screen.app);
    EXPECT_EQ(screen.state().testedNumber, c.selects);
    const std::vector<std::string> keyed = screen.Paint();

    // The same picture as after a click on that column.
    OpenScreen clicked(kConjunctionAnalyses);
    clicked.Click(15 * c.selects + 35, 300);
    EXPECT_EQ(clicked.Paint(), keyed);

    // A period button and a later paint keep it, and so does the click a key stored whatever
    // happened to the shared number meanwhile (at the ends of the axis, no key stored one).
    const bool atAnEnd = c.clicks.empty() && c.selects == c.tested;
    if (!atAnEnd)
      screen.state().testedNumber = 30;
    screen.Press(kDraws15);
    screen.Paint();
    EXPECT_EQ(screen.state().testedNumber, c.selects);
  }
}

TEST(ConjunctionAnalyzer, AKeyAtTheEndOfTheAxisOrUpAndDownRepaintNothing) {
  OpenScreen screen(kConjunctionAnalyses);
  screen.Paint();
  screen.host().invalidated.clear();
  EXPECT_TRUE(screen.app.KeyDown(screen.screen(), Key::kLeft));  // at 1
  EXPECT_FALSE(screen.app.KeyDown(screen.screen(), Key::kUp));
  EXPECT_FALSE(screen.app.KeyDown(screen.screen(), Key::kDown));
  EXPECT_TRUE(screen.host().invalidated.empty());
  screen.app.KeyDown(screen.screen(), Key::kRight);
  EXPECT_EQ(screen.host().invalidated, (std::vector<Rect>{kChartArea}));
}

}  // namespace
}  // namespace varnel
