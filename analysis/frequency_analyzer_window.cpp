/*
 * Draws a bar for each number's count in the selected period. Paint reads the shared period and
 * recomputes the figures from the history each time, so the window holds no results that could go
 * stale. The frame comes first because its fill would cover everything else.
 */
#include "analysis/frequency_analyzer_window.h"

#include "analysis/bar_chart.h"
#include "figures/text_format.h"

namespace varnel {

FrequencyAnalyzerWindow::FrequencyAnalyzerWindow(Application& app)
    : ScreenWindow(app, screens::kFrequencyAnalyzer, "Frequency Analyzer", "menu1") {
  AddPeriodButtons();
  state().timePeriod = 1;
}

void FrequencyAnalyzerWindow::Paint(Surface& surface) {
  const int timePeriod = state().timePeriod;

  DrawBarChartFrame(surface, colors::kYellow);
  DrawCountAxis(surface);
  if (const std::string_view title = PeriodTitle(timePeriod); !title.empty())
    DrawText(surface, 500, 5, title, colors::kDarkRed);

  const FrequencyFigures f = ComputeFrequencyFigures(history(), timePeriod);
  const CountAxis& axis = f.axis;

  // Labels go to counts that are multiples of labelEvery, not to every so many steps from the
  // bottom. With minCount 20, scale 10 and labelEvery 5, k = 5 is count 25: its tick is at y 305
  // and its label at 297.
  for (int k = 1; k * axis.scale < 335; ++k) {
    const int y = k * axis.scale;
    const int value = axis.minCount + k;
    if (value % axis.labelEvery == 0) {
      DrawText(surface, 8, 347 - y, RightAligned(value, 3), colors::kDarkBlue);
      DrawLine(surface, 35, 355 - y, 39, 355 - y, PenStyle::kSolid, 1, colors::kPurple);
    } else {
      DrawLine(surface, 37, 355 - y, 39, 355 - y, PenStyle::kSolid, 1, colors::kPurple);
    }
  }
  // Drawn apart from the loop, so the lowest count is labelled even when it is no multiple of
  // labelEvery.
  DrawText(surface, 8, 350, RightAligned(axis.minCount, 3), colors::kDarkBlue);

  // From 39 down, so that each bar covers the level lines of the higher numbers behind it.
  for (int i = kHighestNumber; i >= 1; --i) {
    const int x = NumberBarX(i);
    const int top = CountBarTop(f.count[i], axis);
    DrawLine(surface, x, 355, x, top, PenStyle::kSolid, 3, colors::kPurple);
    if (f.count[i] != axis.minCount)
      DrawLine(surface, 41, top, x, top, PenStyle::kDotted, 1, colors::kMagenta);
  }
}

}  // namespace varnel
