#include "analysis/patterns_window.h"

namespace varnel {

PatternsWindow::PatternsWindow(Application& app) : ScreenWindow(app, screens::kPatterns, "Patterns", "menu6") {
  AddButton({1013, "Exit", 7, 395, 625, 40});
}

}  // namespace varnel
