#pragma once

#include "figures/pattern_marks.h"
#include "shell/main_window.h"

namespace varnel {

// Number v has its marks from y = 8v + 28 down to, not including, 8v + 34.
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

// The last 260 draws as rows of marks, one row per number, with the indicated number (the shared
// tested number) in yellow. A click on a row indicates that row's number at once.
class PatternsWindow : public ScreenWindow {
 public:
  explicit PatternsWindow(Application& app);

  // The frame, time scale and texts; then the update.
  void Paint(Surface& surface) override;
  void LeftButtonDown(int x, int y) override;
  // Up and Down indicate the number of the row above or below by a click on that row.
  bool KeyDown(Key key) override;
  bool InternalCommand(int id) override;

 private:
  // Applies a pending click, then writes the indicated number and redraws every mark.
  void Update(Surface& surface);
  void UpdateNow();
};

}  // namespace varnel
