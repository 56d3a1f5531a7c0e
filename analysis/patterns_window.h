#pragma once

#include "shell/main_window.h"

namespace varnel {

// Placeholder until the screen is built.
class PatternsWindow : public ScreenWindow {
 public:
  explicit PatternsWindow(Application& app);
};

}  // namespace varnel
