#include "dates/frequency_chart_window.h"

namespace varnel {

FrequencyChartWindow::FrequencyChartWindow(Application& app)
    : ScreenWindow(app, screens::kFrequencyChart, "Frequency Chart", "menu_1") {
  AddButton({1017, "Exit", 403, 396, 230, 40});
}

}  // namespace varnel
