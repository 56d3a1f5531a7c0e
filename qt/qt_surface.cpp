// The surface on a window's image: its clip, the solid vertical lines it keeps and sweeps down
// the rows, and the area drawn.

#include "qt/qt_surface.h"

#include <QRegion>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <utility>
#include <vector>

#include "qt/pixel_fills.h"
#include "qt/surface_canvas.h"

namespace varnel::qt {
namespace {

// `rows` rows of n pixels from `to` on, `stride` pixels apart, a column of a few pixels across
// as straight stores.
void DrawColumn(QRgb* to, qsizetype stride, int n, int rows, QRgb pixel) {
  for (; rows > 0; --rows, to += stride) {
    switch (n) {
      case 3:
        to[2] = pixel;
        [[fallthrough]];
      case 2:
        to[1] = pixel;
        [[fallthrough]];
      case 1:
        to[0] = pixel;
        break;
      default:
        std::fill_n(to, n, pixel);
    }
  }
}

}  // namespace

QtSurface::QtSurface(QImage& image, const QRegion& clip, PixelScale scale)
    : image_(image), scale_(scale), clip_(scale.Region(clip)), clipped_(!clip.isEmpty()) {
  // bits() detaches the image, so it is asked for once, here, and not at every drawing call
  // (a screen's update draws a thousand short lines).
  bits_ = reinterpret_cast<QRgb*>(image_.bits());
  stride_ = image_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
  const QRect whole = image_.rect();
  if (!clipped_) {
    if (!whole.isEmpty())
      boxes_.push_back({0, 0, whole.width(), whole.height()});
    return;
  }
  for (const QRect& c : clip_) {
    const QRect r = c & whole;
    if (!r.isEmpty())
      boxes_.push_back({r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
  }
}

void QtSurface::AddColumn(int left, int top, int right, int bottom, QRgb pixel) {
  for (const Box& box : boxes_) {
    const Column c = {std::max(left, box.left), std::max(top, box.top), std::min(right, box.right),
                      std::min(bottom, box.bottom), pixel};
    if (c.left >= c.right || c.top >= c.bottom)
      continue;
    if (drawn_ != nullptr)
      drawn_->Add(c.left, c.top, c.right, c.bottom);
    // Beside the one kept last, on the same rows in the same colour (the strokes of a block):
    // one wider column.
    if (!columns_.empty()) {
      Column& last = columns_.back();
      if (last.top == c.top && last.bottom == c.bottom && last.pixel == c.pixel &&
          (last.right == c.left || c.right == last.left)) {
        last.left = std::min(last.left, c.left);
        last.right = std::max(last.right, c.right);
        continue;
      }
    }
    columns_.push_back(c);
  }
}

void QtSurface::Flush() {
  if (columns_.empty())
    return;
  const std::vector<Column>& c = columns_;
  if (c.size() <= 2) {  // a bar, a frame's sides: nothing to gain by a sweep
    for (const Column& column : c)
      DrawColumn(bits_ + column.top * stride_ + column.left, stride_, column.right - column.left,
                 column.bottom - column.top, column.pixel);
    columns_.clear();
    return;
  }
  // Kept from one sweep to the next, so that a sweep does not allocate.
  struct Sweep {
    std::vector<std::uint32_t> order;   // the columns by their first row
    std::vector<std::uint32_t> across;  // those over the rows being drawn, in the order drawn
    std::vector<std::uint32_t> merged;
    std::vector<int> starts;  // how many columns start above each row (for the order)
    struct Run {
      int left, width;
      QRgb pixel;
    };
    std::vector<Run> runs;  // what the columns across cover of a row, in the order drawn
  };
  static thread_local Sweep sweep;
  auto& [order, across, merged, starts, runs] = sweep;
  const std::size_t n = c.size();
  // By their first row, those of one row in the order drawn: usually so already (the marks of a
  // chart start on one row), else counted into place.
  int first = c[0].top;
  int last = c[0].top;
  bool sorted = true;
  for (std::size_t i = 1; i < n; ++i) {
    sorted = sorted && c[i].top >= c[i - 1].top;
    first = std::min(first, c[i].top);
    last = std::max(last, c[i].top);
  }
  order.resize(n);
  if (sorted) {
    std::iota(order.begin(), order.end(), 0u);
  } else {
    starts.assign(static_cast<std::size_t>(last - first) + 2, 0);
    for (const Column& column : c)
      ++starts[static_cast<std::size_t>(column.top - first) + 1];
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    for (std::uint32_t i = 0; i < n; ++i)
      order[static_cast<std::size_t>(starts[static_cast<std::size_t>(c[i].top - first)]++)] = i;
  }
  // Down the rows, from one row where a column starts or ends to the next: every row between
  // gets the same pixels, in the order drawn, so that where columns overlap the one drawn last
  // is written last.
  across.clear();
  std::size_t next = 0;
  int y = 0;
  while (next < n || !across.empty()) {
    if (across.empty())
      y = c[order[next]].top;
    const std::size_t kept = across.size();
    for (; next < n && c[order[next]].top == y; ++next)
      across.push_back(order[next]);
    if (kept > 0 && kept < across.size() && across[kept - 1] > across[kept]) {
      merged.resize(across.size());
      std::merge(across.begin(), across.begin() + static_cast<std::ptrdiff_t>(kept),
                 across.begin() + static_cast<std::ptrdiff_t>(kept), across.end(), merged.begin());
      across.swap(merged);
    }
    int until = next < n ? c[order[next]].top : std::numeric_limits<int>::max();
    runs.clear();
    const QRgb pixel = c[across.front()].pixel;
    bool dots = true;  // all one pixel wide, in one colour (a chart's marks)
    for (const std::uint32_t i : across) {
      const Column& column = c[i];
      until = std::min(until, column.bottom);
      runs.push_back({column.left, column.right - column.left, column.pixel});
      dots = dots && column.right - column.left == 1 && column.pixel == pixel;
    }
    for (QRgb* row = bits_ + y * stride_; y < until; ++y, row += stride_) {
      if (dots) {
        for (const Sweep::Run& run : runs)
          row[run.left] = pixel;
      } else {
        for (const Sweep::Run& run : runs)
          std::fill_n(row + run.left, run.width, run.pixel);
      }
    }
    std::erase_if(across, [&c, y](std::uint32_t i) { return c[i].bottom == y; });
  }
  columns_.clear();
}

void QtSurface::Line(int x1, int y1, int x2, int y2, PenStyle style, int width, Color color) {
  if (style != PenStyle::kSolid) {
    OtherLine(x1, y1, x2, y2, style, width, color);
  } else if (x1 == x2) {
    if (y1 != y2)
      VerticalLine(x1, y1, y2, width, Rgb(color));
  } else if (y1 == y2) {
    HorizontalLine(x1, x2, y1, width, Rgb(color));
  } else {
    OtherLine(x1, y1, x2, y2, style, width, color);
  }
}

// Much of what the screens draw are solid vertical lines (the marks of the patterns, a thousand
// at every click, the rules of the tables and the calendar), so they take the shortest way to
// the pixels. A short one walks few rows: drawn at once, unless lines before it are still kept
// (it must then come after them). A tall one is kept for the sweep of Flush, except where the
// drawn area is kept: there each is drawn at once, writing and marking only what changes.
void QtSurface::VerticalLine(int x, int y1, int y2, int width, QRgb pixel) {
  const PixelScale& k = scale_;
  const int w = std::max(width, 1);
  const int lo = y1 < y2 ? y1 : y2 + 1;  // start included, end excluded, whichever way it runs
  const int hi = y1 < y2 ? y2 : y1 + 1;
  const int left = k.Band(x - w / 2, w);
  const int right = left + k.Width(w);
  const int top = k.Edge(lo);
  const int bottom = k.Edge(hi);
  constexpr int kShort = 16;
  if (drawn_ != nullptr || (columns_.empty() && bottom - top < kShort)) {
    Canvas(*this).FillChanged(left, top, right, bottom, pixel);
  } else {
    AddColumn(left, top, right, bottom, pixel);
  }
}

DrawnArea::DrawnArea(int width, int height)
    : columns_((std::max(width, 0) + kTile - 1) / kTile),
      rows_((std::max(height, 0) + kTile - 1) / kTile),
      tiles_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_)) {}

void DrawnArea::Add(int left, int top, int right, int bottom) {
  if (left >= right || top >= bottom || left < 0 || top < 0)
    return;
  empty_ = false;
  const int lastColumn = std::min((right - 1) / kTile, columns_ - 1);
  const int lastRow = std::min((bottom - 1) / kTile, rows_ - 1);
  for (int row = top / kTile; row <= lastRow; ++row) {
    const int t = std::max(top, row * kTile);
    const int b = std::min(bottom, (row + 1) * kTile);
    for (int column = left / kTile; column <= lastColumn; ++column) {
      const int l = std::max(left, column * kTile);
      const int r = std::min(right, (column + 1) * kTile);
      Span& tile = tiles_[static_cast<std::size_t>(row * columns_ + column)];
      if (tile.left >= tile.right) {
        tile = {l, t, r, b};
      } else {
        tile = {std::min(tile.left, l), std::min(tile.top, t), std::max(tile.right, r),
                std::max(tile.bottom, b)};
      }
    }
  }
}

QRegion DrawnArea::Region() const {
  std::vector<Span> boxes;
  std::vector<Span> above;  // the boxes of the row of tiles above, to join with
  QRegion region;
  for (int row = 0; row < rows_; ++row) {
    std::vector<Span> here;
    for (int column = 0; column < columns_;) {
      const Span* tile = &tiles_[static_cast<std::size_t>(row * columns_ + column)];
      if (tile->left >= tile->right) {
        ++column;
        continue;
      }
      Span run = *tile;
      for (++column; column < columns_; ++column) {
        tile = &tiles_[static_cast<std::size_t>(row * columns_ + column)];
        if (tile->left >= tile->right)
          break;
        run = {run.left, std::min(run.top, tile->top), tile->right,
               std::max(run.bottom, tile->bottom)};
      }
      here.push_back(run);
    }
    // A box that continues one of the row above, with the same sides, makes it longer.
    for (Span& box : here) {
      for (Span& up : above) {
        if (up.left == box.left && up.right == box.right && up.bottom == box.top) {
          box.top = up.top;
          up.right = up.left;  // taken over
        }
      }
    }
    for (const Span& up : above) {
      if (up.left < up.right)
        boxes.push_back(up);
    }
    above = std::move(here);
  }
  boxes.insert(boxes.end(), above.begin(), above.end());
  for (const Span& box : boxes)
    region += QRect(box.left, box.top, box.right - box.left, box.bottom - box.top);
  return region;
}

}  // namespace varnel::qt
