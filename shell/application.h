#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "history/draw_history.h"
#include "shell/main_window.h"
#include "shell/platform.h"
#include "shell/screen_registry.h"
#include "shell/shared_state.h"

namespace varnel {

// Owns the history, the shared selections and the open windows (the main window at the bottom,
// the active screen on top), and delivers the platform's events to them one at a time.
class Application {
 public:
  // `screens` are the screens the windows open; they must outlive the application.
  Application(Platform& platform, DrawHistory history, const ScreenRegistry& screens);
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
  const ScreenRegistry& screens() const { return screens_; }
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
  // there is no such screen.
  bool OpenScreen(int screenState);
  void Close(MainWindow& window);
  // Delivers an internal command to the active window, or on up its owners, and returns when
  // it has been handled.
  void SendInternal(int id);

 private:
  void CloseWindows();

  Platform& platform_;
  DrawHistory history_;
  const ScreenRegistry& screens_;
  SharedState state_;
  std::vector<std::unique_ptr<MainWindow>> windows_;
  std::vector<MainWindow*> closing_;
  int eventDepth_ = 0;
};

}  // namespace varnel
