#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "analysis/skipping_habit_window.h"
#include "app/program_screens.h"
#include "figures_fixture.h"
#include "shell/application.h"
#include "shell/command_ids.h"
#include "support/fake_platform.h"

namespace varnel {
namespace {

using namespace commands;
using Counts = std::map<int, int>;  // skip length -> count, non-zero entries only

Counts NonZero(const SkipHistogram& histogram) {
  Counts counts;
  for (int g = 0; g < kSkipLengths; ++g) {
    if (histogram[static_cast<std::size_t>(g)] != 0)
      counts[g] = histogram[static_cast<std::size_t>(g)];
  }
  return counts;
}

int Total(const Counts& counts) {
  int total = 0;
  for (const auto& [g, n] : counts)
    total += n;
  return total;
}

// The table as the update drew it: every cell wiped, then its count (if any) in purple,
// right-aligned in three characters at the cell's place.
Counts TableIn(const RecordingSurface& drawn) {
  Counts counts;
  int wipes = 0;
  for (const std::string& op : drawn.ops()) {
    int x, y, right, bottom, width;
    char color[8];
    if (std::sscanf(op.c_str(), "filled %d %d %d %d %d %7s", &x, &y, &right, &bottom, &width,
                    color) == 6) {
      // The eraser covers the whole cell of the count's text: its place and the line height.
      EXPECT_EQ((x - 147) % 40, 0) << op;
      EXPECT_EQ((y - 70) % 30, 0) << op;
      EXPECT_EQ(op, "filled " + std::to_string(x) + " " + std::to_string(y) + " " +
                        std::to_string(x + 25) + " " + std::to_string(y + 15) + " 1 #C0C0C0");
      ++wipes;
      continue;
    }
    char text[16];
    if (std::sscanf(op.c_str(), "text %d %d #7F007F \"%15[^\"]\"", &x, &y, text) != 3)
      continue;
    EXPECT_EQ((x - 147) % 40, 0) << op;
    EXPECT_EQ((y - 70) % 30, 0) << op;
    const int g = (y - 70) / 30 * 10 + (x - 147) / 40;
    char aligned[16];
    std::snprintf(aligned, sizeof aligned, "%3d", std::stoi(text));
    EXPECT_EQ(std::string(text), aligned) << op;
    EXPECT_EQ(counts.count(g), 0u) << op;
    counts[g] = std::stoi(text);
  }
  EXPECT_EQ(wipes, 100);
  return counts;
}

const std::string kLabel260 = "        Past  260  Draws                ";
const std::string kTenBlanks = "text 200 7 #0000FF \"          \"";
const std::string kCaption = "text 500 7 #00007F \"Tested Number:\"";
// The frame's right edge, which the blanks after the tested number cover in our font.
const std::string kFrameEdge = "line 636 1 636 438 solid 3 #FF0000";

// What the update drew on the top line, in order.
std::vector<std::string> TopLine(const std::vector<std::string>& ops) {
  std::vector<std::string> top;
  for (const std::string& op : ops) {
    if (op.starts_with("text ") && op.find(" 7 #") != std::string::npos)
      top.push_back(op);
    if (op.starts_with("line "))
      top.push_back(op);
  }
  return top;
}

struct SkipScreen {
  explicit SkipScreen(DrawHistory history = DrawHistory::Supplied())
      : app(platform, std::move(history), ProgramScreens()) {
    app.Start();
    app.Command(app.mainWindow(), kSkippingHabitTable);
    platform.PaintActive(app);
  }
  FakeHost& host() { return platform.Top(); }
  // A command of the screen, recorded from a clean slate.
  void Press(int id) {
    host().drawn.Clear();
    host().immediateCount = 0;
    app.Command(app.activeWindow(), id);
  }

