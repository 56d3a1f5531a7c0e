/*
 * Sends one command at a time to NavigateSelection on a new SharedState and checks where the
 * selection lands. The table pairs plain moves with moves that reach or overrun an end of the
 * range. Screen states or commands that do not navigate must be refused with false.
 */
#include "dates/date_navigation.h"

#include <gtest/gtest.h>

#include "history/draw_history.h"
#include "shell/shared_state.h"

namespace varnel {
namespace {

TEST(DateNavigation, ClampsToTheRangeOfEachSelector) {
  struct Case {
    int screenState;
    int command;
    int from;  // selectedDraw, or recentPos on the entry selector
    int to;
  };
  const Case cases[] = {
      {5, 1022, 526, 526}, {5, 1021, 0, 0},     {5, 1023, 5, 0},     {5, 1023, 9, 1},
      {5, 1024, 518, 526}, {5, 1024, 519, 526}, {5, 1024, 517, 525}, {5, 1025, 300, 0},
      {5, 1026, 3, 526},   {8, 304, 999, 0},    {8, 401, 426, 526},  {8, 401, 427, 526},
      {8, 401, 425, 525},  {8, 302, 200, 0},    {8, 403, 20, 520},   {7, 1022, 260, 261},
      {7, 1022, 261, 261}, {7, 1026, 261, 260}, {7, 1023, 8, 1},     {7, 1023, 9, 1},
      {7, 1023, 10, 2},    {7, 1024, 254, 261}, {7, 1024, 253, 261}, {7, 1024, 252, 260},
      {7, 1021, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.screenState << " " << c.command << " " << c.from);
    SharedState s;
    s.browseLimit = 527;
    s.entryBase = 527;
    // Screen 7 steps recentPos, the other selectors step selectedDraw. The reference lets one
    // table and one check serve both.
    int& moved = c.screenState == 7 ? s.recentPos : s.selectedDraw;
    moved = c.from;
    ASSERT_TRUE(NavigateSelection(s, c.screenState, c.command));
    EXPECT_EQ(moved, c.to);
    // On screen 7 selectedDraw must follow recentPos: position 260 gives 527 - 261 + 260 = 526.
    if (c.screenState == 7) {
      EXPECT_EQ(s.selectedDraw, 527 - 261 + c.to);
    }
  }
  SharedState s;
  EXPECT_FALSE(NavigateSelection(s, 7, 1025));  // the entry selector has no "First Entered Draw"
  EXPECT_FALSE(NavigateSelection(s, 7, 301));
  EXPECT_FALSE(NavigateSelection(s, 2, 1021));
}

}  // namespace
}  // namespace varnel
