#include "figures/frequency_chart_figures.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace varnel {
namespace {

constexpr double kTallestBar = 331.0;

}  // namespace

FrequencyChartFigures ComputeFrequencyChartFigures(const DrawHistory& history, int lastDraw) {
  RunningCounts counts;
  return ComputeFrequencyChartFigures(counts, history, lastDraw);
}

FrequencyChartFigures ComputeFrequencyChartFigures(RunningCounts& counts,
                                                   const DrawHistory& history, int lastDraw) {
  FrequencyChartFigures f;
  f.count = counts.Through(history, lastDraw);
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

  // The heights are truncated from the running sum, not summed from truncated steps. With a long
  // history the loop runs once for each of thousands of values, so it is kept free of branches
  // that would guess wrong: a mark is written in any case and kept by moving past it.
  const double scale = f.chartScale;
  const int step = f.labelStep;
  // Each height 0..334 keeps one unlabelled mark at most, and labelled marks are more than 16
  // pixels apart, so at most 335 + 22 are kept; the last write may be one place further.
  std::array<ChartScaleMark, 400> kept;
  std::size_t count = 0;
  int lastHeight = -1;
  double acc = 0.0;
  int y = 0;
  int v = f.minCount;
  // v modulo the label step, followed as v steps up, rather than a division every time.
  int place = v % step;
  while (y + scale < 350.0) {
    acc += scale;
    y = static_cast<int>(acc);
    ++v;
    place = place + 1 == step ? 0 : place + 1;
    const bool labelled = place == 0;
    // Below one pixel a drawing, many values share a row; a short tick on the row of the mark
    // before it would only draw that mark's tick again. Heights from 335 on are not marked.
    const bool keep = y < 335 && (labelled || y != lastHeight);
    kept[count] = {v, y, labelled};
    // The bound is never reached; the test keeps the writes inside the array all the same.
    count += keep && count + 1 < kept.size() ? 1 : 0;
    lastHeight = keep ? y : lastHeight;
  }
  f.marks.assign(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(count));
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
