/*
 * Fits a count axis to a set of per-number counts and draws the parts that bar charts share. A
 * chart fits its CountAxis first and then passes it to CountBarTop, so bars and axis labels work
 * from the same minimum and scale. Nothing is kept between calls.
 */
#include "analysis/bar_chart.h"

#include <algorithm>
#include <string>

#include "history/draw_history.h"
#include "history/period_tables.h"

namespace varnel {

CountAxis FitCountAxis(const NumberDrawCounts& count, int tallest, int skip) {
  CountAxis axis;
  axis.maxCount = 1;
  axis.minCount = 32000;
  for (int i = 1; i <= kHighestNumber; ++i) {
    if (i == skip)
      continue;
    axis.maxCount = std::max(axis.maxCount, count[i]);
    axis.minCount = std::min(axis.minCount, count[i]);
  }
  // Equal counts have no range to stretch; they are drawn as if they spanned one drawing.
  const int range = std::max(axis.maxCount - axis.minCount, 1);
  // Rounding down keeps the highest bar within `tallest` while the range is no larger than that:
  // counts 20 to 45 on 331 pixels give 331 / 25, so 13 pixels a drawing.
  axis.scale = std::max(static_cast<int>(static_cast<double>(tallest) / range), 1);
  // Labels end up more than 16 pixels apart: scale 13 labels every second value, 26 pixels apart,
  // and scale 17 or more labels every value.
  axis.labelEvery = static_cast<int>(16.0 / axis.scale) + 1;
  return axis;
}

int CountBarTop(int count, const CountAxis& axis) {
  const int top = 355 - (count - axis.minCount) * axis.scale;
  return top == 355 ? 356 : top;
}

void DrawBarChartFrame(Surface& surface, Color labelColor, int highlighted) {
  // The frame fills the chart area, so nothing of the previous picture survives.
  DrawFilledFrame(surface, 1, 1, 637, 439, 3, colors::kRed);
  DrawLine(surface, 38, 357, 630, 357, PenStyle::kSolid, 3, colors::kDarkGreen);
  for (int n = 1; n <= kHighestNumber; ++n)
    DrawNumberLabel(surface, n, n == highlighted ? colors::kYellow : labelColor);
}

void DrawCountAxis(Surface& surface) {
  DrawLine(surface, 40, 5, 40, 356, PenStyle::kSolid, 3, colors::kDarkGreen);
}

int FirstCountedRow(int timePeriod) {
  return timePeriod >= 1 && timePeriod <= 5 ? PeriodStart(timePeriod) : DrawHistory::kNextRow;
}

void DrawNumberLabel(Surface& surface, int number, Color color) {
  char digits[2] = {number >= 10 ? static_cast<char>('0' + number / 10) : ' ',
                    static_cast<char>('0' + number % 10)};
  const int x = 15 * number + 35;
  DrawText(surface, x, 363, std::string_view(digits, 1), color);
  DrawText(surface, x, 376, std::string_view(digits + 1, 1), color);
}

}  // namespace varnel
