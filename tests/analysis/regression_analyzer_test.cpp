/*
 * Checks the regression screen over five periods that all end at the newest drawing, 260, and
 * cover the last 260, 130, 65, 30 and 15 drawings. The tests set the tested number, paint, compute
 * the figures for the same number and hand both to a shared row check. That check compares the
 * figures with the expected row, then looks for the matching run of drawing operations. Other
 * tests cover numbers without a correlation, the painting order and the agreement of picture and
 * figures.
 */
#include "analysis/regression_analyzer_window.h"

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

// What one period must show. The texts include their padding, so a changed column width fails as
// surely as a changed value.
struct Row {
  std::string factor;       // as drawn, 7 characters
  std::string correlation;  // 8
  std::string percent;      // 9
  std::string frequency;    // 6
  // Ends of the regression line: x1 belongs to the period's first drawing, x2 to drawing 260, at
  // 578. Screen y grows downward, so a negative factor gives y2 greater than y1, as 275 to 297 for
  // -0.32.
  int x1, y1, x2, y2;
};

// Indexed by period minus one; a period's texts and its line share the colour.
const char* const kColor[5] = {"#0000FF", "#007F00", "#7F7F7F", "#FF0000", "#FF00FF"};

// Checks one period's figures and the texts and line the paint drew for it.
void ExpectRow(const RegressionFigures& f, const std::vector<std::string>& ops, int p,
               const Row& want) {
  SCOPED_TRACE("period " + std::to_string(p));
  const RegressionRow& got = f.rows[static_cast<std::size_t>(p - 1)];
  EXPECT_EQ(got.factorText, want.factor);
  EXPECT_EQ(got.correlationText, want.correlation);
  EXPECT_EQ(got.percentText, want.percent);
  EXPECT_EQ(got.frequencyText, want.frequency);
  // Compared as one vector so that a failure prints all four coordinates together.
  EXPECT_EQ((std::vector<int>{got.lineX1, got.lineY1, got.lineX2, got.lineY2}),
            (std::vector<int>{want.x1, want.y1, want.x2, want.y2}));

  // Rows are 15 pixels apart, from y 18 for period 1 to y 78 for period 5.
  const std::string y = std::to_string(15 * p + 3);
  const std::string color = kColor[p - 1];
  auto text = [&](int x, const std::string& s) {
    return "text " + std::to_string(x) + " " + y + " " + color + " \"" + s + "\"";
  };
  // Drawing 260 is included in the count: period 2 starts at 131, and 261 - 131 gives "Past 130
  // Draws".
  const std::string label = "Past " + std::to_string(261 - PeriodStart(p)) + " Draws";
  // Listed in painting order, not from left to right: the correlation texts at x 280 to 370 come
  // before the factor at x 130.
  const std::vector<std::string> row = {
      text(10, label),
      text(280, "Cor="),
      text(310, want.correlation),
      text(370, want.percent),
      text(130, "Reg.Factor="),
      text(205, want.factor),
      text(470, "Freq="),
      text(510, want.frequency),
      text(570, "{12.82%}"),
      "line " + std::to_string(want.x1) + " " + std::to_string(want.y1) + " " +
          std::to_string(want.x2) + " " + std::to_string(want.y2) + " solid 3 " + color,
  };
  // The label's y and colour belong to this period alone, so finding it locates the whole run of
  // ten operations.
  const int first = IndexOf(ops, row.front());
  // A failed ASSERT leaves only this helper; the caller still goes on to the next period.
  ASSERT_NE(first, -1);
  ASSERT_LE(first + row.size(), ops.size());
  for (std::size_t i = 0; i < row.size(); ++i)
    EXPECT_EQ(ops[static_cast<std::size_t>(first) + i], row[i]);
}

