#pragma once

#include <vector>

#include "history/draw_history.h"
#include "shell/main_window.h"

namespace varnel {

// Where the picture puts things: RecentDraws row k (1 = oldest, 260 = newest) is the column
// x = 2k + 57; number v has its marks from y = 8v + 28 down to, not including, 8v + 34.
constexpr int PatternsColumnX(int row) {
  return 2 * row + 57;
}
constexpr int PatternsMarkTop(int number) {
  return 8 * number + 28;
}

// Heights 34..345 are the rows' bands (number n owns 8n+26 .. 8n+33, around its marks).
inline constexpr int kPatternsFirstClickY = 34;
inline constexpr int kPatternsLastClickY = 345;

// The number whose band holds height y; 0 above the first band or below the last.
constexpr int PatternsNumberAt(int y) {
  if (y < kPatternsFirstClickY || y > kPatternsLastClickY)
    return 0;
  return (y - kPatternsFirstClickY) / 8 + 1;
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

// The last 260 draws as rows of marks, one row per number, with the indicated number (the shared
// tested number) in yellow. A click on a row indicates that row's number at once.
class PatternsWindow : public ScreenWindow {
 public:
  explicit PatternsWindow(Application& app);

  // The frame, time scale and texts; then the update.
  void Paint(Surface& surface) override;
  void LeftButtonDown(int x, int y) override;
  bool InternalCommand(int id) override;

 private:
  // Applies a pending click, then writes the indicated number and redraws every mark.
  void Update(Surface& surface);
  void UpdateNow();
};

}  // namespace varnel
