#include "qt/qt_platform.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QMultiHash>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QSettings>
#include <QShowEvent>
#include <QStackedWidget>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <cmath>
#include <optional>

#include "qt/pixel_scale.h"
#include "qt/qt_dialog.h"
#include "qt/qt_font.h"
#include "qt/qt_setup.h"
#include "qt/qt_surface.h"
#include "shell/key.h"
#include "shell/main_window.h"
#include "shell/resources/dialogs.h"
#include "shell/resources/menus.h"
#include "shell/surface.h"
#include "storage/history_store.h"

namespace varnel::qt {
namespace {

QString Latin1(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Menu texts are kept exactly, spaces included; '&' would otherwise mark a mnemonic.
QString MenuText(const std::string& text) {
  return Latin1(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

const QColor kBackground(0xC0, 0xC0, 0xC0);
const QString kPlaceKey = QStringLiteral("window/geometry");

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

// The program's keys, from what Qt reports; nullopt for any other key.
std::optional<Key> TranslateKey(const QKeyEvent& event) {
  const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
  if (event.matches(QKeySequence::Quit) ||
      (event.key() == Qt::Key_Q && modifiers == Qt::ControlModifier)) {
    return Key::kQuit;
  }
  if (modifiers != Qt::NoModifier)
    return std::nullopt;
  if (event.key() >= Qt::Key_0 && event.key() <= Qt::Key_9)
    return DigitKey(event.key() - Qt::Key_0);
  switch (event.key()) {
    case Qt::Key_Left:
      return Key::kLeft;
    case Qt::Key_Right:
      return Key::kRight;
    case Qt::Key_Up:
      return Key::kUp;
    case Qt::Key_Down:
      return Key::kDown;
    case Qt::Key_Space:
      return Key::kSpace;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return Key::kEnter;
    case Qt::Key_Escape:
      return Key::kEscape;
    case Qt::Key_F1:
      return Key::kHelp;
    default:
      return std::nullopt;
  }
}

}  // namespace

// The client area of a page: the window's persistent picture and the part of it that is due
// for repaint, in client coordinates.
class ClientWidget : public QWidget {
 public:
  ClientWidget(QtPlatform& platform, Page& page, QWidget* parent)
      : QWidget(parent),
        image(kClientWidth, kClientHeight, QImage::Format_RGB32),
        platform_(platform),
        page_(page) {
    setObjectName(QStringLiteral("client"));
    setFixedSize(kClientWidth, kClientHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The client area, not the first button, has the keyboard focus when a page opens, as on the
    // old platform (a button takes it when it is clicked or tabbed to).
    setFocusPolicy(Qt::StrongFocus);
    image.fill(kBackground);
    Fit();
  }

  // Sizes the widget for the zoom and the picture for the resolution it is shown at (the zoom
  // times the screen's pixel ratio, which changes when the window moves to another screen). A
  // picture of a new resolution starts afresh, all of it due for repaint.
  void Fit() {
    const double zoom = platform_.zoom();
    if (const QSize size = PixelScale(zoom).Size(QSize(kClientWidth, kClientHeight));
        minimumSize() != size || maximumSize() != size)
      setFixedSize(size);
    const PixelScale wanted(devicePixelRatioF() * zoom);
    if (wanted == scale)
      return;
    scale = wanted;
    image = QImage(scale.Size(QSize(kClientWidth, kClientHeight)), QImage::Format_RGB32);
    image.fill(kBackground);
    due = QRegion(0, 0, kClientWidth, kClientHeight);
    update();
  }

  // Asks for a paint of an area given in client coordinates (the widget's are the zoom's).
  void UpdateClient(const QRect& area) { UpdatePicture(scale.Rect(area)); }
  // Asks for a paint of the widget's pixels that show the picture's pixels `drawn`: the picture
  // is laid one pixel to a device pixel from the widget's corner, and the widget's coordinates
  // are the device's over the screen's pixel ratio.
  void UpdatePicture(const QRegion& drawn) {
    const double ratio = devicePixelRatioF();
    if (ratio == 1.0) {
      update(drawn);
      return;
    }
    QRegion shown;
    for (const QRect& r : drawn)
      shown += QRectF(r.x() / ratio, r.y() / ratio, r.width() / ratio, r.height() / ratio)
                   .toAlignedRect();
    update(shown);
  }

  QImage image;
  PixelScale scale;  // of the picture
  QRegion due;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QtPlatform& platform_;
  Page& page_;
};

// One window of the program: its menu bar above its client area.
class Page : public QWidget {
 public:
  Page(QtPlatform& platform, MainWindow& window);

  MainWindow* window = nullptr;  // nullptr once the window is gone
  ClientWidget* client = nullptr;
  QMultiHash<int, QAction*> actions;
  QString title;

  void Command(int id) {
    platform_.RunStartWork();
    if (window != nullptr && platform_.app_ != nullptr)
      platform_.app_->Command(*window, id);
  }
  void LeftButtonDown(int x, int y) {
    platform_.RunStartWork();
    if (window != nullptr && platform_.app_ != nullptr) {
      platform_.app_->LeftButtonDown(*window, x, y);
    }
  }
  bool KeyDown(Key key) {
    platform_.RunStartWork();
    return window != nullptr && platform_.app_ != nullptr && platform_.app_->KeyDown(*window, key);
  }
  // Opens the Help menu as if it had been clicked (F1 where Help offers a choice).
  void OpenHelpMenu() {
    if (bar != nullptr && helpMenu != nullptr) {
      bar->setActiveAction(helpMenu->menuAction());
    }
  }

  QMenuBar* bar = nullptr;
  QMenu* helpMenu = nullptr;
  // Lays the page out at the platform's zoom: fonts, the buttons' places, the client area.
  void Zoom();

 private:
  void AddEntries(QMenu* menu, const std::vector<MenuEntry>& entries);
  QAction* AddItem(QWidget* to, const MenuEntry& entry);

  QtPlatform& platform_;
};

namespace {

// Qt hands a widget the whole position nearest to the pointer's, and the widget under that
// position gets the event: the far half of a pixel counts as the next pixel, so a click on the
// last pixel column or row of a button misses it, or presses the button beside it. The window
// system reports points between whole positions on a screen whose pixel ratio is not whole, and
// for a pointer finer than a pixel. On the top-level window this hands each mouse event on at the
// whole position of the pixel that holds the pointer: the pixel that shows the device pixel under
// it.
class PointerPixels : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove) {
      return false;
    }
    auto* window = qobject_cast<QWindow*>(watched);
    if (window == nullptr || event == handing_)
      return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPointF at = mouse->position();
    const PixelScale device(window->devicePixelRatio());
    const QPointF held(device.Holding(at.x()), device.Holding(at.y()));
    if (held == at)
      return false;  // whole already: as Qt delivers it
    if (type == QEvent::MouseButtonDblClick) {
      // Its press went on below as a plain press (Qt leaves out the press of a double click and
      // delivers this instead), and every widget here takes a double click as a press.
      event->accept();
      return true;
    }
    QMouseEvent whole(type, held, held, mouse->globalPosition(), mouse->button(), mouse->buttons(),
                      mouse->modifiers(), mouse->pointingDevice());
    whole.setTimestamp(mouse->timestamp());
    const QEvent* outer = handing_;
    handing_ = &whole;  // on as it is: at a ratio that is not whole, a whole position may not be
                        // its pixel's corner
    QCoreApplication::sendEvent(window, &whole);
    handing_ = outer;
    event->setAccepted(whole.isAccepted());
    return true;
  }

 private:
  const QEvent* handing_ = nullptr;  // the event this hands on, while it does
};

}  // namespace

class TopWindow : public QWidget {
 public:
  explicit TopWindow(QtPlatform& platform)
      : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                             Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
        platform_(platform) {}

