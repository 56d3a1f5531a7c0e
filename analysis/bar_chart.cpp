/*
 * Draws the fixed parts shared by the bar charts. DrawBarChartFrame must fill the area before it
 * draws the axis, because the fill would wipe the labels.
 */
#include "analysis/bar_chart.h"

#include <string>

namespace varnel {

void DrawBarChartFrame(Surface& surface, Color labelColor, int highlighted) {
  DrawBarChartArea(surface);
  DrawNumberAxis(surface, labelColor, highlighted);
}

void DrawBarChartArea(Surface& surface) {
  // The frame fills the chart area, so nothing of the previous picture survives.
  DrawFilledFrame(surface, 1, 1, 637, 439, 3, colors::kRed);
}

void DrawNumberAxis(Surface& surface, Color labelColor, int highlighted) {
  DrawLine(surface, 38, 357, 630, 357, PenStyle::kSolid, 3, colors::kDarkGreen);
  // Counting starts at 1, so a highlighted value of 0 turns no label yellow.
  for (int n = 1; n <= kHighestNumber; ++n)
    DrawNumberLabel(surface, n, n == highlighted ? colors::kYellow : labelColor);
}

void DrawCountAxis(Surface& surface) {
  DrawLine(surface, 40, 5, 40, 356, PenStyle::kSolid, 3, colors::kDarkGreen);
}

void DrawNumberLabel(Surface& surface, int number, Color color) {
  // 27 gives '2' and '7'; 7 gives a blank and '7', so the units stay on the lower line.
  char digits[2] = {number >= 10 ? static_cast<char>('0' + number / 10) : ' ',
                    static_cast<char>('0' + number % 10)};
  const int x = 15 * number + 35;
  DrawText(surface, x, 363, std::string_view(digits, 1), color);
  DrawText(surface, x, 376, std::string_view(digits + 1, 1), color);
}

}  // namespace varnel
