#pragma once

// The widgets of the platform's windows: the top-level window, and the pages stacked in it.

#include <QCloseEvent>
#include <QColor>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMoveEvent>
#include <QMultiHash>
#include <QRect>
#include <QRectF>
#include <QRegion>
#include <QResizeEvent>
#include <QShowEvent>
#include <QString>
#include <QWidget>
#include <QWindow>
#include <string>
#include <vector>

#include "qt/pixel_scale.h"
#include "qt/pointer_pixels.h"
#include "qt/qt_platform.h"
#include "shell/key.h"
#include "shell/main_window.h"
#include "shell/resources/menus.h"

class QAction;
class QMouseEvent;
class QPaintEvent;

namespace varnel::qt {

inline QString Latin1(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

inline const QColor kBackground(0xC0, 0xC0, 0xC0);

// The client area of a page: the window's persistent picture and the part of it that is due
// for repaint, in client coordinates.
class ClientWidget : public QWidget {
 public:
  ClientWidget(QtPlatform& platform, Page& page, QWidget* parent)
      : QWidget(parent),
        image(kClientWidth, kClientHeight, QImage::Format_RGB32),
        platform_(platform),
        page_(page) {
    setObjectName(QStringLiteral("client"));
    setFixedSize(kClientWidth, kClientHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The client area, not the first button, has the keyboard focus when a page opens, as on the
    // old platform (a button takes it when it is clicked or tabbed to).
    setFocusPolicy(Qt::StrongFocus);
    image.fill(kBackground);
    Fit();
  }

  // Sizes the widget for the zoom and the picture for the resolution it is shown at (the zoom
  // times the screen's pixel ratio, which changes when the window moves to another screen). A
  // picture of a new resolution starts afresh, all of it due for repaint.
  void Fit() {
    const double zoom = platform_.zoom();
    if (const QSize size = PixelScale(zoom).Size(QSize(kClientWidth, kClientHeight));
        minimumSize() != size || maximumSize() != size)
      setFixedSize(size);
    const PixelScale wanted(devicePixelRatioF() * zoom);
    if (wanted == scale)
      return;
    scale = wanted;
    image = QImage(scale.Size(QSize(kClientWidth, kClientHeight)), QImage::Format_RGB32);
    image.fill(kBackground);
    due = QRegion(0, 0, kClientWidth, kClientHeight);
    update();
  }

  // Asks for a paint of an area given in client coordinates (the widget's are the zoom's).
  void UpdateClient(const QRect& area) { UpdatePicture(scale.Rect(area)); }
  // Asks for a paint of the widget's pixels that show the picture's pixels `drawn`: the picture
  // is laid one pixel to a device pixel from the widget's corner, and the widget's coordinates
  // are the device's over the screen's pixel ratio.
  void UpdatePicture(const QRegion& drawn) {
    const double ratio = devicePixelRatioF();
    if (ratio == 1.0) {
      update(drawn);
      return;
    }
    QRegion shown;
    for (const QRect& r : drawn)
      shown += QRectF(r.x() / ratio, r.y() / ratio, r.width() / ratio, r.height() / ratio)
                   .toAlignedRect();
    update(shown);
  }

  QImage image;
  PixelScale scale;  // of the picture
  QRegion due;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QtPlatform& platform_;
  Page& page_;
};

// One window of the program: its menu bar above its client area.
class Page : public QWidget {
 public:
  Page(QtPlatform& platform, MainWindow& window);

  MainWindow* window = nullptr;  // nullptr once the window is gone
  ClientWidget* client = nullptr;
  QMultiHash<int, QAction*> actions;
  QString title;

  void Command(int id) {
    platform_.RunStartWork();
    if (window != nullptr && platform_.app_ != nullptr)
      platform_.app_->Command(*window, id);
  }
  void LeftButtonDown(int x, int y) {
    platform_.RunStartWork();
    if (window != nullptr && platform_.app_ != nullptr) {
      platform_.app_->LeftButtonDown(*window, x, y);
    }
  }
  bool KeyDown(Key key) {
    platform_.RunStartWork();
    return window != nullptr && platform_.app_ != nullptr && platform_.app_->KeyDown(*window, key);
  }
  // Opens the Help menu as if it had been clicked (F1 where Help offers a choice).
  void OpenHelpMenu() {
    if (bar != nullptr && helpMenu != nullptr) {
      bar->setActiveAction(helpMenu->menuAction());
    }
  }

  QMenuBar* bar = nullptr;
  QMenu* helpMenu = nullptr;
  // Lays the page out at the platform's zoom: fonts, the buttons' places, the client area.
  void Zoom();

 private:
  void AddEntries(QMenu* menu, const std::vector<MenuEntry>& entries);
  QAction* AddItem(QWidget* to, const MenuEntry& entry);

  QtPlatform& platform_;
};

// No maximize box: the flags leave it out (Qt writes _MOTIF_WM_HINTS without it) and the window is
// of fixed size at every zoom (minimum = maximum), so window managers offer no maximize. Openbox
// 3.6 still keeps the place of a maximize box that lies between a minimize box and the title
// (its default layout) and draws it disabled, in its default theme alike to an enabled one; a
// click on it does nothing, and no hint removes it while the window keeps its minimize box.
class TopWindow : public QWidget {
 public:
  explicit TopWindow(QtPlatform& platform)
      : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                             Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
        platform_(platform) {}

 protected:
  // The window system's window exists once the widget is shown.
  void showEvent(QShowEvent* event) override {
    if (QWindow* window = windowHandle())
      window->installEventFilter(&pointerPixels_);
    QWidget::showEvent(event);
  }
  void closeEvent(QCloseEvent* event) override {
    platform_.CloseRequested();
    if (platform_.app_ != nullptr && platform_.app_->running()) {
      event->ignore();
    } else {
      event->accept();
    }
  }
  // The window "What chance gives" stands beside the window wherever it goes.
  void moveEvent(QMoveEvent* event) override {
    QWidget::moveEvent(event);
    platform_.FollowWindow();
  }
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    platform_.FollowWindow();
  }
  // Every key that the focused widget (the client area, a button) did not take comes here.
  void keyPressEvent(QKeyEvent* event) override {
    if (!platform_.KeyPressed(*event))
      QWidget::keyPressEvent(event);
  }

 private:
  QtPlatform& platform_;
  PointerPixels pointerPixels_;
};

}  // namespace varnel::qt
