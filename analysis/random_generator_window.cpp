#include "analysis/random_generator_window.h"

namespace varnel {

RandomGeneratorWindow::RandomGeneratorWindow(Application& app) : ScreenWindow(app, screens::kRandomGenerator, "Random Numbers Generator", "menu0") {
  AddButton({1013, "Exit", 7, 395, 625, 40});
}

}  // namespace varnel
