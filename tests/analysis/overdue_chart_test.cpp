/*
 * Checks the overdue chart in two halves: the figures computed from a draw history, and the
 * recorded drawing operations that painting the screen yields. The first test pins known ratings
 * and bar heights, the second walks the operations in painting order, and the third compares
 * picture and figures for two histories. Operations are matched as exact strings, so a changed
 * coordinate, colour or order fails here.
 */
#include "analysis/overdue_chart_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "figures/text_format.h"
#include "shell/command_ids.h"
#include "support/screen_fixture.h"

namespace varnel {
namespace {

using namespace commands;
using testing_support::IndexOf;
using testing_support::OpenScreen;

std::string Bar(int number, int top) {
  const std::string x = std::to_string(15 * number + 39);
  return "line " + x + " 355 " + x + " " + std::to_string(top) + " solid 3 #7F0000";
}

TEST(OverdueChart, SuppliedHistory) {
  OpenScreen screen(kOverdueChart);
  const OverdueRatings raw = RawOverdueRatings(screen.app.history());
  // Entry 0 is skipped, so the distance from begin() is the number itself.
  const auto lowest = std::min_element(raw.begin() + 1, raw.end());
  const auto highest = std::max_element(raw.begin() + 1, raw.end());
  EXPECT_EQ(lowest - raw.begin(), 29);
  EXPECT_EQ(highest - raw.begin(), 33);
  EXPECT_EQ(FixedPoint(*lowest, 3), "-1.541");
  EXPECT_EQ(FixedPoint(*highest, 3), "2.004");

  const OverdueFigures f = ComputeOverdueFigures(screen.app.history());
  // The ratings are shifted so that the lowest becomes 0: 2.004 - (-1.541) = 3.545, and number 29
  // ends at exactly 0.
  EXPECT_EQ(f.ratingMin, 0);
  EXPECT_EQ(FixedPoint(f.ratingMax, 3), "3.545");
  EXPECT_EQ(f.ratingScale, 93);
  EXPECT_EQ(f.overdueRating[29], 0);

  struct Case {
    int number;
    int height;
    int top;
  };
  const std::vector<std::string>& ops = screen.Paint();
  // Each top is 355 minus the height, as 355 - 328 = 27 for number 33.
  for (const Case& c : {Case{33, 328, 27}, Case{20, 300, 55}, Case{8, 284, 71}}) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(f.barHeight[static_cast<std::size_t>(c.number)], c.height);
    const int bar = IndexOf(ops, Bar(c.number, c.top));
    // Without this stop, -1 + 1 would index operation 0, the frame, and the next check would
    // compare the wrong line.
    ASSERT_NE(bar, -1);
    EXPECT_EQ(ops[static_cast<std::size_t>(bar) + 1],
              "line 45 " + std::to_string(c.top - 1) + " " + std::to_string(15 * c.number + 39) +
                  " " + std::to_string(c.top - 1) + " dotted 1 #FF00FF");
  }
  // 33 is the tallest and the next ones stand lower.
  for (int n = 1; n <= 39; ++n) {
    // 20 stands at exactly 300 and 33 at 328, so both are left out of the bound.
    if (n != 33 && n != 20) {
      EXPECT_LT(f.barHeight[static_cast<std::size_t>(n)], 300) << n;
    }
  }
  // A height of 0 is drawn one pixel downward, to 356. The next operation must start at x 459,
  // which is 15 * 28 + 39.
  const int stub = IndexOf(ops, Bar(29, 356));
  ASSERT_NE(stub, -1);
  EXPECT_TRUE(ops[static_cast<std::size_t>(stub) + 1].starts_with("line 459 355 459 "))
      << "29 has no level line, its neighbour 28 follows";
}

TEST(OverdueChart, PaintOrderAndFixedGraduation) {
  OpenScreen screen(kOverdueChart);
  const std::vector<std::string>& ops = screen.Paint();
  ASSERT_GT(ops.size(), 82u + 21u + 39u);
  EXPECT_EQ(ops[0], "filled 1 1 637 439 3 #FF0000");
  EXPECT_EQ(ops[1], "line 38 357 630 357 solid 3 #007F00");
  // Two texts per number start at operation 2, tens place first. Number 9 has a blank tens place,
  // and 39 * 2 = 78 texts put the vertical axis at operation 80.
  EXPECT_EQ(ops[2 + 2 * 8], "text 170 363 #FFFF00 \" \"");
  EXPECT_EQ(ops[3 + 2 * 8], "text 170 376 #FFFF00 \"9\"");
  EXPECT_EQ(ops[80], "line 40 5 40 356 solid 3 #007F00");
  // " 0" .. "10", 33 pixels apart, each above 0 after its tick.
  std::size_t at = 81;
  for (int i = 0; i <= 10; ++i) {
    const std::string y = std::to_string(355 - 33 * i);
    if (i >= 1) {
      EXPECT_EQ(ops[at++], "line 36 " + y + " 39 " + y + " solid 1 #0000FF");
    }
    EXPECT_EQ(ops[at++], "text 18 " + std::to_string(347 - 33 * i) + " #00007F \"" +
                             (i < 10 ? " " : "") + std::to_string(i) + "\"");
  }
  // Then the bars from 39 down to 1, each followed by its level line unless it is a stub.
  for (int n = 39; n >= 1; --n) {
    const std::string x = std::to_string(15 * n + 39);
    ASSERT_LT(at, ops.size());
    EXPECT_TRUE(ops[at].starts_with("line " + x + " 355 " + x + " ")) << ops[at];
    // Only a stub ends at y 356, so the operation itself tells whether a level line must follow.
    const bool stub = ops[at].ends_with(" 356 solid 3 #7F0000");
    ++at;
    if (!stub) {
      ASSERT_LT(at, ops.size());
      EXPECT_TRUE(ops[at].starts_with("line 45 ") && ops[at].ends_with(" dotted 1 #FF00FF"))
          << ops[at];
      ++at;
    }
  }
  // Nothing may be drawn after number 1's bar and its level line.
  EXPECT_EQ(at, ops.size());
}

// Whatever the figures say, the picture shows: each bar barHeight pixels high, a stub where it
// is 0, and a level line one pixel above every other bar.
TEST(OverdueChart, PaintsItsFigures) {
  for (const DrawHistory& history : {testing_support::MarkedHistory(), DrawHistory::Supplied()}) {
    OpenScreen screen(kOverdueChart, history);
    const std::vector<std::string>& ops = screen.Paint();
    const OverdueFigures f = ComputeOverdueFigures(history);
    // Exactly 39 bars, so a bar painted twice cannot hide behind the lookups below.
    ASSERT_EQ(testing_support::OpsEndingWith(ops, "solid 3 #7F0000").size(), 39u);
    for (int n = 1; n <= 39; ++n) {
      SCOPED_TRACE(n);
      const int height = f.barHeight[static_cast<std::size_t>(n)];
      const int bar = IndexOf(ops, Bar(n, height == 0 ? 356 : 355 - height));
      ASSERT_NE(bar, -1);
      // Number 1's bar is the last thing drawn.
      const std::string next = static_cast<std::size_t>(bar + 1) < ops.size()
                                   ? ops[static_cast<std::size_t>(bar + 1)]
                                   : "";
      if (height == 0) {
        EXPECT_FALSE(next.ends_with("dotted 1 #FF00FF")) << next;
      } else {
        // A height of 300 puts the bar's top at 55 and its level line at 54.
        const std::string y = std::to_string(355 - height - 1);
        EXPECT_EQ(next, "line 45 " + y + " " + std::to_string(15 * n + 39) + " " + y +
                            " dotted 1 #FF00FF");
      }
    }
  }
}

}  // namespace
}  // namespace varnel
