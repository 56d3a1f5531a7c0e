/*
 * Works out where tool windows stand around a main window inside a given room, as pure rectangle
 * arithmetic on QRects. PlaceToolWindows picks a corner for each window at its own size.
 * FitToolWindows starts from those corners and, where a window it may size does not stand clear,
 * tries smaller frames beside, below or above the main window. FitToolWindowsNarrowing runs that
 * twice at most, the second time with a smaller least width. Results come back in the order of the
 * windows passed in, so callers can match them by index.
 */
#include "qt/tool_place.h"

#include <algorithm>
#include <optional>

#include "qt/chance_window.h"  // ChanceWindowLeft, the side rule of a single window

namespace varnel::qt {
namespace {

// The top edge is applied last, so a frame taller than the room starts at the room's top and runs
// out below. With rows 0 to 999 and a height of 300, a wanted top of 800 becomes 700.
int InsideHeight(int top, int height, const QRect& room) {
  return std::max(room.top(), std::min(top, room.bottom() + 1 - height));
}

bool InsideWidth(const QRect& frame, const QRect& room) {
  return frame.left() >= room.left() && frame.right() <= room.right();
}

bool InsideHeight(const QRect& frame, const QRect& room) {
  return frame.top() >= room.top() && frame.bottom() <= room.bottom();
}

}  // namespace

// QRect::right() is the last column inside, so adding the width gives the first column past the
// frame: left 100 and width 400 give 500. A window's offset is counted from this point and so
// follows the main window's right edge.
QPoint ToolWindowAnchor(const QRect& frame) {
  return frame.topLeft() + QPoint(frame.width(), 0);
}

std::vector<QPoint> PlaceToolWindows(const QRect& room, const QRect& main,
                                     const std::vector<ShownToolWindow>& windows) {
  const QPoint anchor = ToolWindowAnchor(main);
  // The room's right edge is passed as exclusive, hence the + 1. Other tool windows are not looked
  // at here.
  auto sidePlace = [&](const ShownToolWindow& window) {
    const QPoint at = anchor + window.offset;
    return QPoint(
        ChanceWindowLeft(at.x(), window.frame.width(), main.left(), room.left(), room.right() + 1),
        InsideHeight(at.y(), window.frame.height(), room));
  };
  std::vector<QPoint> places(windows.size());
  std::vector<QRect> placed;
  // Windows with an offset take their places first, whatever their index, so that those without
  // one can then avoid all of them.
  for (std::size_t i = 0; i < windows.size(); ++i) {
    if (windows[i].offset != QPoint(0, 0)) {
      places[i] = sidePlace(windows[i]);
      placed.emplace_back(places[i], windows[i].frame);
    }
  }
  for (std::size_t i = 0; i < windows.size(); ++i) {
    if (windows[i].offset != QPoint(0, 0))
      continue;
    const QSize size = windows[i].frame;
    const int top = InsideHeight(main.top(), size.height(), room);
    // Beside the main window the height is not tested: the top is already held inside the room,
    // and a window taller than the room may still stand there. Below or above, the frame has to
    // fit in both directions.
    auto free = [&](const QRect& frame, bool across) {
      if (!InsideWidth(frame, room) || (across && !InsideHeight(frame, room)) ||
          frame.intersects(main)) {
        return false;
      }
      return std::none_of(placed.begin(), placed.end(),
                          [&](const QRect& other) { return frame.intersects(other); });
    };
    // The order is the preference, as the first free one is taken: right of the main window, left
    // of it, then right and left of each window already placed.
    std::vector<QRect> beside = {QRect(QPoint(main.right() + 1, top), size),
                                 QRect(QPoint(main.left() - size.width(), top), size)};
    for (const QRect& other : placed) {
      beside.emplace_back(QPoint(other.right() + 1, top), size);
      beside.emplace_back(QPoint(other.left() - size.width(), top), size);
    }
    // No free place: beside the window as a moved one stands, or on its other side where that
    // covers no window placed before it and this one would.
    auto uncovering = [&](QPoint at) {
      auto covers = [&](QPoint corner) {
        const QRect frame(corner, size);
        return std::any_of(placed.begin(), placed.end(),
                           [&](const QRect& other) { return frame.intersects(other); });
      };
      const QPoint other(at.x() > main.left() ? main.left() - size.width() : main.right() + 1,
                         at.y());
      return covers(at) && !covers(other) && QRect(other, size).intersects(room) ? other : at;
    };
    // Below the window, else below it and every window placed (one beside it may be taller),
    // then above in the same way; from the window's left edge, inside the room.
    const int left = std::max(room.left(), std::min(main.left(), room.right() + 1 - size.width()));
    // Both start from the main window's own edges, so with nothing placed the second and fourth
    // candidates equal the first and third.
    int lowest = main.bottom();
    int highest = main.top();
    for (const QRect& other : placed) {
      lowest = std::max(lowest, other.bottom());
      highest = std::min(highest, other.top());
    }
    const QRect across[] = {QRect(QPoint(left, main.bottom() + 1), size),
                            QRect(QPoint(left, lowest + 1), size),
                            QRect(QPoint(left, main.top() - size.height()), size),
                            QRect(QPoint(left, highest - size.height()), size)};
    auto chosen = std::find_if(beside.begin(), beside.end(),
                               [&](const QRect& frame) { return free(frame, false); });
    auto chosenAcross = std::find_if(std::begin(across), std::end(across),
                                     [&](const QRect& frame) { return free(frame, true); });
    if (chosen != beside.end()) {
      places[i] = chosen->topLeft();
    } else if (chosenAcross != std::end(across)) {
      places[i] = chosenAcross->topLeft();
    } else {
      // None wholly on the room: the one of them that shows most of it, covering nothing.
      std::vector<QRect> all = beside;
      all.insert(all.end(), std::begin(across), std::end(across));
      // Starting from 0 with a strict comparison leaves out frames wholly off the room, and of
      // equal areas keeps the earlier candidate.
      long long most = 0;
      std::optional<QPoint> best;
      for (const QRect& frame : all) {
        const QRect shown = frame.intersected(room);
        const long long area = static_cast<long long>(shown.width()) * shown.height();
        if (area > most && !frame.intersects(main) &&
            std::none_of(placed.begin(), placed.end(),
                         [&](const QRect& other) { return frame.intersects(other); })) {
          most = area;
          best = frame.topLeft();
        }
      }
      places[i] = best ? *best : uncovering(sidePlace(windows[i]));
    }
    // Later windows have to avoid this one too.
    placed.emplace_back(places[i], size);
  }
  return places;
}

std::vector<QRect> FitToolWindows(const QRect& room, const QRect& main,
                                  const std::vector<ShownToolWindow>& windows, int minWidth) {
  const std::vector<QPoint> places = PlaceToolWindows(room, main, windows);
  std::vector<QRect> frames;
  std::vector<std::size_t> fitted;  // the windows the program sizes, in the order shown
  for (std::size_t i = 0; i < windows.size(); ++i) {
    frames.emplace_back(places[i], windows[i].frame);
    if (windows[i].offset == QPoint(0, 0) && !windows[i].sizeKept)
      fitted.push_back(i);
  }
  // Only the fitted windows are judged, but against every other frame; two windows outside that
  // list may overlap and this still holds.
  auto whole = [&](const std::vector<QRect>& all) {
    return std::all_of(fitted.begin(), fitted.end(), [&](std::size_t i) {
      if (!room.contains(all[i]) || all[i].intersects(main))
        return false;
      for (std::size_t j = 0; j < all.size(); ++j) {
        if (j != i && all[i].intersects(all[j]))
          return false;
      }
      return true;
    });
  };
  // The size is cut to the room before the move, which keeps the lower bound of each clamp from
  // passing its upper one, as std::clamp requires.
  auto onRoom = [&](std::vector<QRect> all) {
    for (QRect& frame : all) {
      frame.setSize(frame.size().boundedTo(room.size()));
      frame.moveLeft(std::clamp(frame.left(), room.left(), room.right() + 1 - frame.width()));
      frame.moveTop(std::clamp(frame.top(), room.top(), room.bottom() + 1 - frame.height()));
    }
    return all;
  };
  if (fitted.empty() || whole(frames))
    return onRoom(frames);
  // Free columns on each side: a room of columns 0 to 1919 and a main window on 200 to 1199 leave
  // 720 on the right and 200 on the left.
  const int rightRoom = room.right() - main.right();
  const int leftRoom = main.left() - room.left();
  const bool rightWider = rightRoom >= leftRoom;
  // The frame of `window` beside the program's window on one side, `height` tall from `top`.
  auto beside = [&](std::size_t window, bool right, int top, int height) {
    const int width = std::min(windows[window].frame.width(), right ? rightRoom : leftRoom);
    return QRect(right ? main.right() + 1 : main.left() - width, top, width, height);
  };
  auto alone = [&](std::size_t window, bool right) {
    const int height = std::min(windows[window].frame.height(), room.height());
    return beside(window, right, InsideHeight(main.top(), height, room), height);
  };
  // Whole layouts in order of preference, each a copy of the frames with only the fitted windows
  // replaced. With more than two fitted windows it stays empty and the first placement is used.
  std::vector<std::vector<QRect>> tries;
  if (fitted.size() == 1) {
    const std::size_t window = fitted[0];
    if (std::max(rightRoom, leftRoom) >= minWidth) {
      tries.push_back(frames);
      tries.back()[window] = alone(window, rightWider);
    }
    // Below the program's window, else above it, from its left edge, as tall as the room there.
    const int width = std::min(windows[window].frame.width(), room.width());
    const int left = std::max(room.left(), std::min(main.left(), room.right() + 1 - width));
    const int below = std::min(windows[window].frame.height(), room.bottom() - main.bottom());
    const int above = std::min(windows[window].frame.height(), main.top() - room.top());
    // The least width serves here as the least height of the strip.
    if (below >= minWidth) {
      tries.push_back(frames);
      tries.back()[window] = QRect(left, main.bottom() + 1, width, below);
    }
    if (above >= minWidth) {
      tries.push_back(frames);
      tries.back()[window] = QRect(left, main.top() - above, width, above);
    }
  } else if (fitted.size() == 2) {
    const std::size_t first = fitted[0];
    const std::size_t second = fitted[1];
    if (std::min(rightRoom, leftRoom) >= minWidth) {
      tries.push_back(frames);
      tries.back()[first] = alone(first, rightWider);
      tries.back()[second] = alone(second, !rightWider);
    }
    if (std::max(rightRoom, leftRoom) >= minWidth) {
      // The first window gets at most half the height and the second what is left. In a room 1000
      // tall, heights 800 and 400 become 500 and 400, while 300 and 900 become 300 and 700.
      const int upper = std::min(windows[first].frame.height(), room.height() / 2);
      const int lower = std::min(windows[second].frame.height(), room.height() - upper);
      const int top = InsideHeight(main.top(), upper + lower, room);
      tries.push_back(frames);
      tries.back()[first] = beside(first, rightWider, top, upper);
      tries.back()[second] = beside(second, rightWider, top + upper, lower);
    }
  }
  // A try can still run into a window that keeps its place or size, so each is tested before it is
  // taken.
  for (const std::vector<QRect>& fit : tries) {
    if (whole(fit))
      return onRoom(fit);  // the windows the user sized, too
  }
  return onRoom(frames);
}

namespace {

bool CoversAny(const QRect& main, const std::vector<QRect>& frames) {
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (frames[i].intersects(main))
      return true;
    // Starting after i looks at each pair once.
    for (std::size_t j = i + 1; j < frames.size(); ++j) {
      if (frames[i].intersects(frames[j]))
        return true;
    }
  }
  return false;
}

}  // namespace

std::vector<QRect> FitToolWindowsNarrowing(const QRect& room, const QRect& main,
                                           const std::vector<ShownToolWindow>& windows,
                                           int minWidth, int leastWidth) {
  std::vector<QRect> frames = FitToolWindows(room, main, windows, minWidth);
  if (leastWidth >= minWidth || !CoversAny(main, frames))
    return frames;
  // The narrower layout is taken only if it clears every overlap; otherwise windows would shrink
  // for nothing. Overlaps among windows with an offset are the same in both layouts, so they keep
  // the first.
  std::vector<QRect> narrower = FitToolWindows(room, main, windows, leastWidth);
  return CoversAny(main, narrower) ? frames : narrower;
}

}  // namespace varnel::qt
