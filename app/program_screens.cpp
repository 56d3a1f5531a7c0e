#include "app/program_screens.h"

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

std::unique_ptr<MainWindow> CreateScreen(Application& app, int screenState) {
  switch (screenState) {
    case screens::kFrequencyAnalyzer:
      return std::make_unique<FrequencyAnalyzerWindow>(app);
    case screens::kRegressionAnalyzer:
      return std::make_unique<RegressionAnalyzerWindow>(app);
    case screens::kConjunctionAnalyzer:
      return std::make_unique<ConjunctionAnalyzerWindow>(app);
    case screens::kOverdueChart:
      return std::make_unique<OverdueChartWindow>(app);
    case screens::kChartDateSelect:
      return std::make_unique<ChartDateSelectWindow>(app);
    case screens::kPatterns:
      return std::make_unique<PatternsWindow>(app);
    case screens::kEntryDateSelect:
      return std::make_unique<EntryDateSelectWindow>(app);
    case screens::kGraphDateSelect:
      return std::make_unique<GraphDateSelectWindow>(app);
    case screens::kSkippingHabit:
      return std::make_unique<SkippingHabitWindow>(app);
    case screens::kRandomGenerator:
      return std::make_unique<RandomGeneratorWindow>(app);
    case screens::kFrequencyChart:
      return std::make_unique<FrequencyChartWindow>(app);
    case screens::kTrendGraph:
      return std::make_unique<TrendGraphWindow>(app);
    case screens::kDataEntry:
      return std::make_unique<DataEntryWindow>(app);
    default:
      return nullptr;
  }
}

}  // namespace varnel
