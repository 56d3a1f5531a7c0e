#pragma once

#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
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
  // Whether the row is one of the family the whole chart's statistic and Holm's adjustment
  // cover: on the Conjunction Analyzer the tested number's own row is not (its count is of
  // another kind), and its pHolm is its pValue.
  bool inFamily = true;
};

// The whole chart beside the fair game.
struct ChanceChart {
  std::string screen;  // the screen's name, "frequency-analyzer"
  std::vector<ChanceRow> rows;
  std::optional<double> statistic;  // empty where there is nothing to compare
  int df = 0;  // the statistic's degrees of freedom: 38, 37 on the Conjunction Analyzer; 0 for none
  std::optional<double> pValue;
  ChanceMethod method = ChanceMethod::kNone;
  int outsideBand = 0;         // rows outside their 95 % band
  double expectedOutside = 0;  // how many a fair game puts there, exactly
  int simulations = 0;         // the simulated fair charts behind a simulated p-value
  std::string sentence;        // the chart in one plain sentence
};

// What the name of ChanceMethod is in the companion's CSV: "chi2", "simulated"; empty for none.
std::string_view ChanceMethodName(ChanceMethod method);

// Whether `screen` has figures to set beside the fair game.
bool HasChanceFigures(const FiguresScreen& screen);

// The chart `screen` shows for `request` beside the fair game; `request` must be within the
// screen's ranges. A screen without chance figures gets no rows, no statistic and a sentence
// that says so. Simulated p-values are seeded by the chart's size, so the same chart always gets
// the same figures, and each size is simulated once and kept (chance_simulation.h).
ChanceChart ComputeChanceChart(const FiguresScreen& screen, const DrawHistory& history,
                               const FiguresRequest& request);

// The same chart, kept: the charts worked out last are kept by screen, selections, the history's
// revision and the simulations kept, so that one asked for again costs a look-up. Safe to call
// from any thread.
std::shared_ptr<const ChanceChart> KeptChanceChart(const FiguresScreen& screen,
                                                   const DrawHistory& history,
                                                   const FiguresRequest& request);

// The chart as far as it can be had now, without waiting for a simulation of the fair game:
// `complete` where none is needed or every one needed is kept (then `chart` is the chart
// ComputeChanceChart gives); else `chart` holds only what needs no simulation: the rows where
// they need none (none on the Skipping Habit chart), the statistic, but no p-value and no
// sentence. KeptChanceChart on another thread makes the rest.
struct ChanceChartSoFar {
  std::shared_ptr<const ChanceChart> chart;
  bool complete = false;
};
ChanceChartSoFar ChanceChartWithoutWaiting(const FiguresScreen& screen, const DrawHistory& history,
                                           const FiguresRequest& request);

// Simulates the fair games the screens' periods need for `history`'s size and keeps them, so
// that later charts of those sizes need not wait; takes seconds: for a worker thread. Returns
// early, after the chart it is working on, once `stop` is asked to.
void WarmChanceCharts(const DrawHistory& history, const std::stop_token& stop = {});

// The screen's CSV (FiguresCsv) with the fair game's figures added to each row:
// expected,low,high,p_value,p_holm, and on the 'OVERDUE' chart absent before them.
std::string ChanceFiguresCsv(const FiguresScreen& screen, const DrawHistory& history,
                             const FiguresRequest& request);

// The whole chart as a header and one CSV row:
// screen,statistic,df,p_value,method,outside_band,expected_outside.
std::string ChanceSummaryCsv(const ChanceChart& chart);

// A figure as the chance CSVs write it: 12 significant digits, enough for a spreadsheet or a
// test to compute again what it was computed from.
std::string ChanceNumberText(double value);

// How many different sets of five the game has: 575,757.
long long FairSetCount();
// What the Random Numbers Generator's panel says of a set's chance: every set of five has the
// same chance, 1 in 575,757, whatever the charts say.
std::string FairSetSentence();

}  // namespace varnel
