#include "qt/pointer_pixels.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPointF>
#include <QWindow>

#include "qt/pixel_scale.h"

namespace varnel::qt {

bool PointerPixels::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
      type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove) {
    return false;
  }
  auto* window = qobject_cast<QWindow*>(watched);
  if (window == nullptr || event == handing_)
    return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  const QPointF at = mouse->position();
  const PixelScale device(window->devicePixelRatio());
  const QPointF held(device.Holding(at.x()), device.Holding(at.y()));
  if (held == at)
    return false;  // whole already: as Qt delivers it
  if (type == QEvent::MouseButtonDblClick) {
    // Its press went on below as a plain press (Qt leaves out the press of a double click and
    // delivers this instead), and every widget here takes a double click as a press.
    event->accept();
    return true;
  }
  QMouseEvent whole(type, held, held, mouse->globalPosition(), mouse->button(), mouse->buttons(),
                    mouse->modifiers(), mouse->pointingDevice());
  whole.setTimestamp(mouse->timestamp());
  const QEvent* outer = handing_;
  handing_ = &whole;  // on as it is: at a ratio that is not whole, a whole position may not be
                      // its pixel's corner
  QCoreApplication::sendEvent(window, &whole);
  handing_ = outer;
  event->setAccepted(whole.isAccepted());
  return true;
}

}  // namespace varnel::qt
