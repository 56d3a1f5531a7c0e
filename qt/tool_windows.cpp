// The tool windows beside the program's window ("What chance gives", "My numbers"): standing
// them where tool_place.h says whenever the window moves, changes size or zoom, or one of them is
// shown; telling the user's moves of them from the program's; and what is kept of them for the
// next start.

#include <QAction>
#include <QEvent>
#include <QMargins>
#include <QResizeEvent>
#include <QScreen>
#include <QSettings>
#include <QSignalBlocker>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <utility>

#include "qt/chance_window.h"
#include "qt/my_numbers_window.h"
#include "qt/pages.h"
#include "qt/pixel_scale.h"
#include "qt/qt_platform.h"
#include "qt/tool_place.h"

namespace varnel::qt {
namespace {

const QString kChanceGroup = QStringLiteral("chanceWindow");
const QString kMyNumbersGroup = QStringLiteral("myNumbersWindow");
// The tool windows shown at the end, first shown first, by their groups' names.
const QString kOrderKey = QStringLiteral("toolWindows/order");

QString ShownKey(const QString& group) {
  return group + QStringLiteral("/shown");
}
QString OffsetKey(const QString& group) {
  return group + QStringLiteral("/offset");
}

// How many of the places a window was sent to are told from the user's moves: the window system
// reports a move some time after it was asked for, and a window dragged fast asks often.
constexpr std::size_t kTargetsKept = 16;
// How soon the window manager answers a move it was asked for, at the latest.
constexpr qint64 kAnswerMs = 1000;

// What the window manager's frame adds around a window (nothing before it is framed).
QMargins FrameOf(const QWidget& window) {
  const QRect frame = window.frameGeometry();
  const QRect inner = window.geometry();
  return QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                  frame.right() - inner.right(), frame.bottom() - inner.bottom());
}

// The least width a tool window is made narrower to, at 100 %: its table's first columns.
constexpr int kLeastWidth = 320;
// Where a zoomed window leaves less room beside it than that, zoomed (at 200 % on a screen
// 1920 wide, 319 on each side of its frame), the least a tool window is narrowed to instead of
// covering the window: a narrow table that scrolls is of more use than one over the chart.
constexpr int kNarrowestWidth = 240;

// Tells whether the move a tool window is told of next was reported by the window system (a
// user's drag, the window manager's answer) or by Qt, at once, for a move asked for; and tells
// of the resizes the window system reports (the user's, or the window manager's answers).
class MoveOrigin : public QObject {
 public:
  MoveOrigin(bool& spontaneous, std::function<void(QObject*, QSize)> resized, QObject* parent)
      : QObject(parent), spontaneous_(spontaneous), resized_(std::move(resized)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Move)
      spontaneous_ = event->spontaneous();
    if (event->type() == QEvent::Resize && event->spontaneous())
      resized_(watched, static_cast<QResizeEvent*>(event)->size());
    return QObject::eventFilter(watched, event);
  }

 private:
  bool& spontaneous_;
  std::function<void(QObject*, QSize)> resized_;
};

QSize NaturalSize(const QWidget& window) {
  if (const auto* chance = dynamic_cast<const ChanceWindow*>(&window))
    return chance->naturalSize();
  return static_cast<const MyNumbersWindow&>(window).naturalSize();
}

void FitInto(QWidget& window, QSize most) {
  if (auto* chance = dynamic_cast<ChanceWindow*>(&window))
    chance->FitInto(most);
  else
    static_cast<MyNumbersWindow&>(window).FitInto(most);
}

}  // namespace

QtPlatform::ToolSide QtPlatform::ChanceSide() {
  return {chance_,       chanceWanted_, chanceOffset_, chanceTargets_,
          chanceFrames_, chanceSent_,   chanceSize_,   chanceAsked_};
}

QtPlatform::ToolSide QtPlatform::MyNumbersSide() {
  return {myNumbers_.data(), myNumbersWanted_, myNumbersOffset_, myNumbersTargets_,
          myNumbersFrames_,  myNumbersSent_,   myNumbersSize_,   myNumbersAsked_};
}

void QtPlatform::FollowWindow() {
  if (chance_ != nullptr && chanceWanted_ && chance_->naturalSize().height() != top_->height())
    chance_->FitZoom(top_->height());
  ToolSide sides[] = {ChanceSide(), MyNumbersSide()};
  // The order they were shown in: one about to be shown comes last.
  for (const ToolSide& side : sides) {
    const auto at = std::find(toolOrder_.begin(), toolOrder_.end(), side.window);
    if (side.window == nullptr || !side.wanted || !side.window->isVisible()) {
      if (at != toolOrder_.end())
        toolOrder_.erase(at);
    }
    if (side.window != nullptr && side.wanted &&
        std::find(toolOrder_.begin(), toolOrder_.end(), side.window) == toolOrder_.end()) {
      toolOrder_.push_back(side.window);
      if (toolMoves_ == nullptr) {
        toolMoves_ = new MoveOrigin(
            toolMoveSpontaneous_,
            [this](QObject* window, QSize size) {
              for (const ToolSide& resized : {ChanceSide(), MyNumbersSide()}) {
                if (resized.window == window)
                  ToolWindowResized(resized, size);
              }
            },
            top_.get());
      }
      side.window->installEventFilter(toolMoves_);
    }
  }
  const QRect room = ToolRoom();
  if (room.isEmpty() || toolOrder_.empty())
    return;
  std::vector<ToolSide*> shown;
  std::vector<ShownToolWindow> windows;
  for (const QWidget* window : toolOrder_) {
    for (ToolSide& side : sides) {
      if (side.window == window) {
        shown.push_back(&side);
        // Each at its own size where the user gave it none, to be fitted to the room afresh.
        const QSize size = side.userSize ? window->size() : NaturalSize(*window);
        windows.push_back({size.grownBy(FrameOf(*window)), side.offset, side.userSize.has_value()});
      }
    }
  }
  const std::vector<QRect> frames = FitToolWindowsNarrowing(
      room, top_->frameGeometry(), windows, PixelScale(zoom_).Width(kLeastWidth), kNarrowestWidth);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    ToolSide& side = *shown[i];
    side.frames = {FrameOf(*top_), FrameOf(*side.window)};
    const QSize size = frames[i].size().shrunkBy(FrameOf(*side.window));
    if (!side.userSize && side.window->size() != size) {
      side.asked = size;
      side.sent.start();
      FitInto(*side.window, size);
    }
    const QPoint place = frames[i].topLeft();
    if (side.window->isVisible() && side.window->frameGeometry().topLeft() == place)
      continue;
    side.targets.push_back(place);
    if (side.targets.size() > kTargetsKept)
      side.targets.erase(side.targets.begin());
    side.sent.start();
    side.window->move(place);
  }
}

