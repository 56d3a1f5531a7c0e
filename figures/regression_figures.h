#pragma once

#include <array>
#include <optional>
#include <string>

#include "history/draw_history.h"

namespace varnel {

// Drawing k of RecentDraws stands at this x on the time axis (60 for the oldest, 578 newest).
constexpr int RegressionTimeAxisX(int row) {
  return 2 * row + 58;
}

// The least-squares fit of one period's drawing record of the tested number (1 = drawn, 0 = not,
// against the position 1..n of the drawing in the period), with its row of texts and its line.
struct RegressionRow {
  double yMean = 0;                   // share of the period's drawings that held the number
  double slope = 0;                   // b
  double intercept = 0;               // a, the fitted value one step before the oldest drawing
  double fitEnd = 0;                  // the fitted value at the newest drawing
  double factor = 0;                  // (fitEnd - a) / n
  std::optional<double> correlation;  // none when the number was drawn in none or all drawings

  // The row's fields, each exactly as long as its place on the screen.
  std::string factorText;       // 7 characters
  std::string correlationText;  // 8
  std::string percentText;      // 9
  std::string frequencyText;    // 6

  // The regression line, from the period's oldest drawing to the newest.
  int lineX1 = 0;
  int lineY1 = 0;
  int lineX2 = 0;
  int lineY2 = 0;
};

// hit[k]: RecentDraws row k (1..260) holds the tested number (index 0 unused).
using RegressionHits = std::array<bool, DrawHistory::kRecentRows + 1>;

// The fit of period p (1..5) of the record `hit`: the rows PeriodStart(p)..260.
RegressionRow FitRegressionRow(const RegressionHits& hit, int p);

struct RegressionFigures {
  RegressionHits hit{};
  int hitCount = 0;
  // rows[p - 1] for the periods p = 1..5.
  std::array<RegressionRow, 5> rows;
};

RegressionFigures ComputeRegressionFigures(const DrawHistory& history, int testedNumber);

}  // namespace varnel
