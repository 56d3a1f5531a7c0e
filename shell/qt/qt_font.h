#pragma once

#include <QFont>

namespace varnel::qt {

// The one font of every text the program draws and of its widgets: DejaVu Sans at 13 pixels,
// built into the program from Debian's fonts-dejavu-core, monochrome and fully hinted, so that a
// picture comes out pixel for pixel the same on every run and every machine.
//
// Its metrics, which the screens' text layout relies on:
//   line height 15 px (ascent 12 + descent 3), digits 8 px wide. Kerning is off: a text is exactly
//   as wide as the sum of its characters. The surface draws a space of a text as a figure space
//   (U+2007, as wide as a digit), so that a text padded with spaces covers the longer one it
//   replaces (qt_surface.h); Qt's word spacing cannot do this, as it widens only one space of a
//   run of spaces.

// Registers the built-in font with Qt; needs a QGuiApplication. Safe to call again. False if the
// font resource is missing (the program then draws with Qt's default font).
bool LoadFont();

// The font of every text (LoadFont must have run).
const QFont& Font();
// The About dialog's font: the same face at 10 points.
QFont LargeFont();

inline constexpr int kFontPixelSize = 13;

}  // namespace varnel::qt
