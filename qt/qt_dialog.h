#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <memory>
#include <vector>

#include "shell/resources/dialogs.h"

class QDialog;
class QWidget;

namespace varnel::qt {

// Dialog units of a font, as the old platform defined them: the horizontal unit is a quarter of
// the average width of the letters a-z and A-Z (rounded to whole pixels), the vertical unit an
// eighth of the distance from one wrapped line of text to the next, so that a static text
// of n lines needs 8·n units here as it did there. For the program's font: 8 × 16 pixels, i.e.
// 2 pixels per unit either way.
struct DialogUnits {
  int charWidth = 8;
  int lineHeight = 16;
  int X(int du) const { return du * charWidth / 4; }
  int Y(int du) const { return du * lineHeight / 8; }
};
DialogUnits DialogUnitsOf(const QFont& font);

// The dialog font: the program's font for help dialogs, its 10-point version for the About
// dialog (resource.largeFont).
QFont DialogFont(const DialogResource& resource);

// Where a dialog's controls stand, in pixels of its client area, as LayOutDialog places them.
struct DialogLayout {
  QSize size;
  std::vector<QRect> controls;  // one for each control of the resource, in its order
};

// The text a static text control shows: the resource's text, kept whole across a "/" ("Up/Dn",
// "or/and"), where a line would otherwise be allowed to break.
QString DialogText(const DialogControl& control);

// Places the controls of `resource` in the dialog font `font`: at their positions in dialog
// units, but so that every text fits inside the dialog and inside its own rectangle. A text
// rectangle that reaches past the dialog's right margin is narrowed to it; a rectangle too low
// for its wrapped text grows downward; whatever stands below a grown (or overlapping) rectangle
// moves down by as much, keeping its distance, and the dialog grows with it. A resource whose
// texts fit is placed exactly as its dialog units say.
DialogLayout LayOutDialog(const DialogResource& resource, const QFont& font);

// Builds the modal dialog of `resource` with `parent` as its owner, its top-left corner at
// `clientOrigin` (the owner's client area, global coordinates) + the resource's position. "OK"
// (id 1), Enter, Escape and the close button close it. At a zoom other than 1 its font, and with
// it every dialog unit, and its icon are `zoom` times as large.
std::unique_ptr<QDialog> BuildDialog(const DialogResource& resource, QWidget* parent,
                                     QPoint clientOrigin, double zoom = 1.0);

}  // namespace varnel::qt
