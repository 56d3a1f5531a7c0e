#include "analysis/skipping_habit_window.h"

namespace varnel {

SkippingHabitWindow::SkippingHabitWindow(Application& app) : ScreenWindow(app, screens::kSkippingHabit, "Skipping Habit Table", "menu9") {
  AddButton({1013, "Exit", 7, 395, 625, 40});
}

}  // namespace varnel
