/*
 * Compares the menu resources with literal tables of titles, ids and texts, down to spaces and
 * order. FindMenu supplies a resource, PopupTitles and Popup reach its top level, and Items turns
 * a popup's entries into plain id and text pairs that can be compared as a whole vector. The main
 * menu, the screen menus, the number groups and the period and step items each have a test, so a
 * deliberate change to the menu data needs the matching change here.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "shell/command_ids.h"
#include "shell/resources/menus.h"

namespace varnel {
namespace {

using namespace commands;

std::vector<std::string> PopupTitles(const MenuResource& menu) {
  std::vector<std::string> titles;
  for (const MenuEntry& popup : menu.popups)
    titles.push_back(popup.text);
  return titles;
}

// Matches the title exactly, takes the first hit and gives null when there is none. The pointer
// refers into menu, so menu must outlive it.
const MenuEntry* Popup(const MenuResource& menu, std::string_view title) {
  for (const MenuEntry& popup : menu.popups) {
    if (popup.text == title)
      return &popup;
  }
  return nullptr;
}

// The defaulted comparison lets whole vectors of items be compared in order. Nested entries are
// left out, so equality says nothing of what hangs below an entry.
struct Item {
  int id;
  std::string text;
  bool operator==(const Item&) const = default;
};

std::vector<Item> Items(const MenuEntry& popup) {
  std::vector<Item> items;
  for (const MenuEntry& entry : popup.items)
    items.push_back({entry.id, entry.text});
  return items;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Item.
// Without it a failed comparison would show the raw bytes of each item in place of, say, 5 "Help".
void PrintTo(const Item& item, std::ostream* os) {
  *os << item.id << " \"" << item.text << "\"";
}

TEST(Menus, MainMenuOffersAboutAndTheHelpOfEveryScreenInButtonOrder) {
  const MenuResource* menu = FindMenu("menum");
  ASSERT_NE(menu, nullptr);
  // Comes first because it also proves that popups[0] and popups[1] exist.
  ASSERT_EQ(PopupTitles(*menu), (std::vector<std::string>{"About", "Help"}));
  EXPECT_EQ(Items(menu->popups[0]),
            (std::vector<Item>{{kAboutVarnel, "About Varnel Lottery Analyzer"}}));
  // The order is not that of the dialog table: here the skipping habit help comes before the
  // archives and the data entry help, so the list must not be sorted to match it.
  EXPECT_EQ(Items(menu->popups[1]),
            (std::vector<Item>{
                {kFrequencyAnalyzerHelp, "Frequency Analyzer Help"},
                {kRegressionAnalyzerHelp, "Regression Analyzer Help"},
                {kConjunctionAnalyzerHelp, "Conjunction Analyzer Help"},
                {kOverdueChartHelp, "'OVERDUE' Chart Help"},
                {kFrequencyChartHelp, "Frequency Chart Help"},
                {kPatternsHelp, "'Patterns' Help"},
                {kSkippingHabitTableHelp, "Skipping Habit Table Help"},
                {kArchivesAndTrendGraphHelp, "Archives and Trend Graph Help"},
                {kEnterNewOrChangeOldDataHelp, "Enter New or Change Old Data Help"},
                {kRandomGeneratorHelp, "Random Generator Help"},
            }));
}

TEST(Menus, EveryScreenMenuEndsWithItsHelp) {
  struct ScreenMenu {
    const char* name;
    std::vector<std::string> popups;
    Item help;
  };
  const ScreenMenu kScreens[] = {
      {"menu1", {"Help"}, {kFrequencyAnalyzerHelp, "Frequency Analyzer Help"}},
      {"menu2", {"Number to Test", "Help"}, {kRegressionAnalyzerHelp, "Regression Analyzer Help"}},
      {"menu3", {"Help"}, {kConjunctionAnalyzerHelp, "Conjunction Analyzer Help"}},
      {"menu4", {"Help"}, {kOverdueChartHelp, "'OVERDUE' Chart Help"}},
      {"menu5",
       {"Go Back", "Go Forward", "Help"},
       {kChartSelectDateHelp, "Frequency Chart - Select Date Help"}},
      {"menu6", {"Help"}, {kPatternsHelp, "Patterns Help"}},
      {"menu7", {"Help"}, {kEntrySelectDateHelp, "Entering New or Changing Old Data Help"}},
      {"menu8",
       {"Go Back", "Go Forward", "Help"},
       {kGraphSelectDateHelp, "Archives and Trend Graph - Select Date Help"}},
      {"menu9",
       {"Number to Test", "Time-Period", "Help"},
       {kSkippingHabitTableHelp, "Skipping Habit Table Help"}},
      {"menu0", {"Help"}, {kRandomGeneratorHelp, "Random Number Generator Help"}},
      {"menu_1", {"Help"}, {kChartViewHelp, "Frequency Chart Help"}},
      {"menu_2", {"Number to Test", "Help"}, {kGraphViewHelp, "Trend Graph Help"}},
      {"menu_3", {"Help"}, {kEntryViewHelp, "Enter New or Change Old Data Help"}},
  };
  for (const ScreenMenu& c : kScreens) {
    SCOPED_TRACE(c.name);
    const MenuResource* menu = FindMenu(c.name);
    ASSERT_NE(menu, nullptr);
    // Each row's titles end with "Help", so once this passes, back() exists and is the help popup.
    // That popup must hold exactly one item.
    ASSERT_EQ(PopupTitles(*menu), c.popups);
    EXPECT_EQ(Items(menu->popups.back()), std::vector<Item>{c.help});
  }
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
    // Runs on across the groups: five of 7 and one of 4 make 5 * 7 + 4 = 39 numbers, which leaves
    // it one past the last, at 40.
    int expectedNumber = 1;
    for (size_t g = 0; g < kTitles.size(); ++g) {
      const MenuEntry& group = numbers->items[g];
      EXPECT_EQ(group.text, kTitles[g]);
      EXPECT_EQ(group.items.size(), g < 5 ? 7u : 4u);
      for (const MenuEntry& item : group.items) {
        // Ids follow the numbers without a gap: 8, the first of the second group, has
        // kNumberToTest1 + 7, and 39 has kNumberToTest1 + 38.
        EXPECT_EQ(item.id, kNumberToTest1 + (expectedNumber - 1));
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
  EXPECT_EQ(Items(*period), (std::vector<Item>{{kPast260Draws, "Past 260 Draws"},
                                               {kPast130Draws, "Past 130 Draws"},
                                               {kPast65Draws, "Past 65 Draws"},
                                               {kPast30Draws, "Past 30 Draws"},
                                               {kPast15Draws, "Past 15 Draws"},
                                               {kSinceJanuary17, "Since January 17, 1992"}}));

  // Both menus must offer the same eight command ids. The two spaces before the three-digit counts
  // are part of the text and are compared too.
  for (const char* name : {"menu5", "menu8"}) {
    SCOPED_TRACE(name);
    const MenuResource* menu = FindMenu(name);
    ASSERT_NE(menu, nullptr);
    const MenuEntry* back = Popup(*menu, "Go Back");
    const MenuEntry* forward = Popup(*menu, "Go Forward");
    ASSERT_NE(back, nullptr);
    ASSERT_NE(forward, nullptr);
    EXPECT_EQ(Items(*back), (std::vector<Item>{{kGoBack100, "  100 Draws"},
                                               {kGoBack200, "  200 Draws"},
                                               {kGoBack500, "  500 Draws"},
                                               {kGoBack1000, "1000 Draws"}}));
    EXPECT_EQ(Items(*forward), (std::vector<Item>{{kGoForward100, "  100 Draws"},
                                                  {kGoForward200, "  200 Draws"},
                                                  {kGoForward500, "  500 Draws"},
                                                  {kGoForward1000, "1000 Draws"}}));
  }
}

}  // namespace
}  // namespace varnel
