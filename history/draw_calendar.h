#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace varnel {

// Dates of the drawings. No date is stored: the date of a draw follows from its archive index and
// the game's schedule (weekly from Friday January 17, 1992; Tuesdays and Fridays from June 16,
// 1992; Monday, Tuesday, Thursday and Friday from January 9, 1997). Every index from 0 up is
// accepted, including indexes past the newest stored draw.
inline constexpr std::array<std::string_view, 7> kWeekdayNames = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
inline constexpr std::array<std::string_view, 13> kMonthNames = {
    "",     "January", "February",  "March",   "April",    "May",     "June",
    "July", "August",  "September", "October", "November", "December"};

struct CalendarDate {
  std::string_view weekday;  // one of kWeekdayNames
  int day = 1;               // 1..31
  int month = 1;             // 1..12
  int year = 1992;

  friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

CalendarDate DateOfDraw(int index);

// "Friday January 17, 1992"; a one-digit day gets a leading space: "Friday January  3, 1997".
std::string DateText(int index);
// As DateText with two spaces after the weekday: "Tuesday  February 25, 1997".
std::string WideDateText(int index);
// DateText padded to 29 characters, then " (N Draws)" with N = index + 1 (" (1 Draw)" for 0).
std::string CountedDateText(int index);

// Whether year-month-day is a day of the (Gregorian) calendar, in the years 1 to 9999.
bool IsCalendarDate(int year, int month, int day);
// The draw held on a day of the calendar, or nullopt when there was no drawing that day.
std::optional<int> DrawOnDate(int year, int month, int day);
// The first draw held on or after a day of the calendar: 0 for any day before the first drawing.
int FirstDrawFrom(int year, int month, int day);

// Weekday of the first of the month, 1 = Sunday .. 7 = Saturday.
int FirstWeekday(int month, int year);
int DaysInMonth(int month, int year);

}  // namespace varnel
