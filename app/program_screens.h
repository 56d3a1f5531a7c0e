#pragma once

#include "shell/screen_registry.h"

namespace varnel {

// The program's screens: what opens each, the menu items it grays, and how it is built.
const ScreenRegistry& ProgramScreens();

}  // namespace varnel
