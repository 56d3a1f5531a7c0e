/*
 * Turns a screen's selections into CSV text, or into a phrase that describes them.
 * FindFiguresScreen picks a row of a fixed table by name; that row, a request and the history then
 * go to FiguresCsv, where the name chooses the helper that computes the figures and writes them
 * line by line. Nothing is kept between calls, and the request's values are used without a range
 * check. The CSV and the phrase fill in a missing draw by the same rule, so both speak of the same
 * selection.
 */
#include "figures/screen_figures.h"

#include <array>
#include <cstdio>

#include "figures/conjunction_figures.h"
#include "figures/frequency_chart_figures.h"
#include "figures/frequency_figures.h"
#include "figures/overdue_figures.h"
#include "figures/regression_figures.h"
#include "figures/skip_histogram.h"
#include "figures/text_format.h"
#include "figures/trend_graph_figures.h"
#include "history/draw_calendar.h"

namespace varnel {
namespace {

// The names are also compared as literals in FiguresCsv and FiguresSelectionText, so a renamed row
// must be changed there too, and a new one needs its own branch in FiguresCsv or it would be
// written as a trend graph.
constexpr std::array<FiguresScreen, 7> kScreens = {{
    {"frequency-analyzer", "Frequency Analyzer", 1, 5, false, false},
    {"regression-analyzer", "Regression Analyzer", 0, 0, true, false},
    {"conjunction-analyzer", "Conjunction Analyzer", 1, 5, true, false},
    {"overdue-chart", "'OVERDUE' Chart", 0, 0, false, false},
    {"skipping-habit", "Skipping Habit Table", 1, 6, true, false},
    {"frequency-chart", "Frequency Chart", 0, 0, false, true},
    {"trend-graph", "Trend Graph", 0, 0, true, true},
}};

// The number part of a text the screen writes, without the blanks and brackets that place it:
// "  -0.32" is -0.32, "{ 0.493%}" is 0.493; a missing value ("--.---") is an empty field.
std::string Shown(std::string_view text) {
  std::string kept;
  for (char c : text) {
    if (c != ' ' && c != '{' && c != '}' && c != '%')
      kept += c;
  }
  // Two dashes in a row mark a missing value. A negative number has only one, so "-0.32" passes,
  // while "{--.---%}" and the " ---.--" of a factor too wide for its field come out empty.
  return kept.find("--") != std::string::npos ? std::string() : kept;
}

std::string CountsCsv(std::string_view header, const NumberDrawCounts& count) {
  std::string csv = std::string(header) + "\n";
  for (int n = 1; n <= kHighestNumber; ++n)
    csv += std::to_string(n) + "," + std::to_string(count[static_cast<std::size_t>(n)]) + "\n";
  return csv;
}

std::string Regression(const DrawHistory& history, int number) {
  const RegressionFigures f = ComputeRegressionFigures(history, number);
  std::string csv =
      "period,draws,regression_factor,correlation,correlation_squared_percent,"
      "frequency_percent\n";
  for (int p = 1; p <= 5; ++p) {
    const RegressionRow& row = f.rows[static_cast<std::size_t>(p - 1)];
    // The values are cut from the screen's texts, so they carry its rounding and units: the factor
    // is in thousandths, and a factor of 0.00125 is written as 1.25.
    csv += std::to_string(p) + "," + std::to_string(PeriodLength(p)) + "," + Shown(row.factorText) +
           "," + Shown(row.correlationText) + "," + Shown(row.percentText) + "," +
           Shown(row.frequencyText) + "\n";
  }
  return csv;
}

std::string Conjunction(const DrawHistory& history, int timePeriod, int number) {
  const ConjunctionFigures f = ComputeConjunctionFigures(history, timePeriod, number);
  // The tested number's own row says how often it was drawn; every other how often with it.
  std::string csv = "number,kind,times\n";
  for (int n = 1; n <= kHighestNumber; ++n) {
    csv += std::to_string(n) +
           (n == number ? ",tested," + std::to_string(f.drawnTimes)
                        : ",together," + std::to_string(f.count[static_cast<std::size_t>(n)])) +
           "\n";
  }
  return csv;
}

std::string Overdue(const DrawHistory& history) {
  const OverdueFigures f = ComputeOverdueFigures(history);
  std::string csv = "number,rating,bar_height\n";
  for (int n = 1; n <= kHighestNumber; ++n) {
    const auto i = static_cast<std::size_t>(n);
    // The height was computed from the unrounded rating, so working it out again from these three
    // decimals can land on another multiple of 4.
    csv += std::to_string(n) + "," + FixedPoint(f.overdueRating[i], 3) + "," +
           std::to_string(f.barHeight[i]) + "\n";
  }
  return csv;
}

std::string Skipping(const DrawHistory& history, int timePeriod, int number) {
  const SkipHistogram skips =
      CountSkips(history.ArchiveView(), number, SkipWindowLength(timePeriod, history.drawCount()));
  std::string csv = "skip,count\n";
  for (int g = 0; g < kSkipLengths; ++g) {
    // The last entry gathers every skip of 99 draws or more, hence its label is not a plain
    // number.
    csv += (g == kSkipLengths - 1 ? std::string("99+") : std::to_string(g)) + "," +
           std::to_string(skips[static_cast<std::size_t>(g)]) + "\n";
  }
  return csv;
}

std::string Trend(const DrawHistory& history, int draw, int number) {
  const TrendGraphFigures f = ComputeTrendGraphFigures(history, draw, history.drawCount(), number);
  // The first point is the start of the line, before any draw; each later one is a draw.
  std::string csv = "index,date,drawn,x,y\n";
  for (std::size_t k = 1; k < f.points.size(); ++k) {
    // Point 1 belongs to the starting draw itself: with draw 100, k = 1 gives index 100 and k = 2
    // gives 101.
    const int index = draw + static_cast<int>(k) - 1;
    csv += std::to_string(index) + "," + IsoDateOfDraw(index) + "," +
           (history.Archive(index).Contains(number) ? "1" : "0") + "," +
           std::to_string(f.points[k].x) + "," + std::to_string(f.points[k].y) + "\n";
  }
  return csv;
}

}  // namespace

std::span<const FiguresScreen> FiguresScreens() {
  return kScreens;
}

// The match is exact, case included. The result points into the constant table, so it stays valid
// for the whole run; an unknown name gives null.
const FiguresScreen* FindFiguresScreen(std::string_view name) {
  for (const FiguresScreen& screen : kScreens) {
    if (screen.name == name)
      return &screen;
  }
  return nullptr;
}

std::string FiguresCsv(const FiguresScreen& screen, const DrawHistory& history,
                       const FiguresRequest& request) {
  const std::string_view name = screen.name;
  if (name == "frequency-analyzer")
    return CountsCsv("number,count", ComputeFrequencyFigures(history, request.timePeriod).count);
  if (name == "regression-analyzer")
    return Regression(history, request.testedNumber);
  if (name == "conjunction-analyzer")
    return Conjunction(history, request.timePeriod, request.testedNumber);
  if (name == "overdue-chart")
    return Overdue(history);
  if (name == "skipping-habit")
    return Skipping(history, request.timePeriod, request.testedNumber);
  if (name == "frequency-chart") {
    return CountsCsv("number,count", ComputeFrequencyChartFigures(
                                         history, request.draw.value_or(history.drawCount() - 1))
                                         .count);
  }
  // Whatever name is left ends here, which for the rows of the table is only the trend graph.
  // Without a chosen draw it starts at the first one, whereas the frequency chart above runs to
  // the newest.
  return Trend(history, request.draw.value_or(0), request.testedNumber);
}

std::string FiguresSelectionText(const FiguresScreen& screen, const DrawHistory& history,
                                 const FiguresRequest& request) {
  std::string text;
  auto add = [&text](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
  // A last period of 0 means the screen offers none, so the request's timePeriod, which is 1 by
  // default, must not reach the text.
  if (screen.lastPeriod != 0) {
    // The window lengths of the skip table serve every screen with periods: period 5 gives "the
    // last 15 draws", and kAllDrawsPeriod gives "all" with the history's own count.
    const int draws = SkipWindowLength(request.timePeriod, history.drawCount());
    add((request.timePeriod == kAllDrawsPeriod ? "all " : "the last ") + std::to_string(draws) +
        " draws");
  }
  if (screen.takesNumber)
    add("number " + std::to_string(request.testedNumber));
  if (screen.takesDraw) {
    // These defaults must stay equal to those in FiguresCsv, or the phrase would name another draw
    // than the figures were computed from.
    const int draw =
        request.draw.value_or(screen.name == "frequency-chart" ? history.drawCount() - 1 : 0);
    add((screen.name == "trend-graph" ? "from the draw of " : "the draw of ") +
        IsoDateOfDraw(draw));
  }
  return text;
}

std::string IsoDateOfDraw(int index) {
  const CalendarDate date = DateOfDraw(index);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

}  // namespace varnel
