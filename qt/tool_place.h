#pragma once

// Where the program's tool windows ("What chance gives", "My numbers") stand beside its window:
// one rule for all of them, so that none covers the program's window or another tool window
// where the screen has room for them all.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

namespace varnel::qt {

// A tool window shown beside the program's window.
struct ShownToolWindow {
  QSize frame;  // its frame's size
  // Where the user put it: its frame's corner from the top-right corner of the program's window's
  // frame (the first column right of it); (0, 0) where they did not move it.
  QPoint offset;
  // Its size is the user's (they resized it): never fitted to the room.
  bool sizeKept = false;
};

// The corner from which a tool window's offset counts, for the program's window's `frame`.
QPoint ToolWindowAnchor(const QRect& frame);

// Where the frames' top-left corners of `windows` go beside the program's window's frame `main`
// on the screen's available `room`, `windows` in the order they were shown:
// - A window the user moved keeps its offset while it ends inside the room's right edge, else it
//   stands left of the program's window, else on whichever side more of it shows
//   (ChanceWindowLeft: never over the program's window). Moved windows are placed first.
// - Every other window, first shown first, takes the first of these places that lies inside the
//   room's width and covers neither the program's window nor a window placed before it: right of
//   the program's window, left of it, right of each window placed before it, left of each, below
//   the program's window, below it and every window placed before, above it, above them all. The
//   side places are at the program's window's top, the others from its left edge. Where none
//   is free, it takes the one of them that covers nothing and shows most of it on the room; where
//   each covers something, it stands as a moved window does at offset (0, 0), or on the program's
//   window's other side where that covers no window placed before it, the first would, and
//   some of it is on the room.
// - Every window is kept inside the room's height where it fits it, and starts at its top where
//   it does not.
// The answer has one corner per window, in the order given.
std::vector<QPoint> PlaceToolWindows(const QRect& room, const QRect& main,
                                     const std::vector<ShownToolWindow>& windows);

// The frames `windows` take: where PlaceToolWindows leaves every window neither moved nor resized
// by the user wholly on the room, covering neither the program's window nor another, those
// places at their sizes. Else they are made narrower (to no less than `minWidth`) and shorter to
// stand in the free room beside the program's window: one alone on the side with more room
// (right on a tie), else below the program's window, else above it (no less than `minWidth`
// tall); two one on each side (the first shown on the side with more), or else, where
// one side is too narrow, both on the wider side, one above the other, each half the room's
// height at most. Where that fails too, PlaceToolWindows' places. Every frame is then moved (and,
// wider or taller than the room, cut) to lie wholly on the room: a window manager would pull it
// back there anyway, over the program's window.
std::vector<QRect> FitToolWindows(const QRect& room, const QRect& main,
                                  const std::vector<ShownToolWindow>& windows, int minWidth);

// FitToolWindows at `minWidth`, and where its frames still cover the program's window or each
// other, at `leastWidth` (narrower) instead, if that covers nothing: on a zoomed window the
// free room beside it may be narrower than a zoomed least width, and a narrow table with a
// scroll bar is of more use than one over the chart.
std::vector<QRect> FitToolWindowsNarrowing(const QRect& room, const QRect& main,
                                           const std::vector<ShownToolWindow>& windows,
                                           int minWidth, int leastWidth);

}  // namespace varnel::qt
