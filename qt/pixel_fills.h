#pragma once

// The fills of rows of pixels that the surface's drawing comes down to, each in two versions (see
// pixel_fills.cpp), and what they share with the rest of the surface.

#include <QRgb>
#include <QtGlobal>
#include <algorithm>
#include <cstddef>

#include "qt/qt_surface.h"
#include "shell/surface.h"

namespace varnel::qt {

inline QRgb Rgb(Color color) {
  return qRgb(color.r, color.g, color.b);
}

// Eight pixels in one vector, for the fills and the looks at rows of pixels.
using EightPixels = QRgb __attribute__((vector_size(32)));

// n pixels in each of `rows` rows from `to` on, `stride` pixels apart.
void FillLongRows(QRgb* to, qsizetype stride, int n, int rows, QRgb pixel);

// n pixels from `from` to `to` (not overlapping).
void CopyPixels(QRgb* to, const QRgb* from, int n);

// Every other pixel of the n from `to` on, starting with the first.
void DotRow(QRgb* to, int n, QRgb pixel);

// Draws its rows fromRow..toRow-1, row by row, each row once.
void FillFramedRows(QRgb* bits, qsizetype stride, const FramedRect& f, int fromRow, int toRow);
inline void FillFramedRows(QRgb* bits, qsizetype stride, const FramedRect& f) {
  FillFramedRows(bits, stride, f, std::min(f.insideTop, f.top), std::max(f.insideBottom, f.bottom));
}

// A part of a text's cell: a character's tile, or light grey alone (blanks, one after another).
struct TextPiece {
  const QRgb* tile;  // nullptr: light grey alone
  int at;            // the first column
  int width;         // the columns of the cell it covers
  int tileWidth;
};

// Writes `rows` rows of the pieces from `row` on, the first of them the tiles' row `tileRow`,
// inside the columns left..right-1.
void DrawTextPieces(QRgb* row, qsizetype stride, int rows, int tileRow, const TextPiece* pieces,
                    size_t n, int left, int right);

}  // namespace varnel::qt