 protected:
  // The window system's window exists once the widget is shown.
  void showEvent(QShowEvent* event) override {
    if (QWindow* window = windowHandle())
      window->installEventFilter(&pointerPixels_);
    QWidget::showEvent(event);
  }
  void closeEvent(QCloseEvent* event) override {
    platform_.CloseRequested();
    if (platform_.app_ != nullptr && platform_.app_->running()) {
      event->ignore();
    } else {
      event->accept();
    }
  }
  // Every key that the focused widget (the client area, a button) did not take comes here.
  void keyPressEvent(QKeyEvent* event) override {
    if (!platform_.KeyPressed(*event))
      QWidget::keyPressEvent(event);
  }

 private:
  QtPlatform& platform_;
  PointerPixels pointerPixels_;
};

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

namespace {

// Drawing at once on a page's picture; the page shows what was drawn when the surface is
// released. Only that is updated: the rest of the client area, its buttons included, is not
// painted again. The screen's calls reach the picture's surface directly (an update draws a
// thousand marks).
class ImmediateSurface : public QtSurface {
 public:
  explicit ImmediateSurface(ClientWidget* client)
      : QtSurface(client->image, client->scale),
        client_(client),
        drawn_(client->image.width(), client->image.height()) {
    SetDrawnArea(&drawn_);
  }
  ~ImmediateSurface() override {
    Flush();  // the lines it still keeps, before the page is asked to show them
    if (client_ && !drawn_.isEmpty())
      client_->UpdatePicture(drawn_.Region());
  }

