#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "analysis/patterns_window.h"
#include "app/program_screens.h"
#include "figures_fixture.h"
#include "shell/application.h"
#include "shell/command_ids.h"
#include "shell/key.h"
#include "support/fake_platform.h"

namespace varnel {
namespace {

using namespace commands;

const std::string kYellow = "#FFFF00";
const std::string kPurple = "#7F007F";

// A mark as the screen drew it: a one-pixel vertical line in a number's row.
struct DrawnMark {
  int x;
  int number;
  std::string color;
};

// The marks among recorded operations (lines above the time scale); any line there that is not
// shaped like a mark fails the test.
std::vector<DrawnMark> MarksIn(const RecordingSurface& surface) {
  std::vector<DrawnMark> marks;
  for (const std::string& op : surface.ops()) {
    int x1, y1, x2, y2, width;
    char style[8], color[8];
    if (std::sscanf(op.c_str(), "line %d %d %d %d %7s %d %7s", &x1, &y1, &x2, &y2, style, &width,
                    color) != 7 ||
        y1 > 345) {
      continue;
    }
    EXPECT_EQ(x1, x2) << op;
    EXPECT_EQ(y2 - y1, 6) << op;
    EXPECT_EQ((y1 - 28) % 8, 0) << op;
    EXPECT_EQ(std::string(style) + " " + std::to_string(width), "solid 1") << op;
    marks.push_back({x1, (y1 - 28) / 8, color});
  }
  return marks;
}

std::set<int> RowsAt(const std::vector<DrawnMark>& marks, int x) {
  std::set<int> rows;
  for (const DrawnMark& m : marks) {
    if (m.x == x)
      rows.insert(m.number);
  }
  return rows;
}

// The supplied history with the Patterns screen open and painted, `tested` being the number
// chosen on an earlier screen.
struct PatternsScreen {
  explicit PatternsScreen(int tested) {
    platform.clock = {0, 0, 0, 0};
    app.Start();
    app.state().testedNumber = tested;
    app.Command(app.mainWindow(), kPatterns);
    platform.PaintActive(app);
  }
  FakeHost& host() { return platform.Top(); }

