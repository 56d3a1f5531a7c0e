/*
 * Runs NavigateSelection over a table of moves and checks that each stops at the ends of its
 * selector's range. States 5 and 8 move selectedDraw within 0..526; state 7 moves recentPos within
 * 1..261 and must keep selectedDraw in step. Commands a selector lacks are refused with false.
 */
#include "dates/date_navigation.h"

#include <gtest/gtest.h>

#include "history/draw_history.h"
#include "shell/command_ids.h"
#include "shell/shared_state.h"

namespace varnel {
namespace {

using namespace commands;

TEST(DateNavigation, ClampsToTheRangeOfEachSelector) {
  struct Case {
    int screenState;
    int command;
    int from;  // selectedDraw, or recentPos on the entry selector
    int to;
  };
  // Moves beyond an end are clamped, not refused: 519 + 8 gives 526. In state 7 the last entered
  // draw is 260, while 261 is the place after it.
  const Case cases[] = {
      {5, kOneDrawAhead, 526, 526},    {5, kOneDrawBack, 0, 0},
      {5, kEightDrawsBack, 5, 0},      {5, kEightDrawsBack, 9, 1},
      {5, kEightDrawsAhead, 518, 526}, {5, kEightDrawsAhead, 519, 526},
      {5, kEightDrawsAhead, 517, 525}, {5, kFirstEnteredDraw, 300, 0},
      {5, kLastEnteredDraw, 3, 526},   {8, kGoBack1000, 999, 0},
      {8, kGoForward100, 426, 526},    {8, kGoForward100, 427, 526},
      {8, kGoForward100, 425, 525},    {8, kGoBack200, 200, 0},
      {8, kGoForward500, 20, 520},     {7, kOneDrawAhead, 260, 261},
      {7, kOneDrawAhead, 261, 261},    {7, kLastEnteredDraw, 261, 260},
      {7, kEightDrawsBack, 8, 1},      {7, kEightDrawsBack, 9, 1},
      {7, kEightDrawsBack, 10, 2},     {7, kEightDrawsAhead, 254, 261},
      {7, kEightDrawsAhead, 253, 261}, {7, kEightDrawsAhead, 252, 260},
      {7, kOneDrawBack, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.screenState << " " << c.command << " " << c.from);
    SharedState s;
    s.browseLimit = 527;
    s.entryBase = 527;
    // A reference, so setting the start and reading the result use the same field.
    int& moved = c.screenState == 7 ? s.recentPos : s.selectedDraw;
    moved = c.from;
    ASSERT_TRUE(NavigateSelection(s, c.screenState, c.command));
    EXPECT_EQ(moved, c.to);
    if (c.screenState == 7) {
      // 260 maps to 526, the newest draw, and 261 to 527, one past it.
      EXPECT_EQ(s.selectedDraw, 527 - 261 + c.to);
    }
  }
  SharedState s;
  // The entry selector has no "First Entered Draw".
  EXPECT_FALSE(NavigateSelection(s, 7, kFirstEnteredDraw));
  EXPECT_FALSE(NavigateSelection(s, 7, kGoBack100));
  EXPECT_FALSE(NavigateSelection(s, 2, kOneDrawBack));
}

}  // namespace
}  // namespace varnel
