#pragma once

#include "shell/main_window.h"

namespace varnel {

// Placeholder until the screen is built.
class DataEntryWindow : public ScreenWindow {
 public:
  explicit DataEntryWindow(Application& app);
};

}  // namespace varnel
