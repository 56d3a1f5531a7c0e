#pragma once

#include "figures/count_axis.h"
#include "history/draw_history.h"

namespace varnel {

// What the Frequency Analyzer shows for one period: how often each number was drawn, and the
// count axis, which starts at the lowest count so that the bars show the differences.
struct FrequencyFigures {
  NumberDrawCounts count{};
  CountAxis axis;
};

// The counts of RecentDraws rows PeriodStart(timePeriod)..260; periods other than 1..5 count
// no drawings.
FrequencyFigures ComputeFrequencyFigures(const DrawHistory& history, int timePeriod);

}  // namespace varnel
