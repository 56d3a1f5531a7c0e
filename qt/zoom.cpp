// The windows' zoom: setting it, the keys that step it, and the zoom a start opens at.

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "qt/chance_window.h"
#include "qt/my_numbers_window.h"
#include "qt/pages.h"
#include "qt/pixel_scale.h"
#include "qt/qt_font.h"
#include "qt/qt_platform.h"

namespace varnel::qt {
namespace {

// In per cent, so that the settings file reads plainly.
const QString kZoomKey = QStringLiteral("window/zoom");

// Room the window manager's title bar and borders take around the window; the window is not
// framed yet when its first zoom is chosen.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 48;

bool IsStep(double zoom) {
  return std::find(kZoomSteps.begin(), kZoomSteps.end(), zoom) != kZoomSteps.end();
}

}  // namespace

void QtPlatform::SetZoom(double zoom) {
  const double wanted = zoom > 0 && std::isfinite(zoom) ? zoom : 1.0;
  if (wanted == zoom_)
    return;
  zoom_ = wanted;
  // Every widget and window, menus and message boxes included, takes the application's font.
  QApplication::setFont(Zoomed(WidgetFont(), zoom_));
  // Qt tells the widgets of a new font through posted events; they must know it before the
  // window takes its new size.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationFontChange);
  for (int i = 0; i < stack_->count(); ++i)
    static_cast<Page*>(stack_->widget(i))->Zoom();
  PageChanged();
  // A size the user gave a tool window was for the zoom before.
  chanceSize_.reset();
  myNumbersSize_.reset();
  if (chanceWanted_)
    chance_->FitZoom(top_->height());
  if (myNumbers_)
    myNumbers_->SetZoom(zoom_);
  FollowWindow();  // both at their new sizes
}

// Keys only, on the top-level window: the menus stay exactly as the program has always had them.
void QtPlatform::AddZoomKeys() {
  QWidget* top = topLevel();
  struct ZoomKey {
    const char* name;
    QList<QKeySequence> keys;
    int direction;
  };
  // Ctrl+= too: the key of "+" without Shift on many keyboards.
  const ZoomKey keys[] = {
      {"zoomIn",
       {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
       +1},
      {"zoomOut", {QKeySequence(Qt::CTRL | Qt::Key_Minus)}, -1},
      {"zoomReset", {QKeySequence(Qt::CTRL | Qt::Key_0)}, 0},
  };
  for (const ZoomKey& key : keys) {
    auto* action = new QAction(top);
    action->setObjectName(QString::fromLatin1(key.name));
    action->setShortcuts(key.keys);
    const int direction = key.direction;
    QObject::connect(action, &QAction::triggered, top, [this, direction] { StepZoom(direction); });
    top->addAction(action);
  }
}

void QtPlatform::StepZoom(int direction) {
  double next = 1.0;
  if (direction > 0) {
    const auto above = std::upper_bound(kZoomSteps.begin(), kZoomSteps.end(), zoom_);
    next = above != kZoomSteps.end() ? *above : kZoomSteps.back();
  } else if (direction < 0) {
    const auto below = std::lower_bound(kZoomSteps.begin(), kZoomSteps.end(), zoom_);
    next = below != kZoomSteps.begin() ? *std::prev(below) : kZoomSteps.front();
  }
  if (next == zoom_)
    return;
  // A window larger than its screen would put its buttons and close box out of reach.
  if (next > zoom_ && FittingZoom(next) < next) {
    QApplication::beep();
    return;
  }
  chosenZoom_ = next;
  SetZoom(next);
  if (placeSettings_ != nullptr)
    placeSettings_->setValue(kZoomKey, static_cast<int>(std::lround(zoom_ * 100)));
}

QSize QtPlatform::ScreenRoom() const {
  if (screenRoom_)
    return *screenRoom_;
  const QScreen* screen = top_->screen();
  if (screen == nullptr)
    screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry().size() : QSize();
}

double QtPlatform::FittingZoom(double wanted) const {
  const QSize room = ScreenRoom();
  if (room.isEmpty())
    return wanted;  // no screen to fit: nothing to measure against
  // The window manager's frame once the window has one; an estimate before it is framed.
  QSize frame(kFrameWidth, kFrameHeight);
  if (top_->isVisible() && top_->frameGeometry().size() != top_->size())
    frame = top_->frameGeometry().size() - top_->size();
  // Everything in the window grows with the zoom, so its size at a step is told well enough
  // from its size now, without laying it out at every step.
  return varnel::qt::FittingZoom(wanted, zoom_, top_->sizeHint(), frame, room);
}

void QtPlatform::RefitZoom() {
  // Back up to the zoom last chosen where the screen has room for it, down where it has not.
  const double wanted = chosenZoom_ > 0 ? chosenZoom_ : zoom_;
  SetZoom(FittingZoom(wanted));
}

void QtPlatform::SetScreenRoom(std::optional<QSize> room) {
  screenRoom_ = room;
  if (top_->isVisible())
    RefitZoom();
}

void QtPlatform::WatchScreen() {
  if (screenWatched_ || top_->windowHandle() == nullptr)
    return;
  screenWatched_ = true;
  QObject::connect(top_->windowHandle(), &QWindow::screenChanged, top_.get(),
                   [this] { RefitZoom(); });
}

void QtPlatform::ChooseZoom() {
  if (placeSettings_ == nullptr)
    return;
  bool ok = false;
  const double kept = placeSettings_->value(kZoomKey).toInt(&ok) / 100.0;
  // The zoom kept is what the user chose; a smaller screen than the last one shows what fits.
  // On the first start, the largest step that fits.
  chosenZoom_ = ok && IsStep(kept) ? kept : 0;
  SetZoom(FittingZoom(chosenZoom_ > 0 ? chosenZoom_ : kZoomSteps.back()));
}

}  // namespace varnel::qt
