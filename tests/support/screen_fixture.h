#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/program_screens.h"
#include "figures_fixture.h"
#include "history/draw_history.h"
#include "shell/application.h"
#include "support/fake_platform.h"

namespace varnel::testing_support {

// The program headless, with one of the analysis screens opened from its launcher.
class OpenScreen {
 public:
  explicit OpenScreen(int launcher, DrawHistory history = DrawHistory::Supplied())
      : app(platform, std::move(history), ProgramScreens()) {
    app.Start();
    app.Command(app.mainWindow(), launcher);
  }

  MainWindow& screen() { return app.activeWindow(); }
  SharedState& state() { return app.state(); }
  FakeHost& host() { return platform.Top(); }
  void Press(int id) { app.Command(app.activeWindow(), id); }
  void Click(int x, int y) { app.LeftButtonDown(app.activeWindow(), x, y); }
  // Paints the whole screen and returns what it drew.
  const std::vector<std::string>& Paint() {
    platform.PaintActive(app);
    return host().painted.ops();
  }

  FakePlatform platform;
  Application app;
};

// Index of the first op equal to `op`, or -1.
inline int IndexOf(const std::vector<std::string>& ops, std::string_view op) {
  auto it = std::find(ops.begin(), ops.end(), op);
  return it == ops.end() ? -1 : static_cast<int>(it - ops.begin());
}

// The ops that start with `prefix`, in drawing order.
inline std::vector<std::string> OpsStartingWith(const std::vector<std::string>& ops,
                                                std::string_view prefix) {
  std::vector<std::string> found;
  for (const std::string& op : ops) {
    if (op.starts_with(prefix))
      found.push_back(op);
  }
  return found;
}

// The ops that end with `suffix` (a style and colour, say), in drawing order.
inline std::vector<std::string> OpsEndingWith(const std::vector<std::string>& ops,
                                              std::string_view suffix) {
  std::vector<std::string> found;
  for (const std::string& op : ops) {
    if (op.ends_with(suffix))
      found.push_back(op);
  }
  return found;
}

}  // namespace varnel::testing_support
