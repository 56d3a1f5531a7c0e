#pragma once

#include <array>
#include <string>

#include "history/draw.h"
#include "history/draw_history.h"
#include "shell/main_window.h"

namespace varnel {

// What the dynamic part of a date selector shows for one selection: the month of the chosen
// draw as six week rows of seven days (Sunday first), the chosen day framed red, its date and
// its five numbers.
struct CalendarFigures {
  std::string dateLine;      // DateText centred by blanks on both sides, at (320, 96)
  std::string monthHeading;  // "February  1997" centred likewise, at (82, 24)
  // The day of each cell as two characters, "  " outside the month; [row 0..5][column 0..6].
  std::array<std::array<std::string, 7>, 6> days;
  int redRow = 1;     // 1..6, the cell of the chosen day
  int redColumn = 1;  // 1..7, 1 = Sunday
  std::array<int, kNumbersPerDraw> numbers{};
};

// The calendar of the draw with archive index `selectedDraw`, showing the numbers of `shown`
// (the archive row, or on the data-entry selector the RecentDraws row, zeros for a new draw).
CalendarFigures ComputeCalendarFigures(int selectedDraw, const Draw& shown);

// After the data-entry view has appended a draw, drawCount has moved past entryBase. The
// selection stays on the draw the user chose (the one just stored, so the selector shows its
// numbers), which sits one RecentDraws row lower now: entryBase takes the new drawCount and
// recentPos follows selectedDraw. Nothing changes while entryBase is current.
void KeepEntrySelection(SharedState& state, int drawCount);

// The three date selectors: a month calendar on the left with the chosen draw's day framed in
// red, its date and numbers on the right, buttons to step through the draws, and one button
// that opens the selector's view for the chosen draw.
class DateSelectorWindow : public ScreenWindow {
 public:
  void Paint(Surface& surface) override;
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
