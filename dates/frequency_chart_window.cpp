#include "dates/frequency_chart_window.h"

#include <algorithm>
#include <array>

#include "analysis/text_format.h"
#include "history/draw_calendar.h"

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

FrequencyChartWindow::FrequencyChartWindow(Application& app)
    : ScreenWindow(app, screens::kFrequencyChart, "Frequency Chart", "menu_1") {
  AddButton({commands::kExitView, "Exit", 403, 396, 230, 40});
}

void FrequencyChartWindow::Paint(Surface& surface) {
  const int selectedDraw = state().selectedDraw;

  DrawBarChartFrame(surface, colors::kYellow);
  DrawText(surface, 50, 5, "Number of Times Numbers Drawn", colors::kDarkBlue);
  DrawText(surface, 5, 395, "From:", colors::kDarkBlue);
  DrawText(surface, 22, 415, "To:", colors::kDarkBlue);
  DrawText(surface, 51, 395, "Friday January 17, 1992", colors::kBlue);
  DrawText(surface, 51, 415, CountedDateText(selectedDraw), colors::kBlue);
  DrawCountAxis(surface);

  const FrequencyChartFigures f = ComputeFrequencyChartFigures(history(), selectedDraw);
  for (const ChartScaleMark& m : f.marks) {
    const int y = 355 - m.height;
    if (m.labelled) {
      DrawText(surface, 3, 347 - m.height, RightAligned(m.value, 4), colors::kPurple);
      DrawLine(surface, 35, y, 39, y, PenStyle::kSolid, 1, colors::kPurple);
    } else {
      DrawLine(surface, 37, y, 39, y, PenStyle::kSolid, 1, colors::kPurple);
    }
  }
  DrawText(surface, 3, 355, RightAligned(f.minCount, 4), colors::kPurple);

  // From 39 down, so that each bar covers the guide lines of the higher numbers behind it.
  for (int n = kHighestNumber; n >= 1; --n) {
    const int x = NumberBarX(n);
    const int top = FrequencyChartBarTop(f.count[n], f);
    DrawLine(surface, x, 355, x, top, PenStyle::kSolid, 3, colors::kPurple);
    if (f.count[n] != f.minCount)
      DrawLine(surface, 41, top, x, top, PenStyle::kDotted, 1, colors::kMagenta);
  }
}

}  // namespace varnel
