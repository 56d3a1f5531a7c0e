#include "qt/tool_place.h"

#include <algorithm>
#include <optional>

#include "qt/chance_window.h"  // ChanceWindowLeft, the side rule of a single window

namespace varnel::qt {
namespace {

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

QPoint ToolWindowAnchor(const QRect& frame) {
  return frame.topLeft() + QPoint(frame.width(), 0);
}

std::vector<QPoint> PlaceToolWindows(const QRect& room, const QRect& main,
                                     const std::vector<ShownToolWindow>& windows) {
  const QPoint anchor = ToolWindowAnchor(main);
  auto sidePlace = [&](const ShownToolWindow& window) {
    const QPoint at = anchor + window.offset;
    return QPoint(
        ChanceWindowLeft(at.x(), window.frame.width(), main.left(), room.left(), room.right() + 1),
        InsideHeight(at.y(), window.frame.height(), room));
  };
  std::vector<QPoint> places(windows.size());
  std::vector<QRect> placed;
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
    auto free = [&](const QRect& frame, bool across) {
      if (!InsideWidth(frame, room) || (across && !InsideHeight(frame, room)) ||
          frame.intersects(main)) {
        return false;
      }
      return std::none_of(placed.begin(), placed.end(),
                          [&](const QRect& other) { return frame.intersects(other); });
    };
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
    placed.emplace_back(places[i], size);
  }
  return places;
}

}  // namespace varnel::qt
