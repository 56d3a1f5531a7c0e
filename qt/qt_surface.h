#pragma once

#include <QImage>
#include <QRegion>
#include <QRgb>
#include <string_view>
#include <vector>

#include "qt/pixel_scale.h"
#include "shell/surface.h"

namespace varnel::qt {

// A rectangle filled light grey with an outline, in device pixels, right and bottom exclusive:
// the inside, and the outline's bands of `across` pixels, the top and bottom ones from left to
// right, the side ones from top to bottom. The outline covers the inside where they meet.
struct FramedRect {
  int insideLeft, insideTop, insideRight, insideBottom;
  int left, top, right, bottom;
  int across;
  QRgb inside, outline;
};

// The Surface of a window on Qt: draws into the window's persistent client-area image
// (Format_RGB32), optionally clipped to a region (the part of a paint that is due). A surface
// lives for one paint or one immediate drawing; the image is not copied or replaced meanwhile.
//
// Raster rules, exactly as the screens' pictures are given:
//  - A line paints its start point and not its end point, in the direction drawn. Lines are
//    stepped pixel by pixel (Bresenham) and filled as spans, not stroked by QPainter, whose flat
//    caps would drop the larger end whatever the direction.
//  - A pen of width w is centred: a vertical line at x covers x - w/2 .. x - w/2 + w - 1 (width 3:
//    x-1..x+1), a horizontal one likewise in y; a diagonal gets a span of w pixels across its
//    major axis at every step. Width 0 or less draws as width 1.
//  - A dotted pen is one pixel wide whatever the width asked, and paints every other pixel of the
//    line, starting with its start point.
//  - A rectangle left, top, right, bottom covers left..right-1 and top..bottom-1.
//
// Frame: the four solid lines (x1,y1)→(x2,y1)→(x2,y2)→(x1,y2)→(x1,y1). For a pen wider than one
// pixel the w×w square of the pen at each corner is filled too, so that the corners close the way
// the old platform's round-ended wide pens closed them (four plain lines would leave a notch of
// w/2 pixels at every outer corner). A frame with x1 = x2 or y1 = y2 is a single line.
//
// FilledFrame: as the old platform's Rectangle. The rectangle left..right-1, top..bottom-1 is
// filled light grey; its outline is the one-pixel border of that rectangle (columns left and
// right-1, rows top and bottom-1) drawn with the pen centred on it, so a pen of width w covers
// left - w/2 .. left - w/2 + w - 1 on the left edge and so on, with square corners. (With a 1-px
// pen the whole figure lies inside left..right-1, top..bottom-1; FilledFrame (1,1)-(637,439)
// width 3 covers exactly the pixels of Frame (1,1)-(636,438) width 3.)
//
// Text: the built-in font (qt_font.h) at the text's top-left corner, in an opaque light-grey cell
// of the text's advance width × the line height (15 px), spaces included, filled before the
// glyphs are drawn; glyphs are not clipped to the cell. The glyphs are those QPainter::drawText
// draws with the font, rendered once per character and then copied (the cell row by row, as
// each character's tile of light grey and ink in the text's colour): with kerning off and hinted
// whole-pixel advances, a text is exactly its characters side by side, but for the font's
// ligatures ("fi", "fl"), and a text with one of those is drawn by QPainter itself. Characters
// are single bytes (Latin-1), as the old platform's were. Words are spaced as the font spaces
// them (4 px); a space that lines numbers up is drawn as a figure space (U+2007), as wide as a
// digit (7 px): every space of a run at the start or the end of a text, and every space next to
// a digit. So a text padded with spaces (" 7 " over "27 ", "  7" over "130") covers the longer
// one it replaces, and "{ 0.493%}" lines up under "{12.820%}".
//
// Bitmap: the picture resource ":/varnel/<name in lower case>.png" ("BITMAP_1" →
// :/varnel/bitmap_1.png), unscaled; nothing is drawn for a missing picture.
//
// At a scale k other than 1 (pixel_scale.h) the image holds k times as many pixels each way and
// the same picture is drawn at that resolution, not enlarged: every rule above holds with each
// coordinate x placed at the device edge round(k·x) and each width w drawn round(k·w) device
// pixels wide. A line runs between the device places of its ends, stepped in device pixels (a
// solid diagonal is no staircase of blocks); a dotted line keeps one dot for every other client
// pixel, each dot a square of the one-pixel pen's width; a frame's corners are squares of its
// pen. A text keeps its cell and each of its characters the place it has at k = 1, so that every
// text still covers what it covered there, and its glyphs are those of the font at k times its
// pixel size, hinted at that size, with the baseline at the device place of the client one (a
// text that QPainter draws whole at 1 is drawn whole with that font, from its cell's corner). The
// clip is given in client coordinates. A picture resource is resampled to its device size: pixel
// for pixel repeated at a whole k, smoothed otherwise.
//
// Solid vertical lines drawn one after another (a chart's marks) are kept and drawn together,
// row by row, when the next drawing call that is not one comes, at Flush() or when the surface
// ends: a tall column walks down the image a whole row apart, one cache line a pixel, and row by
// row their pixels are written in the order of the image. Each pixel still ends with the colour
// of the last line drawn over it. A short line (under 16 device pixels) is drawn at once when
// no line is kept, and so is every line where a drawn area is kept (SetDrawnArea). A filled frame
// inside one clip box is kept too, and the lines after it are drawn with its rows: each row of
// the frame just before the lines over it, and where the frame's rows are alike, a row of it
// with the lines over it put together once and copied, so that tall bars cost little more than
// the frame. After a kept frame, a dotted line along a row is kept with it among the lines over
// it. Every other call has put all its pixels (and those of whatever was kept before it) into
// the image when it returns.
class DrawnArea;
class GlyphCache;  // the glyphs of the texts' font (glyph_cache.h)

class QtSurface : public Surface {
 public:
  explicit QtSurface(QImage& image, const QRegion& clip = QRegion(),
                     PixelScale scale = PixelScale());
  QtSurface(QImage& image, PixelScale scale) : QtSurface(image, QRegion(), scale) {}
  ~QtSurface() override { Flush(); }
  QtSurface(const QtSurface&) = delete;
  QtSurface& operator=(const QtSurface&) = delete;

