#pragma once

#include <cstdint>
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

// The heights of the value scale's marks at one chart scale, kept between paints. A mark's
// height is the running sum of the scale, truncated, so finding them takes one addition after
// another for every value up the chart: 3,500 of them at the floor of 0.1 pixels a drawing,
// which any history with a range of 3,310 drawings or more shares. Kept, only the rows' first
// values and the labelled ones are looked at.
class ChartScaleRows {
 public:
  // The marks of a chart at `scale` pixels a drawing whose base line stands for minCount, every
  // multiple of labelStep labelled (see FrequencyChartFigures::marks).
  void Marks(double scale, int minCount, int labelStep, std::vector<ChartScaleMark>& marks);

 private:
  double scale_ = 0.0;  // none yet
  // heights_[i]: the height of the value i + 1 above minCount, for every value the sum reaches
  // before a height would stand at 350 pixels.
  std::vector<std::uint16_t> heights_;
  // The i that begin a row below 335 pixels, upwards.
  std::vector<std::uint16_t> rowStarts_;
};

// The figures for the archive rows 0..lastDraw (clamped to the stored draws).
FrequencyChartFigures ComputeFrequencyChartFigures(const DrawHistory& history, int lastDraw);
// The same with what the screen keeps between paints: the counts are looked up in the running
// counts, not counted again from the first draw, and the scale's rows are found again only when
// the scale changes.
FrequencyChartFigures ComputeFrequencyChartFigures(RunningCounts& counts, ChartScaleRows& rows,
                                                   const DrawHistory& history, int lastDraw);

// The top of the bar of a number counted `count` times, drawn up from y 355; a number at the
// minimum gets the one-pixel stub 355..356.
int FrequencyChartBarTop(int count, const FrequencyChartFigures& figures);

}  // namespace varnel
