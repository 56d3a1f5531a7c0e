#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "shell/screen_registry.h"

namespace varnel::testing_support {

// `screens` with every screen built by `build` instead, which gets the screen's state: the
// framework's command flow over the real launch table, with screens of a test's own.
inline ScreenRegistry WithScreens(
    const ScreenRegistry& screens,
    std::function<std::unique_ptr<MainWindow>(Application&, int screenState)> build) {
  std::vector<ScreenEntry> entries = screens.entries();
  for (ScreenEntry& entry : entries) {
    entry.construct = [build, state = entry.screenState](Application& app) {
      return build(app, state);
    };
  }
  return ScreenRegistry(std::move(entries));
}

}  // namespace varnel::testing_support
