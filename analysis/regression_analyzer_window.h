#pragma once

#include "figures/regression_figures.h"
#include "shell/main_window.h"

namespace varnel {

// Whether one number has been drawn more or less often as time went on: its drawings over the
// last 260, and a regression line with its statistics for each of the five periods.
class RegressionAnalyzerWindow : public ScreenWindow {
 public:
  explicit RegressionAnalyzerWindow(Application& app);

  void Paint(Surface& surface) override;
};

}  // namespace varnel
