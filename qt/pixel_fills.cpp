// The fills that most of a paint's time goes to, each compiled twice: for AVX2 and for any x86-64
// processor. The program picks one version of each when it starts, by the processor it runs on.

#include "qt/pixel_fills.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace varnel::qt {

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VARNEL_WITH_AVX2 __attribute__((target_clones("avx2", "default")))
#define VARNEL_INLINED __attribute__((always_inline)) inline
#else
#define VARNEL_WITH_AVX2
#define VARNEL_INLINED inline
#endif

namespace {

// Sets n pixels from `to` on. The full-screen fill of a screen's background is much of a paint's
// time, so long runs go as fast as QImage::fill: 32 bytes at a time, with AVX2 where the
// processor has it (the plain loop of single stores is left as it is by the compiler): the
// first and the last eight pixels unaligned, overlapping what lies between them, and that on
// 32-byte boundaries. Short ones (the steps of a line, a glyph's runs) are plain loops.

// These are inlined into the functions below, and so compiled for each processor they are
// compiled for.

// Fewer than eight pixels: two moves of four, overlapping, or single stores.
VARNEL_INLINED void FillShort(QRgb* to, int n, QRgb pixel) {
  if (n >= 4) {
    const QRgb four[4] = {pixel, pixel, pixel, pixel};
    std::memcpy(to, four, sizeof four);
    std::memcpy(to + n - 4, four, sizeof four);
    return;
  }
  for (int i = 0; i < n; ++i)
    to[i] = pixel;
}

VARNEL_INLINED void FillSpan(QRgb* to, int n, QRgb pixel) {
  if (n < 8) {
    FillShort(to, n, pixel);
    return;
  }
  const EightPixels eight = {pixel, pixel, pixel, pixel, pixel, pixel, pixel, pixel};
  QRgb* const end = to + n;
  std::memcpy(to, &eight, sizeof eight);
  std::memcpy(end - 8, &eight, sizeof eight);
  auto* at =
      reinterpret_cast<QRgb*>((reinterpret_cast<std::uintptr_t>(to) + 32) & ~std::uintptr_t{31});
  for (; at + 16 <= end; at += 16) {
    std::memcpy(at, &eight, sizeof eight);
    std::memcpy(at + 8, &eight, sizeof eight);
  }
  if (at + 8 <= end)
    std::memcpy(at, &eight, sizeof eight);
}

// `rows` rows of n pixels each from `to` on, `stride` pixels apart.
VARNEL_INLINED void FillRows(QRgb* to, qsizetype stride, int n, int rows, QRgb pixel) {
  for (; rows > 0; --rows, to += stride)
    FillSpan(to, n, pixel);
}

// Copies n pixels in moves of 8, 4, 2 or 1, the last one overlapping the one before: a
// character is a few pixels wide, too few for a call of memcpy. Row after row, `rows` times, from
// tile rows `pitch` pixels apart to image rows `stride` pixels apart; the choice by n is made
// once, for all rows.
VARNEL_INLINED void CopyRows(QRgb* to, qsizetype stride, const QRgb* from, int pitch, int n,
                             int rows) {
  if (n >= 8) {
    for (; rows > 0; --rows, to += stride, from += pitch) {
      for (int i = 0; i < n - 8; i += 8)
        std::memcpy(to + i, from + i, 8 * sizeof(QRgb));
      std::memcpy(to + n - 8, from + n - 8, 8 * sizeof(QRgb));
    }
  } else if (n >= 4) {
    for (; rows > 0; --rows, to += stride, from += pitch) {
      std::memcpy(to, from, 4 * sizeof(QRgb));
      std::memcpy(to + n - 4, from + n - 4, 4 * sizeof(QRgb));
    }
  } else if (n >= 2) {
    for (; rows > 0; --rows, to += stride, from += pitch) {
      std::memcpy(to, from, 2 * sizeof(QRgb));
      std::memcpy(to + n - 2, from + n - 2, 2 * sizeof(QRgb));
    }
  } else if (n == 1) {
    for (; rows > 0; --rows, to += stride, from += pitch)
      *to = *from;
  }
}

}  // namespace

