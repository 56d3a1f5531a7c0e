#pragma once

#include "shell/main_window.h"

namespace varnel {

// Placeholder until the screen is built.
class OverdueChartWindow : public ScreenWindow {
 public:
  explicit OverdueChartWindow(Application& app);
};

}  // namespace varnel
