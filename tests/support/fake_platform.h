#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shell/application.h"
#include "shell/platform.h"
#include "shell/recording_surface.h"

namespace varnel {

class FakePlatform;

// Records what a window asked of the platform. Immediate drawing lands in `drawn`; Paint() runs
// the window's paint into `painted` when something is due.
class FakeHost : public WindowHost {
 public:
  FakeHost(FakePlatform& platform, MainWindow& window) : platform_(platform), window_(window) {}
  ~FakeHost() override;

  void Invalidate(const Rect& area) override { invalidated.push_back(area); }
  std::unique_ptr<Surface> DrawNow() override;
  void SetMenuItemEnabled(int command, bool enabled) override { disabled[command] = !enabled; }
  void RunDialog(std::string_view name) override { dialogs.emplace_back(name); }

  bool IsEnabled(int command) const {
    auto it = disabled.find(command);
    return it == disabled.end() || !it->second;
  }
  MainWindow& window() { return window_; }

  std::vector<Rect> invalidated;
  std::map<int, bool> disabled;
  std::vector<std::string> dialogs;
  RecordingSurface painted;  // the last paint
  RecordingSurface drawn;    // immediate drawing since the last paint
  int immediateCount = 0;

 private:
  FakePlatform& platform_;
  MainWindow& window_;
};

// A platform without windows, for tests and benchmarks.
class FakePlatform : public Platform {
 public:
  std::unique_ptr<WindowHost> Show(MainWindow& window) override;
  ClockReading TimeOfDay() override { return clock; }
  void Quit() override { quit = true; }
  // Keeps a copy of the history unless told to fail with `keepError`.
  bool KeepHistory(const DrawHistory& history, std::string* error) override;
  // Keeps a copy of the set unless told to fail with `keepError`.
  bool KeepPlayedSet(const PlayedSet& set, std::string* error) override;
  void TogglePlayedSets() override { ++playedSetsToggled; }
  void Tell(std::string_view title, std::string_view text) override {
    told.push_back({std::string(title), std::string(text)});
  }

  // The host of the window opened n-th from the top (0 = the active one).
  FakeHost& Top(int fromTop = 0) {
    return *hosts_[hosts_.size() - 1 - static_cast<size_t>(fromTop)];
  }
  int open() const { return static_cast<int>(hosts_.size()); }
  // Runs the paint of the active window if any area of it is due; true if it painted.
  bool PaintDue(Application& app);
  // Paints the active window in full, due or not.
  void PaintActive(Application& app);

  ClockReading clock{12, 34, 56, 78};
  bool quit = false;
  // Every history kept, oldest first; a non-empty keepError makes the next saves fail with it.
  std::vector<DrawHistory> kept;
  std::string keepError;
  std::vector<PlayedSet> keptSets;
  int playedSetsToggled = 0;
  struct Message {
    std::string title;
    std::string text;
  };
  std::vector<Message> told;

 private:
  friend class FakeHost;
  std::vector<FakeHost*> hosts_;
};

}  // namespace varnel
