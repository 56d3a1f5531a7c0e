#include "shell/qt/qt_surface.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <utility>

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

// A text as drawn: single-byte characters, and every space a figure space (U+2007), which is as
// wide as a digit, so that " 7 " covers "27 " and "  7" covers "130".
QString Drawn(std::string_view text) {
  QString s = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
  s.replace(QLatin1Char(' '), QChar(0x2007));
  return s;
}

}  // namespace

QtSurface::QtSurface(QImage& image, const QRegion& clip)
    : image_(image), clip_(clip), clipped_(!clip.isEmpty()) {}

void QtSurface::Fill(int l, int t, int r, int b, Color color) {
  l = std::max(l, 0);
  t = std::max(t, 0);
  r = std::min(r, image_.width());
  b = std::min(b, image_.height());
  if (l >= r || t >= b)
    return;
  const QRgb pixel = Rgb(color);
  auto fill = [&](int fl, int ft, int fr, int fb) {
    for (int y = ft; y < fb; ++y) {
      auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
      std::fill(line + fl, line + fr, pixel);
    }
  };
  if (!clipped_) {
    fill(l, t, r, b);
    return;
  }
  for (const QRect& c : clip_) {
    const int cl = std::max(l, c.left());
    const int ct = std::max(t, c.top());
    const int cr = std::min(r, c.left() + c.width());
    const int cb = std::min(b, c.top() + c.height());
    if (cl < cr && ct < cb)
      fill(cl, ct, cr, cb);
  }
}

// A pen's footprint at one step of a line: `width` pixels across the line, centred on (x, y).
void QtSurface::FillSpan(int x, int y, bool vertical, int width, Color color) {
  const int from = -(width / 2);
  if (vertical) {
    Fill(x, y + from, x + 1, y + from + width, color);
  } else {
    Fill(x + from, y, x + from + width, y + 1, color);
  }
}

void QtSurface::Line(int x1, int y1, int x2, int y2, PenStyle style, int width, Color color) {
  if (x1 == x2 && y1 == y2)
    return;
  const bool dotted = style == PenStyle::kDotted;
  const int w = dotted ? 1 : std::max(width, 1);
  const int half = w / 2;

  if (!dotted && y1 == y2) {  // start included, end excluded, whichever way it runs
    const int lo = x1 < x2 ? x1 : x2 + 1;
    const int hi = x1 < x2 ? x2 : x1 + 1;
    Fill(lo, y1 - half, hi, y1 - half + w, color);
    return;
  }
  if (!dotted && x1 == x2) {
    const int lo = y1 < y2 ? y1 : y2 + 1;
    const int hi = y1 < y2 ? y2 : y1 + 1;
    Fill(x1 - half, lo, x1 - half + w, hi, color);
    return;
  }

  // Bresenham from the start point; the end point is never reached.
  const int dx = std::abs(x2 - x1);
  const int dy = std::abs(y2 - y1);
  const int sx = x2 > x1 ? 1 : -1;
  const int sy = y2 > y1 ? 1 : -1;
  const bool xMajor = dx >= dy;
  const int steps = xMajor ? dx : dy;
  int x = x1;
  int y = y1;
  int err = (xMajor ? dx : dy) / 2;
  for (int i = 0; i < steps; ++i) {
    if (!dotted || i % 2 == 0)
      FillSpan(x, y, xMajor, w, color);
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
}

void QtSurface::Frame(int x1, int y1, int x2, int y2, int width, Color color) {
  Line(x1, y1, x2, y1, PenStyle::kSolid, width, color);
  Line(x2, y1, x2, y2, PenStyle::kSolid, width, color);
  Line(x2, y2, x1, y2, PenStyle::kSolid, width, color);
  Line(x1, y2, x1, y1, PenStyle::kSolid, width, color);
  const int w = std::max(width, 1);
  if (w == 1)
    return;  // the start points already close the corners
  const int from = -(w / 2);
  const std::pair<int, int> corners[] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
  for (const auto& [cx, cy] : corners) {
    Fill(cx + from, cy + from, cx + from + w, cy + from + w, color);
  }
}

void QtSurface::FilledFrame(int left, int top, int right, int bottom, int width, Color color) {
  if (left > right)
    std::swap(left, right);
  if (top > bottom)
    std::swap(top, bottom);
  if (left == right || top == bottom)
    return;
  Fill(left, top, right, bottom, colors::kLightGrey);
  // The outline is centred on the rectangle's border pixels: columns left and right-1, rows top
  // and bottom-1.
  const int w = std::max(width, 1);
  const int from = -(w / 2);
  const int l = left + from;
  const int t = top + from;
  const int r = right - 1 + from + w;  // exclusive
  const int b = bottom - 1 + from + w;
  Fill(l, t, r, t + w, color);              // top
  Fill(l, bottom - 1 + from, r, b, color);  // bottom
  Fill(l, t, l + w, b, color);              // left
  Fill(right - 1 + from, t, r, b, color);   // right
}

QRect QtSurface::TextCell(std::string_view text) {
  const QFontMetrics metrics(Font());
  return QRect(0, 0, metrics.horizontalAdvance(Drawn(text)), metrics.height());
}

void QtSurface::Text(int x, int y, std::string_view text, Color color) {
  if (text.empty())
    return;
  const QString s = Drawn(text);
  const QFont& font = Font();
  const QFontMetrics metrics(font);
  // The opaque light-grey cell first, spaces included; then the glyphs over it.
  Fill(x, y, x + metrics.horizontalAdvance(s), y + metrics.height(), colors::kLightGrey);
  QPainter painter(&image_);
  if (clipped_)
    painter.setClipRegion(clip_);
  painter.setFont(font);
  painter.setPen(ToQColor(color));
  painter.drawText(QPoint(x, y + metrics.ascent()), s);
}

void QtSurface::Bitmap(std::string_view name, int x, int y) {
  const QImage& picture = Picture(name);
  if (picture.isNull())
    return;
  // Copied pixel by pixel (the old BitBlt), inside the clip; a transparent pixel of the picture,
  // if it has any, lets the background show. No QPainter: its drawImage would convert the
  // picture on a pool of threads at every paint.
  const QRect target = QRect(x, y, picture.width(), picture.height()) & image_.rect();
  auto copy = [&](const QRect& area) {
    for (int row = area.top(); row <= area.bottom(); ++row) {
      const auto* from = reinterpret_cast<const QRgb*>(picture.constScanLine(row - y));
      auto* to = reinterpret_cast<QRgb*>(image_.scanLine(row));
      for (int col = area.left(); col <= area.right(); ++col) {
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
  };
  if (!clipped_) {
    copy(target);
    return;
  }
  for (const QRect& c : clip_) {
    const QRect area = target & c;
    if (!area.isEmpty())
      copy(area);
  }
}

}  // namespace varnel::qt
