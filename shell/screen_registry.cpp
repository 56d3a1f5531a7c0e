/*
 * Answers questions about the screens by scanning the entry list given at construction; returned
 * pointers refer to entries the registry owns.
 */
#include "shell/screen_registry.h"

#include "shell/command_ids.h"

namespace varnel {

const ScreenEntry* ScreenRegistry::Find(int screenState) const {
  for (const ScreenEntry& entry : entries_) {
    if (entry.screenState == screenState)
      return &entry;
  }
  return nullptr;
}

const ScreenEntry* ScreenRegistry::LaunchedBy(int buttonId) const {
  for (const ScreenEntry& entry : entries_) {
    // Views have launcher id 0, so without the first test a lookup of 0 would return a view.
    if (entry.launcher.id != 0 && entry.launcher.id == buttonId)
      return &entry;
  }
  return nullptr;
}

const ScreenEntry* ScreenRegistry::ViewOf(int selectorState) const {
  for (const ScreenEntry& entry : entries_) {
    // Launched screens have selector 0, which is also the main screen's state, so 0 must match
    // none of them.
    if (entry.selector != 0 && entry.selector == selectorState)
      return &entry;
  }
  return nullptr;
}

bool ScreenRegistry::IsView(int screenState) const {
  const ScreenEntry* entry = Find(screenState);
  return entry != nullptr && entry->selector != 0;
}

std::vector<int> ScreenRegistry::MainMenuItemsGrayed() const {
  std::vector<int> items = {commands::kAboutVarnel};
  for (const ScreenEntry& entry : entries_) {
    if (entry.helpItem != 0)
      items.push_back(entry.helpItem);
  }
  return items;
}

}  // namespace varnel
