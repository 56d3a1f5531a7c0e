#pragma once

#include "history/random_set.h"

namespace varnel {

// The program-wide selections, owned by the application and read and written by the handlers.
struct SharedState {
  int screenState = 0;   // which screen is open, 0..13
  int testedNumber = 1;  // 1..39
  int timePeriod = 1;    // 1..6
  int clickX = 0;
  int clickY = 0;
  // The date selectors' selection.
  int selectedDraw = 0;
  int browseLimit = 0;
  int recentPos = 0;
  int entryBase = 0;
  RandomSet randomSet{};
  RandomGenerator random;
};

// The screens by their ScreenState value.
namespace screens {
inline constexpr int kMain = 0;
inline constexpr int kFrequencyAnalyzer = 1;
inline constexpr int kRegressionAnalyzer = 2;
inline constexpr int kConjunctionAnalyzer = 3;
inline constexpr int kOverdueChart = 4;
inline constexpr int kChartDateSelect = 5;
inline constexpr int kPatterns = 6;
inline constexpr int kEntryDateSelect = 7;
inline constexpr int kGraphDateSelect = 8;
inline constexpr int kSkippingHabit = 9;
inline constexpr int kRandomGenerator = 10;
inline constexpr int kFrequencyChart = 11;
inline constexpr int kTrendGraph = 12;
inline constexpr int kDataEntry = 13;
}  // namespace screens

}  // namespace varnel
