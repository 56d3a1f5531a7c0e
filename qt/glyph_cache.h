#pragma once

// The texts' glyphs, rendered once and copied.

#include <QFont>
#include <QFontMetrics>
#include <QRgb>
#include <QString>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "qt/pixel_scale.h"

namespace varnel::qt {

inline bool IsDigit(char c) {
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
  static GlyphCache& Get(const PixelScale& scale = PixelScale());

  int height() const { return height_; }
  int ascent() const { return ascent_; }
  const QFont& font() const { return *font_; }

  // Readies, ahead of their first use, the glyphs of the printable ASCII characters and of the
  // figure space, then (if `pairs`) their pairs: up to `count` renderings more. False once all
  // are ready.
  bool WarmUp(int count, bool pairs);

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

  void Reset(const QFont& font);

  // `s` (one or two characters) as QPainter draws it alone; nothing if its ink reaches the
  // edge of the room left around its cell, where it might have been cut off.
  std::optional<Glyph> Render(const QString& s) const;

  void RenderChar(int key, Entry& entry);

  // Whether the pair of characters, both cached, is drawn as their two glyphs side by side.
  State RenderPair(int first, int second) const;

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

}  // namespace varnel::qt
