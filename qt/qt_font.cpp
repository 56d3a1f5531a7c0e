#include "qt/qt_font.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QResource>
#include <QStringList>

#include "qt/pixel_scale.h"
#include "qt/qt_resources.h"

namespace varnel::qt {
namespace {

struct Faces {
  bool loaded = false;
  bool screensFace = false;  // the condensed face has been registered
  QString family = QStringLiteral("DejaVu Sans");
};

const QString kRegularFace = QStringLiteral(":/varnel/fonts/DejaVuSans.ttf");
const QString kCondensedFace = QStringLiteral(":/varnel/fonts/DejaVuSansCondensed.ttf");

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
  // Only the widgets' face now: registering a face costs a millisecond or two, and the start
  // draws no text of a screen. The screens' face follows at its first use (Font()), which the
  // idle time after the first paint usually sees to.
  const QString regular = AddFace(kRegularFace);
  if (regular.isEmpty() || !QResource(kCondensedFace).isValid())
    return false;
  faces.loaded = true;
  faces.family = regular;  // both faces belong to one family
  return true;
}

const QFont& Font() {
  Faces& faces = TheFaces();
  if (faces.loaded && !faces.screensFace) {
    faces.screensFace = true;
    const QString condensed = AddFace(kCondensedFace);
    if (!condensed.isEmpty())
      DrawingFont() = MakeFont(condensed, QStringLiteral("Condensed"));
  }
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