 private:
  QPointer<ClientWidget> client_;
  DrawnArea drawn_;
};

}  // namespace

class QtHost : public WindowHost {
 public:
  QtHost(QtPlatform& platform, Page* page) : platform_(platform), page_(page) {}
  ~QtHost() override { platform_.RemovePage(page_); }

  void Invalidate(const Rect& area) override {
    if (!page_)
      return;
    const QRect rect(area.left, area.top, area.right - area.left, area.bottom - area.top);
    if (rect.isEmpty())
      return;
    page_->client->due += rect;
    page_->client->UpdateClient(rect);
  }
  std::unique_ptr<Surface> DrawNow() override {
    if (!page_)
      return std::make_unique<RecordingSurface>();  // nowhere to draw
    page_->client->Fit();
    auto surface = std::make_unique<ImmediateSurface>(page_->client);
    if (platform_.recorder_ != nullptr)
      return std::make_unique<TeeSurface>(std::move(surface), *platform_.recorder_);
    return surface;
  }
  void SetMenuItemEnabled(int command, bool enabled) override {
    if (!page_)
      return;
    for (auto it = page_->actions.find(command); it != page_->actions.end() && it.key() == command;
         ++it) {
      it.value()->setEnabled(enabled);
    }
  }
  void RunDialog(std::string_view name) override {
    if (page_)
      platform_.RunDialog(name, *page_);
  }

 private:
  QtPlatform& platform_;
  QPointer<Page> page_;
};

QtPlatform::QtPlatform() : top_(std::make_unique<TopWindow>(*this)) {
  top_->setObjectName(QStringLiteral("varnelWindow"));
  auto* layout = new QVBoxLayout(top_.get());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  stack_ = new QStackedWidget(top_.get());
  layout->addWidget(stack_);
  top_->move(0, 0);
  AddPictureKeys();
  AddZoomKeys();
}

QtPlatform::~QtPlatform() {
  if (zoom_ != 1.0)
    QApplication::setFont(WidgetFont());
}

std::unique_ptr<WindowHost> QtPlatform::Show(MainWindow& window) {
  auto* page = new Page(*this, window);
  stack_->addWidget(page);
  stack_->setCurrentWidget(page);
  page->client->setFocus(Qt::OtherFocusReason);
  PageChanged();
  if (!top_->isVisible()) {
    ChooseZoom();
    PlaceWindow();
    top_->show();
  }
  return std::make_unique<QtHost>(*this, page);
}

ClockReading QtPlatform::TimeOfDay() {
  if (clock_)
    return *clock_;
  const QTime now = QTime::currentTime();
  return ClockReading{now.hour(), now.minute(), now.second(), now.msec() / 10};
}

void QtPlatform::Quit() {
  quitRequested_ = true;
  if (placeSettings_ != nullptr && top_->isVisible())
    placeSettings_->setValue(kPlaceKey, top_->saveGeometry());
  top_->hide();
  // Leaves the running event loop. Outside any loop (tests, the snapshot tool) there is nothing to
  // leave, and exit() would make every later event loop (a modal dialog's) end at once.
  if (QThread::currentThread()->loopLevel() > 0)
    QCoreApplication::exit(0);
}

bool QtPlatform::KeepHistory(const DrawHistory& history, std::string* error) {
  if (historyStore_ == nullptr) {
    if (error)
      *error = "no place to keep the history was set up";
    return false;
  }
  const bool kept = historyStore_->Save(history, error);
  if (const std::string notice = historyStore_->TakeNotice(); !notice.empty())
    Tell("Varnel Lottery Analyzer", notice);
  return kept;
}

void QtPlatform::Tell(std::string_view title, std::string_view text) {
  if (messageHandler_) {
    messageHandler_(title, text);
    return;
  }
  QMessageBox box(QMessageBox::Warning,
                  QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())),
                  QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                  QMessageBox::Ok, top_->isVisible() ? top_.get() : nullptr);
  box.exec();
}

