/*
 * Charts how often each other number came up together with the tested one. A click or an arrow key
 * only stores an x coordinate and invalidates the chart; Paint then turns that x into the shared
 * tested number, computes the figures and draws them. Code that needs the selected number before
 * the next paint must therefore derive it from the stored x, as KeyDown does.
 */
#include "analysis/conjunction_analyzer_window.h"

#include <algorithm>

#include "analysis/bar_chart.h"
#include "figures/text_format.h"

namespace varnel {
namespace {

// Beyond the 635 limit, so ConjunctionNumberAt answers 0 for it and the shared tested number stays
// as it is.
constexpr int kNoClick = 1000;

}  // namespace

int ConjunctionNumberAt(int conjunctionClickX) {
  if (conjunctionClickX >= 635)
    return 0;
  // x 61 gives 14 / 15, cut to 0, so number 1; x 62 gives 2. x 634 would give 40, which the clamp
  // brings back to 39.
  const int number = static_cast<int>((conjunctionClickX - 47) / 15.0) + 1;
  return std::clamp(number, 1, kHighestNumber);
}

ConjunctionAnalyzerWindow::ConjunctionAnalyzerWindow(Application& app)
    : ScreenWindow(app, screens::kConjunctionAnalyzer, "Conjunction Analyzer", "menu3") {
  AddPeriodButtons();
  state().timePeriod = 1;
  conjunctionClickX_ = kNoClick;
}

void ConjunctionAnalyzerWindow::LeftButtonDown(int x, int y) {
  conjunctionClickX_ = x;
  if (IsConjunctionClick(x, y)) {
    InvalidateChartArea();
  } else {
    // Later paints keep the tested number they find.
    conjunctionClickX_ = kNoClick;
  }
}

bool ConjunctionAnalyzerWindow::KeyDown(Key key) {
  if (key != Key::kLeft && key != Key::kRight)
    return ScreenWindow::KeyDown(key);
  // From the number the next paint shows: a click not yet painted counts.
  const int clicked = ConjunctionNumberAt(conjunctionClickX_);
  // At either end of 1..39 the key changes nothing but still counts as handled. For next = 5 the
  // simulated click is at x 114, which maps back to 5.
  const int next = (clicked != 0 ? clicked : state().testedNumber) + (key == Key::kLeft ? -1 : 1);
  if (next >= 1 && next <= kHighestNumber)
    LeftButtonDown(15 * next + 39, 200);  // on the number's bar, halfway up the chart
  return true;
}

void ConjunctionAnalyzerWindow::Paint(Surface& surface) {
  SharedState& s = state();

  // The stored click keeps selecting the same number at every paint, after a period button too.
  if (const int clicked = ConjunctionNumberAt(conjunctionClickX_); clicked != 0)
    s.testedNumber = clicked;
  const int testedNumber = s.testedNumber;
  DrawBarChartFrame(surface, colors::kDarkRed, testedNumber);
  DrawCountAxis(surface);
  if (const std::string_view title = PeriodTitle(s.timePeriod); !title.empty())
    DrawText(surface, 230, 5, title, colors::kDarkRed);

  const ConjunctionFigures f = ComputeConjunctionFigures(history(), s.timePeriod, testedNumber);
  const CountAxis& axis = f.axis;

  DrawText(surface, 480, 5, RightAligned(testedNumber, 2), colors::kYellow);
  DrawText(surface, 558, 5, RightAligned(f.drawnTimes, 3), colors::kYellow);
  DrawText(surface, 420, 5, "Number:", colors::kPurple);
  DrawText(surface, 510, 5, "Drawn:", colors::kPurple);
  DrawText(surface, 590, 5, TimesWord(f.drawnTimes), colors::kPurple);

  // Needs a scale above zero, or the loop would not end. With a scale of 20 it stops after k = 16,
  // since 17 * 20 is already 340.
  for (int k = 1; k * axis.scale < 340; ++k) {
    const int y = k * axis.scale;
    const int value = axis.minCount + k;
    if (value % axis.labelEvery == 0) {
      DrawText(surface, 8, 347 - y, RightAligned(value, 3), colors::kPurple);
      DrawLine(surface, 36, 355 - y, 40, 355 - y, PenStyle::kSolid, 1, colors::kPurple);
    }
  }
  DrawText(surface, 8, 348, RightAligned(axis.minCount, 3), colors::kPurple);

  // Downwards, because a level line runs left from its bar across the lower columns, whose bars
  // are then drawn over it.
  for (int i = kHighestNumber; i >= 1; --i) {
    if (i == testedNumber)
      continue;
    const int x = NumberBarX(i);
    const int top = CountBarTop(f.count[i], axis);
    DrawLine(surface, x, 355, x, top, PenStyle::kSolid, 3, colors::kDarkBlue);
    if (f.count[i] != axis.minCount)
      DrawLine(surface, 44, top, x, top, PenStyle::kDotted, 1, colors::kMagenta);
  }
}

}  // namespace varnel
