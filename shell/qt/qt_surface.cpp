#include "shell/qt/qt_surface.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "shell/qt/qt_font.h"
#include "shell/qt/qt_resources.h"

namespace varnel::qt {
namespace {

QRgb Rgb(Color color) {
  return qRgb(color.r, color.g, color.b);
}
QColor ToQColor(Color color) {
  return QColor(color.r, color.g, color.b);
}

const QImage& Picture(std::string_view name);

// A picture resource at the device size of the area it covers: repeated pixel for pixel at a
// whole scale, where that is exact, and smoothed at any other.
const QImage& ScaledPicture(std::string_view name, const PixelScale& scale, QSize size) {
  const QImage& picture = Picture(name);
  if (scale.unit() || picture.isNull() || picture.size() == size)
    return picture;
  struct Scaled {
    QString name;
    QSize size;
    QImage image;
  };
  static std::deque<Scaled> scaled;  // keeps its elements in place as it grows
  const QString key = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
  for (const Scaled& s : scaled) {
    if (s.name == key && s.size == size)
      return s.image;
  }
  const double k = scale.factor();
  const bool whole = k == std::floor(k);
  QImage image = picture.scaled(size, Qt::IgnoreAspectRatio,
                                whole ? Qt::FastTransformation : Qt::SmoothTransformation);
  scaled.push_back({key, size, image.convertToFormat(QImage::Format_ARGB32)});
  return scaled.back().image;
}

const QImage& Picture(std::string_view name) {
  static QHash<QString, QImage> pictures;
  const QString key = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
  auto it = pictures.find(key);
  if (it == pictures.end()) {
    const QImage picture =
        LoadPng(QStringLiteral(":/varnel/") + key.toLower() + QStringLiteral(".png"));
    it = pictures.insert(
        key, picture.isNull() ? picture : picture.convertToFormat(QImage::Format_ARGB32));
  }
  return *it;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The characters a text is drawn with, one per byte: the byte itself (Latin-1), except that a
// space which lines numbers up is drawn as a figure space (U+2007), as wide as a digit. Those
// are the spaces of a run at the start or the end of the text (padding: " 7 " covers "27 ",
// "  7" covers "130") and the spaces next to a digit ("{ 0.493%}" under "{12.820%}"). Every
// other space is the font's own, so words are spaced as the font spaces them.
class DrawnChars {
 public:
  static constexpr int kFigureSpace = 256;  // the key of a digit-wide space
  static constexpr int kKeys = 257;

  explicit DrawnChars(std::string_view text)
      : text_(text), lead_(std::min(text.find_first_not_of(' '), text.size())) {
    const size_t last = text.find_last_not_of(' ');
    trail_ = last == std::string_view::npos ? 0 : last + 1;
  }

  size_t size() const { return text_.size(); }
  // The key of character i: 0..255 for the byte itself, kFigureSpace for a digit-wide space.
  int operator[](size_t i) const {
    const char c = text_[i];
    if (c != ' ')
      return static_cast<unsigned char>(c);
    const bool padding = i < lead_ || i >= trail_;
    const bool byDigit =
        (i > 0 && IsDigit(text_[i - 1])) || (i + 1 < text_.size() && IsDigit(text_[i + 1]));
    return padding || byDigit ? kFigureSpace : ' ';
  }

  static QChar Char(int key) { return key == kFigureSpace ? QChar(0x2007) : QChar(key); }
  QString ToQString() const {
    QString s;
    s.reserve(static_cast<qsizetype>(size()));
    for (size_t i = 0; i < size(); ++i)
      s.append(Char((*this)[i]));
    return s;
  }

 private:
  std::string_view text_;
  size_t lead_;   // the first character that is not a space
  size_t trail_;  // one past the last one that is not a space
};

// A character as QPainter draws it on its own: its advance and its pixels, as runs along rows
// relative to the top-left corner of its text cell.
struct Glyph {
  struct Run {
    int dx;
    int dy;
    int length;
  };
  int advance = 0;
  std::vector<Run> runs;
};

// The glyphs of the program's font, each rendered on first use. A text through QPainter costs a
// painter, a layout and two shapings of the string; copying its glyphs' pixels costs almost
// nothing, and gives the same pixels: without antialiasing, with full hinting and whole-pixel
// advances a glyph looks the same wherever it stands, and with kerning off its neighbours do not
// move it. What the shaping still does with this font is to join "fi" and "fl" into ligatures,
// and "ffi" and "ffl" with them. So every pair of characters met is also drawn once as QPainter
// draws it and compared with its two glyphs side by side, and a text with a pair that differs
// goes to QPainter whole. At another scale there is a cache of its own, of the font at that scale
// of its pixel size. Only for the one GUI thread.
class GlyphCache {
 public:
  // The cache of the current font at `scale`, started afresh when the font has been replaced
  // (LoadFont).
  static GlyphCache& Get(const PixelScale& scale = PixelScale()) {
    static std::vector<std::unique_ptr<GlyphCache>> caches;  // the one at scale 1 first
    if (caches.empty())
      caches.push_back(std::make_unique<GlyphCache>());
    GlyphCache* cache = caches.front().get();
    if (!scale.unit()) {
      auto it = std::find_if(caches.begin(), caches.end(),
                             [&scale](const auto& c) { return c->scale_ == scale; });
      if (it == caches.end()) {
        caches.push_back(std::make_unique<GlyphCache>());
        caches.back()->scale_ = scale;
        it = std::prev(caches.end());
      }
      cache = it->get();
    }
    const QFont& font = Font();
    if (!cache->base_ || !cache->base_->isCopyOf(font))
      cache->Reset(font);
    return *cache;
  }

  int height() const { return height_; }
  int ascent() const { return ascent_; }
  const QFont& font() const { return *font_; }

  // Readies the glyphs of `text`. False if it must go to QPainter whole: it has a control
  // character, a glyph that is not plain pixels of the pen's colour near its cell, or a pair of
  // characters that is not simply its two glyphs side by side.
  bool Prepare(const DrawnChars& text) {
    if (!PrepareChars(text))
      return false;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
      const int first = text[i];
      const int second = text[i + 1];
      State& pair = pairs_[static_cast<size_t>(first * DrawnChars::kKeys + second)];
      if (pair == State::kUnknown)
        pair = RenderPair(first, second);
      if (pair != State::kCached)
        return false;
    }
    return true;
  }

  // Readies the glyphs of `text`, each to be drawn on its own; false if one is not plain pixels.
  bool PrepareChars(const DrawnChars& text) {
    for (size_t i = 0; i < text.size(); ++i) {
      const int key = text[i];
      Entry& entry = chars_[static_cast<size_t>(key)];
      if (entry.state == State::kUnknown)
        RenderChar(key, entry);
      if (entry.state != State::kCached)
        return false;
    }
    return true;
  }

  // The glyph of a character (its key in DrawnChars) of a prepared text.
  const Glyph& operator[](int key) const { return chars_[static_cast<size_t>(key)].glyph; }

 private:
  enum class State : unsigned char { kUnknown, kCached, kPainted };
  struct Entry {
    State state = State::kUnknown;
    Glyph glyph;
  };

  void Reset(const QFont& font) {
    base_ = font;
    font_ = font;
    if (!scale_.unit())
      font_->setPixelSize(scale_.Width(font.pixelSize()));
    metrics_.emplace(*font_);
    height_ = metrics_->height();
    ascent_ = metrics_->ascent();
    chars_ = {};
    pairs_.assign(DrawnChars::kKeys * DrawnChars::kKeys, State::kUnknown);
  }

  // `s` (one or two characters) as QPainter draws it alone; nothing if its ink reaches the
  // edge of the room left around its cell, where it might have been cut off.
  std::optional<Glyph> Render(const QString& s) const {
    const int kMargin = scale_.Width(16);
    constexpr QRgb kPaper = 0xFFFFFFFF;
    constexpr QRgb kInk = 0xFF000000;
    Glyph glyph;
    glyph.advance = metrics_->horizontalAdvance(s);
    QImage scratch(glyph.advance + 2 * kMargin, height_ + 2 * kMargin, QImage::Format_RGB32);
    scratch.fill(kPaper);
    {
      QPainter painter(&scratch);
      painter.setFont(*font_);
      painter.setPen(QColor(kInk));
      painter.drawText(QPoint(kMargin, kMargin + ascent_), s);
    }
    const int width = scratch.width();
    const int height = scratch.height();
    for (int y = 0; y < height; ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
      for (int x = 0; x < width; ++x) {
        if (row[x] == kPaper)
          continue;
        if (row[x] != kInk || x == 0 || y == 0 || x == width - 1 || y == height - 1)
          return std::nullopt;
        const int from = x;
        while (x + 1 < width && row[x + 1] == kInk)
          ++x;
        glyph.runs.push_back({from - kMargin, y - kMargin, x + 1 - from});
      }
    }
    return glyph;
  }

  void RenderChar(int key, Entry& entry) {
    entry.state = State::kPainted;
    if (key < 0x20 || (key >= 0x7F && key < 0xA0))
      return;
    if (std::optional<Glyph> glyph = Render(QString(DrawnChars::Char(key)))) {
      entry.glyph = std::move(*glyph);
      entry.state = State::kCached;
    }
  }

  // Whether the pair of characters, both cached, is drawn as their two glyphs side by side.
  State RenderPair(int first, int second) const {
    const std::optional<Glyph> pair =
        Render(QString(DrawnChars::Char(first)) + DrawnChars::Char(second));
    const Glyph& a = (*this)[first];
    const Glyph& b = (*this)[second];
    if (!pair || pair->advance != a.advance + b.advance)
      return State::kPainted;
    // The pixels of each, as (row, column); the glyphs of the two may overlap.
    std::vector<std::pair<int, int>> apart;
    for (const auto& [glyph, shift] : {std::pair(&a, 0), std::pair(&b, a.advance)}) {
      for (const Glyph::Run& run : glyph->runs) {
        for (int i = 0; i < run.length; ++i)
          apart.emplace_back(run.dy, run.dx + shift + i);
      }
    }
    std::sort(apart.begin(), apart.end());
    apart.erase(std::unique(apart.begin(), apart.end()), apart.end());
    std::vector<std::pair<int, int>> together;
    for (const Glyph::Run& run : pair->runs) {
      for (int i = 0; i < run.length; ++i)
        together.emplace_back(run.dy, run.dx + i);
    }
    return together == apart ? State::kCached : State::kPainted;
  }

  PixelScale scale_;
  // Unset at first: a default QFont may share the application font's data, which is this one.
  std::optional<QFont> base_;  // the program's font, as Font() gave it
  std::optional<QFont> font_;  // and at the cache's scale
  std::optional<QFontMetrics> metrics_;
  int height_ = 0;
  int ascent_ = 0;
  std::array<Entry, DrawnChars::kKeys> chars_;
  std::vector<State> pairs_;  // by first key × kKeys + second
};

// Sets n pixels from `to` on. The compiler leaves a plain loop of single stores as it is, and the
// full-screen fill of a screen's background takes much of a paint's time, so long runs are
// written eight pixels at a time; short ones (the steps of a line, a vertical line's rows) go
// straight.
void FillRow(QRgb* to, int n, QRgb pixel) {
  if (n >= 8) {
    QRgb eight[8];
    std::fill(std::begin(eight), std::end(eight), pixel);
    for (; n >= 8; n -= 8, to += 8)
      std::memcpy(to, eight, sizeof eight);
  }
  for (; n > 0; --n)
    *to++ = pixel;
}

}  // namespace

// The pixels of one drawing call. bits() detaches the image, so it is asked for once per call
// rather than once per row; it is not kept between calls, as the image may have been shared or
// replaced in between.
class QtSurface::Canvas {
 public:
  explicit Canvas(QtSurface& surface)
      : bits_(reinterpret_cast<QRgb*>(surface.image_.bits())),
        stride_(surface.image_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb))),
        boxes_(surface.boxes_) {}

  QRgb* Row(int y) const { return bits_ + y * stride_; }
  const std::vector<Box>& boxes() const { return boxes_; }

  // Fills the pixels l..r-1, t..b-1 (inside the clip and the image).
  void Fill(int l, int t, int r, int b, QRgb pixel) const {
    for (const Box& box : boxes_) {
      const int cl = std::max(l, box.left);
      const int ct = std::max(t, box.top);
      const int cr = std::min(r, box.right);
      const int cb = std::min(b, box.bottom);
      if (cl >= cr || ct >= cb)
        continue;
      QRgb* row = Row(ct);
      for (int y = ct; y < cb; ++y, row += stride_)
        FillRow(row + cl, cr - cl, pixel);
    }
  }

 private:
  QRgb* bits_;
  qsizetype stride_;
  const std::vector<Box>& boxes_;
};

