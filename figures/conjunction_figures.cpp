/*
 * Counts the numbers drawn alongside a tested one in a period's recent drawings, then fits the bar
 * axis to those counts.
 */
#include "figures/conjunction_figures.h"

namespace varnel {
namespace {

constexpr int kTallestBar = 317;

}  // namespace

ConjunctionFigures ComputeConjunctionFigures(const DrawHistory& history, int timePeriod,
                                             int testedNumber) {
  ConjunctionFigures f;
  for (int k = FirstCountedRow(timePeriod); k <= DrawHistory::kRecentRows; ++k) {
    const Draw& draw = history.Recent(k);
    if (!draw.Contains(testedNumber))
      continue;
    for (int slot = 1; slot <= kNumbersPerDraw; ++slot)
      ++f.count[draw[slot]];
  }
  if (testedNumber >= 1 && testedNumber <= kHighestNumber) {
    // The tested number's own count equals the matching drawings; it moves out before the axis is
    // fitted, which would otherwise see it.
    f.drawnTimes = f.count[testedNumber];
    f.count[testedNumber] = 0;
  }
  f.axis = FitCountAxis(f.count, kTallestBar, testedNumber);
  return f;
}

}  // namespace varnel
