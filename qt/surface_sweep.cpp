// The lines and the filled frame a surface keeps, drawn down the rows at Flush.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>
#include <span>
#include <vector>

#include "qt/pixel_fills.h"
#include "qt/qt_surface.h"

namespace varnel::qt {
namespace {

// `rows` rows of n pixels from `to` on, `stride` pixels apart: a column of up to three pixels
// across as straight stores, a wider one as the fills' few wide stores a row (the sides of a
// frame at 200 % are six pixels across, which one at a time took six stores a row).
void DrawColumn(QRgb* to, qsizetype stride, int n, int rows, QRgb pixel) {
  if (n > 3) {
    FillLongRows(to, stride, n, rows, pixel);
    return;
  }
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
        break;
    }
  }
}

// A kept line over the rows being drawn.
struct Active {
  std::uint32_t index;  // in the order drawn
  int bottom;
  int left, width;
  QRgb pixel;
  int dotFrom, dotTo;  // dotted when dotFrom < dotTo (see QtSurface::Column)
  bool inCopy;         // drawn on the sweep's copy of a row
};

// Writes the lines' pixels into one row, each over those before it; `row` holds the pixel of
// column `origin`.
void PutRuns(QRgb* row, int origin, std::span<const Active> lines, const PixelScale& k) {
  const int size = k.Width(1);
  for (const Active& line : lines) {
    if (line.dotFrom >= line.dotTo) {
      DrawColumn(row + (line.left - origin), 0, line.width, 1, line.pixel);
    } else if (k.unit()) {
      DotRow(row + (line.dotFrom - origin), line.dotTo - line.dotFrom, line.pixel);
    } else {
      for (int at = line.dotFrom; at < line.dotTo; at += 2)
        std::fill_n(row + (k.Band(at, 1) - origin), size, line.pixel);
    }
  }
}

}  // namespace

