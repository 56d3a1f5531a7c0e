#pragma once

#include <QFont>

namespace varnel::qt {

// The fonts, built into the program from Debian's DejaVu packages, monochrome and fully hinted,
// so that a picture comes out pixel for pixel the same on every run and every machine:
//  - Font(): every text the screens draw, DejaVu Sans Condensed at 13 pixels. Line height 15 px
//    (ascent 12 + descent 3), digits 7 px wide, about 6.5 px a character, so the screens' longer
//    lines stay inside their panels. Kerning is off: a text is exactly as wide as the sum of its
//    characters. The surface spaces words with the font's own space (4 px) and draws a space that
//    lines numbers up (padding at the start or end of a text, next to a digit) as a figure space
//    (U+2007, as wide as a digit), so that a padded text covers the longer one it replaces
//    (qt_surface.h); Qt's word spacing cannot do this, as it widens only one space of a run.
//  - WidgetFont(): buttons, menus and dialogs, DejaVu Sans at 13 pixels; dialog units follow
//    from it. LargeFont(): the About dialog's, the same face at 10 points.

// Registers the built-in fonts with Qt; needs a QGuiApplication. Safe to call again. False if a
// font resource is missing (Qt's default font then stands in).
bool LoadFont();

const QFont& Font();
QFont WidgetFont();
QFont LargeFont();
// A font of the windows' widgets at `zoom` times its size (by the same rounding as the pictures:
// a pixel size is rounded to whole pixels, halves up).
QFont Zoomed(QFont font, double zoom);

inline constexpr int kFontPixelSize = 13;

}  // namespace varnel::qt
