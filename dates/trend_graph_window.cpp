#include "dates/trend_graph_window.h"

namespace varnel {

TrendGraphWindow::TrendGraphWindow(Application& app)
    : ScreenWindow(app, screens::kTrendGraph, "Trend Graph", "menu_2") {
  AddButton({1017, "Exit", 423, 395, 209, 40});
}

}  // namespace varnel
