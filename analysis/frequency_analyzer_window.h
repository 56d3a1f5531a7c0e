#pragma once

#include "shell/main_window.h"

namespace varnel {

// Placeholder until the screen is built.
class FrequencyAnalyzerWindow : public ScreenWindow {
 public:
  explicit FrequencyAnalyzerWindow(Application& app);
};

}  // namespace varnel
