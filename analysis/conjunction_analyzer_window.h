#pragma once

#include "figures/conjunction_figures.h"
#include "shell/main_window.h"

namespace varnel {

// A left click at (x, y) selects a number only inside x 47..631, y 31..392.
constexpr bool IsConjunctionClick(int x, int y) {
  return x >= 47 && x <= 631 && y >= 31 && y <= 392;
}

// The number whose 15-pixel column holds x (47..61 is 1, 617..631 is 39), or 0 for a stored
// coordinate of 635 or more, which selects nothing.
int ConjunctionNumberAt(int conjunctionClickX);

// Which numbers were drawn together with the tested number, which a click on a number's column
// chooses.
class ConjunctionAnalyzerWindow : public ScreenWindow {
 public:
  explicit ConjunctionAnalyzerWindow(Application& app);

  // Takes the tested number from the last accepted click, if any, then draws.
  void Paint(Surface& surface) override;
  void LeftButtonDown(int x, int y) override;
  // Left and Right choose the neighbouring number by a click on its column, which later paints
  // keep as they keep any click.
  bool KeyDown(Key key) override;

 private:
  // The x of the last accepted click, or 1000 when there is none.
  int conjunctionClickX_ = 1000;
};

}  // namespace varnel
