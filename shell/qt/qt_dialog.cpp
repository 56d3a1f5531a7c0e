/*
 * Builds a Qt dialog from a dialog resource whose positions and sizes are in dialog units. The
 * font is chosen first, the pixel size of a unit is measured from it, and each control is then
 * scaled by that unit. The controls are children of the dialog, which deletes them.
 */
#include "shell/qt/qt_dialog.h"

#include <QDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <QtMath>

#include "shell/qt/qt_font.h"
#include "shell/qt/qt_resources.h"

namespace varnel::qt {
namespace {

// Each byte becomes the character of the same code, so bytes above 127 need no decoding and cannot
// be malformed.
QString Latin1(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

DialogUnits DialogUnitsOf(const QFont& font) {
  const QFontMetrics metrics(font);
  // Qt puts wrapped lines a whole number of pixels apart: the line spacing rounded up.
  const int linePitch = qCeil(QFontMetricsF(font).lineSpacing());
  // The average width of the 52 letters, rounded to the nearest pixel: letters / 26 is twice the
  // average. A total of 390 gives 15, then (15 + 1) / 2 = 8 for an average of 7.5.
  const int letters = metrics.horizontalAdvance(
      QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"));
  return DialogUnits{(letters / 26 + 1) / 2, linePitch};
}

QFont DialogFont(const DialogResource& resource) {
  return resource.largeFont ? LargeFont() : WidgetFont();
}

// `clientOrigin` is in screen coordinates, as move() on a top-level window expects. With a parent,
// release the returned pointer before the parent goes, or the dialog would be deleted twice.
std::unique_ptr<QDialog> BuildDialog(const DialogResource& resource, QWidget* parent,
                                     QPoint clientOrigin) {
  InitResources();
  auto dialog = std::make_unique<QDialog>(
      parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                  Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  dialog->setObjectName(Latin1(resource.name));
  dialog->setWindowTitle(Latin1(resource.caption));
  dialog->setModal(true);
  // The controls inherit this font, so the units must be measured from the same one or texts would
  // no longer fit their rectangles.
  const QFont font = DialogFont(resource);
  dialog->setFont(font);
  const DialogUnits du = DialogUnitsOf(font);
  dialog->setFixedSize(du.X(resource.width), du.Y(resource.height));

  for (const DialogControl& control : resource.controls) {
    const QRect rect(du.X(control.x), du.Y(control.y), du.X(control.width), du.Y(control.height));
    switch (control.kind) {
      case DialogControlKind::kText:
      case DialogControlKind::kCentredText: {
        auto* label = new QLabel(Latin1(control.text), dialog.get());
        label->setWordWrap(true);
        // Left to itself, QLabel would guess whether a text is rich text and could interpret
        // markup in it.
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(
            Qt::AlignTop |
            (control.kind == DialogControlKind::kText ? Qt::AlignLeft : Qt::AlignHCenter));
        label->setGeometry(rect);
        break;
      }
      case DialogControlKind::kIcon: {
        // An icon keeps its own size, placed at the control's top-left corner.
        auto* label = new QLabel(dialog.get());
        label->setObjectName(QStringLiteral("icon"));
        // The control's text names the picture: "VN" gives :/varnel/vn_icon.png.
        const QPixmap icon = QPixmap::fromImage(LoadPng(QStringLiteral(":/varnel/") +
                                                        Latin1(control.text).toLower() +
                                                        QStringLiteral("_icon.png")));
        if (!icon.isNull()) {
          label->setPixmap(icon);
          label->setGeometry(QRect(rect.topLeft(), icon.size()));
        } else {
          label->setGeometry(rect);
        }
        break;
      }
      case DialogControlKind::kBlackFrame: {
        auto* frame = new QFrame(dialog.get());
        frame->setFrameStyle(QFrame::Box | QFrame::Plain);
        frame->setLineWidth(1);
        QPalette palette = frame->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        frame->setPalette(palette);
        frame->setGeometry(rect);
        // Beneath its siblings, whatever their order in the resource, so that it takes no clicks
        // meant for a button inside it.
        frame->lower();
        break;
      }
      case DialogControlKind::kButton: {
        auto* button = new QPushButton(Latin1(control.text), dialog.get());
        button->setObjectName(QStringLiteral("button%1").arg(control.id));
        button->setGeometry(rect);
        if (control.id == 1) {
          button->setDefault(true);  // Enter presses "OK"
          QObject::connect(button, &QPushButton::clicked, dialog.get(), &QDialog::accept);
        } else {
          // Buttons in a QDialog are auto-default, so one with the focus would take Enter away
          // from "OK".
          button->setAutoDefault(false);
        }
        break;
      }
    }
  }
  // Escape and the close button reject the dialog, which closes it as well.
  dialog->move(clientOrigin + QPoint(du.X(resource.x), du.Y(resource.y)));
  return dialog;
}

}  // namespace varnel::qt
