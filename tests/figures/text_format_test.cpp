#include "figures/text_format.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace varnel {
namespace {

TEST(TextFormat, ExactFigureReadsBackAsTheSameDouble) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {{0.5, "0.5"},
                        {0, "0"},
                        {1, "1"},
                        {-2.25, "-2.25"},
                        {50.0 / 39.0, "1.2820512820512822"},
                        {1e-300, "1e-300"},
                        {123456789.0, "123456789"},
                        {0.1 + 0.2, "0.30000000000000004"}};
  for (const Case& c : cases)
    EXPECT_EQ(ExactFigure(c.value), c.text) << c.value;
  for (double v :
       {1.0 / 3, 2.0 / 3e-250, 575757.0 / 7, 2.2250738585072014e-308, 1.7976931348623157e308})
    EXPECT_EQ(std::stod(ExactFigure(v)), v);
}

TEST(TextFormat, FixedPointRoundsTheStoredValueHalfAwayFromZero) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      // Exact halves go away from zero, where printf would go to the even digit.
      {0.125, 2, "0.13"},
      {-0.125, 2, "-0.13"},
      {0.3125, 3, "0.313"},
      {2.5, 0, "3"},
      {-2.5, 0, "-3"},
      // Decimal halves that binary cannot hold: the stored value decides.
      {2.675, 2, "2.67"},      // 2.67499999999999982...
      {1.0005, 3, "1.000"},    // 1.00049999999999994...
      {0.00005, 4, "0.0001"},  // 5.00000000000000024e-05
      // A negative value that rounds to zero keeps its sign; negative zero is not negative.
      {-0.004, 2, "-0.00"},
      {-0.00004, 4, "-0.0000"},
      {-0.0, 2, "0.00"},
      {0.0, 3, "0.000"},
      // Carries into the integer digits, and leading zeros.
      {0.9951, 2, "1.00"},
      {9.99951, 3, "10.000"},
      {0.0493, 3, "0.049"},
      {-7.142857, 2, "-7.14"},
      {100.0, 3, "100.000"},
      {1e20, 2, "100000000000000000000.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(FixedPoint(c.value, c.decimals), c.text);
  }
  // Away from ties the result is printf's.
  for (int i = -2000; i <= 2000; i += 7) {
    const double v = i / 997.0;
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.3f", v);
    ASSERT_EQ(FixedPoint(v, 3), expected) << v;
  }
}

TEST(TextFormat, PaddingCuttingAndWords) {
  EXPECT_EQ(RightAligned(7, 2), " 7");
  EXPECT_EQ(RightAligned(24, 3), " 24");
  EXPECT_EQ(RightAligned(100, 2), "100");  // never cut
  EXPECT_EQ(PadLeft("-0.32", 7), "  -0.32");
  EXPECT_EQ(PadLeft("--.---", 8), "  --.---");
  EXPECT_EQ(PadLeft("-123.45", 5), "-123.45");
  EXPECT_EQ(FitTo("100.00%", 6), "100.00");
  EXPECT_EQ(FitTo("{100.000%}", 9), "{100.000%");
  EXPECT_EQ(FitTo("ab", 4), "ab  ");
  EXPECT_EQ(FitTo("abc", 3), "abc");
  EXPECT_EQ(TimesWord(1), "Time");
  EXPECT_EQ(TimesWord(0), "Times");
  EXPECT_EQ(TimesWord(35), "Times");
  EXPECT_EQ(PeriodTitle(1), "Past 260 Draws");
  EXPECT_EQ(PeriodTitle(3), "Past 65 Draws");
  EXPECT_EQ(PeriodTitle(5), "Past 15 Draws");
  EXPECT_EQ(PeriodTitle(6), "");
  EXPECT_EQ(PeriodTitle(0), "");
}

}  // namespace
}  // namespace varnel
