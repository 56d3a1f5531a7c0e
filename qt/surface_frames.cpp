// Frames, and rectangles filled light grey with an outline.

#include <algorithm>
#include <utility>

#include "qt/pixel_fills.h"
#include "qt/qt_surface.h"
#include "qt/surface_canvas.h"

namespace varnel::qt {

void QtSurface::Frame(int x1, int y1, int x2, int y2, int width, Color color) {
  Line(x1, y1, x2, y1, PenStyle::kSolid, width, color);
  Line(x2, y1, x2, y2, PenStyle::kSolid, width, color);
  Line(x2, y2, x1, y2, PenStyle::kSolid, width, color);
  Line(x1, y2, x1, y1, PenStyle::kSolid, width, color);
  Flush();
  const int w = std::max(width, 1);
  if (w == 1)
    return;  // the start points already close the corners
  const Canvas canvas(*this);
  const PixelScale& k = scale_;
  const int from = -(w / 2);
  const int across = k.Width(w);
  const std::pair<int, int> corners[] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
  for (const auto& [cx, cy] : corners) {
    const int left = k.Band(cx + from, w);
    const int top = k.Band(cy + from, w);
    canvas.FillChanged(left, top, left + across, top + across, Rgb(color));
  }
}

void QtSurface::FilledFrame(int left, int top, int right, int bottom, int width, Color color) {
  Flush();
  if (left > right)
    std::swap(left, right);
  if (top > bottom)
    std::swap(top, bottom);
  if (left == right || top == bottom)
    return;
  const Canvas canvas(*this);
  const PixelScale& k = scale_;
  const QRgb grey = Rgb(colors::kLightGrey);
  const int insideLeft = k.Edge(left);
  const int insideTop = k.Edge(top);
  const int insideRight = k.Edge(right);
  const int insideBottom = k.Edge(bottom);
  // The outline is centred on the rectangle's border pixels: columns left and right-1, rows top
  // and bottom-1.
  const QRgb pixel = Rgb(color);
  const int w = std::max(width, 1);
  const int from = -(w / 2);
  const int across = k.Width(w);
  const int l = k.Band(left + from, w);
  const int t = k.Band(top + from, w);
  const int rightBand = k.Band(right - 1 + from, w);
  const int bottomBand = k.Band(bottom - 1 + from, w);
  const int r = rightBand + across;  // exclusive
  const int b = bottomBand + across;
  // Inside one clip box, row by row in one pass; where the drawn area is kept, fill by fill,
  // each writing only what changes.
  if (drawn_ == nullptr &&
      canvas.Holding(std::min(insideLeft, l), std::min(insideTop, t), std::max(insideRight, r),
                     std::max(insideBottom, b)) != nullptr) {
    frame_ = FramedRect{insideLeft, insideTop, insideRight, insideBottom, l,    t,
                        r,          b,         across,      grey,         pixel};
    hasFrame_ = true;
    return;
  }
  canvas.FillChanged(insideLeft, insideTop, insideRight, insideBottom, grey);
  canvas.FillChanged(l, t, r, t + across, pixel);  // top
  canvas.FillChanged(l, bottomBand, r, b, pixel);  // bottom
  canvas.FillChanged(l, t, l + across, b, pixel);  // left
  canvas.FillChanged(rightBand, t, r, b, pixel);   // right
}

}  // namespace varnel::qt
