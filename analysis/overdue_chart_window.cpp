#include "analysis/overdue_chart_window.h"

namespace varnel {

OverdueChartWindow::OverdueChartWindow(Application& app) : ScreenWindow(app, screens::kOverdueChart, "'OVERDUE' Chart", "menu4") {
  AddButton({1013, "Exit", 7, 395, 625, 40});
}

}  // namespace varnel
