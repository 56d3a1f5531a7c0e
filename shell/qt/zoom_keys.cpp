// The windows' zoom keys: Ctrl+Plus, Ctrl+Minus and Ctrl+0.

#include <QAction>
#include <QKeySequence>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "shell/qt/pixel_scale.h"
#include "shell/qt/qt_platform.h"

namespace varnel::qt {

// Keys only, on the top-level window: the menus stay exactly as the program has always had them.
void QtPlatform::AddZoomKeys(std::function<void(double zoom)> changed) {
  zoomChanged_ = std::move(changed);
  QWidget* top = topLevel();
  struct Key {
    const char* name;
    QList<QKeySequence> keys;
    int direction;
  };
  // Ctrl+= too, the same key as Ctrl+Plus without Shift on many keyboards.
  const Key keys[] = {
      {"zoomIn",
       {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
       +1},
      {"zoomOut", {QKeySequence(Qt::CTRL | Qt::Key_Minus)}, -1},
      {"zoomReset", {QKeySequence(Qt::CTRL | Qt::Key_0)}, 0},
  };
  for (const Key& key : keys) {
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
  SetZoom(next);
  if (zoomChanged_)
    zoomChanged_(zoom_);
}

}  // namespace varnel::qt