// FillRows in one call for a whole rectangle, as a text's cell is fifteen rows.
VARNEL_WITH_AVX2 void FillLongRows(QRgb* to, qsizetype stride, int n, int rows, QRgb pixel) {
  FillRows(to, stride, n, rows, pixel);
}

// n pixels from `from` to `to`, 32 bytes at a time: the rows of a chart that lines cross alike,
// copied from the first of them. The library's copy takes another way for a row's length, slower
// here than a fill of it.
VARNEL_WITH_AVX2 void CopyPixels(QRgb* to, const QRgb* from, int n) {
  if (n < 8) {
    std::memcpy(to, from, static_cast<std::size_t>(std::max(n, 0)) * sizeof(QRgb));
    return;
  }
  // As FillSpan: the first and the last eight unaligned, the stores between on 32-byte
  // boundaries.
  EightPixels eight;
  std::memcpy(&eight, from, sizeof eight);
  std::memcpy(to, &eight, sizeof eight);
  std::memcpy(&eight, from + n - 8, sizeof eight);
  std::memcpy(to + n - 8, &eight, sizeof eight);
  const auto skip =
      static_cast<int>(((reinterpret_cast<std::uintptr_t>(to) + 32) & ~std::uintptr_t{31}) -
                       reinterpret_cast<std::uintptr_t>(to)) /
      static_cast<int>(sizeof(QRgb));
  for (int i = skip; i + 8 <= n; i += 8) {
    std::memcpy(&eight, from + i, sizeof eight);
    std::memcpy(to + i, &eight, sizeof eight);
  }
}

// Every other pixel of the n from `to` on, starting with the first: eight at a time, those
// between them written back as they were.
VARNEL_WITH_AVX2 void DotRow(QRgb* to, int n, QRgb pixel) {
  const EightPixels dots = {pixel, 0, pixel, 0, pixel, 0, pixel, 0};
  const EightPixels keep = {0, ~0u, 0, ~0u, 0, ~0u, 0, ~0u};
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    EightPixels eight;
    std::memcpy(&eight, to + i, sizeof eight);
    eight = (eight & keep) | dots;
    std::memcpy(to + i, &eight, sizeof eight);
  }
  for (; i < n; i += 2)
    to[i] = pixel;
}

// Draws it row by row, each row once: the background of a screen is one of these, drawn over
// the whole picture, which in five fills (the inside, then the four sides) the image's rows
// would each have to come back for.
VARNEL_WITH_AVX2 void FillFramedRows(QRgb* bits, qsizetype stride, const FramedRect& f, int fromRow,
                                     int toRow) {
  const int from = std::max(std::min(f.insideTop, f.top), fromRow);
  const int to = std::min(std::max(f.insideBottom, f.bottom), toRow);
  const int sideBand = f.right - f.across;
  const int bottomBand = f.bottom - f.across;
  QRgb* row = bits + from * stride;
  for (int y = from; y < to; ++y, row += stride) {
    if (y >= f.insideTop && y < f.insideBottom)
      FillSpan(row + f.insideLeft, f.insideRight - f.insideLeft, f.inside);
    if (y < f.top || y >= f.bottom)
      continue;
    if (y < f.top + f.across || y >= bottomBand) {
      FillSpan(row + f.left, f.right - f.left, f.outline);
    } else {
      FillSpan(row + f.left, f.across, f.outline);
      FillSpan(row + sideBand, f.across, f.outline);
    }
  }
}

// Writes `rows` rows of the pieces from `row` on, the first of them the tiles' row `tileRow`,
// inside the columns left..right-1.
VARNEL_WITH_AVX2 void DrawTextPieces(QRgb* row, qsizetype stride, int rows, int tileRow,
                                     const TextPiece* pieces, size_t n, int left, int right) {
  const QRgb grey = Rgb(colors::kLightGrey);
  for (size_t i = 0; i < n; ++i) {
    const TextPiece& piece = pieces[i];
    const int l = std::max(piece.at, left);
    const int r = std::min(piece.at + piece.width, right);
    if (l >= r)
      continue;
    if (piece.tile == nullptr) {
      FillRows(row + l, stride, r - l, rows, grey);
    } else {
      CopyRows(row + l, stride, piece.tile + tileRow * piece.tileWidth + (l - piece.at),
               piece.tileWidth, r - l, rows);
    }
  }
}

}  // namespace varnel::qt
