#pragma once

#include <memory>

#include "shell/application.h"

namespace varnel {

// The program's screens.
std::unique_ptr<MainWindow> CreateScreen(Application& app, int screenState);

}  // namespace varnel
