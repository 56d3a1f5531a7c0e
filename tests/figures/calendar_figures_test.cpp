// The date selectors' calendar: the month of the chosen draw, its date and its numbers.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "figures/calendar_figures.h"

namespace varnel {
namespace {

// Friday January 17, 1992, the first draw: January 1992 starts on a Wednesday, so the 17th is
// the sixth cell of the third week row.
TEST(CalendarFigures, TheFirstDraw) {
  const CalendarFigures f = ComputeCalendarFigures(0, Draw{{12, 15, 20, 36, 39}});
  // 23 characters, centred in 50 by 14 blanks a side; "January  1992" in 30 by 9.
  EXPECT_EQ(f.dateLine, std::string(14, ' ') + "Friday January 17, 1992" + std::string(14, ' '));
  EXPECT_EQ(f.monthHeading, std::string(9, ' ') + "January  1992" + std::string(9, ' '));
  EXPECT_EQ(f.days[0], (std::array<std::string, 7>{"  ", "  ", "  ", " 1", " 2", " 3", " 4"}));
  EXPECT_EQ(f.days[2], (std::array<std::string, 7>{"12", "13", "14", "15", "16", "17", "18"}));
  EXPECT_EQ(f.days[4], (std::array<std::string, 7>{"26", "27", "28", "29", "30", "31", "  "}));
  EXPECT_EQ(f.redRow, 3);
  EXPECT_EQ(f.redColumn, 6);
  EXPECT_EQ(f.numbers, (std::array<int, 5>{12, 15, 20, 36, 39}));
}

TEST(CalendarFigures, MonthLayouts) {
  struct Case {
    int index;
    std::array<std::string, 7> firstRow;
    std::array<std::string, 7> lastRow;
    int redRow;
    int redColumn;
  };
  const std::string _ = "  ";
  const Case cases[] = {
      // May 1992 starts on a Friday and needs a sixth week row for its 31st.
      {15, {_, _, _, _, _, " 1", " 2"}, {"31", _, _, _, _, _, _}, 1, 6},
      // February 1997 ends in row 5; row 6 is all blank.
      {526, {_, _, _, _, _, _, " 1"}, {_, _, _, _, _, _, _}, 5, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    const CalendarFigures f = ComputeCalendarFigures(c.index, Draw{});
    EXPECT_EQ(f.days[0], c.firstRow);
    EXPECT_EQ(f.days[5], c.lastRow);
    EXPECT_EQ(f.redRow, c.redRow);
    EXPECT_EQ(f.redColumn, c.redColumn);
  }
}

}  // namespace
}  // namespace varnel
