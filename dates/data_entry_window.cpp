#include "dates/data_entry_window.h"

namespace varnel {

DataEntryWindow::DataEntryWindow(Application& app)
    : ScreenWindow(app, screens::kDataEntry, "Enter New Data", "menu_3") {
  AddButton({1017, "Exit without Saving", 353, 356, 279, 80});
}

}  // namespace varnel
