#pragma once

#include "shell/command_ids.h"

namespace varnel {

struct SharedState;

// Moves the date selectors' selection for one of the navigation commands (1021..1026 and the
// Go Back / Go Forward items 301..304, 401..404) of the selector `screenState` (5, 7 or 8),
// clamping it to its range. Returns false when the command is not one of this selector's.
bool NavigateSelection(SharedState& state, int screenState, int command);

// Selects the draw on the given day, as a navigation command would, when the selector
// `screenState` can show such a draw (0..browseLimit-1, or the last 260 draws and the next one on
// the data-entry selector). False, and nothing changed, for a day without such a draw.
bool SelectDrawOnDay(SharedState& state, int screenState, int year, int month, int day);

// The calendar's own steps. A week moves to the draw on the same weekday a week away, or, where
// the schedule has none there, to the nearest draw short of it; a month moves to the draw of the
// month before or after that is nearest to the same day. Each step stops at the first and last
// draw the selector shows.
enum class CalendarStep { kWeekBack, kWeekAhead, kMonthBack, kMonthAhead };
// Returns false when `screenState` is not a selector.
bool StepCalendar(SharedState& state, int screenState, CalendarStep step);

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
