// Pictures: the resources copied into the image, resampled to its scale.

#include <QHash>
#include <QImage>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>

#include "qt/qt_resources.h"
#include "qt/qt_surface.h"
#include "qt/surface_canvas.h"

namespace varnel::qt {
namespace {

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

}  // namespace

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

}  // namespace varnel::qt
