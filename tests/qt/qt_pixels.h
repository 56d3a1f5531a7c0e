#pragma once

#include <QImage>
#include <QPoint>
#include <vector>

namespace varnel::qt::testing {

// Every pixel of `image` that is not `background`, row by row.
inline std::vector<QPoint> PaintedPixels(const QImage& image, QRgb background) {
  std::vector<QPoint> painted;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != background)
        painted.emplace_back(x, y);
    }
  }
  return painted;
}

}  // namespace varnel::qt::testing
