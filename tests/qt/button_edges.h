#pragma once

// Where the buttons of two windows stand, and the clicks that test a button's edges: the main
// window, whose launchers stand in two staggered columns that touch row to row, and the Frequency
// Chart's date selector, whose buttons touch side by side and one above the other.

#include <QPoint>
#include <QRect>
#include <string>
#include <vector>

#include "shell/command_ids.h"

namespace varnel::qt::testing {

struct ButtonPlace {
  int id;
  QRect rect;  // in client pixels, or where it is shown, in device pixels
};

// As the main window lays them out: x, y, width, height.
inline const std::vector<ButtonPlace>& MainWindowButtons() {
  using namespace commands;
  static const std::vector<ButtonPlace> places = {
      {kFrequencyAnalyses, {10, 260, 229, 35}},
      {kRegressionAnalyses, {30, 295, 229, 35}},
      {kConjunctionAnalyses, {50, 330, 229, 35}},
      {kOverdueChart, {70, 365, 229, 35}},
      {kFrequencyChart, {90, 400, 229, 35}},
      {kPatterns, {399, 260, 229, 35}},
      {kSkippingHabitTable, {379, 295, 229, 35}},
      {kArchivesAndTrendAnalyses, {359, 330, 229, 35}},
      {kEnterNewOrChangeOldData, {339, 365, 229, 35}},
      {kRandomGenerator, {319, 400, 229, 35}},
      {kExitProgram, {259, 260, 120, 70}},
  };
  return places;
}

// The date selector of the Frequency Chart (and of the Archives' graph).
inline const std::vector<ButtonPlace>& ChartSelectorButtons() {
  using namespace commands;
  static const std::vector<ButtonPlace> places = {
      {kOpenView, {318, 310, 310, 60}},        {kExit, {318, 370, 310, 60}},
      {kOneDrawBack, {10, 310, 150, 40}},      {kEightDrawsBack, {10, 350, 150, 40}},
      {kFirstEnteredDraw, {10, 390, 150, 40}}, {kOneDrawAhead, {160, 310, 150, 40}},
      {kEightDrawsAhead, {160, 350, 150, 40}}, {kLastEnteredDraw, {160, 390, 150, 40}},
  };
  return places;
}

struct EdgeClick {
  QPoint pixel;  // in the pixels of the places
  int pressed;   // the button a click there presses, 0 for none
  std::string what;
};

// For every button: its four corner pixels, which are its first and last pixel columns and rows,
// press it; the pixel one beyond the middle of each side presses whatever button stands there, if
// any, and never this one.
inline std::vector<EdgeClick> EdgeClicks(const std::vector<ButtonPlace>& buttons) {
  auto standingAt = [&](QPoint pixel) {
    for (const ButtonPlace& b : buttons) {
      if (b.rect.contains(pixel))
        return b.id;
    }
    return 0;
  };
  std::vector<EdgeClick> clicks;
  for (const ButtonPlace& b : buttons) {
    const QRect r = b.rect;
    const std::string id = std::to_string(b.id);
    const QPoint corners[] = {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()};
    for (const QPoint& corner : corners)
      clicks.push_back({corner, b.id, "corner of " + id});
    const QPoint middle = r.center();
    const QPoint beyond[] = {{r.left() - 1, middle.y()},
                             {r.right() + 1, middle.y()},
                             {middle.x(), r.top() - 1},
                             {middle.x(), r.bottom() + 1}};
    for (const QPoint& pixel : beyond)
      clicks.push_back({pixel, standingAt(pixel), "beside " + id});
  }
  return clicks;
}

}  // namespace varnel::qt::testing
