#pragma once

#include <QRect>
#include <QRegion>
#include <QSize>
#include <array>
#include <cmath>

namespace varnel::qt {

// How a picture drawn in the windows' own client coordinates is laid on the pixels of a screen
// that shows it k times as large (the screen's pixel ratio times the zoom). One rounding rule
// places everything: a coordinate x is the device edge round(k·x) (halves up), and a pen, a
// band or a font of size w is round(k·w) device pixels (at least one), centred where k puts the
// middle of the w client pixels it stands for. An area thus keeps its edges where k places them,
// and everything drawn with the same width is drawn equally wide, wherever it stands. At k = 1
// every coordinate is itself.
class PixelScale {
 public:
  PixelScale() = default;
  explicit PixelScale(double factor)
      : factor_(factor > 0 && std::isfinite(factor) ? factor : 1.0),
        unit_(factor_ == 1.0),
        whole_(factor_ == std::floor(factor_) && factor_ <= kWholest ? static_cast<int>(factor_)
                                                                     : 0) {}

  double factor() const { return factor_; }
  bool unit() const { return unit_; }

  // At a whole k every rounding below is exact: an edge is k·x, a band starts at k·from.
  int Edge(int x) const {
    if (whole_ != 0)
      return whole_ * x;
    return static_cast<int>(std::floor(factor_ * x + 0.5));
  }
  int Width(int w) const {
    if (unit_)
      return w;
    if (whole_ != 0)
      return whole_ * w > 1 ? whole_ * w : 1;
    const int scaled = static_cast<int>(std::floor(factor_ * w + 0.5));
    return scaled > 1 ? scaled : 1;
  }
  // Where a band of w client pixels from `from` on (a pen's width across its line) starts: its
  // Width(w) device pixels centred on k·(from + w/2).
  int Band(int from, int w) const {
    if (whole_ != 0)
      return whole_ * from;
    return static_cast<int>(std::floor(factor_ * (from + w / 2.0) - Width(w) / 2.0 + 0.5));
  }
  // The coordinate whose pixel holds device pixel d: Edge(x) <= d < Edge(x + 1).
  int Logical(int d) const {
    if (unit_)
      return d;
    int x = static_cast<int>(std::floor((d + 0.5) / factor_));
    while (Edge(x) > d)
      --x;
    while (Edge(x + 1) <= d)
      ++x;
    return x;
  }

  // The device pixel under a point p of the coordinates whose pixels are k device pixels (a
  // pointer's point, which may lie between whole coordinates). The window system reports a point
  // on device pixel d as d/k, which times k may come out a hair short of d: that point is on d.
  int DevicePixel(double p) const {
    return static_cast<int>(std::floor(p * factor_ + kPointSlack));
  }
  // The coordinate whose pixel holds the point p: the one that shows the device pixel under it.
  int Holding(double p) const { return Logical(DevicePixel(p)); }

  // An area of client pixels as device pixels, every edge placed by Edge.
  QRect Rect(const QRect& r) const {
    if (unit_)
      return r;
    const int left = Edge(r.left());
    const int top = Edge(r.top());
    return QRect(left, top, Edge(r.left() + r.width()) - left, Edge(r.top() + r.height()) - top);
  }
  QRegion Region(const QRegion& region) const {
    if (unit_)
      return region;
    QRegion mapped;
    for (const QRect& r : region)
      mapped += Rect(r);
    return mapped;
  }
  QSize Size(const QSize& size) const { return Rect(QRect(QPoint(0, 0), size)).size(); }

  friend bool operator==(const PixelScale& a, const PixelScale& b) {
    return a.factor_ == b.factor_;
  }

 private:
  static constexpr double kWholest = 64;       // whole scales beyond this take the general rounding
  static constexpr double kPointSlack = 1e-6;  // far below a pointer's finest step (1/256)
  double factor_ = 1.0;
  bool unit_ = true;
  int whole_ = 1;  // k when it is a whole number, else 0
};

// The zoom steps of the window, and of the snapshot tool's pictures.
inline constexpr std::array<double, 6> kZoomSteps = {1.0, 1.25, 1.5, 2.0, 2.5, 3.0};

// The zoom a window can take on a screen: the largest step up to `wanted` at which the window and
// its frame fit in `room`, the screen's available size; the smallest step when none does. The
// window grows with the zoom and its frame (the window manager's title bar and borders) does not,
// so the window's size at a step is told from its size `window` at the zoom `now`.
inline double FittingZoom(double wanted, double now, QSize window, QSize frame, QSize room) {
  for (auto step = kZoomSteps.rbegin(); step != kZoomSteps.rend(); ++step) {
    if (*step > wanted)
      continue;
    const double grows = *step / now;
    if (std::lround(window.width() * grows) + frame.width() <= room.width() &&
        std::lround(window.height() * grows) + frame.height() <= room.height()) {
      return *step;
    }
  }
  return kZoomSteps.front();
}

}  // namespace varnel::qt
