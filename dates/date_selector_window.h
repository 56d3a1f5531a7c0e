#pragma once

#include "shell/main_window.h"

namespace varnel {

// Placeholders until the date selectors are built.
class ChartDateSelectWindow : public ScreenWindow {
 public:
  explicit ChartDateSelectWindow(Application& app);
};

class EntryDateSelectWindow : public ScreenWindow {
 public:
  explicit EntryDateSelectWindow(Application& app);
};

class GraphDateSelectWindow : public ScreenWindow {
 public:
  explicit GraphDateSelectWindow(Application& app);
};

}  // namespace varnel
