#include "figures/regression_figures.h"

#include <cmath>

#include "figures/text_format.h"

namespace varnel {
namespace {

constexpr int kPeriods = 5;

}  // namespace

RegressionRow FitRegressionRow(const RegressionHits& hit, int p) {
  const int first = PeriodStart(p);
  const int n = PeriodLength(p);
  RegressionRow row;

  // The sums of the fit as the plain loops over i = 1..n would add them, term by term in that
  // order, to the last bit; but what is exact in doubles is counted. The x's and the hits are
  // whole numbers, so their sums are; x - xMean is a whole or a half, so the sum of its squares
  // (multiples of a quarter, far below 2^53) is exactly n(n^2 - 1)/12. Only the sums with
  // y - yMean, rounded at every term, are left to the loop, which needs no conversions: y - yMean
  // is one of two values.
  int hits = 0;
  for (int i = 0; i < n; ++i)
    hits += hit[static_cast<std::size_t>(first + i)] ? 1 : 0;
  const double sumX = static_cast<double>(n * (n + 1) / 2);
  const double sumY = hits;
  const double xMean = sumX / n;
  const double yMean = sumY / n;
  const double dyHit = 1 - yMean;
  const double dyMiss = 0 - yMean;
  const double sxx = static_cast<double>(n * (n * n - 1)) / 12;
  double sxy = 0;
  double syy = 0;
  double x = 1;
  for (int i = 0; i < n; ++i, x += 1) {
    const double dx = x - xMean;
    const double dy = hit[static_cast<std::size_t>(first + i)] ? dyHit : dyMiss;
    sxy += dx * dy;
    syy += dy * dy;
  }
  const double b = sxy / sxx;
  const double a = yMean - b * xMean;
  const double c = sxy / n;
  const double sx = std::sqrt(sxx / n);
  const double sy = std::sqrt(syy / n);
  if (sx != 0 && sy != 0)
    row.correlation = c / sx / sy;
  const double fitEnd = a + b * n;
  const double factor = (fitEnd - a) / n;

  row.yMean = yMean;
  row.slope = b;
  row.intercept = a;
  row.fitEnd = fitEnd;
  row.factor = factor;

  row.factorText =
      FitTo(std::fabs(factor) >= 10 ? " ---.--" : PadLeft(FixedPoint(factor * 1000, 2), 7), 7);
  if (row.correlation) {
    const double r = *row.correlation;
    row.correlationText = FitTo(PadLeft(FixedPoint(r, 4), 8), 8);
    row.percentText = FitTo("{" + PadLeft(FixedPoint(r * r * 100, 3), 6) + "%}", 9);
  } else {
    row.correlationText = FitTo(PadLeft("--.---", 8), 8);
    row.percentText = FitTo("{--.---%}", 9);
  }
  row.frequencyText = FitTo(PadLeft(FixedPoint(yMean * 100, 2), 5) + "%", 6);

  // 270 pixels stand for a fitted value of 1; the lines are stacked at fixed heights and show
  // the slope only.
  const int yA = static_cast<int>(a * 270);
  const int yE = static_cast<int>(fitEnd * 270);
  const int base = 365 - 34 * (p + 1);
  row.lineX1 = RegressionTimeAxisX(first);
  row.lineY1 = base + (yE - yA);
  row.lineX2 = RegressionTimeAxisX(DrawHistory::kRecentRows);
  row.lineY2 = base;
  return row;
}

RegressionFigures ComputeRegressionFigures(const DrawHistory& history, int testedNumber) {
  RegressionFigures f;
  for (int k = 1; k <= DrawHistory::kRecentRows; ++k) {
    const bool hit = history.Recent(k).Contains(testedNumber);
    f.hit[static_cast<std::size_t>(k)] = hit;
    f.hitCount += hit ? 1 : 0;
  }
  for (int p = 1; p <= kPeriods; ++p)
    f.rows[static_cast<std::size_t>(p - 1)] = FitRegressionRow(f.hit, p);
  return f;
}

}  // namespace varnel
