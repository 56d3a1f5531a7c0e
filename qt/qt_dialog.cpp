#include "qt/qt_dialog.h"

#include <QDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <QtMath>
#include <algorithm>

#include "qt/pixel_scale.h"
#include "qt/qt_font.h"
#include "qt/qt_resources.h"

namespace varnel::qt {
namespace {

QString Latin1(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

bool IsText(const DialogControl& control) {
  return control.kind == DialogControlKind::kText ||
         control.kind == DialogControlKind::kCentredText;
}

int TextFlags(const DialogControl& control) {
  return Qt::TextWordWrap | Qt::AlignTop |
         (control.kind == DialogControlKind::kText ? Qt::AlignLeft : Qt::AlignHCenter);
}

// No text may come nearer the dialog's right edge than this (units).
constexpr int kRightMargin = 4;
// Between two rectangles that overlapped in the resource, once one is moved below the other.
constexpr int kGap = 2;

}  // namespace

QString DialogText(const DialogControl& control) {
  // A word joiner after each "/": no line break between "Up/" and "Dn".
  return Latin1(control.text).replace(QLatin1Char('/'), QStringLiteral("/\u2060"));
}

DialogLayout LayOutDialog(const DialogResource& resource, const QFont& font) {
  const DialogUnits du = DialogUnitsOf(font);
  const QFontMetrics metrics(font);
  DialogLayout layout;
  layout.size = QSize(du.X(resource.width), du.Y(resource.height));
  const std::vector<DialogControl>& controls = resource.controls;
  const size_t n = controls.size();
  std::vector<QRect> given(n);
  for (size_t i = 0; i < n; ++i) {
    const DialogControl& c = controls[i];
    given[i] = QRect(du.X(c.x), du.Y(c.y), du.X(c.width), du.Y(c.height));
  }

  // Each text in a rectangle that stays inside the dialog and holds the text wrapped.
  layout.controls = given;
  for (size_t i = 0; i < n; ++i) {
    if (!IsText(controls[i]))
      continue;
    QRect& r = layout.controls[i];
    auto used = [&] {
      return metrics.boundingRect(QRect(r.left(), r.top(), r.width(), 1 << 20),
                                  TextFlags(controls[i]), DialogText(controls[i]));
    };
    // Narrowed to the margin if the text would come nearer the edge; otherwise only to the
    // dialog's edge, which wraps the text just as before.
    const int margin = layout.size.width() - du.X(kRightMargin);  // exclusive
    if (r.left() + r.width() > margin && used().right() >= margin) {
      r.setWidth(margin - r.left());
    } else if (r.left() + r.width() > layout.size.width()) {
      r.setWidth(layout.size.width() - r.left());
    }
    r.setHeight(std::max(r.height(), used().height()));
  }

  // Top to bottom: a control moves down far enough to keep below every one above it that shares
  // some of its columns, at its old distance from it (or kGap if they overlapped). The black
  // frame around the About dialog's texts is no obstacle; it grows with what it holds.
  std::vector<size_t> order(n);
  for (size_t i = 0; i < n; ++i)
    order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return given[a].top() < given[b].top(); });
  auto columnsMeet = [&](size_t a, size_t b) {
    return given[a].left() < given[b].left() + given[b].width() &&
           given[b].left() < given[a].left() + given[a].width();
  };
  for (size_t k = 0; k < n; ++k) {
    const size_t i = order[k];
    if (controls[i].kind == DialogControlKind::kBlackFrame)
      continue;
    int shift = 0;
    for (size_t m = 0; m < k; ++m) {
      const size_t j = order[m];
      if (controls[j].kind == DialogControlKind::kBlackFrame || !columnsMeet(i, j) ||
          given[j].top() >= given[i].top())
        continue;
      const int oldGap = given[i].top() - (given[j].top() + given[j].height());
      const int below = layout.controls[j].top() + layout.controls[j].height() +
                        (oldGap >= 0 ? oldGap : du.Y(kGap));
      shift = std::max(shift, below - given[i].top());
    }
    layout.controls[i].moveTop(given[i].top() + shift);
  }
  int lowest = 0;     // the bottom of the lowest control, as given
  int lowestNow = 0;  // and as placed
  for (size_t i = 0; i < n; ++i) {
    if (controls[i].kind == DialogControlKind::kBlackFrame)
      continue;
    lowest = std::max(lowest, given[i].top() + given[i].height());
    lowestNow = std::max(lowestNow, layout.controls[i].top() + layout.controls[i].height());
  }
  for (size_t i = 0; i < n; ++i) {
    if (controls[i].kind != DialogControlKind::kBlackFrame)
      continue;
    int grown = 0;
    for (size_t j = 0; j < n; ++j) {
      if (j != i && given[i].contains(given[j]))
        grown = std::max(grown, layout.controls[j].bottom() - given[j].bottom());
    }
    layout.controls[i].setBottom(given[i].bottom() + grown);
  }
  // The dialog keeps its margin below the lowest control.
  layout.size.setHeight(layout.size.height() + std::max(lowestNow - lowest, 0));
  return layout;
}

DialogUnits DialogUnitsOf(const QFont& font) {
  const QFontMetrics metrics(font);
  // Qt puts wrapped lines a whole number of pixels apart: the line spacing rounded up.
  const int linePitch = qCeil(QFontMetricsF(font).lineSpacing());
  const int letters = metrics.horizontalAdvance(
      QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"));
  return DialogUnits{(letters / 26 + 1) / 2, linePitch};
}

QFont DialogFont(const DialogResource& resource) {
  return resource.largeFont ? LargeFont() : WidgetFont();
}

std::unique_ptr<QDialog> BuildDialog(const DialogResource& resource, QWidget* parent,
                                     QPoint clientOrigin, double zoom) {
  InitResources();
  auto dialog = std::make_unique<QDialog>(
      parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                  Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  dialog->setObjectName(Latin1(resource.name));
  dialog->setWindowTitle(Latin1(resource.caption));
  dialog->setModal(true);
  const QFont font = Zoomed(DialogFont(resource), zoom);
  dialog->setFont(font);
  const DialogUnits du = DialogUnitsOf(font);
  const DialogLayout layout = LayOutDialog(resource, font);
  dialog->setFixedSize(layout.size);

  for (size_t i = 0; i < resource.controls.size(); ++i) {
    const DialogControl& control = resource.controls[i];
    const QRect& rect = layout.controls[i];
    switch (control.kind) {
      case DialogControlKind::kText:
      case DialogControlKind::kCentredText: {
        auto* label = new QLabel(DialogText(control), dialog.get());
        label->setWordWrap(true);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(
            Qt::AlignTop |
            (control.kind == DialogControlKind::kText ? Qt::AlignLeft : Qt::AlignHCenter));
        label->setGeometry(rect);
        break;
      }
      case DialogControlKind::kIcon: {
        // An icon keeps its own size (times the zoom), placed at the control's top-left corner.
        auto* label = new QLabel(dialog.get());
        label->setObjectName(QStringLiteral("icon"));
        QImage picture = ResourcePicture(Latin1(control.text).toLower() + QStringLiteral("_icon"));
        if (zoom != 1.0 && !picture.isNull()) {
          picture = picture.scaled(PixelScale(zoom).Size(picture.size()), Qt::IgnoreAspectRatio,
                                   Qt::SmoothTransformation);
        }
        const QPixmap icon = QPixmap::fromImage(picture);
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
