#pragma once

#include "shell/main_window.h"

namespace varnel {

// Placeholder until the screen is built.
class TrendGraphWindow : public ScreenWindow {
 public:
  explicit TrendGraphWindow(Application& app);
};

}  // namespace varnel
