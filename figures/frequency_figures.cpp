#include "figures/frequency_figures.h"

namespace varnel {
namespace {

// The tallest bar: the count axis stands 331 pixels above the number axis at most.
constexpr int kTallestBar = 331;

}  // namespace

FrequencyFigures ComputeFrequencyFigures(const DrawHistory& history, int timePeriod) {
  FrequencyFigures f;
  for (int k = FirstCountedRow(timePeriod); k <= DrawHistory::kRecentRows; ++k) {
    for (int slot = 1; slot <= kNumbersPerDraw; ++slot)
      ++f.count[history.Recent(k)[slot]];
  }
  f.axis = FitCountAxis(f.count, kTallestBar);
  return f;
}

}  // namespace varnel
