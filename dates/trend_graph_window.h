#pragma once

#include "figures/trend_graph_figures.h"
#include "shell/main_window.h"

namespace varnel {

// The trend of the tested number from the start date chosen on the selector.
class TrendGraphWindow : public ScreenWindow {
 public:
  explicit TrendGraphWindow(Application& app);

  void Paint(Surface& surface) override;
};

}  // namespace varnel
