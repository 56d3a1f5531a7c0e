#pragma once

#include <vector>

#include "history/draw_history.h"

namespace varnel {

// Where the picture puts the marks: RecentDraws row k (1 = oldest, 260 = newest) is the column
// x = 2k + 57.
constexpr int PatternsColumnX(int row) {
  return 2 * row + 57;
}

struct PatternMark {
  int x = 0;       // column of the draw
  int number = 0;  // row of the number, 1..39
  bool indicated = false;
  friend bool operator==(const PatternMark&, const PatternMark&) = default;
};

// One mark per number of each of the last 260 draws, oldest draw first and in slot order within
// a draw (the order they are drawn in); the marks of `indicatedNumber` are flagged.
std::vector<PatternMark> PatternMarks(const DrawHistory& history, int indicatedNumber);

// The same marks, in the same order, each handed to `visit` as it is found (the update draws
// them so, without a list).
template <typename Visit>
void ForEachPatternMark(const DrawHistory& history, int indicatedNumber, Visit&& visit) {
  for (int k = 1; k <= DrawHistory::kRecentRows; ++k) {
    const Draw& draw = history.Recent(k);
    for (int slot = 1; slot <= kNumbersPerDraw; ++slot) {
      const int v = draw[slot];
      // An empty slot leaves its column blank.
      if (v > 0)
        visit(PatternMark{PatternsColumnX(k), v, v == indicatedNumber});
    }
  }
}

}  // namespace varnel
