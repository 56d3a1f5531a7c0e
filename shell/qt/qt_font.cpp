#include "shell/qt/qt_font.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QResource>
#include <QStringList>

#include "shell/qt/qt_resources.h"

namespace varnel::qt {
namespace {

QString& Family() {
  static QString family;
  return family;
}

QFont MakeFont(const QString& family) {
  QFont font(family);
  font.setPixelSize(kFontPixelSize);
  // No antialiasing and a fixed (full) hinting: the glyphs are plain pixels, the advances whole
  // pixels, and neither depends on the desktop's font settings.
  font.setStyleStrategy(static_cast<QFont::StyleStrategy>(
      QFont::NoAntialias | QFont::NoSubpixelAntialias | QFont::NoFontMerging));
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setKerning(false);
  return font;
}

QFont& TheFont() {
  static QFont font = MakeFont(Family().isEmpty() ? QStringLiteral("DejaVu Sans") : Family());
  return font;
}

}  // namespace

bool LoadFont() {
  if (!Family().isEmpty())
    return true;
  InitResources();
  // The font is stored uncompressed among the resources, so Qt and FreeType can read it where
  // it lies in the program's image instead of a copy.
  const QResource resource(QStringLiteral(":/varnel/fonts/DejaVuSans.ttf"));
  if (!resource.isValid())
    return false;
  const QByteArray data =
      resource.compressionAlgorithm() == QResource::NoCompression
          ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                    static_cast<qsizetype>(resource.size()))
          : resource.uncompressedData();
  const int id = QFontDatabase::addApplicationFontFromData(data);
  const QStringList families = QFontDatabase::applicationFontFamilies(id);
  if (id < 0 || families.isEmpty())
    return false;
  Family() = families.front();
  TheFont() = MakeFont(Family());
  return true;
}

const QFont& Font() {
  return TheFont();
}

QFont LargeFont() {
  QFont font = TheFont();
  font.setPointSize(10);
  return font;
}

}  // namespace varnel::qt
