#pragma once

#include <array>

#include "history/draw.h"

namespace varnel {

// The per-number counters of a bar chart, indexed by the number itself (index 0 unused).
using NumberDrawCounts = std::array<int, kHighestNumber + 1>;

// The count axis of a bar chart that starts at the lowest count rather than at zero.
struct CountAxis {
  int minCount = 0;
  int maxCount = 1;
  int scale = 1;       // pixels per drawing, at least 1
  int labelEvery = 1;  // label spacing of the axis, in drawings
  friend bool operator==(const CountAxis&, const CountAxis&) = default;
};

// Fits the axis to the counts of the numbers 1..39 other than `skip` (0: none), for a chart
// whose tallest bar may be `tallest` pixels high. maxCount is at least 1. All counts equal is a
// range of zero: the scale is then the one of a range of one drawing, so every bar is a stub
// and the axis still shows minCount and the value above it.
CountAxis FitCountAxis(const NumberDrawCounts& count, int tallest, int skip = 0);

// The top of the bar of a number counted `count` times, drawn up from y 355; a number at the
// minimum gets the one-pixel stub 355..356.
int CountBarTop(int count, const CountAxis& axis);

// The first RecentDraws row a bar chart counts for `timePeriod`: PeriodStart for 1..5, and 261
// (no rows) for anything else.
int FirstCountedRow(int timePeriod);

}  // namespace varnel
