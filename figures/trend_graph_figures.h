#pragma once

#include <string>
#include <vector>

#include "history/draw_history.h"

namespace varnel {

struct TrendPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const TrendPoint&, const TrendPoint&) = default;
};

// At most this many draws are graphed, one pixel each.
inline constexpr int kTrendSpan = 600;

// The heights the line may be drawn at. With a long history a number can be drawn, or missed,
// often enough for its trend to leave the window; the line then runs along the edge of this
// band and comes back when the trend does. With its 4-pixel pen (y - 2 .. y + 1) the line stays
// below the two date lines (their text ends at y 34) and inside the chart area that a change of
// number repaints (up to y 393), so no part of an old line survives the repaint.
inline constexpr int kTrendTop = 37;
inline constexpr int kTrendBottom = 392;

// What the Trend Graph shows: the running trend of one number over the draws from the chosen
// start draw, rising 6.8 pixels when the number is drawn and sinking 1 pixel when it is not, so
// that a number drawn 5 times in 39 keeps the line level.
struct TrendGraphFigures {
  int n = 0;             // draws from the start draw to the end of the history
  int lastDraw = 0;      // E, the last draw of the span
  std::string spanText;  // "527  Draws", "1 Draw", "600  Draws"
  // From (7, 220), one more per draw, each at trunc(trendY) held inside kTrendTop..kTrendBottom.
  std::vector<TrendPoint> points;
};

TrendGraphFigures ComputeTrendGraphFigures(const DrawHistory& history, int selectedDraw,
                                           int browseLimit, int testedNumber);

}  // namespace varnel
