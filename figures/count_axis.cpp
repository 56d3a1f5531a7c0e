/*
 * Turns per-number draw counts into bar geometry: FitCountAxis derives one range and pixel scale
 * from the counts, and CountBarTop must get that same axis to place each bar.
 */
#include "figures/count_axis.h"

#include <algorithm>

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
  // Truncation keeps a range up to `tallest` within it: 331 pixels over a range of 50 give 6 a
  // drawing, 300 in all.
  axis.scale = std::max(static_cast<int>(static_cast<double>(tallest) / range), 1);
  // The added 1 keeps labels more than 16 pixels apart: at scale 6, every 3 drawings, 18 pixels.
  axis.labelEvery = static_cast<int>(16.0 / axis.scale) + 1;
  return axis;
}

int CountBarTop(int count, const CountAxis& axis) {
  const int top = 355 - (count - axis.minCount) * axis.scale;
  return top == 355 ? 356 : top;
}

int FirstCountedRow(int timePeriod) {
  // Starting past the last recent row makes ComputeFrequencyFigures' loop run zero times, so its
  // counts stay 0.
  return timePeriod >= 1 && timePeriod <= 5 ? PeriodStart(timePeriod) : DrawHistory::kNextRow;
}

}  // namespace varnel
