#include "shell/qt/qt_setup.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QStyle>
#include <QStyleFactory>

#include "shell/qt/app_names.h"
#include "shell/qt/qt_font.h"
#include "shell/qt/qt_resources.h"

namespace varnel::qt {

void SetUpApplication(QApplication& app) {
  NameApplication();
  QGuiApplication::setDesktopFileName(QStringLiteral("varnel-analyzer"));
  QGuiApplication::setQuitOnLastWindowClosed(false);
  InitResources();
  LoadFont();
  // The plain Windows style: bevelled buttons as on the old platform, no gradients and no
  // antialiasing, the same on every desktop, and quick to draw (a Fusion page of eleven buttons
  // takes about 2 ms longer to its first paint).
  if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows")))
    app.setStyle(style);
  QPalette palette = app.style()->standardPalette();
  const QColor lightGrey(0xC0, 0xC0, 0xC0);
  palette.setColor(QPalette::Window, lightGrey);
  palette.setColor(QPalette::Button, lightGrey);
  app.setPalette(palette);
  QApplication::setFont(WidgetFont());
  const QImage icon = LoadPng(QStringLiteral(":/varnel/vn_icon.png"));
  if (!icon.isNull())
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon)));
}

}  // namespace varnel::qt