// The percentage is the square of the correlation: 0.2007 squared is 0.0403, shown as 4.028%. The
// frequency is hits over drawings, so 35 hits in 260 give 13.46%.
TEST(RegressionAnalyzer, SuppliedHistoryNumberThirty) {
  const Row rows[5] = {
      {"  -0.32", " -0.0702", "{ 0.493%}", "13.46%", 60, 275, 578, 297},
      {"  -0.81", " -0.0930", "{ 0.864%}", "12.31%", 320, 235, 578, 263},
      {"  -0.09", " -0.0057", "{ 0.003%}", " 9.23%", 450, 228, 578, 229},
      // a * 270 = -6.2 truncates toward zero, to -6.
      {"   5.78", "  0.2007", "{ 4.028%}", " 6.67%", 520, 241, 578, 195},
      {"  -7.14", " -0.0908", "{ 0.824%}", "13.33%", 550, 132, 578, 161},
  };
  OpenScreen screen(kRegressionAnalyses);
  // The number commands have consecutive ids starting at number 1, hence the offset of 29 for
  // number 30.
  screen.Press(kNumberToTest1 + (30 - 1));
  ASSERT_EQ(screen.state().testedNumber, 30);
  const std::vector<std::string>& ops = screen.Paint();
  const RegressionFigures f = ComputeRegressionFigures(screen.app.history(), 30);
  EXPECT_EQ(f.hitCount, 35);
  EXPECT_EQ(OpsEndingWith(ops, " 95 solid 1 #7F007F").size(), 35u);
  EXPECT_NE(IndexOf(ops, "text 610 3 #FFFF00 \"30\""), -1);
  for (int p = 1; p <= 5; ++p)
    ExpectRow(f, ops, p, rows[p - 1]);
}

TEST(RegressionAnalyzer, NumbersDrawnNeverOrAlways) {
  // 1 is in every drawing of the fixture and 6 in none: no correlation in any period, and a flat
  // line at the height of the period. 100.00% does not fit its six places and loses the "%".
  const Draw always{{1, 2, 3, 4, 5}};
  // Holds 1 as well, so that 1 is never missing, and leaves out 6 like the other draw.
  const Draw other{{1, 7, 8, 9, 10}};
  const DrawHistory history = FixtureHistory({always, other}, {});
  struct Case {
    int number;
    std::string frequency;
  };
  for (const Case& c : {Case{1, "100.00"}, Case{6, " 0.00%"}}) {
    SCOPED_TRACE(c.number);
    OpenScreen screen(kRegressionAnalyses, history);
    screen.state().testedNumber = c.number;
    const std::vector<std::string>& ops = screen.Paint();
    const RegressionFigures f = ComputeRegressionFigures(screen.app.history(), c.number);
    for (int p = 1; p <= 5; ++p) {
      // Each period has its own height, 34 pixels above the previous one: 297 for period 1, 161
      // for period 5.
      const int base = 365 - 34 * (p + 1);
      ExpectRow(f, ops, p,
                {"   0.00", "  --.---", "{--.---%}", c.frequency, 2 * PeriodStart(p) + 58, base,
                 578, base});
      // The correlation must be absent, not 0; the dashes in the texts stand for that.
      EXPECT_FALSE(f.rows[static_cast<std::size_t>(p - 1)].correlation.has_value());
    }
  }
}

TEST(RegressionAnalyzer, NumberNotDrawnInTheLastFifteen) {
  // 8 is one of the numbers the last 15 supplied drawings left out.
  OpenScreen screen(kRegressionAnalyses);
  screen.state().testedNumber = 8;
  const std::vector<std::string>& ops = screen.Paint();
  const RegressionFigures f = ComputeRegressionFigures(screen.app.history(), 8);
  ExpectRow(f, ops, 5, {"   0.00", "  --.---", "{--.---%}", " 0.00%", 550, 161, 578, 161});
  // Period 5 starts at drawing 246, so these fifteen drawings are all it sees.
  for (int k = 246; k <= 260; ++k)
    EXPECT_FALSE(f.hit[static_cast<std::size_t>(k)]) << k;
}

