#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QRect>
#include <string>

#include "qt/pixel_scale.h"
#include "qt/qt_dialog.h"
#include "qt/qt_font.h"
#include "qt_test_app.h"
#include "shell/resources/dialogs.h"

namespace varnel::qt {
namespace {

std::string Show(const QRect& r) {
  return "(" + std::to_string(r.left()) + "," + std::to_string(r.top()) + " " +
         std::to_string(r.width()) + "x" + std::to_string(r.height()) + ")";
}

// Every help text fits inside its dialog and inside its own rectangle, measured with the real
// dialog font, and no two controls overlap; the texts keep their order from top to bottom. So at
// every zoom, with the dialog font that much larger.
TEST(DialogLayout, EveryTextFitsItsRectangleInsideItsDialogWithoutOverlap) {
  testing::TestApp();
  ASSERT_EQ(AllDialogs().size(), 17u);
  for (const double zoom : kZoomSteps) {
    for (const DialogResource& resource : AllDialogs()) {
      SCOPED_TRACE(resource.name + " at " + std::to_string(zoom));
      const QFont font = Zoomed(DialogFont(resource), zoom);
      const QFontMetrics metrics(font);
      const DialogLayout layout = LayOutDialog(resource, font);
      const QRect dialog(QPoint(0, 0), layout.size);
      ASSERT_EQ(layout.controls.size(), resource.controls.size());
      for (size_t i = 0; i < resource.controls.size(); ++i) {
        const DialogControl& control = resource.controls[i];
        const QRect& rect = layout.controls[i];
        if (control.kind == DialogControlKind::kBlackFrame)
          continue;
        EXPECT_TRUE(dialog.contains(rect)) << control.text << " " << Show(rect);
        if (control.kind == DialogControlKind::kText ||
            control.kind == DialogControlKind::kCentredText) {
          const int flags =
              Qt::TextWordWrap | Qt::AlignTop |
              (control.kind == DialogControlKind::kText ? Qt::AlignLeft : Qt::AlignHCenter);
          const QRect used = metrics.boundingRect(rect, flags, DialogText(control));
          EXPECT_TRUE(rect.contains(used))
              << control.text << " needs " << Show(used) << " in " << Show(rect);
        }
        for (size_t j = 0; j < i; ++j) {
          if (resource.controls[j].kind == DialogControlKind::kBlackFrame)
            continue;
          EXPECT_FALSE(rect.intersects(layout.controls[j]))
              << control.text << " " << Show(rect) << " overlaps " << resource.controls[j].text
              << " " << Show(layout.controls[j]);
          // What stood higher still does, and nothing moves up.
          if (resource.controls[j].y < control.y) {
            EXPECT_LT(layout.controls[j].top(), rect.top()) << control.text;
          }
        }
      }
    }
  }
}

// A dialog whose texts fit is placed exactly by its dialog units; one that needed room grew
// downward only.
TEST(DialogLayout, OnlyTheDialogsThatNeedRoomChange) {
  testing::TestApp();
  int changed = 0;
  for (const DialogResource& resource : AllDialogs()) {
    SCOPED_TRACE(resource.name);
    const QFont font = DialogFont(resource);
    const DialogUnits du = DialogUnitsOf(font);
    const DialogLayout layout = LayOutDialog(resource, font);
    EXPECT_EQ(layout.size.width(), du.X(resource.width));
    EXPECT_GE(layout.size.height(), du.Y(resource.height));
    bool moved = layout.size.height() != du.Y(resource.height);
    for (size_t i = 0; i < resource.controls.size(); ++i) {
      const DialogControl& c = resource.controls[i];
      const QRect given(du.X(c.x), du.Y(c.y), du.X(c.width), du.Y(c.height));
      const QRect& placed = layout.controls[i];
      EXPECT_EQ(placed.left(), given.left());
      EXPECT_GE(placed.top(), given.top());
      EXPECT_LE(placed.width(), given.width());
      moved = moved || placed != given;
    }
    changed += moved;
  }
  // DIALOG_3, 5, 5A, 7A, 7B, 8A and 8B had texts past their dialog's edge or over each other.
  EXPECT_GE(changed, 7);
  EXPECT_LT(changed, 17);
}

// "Up/Dn" is not broken into "Up/" and "Dn" however narrow its rectangle.
TEST(DialogLayout, NoLineBreaksAfterASlash) {
  testing::TestApp();
  const QFontMetrics metrics(WidgetFont());
  const DialogControl control{DialogControlKind::kText, "Up/Dn", 0, 0, 0, 0, 0};
  const QString text = DialogText(control);
  EXPECT_EQ(QString(text).remove(QChar(0x2060)), QStringLiteral("Up/Dn"));
  // Room for "Up/" only: one line all the same.
  const QRect narrow(0, 0, metrics.horizontalAdvance(QStringLiteral("Up/")) + 1, 1000);
  EXPECT_EQ(metrics.boundingRect(narrow, Qt::TextWordWrap, text).height(),
            metrics.boundingRect(narrow, Qt::TextWordWrap, QStringLiteral("Up")).height());
}

}  // namespace
}  // namespace varnel::qt
