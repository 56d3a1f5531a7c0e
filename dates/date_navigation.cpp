#include "dates/date_navigation.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "history/draw_calendar.h"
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

// A date as one number that orders as the dates do; the draws' dates rise with their index.
constexpr int DayKey(int year, int month, int day) {
  return (year * 100 + month) * 100 + day;
}
int DayKeyOfDraw(int index) {
  const CalendarDate d = DateOfDraw(index);
  return DayKey(d.year, d.month, d.day);
}

// The archive indexes the selector can show, first and last.
std::pair<int, int> Selectable(const SharedState& s, int screenState) {
  if (screenState == screens::kEntryDateSelect)
    return {s.entryBase - DrawHistory::kRecentRows, s.entryBase};
  return {0, s.browseLimit - 1};
}

void Select(SharedState& s, int screenState, int index) {
  if (screenState == screens::kEntryDateSelect) {
    s.recentPos = index - s.entryBase + DrawHistory::kNextRow;
    s.selectedDraw = EntrySelectedDraw(s);
  } else {
    s.selectedDraw = index;
  }
}

// The first draw of first..last on or after the day `key`; last + 1 if there is none.
int FirstOnOrAfter(int first, int last, int key) {
  // A binary search: the answer lies in lo..hi throughout.
  int lo = first;
  int hi = last + 1;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (DayKeyOfDraw(mid) < key) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

// The last draw of first..last on or before the day `key`; first - 1 if there is none.
int LastOnOrBefore(int first, int last, int key) {
  return FirstOnOrAfter(first, last, key + 1) - 1;
}

bool IsSelector(int screenState) {
  return screenState == screens::kChartDateSelect || screenState == screens::kGraphDateSelect ||
         screenState == screens::kEntryDateSelect;
}

// The target of a month step: the same day (or the month's last) of the month before or after.
CalendarDate MonthAway(const CalendarDate& from, int months) {
  CalendarDate to;
  to.month = from.month + months;
  to.year = from.year;
  if (to.month < 1) {
    to.month = 12;
    --to.year;
  } else if (to.month > 12) {
    to.month = 1;
    ++to.year;
  }
  to.day = std::min(from.day, DaysInMonth(to.month, to.year));
  return to;
}

CalendarDate DaysAway(const CalendarDate& from, int days) {
  CalendarDate to = from;
  to.day += days;
  while (to.day < 1) {
    to = MonthAway(to, -1);
    to.day += DaysInMonth(to.month, to.year);
  }
  while (to.day > DaysInMonth(to.month, to.year)) {
    const int rest = to.day - DaysInMonth(to.month, to.year);
    to = MonthAway(to, 1);
    to.day = rest;
  }
  return to;
}

}  // namespace

bool SelectDrawOnDay(SharedState& state, int screenState, int year, int month, int day) {
  if (!IsSelector(screenState))
    return false;
  const auto [first, last] = Selectable(state, screenState);
  const int key = DayKey(year, month, day);
  const int found = FirstOnOrAfter(first, last, key);
  if (found > last || DayKeyOfDraw(found) != key)
    return false;
  Select(state, screenState, found);
  return true;
}

bool StepCalendar(SharedState& state, int screenState, CalendarStep step) {
  if (!IsSelector(screenState))
    return false;
  const auto [first, last] = Selectable(state, screenState);
  const CalendarDate now = DateOfDraw(state.selectedDraw);
  int to = 0;
  switch (step) {
    case CalendarStep::kWeekBack: {
      const CalendarDate t = DaysAway(now, -7);
      to = std::max(LastOnOrBefore(first, last, DayKey(t.year, t.month, t.day)), first);
      break;
    }
    case CalendarStep::kWeekAhead: {
      const CalendarDate t = DaysAway(now, 7);
      to = std::min(FirstOnOrAfter(first, last, DayKey(t.year, t.month, t.day)), last);
      break;
    }
    case CalendarStep::kMonthBack:
    case CalendarStep::kMonthAhead: {
      const bool back = step == CalendarStep::kMonthBack;
      const CalendarDate t = MonthAway(now, back ? -1 : 1);
      const int key = DayKey(t.year, t.month, t.day);
      // The nearest draws on either side of the day, if they lie in that month; the earlier
      // one when both are as near.
      int best = -1;
      int bestDistance = 0;
      for (const int i : {LastOnOrBefore(first, last, key), FirstOnOrAfter(first, last, key)}) {
        if (i < first || i > last)
          continue;
        const CalendarDate d = DateOfDraw(i);
        if (d.month != t.month || d.year != t.year)
          continue;
        const int distance = std::abs(d.day - t.day);
        if (best < 0 || distance < bestDistance) {
          best = i;
          bestDistance = distance;
        }
      }
      // No draw in that month: the month lies past the first or last draw shown.
      to = best >= 0 ? best : (back ? first : last);
      break;
    }
  }
  Select(state, screenState, to);
  return true;
}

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
