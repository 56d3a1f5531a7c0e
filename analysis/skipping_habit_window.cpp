#include "analysis/skipping_habit_window.h"

#include <string>

#include "figures/text_format.h"

namespace varnel {
namespace {

constexpr std::string_view kTestedNumberCaption = "Tested Number:";

}  // namespace

SkippingHabitWindow::SkippingHabitWindow(Application& app)
    : ScreenWindow(app, screens::kSkippingHabit, "Skipping Habit Table", "menu9") {
  AddNumberButtons("Number DN", commands::kExit);
  state().timePeriod = 1;
}

void SkippingHabitWindow::Paint(Surface& surface) {
  DrawFrame(surface, 1, 1, 636, 438, 3, colors::kRed);
  for (int i = 0; i <= 9; ++i) {
    DrawText(surface, 40 * i + 156, 40, std::to_string(i), colors::kBlack);
    if (i >= 1) {
      DrawText(surface, 111, 30 * i + 70, std::to_string(10 * i), colors::kBlack);
      DrawLine(surface, 102, 30 * i + 63, 536, 30 * i + 63, PenStyle::kSolid, 2, colors::kBlue);
      DrawLine(surface, 40 * i + 139, 36, 40 * i + 139, 360, PenStyle::kSolid, 2, colors::kBlue);
    }
  }
  DrawLine(surface, 98, 32, 539, 32, PenStyle::kSolid, 5, colors::kRed);
  DrawLine(surface, 98, 62, 539, 62, PenStyle::kSolid, 5, colors::kRed);
  DrawLine(surface, 98, 363, 539, 363, PenStyle::kSolid, 5, colors::kRed);
  DrawLine(surface, 98, 35, 98, 363, PenStyle::kSolid, 5, colors::kRed);
  DrawLine(surface, 138, 35, 138, 363, PenStyle::kSolid, 5, colors::kRed);
  DrawLine(surface, 539, 35, 539, 363, PenStyle::kSolid, 5, colors::kRed);
  DrawText(surface, 500, 7, kTestedNumberCaption, colors::kDarkBlue);
  Update(surface);
}

bool SkippingHabitWindow::InternalCommand(int id) {
  if (id != CmSkipTableUpdate)
    return false;
  UpdateNow();
  return true;
}

void SkippingHabitWindow::UpdateNow() {
  // At once, outside any paint.
  DrawNow([this](Surface& surface) { Update(surface); });
}

void SkippingHabitWindow::Update(Surface& surface) {
  const SharedState& s = state();
  const DrawHistory& h = history();
  const int n = SkipWindowLength(s.timePeriod, h.drawCount());
  const SkipHistogram histogram =
      n > 0 ? CountSkips(h.ArchiveView(), s.testedNumber, n) : SkipHistogram{};

  DrawText(surface, 610, 7, RightAligned(s.testedNumber, 2) + "  ", colors::kYellow);
  // Blanks that pad a text are drawn as wide as digits, so the two after the number reach under the
  // right edge of the frame; put that edge back.
  DrawLine(surface, 636, 1, 636, 438, PenStyle::kSolid, 3, colors::kRed);
  for (int r = 0; r <= 9; ++r) {
    for (int c = 0; c <= 9; ++c) {
      const int x = 147 + 40 * c;
      // Wipe the earlier count first: a shorter one would leave its digits showing. The eraser
      // covers the whole cell of the count's text, from its top (our digits start two rows
      // below it, one row above where the old font's did) to the foot of the line.
      DrawFilledFrame(surface, x, 70 + 30 * r, x + 25, 85 + 30 * r, 1, colors::kLightGrey);
      const int count = histogram[static_cast<std::size_t>(10 * r + c)];
      if (count > 0)
        DrawText(surface, x, 70 + 30 * r, RightAligned(count, 3), colors::kPurple);
    }
  }
  // Ten blanks wipe the count of draws that stands in front of the label of period 6.
  DrawText(surface, 200, 7, "          ", colors::kBlue);
  if (const std::string_view label = SkipPeriodLabel(s.timePeriod); !label.empty())
    DrawText(surface, 240, 7, label, colors::kBlue);
  if (s.timePeriod == kAllDrawsPeriod)
    DrawText(surface, 200, 7, std::to_string(h.drawCount()), colors::kYellow);
  // Likewise the blanks that end the labels of periods 1..5 reach under "Tested Number:" and
  // would wipe it at every update.
  DrawText(surface, 500, 7, kTestedNumberCaption, colors::kDarkBlue);
}

}  // namespace varnel
