#include "qt/pages.h"

#include <QAction>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace varnel::qt {
namespace {

// Menu texts are kept exactly, spaces included; '&' would otherwise mark a mnemonic.
QString MenuText(const std::string& text) {
  return Latin1(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// A push button that Enter and Return press as well as Space (QPushButton leaves them to a
// dialog's default button, and the program's buttons are never default buttons).
class PushButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      click();
      return;
    }
    QPushButton::keyPressEvent(event);
  }
};

}  // namespace

void ClientWidget::paintEvent(QPaintEvent* event) {
  Fit();
  platform_.RunPaint(page_);
  // Only what is asked for is copied, rectangle by rectangle: with a clip of one rectangle the
  // copy is a plain blit, where a clip of many would be blended span by span.
  QPainter painter(this);
  if (scale.unit()) {
    for (const QRect& area : event->region()) {
      painter.setClipRect(area);
      painter.drawImage(area.topLeft(), image, area);
    }
  } else {
    painter.drawImage(rect(), image);  // one picture pixel to one device pixel
  }
  painter.end();
  platform_.FirstPaintDone();
}

void ClientWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton)
    return;
  // To the picture's pixel under the pointer, and from there to the client pixel it belongs to.
  const QPointF at = event->position() * (scale.factor() / platform_.zoom());
  page_.LeftButtonDown(scale.Logical(static_cast<int>(std::floor(at.x()))),
                       scale.Logical(static_cast<int>(std::floor(at.y()))));
}

Page::Page(QtPlatform& platform, MainWindow& shown)
    : window(&shown), title(Latin1(shown.title())), platform_(platform) {
  setObjectName(QStringLiteral("page"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  // The menu bar, in the window (never a desktop-wide one). "Help" stands at its right end: the
  // program's style puts what follows a separator there (SH_DrawMenuBarSeparator), and the one
  // bar keeps every menu within reach of Alt and the arrow keys.
  bar = new QMenuBar(this);
  bar->setObjectName(QStringLiteral("menuBar"));
  bar->setNativeMenuBar(false);
  for (const MenuEntry& popup : shown.menu().popups) {
    if (popup.text == "Help")
      bar->addSeparator();
    if (popup.IsPopup()) {
      QMenu* menu = bar->addMenu(MenuText(popup.text));
      AddEntries(menu, popup.items);
      if (popup.text == "Help")
        helpMenu = menu;
    } else {
      AddItem(bar, popup);
    }
  }
  layout->setMenuBar(bar);

  client = new ClientWidget(platform, *this, this);
  layout->addWidget(client);
  for (const ButtonSpec& described : shown.buttons()) {
    auto* button = new PushButton(Latin1(described.text), client);
    button->setObjectName(QStringLiteral("button%1").arg(described.id));
    button->setProperty("varnelId", described.id);
    button->setProperty("varnelGeometry",
                        QRect(described.x, described.y, described.width, described.height));
    button->setAutoDefault(false);
    button->setDefault(false);
    const int id = described.id;
    QObject::connect(button, &QPushButton::clicked, this, [this, id] { Command(id); });
  }
  // The whole client area is due for a first paint.
  client->due = QRegion(0, 0, kClientWidth, kClientHeight);
  Zoom();
}

void Page::Zoom() {
  const PixelScale scale(platform_.zoom());
  for (QPushButton* button : client->findChildren<QPushButton*>())
    button->setGeometry(scale.Rect(button->property("varnelGeometry").toRect()));
  client->Fit();
  // The menu bar's height follows the font now, not at the next turn of the event loop, so that
  // the window takes its new size at once.
  layout()->invalidate();
  layout()->activate();
}

void Page::AddEntries(QMenu* menu, const std::vector<MenuEntry>& entries) {
  for (const MenuEntry& entry : entries) {
    if (entry.IsPopup()) {
      AddEntries(menu->addMenu(MenuText(entry.text)), entry.items);
    } else {
      AddItem(menu, entry);
    }
  }
}

QAction* Page::AddItem(QWidget* to, const MenuEntry& entry) {
  auto* action = new QAction(MenuText(entry.text), to);
  action->setProperty("varnelCommand", entry.id);
  to->addAction(action);
  actions.insert(entry.id, action);
  const int id = entry.id;
  QObject::connect(action, &QAction::triggered, this, [this, id] { Command(id); });
  return action;
}

}  // namespace varnel::qt
