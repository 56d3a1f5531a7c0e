#include "qt/qt_surface.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iterator>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

#include "qt/qt_font.h"
#include "qt/qt_resources.h"

namespace varnel::qt {
namespace {

QRgb Rgb(Color color) {
  return qRgb(color.r, color.g, color.b);
}
QColor ToQColor(Color color) {
  return QColor(color.r, color.g, color.b);
}

const QImage& Picture(std::string_view name);

// A picture as the surface copies it: ARGB32, or RGB32 when every pixel is opaque, so that its
// rows can be copied whole.
QImage ForCopying(const QImage& picture) {
  QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < argb.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    if (std::any_of(row, row + argb.width(), [](QRgb p) { return qAlpha(p) != 255; }))
      return argb;
  }
  return argb.convertToFormat(QImage::Format_RGB32);
}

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
  // Resampled from ARGB32 whether or not the picture is opaque, which gives other pixels.
  QImage image = picture.convertToFormat(QImage::Format_ARGB32)
                     .scaled(size, Qt::IgnoreAspectRatio,
                             whole ? Qt::FastTransformation : Qt::SmoothTransformation);
  scaled.push_back({key, size, ForCopying(image)});
  return scaled.back().image;
}

const QImage& Picture(std::string_view name) {
  static QHash<QString, QImage> pictures;
  const QString key = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
  auto it = pictures.find(key);
  if (it == pictures.end()) {
    const QImage picture = ResourcePicture(key.toLower());
    it = pictures.insert(key, picture.isNull() ? picture : ForCopying(picture));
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
    // Worked out once: a text's keys are read several times over while it is drawn.
    const size_t kept = std::min(text.size(), kKept);
    for (size_t i = 0; i < kept; ++i)
      keys_[i] = static_cast<std::uint16_t>(KeyOf(i));
  }

  size_t size() const { return text_.size(); }
  // The key of character i: 0..255 for the byte itself, kFigureSpace for a digit-wide space.
  int operator[](size_t i) const { return i < kKept ? keys_[i] : KeyOf(i); }

  static QChar Char(int key) { return key == kFigureSpace ? QChar(0x2007) : QChar(key); }
  QString ToQString() const {
    QString s;
    s.reserve(static_cast<qsizetype>(size()));
    for (size_t i = 0; i < size(); ++i)
      s.append(Char((*this)[i]));
    return s;
  }

 private:
  static constexpr size_t kKept = 128;  // longer than any text of the screens

  int KeyOf(size_t i) const {
    const char c = text_[i];
    if (c != ' ')
      return static_cast<unsigned char>(c);
    const bool padding = i < lead_ || i >= trail_;
    const bool byDigit =
        (i > 0 && IsDigit(text_[i - 1])) || (i + 1 < text_.size() && IsDigit(text_[i + 1]));
    return padding || byDigit ? kFigureSpace : ' ';
  }

  std::string_view text_;
  size_t lead_;                            // the first character that is not a space
  size_t trail_;                           // one past the last one that is not a space
  std::array<std::uint16_t, kKept> keys_;  // of the first kKept characters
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
  // The bounding box of the runs, right and bottom exclusive (all 0 for a blank).
  int inkLeft = 0, inkTop = 0, inkRight = 0, inkBottom = 0;
};

}  // namespace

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

  // Readies, ahead of their first use, the glyphs of the printable ASCII characters and of the
  // figure space, then (if `pairs`) their pairs: up to `count` renderings more. False once all
  // are ready.
  bool WarmUp(int count, bool pairs) {
    static const std::vector<int> keys = [] {
      std::vector<int> k;
      for (int c = 0x20; c < 0x7F; ++c)
        k.push_back(c);
      k.push_back(DrawnChars::kFigureSpace);
      return k;
    }();
    const std::size_t n = keys.size();
    for (; count > 0 && nextChar_ < n; ++nextChar_) {
      Entry& entry = chars_[static_cast<std::size_t>(keys[nextChar_])];
      if (entry.state == State::kUnknown) {
        RenderChar(keys[nextChar_], entry);
        --count;
      }
    }
    if (!pairs)
      return nextChar_ < n;
    for (; count > 0 && nextPair_ < n * n; ++nextPair_) {
      const int first = keys[nextPair_ / n];
      const int second = keys[nextPair_ % n];
      State& pair = pairs_[static_cast<std::size_t>(first * DrawnChars::kKeys + second)];
      if (pair != State::kUnknown ||
          chars_[static_cast<std::size_t>(first)].state != State::kCached ||
          chars_[static_cast<std::size_t>(second)].state != State::kCached) {
        continue;
      }
      pair = RenderPair(first, second);
      --count;
    }
    return nextChar_ < n || nextPair_ < n * n;
  }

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

  // The rows of a text cell, counted from its glyphs' top row: every cell starts at tileTop() or
  // below and ends at tileTop() + tileRows() or above, wherever its text stands.
  int tileTop() const { return tileTop_; }
  int tileRows() const { return tileRows_; }

  // A character of a prepared text in one colour as its text cell holds it: light grey with the
  // glyph's ink, tileRows() rows of `width` pixels from tileTop() on, `width` a character's
  // widest place in the cell. Texts are opaque, so a text's cell is these tiles copied side by
  // side, row by row, and only the ink a glyph has outside its own place is drawn over them.
  const QRgb* Tile(int key, QRgb pixel, int width) {
    Tiles* tiles = lastTiles_ != nullptr && lastTiles_->pixel == pixel ? lastTiles_ : nullptr;
    for (auto it = tiles_.begin(); tiles == nullptr && it != tiles_.end(); ++it) {
      if (it->pixel == pixel)
        tiles = &*it;
    }
    if (tiles == nullptr) {
      tiles_.emplace_back();
      tiles = &tiles_.back();
      tiles->pixel = pixel;
    }
    lastTiles_ = tiles;
    std::vector<QRgb>& tile = tiles->tiles[static_cast<size_t>(key)];
    if (tile.empty()) {
      tile.assign(static_cast<size_t>(width) * static_cast<size_t>(tileRows_), kTileGrey);
      for (const Glyph::Run& run : (*this)[key].runs) {
        const int row = run.dy - tileTop_;
        if (row < 0 || row >= tileRows_)
          continue;
        const int from = std::max(run.dx, 0);
        const int to = std::min(run.dx + run.length, width);
        for (int col = from; col < to; ++col)
          tile[static_cast<size_t>(row * width + col)] = pixel;
      }
    }
    return tile.data();
  }

 private:
  enum class State : unsigned char { kUnknown, kCached, kPainted };
  struct Entry {
    State state = State::kUnknown;
    Glyph glyph;
  };
  static constexpr QRgb kTileGrey = 0xFFC0C0C0;  // qRgb(0xC0, 0xC0, 0xC0)
  struct Tiles {                                 // the tiles of one colour, by key
    QRgb pixel = 0;
    std::array<std::vector<QRgb>, DrawnChars::kKeys> tiles;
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
    nextChar_ = 0;
    nextPair_ = 0;
    tiles_.clear();
    lastTiles_ = nullptr;
    // Where a cell's rows lie from its glyphs' top row: at a fractional scale that moves by a
    // pixel with the text's place (the places of a few client pixels repeat).
    const QFontMetrics unit(font);
    int top = 0;
    int bottom = 0;
    for (int y = 0; y < 64; ++y) {
      const int glyphTop = scale_.Edge(y + unit.ascent()) - ascent_;
      const int cellTop = scale_.Edge(y) - glyphTop;
      const int cellBottom = scale_.Edge(y + unit.height()) - glyphTop;
      top = y == 0 ? cellTop : std::min(top, cellTop);
      bottom = y == 0 ? cellBottom : std::max(bottom, cellBottom);
    }
    tileTop_ = top;
    tileRows_ = bottom - top;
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
        const Glyph::Run& run = glyph.runs.back();
        const bool first = glyph.runs.size() == 1;
        glyph.inkLeft = first ? run.dx : std::min(glyph.inkLeft, run.dx);
        glyph.inkTop = first ? run.dy : std::min(glyph.inkTop, run.dy);
        glyph.inkRight =
            first ? run.dx + run.length : std::max(glyph.inkRight, run.dx + run.length);
        glyph.inkBottom = first ? run.dy + 1 : std::max(glyph.inkBottom, run.dy + 1);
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
  std::size_t nextChar_ = 0;  // the next character WarmUp looks at
  std::size_t nextPair_ = 0;  // and the next pair
  int tileTop_ = 0;
  int tileRows_ = 0;
  std::deque<Tiles> tiles_;     // one for each colour met; kept in place as it grows
  Tiles* lastTiles_ = nullptr;  // those of the colour asked for last
};

