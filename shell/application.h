#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "history/draw_history.h"
#include "shell/main_window.h"
#include "shell/platform.h"
#include "shell/shared_state.h"

namespace varnel {

class Application;

// Builds the screen of a ScreenState value (1..13); nullptr for a screen this build lacks.
using ScreenFactory = std::function<std::unique_ptr<MainWindow>(Application&, int screenState)>;

// Owns the history, the shared selections and the open windows (the main window at the bottom,
// the active screen on top), and delivers the platform's events to them one at a time.
class Application {
 public:
  Application(Platform& platform, DrawHistory history, ScreenFactory factory);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Creates and shows the main window and prepares the shared state, in the order the program has
  // always followed.
  void Start();
  bool running() const { return !windows_.empty(); }

  SharedState& state() { return state_; }
  DrawHistory& history() { return history_; }
  Platform& platform() { return platform_; }
  MainWindow& mainWindow() { return *windows_.front(); }
  MainWindow& activeWindow() { return *windows_.back(); }
  int windowCount() const { return static_cast<int>(windows_.size()); }

  // Events from the platform. A window closed by a handler goes once the event is handled.
  void Command(MainWindow& window, int id);
  void LeftButtonDown(MainWindow& window, int x, int y);
  // True if the window used the key.
  bool KeyDown(MainWindow& window, Key key);
  // The window manager's close button, which belongs to the active window.
  void CloseRequested();
  void Paint(MainWindow& window, Surface& surface);

  // Services for the windows.
  // Builds the screen and shows it over the active window; false (and nothing changed) when
  // this build has no such screen.
  bool OpenScreen(int screenState);
  void Close(MainWindow& window);
  // Delivers an internal command to the active window, or on up its owners, and returns when
  // it has been handled.
  void SendInternal(int id);

 private:
  void CloseWindows();

  Platform& platform_;
  DrawHistory history_;
  ScreenFactory factory_;
  SharedState state_;
  std::vector<std::unique_ptr<MainWindow>> windows_;
  std::vector<MainWindow*> closing_;
  int eventDepth_ = 0;
};

}  // namespace varnel