QRect QtPlatform::ToolRoom() const {
  const QScreen* screen = top_->screen();
  return screen != nullptr ? QRect(screen->availableGeometry().topLeft(), ScreenRoom()) : QRect();
}

void QtPlatform::ToolWindowMoved(const ToolSide& side, QPoint framePos) {
  if (side.window == nullptr || !side.window->isVisible())
    return;
  // Framed by the window manager since it was placed (a first show, or the window's own first
  // frame): placed again, now that the frames are known.
  if (std::pair(FrameOf(*top_), FrameOf(*side.window)) != side.frames) {
    FollowWindow();
    return;
  }
  if (std::find(side.targets.begin(), side.targets.end(), framePos) != side.targets.end())
    return;  // where it was sent
  // Qt reports a move it is asked for at once, where it was asked; the window system's report
  // elsewhere soon after is where the window manager put it instead (one that keeps windows on
  // the screen), not the user's choice: taken as the program's from then on.
  if (toolMoveSpontaneous_ && side.sent.isValid() && side.sent.elapsed() < kAnswerMs) {
    side.targets.push_back(framePos);
    return;
  }
  // The user put it there: it stays there beside the window.
  side.offset = framePos - ChanceAnchor();
  side.targets.clear();
}

void QtPlatform::ToolWindowResized(const ToolSide& side, QSize size) {
  // Its own size, reported as the window system maps it, is no choice of the user's.
  if (side.window == nullptr || !side.window->isVisible() || size == side.asked ||
      size == NaturalSize(*side.window)) {
    return;
  }
  // Another size soon after the program gave one is the window manager's answer.
  if (side.sent.isValid() && side.sent.elapsed() < kAnswerMs) {
    side.asked = size;
    return;
  }
  side.userSize = size;
}

void QtPlatform::SetMyNumbersShown(bool shown, bool activate) {
  if (auto* toggle = top_->findChild<QAction*>(QStringLiteral("myNumbers"))) {
    const QSignalBlocker quiet(toggle);
    toggle->setChecked(shown);
  }
  if (placeSettings_ != nullptr && shown != myNumbersWanted_)
    placeSettings_->setValue(ShownKey(kMyNumbersGroup), shown);
  myNumbersWanted_ = shown;
  if (!shown) {
    if (myNumbers_)
      myNumbers_->hide();
    return;
  }
  MyNumbersWindow& window = MyNumbers();
  if (!top_->isVisible())
    return;
  if (!window.isVisible()) {
    window.Refresh();
    FollowWindow();
    window.setAttribute(Qt::WA_ShowWithoutActivating, !activate);
    window.show();
    window.setAttribute(Qt::WA_ShowWithoutActivating, false);
    FollowWindow();  // the frames as they are once shown
  }
  if (activate) {
    window.raise();
    window.activateWindow();
  }
}

void QtPlatform::RestoreToolWindows() {
  if (placeSettings_ == nullptr)
    return;
  chanceOffset_ = placeSettings_->value(OffsetKey(kChanceGroup), QPoint(0, 0)).toPoint();
  myNumbersOffset_ = placeSettings_->value(OffsetKey(kMyNumbersGroup), QPoint(0, 0)).toPoint();
  // Shown in the order they were, so that each takes the place it had; a settings file from
  // before the order was kept has none, and shows the chance window first.
  QStringList order = placeSettings_->value(kOrderKey).toStringList();
  for (const QString& group : {kChanceGroup, kMyNumbersGroup}) {
    if (!order.contains(group))
      order << group;
  }
  for (const QString& group : order) {
    if (!placeSettings_->value(ShownKey(group), false).toBool())
      continue;
    if (group == kChanceGroup)
      SetChanceWindowShown(true);
    else if (group == kMyNumbersGroup)
      SetMyNumbersShown(true);
  }
}

void QtPlatform::KeepToolPlaces() {
  if (placeSettings_ == nullptr)
    return;
  QStringList order;
  for (const QWidget* window : toolOrder_)
    order << (window == chance_ ? kChanceGroup : kMyNumbersGroup);
  placeSettings_->setValue(kOrderKey, order);
  placeSettings_->setValue(ShownKey(kChanceGroup), chanceWanted_);
  placeSettings_->setValue(OffsetKey(kChanceGroup), chanceOffset_);
  placeSettings_->setValue(ShownKey(kMyNumbersGroup), myNumbersWanted_);
  placeSettings_->setValue(OffsetKey(kMyNumbersGroup), myNumbersOffset_);
}

}  // namespace varnel::qt
