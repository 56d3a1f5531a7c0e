#pragma once

#include <array>
#include <string>

#include "history/draw.h"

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

}  // namespace varnel