  // Draws what is still kept into the image. Called before every drawing call that is not
  // kept, so the look at whether anything is kept is inline.
  void Flush() {
    if (hasFrame_ || !columns_.empty())
      DrawKept();
  }

  // From now on every pixel drawn is also added to `area`, in the image's (device) pixels (not
  // owned; nullptr: none). Where the area is kept, what a fill or a straight line would draw in
  // the colour a pixel already has is neither written nor added: only what changes needs to be
  // shown again.
  void SetDrawnArea(DrawnArea* area) {
    Flush();
    drawn_ = area;
  }

  void Line(int x1, int y1, int x2, int y2, PenStyle style, int width, Color color) override;
  void Frame(int x1, int y1, int x2, int y2, int width, Color color) override;
  void FilledFrame(int left, int top, int right, int bottom, int width, Color color) override;
  void Text(int x, int y, std::string_view text, Color color) override;
  void Bitmap(std::string_view name, int x, int y) override;

  // Renders some of the glyphs and pairs of characters the texts may use before any text needs
  // them (the first of a screen's texts would otherwise pay for them): up to `count` more
  // renderings, characters first; then those of the font at `scale`. False once all are ready.
  static bool WarmUpGlyphs(int count, PixelScale scale = PixelScale());

  // The cell a text occupies at (0, 0).
  static QRect TextCell(std::string_view text);
  // The characters a text is drawn with: its bytes as Latin-1, with a figure space for each
  // space that lines numbers up.
  static QString DrawnText(std::string_view text);

 private:
  // A rectangle that may be painted, right and bottom exclusive.
  struct Box {
    int left, top, right, bottom;
  };
  class Canvas;  // the image's pixels during one drawing call (surface_canvas.h)
  // A line kept for Flush: its pixels within one clip box, right and bottom exclusive. A dotted
  // one runs along a row: a dot at every other client position from dotFrom on, short of
  // dotTo, each the device pixels the scale gives that position.
  struct Column {
    int left, top, right, bottom;
    QRgb pixel;
    int dotFrom = 0, dotTo = 0;  // dotted when dotFrom < dotTo
  };

  // Draws the kept frame and lines, down the rows (surface_sweep.cpp).
  void DrawKept();
  // Keeps the pixels left..right-1, top..bottom-1 of a vertical line, clipped, for Flush.
  void AddColumn(int left, int top, int right, int bottom, QRgb pixel);

  // A solid line from (x, y1) to (x, y2), y1 != y2.
  void VerticalLine(int x, int y1, int y2, int width, QRgb pixel);
  // A solid line from (x1, y) to (x2, y), x1 != x2.
  void HorizontalLine(int x1, int x2, int y, int width, QRgb pixel);
  // A slanted or dotted line.
  void OtherLine(int x1, int y1, int x2, int y2, PenStyle style, int width, Color color);
  // Keeps a dotted line from (x1, y) to (x2, y) for Flush, if one clip box holds it; false if
  // it must be drawn now.
  bool KeepDots(int x1, int x2, int y, QRgb pixel);
  // Through QPainter, for a text with a character the glyph cache does not hold.
  void PaintedText(int x, int y, std::string_view text, Color color);

  QImage& image_;
  PixelScale scale_;
  QRegion clip_;  // in device pixels
  bool clipped_;
  // The image's pixels. The image must not be copied or replaced while the surface exists: a
  // copy would share the pixels drawn after it.
  QRgb* bits_ = nullptr;
  qsizetype stride_ = 0;
  // The clip's rectangles within the image (the whole image when unclipped).
  std::vector<Box> boxes_;
  DrawnArea* drawn_ = nullptr;
  std::vector<Column> columns_;  // in the order drawn
  // A filled frame kept for Flush, under every line kept after it (FilledFrame).
  FramedRect frame_{};
  bool hasFrame_ = false;
  // The glyphs of the texts at scale 1, where their characters stand, and at the surface's scale;
  // found at the first text.
  GlyphCache* unitGlyphs_ = nullptr;
  GlyphCache* glyphs_ = nullptr;
};

// The part of a picture that drawing has touched, kept coarsely so that it costs little to keep
// and to show: for each tile of 32 × 32 pixels, the bounding box of what was drawn in it.
class DrawnArea {
 public:
  DrawnArea(int width, int height);

  // The pixels left..right-1, top..bottom-1, inside the picture, have been drawn.
  void Add(int left, int top, int right, int bottom);
  bool isEmpty() const { return empty_; }
  // A few rectangles that cover every pixel added: each run of touched tiles along a row of
  // tiles gives the bounding box of what was drawn in it, and equal boxes one under another
  // are joined.
  QRegion Region() const;

 private:
  static constexpr int kTile = 32;
  struct Span {
    int left = 0, top = 0, right = 0, bottom = 0;  // nothing drawn while left >= right
  };
  int columns_;
  int rows_;
  std::vector<Span> tiles_;
  bool empty_ = true;
};

}  // namespace varnel::qt
