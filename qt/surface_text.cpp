// Texts: the cells of their characters' tiles, or QPainter's text where the tiles cannot stand.

#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <array>
#include <cstddef>

#include "qt/glyph_cache.h"
#include "qt/pixel_fills.h"
#include "qt/qt_font.h"
#include "qt/qt_surface.h"
#include "qt/surface_canvas.h"

namespace varnel::qt {
namespace {

QColor ToQColor(Color color) {
  return QColor(color.r, color.g, color.b);
}

// The cell of a prepared text as the tiles of its characters side by side, and the glyphs whose
// ink reaches beyond their own place in it, to be drawn over the tiles.
class TiledText {
 public:
  // The text's characters stand from client x on, its glyphs' top row is `baseline`, its cell's
  // rows are cellTop..cellBottom-1. False where a tile does not hold a character's place (a
  // text longer than the room kept here, or a scale whose places the tiles do not cover).
  bool Build(const PixelScale& k, GlyphCache& unit, GlyphCache& glyphs, int x,
             const DrawnChars& chars, QRgb pixel, int baseline, int cellTop, int cellBottom) {
    if (chars.size() > kMostChars)
      return false;
    glyphs_ = &glyphs;
    pixel_ = pixel;
    baseline_ = baseline;
    cellTop_ = cellTop;
    cellBottom_ = cellBottom;
    firstRow_ = cellTop - baseline - glyphs.tileTop();
    if (firstRow_ < 0 || firstRow_ + (cellBottom - cellTop) > glyphs.tileRows())
      return false;
    int pen = x;
    int at = k.Edge(pen);
    reach_ = {at, cellTop, at, cellBottom};
    for (size_t i = 0; i < chars.size(); ++i) {
      const int key = chars[i];
      const int advance = unit[key].advance;
      pen += advance;
      const int next = k.Edge(pen);
      const int width = next - at;
      // A character's widest place: its advance at 1, round(k·advance) or one more elsewhere.
      const int tileWidth = k.unit() ? advance : k.Width(advance) + 1;
      if (width > tileWidth)
        return false;
      const Glyph& glyph = glyphs[key];
      if (glyph.runs.empty()) {  // light grey alone, with the blanks beside it
        if (pieces_ > 0 && piece_[pieces_ - 1].tile == nullptr) {
          piece_[pieces_ - 1].width += width;
        } else {
          piece_[pieces_++] = {nullptr, at, width, 0};
        }
      } else {
        if (glyph.inkLeft < 0 || glyph.inkRight > width || baseline + glyph.inkTop < cellTop ||
            baseline + glyph.inkBottom > cellBottom) {
          spill_[spills_++] = {key, at};
          reach_.left = std::min(reach_.left, at + glyph.inkLeft);
          reach_.top = std::min(reach_.top, baseline + glyph.inkTop);
          reach_.right = std::max(reach_.right, at + glyph.inkRight);
          reach_.bottom = std::max(reach_.bottom, baseline + glyph.inkBottom);
        }
        piece_[pieces_++] = {glyphs.Tile(key, pixel, tileWidth), at, width, tileWidth};
      }
      at = next;
    }
    reach_.right = std::max(reach_.right, at);
    return true;
  }

  // What the text covers, its cell and where its ink reaches beyond it; right and bottom
  // exclusive.
  struct Reach {
    int left, top, right, bottom;
  };
  const Reach& reach() const { return reach_; }

  // Writes what lies inside left..right-1, top..bottom-1, a rectangle inside the image.
  void Draw(QRgb* bits, qsizetype stride, int left, int top, int right, int bottom) const {
    const int from = std::max(cellTop_, top);
    const int to = std::min(cellBottom_, bottom);
    if (from < to) {
      DrawTextPieces(bits + from * stride, stride, to - from, firstRow_ + (from - cellTop_),
                     piece_.data(), pieces_, left, right);
    }
    for (size_t i = 0; i < spills_; ++i) {
      const Spill& spill = spill_[i];
      for (const Glyph::Run& run : (*glyphs_)[spill.key].runs) {
        const int y = baseline_ + run.dy;
        const int l = std::max(spill.at + run.dx, left);
        const int r = std::min(spill.at + run.dx + run.length, right);
        if (y >= top && y < bottom && l < r)
          std::fill(bits + y * stride + l, bits + y * stride + r, pixel_);
      }
    }
  }

