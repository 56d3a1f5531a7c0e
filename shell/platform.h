#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "history/played_set.h"
#include "history/random_set.h"
#include "shell/surface.h"

namespace varnel {

class DrawHistory;
class MainWindow;

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The platform's side of one open window.
class WindowHost {
 public:
  virtual ~WindowHost() = default;
  // Marks an area for repaint without erasing it; the window's Paint runs for it later.
  virtual void Invalidate(const Rect& area) = 0;
  // A surface on the whole client area for drawing at once, outside any paint; what was drawn
  // shows when the surface is released.
  virtual std::unique_ptr<Surface> DrawNow() = 0;
  virtual void SetMenuItemEnabled(int command, bool enabled) = 0;
  // Runs a dialog resource modally; returns when the user has closed it.
  virtual void RunDialog(std::string_view name) = 0;
};

// What the program needs of the windowing system. Releasing a WindowHost removes its window.
class Platform {
 public:
  virtual ~Platform() = default;
  // Builds the window described by `window` (title, buttons, menu) over the open ones and shows
  // it; its whole client area is due for a first paint.
  virtual std::unique_ptr<WindowHost> Show(MainWindow& window) = 0;
  virtual ClockReading TimeOfDay() = 0;
  // The main window is gone: leave the message loop.
  virtual void Quit() = 0;
  // Writes the whole history where the next run will read it. False, with the reason in plain
  // words in `error`, when it could not be kept; a platform with nowhere to keep it says so.
  virtual bool KeepHistory(const DrawHistory& history, std::string* error) {
    (void)history;
    if (error)
      *error = "this version of the program has no place to keep the history";
    return false;
  }
  // Keeps `set` among the sets the player plays, with an id and the time of adding of its own,
  // and says so in a line that needs no answer. False, with the reason in plain words in
  // `error`, when it could not be kept.
  virtual bool KeepPlayedSet(const PlayedSet& set, std::string* error) {
    (void)set;
    if (error)
      *error = "this version of the program has no place to keep played sets";
    return false;
  }
  // Shows the sets the player plays, checked against the history, beside the program's window,
  // or hides them where they are shown.
  virtual void TogglePlayedSets() {}
  // Tells the user something in plain words and returns when it has been read (modal on the
  // desktop). A platform without a user, such as a benchmark, has no one to tell.
  virtual void Tell(std::string_view title, std::string_view text) {
    (void)title;
    (void)text;
  }
};

}  // namespace varnel
