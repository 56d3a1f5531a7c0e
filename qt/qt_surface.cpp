// The surface on a window's image: its clip, the lines it keeps for the sweep down the rows
// (surface_sweep.cpp), and the area drawn.

#include "qt/qt_surface.h"

#include <QRegion>
#include <algorithm>
#include <utility>
#include <vector>

#include "qt/pixel_fills.h"
#include "qt/surface_canvas.h"

namespace varnel::qt {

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
    const int l = std::max(left, box.left);
    const int t = std::max(top, box.top);
    const int r = std::min(right, box.right);
    const int b = std::min(bottom, box.bottom);
    if (l >= r || t >= b)
      continue;
    if (drawn_ != nullptr)
      drawn_->Add(l, t, r, b);
    // Beside the one kept last, on the same rows in the same colour (the strokes of a block):
    // one wider column.
    if (!columns_.empty()) {
      Column& last = columns_.back();
      if (last.dotTo == 0 && last.top == t && last.bottom == b && last.pixel == pixel &&
          (last.right == l || r == last.left)) {
        last.left = std::min(last.left, l);
        last.right = std::max(last.right, r);
        continue;
      }
    }
    // Written in place: a copy put together on the stack was read back wider than it was
    // written, which the processor cannot forward.
    Column& c = columns_.emplace_back();
    c.left = l;
    c.top = t;
    c.right = r;
    c.bottom = b;
    c.pixel = pixel;
  }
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
    Flush();  // a kept frame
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
