/*
 * Gathers into one list, in the same order, the marks ForEachPatternMark hands over one by one;
 * empty slots add none.
 */
#include "figures/pattern_marks.h"

namespace varnel {

std::vector<PatternMark> PatternMarks(const DrawHistory& history, int indicatedNumber) {
  std::vector<PatternMark> marks;
  marks.reserve(DrawHistory::kRecentRows * kNumbersPerDraw);
  ForEachPatternMark(history, indicatedNumber,
                     [&marks](const PatternMark& mark) { marks.push_back(mark); });
  return marks;
}

}  // namespace varnel
