/*
 * Lays out the month of a chosen draw as a grid of six weeks, with centred headings, the cell to
 * frame red and the five numbers to show.
 */
#include "figures/calendar_figures.h"

#include "figures/text_format.h"
#include "history/draw_calendar.h"

namespace varnel {
namespace {

// Blanks on both sides, one pair at a time, until the text is at least `width` long.
std::string Centred(std::string text, std::size_t width) {
  // Both sides grow together, so an odd shortfall ends one over: 29 characters padded to 30 become
  // 31.
  while (text.size() < width)
    text = " " + text + " ";
  return text;
}

std::string TwoDigits(int day) {
  return RightAligned(day, 2);
}

}  // namespace

CalendarFigures ComputeCalendarFigures(int selectedDraw, const Draw& shown) {
  CalendarFigures f;
  const CalendarDate date = DateOfDraw(selectedDraw);
  f.dateLine = Centred(DateText(selectedDraw), 50);
  f.monthHeading = Centred(std::string(kMonthNames[static_cast<std::size_t>(date.month)]) + "  " +
                               std::to_string(date.year),
                           30);
  const int first = FirstWeekday(date.month, date.year);
  const int length = DaysInMonth(date.month, date.year);
  for (int r = 1; r <= 6; ++r) {
    for (int c = 1; c <= 7; ++c) {
      // The day in this cell, counted from the column of day 1: if first is 4, row 1 column 4
      // gives 1 and row 2 column 1 gives 5.
      const int k = 7 * (r - 1) + c - first + 1;
      const bool inMonth = k >= 1 && k <= length;
      f.days[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)] =
          inMonth ? TwoDigits(k) : "  ";
      if (k == date.day) {
        f.redRow = r;
        f.redColumn = c;
      }
    }
  }
  for (int j = 1; j <= kNumbersPerDraw; ++j)
    f.numbers[static_cast<std::size_t>(j - 1)] = shown[j];
  return f;
}

}  // namespace varnel