namespace {

// Sets n pixels from `to` on. The full-screen fill of a screen's background is much of a paint's
// time, so long runs go as fast as QImage::fill: 32 bytes at a time, with AVX2 where the
// processor has it (the plain loop of single stores is left as it is by the compiler): the
// first and the last eight pixels unaligned, overlapping what lies between them, and that on
// 32-byte boundaries. Short ones (the steps of a line, a glyph's runs) are plain loops.
using EightPixels = QRgb __attribute__((vector_size(32)));

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VARNEL_WITH_AVX2 __attribute__((target_clones("avx2", "default")))
#define VARNEL_INLINED __attribute__((always_inline)) inline
#else
#define VARNEL_WITH_AVX2
#define VARNEL_INLINED inline
#endif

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

// FillRows in one call for a whole rectangle, as a text's cell is fifteen rows.
VARNEL_WITH_AVX2 void FillLongRows(QRgb* to, qsizetype stride, int n, int rows, QRgb pixel) {
  FillRows(to, stride, n, rows, pixel);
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

// A rectangle filled light grey with an outline, in device pixels, right and bottom exclusive:
// the inside, and the outline's bands of `across` pixels, the top and bottom ones from left to
// right, the side ones from top to bottom. The outline covers the inside where they meet.
struct FramedRect {
  int insideLeft, insideTop, insideRight, insideBottom;
  int left, top, right, bottom;
  int across;
  QRgb inside, outline;
};

// Draws it row by row, each row once: the background of a screen is one of these, drawn over
// the whole picture, which in five fills (the inside, then the four sides) the image's rows
// would each have to come back for.
VARNEL_WITH_AVX2 void FillFramedRows(QRgb* bits, qsizetype stride, const FramedRect& f) {
  const int from = std::min(f.insideTop, f.top);
  const int to = std::max(f.insideBottom, f.bottom);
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

// `rows` rows of n pixels from `to` on, `stride` pixels apart, a column of a few pixels across
// as straight stores.
void DrawColumn(QRgb* to, qsizetype stride, int n, int rows, QRgb pixel) {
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
        std::fill_n(to, n, pixel);
    }
  }
}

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

// A part of a text's cell: a character's tile, or light grey alone (blanks, one after another).
struct TextPiece {
  const QRgb* tile;  // nullptr: light grey alone
  int at;            // the first column
  int width;         // the columns of the cell it covers
  int tileWidth;
};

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
  void Fill(int l, int t, int r, int b, QRgb pixel) const {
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

  // Fill, for the lines and rectangles that are often drawn over themselves. Where the drawn
  // area is kept, which is then what is shown again, only what changes is written and marked: in
  // each row from the first pixel of another colour to the last one. Drawing what is already
  // there (a mark redrawn in its colour, an empty cell wiped) costs a look at its pixels and
  // shows nothing again.
  void FillChanged(int l, int t, int r, int b, QRgb pixel) const {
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
  void Dots(int x1, int y1, int x2, int y2, const PixelScale& k, QRgb pixel) const {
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

 private:
  QRgb* bits_;
  qsizetype stride_;
  const std::vector<Box>& boxes_;
  DrawnArea* drawn_;
};

QtSurface::QtSurface(QImage& image, const QRegion& clip, PixelScale scale)
    : image_(image), scale_(scale), clip_(scale.Region(clip)), clipped_(!clip.isEmpty()) {
  // bits() detaches the image, so it is asked for once, here, and not at every drawing call
  // (a screen's update draws a thousand short lines).
  bits_ = reinterpret_cast<QRgb*>(image_.bits());
  stride_ = image_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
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

void QtSurface::AddColumn(int left, int top, int right, int bottom, QRgb pixel) {
  for (const Box& box : boxes_) {
    const Column c = {std::max(left, box.left), std::max(top, box.top), std::min(right, box.right),
                      std::min(bottom, box.bottom), pixel};
    if (c.left >= c.right || c.top >= c.bottom)
      continue;
    if (drawn_ != nullptr)
      drawn_->Add(c.left, c.top, c.right, c.bottom);
    // Beside the one kept last, on the same rows in the same colour (the strokes of a block):
    // one wider column.
    if (!columns_.empty()) {
      Column& last = columns_.back();
      if (last.top == c.top && last.bottom == c.bottom && last.pixel == c.pixel &&
          (last.right == c.left || c.right == last.left)) {
        last.left = std::min(last.left, c.left);
        last.right = std::max(last.right, c.right);
        continue;
      }
    }
    columns_.push_back(c);
  }
}

void QtSurface::Flush() {
  if (columns_.empty())
    return;
  const std::vector<Column>& c = columns_;
  if (c.size() <= 2) {  // a bar, a frame's sides: nothing to gain by a sweep
    for (const Column& column : c)
      DrawColumn(bits_ + column.top * stride_ + column.left, stride_, column.right - column.left,
                 column.bottom - column.top, column.pixel);
    columns_.clear();
    return;
  }
  // Kept from one sweep to the next, so that a sweep does not allocate.
  struct Sweep {
    std::vector<std::uint32_t> order;   // the columns by their first row
    std::vector<std::uint32_t> across;  // those over the rows being drawn, in the order drawn
    std::vector<std::uint32_t> merged;
    std::vector<int> starts;  // how many columns start above each row (for the order)
    struct Run {
      int left, width;
      QRgb pixel;
    };
    std::vector<Run> runs;  // what the columns across cover of a row, in the order drawn
  };
  static thread_local Sweep sweep;
  auto& [order, across, merged, starts, runs] = sweep;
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
  // Down the rows, from one row where a column starts or ends to the next: every row between
  // gets the same pixels, in the order drawn, so that where columns overlap the one drawn last
  // is written last.
  across.clear();
  std::size_t next = 0;
  int y = 0;
  while (next < n || !across.empty()) {
    if (across.empty())
      y = c[order[next]].top;
    const std::size_t kept = across.size();
    for (; next < n && c[order[next]].top == y; ++next)
      across.push_back(order[next]);
    if (kept > 0 && kept < across.size() && across[kept - 1] > across[kept]) {
      merged.resize(across.size());
      std::merge(across.begin(), across.begin() + static_cast<std::ptrdiff_t>(kept),
                 across.begin() + static_cast<std::ptrdiff_t>(kept), across.end(), merged.begin());
      across.swap(merged);
    }
    int until = next < n ? c[order[next]].top : std::numeric_limits<int>::max();
    runs.clear();
    const QRgb pixel = c[across.front()].pixel;
    bool dots = true;  // all one pixel wide, in one colour (a chart's marks)
    for (const std::uint32_t i : across) {
      const Column& column = c[i];
      until = std::min(until, column.bottom);
      runs.push_back({column.left, column.right - column.left, column.pixel});
      dots = dots && column.right - column.left == 1 && column.pixel == pixel;
    }
    for (QRgb* row = bits_ + y * stride_; y < until; ++y, row += stride_) {
      if (dots) {
        for (const Sweep::Run& run : runs)
          row[run.left] = pixel;
      } else {
        for (const Sweep::Run& run : runs)
          std::fill_n(row + run.left, run.width, run.pixel);
      }
    }
    std::erase_if(across, [&c, y](std::uint32_t i) { return c[i].bottom == y; });
  }
  columns_.clear();
}

void QtSurface::Line(int x1, int y1, int x2, int y2, PenStyle style, int width, Color color) {
  if (x1 != x2 || style != PenStyle::kSolid) {
    OtherLine(x1, y1, x2, y2, style, width, color);
  } else if (y1 != y2) {
    VerticalLine(x1, y1, y2, width, Rgb(color));
  }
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

  Flush();
  if (!dotted && y1 == y2) {  // start included, end excluded, whichever way it runs
    const int lo = x1 < x2 ? x1 : x2 + 1;
    const int hi = x1 < x2 ? x2 : x1 + 1;
    const int top = k.Band(y1 - half, w);
    canvas.FillChanged(k.Edge(lo), top, k.Edge(hi), top + across, pixel);
    return;
  }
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

// Much of what the screens draw are solid vertical lines (the marks of the patterns, a thousand
// at every click, the rules of the tables and the calendar), so they take the shortest way to
// the pixels. A short one walks few rows: drawn at once, unless lines before it are still kept
// (it must then come after them). A tall one is kept for the sweep of Flush, except where the
// drawn area is kept: there each is drawn at once, writing and marking only what changes.
void QtSurface::VerticalLine(int x, int y1, int y2, int width, QRgb pixel) {
  const PixelScale& k = scale_;
  const int w = std::max(width, 1);
  const int lo = y1 < y2 ? y1 : y2 + 1;  // start included, end excluded, whichever way it runs
  const int hi = y1 < y2 ? y2 : y1 + 1;
  const int left = k.Band(x - w / 2, w);
  const int right = left + k.Width(w);
  const int top = k.Edge(lo);
  const int bottom = k.Edge(hi);
  constexpr int kShort = 16;
  if (drawn_ != nullptr || (columns_.empty() && bottom - top < kShort)) {
    Canvas(*this).FillChanged(left, top, right, bottom, pixel);
  } else {
    AddColumn(left, top, right, bottom, pixel);
  }
}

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
    FillFramedRows(
        canvas.Row(0), canvas.stride(),
        {insideLeft, insideTop, insideRight, insideBottom, l, t, r, b, across, grey, pixel});
    return;
  }
  canvas.FillChanged(insideLeft, insideTop, insideRight, insideBottom, grey);
  canvas.FillChanged(l, t, r, t + across, pixel);  // top
  canvas.FillChanged(l, bottomBand, r, b, pixel);  // bottom
  canvas.FillChanged(l, t, l + across, b, pixel);  // left
  canvas.FillChanged(rightBand, t, r, b, pixel);   // right
}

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

void QtSurface::Bitmap(std::string_view name, int x, int y) {
  Flush();
  const QImage& original = Picture(name);
  if (original.isNull())
    return;
  const QRect area = scale_.Rect(QRect(x, y, original.width(), original.height()));
  const QImage& picture = ScaledPicture(name, scale_, area.size());
  x = area.left();
  y = area.top();
  // Copied pixel by pixel (the old BitBlt), inside the clip; a transparent pixel of the picture,
  // if it has any, lets the background show. No QPainter: its drawImage would convert the
  // picture on a pool of threads at every paint. An opaque picture is copied row by row.
  const Canvas canvas(*this);
  const bool opaque = picture.format() == QImage::Format_RGB32;
  const auto* pixels = reinterpret_cast<const QRgb*>(picture.constBits());
  const qsizetype pitch = picture.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
  for (const Box& box : canvas.boxes()) {
    const int left = std::max(box.left, x);
    const int top = std::max(box.top, y);
    const int right = std::min(box.right, x + picture.width());
    const int bottom = std::min(box.bottom, y + picture.height());
    if (left >= right || top >= bottom)
      continue;
    canvas.Mark(left, top, right, bottom);
    for (int row = top; row < bottom; ++row) {
      const QRgb* from = pixels + (row - y) * pitch;
      QRgb* to = canvas.Row(row);
      if (opaque) {
        std::memcpy(to + left, from + (left - x), static_cast<size_t>(right - left) * sizeof(QRgb));
        continue;
      }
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

DrawnArea::DrawnArea(int width, int height)
    : columns_((std::max(width, 0) + kTile - 1) / kTile),
      rows_((std::max(height, 0) + kTile - 1) / kTile),
      tiles_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_)) {}

void DrawnArea::Add(int left, int top, int right, int bottom) {
  if (left >= right || top >= bottom || left < 0 || top < 0)
    return;
  empty_ = false;
  const int lastColumn = std::min((right - 1) / kTile, columns_ - 1);
  const int lastRow = std::min((bottom - 1) / kTile, rows_ - 1);
  for (int row = top / kTile; row <= lastRow; ++row) {
    const int t = std::max(top, row * kTile);
    const int b = std::min(bottom, (row + 1) * kTile);
    for (int column = left / kTile; column <= lastColumn; ++column) {
      const int l = std::max(left, column * kTile);
      const int r = std::min(right, (column + 1) * kTile);
      Span& tile = tiles_[static_cast<std::size_t>(row * columns_ + column)];
      if (tile.left >= tile.right) {
        tile = {l, t, r, b};
      } else {
        tile = {std::min(tile.left, l), std::min(tile.top, t), std::max(tile.right, r),
                std::max(tile.bottom, b)};
      }
    }
  }
}

QRegion DrawnArea::Region() const {
  std::vector<Span> boxes;
  std::vector<Span> above;  // the boxes of the row of tiles above, to join with
  QRegion region;
  for (int row = 0; row < rows_; ++row) {
    std::vector<Span> here;
    for (int column = 0; column < columns_;) {
      const Span* tile = &tiles_[static_cast<std::size_t>(row * columns_ + column)];
      if (tile->left >= tile->right) {
        ++column;
        continue;
      }
      Span run = *tile;
      for (++column; column < columns_; ++column) {
        tile = &tiles_[static_cast<std::size_t>(row * columns_ + column)];
        if (tile->left >= tile->right)
          break;
        run = {run.left, std::min(run.top, tile->top), tile->right,
               std::max(run.bottom, tile->bottom)};
      }
      here.push_back(run);
    }
    // A box that continues one of the row above, with the same sides, makes it longer.
    for (Span& box : here) {
      for (Span& up : above) {
        if (up.left == box.left && up.right == box.right && up.bottom == box.top) {
          box.top = up.top;
          up.right = up.left;  // taken over
        }
      }
    }
    for (const Span& up : above) {
      if (up.left < up.right)
        boxes.push_back(up);
    }
    above = std::move(here);
  }
  boxes.insert(boxes.end(), above.begin(), above.end());
  for (const Span& box : boxes)
    region += QRect(box.left, box.top, box.right - box.left, box.bottom - box.top);
  return region;
}

}  // namespace varnel::qt
