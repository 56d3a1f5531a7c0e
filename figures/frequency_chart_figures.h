#pragma once

#include <vector>

#include "figures/count_axis.h"
#include "figures/running_counts.h"
#include "history/draw_history.h"

namespace varnel {

// One mark of the value scale: `value` stands `height` pixels above the base line y 355; a
// labelled mark has its value written beside a long tick, the others get a short tick.
struct ChartScaleMark {
  int value = 0;
  int height = 0;
  bool labelled = false;
  friend bool operator==(const ChartScaleMark&, const ChartScaleMark&) = default;
};

// What the Frequency Chart shows: how often each number was drawn from the first draw up to and
// including the chosen one, on a scale that puts the least drawn number on the base line and the
// most drawn one 331 pixels above it.
struct FrequencyChartFigures {
  NumberDrawCounts count{};
  int maxCount = 1;
  int minCount = 0;
  double chartScale = 331.0;  // pixels per drawing
  int labelStep = 1;          // values that are multiples of it are labelled
  // The marks from the value above minCount up, as long as they stand below 335 pixels: one per
  // value, except that where values share a pixel row an unlabelled one is left out after the
  // first mark of its row, whose tick it would only draw again.
  std::vector<ChartScaleMark> marks;
};

// The figures for the archive rows 0..lastDraw (clamped to the stored draws).
FrequencyChartFigures ComputeFrequencyChartFigures(const DrawHistory& history, int lastDraw);
// The same with the running counts the screen keeps between paints: the counts are looked up in
// them, not counted again from the first draw.
FrequencyChartFigures ComputeFrequencyChartFigures(RunningCounts& counts,
                                                   const DrawHistory& history, int lastDraw);

// The top of the bar of a number counted `count` times, drawn up from y 355; a number at the
// minimum gets the one-pixel stub 355..356.
int FrequencyChartBarTop(int count, const FrequencyChartFigures& figures);

}  // namespace varnel
