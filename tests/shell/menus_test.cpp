/*
 * Checks the menu resources by name: the popup titles, the ids and texts of their items, and the
 * order of both. A menu holds popups, a popup holds items, and an item can hold items of its own,
 * as the number groups do. The helpers flatten one level into a plain vector, so a test compares a
 * whole list with a literal in one step. The data is constant and the tests share nothing else.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "shell/resources/menus.h"

namespace varnel {
namespace {

// Keeps the menu's order, so one comparison catches a missing, an extra and a moved popup alike.
std::vector<std::string> PopupTitles(const MenuResource& menu) {
  std::vector<std::string> titles;
  for (const MenuEntry& popup : menu.popups)
    titles.push_back(popup.text);
  return titles;
}

// Returns the first popup with exactly this title, or null, so callers assert on the result before
// they read it. It points into the menu that was passed in and is valid only as long as that menu.
const MenuEntry* Popup(const MenuResource& menu, std::string_view title) {
  for (const MenuEntry& popup : menu.popups) {
    if (popup.text == title)
      return &popup;
  }
  return nullptr;
}

// The part of a menu entry that the tests compare: its id and text, without any nested items.
struct Item {
  int id;
  std::string text;
  // Comparing whole vectors with EXPECT_EQ needs this operator; the default compares both fields.
  bool operator==(const Item&) const = default;
};

// Nested items are silently left out, so this suits popups whose items are plain commands. The
// number groups are walked by hand instead.
std::vector<Item> Items(const MenuEntry& popup) {
  std::vector<Item> items;
  for (const MenuEntry& entry : popup.items)
    items.push_back({entry.id, entry.text});
  return items;
}

// GoogleTest finds this function through the namespace of Item, so the two must stay together. A
// failed comparison then shows ids and texts instead of raw bytes.
void PrintTo(const Item& item, std::ostream* os) {
  *os << item.id << " \"" << item.text << "\"";
}

// The help items follow the main window's buttons, not their ids: 117, 116 and 115 come in falling
// order before 118. Sorting them by id would fail here.
TEST(Menus, MainMenuOffersAboutAndTheHelpOfEveryScreenInButtonOrder) {
  const MenuResource* menu = FindMenu("menum");
  ASSERT_NE(menu, nullptr);
  // Having exactly these two titles also makes the indexes 0 and 1 below valid.
  ASSERT_EQ(PopupTitles(*menu), (std::vector<std::string>{"About", "Help"}));
  EXPECT_EQ(Items(menu->popups[0]), (std::vector<Item>{{12, "About Varnel Lottery Analyzer"}}));
  EXPECT_EQ(Items(menu->popups[1]), (std::vector<Item>{
                                        {109, "Frequency Analyzer Help"},
                                        {110, "Regression Analyzer Help"},
                                        {111, "Conjunction Analyzer Help"},
                                        {112, "'OVERDUE' Chart Help"},
                                        {113, "Frequency Chart Help"},
                                        {114, "'Patterns' Help"},
                                        {117, "Skipping Habit Table Help"},
                                        {116, "Archives and Trend Graph Help"},
                                        {115, "Enter New or Change Old Data Help"},
                                        {118, "Random Generator Help"},
                                    }));
}

TEST(Menus, EveryScreenMenuEndsWithItsHelp) {
  struct ScreenMenu {
    const char* name;
    std::vector<std::string> popups;
    Item help;
  };
  const ScreenMenu kScreens[] = {
      {"menu1", {"Help"}, {109, "Frequency Analyzer Help"}},
      {"menu2", {"Number to Test", "Help"}, {110, "Regression Analyzer Help"}},
      {"menu3", {"Help"}, {111, "Conjunction Analyzer Help"}},
      {"menu4", {"Help"}, {112, "'OVERDUE' Chart Help"}},
      {"menu5", {"Go Back", "Go Forward", "Help"}, {1131, "Frequency Chart - Select Date Help"}},
      {"menu6", {"Help"}, {114, "Patterns Help"}},
      {"menu7", {"Help"}, {1151, "Entering New or Changing Old Data Help"}},
      {"menu8",
       {"Go Back", "Go Forward", "Help"},
       {1161, "Archives and Trend Graph - Select Date Help"}},
      {"menu9", {"Number to Test", "Time-Period", "Help"}, {117, "Skipping Habit Table Help"}},
      {"menu0", {"Help"}, {118, "Random Number Generator Help"}},
      {"menu_1", {"Help"}, {1132, "Frequency Chart Help"}},
      {"menu_2", {"Number to Test", "Help"}, {1162, "Trend Graph Help"}},
      {"menu_3", {"Help"}, {1152, "Enter New or Change Old Data Help"}},
  };
  for (const ScreenMenu& c : kScreens) {
    SCOPED_TRACE(c.name);
    const MenuResource* menu = FindMenu(c.name);
    ASSERT_NE(menu, nullptr);
    // Each row lists at least one title, so passing this also means that back() has a popup to
    // return.
    ASSERT_EQ(PopupTitles(*menu), c.popups);
    EXPECT_EQ(Items(menu->popups.back()), std::vector<Item>{c.help});
  }
  // The random number generator's menu is named menu0, so menu10 must not be found.
  EXPECT_EQ(FindMenu("menu10"), nullptr);
}

TEST(Menus, NumberToTestGroupsKeepTheirAlignmentSpaces) {
  const std::vector<std::string> kTitles = {
      "   1    2    3    4    5    6    7", "   8    9  10  11  12  13  14",
      " 15  16  17  18  19  20  21",        " 22  23  24  25  26  27  28",
      " 29  30  31  32  33  34  35",        " 36  37  38  39"};
  for (const char* name : {"menu2", "menu9", "menu_2"}) {
    SCOPED_TRACE(name);
    const MenuResource* menu = FindMenu(name);
    ASSERT_NE(menu, nullptr);
    const MenuEntry* numbers = Popup(*menu, "Number to Test");
    ASSERT_NE(numbers, nullptr);
    ASSERT_EQ(numbers->items.size(), kTitles.size());
    // Runs on across the groups instead of restarting: the first covers 1 to 7, the last 36 to 39,
    // and the final step leaves it at 40.
    int expectedNumber = 1;
    for (size_t g = 0; g < kTitles.size(); ++g) {
      const MenuEntry& group = numbers->items[g];
      EXPECT_EQ(group.text, kTitles[g]);
      // Five groups of seven and one of four give 5 * 7 + 4 = 39 numbers.
      EXPECT_EQ(group.items.size(), g < 5 ? 7u : 4u);
      for (const MenuEntry& item : group.items) {
        // The command id carries the number itself: 8 is command 608 and 39 is command 639.
        EXPECT_EQ(item.id, 600 + expectedNumber);
        // One-digit numbers in the second group are padded to line up under the title.
        const std::string digits = std::to_string(expectedNumber);
        EXPECT_EQ(item.text, (expectedNumber == 8 || expectedNumber == 9) ? "  " + digits : digits);
        ++expectedNumber;
      }
    }
    EXPECT_EQ(expectedNumber, 40);
  }
}

TEST(Menus, PeriodAndDateStepItems) {
  const MenuResource* skipping = FindMenu("menu9");
  ASSERT_NE(skipping, nullptr);
  const MenuEntry* period = Popup(*skipping, "Time-Period");
  ASSERT_NE(period, nullptr);
  // The ids run from 101 to 106 in the order shown, and their last digit is the period they
  // select, so 102 stands for period 2.
  EXPECT_EQ(Items(*period), (std::vector<Item>{{101, "Past 260 Draws"},
                                               {102, "Past 130 Draws"},
                                               {103, "Past 65 Draws"},
                                               {104, "Past 30 Draws"},
                                               {105, "Past 15 Draws"},
                                               {106, "Since January 17, 1992"}}));

  for (const char* name : {"menu5", "menu8"}) {
    SCOPED_TRACE(name);
    const MenuResource* menu = FindMenu(name);
    ASSERT_NE(menu, nullptr);
    const MenuEntry* back = Popup(*menu, "Go Back");
    const MenuEntry* forward = Popup(*menu, "Go Forward");
    ASSERT_NE(back, nullptr);
    ASSERT_NE(forward, nullptr);
    // The leading spaces are part of the text and are compared too. Ids 301 and 401 are the same
    // step of 100 draws in opposite directions, and both menus must offer the same four steps each
    // way.
    EXPECT_EQ(Items(*back), (std::vector<Item>{{301, "  100 Draws"},
                                               {302, "  200 Draws"},
                                               {303, "  500 Draws"},
                                               {304, "1000 Draws"}}));
    EXPECT_EQ(Items(*forward), (std::vector<Item>{{401, "  100 Draws"},
                                                  {402, "  200 Draws"},
                                                  {403, "  500 Draws"},
                                                  {404, "1000 Draws"}}));
  }
}

}  // namespace
}  // namespace varnel