QWidget* QtPlatform::topLevel() const {
  return top_.get();
}

int QtPlatform::pageCount() const {
  return stack_->count();
}

QWidget* QtPlatform::activePage() const {
  return stack_->currentWidget();
}

QWidget* QtPlatform::activeClient() const {
  auto* page = static_cast<Page*>(stack_->currentWidget());
  return page != nullptr ? page->client : nullptr;
}

const QImage* QtPlatform::activeImage() const {
  auto* page = static_cast<Page*>(stack_->currentWidget());
  return page != nullptr ? &page->client->image : nullptr;
}

double QtPlatform::activeScale() const {
  auto* page = static_cast<Page*>(stack_->currentWidget());
  return page != nullptr ? page->client->scale.factor() : zoom_;
}

QPointF QtPlatform::ClientPoint(int x, int y) const {
  const PixelScale scale(activeScale());
  const double toWidget = zoom_ / scale.factor();
  return QPointF((scale.Edge(x) + 0.5) * toWidget, (scale.Edge(y) + 0.5) * toWidget);
}

void QtPlatform::SetZoom(double zoom) {
  const double wanted = zoom > 0 && std::isfinite(zoom) ? zoom : 1.0;
  if (wanted == zoom_)
    return;
  zoom_ = wanted;
  // Every widget and window, menus and message boxes included, takes the application's font.
  QApplication::setFont(Zoomed(WidgetFont(), zoom_));
  // Qt tells the widgets of a new font through posted events; they must know it before the
  // window takes its new size.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationFontChange);
  for (int i = 0; i < stack_->count(); ++i)
    static_cast<Page*>(stack_->widget(i))->Zoom();
  PageChanged();
}

void QtPlatform::PaintDue() {
  auto* page = static_cast<Page*>(stack_->currentWidget());
  if (page == nullptr)
    return;
  page->client->Fit();
  RunPaint(*page);
  page->client->update();
}

void QtPlatform::PaintFresh() {
  auto* page = static_cast<Page*>(stack_->currentWidget());
  if (page == nullptr)
    return;
  page->client->image.fill(kBackground);
  page->client->due = QRegion(0, 0, kClientWidth, kClientHeight);
  PaintDue();
}

void QtPlatform::RunPaint(Page& page) {
  ClientWidget& client = *page.client;
  if (client.due.isEmpty() || page.window == nullptr || app_ == nullptr)
    return;
  if (firstPaintDone_)
    RunStartWork();
  // Into the persistent picture, clipped to what is due, without erasing.
  const QRegion due = client.due;
  client.due = QRegion();
  QtSurface surface(client.image, due, client.scale);
  if (recorder_ != nullptr) {
    recorder_->Clear();
    TeeSurface tee(surface, *recorder_);
    app_->Paint(*page.window, tee);
  } else {
    app_->Paint(*page.window, surface);
  }
}

