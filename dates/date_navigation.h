#pragma once

namespace varnel {

struct SharedState;

// Moves the date selectors' selection for one of the navigation commands (1021..1026 and the
// Go Back / Go Forward items 301..304, 401..404) of the selector `screenState` (5, 7 or 8),
// clamping it to its range. Returns false when the command is not one of this selector's.
bool NavigateSelection(SharedState& state, int screenState, int command);

// Whether `command` is one of the navigation commands of any selector.
constexpr bool IsNavigationCommand(int command) {
  return (command >= 1021 && command <= 1026) || (command >= 301 && command <= 304) ||
         (command >= 401 && command <= 404);
}

}  // namespace varnel
