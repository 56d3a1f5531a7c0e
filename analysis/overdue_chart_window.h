#pragma once

#include "figures/overdue_figures.h"
#include "shell/main_window.h"

namespace varnel {

// Every number rated from "hot" (a low bar) to "cold" (a high bar, overdue for drawing) by how
// much the recent drawings have neglected it.
class OverdueChartWindow : public ScreenWindow {
 public:
  explicit OverdueChartWindow(Application& app);

  void Paint(Surface& surface) override;
};

}  // namespace varnel
