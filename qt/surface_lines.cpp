// The lines that are not solid vertical ones: horizontal, slanted and dotted.

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "qt/pixel_fills.h"
#include "qt/qt_surface.h"
#include "qt/surface_canvas.h"

namespace varnel::qt {

// The ticks of a scale, hundreds to a chart, and the rules of the tables: the shortest way to
// their pixels, start included and end excluded, the pen centred on the row.
void QtSurface::HorizontalLine(int x1, int x2, int y, int width, QRgb pixel) {
  Flush();
  const PixelScale& k = scale_;
  const int w = std::max(width, 1);
  const int lo = x1 < x2 ? x1 : x2 + 1;
  const int hi = x1 < x2 ? x2 : x1 + 1;
  const int left = k.Edge(lo);
  const int right = k.Edge(hi);
  const int top = k.Band(y - w / 2, w);
  const int bottom = top + k.Width(w);
  const Canvas canvas(*this);
  // A tick inside one clip box, with no drawn area to tell, as straight stores.
  if (drawn_ == nullptr && right - left <= 8 &&
      canvas.Holding(left, top, right, bottom) != nullptr) {
    canvas.Put(left, top, right, bottom, pixel);
    return;
  }
  canvas.FillChanged(left, top, right, bottom, pixel);
}

void QtSurface::OtherLine(int x1, int y1, int x2, int y2, PenStyle style, int width, Color color) {
  if (x1 == x2 && y1 == y2)
    return;
  const Canvas canvas(*this);
  const PixelScale& k = scale_;
  const QRgb pixel = Rgb(color);
  const bool dotted = style == PenStyle::kDotted;
  const int w = dotted ? 1 : std::max(width, 1);
  const int half = w / 2;
  const int across = k.Width(w);  // the pen's width in device pixels

  // Along a row after a kept frame, kept with it and the lines over it, in its place among them.
  if (dotted && y1 == y2 && drawn_ == nullptr && hasFrame_ && KeepDots(x1, x2, y1, pixel)) {
    return;
  }
  Flush();
  if (dotted && (x1 == x2 || y1 == y2)) {
    canvas.Dots(x1, y1, x2, y2, k, pixel);
    return;
  }

  const bool xMajor = std::abs(x2 - x1) >= std::abs(y2 - y1);
  // Bresenham from the start point; the end point is never reached. A dotted line steps in
  // client pixels, every other one a dot (a square of the one-pixel pen); a solid one steps in
  // device pixels, with the pen's footprint at every step: `across` pixels across the major axis,
  // centred on the line.
  int fromX = x1;
  int fromY = y1;
  int toX = x2;
  int toY = y2;
  int stepWidth = across;  // the footprint of a step in device pixels, from its place
  int stepHeight = across;
  if (!dotted && xMajor) {
    fromX = k.Edge(x1);
    toX = k.Edge(x2);
    fromY = k.Band(y1 - half, w);
    toY = k.Band(y2 - half, w);
    stepWidth = 1;
  } else if (!dotted) {
    fromX = k.Band(x1 - half, w);
    toX = k.Band(x2 - half, w);
    fromY = k.Edge(y1);
    toY = k.Edge(y2);
    stepHeight = 1;
  }
  // Where a step at (x, y) of the run is drawn.
  auto place = [&](int x, int y) {
    return dotted ? std::pair(k.Band(x, 1), k.Band(y, 1)) : std::pair(x, y);
  };
  // The footprint of the whole line (end point included); when one clip box holds it, every
  // step is written straight, without clipping.
  const auto [left, top] = place(std::min(fromX, toX), std::min(fromY, toY));
  const auto [lastLeft, lastTop] = place(std::max(fromX, toX), std::max(fromY, toY));
  const int right = lastLeft + stepWidth;
  const int bottom = lastTop + stepHeight;
  const bool unclipped = canvas.Holding(left, top, right, bottom) != nullptr;

  const int dx = std::abs(toX - fromX);
  const int dy = std::abs(toY - fromY);
  const int sx = toX > fromX ? 1 : -1;
  const int sy = toY > fromY ? 1 : -1;
  const int steps = xMajor ? dx : dy;
  int x = fromX;
  int y = fromY;
  int err = (xMajor ? dx : dy) / 2;
  auto paint = [&](int l, int t, int r, int b) {
    if (unclipped) {
      canvas.Put(l, t, r, b, pixel);
    } else {
      canvas.Fill(l, t, r, b, pixel);
    }
  };
  if (!dotted && xMajor) {
    // The steps that stay on one band of rows are filled as one rectangle, row by row, rather
    // than as a column of the pen's width at every step.
    int runFrom = x;
    for (int i = 0; i < steps; ++i) {
      const int at = x;
      x += sx;
      err -= dy;
      if (err < 0 || i + 1 == steps) {
        paint(std::min(runFrom, at), y, std::max(runFrom, at) + 1, y + stepHeight);
        runFrom = x;
      }
      if (err < 0) {
        y += sy;
        err += dx;
      }
    }
    if (unclipped)
      canvas.Mark(left, top, right, bottom);
    return;
  }
  for (int i = 0; i < steps; ++i) {
    if (!dotted || i % 2 == 0) {
      const auto [l, t] = place(x, y);
      paint(l, t, l + stepWidth, t + stepHeight);
    }
    if (xMajor) {
      x += sx;
      err -= dy;
      if (err < 0) {
        y += sy;
        err += dx;
      }
    } else {
      y += sy;
      err -= dx;
      if (err < 0) {
        x += sx;
        err += dy;
      }
    }
  }
  if (unclipped)
    canvas.Mark(left, top, right, bottom);
}

bool QtSurface::KeepDots(int x1, int x2, int y, QRgb pixel) {
  const PixelScale& k = scale_;
  const int lo = x1 < x2 ? x1 : x2 + 1;  // as Canvas::Dots places them
  const int hi = x1 < x2 ? x2 : x1 + 1;
  const int at = (lo - x1) % 2 != 0 ? lo + 1 : lo;
  if (at >= hi)
    return true;  // no dot
  const int lastDot = at + (hi - 1 - at) / 2 * 2;
  const int size = k.Width(1);
  const int top = k.Band(y, 1);
  const int left = k.Band(at, 1);
  const int right = k.Band(lastDot, 1) + size;
  if (Canvas(*this).Holding(left, top, right, top + size) == nullptr)
    return false;
  columns_.push_back({left, top, right, top + size, pixel, at, hi});
  return true;
}

void QtSurface::Canvas::Dots(int x1, int y1, int x2, int y2, const PixelScale& k,
                             QRgb pixel) const {
  const bool alongRow = y1 == y2;
  const int from = alongRow ? x1 : y1;
  const int to = alongRow ? x2 : y2;
  const int lo = from < to ? from : to + 1;  // the client positions lo..hi-1 the line passes
  const int hi = from < to ? to : from + 1;
  const int size = k.Width(1);
  const int band = k.Band(alongRow ? y1 : x1, 1);  // the device rows (columns) it covers
  for (const Box& box : boxes_) {
    const int acrossLo = std::max(band, alongRow ? box.top : box.left);
    const int acrossHi = std::min(band + size, alongRow ? box.bottom : box.right);
    if (acrossLo >= acrossHi)
      continue;
    const int boxLo = alongRow ? box.left : box.top;
    const int boxHi = alongRow ? box.right : box.bottom;
    // From the dot before the box's first client position on; the dots stand an even
    // distance from the start point.
    int at = std::max(lo, k.unit() ? boxLo : k.Logical(boxLo) - 1);
    if ((at - from) % 2 != 0)
      ++at;
    if (k.unit()) {  // one pixel a dot, every other pixel
      const int b = std::min(hi, boxHi);
      if (at >= b)
        continue;
      if (alongRow) {
        DotRow(Row(band) + at, b - at, pixel);
        Mark(at, band, b, band + 1);
      } else {
        QRgb* dot = Row(at) + band;
        for (int y = at; y < b; y += 2, dot += 2 * stride_)
          *dot = pixel;
        Mark(band, at, band + 1, b);
      }
      continue;
    }
    int drawnLo = boxHi;
    int drawnHi = boxLo;
    for (; at < hi; at += 2) {
      const int start = k.Band(at, 1);
      if (start >= boxHi)
        break;
      const int l = std::max(start, boxLo);
      const int r = std::min(start + size, boxHi);
      if (l >= r)
        continue;
      if (alongRow) {
        for (int y = acrossLo; y < acrossHi; ++y)
          std::fill(Row(y) + l, Row(y) + r, pixel);
      } else {
        for (int y = l; y < r; ++y)
          std::fill(Row(y) + acrossLo, Row(y) + acrossHi, pixel);
      }
      drawnLo = std::min(drawnLo, l);
      drawnHi = r;
    }
    if (drawnLo >= drawnHi)
      continue;
    if (alongRow) {
      Mark(drawnLo, acrossLo, drawnHi, acrossHi);
    } else {
      Mark(acrossLo, drawnLo, acrossHi, drawnHi);
    }
  }
}

}  // namespace varnel::qt
