#pragma once

#include <optional>
#include <string>
#include <vector>

#include "figures/screen_figures.h"
#include "history/draw_history.h"

namespace varnel {

// How a chart's p-value was had: from the chi-squared distribution, or as the share of simulated
// fair charts at least as far from the expectation as the observed one.
enum class ChanceMethod { kNone, kChi2, kSimulated };

// One row of a chart beside what a fair game gives it: five different numbers drawn uniformly
// from 39 at every drawing, independently of every other drawing.
struct ChanceRow {
  std::string label;    // the row's key as the screen's CSV writes it: "7", "99+"
  double observed = 0;  // the count (or, on the 'OVERDUE' chart, the drawings absent)
  double expected = 0;
  double low = 0;   // the fair game's 2.5 % quantile
  double high = 0;  // and its 97.5 % quantile
  double pValue = 1;
  double pHolm = 1;  // Holm's adjustment over the rows of the chart's family
  bool outsideBand = false;
};

// The whole chart beside the fair game.
struct ChanceChart {
  std::string screen;  // the screen's name, "frequency-analyzer"
  std::vector<ChanceRow> rows;
  std::optional<double> statistic;  // empty where there is nothing to compare
  int df = 0;
  std::optional<double> pValue;
  ChanceMethod method = ChanceMethod::kNone;
  int outsideBand = 0;         // rows outside their 95 % band
  double expectedOutside = 0;  // how many a fair game puts there, exactly
  std::string sentence;        // the chart in one plain sentence
};

// Whether `screen` has figures to set beside the fair game.
bool HasChanceFigures(const FiguresScreen& screen);

// The chart `screen` shows for `request` beside the fair game; `screen` must have chance
// figures and `request` be within its ranges. Simulated p-values are seeded, so the same chart
// always gets the same figures, and they are kept per chart state.
ChanceChart ComputeChanceChart(const FiguresScreen& screen, const DrawHistory& history,
                               const FiguresRequest& request);

}  // namespace varnel
