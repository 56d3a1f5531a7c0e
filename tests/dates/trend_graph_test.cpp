#include "dates/trend_graph_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "history/draw_calendar.h"
#include "shell/command_ids.h"
#include "support/screen_fixture.h"

namespace varnel {
namespace {

using namespace commands;
using testing_support::FixtureHistory;
using testing_support::IndexOf;
using testing_support::OpenScreen;
using testing_support::OpsEndingWith;

std::string TrendLine(const TrendPoint& a, const TrendPoint& b) {
  return "line " + std::to_string(a.x) + " " + std::to_string(a.y) + " " + std::to_string(b.x) +
         " " + std::to_string(b.y) + " solid 4 #FF0000";
}

// A grown history lets a trend run far beyond the chart: the line then runs along the edge of
// the band it may use (below the dates, above the buttons) and comes back with the trend itself.
TEST(TrendGraph, AGrownHistoryKeepsTheLineInsideTheChart) {
  const Draw with1{{1, 2, 3, 4, 5}};
  const Draw without1{{6, 7, 8, 9, 10}};
  // One draw without 1, 99 with it (the trend climbs 673.2 pixels), then 500 without (it sinks
  // 500 pixels).
  std::vector<Draw> last(99, with1);
  last.insert(last.end(), 500, without1);
  const DrawHistory h = FixtureHistory({without1}, last, 600);
  struct Case {
    int testedNumber;
    int lowestY;   // the smallest height drawn
    int highestY;  // the largest
    int lastY;
  };
  const Case cases[] = {
      {1, kTrendTop, 221, 47},                // 220 + 1 - 673.2 + 500: back inside at the end
      {39, 221, kTrendBottom, kTrendBottom},  // 600 draws without 39: 820, held at the bottom
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.testedNumber);
    const TrendGraphFigures f = ComputeTrendGraphFigures(h, 0, h.drawCount(), c.testedNumber);
    ASSERT_EQ(f.points.size(), 601u);
    int lowest = 1000;
    int highest = 0;
    for (std::size_t k = 1; k < f.points.size(); ++k) {
      lowest = std::min(lowest, f.points[k].y);
      highest = std::max(highest, f.points[k].y);
    }
    EXPECT_EQ(lowest, c.lowestY);
    EXPECT_EQ(highest, c.highestY);
    EXPECT_EQ(f.points.back().y, c.lastY);
  }
  // The 4-pixel pen covers y - 2 .. y + 1: inside the chart area a number change repaints
  // (3, 3)-(637, 394), and below the date lines, whose text ends at y 34.
  EXPECT_GE(kTrendTop - 2, 35);
  EXPECT_LE(kTrendBottom + 1, kChartArea.bottom - 1);

