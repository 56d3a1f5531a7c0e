#pragma once

#include "shell/command_ids.h"

namespace varnel {

struct SharedState;

// Moves the date selectors' selection for one of the navigation commands (1021..1026 and the
// Go Back / Go Forward items 301..304, 401..404) of the selector `screenState` (5, 7 or 8),
// clamping it to its range. Returns false when the command is not one of this selector's.
bool NavigateSelection(SharedState& state, int screenState, int command);

// The archive index of the draw that the data-entry selector's selection stands for: RecentDraws
// row recentPos of the history of entryBase draws.
int EntrySelectedDraw(const SharedState& state);

// Whether `command` is one of the navigation commands of any selector.
constexpr bool IsNavigationCommand(int command) {
  return (command >= commands::kOneDrawBack && command <= commands::kLastEnteredDraw) ||
         (command >= commands::kGoBack100 && command <= commands::kGoBack1000) ||
         (command >= commands::kGoForward100 && command <= commands::kGoForward1000);
}

}  // namespace varnel
