/*
 * Keeps the open windows as a stack, main window at the bottom, and passes events to them. While a
 * window handles a command, click or key, eventDepth_ is above zero, so Close just queues windows;
 * CloseWindows destroys them after the outermost event has returned. Start must come first, as it
 * puts the main window in place.
 */
#include "shell/application.h"

#include <algorithm>

namespace varnel {

Application::Application(Platform& platform, DrawHistory history, const ScreenRegistry& screens)
    : platform_(platform), history_(std::move(history)), screens_(screens) {}

Application::~Application() {
  // Topmost first, as the windows were opened.
  while (!windows_.empty())
    windows_.pop_back();
}

void Application::Start() {
  // 1. The window with its title, buttons, menu, position and size.
  windows_.push_back(std::make_unique<MainWindow>(*this));
  MainWindow& main = *windows_.back();
  // 2.-5. The shared state the screens read.
  state_.screenState = screens::kMain;
  history_.BuildRecentDraws();
  state_.randomSet = GenerateRandomSet(state_.random, platform_.TimeOfDay());
  state_.testedNumber = 1;
  main.AttachHost(platform_.Show(main));
}

void Application::Command(MainWindow& window, int id) {
  // A count lets events nest: when an inner one ends, the depth is still 1 and CloseWindows does
  // nothing, so no window is destroyed while its own method runs.
  ++eventDepth_;
  window.Command(id);
  --eventDepth_;
  CloseWindows();
}

void Application::LeftButtonDown(MainWindow& window, int x, int y) {
  ++eventDepth_;
  window.LeftButtonDown(x, y);
  --eventDepth_;
  CloseWindows();
}

bool Application::KeyDown(MainWindow& window, Key key) {
  ++eventDepth_;
  const bool used = window.KeyDown(key);
  --eventDepth_;
  CloseWindows();
  return used;
}

void Application::CloseRequested() {
  if (!running())
    return;
  MainWindow& active = activeWindow();
  Command(active, active.ExitCommand());
}

void Application::Paint(MainWindow& window, Surface& surface) {
  window.Paint(surface);
}

bool Application::OpenScreen(int screenState) {
  const ScreenEntry* entry = screens_.Find(screenState);
  std::unique_ptr<MainWindow> screen =
      entry && entry->construct ? entry->construct(*this) : nullptr;
  if (!screen)
    return false;
  windows_.push_back(std::move(screen));
  MainWindow& shown = *windows_.back();
  shown.AttachHost(platform_.Show(shown));
  return true;
}

void Application::Close(MainWindow& window) {
  // A window asked to close twice is queued once.
  if (std::find(closing_.begin(), closing_.end(), &window) == closing_.end()) {
    closing_.push_back(&window);
  }
  if (eventDepth_ == 0)
    CloseWindows();
}

void Application::SendInternal(int id) {
  // The topmost window is asked first, and the first one to accept the command ends the search.
  for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
    if ((*it)->InternalCommand(id))
      return;
  }
}

void Application::CloseWindows() {
  if (eventDepth_ > 0 || closing_.empty())
    return;
  std::vector<MainWindow*> closing;
  closing.swap(closing_);
  // The bottom window is the main one; closing it takes all the others along and quits.
  const bool mainClosing =
      std::find(closing.begin(), closing.end(), windows_.front().get()) != closing.end();
  if (mainClosing) {
    while (!windows_.empty())
      windows_.pop_back();
    platform_.Quit();
    return;
  }
  // Screens close from the top down (a view, then its selector); the window beneath repaints
  // from the data, so it shows any change made meanwhile.
  while (windows_.size() > 1 &&
         std::find(closing.begin(), closing.end(), windows_.back().get()) != closing.end()) {
    windows_.back()->DetachHost();
    windows_.pop_back();
    // The loop needs more than one window, so one is still there to repaint after the pop.
    windows_.back()->host().Invalidate({0, 0, kClientWidth, kClientHeight});
  }
}

}  // namespace varnel