  OpenScreen screen(kArchivesAndTrendAnalyses, FixtureHistory({without1}, last, 600));
  screen.Press(kOpenView);
  for (const std::string& op : OpsEndingWith(screen.Paint(), "solid 4 #FF0000")) {
    int x1, y1, x2, y2;
    ASSERT_EQ(std::sscanf(op.c_str(), "line %d %d %d %d", &x1, &y1, &x2, &y2), 4) << op;
    EXPECT_TRUE(y1 >= kTrendTop && y1 <= kTrendBottom && y2 >= kTrendTop && y2 <= kTrendBottom)
        << op;
  }
}

TEST(TrendGraph, PaintFromTheFirstDraw) {
  OpenScreen screen(kArchivesAndTrendAnalyses);
  screen.Press(kOpenView);
  ASSERT_EQ(screen.state().screenState, 12);
  EXPECT_EQ(screen.screen().title(), "Trend Graph");
  EXPECT_EQ(screen.screen().menu().name, "menu_2");
  const std::vector<std::string>& ops = screen.Paint();
  ASSERT_FALSE(ops.empty());
  EXPECT_EQ(ops[0], "filled 1 1 637 439 3 #FF0000");
  for (const char* op :
       {"text 10 5 #7F007F \"527  Draws\"", "text 140 5 #7F007F \"Friday January 17, 1992\"",
        "text 140 20 #7F007F \"Tuesday  February 25, 1997\"", "text 610 5 #0000FF \" 1\"",
        "line 10 220 610 220 solid 1 #0000FF", "text 624 212 #0000FF \"0\"",
        "text 610 50 #0000FF \"+ 9\"", "text 616 374 #0000FF \"- 9\"",
        "line 8 58 610 58 dotted 1 #FFFF00"})
    EXPECT_NE(IndexOf(ops, op), -1) << op;
  // The line comes last, one step per draw.
  const std::vector<std::string> line = OpsEndingWith(ops, "solid 4 #FF0000");
  ASSERT_EQ(line.size(), 527u);
  EXPECT_EQ(line.front(), TrendLine({7, 220}, {8, 221}));
  EXPECT_EQ(line[2], TrendLine({9, 222}, {10, 215}));
  EXPECT_TRUE(line.back().starts_with("line 533 ")) << line.back();
  EXPECT_EQ(ops.back(), line.back());
  EXPECT_EQ(OpsEndingWith(ops, "dotted 1 #FFFF00").size(), 18u);
}

TEST(TrendGraph, FlowThroughTheSelector) {
  OpenScreen screen(kArchivesAndTrendAnalyses);
  screen.Press(kEightDrawsAhead);  // 8 draws ahead: index 8
  screen.Press(kOpenView);
  EXPECT_NE(IndexOf(screen.Paint(), "text 140 5 #7F007F \"" + DateText(8) + "\""), -1);
  // The tested number changes repaint the chart area; the dates stay.
  for (int id : {kNumberDown, kNumberUp, kNumberUp, kNumberToTest1 + (25 - 1)}) {
    screen.host().invalidated.clear();
    screen.Press(id);
    EXPECT_EQ(screen.host().invalidated, (std::vector<Rect>{{3, 3, 637, 394}})) << id;
  }
  const std::vector<std::string>& ops = screen.Paint();
  EXPECT_NE(IndexOf(ops, "text 610 5 #0000FF \"25\""), -1);
  EXPECT_NE(IndexOf(ops, "text 10 5 #7F007F \"519  Draws\""), -1);

  screen.Press(kExitView);
  EXPECT_EQ(screen.state().screenState, 8);
  EXPECT_EQ(screen.state().selectedDraw, 8);
  for (int id : {kGraphSelectDateHelp, kGoBack100, kGoBack200, kGoBack500, kGoBack1000,
                 kGoForward100, kGoForward200, kGoForward500, kGoForward1000})
    EXPECT_TRUE(screen.host().IsEnabled(id)) << id;
  const std::vector<std::string>& selector = screen.Paint();
  const std::vector<std::string> dateLine =
      testing_support::OpsStartingWith(selector, "text 320 96 #FFFF00 ");
  ASSERT_EQ(dateLine.size(), 1u);
  EXPECT_NE(dateLine[0].find(" " + DateText(8) + " "), std::string::npos);
  // And navigation works again.
  screen.Press(kOneDrawAhead);
  EXPECT_EQ(screen.state().selectedDraw, 9);
}

// Whatever the figures say, the picture shows: the span's text, the dates of its first and last
// draws, and one stroke between each two of its points.
TEST(TrendGraph, PaintsItsFigures) {
  const DrawHistory history = testing_support::MarkedHistory();
  struct Case {
    int selectedDraw;
    int tested;
  };
  for (const Case& c : {Case{0, 1}, Case{250, 35}, Case{259, 35}, Case{244, 11}}) {
    SCOPED_TRACE(std::to_string(c.tested) + " from " + std::to_string(c.selectedDraw));
    OpenScreen screen(kArchivesAndTrendAnalyses, history);
    screen.state().selectedDraw = c.selectedDraw;
    screen.state().testedNumber = c.tested;
    screen.Press(kOpenView);
    const std::vector<std::string>& ops = screen.Paint();
    const TrendGraphFigures f =
        ComputeTrendGraphFigures(history, c.selectedDraw, screen.state().browseLimit, c.tested);
    EXPECT_NE(IndexOf(ops, "text 10 5 #7F007F \"" + f.spanText + "\""), -1);
    EXPECT_NE(IndexOf(ops, "text 140 20 #7F007F \"" + WideDateText(f.lastDraw) + "\""), -1);
    std::vector<std::string> line;
    for (std::size_t k = 1; k < f.points.size(); ++k)
      line.push_back(TrendLine(f.points[k - 1], f.points[k]));
    EXPECT_EQ(OpsEndingWith(ops, "solid 4 #FF0000"), line);
  }
}

}  // namespace
}  // namespace varnel
