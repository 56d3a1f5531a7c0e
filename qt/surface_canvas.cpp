// The canvas's fills of rectangles: every pixel, or only those that change.

#include "qt/surface_canvas.h"

#include <algorithm>
#include <cstring>

#include "qt/pixel_fills.h"

namespace varnel::qt {
namespace {

// What a fill that writes only what changes has changed: the pixels left..right-1,
// top..bottom-1 from its corner (nothing when left >= right).
struct Changed {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// Whether the n pixels from `at` on (n <= 4) all are `pixel`.
bool AllAre(const QRgb* at, int n, QRgb pixel) {
  bool same = at[0] == pixel;
  for (int i = 1; i < n; ++i)
    same = same && at[i] == pixel;
  return same;
}

// `rows` rows of n pixels (n <= 4, a vertical line) from `to` on, `stride` pixels apart: pixel by
// pixel, each written only if it has another colour. Mostly the line is there already, so the
// rows are looked at first, and written from the first one that differs.
Changed FillNarrowChanged(QRgb* to, qsizetype stride, int n, int rows, QRgb pixel) {
  int from = 0;
  if (n == 1) {
    while (from < rows && *to == pixel) {
      ++from;
      to += stride;
    }
  } else {
    while (from < rows && AllAre(to, n, pixel)) {
      ++from;
      to += stride;
    }
  }
  if (from == rows)
    return {};
  Changed changed{n, rows, 0, 0};
  for (int y = from; y < rows; ++y, to += stride) {
    for (int i = 0; i < n; ++i) {
      if (to[i] != pixel) {
        to[i] = pixel;
        changed.left = std::min(changed.left, i);
        changed.right = std::max(changed.right, i + 1);
        changed.top = std::min(changed.top, y);
        changed.bottom = y + 1;
      }
    }
  }
  return changed;
}

// Where a row of n pixels from `at` on first differs from `pixel` (n if nowhere), and one past
// where it last differs (0 if nowhere). Looked at eight pixels at a time where the row is long.
int FirstOther(const QRgb* at, int n, QRgb pixel) {
  int i = 0;
  if (n >= 8) {
    const EightPixels eight = {pixel, pixel, pixel, pixel, pixel, pixel, pixel, pixel};
    while (i + 8 <= n && std::memcmp(at + i, &eight, sizeof eight) == 0)
      i += 8;
  }
  while (i < n && at[i] == pixel)
    ++i;
  return i;
}
int EndOfOthers(const QRgb* at, int n, QRgb pixel) {
  int i = n;
  if (n >= 8) {
    const EightPixels eight = {pixel, pixel, pixel, pixel, pixel, pixel, pixel, pixel};
    while (i >= 8 && std::memcmp(at + i - 8, &eight, sizeof eight) == 0)
      i -= 8;
  }
  while (i > 0 && at[i - 1] == pixel)
    --i;
  return i;
}

// The same for rows of more pixels: each row from its first pixel of another colour to its last
// one. Kept out of line, so that the narrow lines' way stays short.
[[gnu::noinline]] Changed FillWideChanged(QRgb* to, qsizetype stride, int n, int rows, QRgb pixel) {
  Changed changed{n, rows, 0, 0};
  for (int y = 0; y < rows; ++y, to += stride) {
    const int first = FirstOther(to, n, pixel);
    if (first == n)
      continue;
    const int end = first + 1 == n ? n : EndOfOthers(to, n, pixel);
    if (end - first < 24) {
      std::fill(to + first, to + end, pixel);
    } else {
      FillLongRows(to + first, stride, end - first, 1, pixel);
    }
    changed.left = std::min(changed.left, first);
    changed.right = std::max(changed.right, end);
    changed.top = std::min(changed.top, y);
    changed.bottom = y + 1;
  }
  return changed;
}

}  // namespace

void QtSurface::Canvas::Fill(int l, int t, int r, int b, QRgb pixel) const {
  for (const Box& box : boxes_) {
    const auto [cl, ct, cr, cb] = Clipped(box, l, t, r, b);
    if (cl >= cr || ct >= cb)
      continue;
    QRgb* row = Row(ct) + cl;
    const int n = cr - cl;
    if (n <= 4) {
      // A vertical line's rows, as straight stores.
      for (int y = ct; y < cb; ++y, row += stride_) {
        row[0] = pixel;
        if (n > 1)
          row[1] = pixel;
        if (n > 2)
          row[2] = pixel;
        if (n > 3)
          row[3] = pixel;
      }
    } else if (n < 24) {
      for (int y = ct; y < cb; ++y, row += stride_)
        std::fill_n(row, n, pixel);
    } else {
      FillLongRows(row, stride_, n, cb - ct, pixel);
    }
    Mark(cl, ct, cr, cb);
  }
}

void QtSurface::Canvas::FillChanged(int l, int t, int r, int b, QRgb pixel) const {
  if (drawn_ == nullptr) {
    Fill(l, t, r, b, pixel);
    return;
  }
  for (const Box& box : boxes_) {
    const auto [cl, ct, cr, cb] = Clipped(box, l, t, r, b);
    if (cl >= cr || ct >= cb)
      continue;
    QRgb* at = Row(ct) + cl;
    const int n = cr - cl;
    const Changed changed = n <= 4 ? FillNarrowChanged(at, stride_, n, cb - ct, pixel)
                                   : FillWideChanged(at, stride_, n, cb - ct, pixel);
    if (changed.left < changed.right)
      Mark(cl + changed.left, ct + changed.top, cl + changed.right, ct + changed.bottom);
  }
}

}  // namespace varnel::qt
