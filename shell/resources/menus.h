#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace varnel {

// One entry of a menu: a command item (id > 0) or a pop-up holding further entries.
struct MenuEntry {
  std::string text;
  int id = 0;
  std::vector<MenuEntry> items;

  bool IsPopup() const { return !items.empty(); }
};

// A menu bar, pop-ups left to right. The "Help" pop-up, always the last, stands at the right
// end of the bar.
struct MenuResource {
  std::string name;
  std::vector<MenuEntry> popups;
};

// The menus by resource name ("menum", "menu0".."menu9", "menu_1".."menu_3"); nullptr for an
// unknown name.
const MenuResource* FindMenu(std::string_view name);

}  // namespace varnel
