#pragma once

namespace varnel {

// Every command of the program: the ids of the push buttons and menu items, which reach the one
// command table of every window, and the internal commands a screen sends itself.
namespace commands {

// The main menu "menum".
inline constexpr int kAboutVarnel = 12;  // "About Varnel Lottery Analyzer"
inline constexpr int kFrequencyAnalyzerHelp = 109;
inline constexpr int kRegressionAnalyzerHelp = 110;
inline constexpr int kConjunctionAnalyzerHelp = 111;
inline constexpr int kOverdueChartHelp = 112;
inline constexpr int kFrequencyChartHelp = 113;
inline constexpr int kPatternsHelp = 114;
inline constexpr int kEnterNewOrChangeOldDataHelp = 115;
inline constexpr int kArchivesAndTrendGraphHelp = 116;
inline constexpr int kSkippingHabitTableHelp = 117;
inline constexpr int kRandomGeneratorHelp = 118;

// The Help items of the date selectors and their views.
inline constexpr int kChartSelectDateHelp = 1131;
inline constexpr int kChartViewHelp = 1132;
inline constexpr int kEntrySelectDateHelp = 1151;
inline constexpr int kEntryViewHelp = 1152;
inline constexpr int kGraphSelectDateHelp = 1161;
inline constexpr int kGraphViewHelp = 1162;

// The "Time-Period" menu: TimePeriod is the id less 100.
inline constexpr int kPast260Draws = 101;
inline constexpr int kPast130Draws = 102;
inline constexpr int kPast65Draws = 103;
inline constexpr int kPast30Draws = 104;
inline constexpr int kPast15Draws = 105;
inline constexpr int kSinceJanuary17 = 106;  // "Since January 17, 1992"

// The "Go Back" and "Go Forward" menus of the date selectors.
inline constexpr int kGoBack100 = 301;
inline constexpr int kGoBack200 = 302;
inline constexpr int kGoBack500 = 303;
inline constexpr int kGoBack1000 = 304;
inline constexpr int kGoForward100 = 401;
inline constexpr int kGoForward200 = 402;
inline constexpr int kGoForward500 = 403;
inline constexpr int kGoForward1000 = 404;

// The "Number to Test" menu: the item of number n is 600 + n.
inline constexpr int kNumberToTest1 = 601;
inline constexpr int kNumberToTest39 = 639;

// The period buttons "260 Draws" .. "15 Draws": TimePeriod is the id less 716.
inline constexpr int kDraws260 = 717;
inline constexpr int kDraws130 = 718;
inline constexpr int kDraws65 = 719;
inline constexpr int kDraws30 = 720;
inline constexpr int kDraws15 = 721;

// The main window's launchers and "Exit Program".
inline constexpr int kFrequencyAnalyses = 1000;
inline constexpr int kRegressionAnalyses = 1001;
inline constexpr int kConjunctionAnalyses = 1002;
inline constexpr int kOverdueChart = 1003;  // "'OVERDUE' Chart"
inline constexpr int kFrequencyChart = 1004;
inline constexpr int kPatterns = 1005;
inline constexpr int kEnterNewOrChangeOldData = 1006;
inline constexpr int kArchivesAndTrendAnalyses = 1007;
inline constexpr int kSkippingHabitTable = 1008;
inline constexpr int kRandomGenerator = 1009;
inline constexpr int kExitProgram = 1010;

// The screens' buttons.
inline constexpr int kSaveNewDataAndExit = 1000;  // the data-entry screen's own handler
inline constexpr int kExit = 1013;                // back to the main window
inline constexpr int kNumberDown = 1015;
inline constexpr int kNumberUp = 1016;
inline constexpr int kExitView = 1017;  // a view's "Exit" and "Exit without Saving"
inline constexpr int kGenerateNewRandomNumbers = 1019;
inline constexpr int kOpenView = 1020;  // "View Chart", "Enter/Change Data", "View Graph"
inline constexpr int kOneDrawBack = 1021;
inline constexpr int kOneDrawAhead = 1022;
inline constexpr int kEightDrawsBack = 1023;
inline constexpr int kEightDrawsAhead = 1024;
inline constexpr int kFirstEnteredDraw = 1025;
inline constexpr int kLastEnteredDraw = 1026;

// The sets a player plays: no documented button or menu sends these, a key and the context menu
// do.
inline constexpr int kMyNumbers = 1050;        // shows or hides the "My numbers" window
inline constexpr int kKeepAsMyNumbers = 1051;  // the generator's set kept as a played set

constexpr bool IsTimePeriodItem(int id) {
  return id >= kPast260Draws && id <= kSinceJanuary17;
}
constexpr int TimePeriodOfItem(int id) {
  return id - kPast260Draws + 1;
}
constexpr bool IsNumberToTestItem(int id) {
  return id >= kNumberToTest1 && id <= kNumberToTest39;
}
constexpr int NumberOfItem(int id) {
  return id - kNumberToTest1 + 1;
}
constexpr bool IsPeriodButton(int id) {
  return id >= kDraws260 && id <= kDraws15;
}
constexpr int TimePeriodOfButton(int id) {
  return id - kDraws260 + 1;
}

}  // namespace commands

// The internal commands: a screen sends one to have the changing part of its picture redrawn at
// once.
inline constexpr int CmCalendarUpdate = 11115;
inline constexpr int CmPatternsUpdate = 11116;
inline constexpr int CmSkipTableUpdate = 11117;
inline constexpr int CmEntryGridUpdate = 11118;

namespace commands {

// The platform's own commands, beside the documented menus and buttons: no window's table handles
// them, the platform does (a key, the context menu, the snapshot tool's --do).
inline constexpr int kWhatChanceGives = 2000;  // shows or hides the window "What chance gives"

constexpr bool IsPlatformCommand(int id) {
  return id == kWhatChanceGives;
}

constexpr bool IsInternalCommand(int id) {
  return id >= CmCalendarUpdate && id <= CmEntryGridUpdate;
}

// Every id some command table or the platform handles, as ranges of consecutive ids.
struct CommandRange {
  int first;
  int last;
};
inline constexpr CommandRange kAllCommands[] = {
    {kAboutVarnel, kAboutVarnel},
    {kPast260Draws, kSinceJanuary17},
    {kFrequencyAnalyzerHelp, kRandomGeneratorHelp},
    {kGoBack100, kGoBack1000},
    {kGoForward100, kGoForward1000},
    {kNumberToTest1, kNumberToTest39},
    {kDraws260, kDraws15},
    {kFrequencyAnalyses, kExitProgram},
    {kExit, kExit},
    {kNumberDown, kExitView},
    {kGenerateNewRandomNumbers, kLastEnteredDraw},
    {kMyNumbers, kKeepAsMyNumbers},
    {kChartSelectDateHelp, kChartViewHelp},
    {kEntrySelectDateHelp, kEntryViewHelp},
    {kGraphSelectDateHelp, kGraphViewHelp},
    {CmCalendarUpdate, CmEntryGridUpdate},
    {kWhatChanceGives, kWhatChanceGives},
};

constexpr bool IsCommand(int id) {
  for (const CommandRange& range : kAllCommands) {
    if (id >= range.first && id <= range.last)
      return true;
  }
  return false;
}

}  // namespace commands
}  // namespace varnel