QtSurface::QtSurface(QImage& image, const QRegion& clip, PixelScale scale)
    : image_(image), scale_(scale), clip_(scale.Region(clip)), clipped_(!clip.isEmpty()) {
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

void QtSurface::Line(int x1, int y1, int x2, int y2, PenStyle style, int width, Color color) {
  if (x1 == x2 && y1 == y2)
    return;
  const Canvas canvas(*this);
  const PixelScale& k = scale_;
  const QRgb pixel = Rgb(color);
  const bool dotted = style == PenStyle::kDotted;
  const int w = dotted ? 1 : std::max(width, 1);
  const int half = w / 2;
  const int across = k.Width(w);  // the pen's width in device pixels

  if (!dotted && y1 == y2) {  // start included, end excluded, whichever way it runs
    const int lo = x1 < x2 ? x1 : x2 + 1;
    const int hi = x1 < x2 ? x2 : x1 + 1;
    const int top = k.Band(y1 - half, w);
    canvas.Fill(k.Edge(lo), top, k.Edge(hi), top + across, pixel);
    return;
  }
  if (!dotted && x1 == x2) {
    const int lo = y1 < y2 ? y1 : y2 + 1;
    const int hi = y1 < y2 ? y2 : y1 + 1;
    const int left = k.Band(x1 - half, w);
    canvas.Fill(left, k.Edge(lo), left + across, k.Edge(hi), pixel);
    return;
  }

  const bool xMajor = std::abs(x2 - x1) >= std::abs(y2 - y1);
  // Bresenham from the start point; the end point is never reached. A dotted line steps in
  // client pixels, every other one a dot; a solid one steps in device pixels, with the pen's
  // footprint at every step: `across` pixels across the major axis, centred on the line.
  auto run = [&](int fromX, int fromY, int toX, int toY, auto&& paint) {
    const int dx = std::abs(toX - fromX);
    const int dy = std::abs(toY - fromY);
    const int sx = toX > fromX ? 1 : -1;
    const int sy = toY > fromY ? 1 : -1;
    const int steps = xMajor ? dx : dy;
    int x = fromX;
    int y = fromY;
    int err = (xMajor ? dx : dy) / 2;
    for (int i = 0; i < steps; ++i) {
      paint(i, x, y);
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
  };
  if (dotted) {
    run(x1, y1, x2, y2, [&](int i, int x, int y) {
      if (i % 2 == 0) {
        const int left = k.Band(x, 1);
        const int top = k.Band(y, 1);
        canvas.Fill(left, top, left + across, top + across, pixel);
      }
    });
  } else if (xMajor) {
    run(k.Edge(x1), k.Band(y1 - half, w), k.Edge(x2), k.Band(y2 - half, w),
        [&](int, int x, int y) { canvas.Fill(x, y, x + 1, y + across, pixel); });
  } else {
    run(k.Band(x1 - half, w), k.Edge(y1), k.Band(x2 - half, w), k.Edge(y2),
        [&](int, int x, int y) { canvas.Fill(x, y, x + across, y + 1, pixel); });
  }
}

void QtSurface::Frame(int x1, int y1, int x2, int y2, int width, Color color) {
  Line(x1, y1, x2, y1, PenStyle::kSolid, width, color);
  Line(x2, y1, x2, y2, PenStyle::kSolid, width, color);
  Line(x2, y2, x1, y2, PenStyle::kSolid, width, color);
  Line(x1, y2, x1, y1, PenStyle::kSolid, width, color);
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
    canvas.Fill(left, top, left + across, top + across, Rgb(color));
  }
}

void QtSurface::FilledFrame(int left, int top, int right, int bottom, int width, Color color) {
  if (left > right)
    std::swap(left, right);
  if (top > bottom)
    std::swap(top, bottom);
  if (left == right || top == bottom)
    return;
  const Canvas canvas(*this);
  const PixelScale& k = scale_;
  canvas.Fill(k.Edge(left), k.Edge(top), k.Edge(right), k.Edge(bottom), Rgb(colors::kLightGrey));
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
  canvas.Fill(l, t, r, t + across, pixel);  // top
  canvas.Fill(l, bottomBand, r, b, pixel);  // bottom
  canvas.Fill(l, t, l + across, b, pixel);  // left
  canvas.Fill(rightBand, t, r, b, pixel);   // right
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
  if (text.empty())
    return;
  if (!scale_.unit()) {
    ScaledText(x, y, text, color);
    return;
  }
  const DrawnChars chars(text);
  GlyphCache& glyphs = GlyphCache::Get();
  if (!glyphs.Prepare(chars)) {
    PaintedText(x, y, text, color);
    return;
  }
  int advance = 0;
  for (size_t i = 0; i < chars.size(); ++i)
    advance += glyphs[chars[i]].advance;
  // The opaque light-grey cell first, spaces included; then the glyphs over it.
  const Canvas canvas(*this);
  canvas.Fill(x, y, x + advance, y + glyphs.height(), Rgb(colors::kLightGrey));
  const QRgb pixel = Rgb(color);
  int pen = x;
  for (size_t i = 0; i < chars.size(); ++i) {
    const Glyph& glyph = glyphs[chars[i]];
    for (const Glyph::Run& run : glyph.runs) {
      const int left = pen + run.dx;
      const int top = y + run.dy;
      canvas.Fill(left, top, left + run.length, top + 1, pixel);
    }
    pen += glyph.advance;
  }
}

void QtSurface::ScaledText(int x, int y, std::string_view text, Color color) {
  const DrawnChars chars(text);
  GlyphCache& unit = GlyphCache::Get();  // where each character stands
  GlyphCache& glyphs = GlyphCache::Get(scale_);
  // What QPainter draws whole at 1 (a ligature) it draws whole here too.
  if (!unit.Prepare(chars) || !glyphs.PrepareChars(chars)) {
    PaintedText(x, y, text, color);
    return;
  }
  const PixelScale& k = scale_;
  int advance = 0;
  for (size_t i = 0; i < chars.size(); ++i)
    advance += unit[chars[i]].advance;
  const Canvas canvas(*this);
  canvas.Fill(k.Edge(x), k.Edge(y), k.Edge(x + advance), k.Edge(y + unit.height()),
              Rgb(colors::kLightGrey));
  const QRgb pixel = Rgb(color);
  const int top = k.Edge(y + unit.ascent()) - glyphs.ascent();
  int pen = x;
  for (size_t i = 0; i < chars.size(); ++i) {
    const int at = k.Edge(pen);
    for (const Glyph::Run& run : glyphs[chars[i]].runs) {
      const int left = at + run.dx;
      const int row = top + run.dy;
      canvas.Fill(left, row, left + run.length, row + 1, pixel);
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
  painter.drawText(QPoint(k.Edge(x), k.Edge(y + metrics.ascent())), s);
}

void QtSurface::Bitmap(std::string_view name, int x, int y) {
  const QImage& original = Picture(name);
  if (original.isNull())
    return;
  const QRect area = scale_.Rect(QRect(x, y, original.width(), original.height()));
  const QImage& picture = ScaledPicture(name, scale_, area.size());
  x = area.left();
  y = area.top();
  // Copied pixel by pixel (the old BitBlt), inside the clip; a transparent pixel of the picture,
  // if it has any, lets the background show. No QPainter: its drawImage would convert the
  // picture on a pool of threads at every paint.
  const Canvas canvas(*this);
  for (const Box& box : canvas.boxes()) {
    const int left = std::max(box.left, x);
    const int top = std::max(box.top, y);
    const int right = std::min(box.right, x + picture.width());
    const int bottom = std::min(box.bottom, y + picture.height());
    for (int row = top; row < bottom; ++row) {
      const auto* from = reinterpret_cast<const QRgb*>(picture.constScanLine(row - y));
      QRgb* to = canvas.Row(row);
      for (int col = left; col < right; ++col) {
        const QRgb p = from[col - x];
        const int alpha = qAlpha(p);
        if (alpha == 255) {
          to[col] = p;
        } else if (alpha > 0) {
          const QRgb b = to[col];
          auto mix = [alpha](int f, int g) { return (f * alpha + g * (255 - alpha) + 127) / 255; };
          to[col] = qRgb(mix(qRed(p), qRed(b)), mix(qGreen(p), qGreen(b)), mix(qBlue(p), qBlue(b)));
        }
      }
    }
  }
}

}  // namespace varnel::qt