 private:
  static constexpr size_t kMostChars = 128;
  using Piece = TextPiece;
  struct Spill {
    int key;
    int at;  // the character's first column
  };
  // Left as they are: only the first pieces_ and spills_ are set.
  std::array<Piece, kMostChars> piece_;
  std::array<Spill, kMostChars> spill_;
  size_t pieces_ = 0;
  size_t spills_ = 0;
  const GlyphCache* glyphs_ = nullptr;
  QRgb pixel_ = 0;
  int baseline_ = 0;
  int cellTop_ = 0;
  int cellBottom_ = 0;
  int firstRow_ = 0;  // the tiles' row of the cell's first
  Reach reach_ = {0, 0, 0, 0};
};

}  // namespace

bool QtSurface::WarmUpGlyphs(int count, PixelScale scale) {
  // A text at another scale asks the cache at 1 for its characters' places and pairs, and the
  // cache at its scale for the glyphs alone.
  if (GlyphCache::Get().WarmUp(count, true))
    return true;
  return !scale.unit() && GlyphCache::Get(scale).WarmUp(count, false);
}

QString QtSurface::DrawnText(std::string_view text) {
  return DrawnChars(text).ToQString();
}

QRect QtSurface::TextCell(std::string_view text) {
  const DrawnChars chars(text);
  GlyphCache& glyphs = GlyphCache::Get();
  if (!glyphs.Prepare(chars)) {
    const QFontMetrics metrics(Font());
    return QRect(0, 0, metrics.horizontalAdvance(chars.ToQString()), metrics.height());
  }
  int advance = 0;
  for (size_t i = 0; i < chars.size(); ++i)
    advance += glyphs[chars[i]].advance;
  return QRect(0, 0, advance, glyphs.height());
}

void QtSurface::Text(int x, int y, std::string_view text, Color color) {
  Flush();
  if (text.empty())
    return;
  const DrawnChars chars(text);
  const PixelScale& k = scale_;
  // At another scale each character keeps its place at 1 and is drawn with the glyph of the font
  // at that scale; what QPainter draws whole at 1 (a ligature) it draws whole there too. The font
  // does not change while a surface lives.
  if (unitGlyphs_ == nullptr) {
    unitGlyphs_ = &GlyphCache::Get();
    glyphs_ = k.unit() ? unitGlyphs_ : &GlyphCache::Get(k);
  }
  GlyphCache& unit = *unitGlyphs_;  // where each character stands
  GlyphCache& glyphs = *glyphs_;
  if (!unit.Prepare(chars) || (&glyphs != &unit && !glyphs.PrepareChars(chars))) {
    PaintedText(x, y, text, color);
    return;
  }
  // The cell in device pixels.
  const int baseline = k.Edge(y + unit.ascent()) - glyphs.ascent();  // the glyphs' top row
  const int cellTop = k.Edge(y);
  const int cellBottom = k.Edge(y + unit.height());
  const QRgb pixel = Rgb(color);
  const Canvas canvas(*this);
  // The cell as the tiles of its characters, and over them the ink that reaches beyond a
  // character's place; in each clip box it meets, cut to the box.
  TiledText tiled;
  if (tiled.Build(k, unit, glyphs, x, chars, pixel, baseline, cellTop, cellBottom)) {
    const TiledText::Reach& reach = tiled.reach();
    for (const Box& box : canvas.boxes()) {
      const int l = std::max(reach.left, box.left);
      const int t = std::max(reach.top, box.top);
      const int r = std::min(reach.right, box.right);
      const int b = std::min(reach.bottom, box.bottom);
      if (l >= r || t >= b)
        continue;
      tiled.Draw(bits_, stride_, l, t, r, b);
      canvas.Mark(l, t, r, b);
    }
    return;
  }
  // Else the opaque light-grey cell first, spaces included; then the glyphs over it.
  int pen = x;
  for (size_t i = 0; i < chars.size(); ++i)
    pen += unit[chars[i]].advance;
  canvas.Fill(k.Edge(x), cellTop, k.Edge(pen), cellBottom, Rgb(colors::kLightGrey));
  pen = x;
  for (size_t i = 0; i < chars.size(); ++i) {
    const int at = k.Edge(pen);
    for (const Glyph::Run& run : glyphs[chars[i]].runs) {
      const int runLeft = at + run.dx;
      const int runTop = baseline + run.dy;
      canvas.Fill(runLeft, runTop, runLeft + run.length, runTop + 1, pixel);
    }
    pen += unit[chars[i]].advance;
  }
}

void QtSurface::PaintedText(int x, int y, std::string_view text, Color color) {
  const QString s = DrawnText(text);
  const QFont& font = Font();
  const QFontMetrics metrics(font);
  const PixelScale& k = scale_;
  Canvas(*this).Fill(k.Edge(x), k.Edge(y), k.Edge(x + metrics.horizontalAdvance(s)),
                     k.Edge(y + metrics.height()), Rgb(colors::kLightGrey));
  QPainter painter(&image_);
  if (clipped_)
    painter.setClipRegion(clip_);
  painter.setFont(k.unit() ? font : GlyphCache::Get(k).font());
  painter.setPen(ToQColor(color));
  const QPoint at(k.Edge(x), k.Edge(y + metrics.ascent()));
  painter.drawText(at, s);
  if (drawn_ != nullptr) {
    // Where the glyphs may have reached, beyond the cell; a pixel to spare on each side.
    const QFontMetrics drawn(painter.font());
    const QRect reach = drawn.boundingRect(s).translated(at).adjusted(-1, -1, 1, 1);
    const Canvas canvas(*this);
    for (const Box& box : boxes_) {
      const QRect part =
          reach & QRect(box.left, box.top, box.right - box.left, box.bottom - box.top);
      if (!part.isEmpty())
        canvas.Mark(part.left(), part.top(), part.left() + part.width(),
                    part.top() + part.height());
    }
  }
}

}  // namespace varnel::qt
