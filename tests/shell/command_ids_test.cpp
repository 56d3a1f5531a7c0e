// The other tests name the command ids; here their numbers are checked, once. The numbers are
// what the menus and buttons send and what the snapshot tool's --do takes, so a name that moved
// to another number would pass every test that only names it.

#include "shell/command_ids.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

using namespace commands;

// Other tests do arithmetic on these ids, so some runs must stay consecutive as well as correct.
// The launchers are looped over from 1000 to 1009, the period buttons are tested as the range 717
// to 721, and a number to test is reached by its offset from 601. Renumbering one id inside such a
// run breaks those tests too, even where they never name it.
TEST(CommandIds, EveryNameHasItsNumber) {
  struct Case {
    // Printed when a check fails. The values alone would not identify the entry, because
    // kFrequencyAnalyses and kSaveNewDataAndExit are both 1000.
    const char* name;
    int id;
    // Must be a literal typed in by hand. Taken from the constant, it would be compared with
    // itself and could never fail.
    int number;
  };
  // An id added to the header is not checked until it gets a row here, as nothing ties the table
  // to the header. Of the numbers to test only the two ends have rows; 601 and 639 are 38 apart,
  // which leaves exactly one id for each number from 1 to 39.
  const Case cases[] = {
      {"kAboutVarnel", kAboutVarnel, 12},
      {"kFrequencyAnalyzerHelp", kFrequencyAnalyzerHelp, 109},
      {"kRegressionAnalyzerHelp", kRegressionAnalyzerHelp, 110},
      {"kConjunctionAnalyzerHelp", kConjunctionAnalyzerHelp, 111},
      {"kOverdueChartHelp", kOverdueChartHelp, 112},
      {"kFrequencyChartHelp", kFrequencyChartHelp, 113},
      {"kPatternsHelp", kPatternsHelp, 114},
      {"kEnterNewOrChangeOldDataHelp", kEnterNewOrChangeOldDataHelp, 115},
      {"kArchivesAndTrendGraphHelp", kArchivesAndTrendGraphHelp, 116},
      {"kSkippingHabitTableHelp", kSkippingHabitTableHelp, 117},
      {"kRandomGeneratorHelp", kRandomGeneratorHelp, 118},
      {"kChartSelectDateHelp", kChartSelectDateHelp, 1131},
      {"kChartViewHelp", kChartViewHelp, 1132},
      {"kEntrySelectDateHelp", kEntrySelectDateHelp, 1151},
      {"kEntryViewHelp", kEntryViewHelp, 1152},
      {"kGraphSelectDateHelp", kGraphSelectDateHelp, 1161},
      {"kGraphViewHelp", kGraphViewHelp, 1162},
      {"kPast260Draws", kPast260Draws, 101},
      {"kPast130Draws", kPast130Draws, 102},
      {"kPast65Draws", kPast65Draws, 103},
      {"kPast30Draws", kPast30Draws, 104},
      {"kPast15Draws", kPast15Draws, 105},
      {"kSinceJanuary17", kSinceJanuary17, 106},
      {"kGoBack100", kGoBack100, 301},
      {"kGoBack200", kGoBack200, 302},
      {"kGoBack500", kGoBack500, 303},
      {"kGoBack1000", kGoBack1000, 304},
      {"kGoForward100", kGoForward100, 401},
      {"kGoForward200", kGoForward200, 402},
      {"kGoForward500", kGoForward500, 403},
      {"kGoForward1000", kGoForward1000, 404},
      {"kNumberToTest1", kNumberToTest1, 601},
      {"kNumberToTest39", kNumberToTest39, 639},
      {"kDraws260", kDraws260, 717},
      {"kDraws130", kDraws130, 718},
      {"kDraws65", kDraws65, 719},
      {"kDraws30", kDraws30, 720},
      {"kDraws15", kDraws15, 721},
      {"kFrequencyAnalyses", kFrequencyAnalyses, 1000},
      {"kRegressionAnalyses", kRegressionAnalyses, 1001},
      {"kConjunctionAnalyses", kConjunctionAnalyses, 1002},
      {"kOverdueChart", kOverdueChart, 1003},
      {"kFrequencyChart", kFrequencyChart, 1004},
      {"kPatterns", kPatterns, 1005},
      {"kEnterNewOrChangeOldData", kEnterNewOrChangeOldData, 1006},
      {"kArchivesAndTrendAnalyses", kArchivesAndTrendAnalyses, 1007},
      {"kSkippingHabitTable", kSkippingHabitTable, 1008},
      {"kRandomGenerator", kRandomGenerator, 1009},
      {"kExitProgram", kExitProgram, 1010},
      {"kSaveNewDataAndExit", kSaveNewDataAndExit, 1000},
      {"kExit", kExit, 1013},
      {"kNumberDown", kNumberDown, 1015},
      {"kNumberUp", kNumberUp, 1016},
      {"kExitView", kExitView, 1017},
      {"kGenerateNewRandomNumbers", kGenerateNewRandomNumbers, 1019},
      {"kOpenView", kOpenView, 1020},
      {"kOneDrawBack", kOneDrawBack, 1021},
      {"kOneDrawAhead", kOneDrawAhead, 1022},
      {"kEightDrawsBack", kEightDrawsBack, 1023},
      {"kEightDrawsAhead", kEightDrawsAhead, 1024},
      {"kFirstEnteredDraw", kFirstEnteredDraw, 1025},
      {"kLastEnteredDraw", kLastEnteredDraw, 1026},
      {"kMyNumbers", kMyNumbers, 1050},
      {"kKeepAsMyNumbers", kKeepAsMyNumbers, 1051},
      {"CmCalendarUpdate", CmCalendarUpdate, 11115},
      {"CmPatternsUpdate", CmPatternsUpdate, 11116},
      {"CmSkipTableUpdate", CmSkipTableUpdate, 11117},
      {"CmEntryGridUpdate", CmEntryGridUpdate, 11118},
      {"kWhatChanceGives", kWhatChanceGives, 2000},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every id that has moved.
  for (const Case& c : cases)
    EXPECT_EQ(c.id, c.number) << c.name;
}

}  // namespace
}  // namespace varnel