void QtPlatform::FirstPaintDone() {
  if (firstPaintDone_)
    return;
  firstPaintDone_ = true;
  if (firstPaint_) {
    std::function<void()> callback = std::move(firstPaint_);
    callback();
  }
  if (startWork_)
    QTimer::singleShot(0, top_.get(), [this] { RunStartWork(); });
  QTimer::singleShot(0, top_.get(), [] { AddLargeWindowIcons(); });
  WarmUpGlyphsWhenIdle();
}

// The glyphs of the screens' texts are rendered while nothing else is to be done after the first
// paint, a few at a time, so that the first open of a screen is as quick as the next and no
// click waits for more than one step.
void QtPlatform::WarmUpGlyphsWhenIdle() {
  QTimer::singleShot(0, top_.get(), [this] {
    constexpr int kRenderingsPerStep = 64;
    if (QtSurface::WarmUpGlyphs(kRenderingsPerStep, PixelScale(top_->devicePixelRatioF() * zoom_)))
      WarmUpGlyphsWhenIdle();
  });
}

void QtPlatform::RemovePage(Page* page) {
  if (page == nullptr)
    return;
  page->window = nullptr;  // no more events for the window that is gone
  stack_->removeWidget(page);
  page->hide();
  page->deleteLater();  // it may be the sender of the event being handled
  PageChanged();
}

void QtPlatform::PageChanged() {
  auto* page = static_cast<Page*>(stack_->currentWidget());
  if (page == nullptr)
    return;
  top_->setWindowTitle(page->title);
  top_->setFixedSize(page->sizeHint());
}

void QtPlatform::RunDialog(std::string_view name, Page& owner) {
  const DialogResource* resource = FindDialog(name);
  if (resource == nullptr)
    return;
  std::unique_ptr<QDialog> dialog =
      BuildDialog(*resource, top_.get(), owner.client->mapToGlobal(QPoint(0, 0)), zoom_);
  if (dialogHandler_) {
    dialogHandler_(name, *dialog);
    return;
  }
  dialog->exec();
}

void QtPlatform::RunAfterFirstPaint(std::function<void()> work) {
  startWork_ = std::move(work);
  if (firstPaintDone_)
    QTimer::singleShot(0, top_.get(), [this] { RunStartWork(); });
}

void QtPlatform::RunStartWork() {
  if (!startWork_)
    return;
  std::function<void()> work = std::move(startWork_);
  startWork_ = nullptr;
  work();
}

// The window manager's close button (and Alt+F4): the active window's Exit.
void QtPlatform::CloseRequested() {
  RunStartWork();
  if (app_ != nullptr)
    app_->CloseRequested();
}

bool QtPlatform::KeyPressed(const QKeyEvent& event) {
  const std::optional<Key> key = TranslateKey(event);
  auto* page = static_cast<Page*>(stack_->currentWidget());
  if (!key || page == nullptr)
    return false;
  if (page->KeyDown(*key))
    return true;
  if (*key == Key::kHelp) {
    page->OpenHelpMenu();
    return true;
  }
  return false;
}

void QtPlatform::PlaceWindow() {
  if (placeSettings_ == nullptr)
    return;  // tools and tests: at (0, 0)
  if (top_->restoreGeometry(placeSettings_->value(kPlaceKey).toByteArray()))
    return;
  // The first start: in the middle of the screen.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect available = screen->availableGeometry();
    const QSize size = top_->sizeHint();
    top_->move(available.center() - QPoint(size.width() / 2, size.height() / 2));
  }
}

void QtPlatform::BringToFront() {
  if (!top_->isVisible())
    return;
  top_->setWindowState(top_->windowState() & ~Qt::WindowMinimized);
  top_->show();
  top_->raise();
  top_->activateWindow();
  // A dialog that is open stays over the window.
  if (QWidget* modal = QApplication::activeModalWidget()) {
    modal->raise();
    modal->activateWindow();
  }
}

}  // namespace varnel::qt
