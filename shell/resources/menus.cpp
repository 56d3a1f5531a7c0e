/*
 * Builds the menu bars as trees of entries and finds them by name. Small helpers make the leaves
 * and pop-ups, BuildMenus combines them into bars, and FindMenu builds the whole set on its first
 * call and only reads it later. Several bars reuse the same helper and thus the same command ids,
 * so an id alone does not tell which bar it came from.
 */
#include "shell/resources/menus.h"

#include <array>

#include "shell/command_ids.h"

namespace varnel {
namespace {

MenuEntry Item(int id, std::string text) {
  return MenuEntry{std::move(text), id, {}};
}
MenuEntry Popup(std::string text, std::vector<MenuEntry> items) {
  // A pop-up has no command, hence the id 0. It is recognised by its children alone, so an empty
  // list would make IsPopup report a plain item.
  return MenuEntry{std::move(text), 0, std::move(items)};
}
MenuEntry Help(int id, std::string text) {
  // Holds a single item, for the bars of the individual screens; the main menu lists its Help
  // items itself. Callers place it last in the bar.
  return Popup("Help", {Item(id, std::move(text))});
}

MenuEntry NumberToTest() {
  // One title per group of seven numbers, with the group's index as position, so titles and loop
  // bounds must change together.
  static const char* const kTitles[6] = {
      "   1    2    3    4    5    6    7", "   8    9  10  11  12  13  14",
      " 15  16  17  18  19  20  21",        " 22  23  24  25  26  27  28",
      " 29  30  31  32  33  34  35",        " 36  37  38  39"};
  std::vector<MenuEntry> groups;
  for (int g = 0; g < 6; ++g) {
    std::vector<MenuEntry> items;
    // Group g starts at 7 * g + 1: group 1 holds 8 to 14. The limit of 39 cuts the last group,
    // which would run from 36 to 42, down to four numbers.
    for (int n = 7 * g + 1; n <= 7 * g + 7 && n <= 39; ++n) {
      std::string text = std::to_string(n);
      // These two share a pop-up with 10 to 14 and are padded towards their width; 1 to 7 have a
      // pop-up to themselves.
      if (n == 8 || n == 9)
        text = "  " + text;
      // Needs 39 consecutive ids: 1 gets kNumberToTest1 itself and 39 gets kNumberToTest1 + 38.
      items.push_back(Item(commands::kNumberToTest1 + n - 1, text));
    }
    groups.push_back(Popup(kTitles[g], std::move(items)));
  }
  return Popup("Number to Test", std::move(groups));
}

MenuEntry TimePeriodMenu() {
  return Popup("Time-Period", {Item(commands::kPast260Draws, "Past 260 Draws"),
                               Item(commands::kPast130Draws, "Past 130 Draws"),
                               Item(commands::kPast65Draws, "Past 65 Draws"),
                               Item(commands::kPast30Draws, "Past 30 Draws"),
                               Item(commands::kPast15Draws, "Past 15 Draws"),
                               Item(commands::kSinceJanuary17, "Since January 17, 1992")});
}

// The items of 100, 200, 500 and 1000 draws are `first` and the three ids after it.
MenuEntry DrawSteps(std::string title, int first) {
  // The leading spaces pad the three-digit counts towards the width of 1000.
  return Popup(std::move(title), {Item(first, "  100 Draws"), Item(first + 1, "  200 Draws"),
                                  Item(first + 2, "  500 Draws"), Item(first + 3, "1000 Draws")});
}

std::vector<MenuResource> BuildMenus() {
  std::vector<MenuResource> menus;
  // Digits in the names follow the values in shared_state.h: menu1 to menu9 for screens 1 to 9,
  // menu0 for 10, and menu_1 to menu_3 for 11 to 13.
  menus.push_back(
      {"menum",
       {Popup("About", {Item(commands::kAboutVarnel, "About Varnel Lottery Analyzer")}),
        Popup("Help",
              {Item(commands::kFrequencyAnalyzerHelp, "Frequency Analyzer Help"),
               Item(commands::kRegressionAnalyzerHelp, "Regression Analyzer Help"),
               Item(commands::kConjunctionAnalyzerHelp, "Conjunction Analyzer Help"),
               Item(commands::kOverdueChartHelp, "'OVERDUE' Chart Help"),
               Item(commands::kFrequencyChartHelp, "Frequency Chart Help"),
               Item(commands::kPatternsHelp, "'Patterns' Help"),
               Item(commands::kSkippingHabitTableHelp, "Skipping Habit Table Help"),
               Item(commands::kArchivesAndTrendGraphHelp, "Archives and Trend Graph Help"),
               Item(commands::kEnterNewOrChangeOldDataHelp, "Enter New or Change Old Data Help"),
               Item(commands::kRandomGeneratorHelp, "Random Generator Help")})}});
  menus.push_back({"menu1", {Help(commands::kFrequencyAnalyzerHelp, "Frequency Analyzer Help")}});
  menus.push_back(
      {"menu2",
       {NumberToTest(), Help(commands::kRegressionAnalyzerHelp, "Regression Analyzer Help")}});
  menus.push_back(
      {"menu3", {Help(commands::kConjunctionAnalyzerHelp, "Conjunction Analyzer Help")}});
  menus.push_back({"menu4", {Help(commands::kOverdueChartHelp, "'OVERDUE' Chart Help")}});
  menus.push_back({"menu5",
                   {DrawSteps("Go Back", commands::kGoBack100),
                    DrawSteps("Go Forward", commands::kGoForward100),
                    Help(commands::kChartSelectDateHelp, "Frequency Chart - Select Date Help")}});
  menus.push_back({"menu6", {Help(commands::kPatternsHelp, "Patterns Help")}});
  menus.push_back(
      {"menu7", {Help(commands::kEntrySelectDateHelp, "Entering New or Changing Old Data Help")}});
  menus.push_back(
      {"menu8",
       {DrawSteps("Go Back", commands::kGoBack100),
        DrawSteps("Go Forward", commands::kGoForward100),
        Help(commands::kGraphSelectDateHelp, "Archives and Trend Graph - Select Date Help")}});
  menus.push_back({"menu9",
                   {NumberToTest(), TimePeriodMenu(),
                    Help(commands::kSkippingHabitTableHelp, "Skipping Habit Table Help")}});
  menus.push_back(
      {"menu0", {Help(commands::kRandomGeneratorHelp, "Random Number Generator Help")}});
  menus.push_back({"menu_1", {Help(commands::kChartViewHelp, "Frequency Chart Help")}});
  menus.push_back({"menu_2", {NumberToTest(), Help(commands::kGraphViewHelp, "Trend Graph Help")}});
  menus.push_back(
      {"menu_3", {Help(commands::kEntryViewHelp, "Enter New or Change Old Data Help")}});
  return menus;
}

}  // namespace

const MenuResource* FindMenu(std::string_view name) {
  // Built once and never changed, so returned pointers stay valid until the program ends.
  static const std::vector<MenuResource> kMenus = BuildMenus();
  for (const MenuResource& menu : kMenus) {
    if (menu.name == name)
      return &menu;
  }
  return nullptr;
}

}  // namespace varnel