  FakePlatform platform;
  Application app{platform, DrawHistory::Supplied(), ProgramScreens()};
};

TEST(Patterns, PaintDrawsTheFixedPartThenTheUpdate) {
  PatternsScreen screen(1);
  const RecordingSurface& painted = screen.host().painted;
  EXPECT_EQ(screen.app.state().screenState, screens::kPatterns);
  EXPECT_EQ(screen.app.state().timePeriod, 1);
  EXPECT_EQ(screen.app.state().clickY, -1);
  // The fixed part: the frame, the time scale and the texts.
  ASSERT_EQ(painted.ops().size(), 1u + 260u + 4u + 1u + 1300u);
  const std::vector<std::string> fixed(painted.ops().begin(), painted.ops().begin() + 265);
  EXPECT_EQ(fixed.front(), "frame 1 1 636 438 3 #7F00FF");
  EXPECT_EQ(std::count_if(fixed.begin(), fixed.end(),
                          [](const std::string& op) { return op.starts_with("line "); }),
            260);
  EXPECT_TRUE(painted.Contains("line 59 351 59 357 solid 1 #7F0000"));
  EXPECT_TRUE(painted.Contains("line 577 351 577 357 solid 1 #7F0000"));
  EXPECT_TRUE(painted.Contains("text 58 367 #00007F \"<-260 Draws Back\""));
  EXPECT_TRUE(painted.Contains("text 516 367 #00007F \"Present->\""));
  EXPECT_TRUE(painted.Contains("text 270 367 #0000FF \"Past 260 Draws\""));
  EXPECT_EQ(fixed.back(), "text 440 10 #7F0000 \"Indicated Number:\"");

  // Then the dynamic part, in the same paint: nothing is drawn outside it, so the paint causes
  // no second one.
  EXPECT_EQ(screen.host().immediateCount, 0);
  EXPECT_TRUE(screen.host().drawn.ops().empty());
  EXPECT_EQ(painted.ops()[265], "text 563 10 #FFFF00 \" 1 \"");
  const std::vector<DrawnMark> marks = MarksIn(painted);
  ASSERT_EQ(marks.size(), 1300u);
  EXPECT_EQ(RowsAt(marks, 577), (std::set<int>{5, 25, 26, 36, 38}));
  EXPECT_EQ(RowsAt(marks, 59), (std::set<int>{2, 5, 30, 31, 33}));
  // Oldest draw first, five marks in every column.
  EXPECT_EQ(marks.front().x, 59);
  EXPECT_EQ(marks.back().x, 577);
  for (int row = 1; row <= 260; ++row)
    ASSERT_EQ(RowsAt(marks, 2 * row + 57).size(), 5u) << "row " << row;
}

// Each click lands on a freshly painted screen indicating 27. `selects` 0: the click must be
// ignored, now and at the next repaint. `yellow` 0: the count is none of the known figures.
TEST(Patterns, ClickOnARowIndicatesItsNumberAtOnceWithoutARepaint) {
  struct Case {
    int x, y;
    int selects;
    const char* text;
    int yellow;
  };
  const Case cases[] = {
      {100, 34, 1, " 1 ", 35},   {3, 41, 1, " 1 ", 35},    {577, 42, 2, " 2 ", 0},
      {620, 345, 39, "39 ", 0},  {59, 158, 16, "16 ", 42}, {250, 262, 29, "29 ", 33},
      {400, 294, 33, "33 ", 24}, {59, 246, 27, "27 ", 0},  {100, 33, 0, "", 0},
      {100, 346, 0, "", 0},      {320, 390, 0, "", 0},     {5, -4, 0, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("click at " + std::to_string(c.x) + "," + std::to_string(c.y));
    PatternsScreen screen(27);
    FakeHost& host = screen.host();
    const std::vector<std::string> fixedPart = host.painted.ops();
    host.drawn.Clear();
    host.immediateCount = 0;

    screen.app.LeftButtonDown(screen.app.activeWindow(), c.x, c.y);

    EXPECT_EQ(screen.app.state().clickX, c.x);
    EXPECT_EQ(screen.app.state().clickY, -1);
    EXPECT_TRUE(host.invalidated.empty());
    EXPECT_EQ(host.painted.ops(), fixedPart);
    if (c.selects == 0) {
      EXPECT_EQ(screen.app.state().testedNumber, 27);
      EXPECT_EQ(host.immediateCount, 0);
      EXPECT_TRUE(host.drawn.ops().empty());
      // Nor does a later repaint find anything to apply.
      screen.platform.PaintActive(screen.app);
      EXPECT_EQ(screen.app.state().testedNumber, 27);
      EXPECT_TRUE(host.painted.Contains("text 563 10 #FFFF00 \"27 \""));
      continue;
    }
    EXPECT_EQ(screen.app.state().testedNumber, c.selects);
    EXPECT_EQ(host.immediateCount, 1);
    // Only the number and the marks: no time scale, frame or fixed texts.
    ASSERT_EQ(host.drawn.ops().size(), 1u + 1300u);
    EXPECT_EQ(host.drawn.ops().front(), std::string("text 563 10 #FFFF00 \"") + c.text + "\"");
    int yellow = 0;
    for (const DrawnMark& m : MarksIn(host.drawn)) {
      ASSERT_EQ(m.color, m.number == c.selects ? kYellow : kPurple) << m.x << " " << m.number;
      yellow += m.color == kYellow;
    }
    if (c.yellow != 0) {
      EXPECT_EQ(yellow, c.yellow);
    }
    // A repaint shows the same number: the click was applied once and for all.
    screen.platform.PaintActive(screen.app);
    EXPECT_EQ(screen.app.state().testedNumber, c.selects);
  }
}

TEST(Patterns, TheNewestStoredDrawIsTheRightmostColumn) {
  PatternsScreen screen(7);
  ASSERT_EQ(screen.app.history().StoreDraw(261, {7, 1, 39, 20, 13}), StoreResult::kStored);
  screen.platform.PaintActive(screen.app);
  const std::vector<DrawnMark> marks = MarksIn(screen.host().painted);
  ASSERT_EQ(marks.size(), 1300u);
  EXPECT_EQ(RowsAt(marks, 577), (std::set<int>{1, 7, 13, 20, 39}));
  // The former newest draw moved one column left; the former oldest one is gone.
  EXPECT_EQ(RowsAt(marks, 575), (std::set<int>{5, 25, 26, 36, 38}));
  EXPECT_EQ(marks[marks.size() - 5].number, 7);
  EXPECT_EQ(marks[marks.size() - 5].color, kYellow);
}

// Whatever the figures say, the picture shows: every mark PatternMarks gives, in its order, yellow
// where it is indicated.
TEST(Patterns, PaintsItsFigures) {
  const DrawHistory history = testing_support::MarkedHistory();
  for (int tested : {1, 6, 35}) {
    SCOPED_TRACE(tested);
    FakePlatform platform;
    Application app(platform, history, ProgramScreens());
    app.Start();
    app.state().testedNumber = tested;
    app.Command(app.mainWindow(), kPatterns);
    platform.PaintActive(app);
    std::vector<std::string> want;
    for (const PatternMark& m : PatternMarks(history, tested))
      want.push_back(std::to_string(m.x) + " " + std::to_string(m.number) + " " +
                     (m.indicated ? kYellow : kPurple));
    std::vector<std::string> drawn;
    for (const DrawnMark& m : MarksIn(platform.Top().painted))
      drawn.push_back(std::to_string(m.x) + " " + std::to_string(m.number) + " " + m.color);
    EXPECT_EQ(drawn, want);
  }
}

// Up and Down indicate the number of the row above or below, at once, as a click on that row
// does; the counts of yellow marks are those of the supplied history (16: 42, 1: 35, 29: 33,
// 33: 24). `yellow` 0: no redraw at all.
TEST(Patterns, UpAndDownIndicateTheNeighbouringRowAsAClickWould) {
  struct Case {
    int tested;
    std::vector<Key> keys;
    int selects;
    int yellow;
  };
  using enum Key;
  const Case cases[] = {
      {15, {kDown}, 16, 42},
      {2, {kUp}, 1, 35},
      {30, {kUp}, 29, 33},
      {31, {kDown, kDown}, 33, 24},
      {1, {kUp}, 1, 0},
      {39, {kDown}, 39, 0},
      {18, {kUp, kUp, kDown, kDown, kDown}, 19, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tested) + " to " + std::to_string(c.selects));
    PatternsScreen screen(c.tested);
    FakeHost& host = screen.host();
    host.drawn.Clear();
    for (Key key : c.keys)
      EXPECT_TRUE(screen.app.KeyDown(screen.app.activeWindow(), key));
    EXPECT_EQ(screen.app.state().testedNumber, c.selects);
    EXPECT_EQ(screen.app.state().clickY, -1);
    EXPECT_TRUE(host.invalidated.empty());
    if (c.yellow == 0) {
      EXPECT_TRUE(host.drawn.ops().empty());
    } else if (c.yellow > 0) {
      int yellow = 0;
      for (const DrawnMark& m : MarksIn(host.drawn))
        yellow += m.color == kYellow && m.number == c.selects;
      EXPECT_EQ(yellow, c.yellow);
    }
    // A repaint keeps it.
    screen.platform.PaintActive(screen.app);
    EXPECT_EQ(screen.app.state().testedNumber, c.selects);
  }
  PatternsScreen screen(5);
  EXPECT_FALSE(screen.app.KeyDown(screen.app.activeWindow(), Key::kLeft));
  EXPECT_FALSE(screen.app.KeyDown(screen.app.activeWindow(), Key::kRight));
  EXPECT_EQ(screen.app.state().testedNumber, 5);
}

}  // namespace
}  // namespace varnel
