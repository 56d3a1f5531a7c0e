#pragma once

#include "figures/count_axis.h"
#include "shell/surface.h"

namespace varnel {

// The bar of `number` stands at this x, over its label.
constexpr int NumberBarX(int number) {
  return 15 * number + 39;
}

// The label of `number` under its bar: right-aligned in two characters, the first at
// (15n + 35, 363) and the second below it at (15n + 35, 376).
void DrawNumberLabel(Surface& surface, int number, Color color);

// What every bar chart draws first: the red frame around the light grey chart, the number axis
// along y 357 and under it the labels of 1..39 in `labelColor`, the label of `highlighted` (if
// any) in yellow.
void DrawBarChartFrame(Surface& surface, Color labelColor, int highlighted = 0);
// Its two parts: the frame, and the number axis with its labels. Nothing of one covers the
// other, nor the bars and the count axis above the number axis, so a chart may draw those
// between them.
void DrawBarChartArea(Surface& surface);
void DrawNumberAxis(Surface& surface, Color labelColor, int highlighted = 0);
// The count axis along x 40, from the top of the chart down to the number axis.
void DrawCountAxis(Surface& surface);

}  // namespace varnel
