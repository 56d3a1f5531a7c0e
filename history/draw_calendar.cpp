/*
 * Works out the date of a drawing from its index alone, and the drawing from a date. DateOfDraw
 * picks the schedule the index falls in, turns the index into a day count and lets the two
 * civil-date conversions produce the date. The text functions format that result. The way back has
 * no formula of its own: FirstDrawFrom searches the indexes through DateOfDraw, so a change to the
 * schedule there carries over to the lookups.
 */
#include "history/draw_calendar.h"

#include <cstdint>

namespace varnel {
namespace {

// Days since 1970-01-01 of a Gregorian date, and back (the standard era-based conversions).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // Years are counted from March, so a leap day falls at the end of its year and shifts no month
  // after it.
  y -= m <= 2 ? 1 : 0;
  // Plain division rounds toward zero; taking off 399 first makes it round down for negative
  // years, which keeps yoe in 0..399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // Days before the month, counted from March 1, plus the day: April 1 gives (153 * 1 + 2) / 5 =
  // 31.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // The corrections take out the leap days gathered so far; without them the last days of a cycle
  // would divide into the next year.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February belong to the March-based year before, so they get the year back here.
  year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

std::string TwoChars(int value) {
  std::string s = std::to_string(value);
  return value < 10 ? " " + s : s;
}

std::string DateTextWith(int index, std::string_view gap) {
  const CalendarDate date = DateOfDraw(index);
  std::string text(date.weekday);
  text += gap;
  text += kMonthNames[static_cast<std::size_t>(date.month)];
  text += ' ';
  text += TwoChars(date.day);
  text += ", ";
  text += std::to_string(date.year);
  return text;
}

}  // namespace

CalendarDate DateOfDraw(int index) {
  // Each era counts a day number from the first of its base month.
  static constexpr int kFourWeeklyOffset[4] = {0, 1, 4, 5};
  static constexpr std::string_view kFourWeeklyDay[4] = {"Thursday", "Friday", "Monday", "Tuesday"};
  std::int64_t dayNumber;
  int baseMonth;
  int baseYear;
  std::string_view weekday;
  if (index < 22) {
    // Day numbers are 1-based: index 0 gives 17, January 17, and index 21 gives 164, June 12, the
    // last drawing of the weekly era.
    dayNumber = 7LL * index + 17;
    baseMonth = 1;
    baseYear = 1992;
    weekday = "Friday";
  } else if (index < 499) {
    const std::int64_t k = index - 22;
    // Two drawings a week: even k is the Tuesday, odd k the Friday three days later. Index 23
    // gives 16 + 3, June 19.
    dayNumber = 7 * (k / 2) + 16 + (k % 2 == 1 ? 3 : 0);
    baseMonth = 6;
    baseYear = 1992;
    weekday = k % 2 == 0 ? "Tuesday" : "Friday";
  } else {
    const std::int64_t k = index - 499;
    // Four drawings a week, starting on a Thursday: index 501 has k = 2 and gives 9 + 4, Monday
    // January 13. The offsets and the weekday names must stay in the same order.
    dayNumber = 7 * (k / 4) + 9 + kFourWeeklyOffset[k % 4];
    baseMonth = 1;
    baseYear = 1997;
    weekday = kFourWeeklyDay[k % 4];
  }
  // Counting the days on the true Gregorian calendar keeps dates right past 2100 as well.
  CalendarDate date;
  date.weekday = weekday;
  CivilFromDays(DaysFromCivil(baseYear, baseMonth, 1) + dayNumber - 1, date.year, date.month,
                date.day);
  return date;
}

std::string DateText(int index) {
  return DateTextWith(index, " ");
}

std::string WideDateText(int index) {
  return DateTextWith(index, "  ");
}

std::string CountedDateText(int index) {
  std::string text = DateText(index);
  // Only shorter texts are padded; resize on a longer one would cut it off.
  if (text.size() < 29)
    text.resize(29, ' ');
  text += " (";
  text += std::to_string(static_cast<long long>(index) + 1);
  text += index == 0 ? " Draw)" : " Draws)";
  return text;
}

namespace {

std::int64_t DayOfDraw(int index) {
  const CalendarDate date = DateOfDraw(index);
  return DaysFromCivil(date.year, date.month, date.day);
}

}  // namespace

bool IsCalendarDate(int year, int month, int day) {
  // The month is checked before DaysInMonth uses it as a table index.
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(month, year);
}

int FirstDrawFrom(int year, int month, int day) {
  // The draws' days only grow with their index; the year 9999 is reached well before 1 << 22.
  const std::int64_t wanted = DaysFromCivil(year, month, day);
  int lo = 0;
  int hi = 1 << 22;
  // Finds the lowest index whose day is not before the wanted one; the answer stays within lo..hi
  // throughout.
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (DayOfDraw(mid) < wanted)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

std::optional<int> DrawOnDate(int year, int month, int day) {
  // Without this test an impossible date would roll over: February 31, 1997 counts as March 3, a
  // Monday with a drawing.
  if (!IsCalendarDate(year, month, day))
    return std::nullopt;
  const int first = FirstDrawFrom(year, month, day);
  // For Wednesday January 15, 1997 the search lands on Thursday the 16th; the days differ, so
  // there was no drawing.
  if (DayOfDraw(first) != DaysFromCivil(year, month, day))
    return std::nullopt;
  return first;
}

int FirstWeekday(int month, int year) {
  // 1970-01-01 was a Thursday (weekday 4 counting Sunday as 0).
  const std::int64_t days = DaysFromCivil(year, month, 1);
  // The remainder is negative for days before 1970, and adding 7 lifts it above zero. January 1,
  // 1992 is day 8035: (6 + 7 + 4) % 7 = 3, a Wednesday, returned as 4.
  const std::int64_t weekday = ((days % 7) + 7 + 4) % 7;
  return static_cast<int>(weekday) + 1;
}

int DaysInMonth(int month, int year) {
  static constexpr int kMonthLengths[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2) {
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return leap ? 29 : 28;
  }
  // The month must be 1..12; entry 0 only fills the place before January.
  return kMonthLengths[month];
}

}  // namespace varnel
