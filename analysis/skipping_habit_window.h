#pragma once

#include "shell/main_window.h"

namespace varnel {

// Placeholder until the screen is built.
class SkippingHabitWindow : public ScreenWindow {
 public:
  explicit SkippingHabitWindow(Application& app);
};

}  // namespace varnel
