/*
 * Finds pictures by name, first among the pixel tables compiled in; only a miss there registers
 * the resources and decodes a PNG.
 */
#include "qt/qt_resources.h"

#include <QImageReader>
#include <QtGlobal>

// Q_INIT_RESOURCE must stand outside any namespace.
static void InitVarnelResources() {
  Q_INIT_RESOURCE(resources);
  Q_INIT_RESOURCE(varnel_font);
}

namespace varnel::qt {

void InitResources() {
  // A static local is initialised once, even when threads race here, so later calls register
  // nothing.
  static const bool done = (InitVarnelResources(), true);
  (void)done;
}

QImage LoadPng(const QString& path) {
  InitResources();
  QImageReader reader(path, "png");
  reader.setAutoDetectImageFormat(false);
  QImage image;
  if (!reader.read(&image))
    return QImage();
  // Qt's reader sets a ratio of 2 for a file named "@2x"; 1 keeps sizes in pixels.
  image.setDevicePixelRatio(1.0);
  return image;
}

QImage BuiltInImage(std::string_view name) {
  for (int i = 0; i < kBuiltInPictureCount; ++i) {
    const BuiltInPicture& picture = kBuiltInPictures[i];
    // Rows are packed at 4 bytes a pixel: 32 pixels make 128 bytes.
    if (name == picture.name) {
      // Read only: a change would make a copy of its own.
      return QImage(reinterpret_cast<const uchar*>(picture.pixels), picture.width, picture.height,
                    picture.width * 4, QImage::Format_ARGB32);
    }
  }
  return QImage();
}

QImage ResourcePicture(const QString& name) {
  const QImage builtIn = BuiltInImage(name.toStdString());
  return builtIn.isNull() ? LoadPng(QStringLiteral(":/varnel/") + name + QStringLiteral(".png"))
                          : builtIn;
}

}  // namespace varnel::qt
