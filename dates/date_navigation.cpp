#include "dates/date_navigation.h"

#include <algorithm>

#include "history/draw_history.h"
#include "shell/shared_state.h"

namespace varnel {
namespace {

constexpr int kMenuSteps[4] = {100, 200, 500, 1000};

// Steps over the whole archive: selectedDraw in 0..browseLimit-1.
bool NavigateArchive(SharedState& s, int command) {
  const int last = s.browseLimit - 1;
  int& d = s.selectedDraw;
  switch (command) {
    case 1021:
      d = std::max(d - 1, 0);
      return true;
    case 1022:
      d = std::min(d + 1, last);
      return true;
    case 1023:
      d = std::max(d - 8, 0);
      return true;
    case 1024:
      d = std::min(d + 8, last);
      return true;
    case 1025:
      d = 0;
      return true;
    case 1026:
      d = last;
      return true;
    default:
      break;
  }
  if (command >= 301 && command <= 304) {
    d = std::max(d - kMenuSteps[command - 301], 0);
    return true;
  }
  if (command >= 401 && command <= 404) {
    d = std::min(d + kMenuSteps[command - 401], last);
    return true;
  }
  return false;
}

// Steps over the last 260 draws and the place of the next one: recentPos in 1..261.
bool NavigateRecent(SharedState& s, int command) {
  int& p = s.recentPos;
  switch (command) {
    case 1021:
      p = std::max(p - 1, 1);
      break;
    case 1022:
      p = std::min(p + 1, DrawHistory::kNextRow);
      break;
    case 1023:
      p = std::max(p - 8, 1);
      break;
    case 1024:
      p = std::min(p + 8, DrawHistory::kNextRow);
      break;
    case 1026:
      p = DrawHistory::kRecentRows;
      break;
    default:
      return false;
  }
  s.selectedDraw = s.entryBase - DrawHistory::kNextRow + p;
  return true;
}

}  // namespace

bool NavigateSelection(SharedState& state, int screenState, int command) {
  switch (screenState) {
    case 5:
    case 8:
      return NavigateArchive(state, command);
    case 7:
      return NavigateRecent(state, command);
    default:
      return false;
  }
}

}  // namespace varnel
