/*
 * Plots when one number was drawn and lays a regression line for each of five periods over it.
 * Paint takes all its figures from one computation for the shared tested number, then draws from
 * back to front: filled frame, draw marks, captions, and last the statistics and lines. Moving the
 * fill later would erase what was drawn before it.
 */
#include "analysis/regression_analyzer_window.h"

#include "figures/text_format.h"

namespace varnel {
namespace {

constexpr int kPeriods = 5;

// Each colour serves both a period's text row and its line, which is what ties the two together on
// the chart.
constexpr Color kPeriodColor[kPeriods] = {colors::kBlue, colors::kDarkGreen, colors::kGrey,
                                          colors::kRed, colors::kMagenta};

}  // namespace

RegressionAnalyzerWindow::RegressionAnalyzerWindow(Application& app)
    : ScreenWindow(app, screens::kRegressionAnalyzer, "Regression Analyzer", "menu2") {
  AddNumberButtons("Number DOWN", commands::kExit);
  // Paint shows all five periods at once and does not read this; it only resets the shared state.
  state().timePeriod = 1;
}

void RegressionAnalyzerWindow::Paint(Surface& surface) {
  const int testedNumber = state().testedNumber;
  const RegressionFigures f = ComputeRegressionFigures(history(), testedNumber);

  // The marks of the draws that held the number right after the frame: nothing before the
  // period rows covers them, and a surface may draw them with the frame's rows under them.
  DrawFilledFrame(surface, 1, 1, 637, 439, 3, colors::kRed);
  // hit is indexed from 1 here, while the period rows below are indexed from 0.
  for (int k = 1; k <= DrawHistory::kRecentRows; ++k) {
    if (f.hit[static_cast<std::size_t>(k)])
      DrawLine(surface, RegressionTimeAxisX(k), 365, RegressionTimeAxisX(k), 95, PenStyle::kSolid,
               1, colors::kPurple);
  }
  DrawText(surface, 230, 375, "Frequency and Regression Chart", colors::kDarkRed);
  DrawText(surface, 10, 3, "Tested Draws", colors::kDarkBlue);
  DrawText(surface, 59, 375, "<-260 Draws Back", colors::kDarkBlue);
  DrawText(surface, 518, 375, "Present->", colors::kDarkBlue);
  DrawText(surface, 500, 3, "Tested Number:", colors::kDarkBlue);
  // These ticks share their x with the marks but start at y 368, below the marks' lower end at
  // 365.
  for (int k = 1; k <= DrawHistory::kRecentRows; ++k)
    DrawLine(surface, RegressionTimeAxisX(k), 368, RegressionTimeAxisX(k), 371, PenStyle::kSolid, 1,
             colors::kDarkBlue);
  DrawText(surface, 610, 3, RightAligned(testedNumber, 2), colors::kYellow);

  for (int p = 1; p <= kPeriods; ++p) {
    const RegressionRow& row = f.rows[static_cast<std::size_t>(p - 1)];
    const Color color = kPeriodColor[p - 1];
    // Rows lie at y 18, 33, 48, 63 and 78, above the marks' upper end at 95.
    const int y = 15 * p + 3;
    DrawText(surface, 10, y, PeriodTitle(p), color);
    DrawText(surface, 280, y, "Cor=", color);
    DrawText(surface, 310, y, row.correlationText, color);
    DrawText(surface, 370, y, row.percentText, color);
    DrawText(surface, 130, y, "Reg.Factor=", color);
    DrawText(surface, 205, y, row.factorText, color);
    DrawText(surface, 470, y, "Freq=", color);
    DrawText(surface, 510, y, row.frequencyText, color);
    DrawText(surface, 570, y, "{12.82%}", color);
    // Where lines cross, the one of the later period lies on top.
    DrawLine(surface, row.lineX1, row.lineY1, row.lineX2, row.lineY2, PenStyle::kSolid, 3, color);
  }
}

}  // namespace varnel
