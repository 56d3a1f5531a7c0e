#pragma once

#include "shell/main_window.h"

namespace varnel {

// Placeholder until the screen is built.
class RandomGeneratorWindow : public ScreenWindow {
 public:
  explicit RandomGeneratorWindow(Application& app);
};

}  // namespace varnel
