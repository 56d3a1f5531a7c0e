#include "figures/frequency_chart_figures.h"

#include <algorithm>
#include <array>

namespace varnel {
namespace {

constexpr double kTallestBar = 331.0;

}  // namespace

FrequencyChartFigures ComputeFrequencyChartFigures(const DrawHistory& history, int lastDraw) {
  FrequencyChartFigures f;
  const int last = std::min(lastDraw, history.drawCount() - 1);
  // Four tallies, one for every fourth draw, summed at the end: a number drawn again in the next
  // draw would otherwise wait for its own count to be stored before counting on, and with the
  // largest history this loop is the most of a paint.
  std::array<NumberDrawCounts, 4> tallies{};
  for (int d = 0; d <= last; ++d) {
    const Draw& draw = history.Archive(d);
    NumberDrawCounts& tally = tallies[static_cast<std::size_t>(d % 4)];
    static_assert(kNumbersPerDraw == 5);
    ++tally[draw[1]];
    ++tally[draw[2]];
    ++tally[draw[3]];
    ++tally[draw[4]];
    ++tally[draw[5]];
  }
  for (const NumberDrawCounts& tally : tallies) {
    for (std::size_t n = 0; n < tally.size(); ++n)
      f.count[n] += tally[n];
  }
  f.maxCount = 1;
  f.minCount = 32000;
  for (int n = 1; n <= kHighestNumber; ++n) {
    f.maxCount = std::max(f.maxCount, f.count[n]);
    f.minCount = std::min(f.minCount, f.count[n]);
  }
  // Equal counts have no range to spread over the chart: they are scaled as a range of one
  // drawing, so every bar is a stub on the base line and the scale still shows min and min + 1.
  const int range = std::max(f.maxCount - f.minCount, 1);
  f.chartScale = std::max(kTallestBar / range, 0.1);
  f.labelStep = static_cast<int>(16.0 / f.chartScale) + 1;

  // The heights are truncated from the running sum, not summed from truncated steps.
  double acc = 0.0;
  int y = 0;
  int v = f.minCount;
  while (y + f.chartScale < 350.0) {
    acc += f.chartScale;
    y = static_cast<int>(acc);
    ++v;
    if (y >= 335)
      continue;
    f.marks.push_back({v, y, v % f.labelStep == 0});
  }
  return f;
}

int FrequencyChartBarTop(int count, const FrequencyChartFigures& figures) {
  // The 0.1 floor of the scale lets a range beyond 3310 drawings outgrow the chart; such a bar
  // stops at the top of the chart instead of running off the window.
  const int h = std::min(static_cast<int>((count - figures.minCount) * figures.chartScale),
                         static_cast<int>(kTallestBar));
  return h == 0 ? 356 : 355 - h;
}

}  // namespace varnel
