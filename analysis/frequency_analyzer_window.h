#pragma once

#include "figures/frequency_figures.h"
#include "shell/main_window.h"

namespace varnel {

// How many times each number was drawn in the last 260, 130, 65, 30 or 15 drawings, as a bar
// chart over the numbers 1..39.
class FrequencyAnalyzerWindow : public ScreenWindow {
 public:
  explicit FrequencyAnalyzerWindow(Application& app);

  void Paint(Surface& surface) override;
};

}  // namespace varnel
