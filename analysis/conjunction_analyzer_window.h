#pragma once

#include "shell/main_window.h"

namespace varnel {

// Placeholder until the screen is built.
class ConjunctionAnalyzerWindow : public ScreenWindow {
 public:
  explicit ConjunctionAnalyzerWindow(Application& app);
};

}  // namespace varnel
