#pragma once

#include "analysis/bar_chart.h"
#include "history/draw_history.h"
#include "shell/main_window.h"

namespace varnel {

// What the Frequency Analyzer shows for one period: how often each number was drawn, and the
// count axis, which starts at the lowest count so that the bars show the differences.
struct FrequencyFigures {
  NumberDrawCounts count{};
  CountAxis axis;
};

// The counts of RecentDraws rows PeriodStart(timePeriod)..260; periods other than 1..5 count
// no drawings.
FrequencyFigures ComputeFrequencyFigures(const DrawHistory& history, int timePeriod);

// How many times each number was drawn in the last 260, 130, 65, 30 or 15 drawings, as a bar
// chart over the numbers 1..39.
class FrequencyAnalyzerWindow : public ScreenWindow {
 public:
  explicit FrequencyAnalyzerWindow(Application& app);

  void Paint(Surface& surface) override;
};

}  // namespace varnel
