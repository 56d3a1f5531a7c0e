/*
 * Checks that draw indexes and calendar dates lead to each other both ways, and that the date
 * texts and month facts are right. Each test first pins known values or goes straight to a walk
 * over many days, months or draws, with std::chrono as the independent calendar. The schedule
 * pinned here is weekly on Fridays from index 0, Tuesdays and Fridays from index 22, and Monday,
 * Tuesday, Thursday and Friday from index 499.
 */
#include "history/draw_calendar.h"

#include <gtest/gtest.h>

#include <chrono>

namespace varnel {
namespace {

TEST(DrawCalendar, DateTexts) {
  struct Case {
    int index;
    const char* text;
  };
  // The rows sit on both sides of each change of schedule: 21 to 22, where Tuesdays join, and 498
  // to 502, where the four-day week starts. A day below 10 is padded with a space, as in "January
  // 3".
  const Case cases[] = {
      {0, "Friday January 17, 1992"},     {21, "Friday June 12, 1992"},
      {22, "Tuesday June 16, 1992"},      {23, "Friday June 19, 1992"},
      {497, "Friday January  3, 1997"},   {498, "Tuesday January  7, 1997"},
      {499, "Thursday January  9, 1997"}, {500, "Friday January 10, 1997"},
      {501, "Monday January 13, 1997"},   {502, "Tuesday January 14, 1997"},
      {526, "Tuesday February 25, 1997"}, {527, "Thursday February 27, 1997"},
      {267, "Friday October 21, 1994"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DateText(c.index), c.text) << c.index;
  EXPECT_EQ(WideDateText(526), "Tuesday  February 25, 1997");
  // The count in brackets is the index plus one, singular for index 0. The date is padded to 29
  // columns, so the brackets line up whatever the weekday and month.
  EXPECT_EQ(CountedDateText(0),
            "Friday January 17, 1992      "
            " (1 Draw)");
  EXPECT_EQ(CountedDateText(1),
            "Friday January 24, 1992      "
            " (2 Draws)");
  EXPECT_EQ(CountedDateText(526),
            "Tuesday February 25, 1997    "
            " (527 Draws)");
}

TEST(DrawCalendar, TheDrawOfADate) {
  EXPECT_EQ(DrawOnDate(1992, 1, 17), 0);
  EXPECT_EQ(DrawOnDate(1992, 6, 16), 22);
  EXPECT_EQ(DrawOnDate(1997, 2, 27), 527);
  EXPECT_EQ(DrawOnDate(1997, 2, 26), std::nullopt);  // a Wednesday
  EXPECT_EQ(DrawOnDate(1992, 1, 10), std::nullopt);  // before the first
  EXPECT_EQ(DrawOnDate(1997, 2, 30), std::nullopt);
  // A date without a draw gives the next draw after it: Wednesday February 26 gives 527, drawn on
  // the 27th. Dates before the first draw give 0.
  EXPECT_EQ(FirstDrawFrom(1997, 2, 26), 527);
  EXPECT_EQ(FirstDrawFrom(1992, 1, 18), 1);
  EXPECT_EQ(FirstDrawFrom(1980, 5, 5), 0);
  EXPECT_FALSE(IsCalendarDate(1997, 2, 29));
  EXPECT_TRUE(IsCalendarDate(1996, 2, 29));
  EXPECT_FALSE(IsCalendarDate(1997, 13, 1));
  // Every day of fifteen years, against the dates of the draws counted forward.
  namespace c = std::chrono;
  // The first draw on or after the day being looked at. It moves on only after its own day is
  // checked, so FirstDrawFrom must give the same index on that day and on the idle days before it.
  int next = 0;
  for (c::sys_days day = c::sys_days{c::year{1991} / 1 / 1};
       day < c::sys_days{c::year{2006} / 1 / 1}; day += c::days{1}) {
    const c::year_month_day ymd{day};
    const int y = static_cast<int>(ymd.year());
    const int m = static_cast<int>(unsigned{ymd.month()});
    const int d = static_cast<int>(unsigned{ymd.day()});
    const CalendarDate drawn = DateOfDraw(next);
    const bool drawing = drawn.year == y && drawn.month == m && drawn.day == d;
    ASSERT_EQ(DrawOnDate(y, m, d), drawing ? std::optional<int>(next) : std::nullopt)
        << y << "-" << m << "-" << d;
    ASSERT_EQ(FirstDrawFrom(y, m, d), next) << y << "-" << m << "-" << d;
    next += drawing ? 1 : 0;
  }
  // Shows that the walk really moved through the draws and did not stall at an early one.
  EXPECT_GT(next, 2000);
}

TEST(DrawCalendar, MonthFacts) {
  EXPECT_EQ(DaysInMonth(2, 1996), 29);
  EXPECT_EQ(DaysInMonth(2, 1997), 28);
  EXPECT_EQ(DaysInMonth(2, 2000), 29);
  EXPECT_EQ(DaysInMonth(2, 2100), 28);
  EXPECT_EQ(DaysInMonth(4, 1997), 30);
  EXPECT_EQ(DaysInMonth(12, 1997), 31);
  // These take the month before the year, unlike DrawOnDate. Weekdays count from 1 for Sunday:
  // January 1, 1992 was a Wednesday, so 4.
  EXPECT_EQ(FirstWeekday(1, 1992), 4);
  EXPECT_EQ(FirstWeekday(2, 1997), 7);
  EXPECT_EQ(FirstWeekday(6, 1992), 2);
  // Every month of four centuries against the standard library's calendar.
  namespace c = std::chrono;
  for (int y = 1901; y <= 2399; ++y) {
    for (unsigned m = 1; m <= 12; ++m) {
      const c::year_month_day first{c::year{y}, c::month{m}, c::day{1}};
      // c_encoding() counts from 0 for Sunday, hence the 1 added.
      ASSERT_EQ(FirstWeekday(static_cast<int>(m), y),
                static_cast<int>(c::weekday{c::sys_days{first}}.c_encoding()) + 1)
          << y << "-" << m;
      const c::year_month_day_last last{c::year{y}, c::month_day_last{c::month{m}}};
      ASSERT_EQ(DaysInMonth(static_cast<int>(m), y), static_cast<int>(unsigned{last.day()}));
    }
  }
}

TEST(DrawCalendar, WalkAgreesWithTheCivilCalendarAndTheSchedule) {
  namespace c = std::chrono;
  auto toDays = [](const CalendarDate& d) {
    return c::sys_days{c::year{d.year} / c::month{static_cast<unsigned>(d.month)} /
                       c::day{static_cast<unsigned>(d.day)}};
  };
  c::sys_days previous = toDays(DateOfDraw(0));
  for (int i = 0; i <= 5000; ++i) {
    const CalendarDate date = DateOfDraw(i);
    const c::year_month_day ymd{toDays(date)};
    ASSERT_TRUE(ymd.ok()) << i;
    const auto weekday = c::weekday{toDays(date)}.c_encoding();
    // Indexing by c_encoding() needs kWeekdayNames to start with Sunday.
    ASSERT_EQ(date.weekday, kWeekdayNames[weekday]) << "index " << i;
    if (i == 0)
      continue;
    const int step = static_cast<int>((toDays(date) - previous).count());
    int expected;
    if (i <= 21) {
      expected = 7;
    } else if (i == 22) {
      expected = 4;
    } else if (i <= 498) {
      // Odd distances from 22 go from Tuesday to Friday, 3 days; even ones from Friday to Tuesday,
      // 4 days.
      expected = (i - 22) % 2 == 1 ? 3 : 4;
    } else if (i == 499) {
      expected = 2;
    } else {
      constexpr int kSteps[4] = {2, 1, 3, 1};  // into Thursday, Friday, Monday, Tuesday
      // Index 501 gives (501 - 499) % 4 = 2, so 3 days: Friday January 10 to Monday January 13,
      // 1997.
      expected = kSteps[(i - 499) % 4];
    }
    ASSERT_EQ(step, expected) << "index " << i;
    previous = toDays(date);
  }
}

TEST(DrawCalendar, DatesStayRightPastTheCenturyLeapRule) {
  // Far indexes (the history can grow to 32767 draws) still name real weekdays.
  namespace c = std::chrono;
  // All three fall after February 2100, which has no 29th; counting every fourth year as a leap
  // year would put them a day off. The walk above ends long before that. 32766 is the last index
  // of a full history.
  for (int i : {27000, 28000, 32766}) {
    const CalendarDate d = DateOfDraw(i);
    const c::sys_days days{c::year{d.year} / c::month{static_cast<unsigned>(d.month)} /
                           c::day{static_cast<unsigned>(d.day)}};
    EXPECT_EQ(d.weekday, kWeekdayNames[c::weekday{days}.c_encoding()]) << i;
  }
}

}  // namespace
}  // namespace varnel