void QtSurface::DrawKept() {
  if (columns_.empty()) {
    FillFramedRows(bits_, stride_, frame_);
    hasFrame_ = false;
    return;
  }
  const std::vector<Column>& c = columns_;
  if (!hasFrame_ && c.size() <= 2 && c[0].dotTo == 0 && c.back().dotTo == 0) {
    // A bar, a frame's sides, a run of ticks: nothing to gain by a sweep.
    for (const Column& column : c)
      DrawColumn(bits_ + column.top * stride_ + column.left, stride_, column.right - column.left,
                 column.bottom - column.top, column.pixel);
    columns_.clear();
    return;
  }
  // The kept frame's rows are drawn as the sweep reaches them, each just before the lines over
  // it: the row is then at hand for them, instead of coming back from far down the cache after
  // the whole frame.
  int frameRow = hasFrame_ ? std::min(frame_.insideTop, frame_.top) : 0;
  const int frameEnd = hasFrame_ ? std::max(frame_.insideBottom, frame_.bottom) : 0;
  auto frameRows = [&](int to) {
    to = std::min(to, frameEnd);
    if (frameRow < to) {
      FillFramedRows(bits_, stride_, frame_, frameRow, to);
      frameRow = to;
    }
  };
  // Every row of the frame between its top and bottom bands is the same, and where it covers
  // left..right-1 whole, a row of it with the lines over it is put together once and copied:
  // a tall bar then costs no more than the frame under it.
  const FramedRect& f = frame_;
  const bool alikeRows = hasFrame_ && f.left <= f.insideLeft && f.insideLeft <= f.left + f.across &&
                         f.right - f.across <= f.insideRight && f.insideRight <= f.right;
  const int alikeTop = std::max(f.insideTop, f.top + f.across);
  const int alikeBottom = std::min(f.insideBottom, f.bottom - f.across);
  // Kept from one sweep to the next, so that a sweep does not allocate.
  struct Sweep {
    std::vector<std::uint32_t> order;  // the columns by their first row
    std::vector<int> starts;           // how many columns start above each row (for the order)
    std::vector<Active> active;        // those over the rows being drawn, in the order drawn
    std::vector<Active> merged;
    struct Run {
      int left, width;
      QRgb pixel;
    };
    std::vector<Run> runs;   // what solid lines cover of each row, in the order drawn
    std::vector<QRgb> copy;  // the frame's row with the lines marked inCopy over it
  };
  static thread_local Sweep sweep;
  auto& [order, starts, active, merged, runs, copy] = sweep;
  bool copyKept = false;  // copy holds this sweep's frame row and every line marked inCopy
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
  // Down the rows, from one row where a line starts or ends to the next: every row between
  // gets the same pixels, in the order drawn, so that where lines overlap the one drawn last
  // is written last.
  active.clear();
  std::size_t next = 0;
  int y = 0;
  while (next < n || !active.empty()) {
    if (active.empty())
      y = c[order[next]].top;
    const std::size_t kept = active.size();
    for (; next < n && c[order[next]].top == y; ++next) {
      const Column& column = c[order[next]];
      active.push_back({order[next], column.bottom, column.left, column.right - column.left,
                        column.pixel, column.dotFrom, column.dotTo, false});
    }
    if (kept > 0 && kept < active.size() && active[kept - 1].index > active[kept].index) {
      merged.resize(active.size());
      std::merge(active.begin(), active.begin() + static_cast<std::ptrdiff_t>(kept),
                 active.begin() + static_cast<std::ptrdiff_t>(kept), active.end(), merged.begin(),
                 [](const Active& a, const Active& b) { return a.index < b.index; });
      active.swap(merged);
    }
    // One look over them: where the rows alike end, whether they are all one-pixel marks in
    // one colour, whether they stand inside the frame, and from which one on they are not on
    // the copy.
    int until = next < n ? c[order[next]].top : std::numeric_limits<int>::max();
    const QRgb pixel = active.front().pixel;
    bool dots = true;
    bool inFrame = alikeRows;
    std::size_t from = active.size();
    bool dottedOver = false;  // a dotted line from there on
    bool anyDotted = false;
    for (std::size_t i = 0; i < active.size(); ++i) {
      const Active& a = active[i];
      until = std::min(until, a.bottom);
      const bool dotted = a.dotFrom < a.dotTo;
      anyDotted = anyDotted || dotted;
      dots = dots && a.width == 1 && a.pixel == pixel && !dotted;
      inFrame = inFrame && a.left >= f.left && a.left + a.width <= f.right;
      if (!a.inCopy && from == active.size())
        from = i;
      dottedOver = dottedOver || (dotted && i >= from);
    }
    frameRows(y);
    QRgb* row = bits_ + y * stride_;
    if (inFrame && frameRow == y && y >= alikeTop && until <= alikeBottom) {
      // The copy is the frame's row with the lines marked inCopy over it, in the order drawn;
      // from the first line here that it lacks, every one drawn after that is put over it again,
      // in order, on the copy where these rows are more than one, or on each row. A dotted line
      // is one row: it is left off the copy, which the rows after it use without it.
      const int width = f.right - f.left;
      if (!copyKept) {
        copy.resize(static_cast<std::size_t>(width));
        FillLongRows(copy.data() + (f.insideLeft - f.left), 0, f.insideRight - f.insideLeft, 1,
                     f.inside);
        FillLongRows(copy.data(), 0, f.across, 1, f.outline);
        FillLongRows(copy.data() + (width - f.across), 0, f.across, 1, f.outline);
        for (Active& a : active)
          a.inCopy = false;
        from = 0;
        dottedOver = std::any_of(active.begin(), active.end(),
                                 [](const Active& a) { return a.dotFrom < a.dotTo; });
        copyKept = true;
      }
      std::span<Active> over = std::span<Active>(active).subspan(from);
      if (!dottedOver && until - y >= 2) {
        PutRuns(copy.data(), f.left, over, scale_);
        for (Active& a : over)
          a.inCopy = true;
        over = {};
      }
      for (; y < until; ++y, row += stride_) {
        CopyPixels(row + f.left, copy.data(), width);
        PutRuns(row, 0, over, scale_);
      }
      frameRow = until;
    } else if (dots) {
      for (; y < until; ++y, row += stride_) {
        frameRows(y + 1);
        for (const Active& a : active)
          row[a.left] = pixel;
      }
    } else if (anyDotted) {
      for (; y < until; ++y, row += stride_) {
        frameRows(y + 1);
        PutRuns(row, 0, active, scale_);
      }
    } else {
      runs.clear();
      for (const Active& a : active)
        runs.push_back({a.left, a.width, a.pixel});
      for (; y < until; ++y, row += stride_) {
        frameRows(y + 1);
        for (const Sweep::Run& run : runs)
          std::fill_n(row + run.left, run.width, run.pixel);
      }
    }
    // A line on the copy that ends leaves the copy without its pixels under the lines after it.
    std::erase_if(active, [y, &copyKept](const Active& a) {
      if (a.bottom != y)
        return false;
      copyKept = copyKept && !a.inCopy;
      return true;
    });
  }
  frameRows(frameEnd);
  hasFrame_ = false;
  columns_.clear();
}

}  // namespace varnel::qt
