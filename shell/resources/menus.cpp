#include "shell/resources/menus.h"

#include <array>

namespace varnel {
namespace {

MenuEntry Item(int id, std::string text) {
  return MenuEntry{std::move(text), id, {}};
}
MenuEntry Popup(std::string text, std::vector<MenuEntry> items) {
  return MenuEntry{std::move(text), 0, std::move(items)};
}
MenuEntry Help(int id, std::string text) {
  return Popup("Help", {Item(id, std::move(text))});
}

MenuEntry NumberToTest() {
  static const char* const kTitles[6] = {
      "   1    2    3    4    5    6    7", "   8    9  10  11  12  13  14",
      " 15  16  17  18  19  20  21",        " 22  23  24  25  26  27  28",
      " 29  30  31  32  33  34  35",        " 36  37  38  39"};
  std::vector<MenuEntry> groups;
  for (int g = 0; g < 6; ++g) {
    std::vector<MenuEntry> items;
    for (int n = 7 * g + 1; n <= 7 * g + 7 && n <= 39; ++n) {
      std::string text = std::to_string(n);
      if (n == 8 || n == 9)
        text = "  " + text;
      items.push_back(Item(600 + n, text));
    }
    groups.push_back(Popup(kTitles[g], std::move(items)));
  }
  return Popup("Number to Test", std::move(groups));
}

MenuEntry TimePeriodMenu() {
  return Popup("Time-Period", {Item(101, "Past 260 Draws"), Item(102, "Past 130 Draws"),
                               Item(103, "Past 65 Draws"), Item(104, "Past 30 Draws"),
                               Item(105, "Past 15 Draws"), Item(106, "Since January 17, 1992")});
}

MenuEntry DrawSteps(std::string title, int base) {
  return Popup(std::move(title), {Item(base + 1, "  100 Draws"), Item(base + 2, "  200 Draws"),
                                  Item(base + 3, "  500 Draws"), Item(base + 4, "1000 Draws")});
}

std::vector<MenuResource> BuildMenus() {
  std::vector<MenuResource> menus;
  menus.push_back(
      {"menum",
       {Popup("About", {Item(12, "About Varnel Lottery Analyzer")}),
        Popup("Help",
              {Item(109, "Frequency Analyzer Help"), Item(110, "Regression Analyzer Help"),
               Item(111, "Conjunction Analyzer Help"), Item(112, "'OVERDUE' Chart Help"),
               Item(113, "Frequency Chart Help"), Item(114, "'Patterns' Help"),
               Item(117, "Skipping Habit Table Help"), Item(116, "Archives and Trend Graph Help"),
               Item(115, "Enter New or Change Old Data Help"),
               Item(118, "Random Generator Help")})}});
  menus.push_back({"menu1", {Help(109, "Frequency Analyzer Help")}});
  menus.push_back({"menu2", {NumberToTest(), Help(110, "Regression Analyzer Help")}});
  menus.push_back({"menu3", {Help(111, "Conjunction Analyzer Help")}});
  menus.push_back({"menu4", {Help(112, "'OVERDUE' Chart Help")}});
  menus.push_back({"menu5",
                   {DrawSteps("Go Back", 300), DrawSteps("Go Forward", 400),
                    Help(1131, "Frequency Chart - Select Date Help")}});
  menus.push_back({"menu6", {Help(114, "Patterns Help")}});
  menus.push_back({"menu7", {Help(1151, "Entering New or Changing Old Data Help")}});
  menus.push_back({"menu8",
                   {DrawSteps("Go Back", 300), DrawSteps("Go Forward", 400),
                    Help(1161, "Archives and Trend Graph - Select Date Help")}});
  menus.push_back(
      {"menu9", {NumberToTest(), TimePeriodMenu(), Help(117, "Skipping Habit Table Help")}});
  menus.push_back({"menu0", {Help(118, "Random Number Generator Help")}});
  menus.push_back({"menu_1", {Help(1132, "Frequency Chart Help")}});
  menus.push_back({"menu_2", {NumberToTest(), Help(1162, "Trend Graph Help")}});
  menus.push_back({"menu_3", {Help(1152, "Enter New or Change Old Data Help")}});
  return menus;
}

void CollectIds(const MenuEntry& entry, std::vector<int>& ids) {
  if (entry.id > 0)
    ids.push_back(entry.id);
  for (const MenuEntry& child : entry.items)
    CollectIds(child, ids);
}

}  // namespace

const MenuResource* FindMenu(std::string_view name) {
  static const std::vector<MenuResource> kMenus = BuildMenus();
  for (const MenuResource& menu : kMenus) {
    if (menu.name == name)
      return &menu;
  }
  return nullptr;
}

std::vector<int> MenuCommandIds(const MenuResource& menu) {
  std::vector<int> ids;
  for (const MenuEntry& popup : menu.popups)
    CollectIds(popup, ids);
  return ids;
}

}  // namespace varnel
