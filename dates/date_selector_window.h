#pragma once

#include <string>

#include "figures/calendar_figures.h"
#include "history/draw_history.h"
#include "shell/main_window.h"

namespace varnel {

// After the data-entry view has appended a draw, drawCount has moved past entryBase. The
// selection stays on the draw the user chose (the one just stored, so the selector shows its
// numbers), which sits one RecentDraws row lower now: entryBase takes the new drawCount and
// recentPos follows selectedDraw. Nothing changes while entryBase is current.
void KeepEntrySelection(SharedState& state, int drawCount);

// The day of the month (month, year) whose calendar cell holds the point (x, y), or 0 for a point
// outside the six week rows of seven columns (x 20..299, y 86..301) or on a blank cell.
int CalendarDayAt(int x, int y, int month, int year);

// The three date selectors: a month calendar on the left with the chosen draw's day framed in
// red, its date and numbers on the right, buttons to step through the draws, and one button
// that opens the selector's view for the chosen draw.
class DateSelectorWindow : public ScreenWindow {
 public:
  void Paint(Surface& surface) override;
  // A click on a day of the month shown selects the draw of that day, if the selector can show
  // it; any other click does nothing.
  void LeftButtonDown(int x, int y) override;
  // Left and Right are "1 Draw Back" and "1 Draw Ahead"; Up and Down go a week back or ahead,
  // Page Up and Page Down a month.
  bool KeyDown(Key key) override;
  bool InternalCommand(int id) override;

  // The static part, ending with the dynamic part.
  void PaintCalendarFrame(Surface& surface);
  // The date, the month and the numbers of the selection; also drawn at once on each step.
  void PaintCalendarContent(Surface& surface);

 protected:
  DateSelectorWindow(Application& app, int screenState, std::string title,
                     std::string_view menuName, std::string viewButton);

  // The navigation commands, which step the selection and redraw the calendar at once.
  bool OwnCommand(int id) override;

 private:
  // 5, 7 or 8: which selector this is, whatever view is open above it.
  int kind_;
};

class ChartDateSelectWindow : public DateSelectorWindow {
 public:
  explicit ChartDateSelectWindow(Application& app);
};

class EntryDateSelectWindow : public DateSelectorWindow {
 public:
  explicit EntryDateSelectWindow(Application& app);
};

class GraphDateSelectWindow : public DateSelectorWindow {
 public:
  explicit GraphDateSelectWindow(Application& app);
};

}  // namespace varnel
