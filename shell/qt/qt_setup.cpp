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
  // "VN" at 32 px, and the desktop icon's larger sizes for task bars and window switchers.
  QIcon windowIcon;
  for (const char* file :
       {"vn_icon.png", "icon_48.png", "icon_64.png", "icon_128.png", "icon_256.png"}) {
    const QImage icon = LoadPng(QStringLiteral(":/varnel/") + QLatin1String(file));
    if (!icon.isNull())
      windowIcon.addPixmap(QPixmap::fromImage(icon));
  }
  if (!windowIcon.isNull())
    QApplication::setWindowIcon(windowIcon);
}

}  // namespace varnel::qt