TEST(RegressionAnalyzer, PaintOrder) {
  OpenScreen screen(kRegressionAnalyses);
  screen.state().testedNumber = 30;
  const std::vector<std::string>& ops = screen.Paint();
  // The frame and five titles make 6, then 260 ticks, the tested number, 35 hit marks and five
  // rows of ten operations.
  ASSERT_GE(ops.size(), 6 + 260 + 1 + 35 + 50);
  // The frame, then the hit marks (which only the period rows cover), the titles, the 260
  // ticks of the time axis, the tested number and the five rows over the marks.
  std::size_t at = 0;
  EXPECT_EQ(ops[at++], "filled 1 1 637 439 3 #FF0000");
  const RegressionFigures f = ComputeRegressionFigures(screen.app.history(), 30);
  for (int k = 1; k <= 260; ++k) {
    if (!f.hit[static_cast<std::size_t>(k)])
      continue;
    // Drawing 1 lies at x 60 and drawing 260 at x 578, two pixels per drawing.
    const std::string x = std::to_string(2 * k + 58);
    EXPECT_EQ(ops[at++], "line " + x + " 365 " + x + " 95 solid 1 #7F007F");
  }
  const std::vector<std::string> titles = {
      "text 230 375 #7F0000 \"Frequency and Regression Chart\"",
      "text 10 3 #00007F \"Tested Draws\"",
      "text 59 375 #00007F \"<-260 Draws Back\"",
      "text 518 375 #00007F \"Present->\"",
      "text 500 3 #00007F \"Tested Number:\"",
  };
  for (const std::string& title : titles)
    EXPECT_EQ(ops[at++], title);
  for (int k = 1; k <= 260; ++k) {
    const std::string x = std::to_string(2 * k + 58);
    EXPECT_EQ(ops[at++], "line " + x + " 368 " + x + " 371 solid 1 #00007F");
  }
  EXPECT_EQ(ops[at++], "text 610 3 #FFFF00 \"30\"");
  // The index is not advanced here, so it still points at the first row's label and the 50 row
  // operations are counted from it.
  EXPECT_EQ(ops[at], "text 10 18 #0000FF \"Past 260 Draws\"");
  EXPECT_EQ(ops.size(), at + 50);
}

// Whatever the figures say, the picture shows: a mark at every drawing that held the number, and
// each period's texts and line.
TEST(RegressionAnalyzer, PaintsItsFigures) {
  const DrawHistory history = testing_support::MarkedHistory();
  OpenScreen screen(kRegressionAnalyses, history);
  for (int tested : {1, 6, 11, 35}) {
    SCOPED_TRACE(tested);
    screen.state().testedNumber = tested;
    const std::vector<std::string>& ops = screen.Paint();
    const RegressionFigures f = ComputeRegressionFigures(history, tested);
    std::vector<std::string> marks;
    for (int k = 1; k <= 260; ++k) {
      if (f.hit[static_cast<std::size_t>(k)]) {
        // Takes the position from the window's own function, while the painting order test spells
        // out 2 * k + 58.
        const std::string x = std::to_string(RegressionTimeAxisX(k));
        marks.push_back("line " + x + " 365 " + x + " 95 solid 1 #7F007F");
      }
    }
    // Comparing whole lists checks number, place and order of the marks at once. Paint must
    // therefore return only the latest painting, since one screen serves all four numbers.
    EXPECT_EQ(OpsEndingWith(ops, " 95 solid 1 #7F007F"), marks);
    for (int p = 1; p <= 5; ++p) {
      const RegressionRow& row = f.rows[static_cast<std::size_t>(p - 1)];
      // The expected row is filled from the figures themselves, so what is tested here is the
      // drawing; the values are pinned by the test for number 30.
      ExpectRow(f, ops, p,
                {row.factorText, row.correlationText, row.percentText, row.frequencyText,
                 row.lineX1, row.lineY1, row.lineX2, row.lineY2});
    }
  }
}

}  // namespace
}  // namespace varnel
