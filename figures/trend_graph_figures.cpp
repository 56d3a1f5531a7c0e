#include "figures/trend_graph_figures.h"

#include <algorithm>

namespace varnel {

TrendGraphFigures ComputeTrendGraphFigures(const DrawHistory& history, int selectedDraw,
                                           int browseLimit, int testedNumber) {
  TrendGraphFigures f;
  f.n = browseLimit - selectedDraw;
  f.lastDraw = f.n <= kTrendSpan ? browseLimit - 1 : selectedDraw + kTrendSpan - 1;
  if (f.n > kTrendSpan) {
    f.spanText = "600  Draws";
  } else if (f.n == 1) {
    f.spanText = "1 Draw";
  } else {
    f.spanText = std::to_string(f.n) + "  Draws";
  }

  // Never past the stored draws, whatever the limit says.
  const int last = std::min(f.lastDraw, history.drawCount() - 1);
  // Sized first and written in place: with a push_back in the loop the running height would go
  // through memory at every draw.
  f.points.resize(static_cast<std::size_t>(std::max(last - selectedDraw + 1, 0)) + 1);
  TrendPoint* point = f.points.data();
  *point++ = {7, 220};
  // The height accumulates in floating point and is truncated only for drawing.
  double trendY = 220.0;
  int x = 7;
  // Looked up rather than chosen by a branch, which would guess wrong at every hit.
  static constexpr double kStep[2] = {1.0, -6.8};  // a miss, a hit
  for (int i = selectedDraw; i <= last; ++i) {
    ++x;
    trendY += kStep[history.Archive(i).Contains(testedNumber) ? 1 : 0];
    *point++ = {x, std::clamp(static_cast<int>(trendY), kTrendTop, kTrendBottom)};
  }
  return f;
}

}  // namespace varnel
