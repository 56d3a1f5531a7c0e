#pragma once

#include <QObject>

class QEvent;

namespace varnel::qt {

// Qt hands a widget the whole position nearest to the pointer's, and the widget under that
// position gets the event: the far half of a pixel counts as the next pixel, so a click on the
// last pixel column or row of a button misses it, or presses the button beside it. The window
// system reports points between whole positions on a screen whose pixel ratio is not whole, and
// for a pointer finer than a pixel. On the top-level window this hands each mouse event on at the
// whole position of the pixel that holds the pointer: the pixel that shows the device pixel under
// it.
class PointerPixels : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  const QEvent* handing_ = nullptr;  // the event this hands on, while it does
};

}  // namespace varnel::qt
