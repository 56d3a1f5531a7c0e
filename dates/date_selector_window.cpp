#include "dates/date_selector_window.h"

namespace varnel {

ChartDateSelectWindow::ChartDateSelectWindow(Application& app)
    : ScreenWindow(app, screens::kChartDateSelect, "Frequency Chart - Select Date", "menu5") {
  AddButton({1013, "Exit", 318, 370, 310, 60});
}

EntryDateSelectWindow::EntryDateSelectWindow(Application& app)
    : ScreenWindow(app, screens::kEntryDateSelect, "Enter New or Change Old Data - Select Date",
                   "menu7") {
  AddButton({1013, "Exit", 318, 370, 310, 60});
}

GraphDateSelectWindow::GraphDateSelectWindow(Application& app)
    : ScreenWindow(app, screens::kGraphDateSelect, "Archives - Trend Graph Select Date", "menu8") {
  AddButton({1013, "Exit", 318, 370, 310, 60});
}

}  // namespace varnel
