/*
 * Builds the table of the program's screens once and hands out the same registry on each call.
 * Each entry pairs a screen's id with a function that constructs its window, so listing a screen
 * creates no window. Ten entries carry a launcher button and a Help item; the other three name a
 * selector instead, with the menu items to gray.
 */
#include "app/program_screens.h"

#include <span>

#include "analysis/conjunction_analyzer_window.h"
#include "analysis/frequency_analyzer_window.h"
#include "analysis/overdue_chart_window.h"
#include "analysis/patterns_window.h"
#include "analysis/random_generator_window.h"
#include "analysis/regression_analyzer_window.h"
#include "analysis/skipping_habit_window.h"
#include "dates/data_entry_window.h"
#include "dates/date_selector_window.h"
#include "dates/frequency_chart_window.h"
#include "dates/trend_graph_window.h"

namespace varnel {
namespace {

// Each instantiation has the same signature whatever the window class, so its address fits the one
// function-pointer type the entries take. Window must derive from MainWindow and be constructible
// from an Application&; the caller owns the result.
template <typename Window>
std::unique_ptr<MainWindow> Build(Application& app) {
  return std::make_unique<Window>(app);
}

// The Go Back and Go Forward items of the two selectors that have them.
constexpr int kSteps[] = {commands::kGoBack100,    commands::kGoBack200,    commands::kGoBack500,
                          commands::kGoBack1000,   commands::kGoForward100, commands::kGoForward200,
                          commands::kGoForward500, commands::kGoForward1000};

// A screen opened by its launcher button on the main window.
ScreenEntry Launched(int state, ButtonSpec launcher, int helpItem,
                     std::unique_ptr<MainWindow> (*build)(Application&)) {
  // The 0 and the empty list stand where View puts a selector and the items to gray.
  return {state, std::move(launcher), helpItem, 0, {}, build};
}

// A view opened over its selector, graying the selector's Help item and `more`.
ScreenEntry View(int state, int selector, int selectorHelp, std::span<const int> more,
                 std::unique_ptr<MainWindow> (*build)(Application&)) {
  // The items are copied out of `more`, so the span need only last for this call. With kSteps the
  // list has nine items; the data entry view passes none and grays its selector's Help item alone.
  std::vector<int> items = {selectorHelp};
  items.insert(items.end(), more.begin(), more.end());
  return {state, {}, 0, selector, std::move(items), build};
}

// The left column's buttons step by 20 across and 35 down (10, 260, then 30, 295), and the right
// column mirrors them. The braced list makes the vector copy its entries, so ScreenEntry has to
// stay copyable.
std::vector<ScreenEntry> Screens() {
  using namespace commands;
  // In the order of the main window's buttons: the left column downwards, then the right one.
  return {
      Launched(screens::kFrequencyAnalyzer,
               {kFrequencyAnalyses, "Frequency Analyses", 10, 260, 229, 35}, kFrequencyAnalyzerHelp,
               Build<FrequencyAnalyzerWindow>),
      Launched(screens::kRegressionAnalyzer,
               {kRegressionAnalyses, "Regression Analyses", 30, 295, 229, 35},
               kRegressionAnalyzerHelp, Build<RegressionAnalyzerWindow>),
      Launched(screens::kConjunctionAnalyzer,
               {kConjunctionAnalyses, "Conjunction Analyses", 50, 330, 229, 35},
               kConjunctionAnalyzerHelp, Build<ConjunctionAnalyzerWindow>),
      Launched(screens::kOverdueChart, {kOverdueChart, "'OVERDUE' Chart", 70, 365, 229, 35},
               kOverdueChartHelp, Build<OverdueChartWindow>),
      Launched(screens::kChartDateSelect, {kFrequencyChart, "Frequency Chart", 90, 400, 229, 35},
               kFrequencyChartHelp, Build<ChartDateSelectWindow>),
      Launched(screens::kPatterns, {kPatterns, "Patterns", 399, 260, 229, 35}, kPatternsHelp,
               Build<PatternsWindow>),
      Launched(screens::kSkippingHabit,
               {kSkippingHabitTable, "Skipping Habit Table", 379, 295, 229, 35},
               kSkippingHabitTableHelp, Build<SkippingHabitWindow>),
      Launched(screens::kGraphDateSelect,
               {kArchivesAndTrendAnalyses, "Archives and Trend Analyses", 359, 330, 229, 35},
               kArchivesAndTrendGraphHelp, Build<GraphDateSelectWindow>),
      Launched(screens::kEntryDateSelect,
               {kEnterNewOrChangeOldData, "Enter New or Change Old Data", 339, 365, 229, 35},
               kEnterNewOrChangeOldDataHelp, Build<EntryDateSelectWindow>),
      Launched(screens::kRandomGenerator, {kRandomGenerator, "Random Generator", 319, 400, 229, 35},
               kRandomGeneratorHelp, Build<RandomGeneratorWindow>),
      View(screens::kFrequencyChart, screens::kChartDateSelect, kChartSelectDateHelp, kSteps,
           Build<FrequencyChartWindow>),
      View(screens::kTrendGraph, screens::kGraphDateSelect, kGraphSelectDateHelp, kSteps,
           Build<TrendGraphWindow>),
      View(screens::kDataEntry, screens::kEntryDateSelect, kEntrySelectDateHelp, {},
           Build<DataEntryWindow>),
  };
}

}  // namespace

const ScreenRegistry& ProgramScreens() {
  // Constructed on the first call, so it does not depend on the order in which other files'
  // statics are initialized, and kept until the program ends, so the reference stays good.
  static const ScreenRegistry kScreens(Screens());
  return kScreens;
}

}  // namespace varnel
