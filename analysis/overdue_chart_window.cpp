#include "analysis/overdue_chart_window.h"

#include "analysis/bar_chart.h"
#include "figures/text_format.h"

namespace varnel {

OverdueChartWindow::OverdueChartWindow(Application& app)
    : ScreenWindow(app, screens::kOverdueChart, "'OVERDUE' Chart", "menu4") {
  AddButton({commands::kExit, "Exit", 7, 395, 625, 40});
  // The chart has no periods, but every analysis screen starts from the first one.
  state().timePeriod = 1;
}

void OverdueChartWindow::Paint(Surface& surface) {
  DrawBarChartFrame(surface, colors::kYellow);
  DrawCountAxis(surface);

  const OverdueFigures f = ComputeOverdueFigures(history());

  // The graduation is fixed, 33 pixels a unit, whatever the ratings.
  for (int i = 0; i <= 10; ++i) {
    if (i >= 1)
      DrawLine(surface, 36, 355 - 33 * i, 39, 355 - 33 * i, PenStyle::kSolid, 1, colors::kBlue);
    DrawText(surface, 18, 347 - 33 * i, RightAligned(i, 2), colors::kDarkBlue);
  }

  for (int n = kHighestNumber; n >= 1; --n) {
    const int x = NumberBarX(n);
    int top = 355 - f.barHeight[n];
    if (top == 355)
      top = 356;
    DrawLine(surface, x, 355, x, top, PenStyle::kSolid, 3, colors::kDarkRed);
    if (top < 355)
      DrawLine(surface, 45, top - 1, x, top - 1, PenStyle::kDotted, 1, colors::kMagenta);
  }
}

}  // namespace varnel
