#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "shell/main_window.h"

namespace varnel {

class Application;

// One screen as the framework opens it. The program's list of them is the composition root's;
// the main window's launcher buttons, the launch table and the menu items a screen grays are
// all read from it.
struct ScreenEntry {
  int screenState = 0;
  // The main window's button that opens the screen; id 0 for a view, which opens from its
  // selector instead.
  ButtonSpec launcher;
  // For a launched screen, its item in the main menu's Help: grayed, with About, while any
  // screen is open.
  int helpItem = 0;
  // For a view: the selector it opens from ("View Chart" and the like) and returns to, and the
  // items of the selector's menu that are grayed while the view is open over it.
  int selector = 0;
  std::vector<int> selectorItems;
  std::function<std::unique_ptr<MainWindow>(Application&)> construct;
};

class ScreenRegistry {
 public:
  explicit ScreenRegistry(std::vector<ScreenEntry> entries) : entries_(std::move(entries)) {}

  const std::vector<ScreenEntry>& entries() const { return entries_; }
  // nullptr when there is no such screen.
  const ScreenEntry* Find(int screenState) const;
  const ScreenEntry* LaunchedBy(int buttonId) const;
  const ScreenEntry* ViewOf(int selectorState) const;

  // Whether the screen of `screenState` is a view, open over its selector.
  bool IsView(int screenState) const;

  // The main menu's items that are grayed while a screen is open: About and every launched
  // screen's Help item.
  std::vector<int> MainMenuItemsGrayed() const;

 private:
  std::vector<ScreenEntry> entries_;
};

}  // namespace varnel