  FakePlatform platform;
  Application app;
};

TEST(SkippingHabitTable, PaintDrawsTheFixedTableThenTheUpdate) {
  SkipScreen screen;
  const RecordingSurface& painted = screen.host().painted;
  // The update is the paint's last part, from the tested number on; the paint draws nothing
  // outside itself, so it causes no second one.
  const auto update = std::find(painted.ops().begin(), painted.ops().end(),
                                std::string("text 610 7 #FFFF00 \" 1  \""));
  ASSERT_NE(update, painted.ops().end());
  const std::vector<std::string> fixedOps(painted.ops().begin(), update);
  EXPECT_EQ(screen.app.state().screenState, screens::kSkippingHabit);
  EXPECT_EQ(painted.ops().front(), "frame 1 1 636 438 3 #FF0000");
  EXPECT_TRUE(painted.Contains("text 156 40 #000000 \"0\""));
  EXPECT_TRUE(painted.Contains("text 516 40 #000000 \"9\""));
  EXPECT_TRUE(painted.Contains("text 111 100 #000000 \"10\""));
  EXPECT_TRUE(painted.Contains("text 111 340 #000000 \"90\""));
  EXPECT_FALSE(painted.Contains("text 111 70 #000000 \"0\""));
  EXPECT_TRUE(painted.Contains("line 102 93 536 93 solid 2 #0000FF"));
  EXPECT_TRUE(painted.Contains("line 499 36 499 360 solid 2 #0000FF"));
  EXPECT_EQ(painted.Count("line 102 "), 9);
  EXPECT_TRUE(painted.Contains("line 98 363 539 363 solid 5 #FF0000"));
  EXPECT_TRUE(painted.Contains("line 138 35 138 363 solid 5 #FF0000"));
  EXPECT_EQ(std::count_if(fixedOps.begin(), fixedOps.end(),
                          [](const std::string& op) { return op.starts_with("line "); }),
            18 + 6);
  EXPECT_EQ(fixedOps.back(), "text 500 7 #00007F \"Tested Number:\"");

  EXPECT_EQ(screen.host().immediateCount, 0);
  EXPECT_TRUE(screen.host().drawn.ops().empty());
  EXPECT_EQ(TopLine(std::vector<std::string>(update, painted.ops().end())),
            (std::vector<std::string>{
                "text 610 7 #FFFF00 \" 1  \"",
                kFrameEdge,
                kTenBlanks,
                "text 240 7 #0000FF \"" + kLabel260 + "\"",
                kCaption,
            }));
}

// Known figures of the supplied history, read both from CountSkips and from the table the screen
// draws after choosing the number and the period from the menus. `total` -1: `counts` is the
// whole table; otherwise only those entries are known, and the sum of all when `total` > 0.
TEST(SkippingHabitTable, SuppliedHistoryFigures) {
  struct Case {
    int number;
    int period;
    Counts counts;
    int total;
  };
  const Case cases[] = {
      {29, 5, {{0, 1}, {1, 3}, {6, 2}}, -1}, {33, 5, {{29, 1}}, -1}, {1, 5, {{7, 1}, {19, 1}}, -1},
      {16, 1, {{0, 8}, {1, 8}}, 43},         {12, 6, {{0, 10}}, 0},
  };
  const DrawHistory history = DrawHistory::Supplied();
  for (const Case& c : cases) {
    SCOPED_TRACE("number " + std::to_string(c.number) + ", period " + std::to_string(c.period));
    const int n = SkipWindowLength(c.period, history.drawCount());
    const Counts counted = NonZero(CountSkips(history.ArchiveView(), c.number, n));
    if (c.total < 0) {
      EXPECT_EQ(counted, c.counts);
    } else {
      for (const auto& [g, count] : c.counts)
        EXPECT_EQ(counted.count(g) ? counted.at(g) : 0, count) << "skip " << g;
      if (c.total > 0) {
        EXPECT_EQ(Total(counted), c.total);
      }
    }

    SkipScreen screen;
    screen.Press(kNumberToTest1 + (c.number - 1));
    screen.Press(kPast260Draws + (c.period - 1));
    EXPECT_TRUE(screen.host().invalidated.empty());
    EXPECT_EQ(screen.host().immediateCount, 1);
    EXPECT_EQ(TableIn(screen.host().drawn), counted);
  }
}

TEST(SkippingHabitTable, CountOfDrawsStandsBeforeTheLabelOfPeriodSixUntilAnotherPeriod) {
  SkipScreen screen;
  screen.Press(kNumberToTest1 + (12 - 1));
  screen.Press(kSinceJanuary17);
  EXPECT_EQ(screen.app.state().timePeriod, 6);
  EXPECT_EQ(TopLine(screen.host().drawn.ops()),
            (std::vector<std::string>{
                "text 610 7 #FFFF00 \"12  \"",
                kFrameEdge,
                kTenBlanks,
                "text 240 7 #0000FF \"  Draws since January 17, 1992\"",
                "text 200 7 #FFFF00 \"527\"",
                kCaption,
            }));

  // The ten blanks wipe the count; the label of period 1 follows without it.
  screen.Press(kPast260Draws);
  EXPECT_EQ(TopLine(screen.host().drawn.ops()), (std::vector<std::string>{
                                                    "text 610 7 #FFFF00 \"12  \"",
                                                    kFrameEdge,
                                                    kTenBlanks,
                                                    "text 240 7 #0000FF \"" + kLabel260 + "\"",
                                                    kCaption,
                                                }));
  EXPECT_TRUE(screen.host().invalidated.empty());
}

TEST(SkippingHabitTable, NumberButtonsWrapAroundAndOnlyUpdateTheTable) {
  SkipScreen screen;
  const std::vector<std::string> fixedPart = screen.host().painted.ops();
  const DrawHistory& history = screen.app.history();

  screen.Press(kNumberDown);
  EXPECT_EQ(screen.app.state().testedNumber, 39);
  EXPECT_EQ(screen.host().drawn.ops().front(), "text 610 7 #FFFF00 \"39  \"");
  EXPECT_EQ(TableIn(screen.host().drawn), NonZero(CountSkips(history.ArchiveView(), 39, 260)));

  screen.Press(kNumberUp);
  EXPECT_EQ(screen.app.state().testedNumber, 1);
  EXPECT_EQ(screen.host().drawn.ops().front(), "text 610 7 #FFFF00 \" 1  \"");
  EXPECT_EQ(TableIn(screen.host().drawn), NonZero(CountSkips(history.ArchiveView(), 1, 260)));

  EXPECT_EQ(screen.host().immediateCount, 1);
  EXPECT_TRUE(screen.host().invalidated.empty());
  EXPECT_EQ(screen.host().painted.ops(), fixedPart);
}

// Grown to 32767 draws, all new ones holding 1: the skips of 1 in the supplied history keep their
// counts (the open run of 7 now ends at the first new draw) and 32239 skips of 0 join them,
// which neither a 16-bit counter nor the table's place for it must lose.
TEST(CountSkips, HistoryGrownToTheSizeLimit) {
  const DrawHistory supplied = DrawHistory::Supplied();
  DrawHistory grown = supplied;
  while (grown.drawCount() < DrawHistory::kMaxDraws)
    ASSERT_EQ(grown.StoreDraw(261, {20, 1, 33, 2, 14}), StoreResult::kStored);
  ASSERT_EQ(grown.drawCount(), 32767);

  SkipHistogram expected = CountSkips(supplied.ArchiveView(), 1, supplied.drawCount());
  expected[0] += 32767 - 527 - 1;
  EXPECT_EQ(CountSkips(grown.ArchiveView(), 1, grown.drawCount()), expected);
  EXPECT_EQ(NonZero(CountSkips(grown.ArchiveView(), 1, 260)), (Counts{{0, 260}}));

  SkipScreen screen(grown);
  screen.Press(kSinceJanuary17);
  EXPECT_TRUE(screen.host().drawn.Contains("text 200 7 #FFFF00 \"32767\""));
  EXPECT_EQ(TableIn(screen.host().drawn), NonZero(expected));
  EXPECT_TRUE(
      screen.host().drawn.Contains("text 147 70 #7F007F \"" + std::to_string(expected[0]) + "\""));
}

// Whatever the figures say, the table shows: on a small history too, for a number drawn just
// before the window and one drawn in the newest draw.
TEST(SkippingHabitTable, PaintsItsFigures) {
  const DrawHistory history = testing_support::MarkedHistory();
  struct Case {
    int number;
    int period;
  };
  for (const Case& c : {Case{1, 5}, Case{11, 5}, Case{11, 4}, Case{35, 1}, Case{1, 6}}) {
    SCOPED_TRACE("number " + std::to_string(c.number) + ", period " + std::to_string(c.period));
    SkipScreen screen(history);
    screen.Press(kNumberToTest1 + (c.number - 1));
    screen.Press(kPast260Draws + (c.period - 1));
    const int n = SkipWindowLength(c.period, history.drawCount());
    EXPECT_EQ(TableIn(screen.host().drawn),
              NonZero(CountSkips(history.ArchiveView(), c.number, n)));
  }
}

}  // namespace
}  // namespace varnel
