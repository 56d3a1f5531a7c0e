#pragma once

#include <array>

#include "history/draw_history.h"

namespace varnel {

// A rating per number, indexed by the number itself (index 0 unused).
using OverdueRatings = std::array<double, kHighestNumber + 1>;

struct OverdueFigures {
  OverdueRatings overdueRating{};  // after the shift: the lowest rated number at 0
  double ratingMin = 0;
  double ratingMax = 0;
  int ratingScale = 1;                              // pixels per rating unit, at least 1
  std::array<int, kHighestNumber + 1> barHeight{};  // multiples of 4 pixels
};

// The raw rating of a number drawn blockCount[p - 1] times in block p (1..5) of RecentDraws
// rows 1..260, the block p being the rows PeriodStart(p)..PeriodStart(p + 1) - 1: a number drawn
// less often than the reference share rates higher, the newest block weighing five times the
// oldest.
double RawOverdueRating(const std::array<int, 5>& blockCount);

// The raw ratings of every number.
OverdueRatings RawOverdueRatings(const DrawHistory& history);

// Shifts the ratings so that the lowest is 0 (when one is negative) and stretches them onto the
// 331 pixels of the chart. Ratings that are all equal after the shift (all 0) have no range;
// they are scaled as if the range were one unit, so every bar is a stub.
OverdueFigures NormalizeOverdueRatings(const OverdueRatings& raw);

inline OverdueFigures ComputeOverdueFigures(const DrawHistory& history) {
  return NormalizeOverdueRatings(RawOverdueRatings(history));
}

}  // namespace varnel
