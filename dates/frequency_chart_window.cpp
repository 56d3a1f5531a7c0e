#include "dates/frequency_chart_window.h"

#include "analysis/bar_chart.h"
#include "figures/text_format.h"
#include "history/draw_calendar.h"

namespace varnel {

FrequencyChartWindow::FrequencyChartWindow(Application& app)
    : ScreenWindow(app, screens::kFrequencyChart, "Frequency Chart", "menu_1") {
  AddButton({commands::kExitView, "Exit", 403, 396, 230, 40});
}

void FrequencyChartWindow::Paint(Surface& surface) {
  const int selectedDraw = state().selectedDraw;
  const FrequencyChartFigures f =
      ComputeFrequencyChartFigures(counts_, scaleRows_, history(), selectedDraw);

  // The frame, the count axis and the bars first, one after another, then what stands beside
  // them: none of it covers a bar, and a surface may draw the bars together with the frame's
  // rows under them.
  DrawBarChartArea(surface);
  DrawCountAxis(surface);
  // From 39 down, so that each bar covers the guide lines of the higher numbers behind it.
  for (int n = kHighestNumber; n >= 1; --n) {
    const int x = NumberBarX(n);
    const int top = FrequencyChartBarTop(f.count[n], f);
    DrawLine(surface, x, 355, x, top, PenStyle::kSolid, 3, colors::kPurple);
    if (f.count[n] != f.minCount)
      DrawLine(surface, 41, top, x, top, PenStyle::kDotted, 1, colors::kMagenta);
  }
  DrawNumberAxis(surface, colors::kYellow);

  DrawText(surface, 50, 5, "Number of Times Numbers Drawn", colors::kDarkBlue);
  DrawText(surface, 5, 395, "From:", colors::kDarkBlue);
  DrawText(surface, 22, 415, "To:", colors::kDarkBlue);
  DrawText(surface, 51, 395, "Friday January 17, 1992", colors::kBlue);
  DrawText(surface, 51, 415, CountedDateText(selectedDraw), colors::kBlue);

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
}

}  // namespace varnel
