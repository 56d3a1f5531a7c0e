#pragma once

#include <QColor>

class QApplication;

namespace varnel::qt {

// Prepares the QApplication the way the program runs, for the program itself, the snapshot tool
// and the Qt tests alike: its names ("VN"), the built-in resources and font, the Windows style
// with a light-grey palette (so that a picture of a page is the same on every desktop), the icon
// "VN" for every window, and no automatic quit when the last window closes (the program ends
// when its main window is gone, Platform::Quit).
void SetUpApplication(QApplication& app);

// The program's style marks the push button that has the keyboard focus with a solid outline of
// this colour just inside its bevel, 2 pixels wide at 100 % and wider with the zoom.
inline constexpr QRgb kFocusMarkColor = 0xFF0050E0;

// Adds the desktop icon's larger sizes (48 to 256 px) to the window icon, for task bars and
// window switchers. The platform does it after the first paint, so that they cost the start
// nothing.
void AddLargeWindowIcons();

}  // namespace varnel::qt
