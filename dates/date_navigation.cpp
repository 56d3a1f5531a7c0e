/*
 * Moves the selection held in the shared state by one navigation command. The chart and graph
 * selectors step selectedDraw directly, while the entry selector steps recentPos and derives
 * selectedDraw from it. A step past the edge stops there and still counts as handled; false means
 * that nothing was changed.
 */
#include "dates/date_navigation.h"

#include <algorithm>

#include "history/draw_history.h"
#include "shell/command_ids.h"
#include "shell/shared_state.h"

namespace varnel {
namespace {

// Indexed by a command's distance from the first id of its group, so both groups must keep
// consecutive ids in this order.
constexpr int kMenuSteps[4] = {100, 200, 500, 1000};

// Steps over the whole archive: selectedDraw in 0..browseLimit-1.
bool NavigateArchive(SharedState& s, int command) {
  const int last = s.browseLimit - 1;
  int& d = s.selectedDraw;
  switch (command) {
    case commands::kOneDrawBack:
      d = std::max(d - 1, 0);
      return true;
    case commands::kOneDrawAhead:
      d = std::min(d + 1, last);
      return true;
    case commands::kEightDrawsBack:
      d = std::max(d - 8, 0);
      return true;
    case commands::kEightDrawsAhead:
      d = std::min(d + 8, last);
      return true;
    case commands::kFirstEnteredDraw:
      d = 0;
      return true;
    case commands::kLastEnteredDraw:
      d = last;
      return true;
    default:
      break;
  }
  if (command >= commands::kGoBack100 && command <= commands::kGoBack1000) {
    // From draw 150 a step of 200 gives -50, which becomes 0.
    d = std::max(d - kMenuSteps[command - commands::kGoBack100], 0);
    return true;
  }
  if (command >= commands::kGoForward100 && command <= commands::kGoForward1000) {
    d = std::min(d + kMenuSteps[command - commands::kGoForward100], last);
    return true;
  }
  return false;
}

// Steps over the last 260 draws and the place of the next one: recentPos in 1..261.
bool NavigateRecent(SharedState& s, int command) {
  int& p = s.recentPos;
  switch (command) {
    case commands::kOneDrawBack:
      p = std::max(p - 1, 1);
      break;
    case commands::kOneDrawAhead:
      p = std::min(p + 1, DrawHistory::kNextRow);
      break;
    case commands::kEightDrawsBack:
      p = std::max(p - 8, 1);
      break;
    case commands::kEightDrawsAhead:
      p = std::min(p + 8, DrawHistory::kNextRow);
      break;
    case commands::kLastEnteredDraw:
      // This is one row short of kNextRow, which stands for the draw not yet entered.
      p = DrawHistory::kRecentRows;
      break;
    default:
      return false;
  }
  // recentPos leads here, so selectedDraw must be derived again after each step or the two would
  // name different draws.
  s.selectedDraw = EntrySelectedDraw(s);
  return true;
}

}  // namespace

int EntrySelectedDraw(const SharedState& state) {
  // With 1000 draws and kNextRow at 261, position 260 gives 999, the newest draw, and 261 gives
  // 1000, the index the next draw will take.
  return state.entryBase - DrawHistory::kNextRow + state.recentPos;
}

bool NavigateSelection(SharedState& state, int screenState, int command) {
  switch (screenState) {
    case screens::kChartDateSelect:
    case screens::kGraphDateSelect:
      return NavigateArchive(state, command);
    case screens::kEntryDateSelect:
      return NavigateRecent(state, command);
    default:
      return false;
  }
}

}  // namespace varnel
