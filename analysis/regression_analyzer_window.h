#pragma once

#include "shell/main_window.h"

namespace varnel {

// Placeholder until the screen is built.
class RegressionAnalyzerWindow : public ScreenWindow {
 public:
  explicit RegressionAnalyzerWindow(Application& app);
};

}  // namespace varnel
