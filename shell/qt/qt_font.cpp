#include "shell/qt/qt_font.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QResource>
#include <QStringList>

#include "shell/qt/pixel_scale.h"
#include "shell/qt/qt_resources.h"

namespace varnel::qt {
namespace {

struct Faces {
  bool loaded = false;
  QString family = QStringLiteral("DejaVu Sans");
};

Faces& TheFaces() {
  static Faces faces;
  return faces;
}

QFont MakeFont(const QString& family, const QString& style) {
  QFont font(family);
  if (!style.isEmpty())
    font.setStyleName(style);
  font.setPixelSize(kFontPixelSize);
  // No antialiasing and a fixed (full) hinting: the glyphs are plain pixels, the advances whole
  // pixels, and neither depends on the desktop's font settings.
  font.setStyleStrategy(static_cast<QFont::StyleStrategy>(
      QFont::NoAntialias | QFont::NoSubpixelAntialias | QFont::NoFontMerging));
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setKerning(false);
  return font;
}

QFont& DrawingFont() {
  static QFont font = MakeFont(TheFaces().family, QStringLiteral("Condensed"));
  return font;
}

// Registers one face stored uncompressed among the resources, so that Qt and FreeType read it
// where it lies in the program's image instead of a copy. Returns its family, empty on failure.
QString AddFace(const QString& path) {
  const QResource resource(path);
  if (!resource.isValid())
    return {};
  const QByteArray data =
      resource.compressionAlgorithm() == QResource::NoCompression
          ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                    static_cast<qsizetype>(resource.size()))
          : resource.uncompressedData();
  const int id = QFontDatabase::addApplicationFontFromData(data);
  const QStringList families = QFontDatabase::applicationFontFamilies(id);
  return id < 0 || families.isEmpty() ? QString() : families.front();
}

}  // namespace

bool LoadFont() {
  Faces& faces = TheFaces();
  if (faces.loaded)
    return true;
  InitResources();
  const QString regular = AddFace(QStringLiteral(":/varnel/fonts/DejaVuSans.ttf"));
  const QString condensed = AddFace(QStringLiteral(":/varnel/fonts/DejaVuSansCondensed.ttf"));
  if (regular.isEmpty() || condensed.isEmpty())
    return false;
  faces.loaded = true;
  faces.family = condensed;  // both faces belong to one family
  DrawingFont() = MakeFont(faces.family, QStringLiteral("Condensed"));
  return true;
}

const QFont& Font() {
  return DrawingFont();
}

QFont WidgetFont() {
  return MakeFont(TheFaces().family, QStringLiteral("Book"));
}

QFont LargeFont() {
  QFont font = WidgetFont();
  font.setPointSize(10);
  return font;
}

QFont Zoomed(QFont font, double zoom) {
  if (zoom == 1.0)
    return font;
  if (font.pixelSize() > 0) {
    font.setPixelSize(PixelScale(zoom).Width(font.pixelSize()));
  } else {
    font.setPointSizeF(font.pointSizeF() * zoom);
  }
  return font;
}

}  // namespace varnel::qt
