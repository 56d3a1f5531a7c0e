#include "analysis/patterns_window.h"

#include <string>

#include "figures/text_format.h"

namespace varnel {
namespace {

// clickY while no click waits to be applied.
constexpr int kNoPendingClick = -1;

// Three characters, so that " 7 " covers "27 ".
std::string IndicatedNumberText(int number) {
  return RightAligned(number, 2) + " ";
}

}  // namespace

PatternsWindow::PatternsWindow(Application& app)
    : ScreenWindow(app, screens::kPatterns, "Patterns", "menu6") {
  state().clickY = kNoPendingClick;
  AddButton({commands::kExit, "Exit", 7, 395, 625, 40});
  // The period is not used here, but every analysis screen starts on the last 260 draws.
  state().timePeriod = 1;
}

void PatternsWindow::Paint(Surface& surface) {
  DrawFrame(surface, 1, 1, 636, 438, 3, colors::kViolet);
  for (int i = 1; i <= DrawHistory::kRecentRows; ++i) {
    DrawLine(surface, PatternsColumnX(i), 351, PatternsColumnX(i), 357, PenStyle::kSolid, 1,
             colors::kDarkRed);
  }
  DrawText(surface, 58, 367, "<-260 Draws Back", colors::kDarkBlue);
  DrawText(surface, 516, 367, "Present->", colors::kDarkBlue);
  DrawText(surface, 270, 367, "Past 260 Draws", colors::kBlue);
  DrawText(surface, 440, 10, "Indicated Number:", colors::kDarkRed);
  Update(surface);
}

void PatternsWindow::LeftButtonDown(int x, int y) {
  SharedState& s = state();
  s.clickX = x;
  if (PatternsNumberAt(y) == 0) {
    // Outside the rows: forgotten at once, so that no later repaint applies it.
    s.clickY = kNoPendingClick;
    return;
  }
  s.clickY = y;
  UpdateNow();
}

bool PatternsWindow::KeyDown(Key key) {
  if (key != Key::kUp && key != Key::kDown)
    return ScreenWindow::KeyDown(key);
  SharedState& s = state();
  const int next = s.testedNumber + (key == Key::kUp ? -1 : 1);
  if (next >= 1 && next <= kHighestNumber)
    LeftButtonDown(s.clickX, PatternsMarkTop(next) + 2);  // through the row's marks
  return true;
}

bool PatternsWindow::InternalCommand(int id) {
  if (id != CmPatternsUpdate)
    return false;
  UpdateNow();
  return true;
}

void PatternsWindow::UpdateNow() {
  // At once, outside any paint.
  DrawNow([this](Surface& surface) { Update(surface); });
}

void PatternsWindow::Update(Surface& surface) {
  SharedState& s = state();
  // Only a height inside the bands is a pending click; anything else left in clickY (another
  // screen's click) must not become a number outside 1..39.
  if (const int clicked = PatternsNumberAt(s.clickY); clicked != 0) {
    s.testedNumber = clicked;
    s.clickY = kNoPendingClick;
  }
  DrawText(surface, 563, 10, IndicatedNumberText(s.testedNumber), colors::kYellow);
  ForEachPatternMark(history(), s.testedNumber, [&surface](const PatternMark& mark) {
    const int top = PatternsMarkTop(mark.number);
    DrawLine(surface, mark.x, top, mark.x, top + 6, PenStyle::kSolid, 1,
             mark.indicated ? colors::kYellow : colors::kPurple);
  });
}

}  // namespace varnel
