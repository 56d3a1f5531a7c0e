#include "dates/date_selector_window.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "figures/text_format.h"
#include "history/draw_calendar.h"
#include "shell/command_ids.h"
#include "shell/key.h"
#include "support/screen_fixture.h"

namespace varnel {
namespace {

using namespace commands;
using testing_support::IndexOf;
using testing_support::OpenScreen;
using testing_support::OpsEndingWith;
using testing_support::OpsStartingWith;

std::string Quoted(int x, int y, const char* color, const std::string& text) {
  return "text " + std::to_string(x) + " " + std::to_string(y) + " " + color + " \"" + text + "\"";
}

// Rows and columns count from 1. Cells are 40 pixels apart across and 36 down, so row 1, column 1
// gives the frame 25 91 54 116 and its text starts at 28 96.
std::string CellFrame(int r, int c, const char* color) {
  return "frame " + std::to_string(40 * c - 15) + " " + std::to_string(36 * r + 55) + " " +
         std::to_string(40 * c + 14) + " " + std::to_string(36 * r + 80) + " 3 " + color;
}

std::string CellText(int r, int c, const std::string& text) {
  return Quoted(40 * c - 12, 36 * r + 60, "#000000", text);
}

// The five numbers are spaced 55 pixels apart, from x 351 for j = 1 to x 571 for j = 5.
std::string NumberText(int j, const std::string& text) {
  return Quoted(55 * j + 296, 168, "#0000FF", text);
}

// The distinct day frames drawn in red (the outer border is not a day cell).
std::set<std::string> RedDayFrames(const std::vector<std::string>& ops) {
  // A set, so a frame that is drawn twice still counts as one red day.
  std::set<std::string> red;
  for (const std::string& op : OpsEndingWith(ops, "3 #FF0000")) {
    if (op.starts_with("frame ") && op != "frame 1 1 636 438 3 #FF0000")
      red.insert(op);
  }
  return red;
}

// The index of the first draw on a 31st whose next draw falls in a month of 30 days.
int DrawOnThe31stBeforeA30DayMonth() {
  // Stops at 525 so that the draw after it is at most 526, the newest supplied one. A step ahead
  // from the result is therefore never clamped. The result is -1 when no such draw exists, which
  // the caller must rule out before using it as an index.
  for (int i = 0; i < 526; ++i) {
    const CalendarDate now = DateOfDraw(i);
    const CalendarDate next = DateOfDraw(i + 1);
    if (now.day == 31 && DaysInMonth(next.month, next.year) == 30)
      return i;
  }
  return -1;
}

TEST(DateSelector, Construction) {
  using Buttons = std::vector<std::tuple<int, std::string, int, int, int, int>>;
  const Buttons common = {{kExit, "Exit", 318, 370, 310, 60},
                          {kOneDrawBack, "1 Draw Back", 10, 310, 150, 40},
                          {kEightDrawsBack, "8 Draws Back", 10, 350, 150, 40}};
  auto with = [&common](std::tuple<int, std::string, int, int, int, int> view, Buttons rest) {
    Buttons all = {view};
    all.insert(all.end(), common.begin(), common.end());
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
  };
  const Buttons browse = {{kFirstEnteredDraw, "First Entered Draw", 10, 390, 150, 40},
                          {kOneDrawAhead, "1 Draw Ahead", 160, 310, 150, 40},
                          {kEightDrawsAhead, "8 Draws Ahead", 160, 350, 150, 40},
                          {kLastEnteredDraw, "Last Entered Draw", 160, 390, 150, 40}};
  struct Case {
    int launcher;
    int screenState;
    std::string title;
    std::string menu;
    Buttons buttons;
    int selectedDraw;
  };
  const Case cases[] = {
      {kFrequencyChart, 5, "Frequency Chart - Select Date", "menu5",
       with({kOpenView, "View Chart", 318, 310, 310, 60}, browse), 526},
      {kArchivesAndTrendAnalyses, 8, "Archives - Trend Graph Select Date", "menu8",
       with({kOpenView, "View Graph", 318, 310, 310, 60}, browse), 0},
      {kEnterNewOrChangeOldData, 7, "Enter New or Change Old Data - Select Date", "menu7",
       with({kOpenView, "Enter/Change Data", 318, 310, 310, 60},
            {{kOneDrawAhead, "1 Draw Ahead", 160, 310, 150, 40},
             {kEightDrawsAhead, "8 Draws Ahead", 160, 350, 150, 40},
             {kLastEnteredDraw, "Last Entered Draw", 10, 390, 300, 40}}),
       526},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    OpenScreen screen(c.launcher);
    // A selection left from an earlier visit is not kept.
    screen.Press(kFirstEnteredDraw);
    screen.Press(kOneDrawBack);
    screen.Press(kExit);
    screen.Press(c.launcher);
    EXPECT_EQ(screen.state().screenState, c.screenState);
    EXPECT_EQ(screen.screen().title(), c.title);
    EXPECT_EQ(screen.screen().menu().name, c.menu);
    Buttons buttons;
    for (const ButtonSpec& b : screen.screen().buttons())
      buttons.emplace_back(b.id, b.text, b.x, b.y, b.width, b.height);
    EXPECT_EQ(buttons, c.buttons);
    EXPECT_EQ(screen.state().selectedDraw, c.selectedDraw);
    if (c.screenState == 7) {
      EXPECT_EQ(screen.state().recentPos, 260);
      EXPECT_EQ(screen.state().entryBase, 527);
    } else {
      EXPECT_EQ(screen.state().browseLimit, 527);
    }
  }
}

TEST(DateSelector, OpeningPictures) {
  struct Case {
    int launcher;
    std::vector<int> steps;
    std::string dateLine;  // with its centring blanks
    std::string heading;
    int firstColumn;  // of day 1 in row 1
    int redRow;
    int redColumn;
    std::string redDay;
    std::vector<std::string> numbers;
  };
  const std::string b13(13, ' ');
  const Case cases[] = {
      {kFrequencyChart,
       {},
       b13 + "Tuesday February 25, 1997" + b13,
       std::string(8, ' ') + "February  1997" + std::string(8, ' '),
       7,
       5,
       3,
       " 25 ",
       {"  5 ", " 25 ", " 26 ", " 36 ", " 38 "}},
      {kArchivesAndTrendAnalyses,
       {},
       b13 + " Friday January 17, 1992 " + b13,
       std::string(9, ' ') + "January  1992" + std::string(9, ' '),
       4,
       3,
       6,
       " 17 ",
       {" 12 ", " 15 ", " 20 ", " 36 ", " 39 "}},
      // The place of the next draw: its date follows the schedule, its numbers are empty.
      {kEnterNewOrChangeOldData,
       {kOneDrawAhead},
       std::string(12, ' ') + "Thursday February 27, 1997" + std::string(12, ' '),
       std::string(8, ' ') + "February  1997" + std::string(8, ' '),
       7,
       5,
       5,
       " 27 ",
       {"  0 ", "  0 ", "  0 ", "  0 ", "  0 "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dateLine);
    OpenScreen screen(c.launcher);
    for (int id : c.steps)
      screen.Press(id);
    const std::vector<std::string>& ops = screen.Paint();
    EXPECT_NE(IndexOf(ops, Quoted(320, 96, "#FFFF00", c.dateLine)), -1);
    EXPECT_NE(IndexOf(ops, Quoted(82, 24, "#000000", c.heading)), -1);
    for (int col = 1; col < c.firstColumn; ++col)
      EXPECT_NE(IndexOf(ops, CellText(1, col, "     ")), -1) << col;
    EXPECT_NE(IndexOf(ops, CellText(1, c.firstColumn, "  1 ")), -1);
    EXPECT_NE(IndexOf(ops, CellText(c.redRow, c.redColumn, c.redDay)), -1);
    EXPECT_EQ(RedDayFrames(ops),
              std::set<std::string>{CellFrame(c.redRow, c.redColumn, "#FF0000")});
    for (int j = 1; j <= 5; ++j)
      EXPECT_NE(IndexOf(ops, NumberText(j, c.numbers[static_cast<std::size_t>(j - 1)])), -1) << j;
  }
}

TEST(DateSelector, NavigationRedrawsOnlyTheDynamicPartAtOnce) {
  struct Case {
    int launcher;
    std::vector<int> steps;
  };
  const Case cases[] = {
      {kFrequencyChart, {kOneDrawAhead}},
      {kFrequencyChart, {kOneDrawBack}},
      {kFrequencyChart, {kGoBack500}},
      {kArchivesAndTrendAnalyses, {kEightDrawsAhead}},
      {kArchivesAndTrendAnalyses, {kGoForward1000, kFirstEnteredDraw}},
      {kEnterNewOrChangeOldData, {kOneDrawAhead}},
      {kEnterNewOrChangeOldData, {kEightDrawsBack}},
      {kEnterNewOrChangeOldData, {kOneDrawAhead, kLastEnteredDraw}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.launcher << " " << c.steps.front());
    OpenScreen screen(c.launcher);
    screen.Paint();
    for (int id : c.steps) {
      screen.host().invalidated.clear();
      screen.host().drawn.Clear();
      const int before = screen.host().immediateCount;
      screen.Press(id);
      EXPECT_TRUE(screen.host().invalidated.empty());
      EXPECT_EQ(screen.host().immediateCount, before + 1);
    }
    const std::vector<std::string> drawn = screen.host().drawn.ops();
    // What was drawn at once is exactly the tail of a full paint of the new selection: the
    // content from the date line on, and nothing of the static part.
    const std::vector<std::string>& full = screen.Paint();
    const int content = IndexOf(full, drawn.empty() ? "" : drawn.front());
    ASSERT_GT(content, 0);
    EXPECT_TRUE(full[static_cast<std::size_t>(content)].starts_with("text 320 96 "));
    EXPECT_EQ(drawn, std::vector<std::string>(full.begin() + content, full.end()));
  }
}

TEST(DateSelector, NavigationUpdatesTheCalendarOnlyOnSelectors) {
  OpenScreen screen(kFrequencyChart);
  screen.Paint();
  int before = screen.host().immediateCount;
  screen.Press(kOneDrawAhead);  // already at the newest draw: clamped, yet the calendar is redrawn
  EXPECT_EQ(screen.state().selectedDraw, 526);
  EXPECT_EQ(screen.host().immediateCount, before + 1);
  screen.Press(kGoBack500);
  EXPECT_EQ(screen.state().selectedDraw, 26);
  screen.Press(kExit);
  screen.Press(kRegressionAnalyses);
  screen.Paint();
  before = screen.host().immediateCount;
  screen.Press(kOneDrawBack);
  EXPECT_EQ(screen.host().immediateCount, before);
  EXPECT_TRUE(screen.host().invalidated.empty());
  EXPECT_EQ(screen.state().selectedDraw, 26);
}

TEST(DateSelector, StepFromA31stIntoA30DayMonthLeavesNoStaleDayOrFrame) {
  const int from = DrawOnThe31stBeforeA30DayMonth();
  ASSERT_GE(from, 0);
  OpenScreen screen(kArchivesAndTrendAnalyses);
  screen.state().selectedDraw = from;
  screen.Paint();
  screen.Press(kOneDrawAhead);
  const std::vector<std::string>& ops = screen.host().drawn.ops();
  const CalendarDate to = DateOfDraw(from + 1);
  const CalendarFigures f = ComputeCalendarFigures(from + 1, Draw{});
  // Every one of the 42 cells has its frame and its text drawn, the day 31 nowhere.
  for (int r = 1; r <= 6; ++r) {
    for (int c = 1; c <= 7; ++c) {
      const bool red = r == f.redRow && c == f.redColumn;
      EXPECT_NE(IndexOf(ops, CellFrame(r, c, red ? "#FF0000" : "#C0C0C0")), -1) << r << c;
      const std::string at =
          "text " + std::to_string(40 * c - 12) + " " + std::to_string(36 * r + 60) + " #000000 ";
      EXPECT_EQ(OpsStartingWith(ops, at).size(), 1u) << r << c;
    }
  }
  EXPECT_EQ(OpsStartingWith(ops, "text").size(), 2u + 42u + 5u);
  for (const std::string& op : ops)
    EXPECT_EQ(op.find(" 31 \""), std::string::npos) << op;
  EXPECT_EQ(RedDayFrames(ops).size(), 1u);
  EXPECT_EQ(
      f.days[static_cast<std::size_t>(f.redRow - 1)][static_cast<std::size_t>(f.redColumn - 1)],
      RightAligned(to.day, 2));
}

TEST(DateSelector, EntrySelectorFollowsTheDrawJustAppended) {
  OpenScreen screen(kEnterNewOrChangeOldData);
  screen.Press(kOneDrawAhead);  // the place of the next draw, 261
  screen.Press(kOpenView);      // the data-entry view over the selector
  ASSERT_EQ(screen.state().screenState, 13);
  // What the view's Save does with a complete entry at 261.
  ASSERT_EQ(screen.app.history().StoreDraw(261, {3, 9, 14, 27, 33}), StoreResult::kStored);
  screen.Press(kExitView);
  ASSERT_EQ(screen.state().screenState, 7);

  const std::vector<std::string>& ops = screen.Paint();
  SharedState& s = screen.state();
  EXPECT_EQ(s.entryBase, 528);
  EXPECT_EQ(s.recentPos, 260);
  EXPECT_EQ(s.selectedDraw, 527);
  EXPECT_NE(IndexOf(ops, Quoted(320, 96, "#FFFF00",
                                std::string(12, ' ') + "Thursday February 27, 1997" +
                                    std::string(12, ' '))),
            -1);
  EXPECT_NE(IndexOf(ops, NumberText(1, "  3 ")), -1);
  EXPECT_NE(IndexOf(ops, NumberText(5, " 33 ")), -1);

  // The next place is one draw further on now.
  screen.Press(kOneDrawAhead);
  EXPECT_EQ(s.recentPos, 261);
  EXPECT_EQ(s.selectedDraw, 528);
  EXPECT_NE(IndexOf(screen.host().drawn.ops(), NumberText(1, "  0 ")), -1);
  EXPECT_NE(screen.host().drawn.ops().front().find(DateText(528)), std::string::npos);
}

// Calls KeepEntrySelection without a screen, for histories that have grown by zero, one or two
// draws.
TEST(DateSelector, KeepEntrySelection) {
  struct Case {
    int entryBase, recentPos, drawCount;
    int wantRecentPos;
  };
  // Unchanged while current; after appends the same draw, one row lower per new draw.
  const Case cases[] = {
      {527, 137, 527, 137}, {527, 261, 528, 260}, {527, 5, 529, 3}, {527, 1, 528, 1}};
  for (const Case& c : cases) {
    SharedState s;
    s.entryBase = c.entryBase;
    s.recentPos = c.recentPos;
    s.selectedDraw = c.entryBase - 261 + c.recentPos;
    KeepEntrySelection(s, c.drawCount);
    EXPECT_EQ(s.entryBase, c.drawCount);
    EXPECT_EQ(s.recentPos, c.wantRecentPos);
    // With base 527 and position 5 the draw is 271, and after two new draws 529 - 261 + 3 is 271
    // again. Position 1 cannot go lower, so there the selection moves on from draw 267 to 268.
    EXPECT_EQ(s.selectedDraw, s.entryBase - 261 + s.recentPos);
  }
}

// Whatever the figures say, the calendar shows: the date line, the month, every day cell (blank
// cells as five blanks), the red frame on the chosen day and the five numbers.
TEST(DateSelector, PaintsItsFigures) {
  const DrawHistory history = DrawHistory::Supplied();
  for (int selected : {0, 15, 300, 526}) {
    SCOPED_TRACE(selected);
    OpenScreen screen(kArchivesAndTrendAnalyses);
    screen.state().selectedDraw = selected;
    const std::vector<std::string>& ops = screen.Paint();
    const CalendarFigures f = ComputeCalendarFigures(selected, history.Archive(selected));
    EXPECT_NE(IndexOf(ops, Quoted(320, 96, "#FFFF00", f.dateLine)), -1);
    EXPECT_NE(IndexOf(ops, Quoted(82, 24, "#000000", f.monthHeading)), -1);
    for (int r = 1; r <= 6; ++r) {
      for (int c = 1; c <= 7; ++c) {
        const std::string& day =
            f.days[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
        EXPECT_NE(IndexOf(ops, CellText(r, c, day == "  " ? "     " : " " + day + " ")), -1)
            << r << c;
      }
    }
    EXPECT_EQ(RedDayFrames(ops),
              std::set<std::string>{CellFrame(f.redRow, f.redColumn, "#FF0000")});
    for (int j = 1; j <= 5; ++j) {
      EXPECT_NE(
          IndexOf(ops,
                  NumberText(
                      j, " " + RightAligned(f.numbers[static_cast<std::size_t>(j - 1)], 2) + " ")),
          -1)
          << j;
    }
  }
}

// The calendar by mouse and keyboard. The draws' dates follow the schedule: weekly on Fridays
// from January 17, 1992 (index 0), Tuesdays and Fridays from June 16, 1992 (index 22), Monday,
// Tuesday, Thursday and Friday from January 9, 1997 (index 499), so that index 526 is Tuesday
// February 25, 1997 and the next draw, 527, Thursday February 27. A day cell of row r and column
// c (Sunday 1) spans x 40c-20 .. 40c+19 and y 36r+50 .. 36r+85; its middle is (40c, 36r+68).
struct CalendarCase {
  const char* name;
  // kFrequencyChart (opens on 526), kEnterNewOrChangeOldData (260 = 526) or
  // kArchivesAndTrendAnalyses (0)
  int launcher;
  std::vector<int> navigation;  // buttons pressed first
  std::vector<std::pair<int, int>> clicks;
  std::vector<Key> keys;
  int selected;   // selectedDraw afterwards
  int recentPos;  // on the entry selector; 0 elsewhere
};

void ExpectCalendarCase(const CalendarCase& c) {
  SCOPED_TRACE(c.name);
  OpenScreen screen(c.launcher);
  for (int id : c.navigation)
    screen.Press(id);
  for (const auto& [x, y] : c.clicks)
    screen.Click(x, y);
  for (Key key : c.keys)
    EXPECT_TRUE(screen.app.KeyDown(screen.screen(), key));
  EXPECT_EQ(screen.state().selectedDraw, c.selected);
  if (c.recentPos != 0) {
    EXPECT_EQ(screen.state().recentPos, c.recentPos);
  }
}

// Moves the entry selector from 260 to 1, the draw of Friday October 21, 1994 (index 267).
std::vector<int> ToEntryPositionOne() {
  return std::vector<int>(33, kEightDrawsBack);
}

TEST(DateSelector, AClickOnADrawingDaySelectsItsDrawAndAnyOtherClickNothing) {
  const CalendarCase cases[] = {
      // February 1997 begins on a Saturday: row 1 holds only the 1st.
      {"Monday February 17", kFrequencyChart, {}, {{80, 212}}, {}, 521, 0},
      {"Thursday February 13", kFrequencyChart, {}, {{200, 176}}, {}, 519, 0},
      {"Monday February 3", kFrequencyChart, {}, {{80, 140}}, {}, 513, 0},
      {"the bottom left corner of Tuesday the 18th", kFrequencyChart, {}, {{100, 229}}, {}, 522, 0},
      {"the bottom right corner of Monday the 17th", kFrequencyChart, {}, {{99, 229}}, {}, 521, 0},
      {"Wednesday the 12th has no draw", kFrequencyChart, {}, {{160, 176}}, {}, 526, 0},
      {"Saturday the 1st has no draw", kFrequencyChart, {}, {{280, 104}}, {}, 526, 0},
      {"the next draw lies past the last one shown", kFrequencyChart, {}, {{200, 248}}, {}, 526, 0},
      {"a blank cell", kFrequencyChart, {}, {{40, 104}}, {}, 526, 0},
      {"left of the calendar", kFrequencyChart, {}, {{19, 212}}, {}, 526, 0},
      {"right of it", kFrequencyChart, {}, {{300, 212}}, {}, 526, 0},
      {"the weekday band", kFrequencyChart, {}, {{80, 85}}, {}, 526, 0},
      {"below the calendar", kFrequencyChart, {}, {{80, 302}}, {}, 526, 0},
      {"the buttons' panel", kFrequencyChart, {}, {{450, 200}}, {}, 526, 0},
      {"the entry selector shows the next draw",
       kEnterNewOrChangeOldData,
       {},
       {{200, 248}},
       {},
       527,
       261},
      {"and the stored ones", kEnterNewOrChangeOldData, {}, {{80, 140}}, {}, 513, 247},
      // January 1992 begins on a Wednesday; its draws are the Fridays 17, 24 and 31.
      {"Friday January 31, 1992", kArchivesAndTrendAnalyses, {}, {{240, 248}}, {}, 2, 0},
      {"Friday January 24, 1992", kArchivesAndTrendAnalyses, {}, {{240, 212}}, {}, 1, 0},
      {"Friday January 10, 1992 is before the first draw",
       kArchivesAndTrendAnalyses,
       {},
       {{240, 140}},
       {},
       0,
       0},
      // May 1992 begins on a Friday and needs six rows; from index 16, Friday May 8.
      {"Friday May 29, 1992",
       kArchivesAndTrendAnalyses,
       {kEightDrawsAhead, kEightDrawsAhead},
       {{240, 248}},
       {},
       19,
       0},
      {"Friday May 1, 1992",
       kArchivesAndTrendAnalyses,
       {kEightDrawsAhead, kEightDrawsAhead},
       {{240, 104}},
       {},
       15,
       0},
      {"Sunday May 31 in the sixth row",
       kArchivesAndTrendAnalyses,
       {kEightDrawsAhead, kEightDrawsAhead},
       {{40, 284}},
       {},
       16,
       0},
      // October 1994 begins on a Saturday: Tuesday the 18th is index 266, before the entry
      // selector's first draw, the 21st; the 25th is 268.
      {"Tuesday October 18, 1994 on the entry selector",
       kEnterNewOrChangeOldData,
       ToEntryPositionOne(),
       {{120, 212}},
       {},
       267,
       1},
      {"Tuesday October 25, 1994 on the entry selector",
       kEnterNewOrChangeOldData,
       ToEntryPositionOne(),
       {{120, 248}},
       {},
       268,
       2},
      {"Tuesday October 18, 1994 on the chart selector",
       kFrequencyChart,
       {kEightDrawsBack, kEightDrawsBack, kEightDrawsBack, kEightDrawsBack, kEightDrawsBack,
        kEightDrawsBack, kEightDrawsBack, kEightDrawsBack, kEightDrawsBack, kEightDrawsBack,
        kEightDrawsBack, kEightDrawsBack, kEightDrawsBack, kEightDrawsBack, kEightDrawsBack,
        kEightDrawsBack, kEightDrawsBack, kEightDrawsBack, kEightDrawsBack, kEightDrawsBack,
        kEightDrawsBack, kEightDrawsBack, kEightDrawsBack, kEightDrawsBack, kEightDrawsBack,
        kEightDrawsBack, kEightDrawsBack, kEightDrawsBack, kEightDrawsBack, kEightDrawsBack,
        kEightDrawsBack, kEightDrawsBack, kOneDrawBack,    kOneDrawBack,    kOneDrawBack},
       {{120, 212}},
       {},
       266,
       0},
  };
  for (const CalendarCase& c : cases)
    ExpectCalendarCase(c);
}

TEST(DateSelector, TheArrowsStepADrawOrAWeekAndThePageKeysAMonth) {
  using enum Key;
  const std::vector<int> right21(21, kOneDrawAhead);
  std::vector<int> right22 = right21;
  right22.push_back(kOneDrawAhead);
  const CalendarCase cases[] = {
      {"Left is one draw back", kFrequencyChart, {}, {}, {kLeft}, 525, 0},
      {"Right stops at the last draw", kFrequencyChart, {}, {}, {kRight}, 526, 0},
      {"Up is the same weekday a week back", kFrequencyChart, {}, {}, {kUp}, 522, 0},
      {"twice", kFrequencyChart, {}, {}, {kUp, kUp}, 518, 0},
      {"Down stops at the last draw", kFrequencyChart, {}, {}, {kDown}, 526, 0},
      // January 25, 1997 is a Saturday: Friday the 24th is nearer than Monday the 27th.
      {"Page Up to the nearest draw of the month before",
       kFrequencyChart,
       {},
       {},
       {kPageUp},
       508,
       0},
      {"then Tuesday December 24, 1996", kFrequencyChart, {}, {}, {kPageUp, kPageUp}, 494, 0},
      {"Page Down past the last month", kFrequencyChart, {}, {}, {kPageDown}, 526, 0},
      // From Tuesday December 3, 1996 (index 488) to Sunday November 3: Friday the 1st and
      // Tuesday the 5th are as near; the earlier one.
      {"a tie goes to the earlier draw",
       kFrequencyChart,
       {kEightDrawsBack, kEightDrawsBack, kEightDrawsBack, kEightDrawsBack, kOneDrawBack,
        kOneDrawBack, kOneDrawBack, kOneDrawBack, kOneDrawBack, kOneDrawBack},
       {},
       {kPageUp},
       479,
       0},
      // From Friday January 31, 1997 (512) to the 31st of December, a Tuesday.
      {"the 31st to a month of 31 days",
       kFrequencyChart,
       {kEightDrawsBack, kOneDrawBack, kOneDrawBack, kOneDrawBack, kOneDrawBack, kOneDrawBack,
        kOneDrawBack},
       {},
       {kPageUp},
       496,
       0},
      {"nothing before the first draw",
       kArchivesAndTrendAnalyses,
       {},
       {},
       {kPageUp, kUp, kLeft},
       0,
       0},
      {"Down a week from the first draw", kArchivesAndTrendAnalyses, {}, {}, {kDown}, 1, 0},
      // From Friday January 17, 1992 to Monday February 17: Friday the 14th (index 4) is three
      // days off, Friday the 21st four.
      {"Page Down to the nearest draw", kArchivesAndTrendAnalyses, {}, {}, {kPageDown}, 4, 0},
      // Friday January 31 to February 29 (a leap year): Friday the 28th.
      {"the 31st to a short month",
       kArchivesAndTrendAnalyses,
       {kOneDrawAhead, kOneDrawAhead},
       {},
       {kPageDown},
       6,
       0},
      // Across the change of schedule: Friday June 12, 1992 is index 21, Tuesday June 16 is 22.
      {"a week back from the first Tuesday: no draw on June 9, so Friday June 5",
       kArchivesAndTrendAnalyses,
       right22,
       {},
       {kUp},
       20,
       0},
      {"a week ahead from the last weekly Friday",
       kArchivesAndTrendAnalyses,
       right21,
       {},
       {kDown},
       23,
       0},
      {"a week ahead from the first Tuesday",
       kArchivesAndTrendAnalyses,
       right22,
       {},
       {kDown},
       24,
       0},
      {"the entry selector steps onto the next draw",
       kEnterNewOrChangeOldData,
       {},
       {},
       {kRight},
       527,
       261},
      {"and no further", kEnterNewOrChangeOldData, {}, {}, {kRight, kRight}, 527, 261},
      {"Down stops at the next draw", kEnterNewOrChangeOldData, {}, {}, {kDown}, 527, 261},
      {"a week back from the next draw", kEnterNewOrChangeOldData, {}, {}, {kRight, kUp}, 523, 257},
      {"a month back", kEnterNewOrChangeOldData, {}, {}, {kPageUp}, 508, 242},
      {"the first entry position is the limit",
       kEnterNewOrChangeOldData,
       ToEntryPositionOne(),
       {},
       {kUp, kPageUp, kLeft},
       267,
       1},
      // From Friday October 21, 1994 to Monday November 21: Tuesday the 22nd (index 276).
      {"a month ahead from it",
       kEnterNewOrChangeOldData,
       ToEntryPositionOne(),
       {},
       {kPageDown},
       276,
       10},
  };
  for (const CalendarCase& c : cases)
    ExpectCalendarCase(c);
}

// A click or a key redraws the calendar as the buttons do, at once and only its dynamic part; a
// click that selects nothing draws nothing.
TEST(DateSelector, ClicksAndKeysRedrawAsTheButtonsDo) {
  // What the buttons draw on their last step to a draw.
  auto byButtons = [](int launcher, const std::vector<int>& ids) {
    OpenScreen screen(launcher);
    screen.Paint();
    for (int id : ids) {
      screen.host().drawn.Clear();
      screen.Press(id);
    }
    return screen.host().drawn.ops();
  };
  {
    OpenScreen screen(kFrequencyChart);
    screen.Paint();
    screen.host().drawn.Clear();
    screen.Click(80, 212);  // Monday February 17, 1997: 521
    EXPECT_EQ(
        screen.host().drawn.ops(),
        byButtons(kFrequencyChart, {kEightDrawsBack, kOneDrawAhead, kOneDrawAhead, kOneDrawAhead}));
    screen.host().drawn.Clear();
    screen.Click(160, 176);  // no draw
    EXPECT_TRUE(screen.host().drawn.ops().empty());
    EXPECT_TRUE(screen.host().invalidated.empty());
  }
  {
    OpenScreen screen(kFrequencyChart);
    screen.Paint();
    screen.host().drawn.Clear();
    screen.app.KeyDown(screen.screen(), Key::kUp);
    EXPECT_EQ(screen.host().drawn.ops(),
              byButtons(kFrequencyChart, {kOneDrawBack, kOneDrawBack, kOneDrawBack, kOneDrawBack}));
    // At the last draw, as "1 Draw Ahead" there.
    screen.host().drawn.Clear();
    screen.Press(kLastEnteredDraw);
    const std::vector<std::string> atLast = screen.host().drawn.ops();
    screen.host().drawn.Clear();
    screen.app.KeyDown(screen.screen(), Key::kPageDown);
    EXPECT_EQ(screen.host().drawn.ops(), atLast);
    EXPECT_TRUE(screen.host().invalidated.empty());
  }
}

TEST(DateSelector, WhileItsViewIsOpenTheCalendarTakesNoClick) {
  OpenScreen screen(kFrequencyChart);
  MainWindow& selector = screen.screen();
  screen.Press(kOpenView);
  screen.host().drawn.Clear();
  FakeHost& selectorHost = screen.platform.Top(1);
  selectorHost.drawn.Clear();
  screen.app.LeftButtonDown(selector, 80, 212);
  screen.app.KeyDown(selector, Key::kPageUp);
  EXPECT_EQ(screen.state().selectedDraw, 526);
  EXPECT_TRUE(selectorHost.drawn.ops().empty());
}

}  // namespace
}  // namespace varnel
