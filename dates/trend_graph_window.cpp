/*
 * Paints the trend of one tested number as a thick red line over a dotted grid, with its dates and
 * span above. Each paint computes the figures afresh from the history and the shared selections,
 * so the window keeps no figures of its own. The frame and grid go down first and the line last,
 * which leaves the trend on top.
 */
#include "dates/trend_graph_window.h"

#include "figures/text_format.h"
#include "history/draw_calendar.h"

namespace varnel {

TrendGraphWindow::TrendGraphWindow(Application& app)
    : ScreenWindow(app, screens::kTrendGraph, "Trend Graph", "menu_2") {
  AddNumberButtons("Number DN", commands::kExitView);
}

void TrendGraphWindow::Paint(Surface& surface) {
  const SharedState& s = state();
  const TrendGraphFigures f =
      ComputeTrendGraphFigures(history(), s.selectedDraw, s.browseLimit, s.testedNumber);

  DrawFilledFrame(surface, 1, 1, 637, 439, 3, colors::kRed);
  DrawText(surface, 500, 5, "Tested Number:", colors::kDarkBlue);
  DrawText(surface, 94, 5, "From:", colors::kDarkBlue);
  DrawText(surface, 111, 20, "To:", colors::kDarkBlue);
  DrawText(surface, 10, 5, f.spanText, colors::kPurple);
  DrawText(surface, 140, 5, DateText(s.selectedDraw), colors::kPurple);
  DrawText(surface, 140, 20, WideDateText(f.lastDraw), colors::kPurple);
  DrawText(surface, 610, 5, RightAligned(s.testedNumber, 2), colors::kBlue);

  // Zero lies at y 220 and a step is 18 pixels, so +9 falls at y 58 and -9 at y 382.
  DrawLine(surface, 10, 220, 610, 220, PenStyle::kSolid, 1, colors::kBlue);
  DrawText(surface, 624, 212, "0", colors::kBlue);
  for (int i = 1; i <= 9; ++i) {
    DrawLine(surface, 8, 220 + 18 * i, 610, 220 + 18 * i, PenStyle::kDotted, 1, colors::kYellow);
    DrawLine(surface, 8, 220 - 18 * i, 610, 220 - 18 * i, PenStyle::kDotted, 1, colors::kYellow);
    // Our "+" is 6 pixels wider than our "-", so "+ 9" starts 6 pixels left of "- 9": the digits
    // of both stand in one column, and the labels end at x 633, clear of the red frame.
    DrawText(surface, 610, 212 - 18 * i, "+" + RightAligned(i, 2), colors::kBlue);
    DrawText(surface, 616, 212 + 18 * i, "-" + RightAligned(i, 2), colors::kBlue);
  }

  // Starting at 1 pairs each point with the one before it; an empty list or a single point draws
  // nothing.
  for (std::size_t k = 1; k < f.points.size(); ++k) {
    const TrendPoint& from = f.points[k - 1];
    const TrendPoint& to = f.points[k];
    DrawLine(surface, from.x, from.y, to.x, to.y, PenStyle::kSolid, 4, colors::kRed);
  }
}

}  // namespace varnel
