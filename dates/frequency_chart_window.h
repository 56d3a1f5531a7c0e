#pragma once

#include "shell/main_window.h"

namespace varnel {

// Placeholder until the screen is built.
class FrequencyChartWindow : public ScreenWindow {
 public:
  explicit FrequencyChartWindow(Application& app);
};

}  // namespace varnel
