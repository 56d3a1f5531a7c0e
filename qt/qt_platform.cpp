#include "qt/qt_platform.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QRegion>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>

#include "qt/pages.h"
#include "qt/qt_dialog.h"
#include "qt/qt_font.h"
#include "qt/qt_setup.h"
#include "qt/qt_surface.h"
#include "shell/main_window.h"
#include "shell/resources/dialogs.h"
#include "shell/surface.h"
#include "storage/history_store.h"

namespace varnel::qt {
namespace {

const QString kPlaceKey = QStringLiteral("window/geometry");

// The program's keys, from what Qt reports; nullopt for any other key.
std::optional<Key> TranslateKey(const QKeyEvent& event) {
  const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
  if (event.matches(QKeySequence::Quit) ||
      (event.key() == Qt::Key_Q && modifiers == Qt::ControlModifier)) {
    return Key::kQuit;
  }
  if (event.key() == Qt::Key_K && modifiers == Qt::ControlModifier)
    return Key::kKeep;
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
    case Qt::Key_PageUp:
      return Key::kPageUp;
    case Qt::Key_PageDown:
      return Key::kPageDown;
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
    platform_.ChanceMayHaveChanged();
  }
  std::unique_ptr<Surface> DrawNow() override {
    if (!page_)
      return std::make_unique<RecordingSurface>();  // nowhere to draw
    page_->client->Fit();
    platform_.ChanceMayHaveChanged();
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
  AddChanceWindow();
  AddContextMenu();
  AddZoomKeys();
}

QtPlatform::~QtPlatform() {
  FinishChanceWork();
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
    WatchScreen();
    RestoreToolWindows();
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
  if (placeSettings_ != nullptr && top_->isVisible()) {
    placeSettings_->setValue(kPlaceKey, top_->saveGeometry());
    KeepToolPlaces();
  }
  top_->hide();
  // Leaves the running event loop. Outside any loop (tests, the snapshot tool) there is nothing to
  // leave, and exit() would make every later event loop (a modal dialog's) end at once.
  if (QThread::currentThread()->loopLevel() > 0)
    QCoreApplication::exit(0);
}

bool QtPlatform::KeepHistory(const DrawHistory& history, std::string* error) {
  // The drawing is in the history whether or not it reaches the disk: the checks follow it.
  CheckPlayedSets(history);
  if (historyStore_ == nullptr) {
    if (error)
      *error = "no place to keep the history was set up";
    return false;
  }
  const bool kept = historyStore_->Save(history, error);
  ChanceMayHaveChanged();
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
  ChanceMayHaveChanged();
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
