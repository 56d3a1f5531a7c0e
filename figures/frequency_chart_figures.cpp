#include "figures/frequency_chart_figures.h"

#include <algorithm>
#include <cstddef>

namespace varnel {
namespace {

constexpr double kTallestBar = 331.0;

}  // namespace

void ChartScaleRows::Marks(double scale, int minCount, int labelStep,
                           std::vector<ChartScaleMark>& marks) {
  if (scale != scale_) {
    // The heights are truncated from the running sum, not summed from truncated steps; the sum
    // stops once the next height would reach 350.
    heights_.clear();
    rowStarts_.clear();
    double acc = 0.0;
    int y = 0;
    int lastHeight = -1;
    while (y + scale < 350.0) {
      acc += scale;
      y = static_cast<int>(acc);
      if (y < 335 && y != lastHeight)
        rowStarts_.push_back(static_cast<std::uint16_t>(heights_.size()));
      lastHeight = y;
      heights_.push_back(static_cast<std::uint16_t>(y));
    }
    scale_ = scale;
  }
  // Upwards, the value first on its row and every labelled one below 335 pixels: below one pixel
  // a drawing many values share a row, and a short tick on the row of the mark before it would
  // only draw that mark's tick again. Heights never fall, so a row's first value is the one
  // after the last mark on a lower row. Between two labelled values the marks are the rows'
  // first ones, copied as they come.
  const std::size_t n = heights_.size();
  const std::size_t rows = rowStarts_.size();
  const auto step = static_cast<std::size_t>(std::max(labelStep, 1));
  marks.resize(rows + n / step + 1);
  ChartScaleMark* out = marks.data();
  std::size_t row = 0;
  auto rowsBefore = [&](std::size_t end) {
    for (; row < rows && rowStarts_[row] < end; ++row) {
      const std::size_t i = rowStarts_[row];
      *out++ = {minCount + static_cast<int>(i) + 1, heights_[i], false};
    }
  };
  // From the first i whose value minCount + i + 1 is a multiple of the step.
  for (std::size_t label = (step - static_cast<std::size_t>(minCount + 1) % step) % step;
       label < n && heights_[label] < 335; label += step) {
    rowsBefore(label);
    if (row < rows && rowStarts_[row] == label)
      ++row;
    *out++ = {minCount + static_cast<int>(label) + 1, heights_[label], true};
  }
  rowsBefore(n);
  marks.resize(static_cast<std::size_t>(out - marks.data()));
}

FrequencyChartFigures ComputeFrequencyChartFigures(const DrawHistory& history, int lastDraw) {
  RunningCounts counts;
  ChartScaleRows rows;
  return ComputeFrequencyChartFigures(counts, rows, history, lastDraw);
}

FrequencyChartFigures ComputeFrequencyChartFigures(RunningCounts& counts, ChartScaleRows& rows,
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
  rows.Marks(f.chartScale, f.minCount, f.labelStep, f.marks);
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
