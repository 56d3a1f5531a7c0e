#pragma once

#include "figures/frequency_chart_figures.h"
#include "shell/main_window.h"

namespace varnel {

// The counts of all numbers from the first draw up to the date chosen on the selector.
class FrequencyChartWindow : public ScreenWindow {
 public:
  explicit FrequencyChartWindow(Application& app);

  void Paint(Surface& surface) override;

 private:
  // Kept between paints, counted again when the history has changed.
  RunningCounts counts_;
  // Found again when the scale changes.
  ChartScaleRows scaleRows_;
};

}  // namespace varnel
