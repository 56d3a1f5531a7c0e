#include "qt/qt_setup.h"

#include <QApplication>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>
#include <cmath>
#include <optional>

#include "qt/qt_font.h"
#include "qt/qt_resources.h"
#include "storage/app_names.h"
#include "varnel_version.h"

namespace varnel::qt {
namespace {

// An icon of the style that is read from its file only when it is first drawn or measured.
class DeferredIcon : public QIconEngine {
 public:
  DeferredIcon(QPointer<QStyle> style, QStyle::StandardPixmap which)
      : style_(std::move(style)), which_(which) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().pixmap(size, 1.0, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Icon().availableSizes(mode, state);
  }
  bool isNull() override { return Icon().isNull(); }
  QIconEngine* clone() const override { return new DeferredIcon(*this); }

 private:
  QIcon& Icon() {
    if (!icon_) {
      icon_ = style_ ? style_->standardIcon(which_) : QIcon();
    }
    return *icon_;
  }

  QPointer<QStyle> style_;
  QStyle::StandardPixmap which_;
  std::optional<QIcon> icon_;
};

// The Windows style, with the menus after a separator of a menu bar at its right end: there
// stands "Help", in the same bar as the other menus, so that Alt and the arrow keys reach it.
class ProgramStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_DrawMenuBarSeparator)
      return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
  // Every menu bar makes a button for the menus that do not fit, with this icon; it is read from
  // a PNG file, and the first read of an image file has Qt look through all its image plug-ins
  // (0.3 ms of the start). The program's menus always fit: the icon is read if it is ever shown.
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                     const QWidget* widget) const override {
    if (option == nullptr && (which == SP_ToolBarHorizontalExtensionButton ||
                              which == SP_ToolBarVerticalExtensionButton)) {
      return QIcon(new DeferredIcon(QPointer<QStyle>(baseStyle()), which));
    }
    return QProxyStyle::standardIcon(which, option, widget);
  }
  // The focused push button: a solid outline in a clear blue, two pixels at 100 % and as much
  // wider as the button's font is larger (the zoom), in place of the style's one-pixel dotted
  // line, which is hard to find. A button without the focus is drawn as the style draws it.
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element == PE_FrameFocusRect && qobject_cast<const QPushButton*>(widget) != nullptr) {
      const int pixels = widget->font().pixelSize();
      const double zoom = pixels > 0 ? static_cast<double>(pixels) / kFontPixelSize : 1.0;
      const int width = std::max(1, static_cast<int>(std::lround(kFocusWidth * zoom)));
      const QRect r = option->rect;
      const QColor blue = QColor::fromRgb(kFocusMarkColor);
      painter->fillRect(QRect(r.left(), r.top(), r.width(), width), blue);
      painter->fillRect(QRect(r.left(), r.bottom() - width + 1, r.width(), width), blue);
      painter->fillRect(QRect(r.left(), r.top(), width, r.height()), blue);
      painter->fillRect(QRect(r.right() - width + 1, r.top(), width, r.height()), blue);
      return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }

 private:
  static constexpr int kFocusWidth = 2;
};

}  // namespace

void SetUpApplication(QApplication& app) {
  storage::NameApplication();
  QCoreApplication::setApplicationVersion(QString::fromLatin1(kProgramVersion));
  QGuiApplication::setDesktopFileName(QStringLiteral("varnel-analyzer"));
  QGuiApplication::setQuitOnLastWindowClosed(false);
  InitResources();
  LoadFont();
  // The plain Windows style: bevelled buttons as on the old platform, no gradients and no
  // antialiasing, the same on every desktop, and quick to draw (a Fusion page of eleven buttons
  // takes about 2 ms longer to its first paint).
  if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows")))
    app.setStyle(new ProgramStyle(style));
  QPalette palette = app.style()->standardPalette();
  const QColor lightGrey(0xC0, 0xC0, 0xC0);
  palette.setColor(QPalette::Window, lightGrey);
  palette.setColor(QPalette::Button, lightGrey);
  app.setPalette(palette);
  QApplication::setFont(WidgetFont());
  // "VN" at 32 px; the desktop icon's larger sizes follow after the first paint
  // (AddLargeWindowIcons).
  const QImage icon = BuiltInImage("vn_icon");
  if (!icon.isNull())
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon)));
}

void AddLargeWindowIcons() {
  QIcon windowIcon = QApplication::windowIcon();
  // Read when the platform asks for them (a task bar, a window switcher), not before.
  for (const char* file : {"icon_48.png", "icon_64.png", "icon_128.png", "icon_256.png"})
    windowIcon.addFile(QStringLiteral(":/varnel/") + QLatin1String(file));
  QApplication::setWindowIcon(windowIcon);
}

}  // namespace varnel::qt
