/*
 * Draws characters and pairs of characters once with QPainter and records their ink as runs that
 * can be copied later. Get picks the cache for a scale and has Reset empty it when the font has
 * been replaced. Render does the drawing for both RenderChar and RenderPair, whose resulting
 * states decide whether a text may be put together from glyphs. WarmUp does the same work ahead of
 * need, in portions.
 */
#include "qt/glyph_cache.h"

#include <QImage>
#include <QPainter>
#include <iterator>
#include <memory>
#include <utility>

#include "qt/qt_font.h"

namespace varnel::qt {

GlyphCache& GlyphCache::Get(const PixelScale& scale) {
  // Held through pointers so that references already handed out stay valid when the vector grows.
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
  // Asks whether the two fonts share their data, not whether they look alike. A new cache has no
  // base font yet, so this also fills it for the first time.
  if (!cache->base_ || !cache->base_->isCopyOf(font))
    cache->Reset(font);
  return *cache;
}

bool GlyphCache::WarmUp(int count, bool pairs) {
  static const std::vector<int> keys = [] {
    std::vector<int> k;
    for (int c = 0x20; c < 0x7F; ++c)
      k.push_back(c);
    k.push_back(DrawnChars::kFigureSpace);
    return k;
  }();
  const std::size_t n = keys.size();
  // Only real renderings use up `count`; characters already met are passed over free of charge.
  // nextChar_ keeps the place for the next call.
  for (; count > 0 && nextChar_ < n; ++nextChar_) {
    Entry& entry = chars_[static_cast<std::size_t>(keys[nextChar_])];
    if (entry.state == State::kUnknown) {
      RenderChar(keys[nextChar_], entry);
      --count;
    }
  }
  if (!pairs)
    return nextChar_ < n;
  // If any `count` is left here, all characters have been tried, so a pair skipped below has a
  // character that cannot be cached, not one still waiting. With 96 keys, pair 100 is keys 1 and
  // 4: '!' and '$'.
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

void GlyphCache::Reset(const QFont& font) {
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
  // It pointed into the tiles just cleared.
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
  // Tops of -1 and 0 with bottoms of 19 and 20 give a tileTop_ of -1 and 21 rows, enough for every
  // place tried.
  tileTop_ = top;
  tileRows_ = bottom - top;
}

std::optional<Glyph> GlyphCache::Render(const QString& s) const {
  const int kMargin = scale_.Width(16);
  constexpr QRgb kPaper = 0xFFFFFFFF;
  constexpr QRgb kInk = 0xFF000000;
  Glyph glyph;
  glyph.advance = metrics_->horizontalAdvance(s);
  QImage scratch(glyph.advance + 2 * kMargin, height_ + 2 * kMargin, QImage::Format_RGB32);
  scratch.fill(kPaper);
  {
    // The inner scope ends the painter before the pixels are read.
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
      // Format_RGB32 keeps 0xFF in the top byte, so whole pixels can be compared. Any colour but
      // pure paper or ink, such as the grey of antialiasing, means no glyph.
      if (row[x] == kPaper)
        continue;
      if (row[x] != kInk || x == 0 || y == 0 || x == width - 1 || y == height - 1)
        return std::nullopt;
      const int from = x;
      while (x + 1 < width && row[x + 1] == kInk)
        ++x;
      // With a margin of 16, ink in columns 18 to 20 becomes dx 2 and length 3.
      glyph.runs.push_back({from - kMargin, y - kMargin, x + 1 - from});
      const Glyph::Run& run = glyph.runs.back();
      const bool first = glyph.runs.size() == 1;
      glyph.inkLeft = first ? run.dx : std::min(glyph.inkLeft, run.dx);
      glyph.inkTop = first ? run.dy : std::min(glyph.inkTop, run.dy);
      glyph.inkRight = first ? run.dx + run.length : std::max(glyph.inkRight, run.dx + run.length);
      glyph.inkBottom = first ? run.dy + 1 : std::max(glyph.inkBottom, run.dy + 1);
    }
  }
  return glyph;
}

void GlyphCache::RenderChar(int key, Entry& entry) {
  // Set first, so that a control character or a failed rendering is not tried again.
  entry.state = State::kPainted;
  if (key < 0x20 || (key >= 0x7F && key < 0xA0))
    return;
  if (std::optional<Glyph> glyph = Render(QString(DrawnChars::Char(key)))) {
    entry.glyph = std::move(*glyph);
    entry.state = State::kCached;
  }
}

// Both characters have to be cached already, since their runs are read here. Differing advances
// settle the matter before any pixels are compared.
GlyphCache::State GlyphCache::RenderPair(int first, int second) const {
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
  // Overlapping glyphs list a pixel twice, hence the removal of duplicates. `together` needs no
  // sorting: Render scans row by row from the left, which is already this order.
  std::sort(apart.begin(), apart.end());
  apart.erase(std::unique(apart.begin(), apart.end()), apart.end());
  std::vector<std::pair<int, int>> together;
  for (const Glyph::Run& run : pair->runs) {
    for (int i = 0; i < run.length; ++i)
      together.emplace_back(run.dy, run.dx + i);
  }
  return together == apart ? State::kCached : State::kPainted;
}

}  // namespace varnel::qt
