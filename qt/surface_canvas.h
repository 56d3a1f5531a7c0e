#pragma once

// The image's pixels as one drawing call of the surface writes them.

#include <QRgb>
#include <algorithm>
#include <vector>

#include "qt/pixel_scale.h"
#include "qt/qt_surface.h"

namespace varnel::qt {

// The pixels of one drawing call, as the surface found them when it was made.
class QtSurface::Canvas {
 public:
  explicit Canvas(QtSurface& surface)
      : bits_(surface.bits_),
        stride_(surface.stride_),
        boxes_(surface.boxes_),
        drawn_(surface.drawn_) {}

  QRgb* Row(int y) const { return bits_ + y * stride_; }
  qsizetype stride() const { return stride_; }
  const std::vector<Box>& boxes() const { return boxes_; }

  // The clip box that holds all of l..r-1, t..b-1, if one does: what is drawn there needs no
  // clipping pixel by pixel.
  const Box* Holding(int l, int t, int r, int b) const {
    for (const Box& box : boxes_) {
      if (l >= box.left && t >= box.top && r <= box.right && b <= box.bottom)
        return &box;
    }
    return nullptr;
  }

  // What of l..r-1, t..b-1 lies in `box` (nothing when left >= right or top >= bottom).
  static Box Clipped(const Box& box, int l, int t, int r, int b) {
    return {std::max(l, box.left), std::max(t, box.top), std::min(r, box.right),
            std::min(b, box.bottom)};
  }

  // Tells the drawn area, if one is kept, that l..r-1, t..b-1 (inside the image) was drawn.
  void Mark(int l, int t, int r, int b) const {
    if (drawn_ != nullptr)
      drawn_->Add(l, t, r, b);
  }

  // Fills the pixels l..r-1, t..b-1 (inside the clip and the image).
  void Fill(int l, int t, int r, int b, QRgb pixel) const;

  // Fill, for the lines and rectangles that are often drawn over themselves. Where the drawn
  // area is kept, which is then what is shown again, only what changes is written and marked: in
  // each row from the first pixel of another colour to the last one. Drawing what is already
  // there (a mark redrawn in its colour, an empty cell wiped) costs a look at its pixels and
  // shows nothing again.
  void FillChanged(int l, int t, int r, int b, QRgb pixel) const;

  // Sets the pixels l..r-1, t..b-1 (inside one clip box) without clipping or marking them.
  void Put(int l, int t, int r, int b, QRgb pixel) const {
    QRgb* row = Row(t) + l;
    for (int y = t; y < b; ++y, row += stride_) {
      for (int i = 0; i < r - l; ++i)
        row[i] = pixel;
    }
  }

  // A dotted line along a row (y1 = y2) or a column: a dot at every other client pixel from
  // (x1, y1) on, towards (x2, y2) and short of it, each the square of the one-pixel pen at `k`;
  // clipped box by box rather than dot by dot.
  void Dots(int x1, int y1, int x2, int y2, const PixelScale& k, QRgb pixel) const;

 private:
  QRgb* bits_;
  qsizetype stride_;
  const std::vector<Box>& boxes_;
  DrawnArea* drawn_;
};

}  // namespace varnel::qt
