#include "shell/qt/qt_setup.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>

#include "shell/qt/app_names.h"
#include "shell/qt/qt_font.h"
#include "shell/qt/qt_resources.h"
#include "varnel_version.h"

namespace varnel::qt {
namespace {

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
};

}  // namespace

void SetUpApplication(QApplication& app) {
  NameApplication();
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
  const QImage icon = LoadPng(QStringLiteral(":/varnel/vn_icon.png"));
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
