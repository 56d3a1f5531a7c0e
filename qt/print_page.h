#pragma once

#include <QDate>
#include <QImage>
#include <QString>

class QPagedPaintDevice;
class QPainter;
class QRect;

namespace varnel::qt {

// What a printed screen shows: its picture, under its title, what it was drawn for and the day.
struct PrintPage {
  QImage picture;
  QString title;      // "Frequency Analyzer"
  QString selection;  // "the last 15 draws"; empty for a screen that takes none
  QDate printed;
};

// The lines above the picture: the title, then the selection and the date on one line
// ("the last 15 draws · printed 2027-01-04", or "printed 2027-01-04" alone).
QString PrintPageCaption(const PrintPage& page);

// Paints `page` into `area` of `painter`: the title and caption at the top, the picture below
// them as large as fits, its shape kept, without smoothing (its pixels stay sharp).
void PaintPrintPage(QPainter& painter, const QRect& area, const PrintPage& page);

// One page on `device` (a printer, a PDF writer). False when the device cannot be painted on.
bool PrintOnePage(QPagedPaintDevice& device, const PrintPage& page);

}  // namespace varnel::qt
