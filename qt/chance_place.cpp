// The window "What chance gives" beside the program's window: shown and hidden, kept up to date
// with the active screen, standing beside the window wherever it goes, and remembered.

#include <QAction>
#include <QCoreApplication>
#include <QFutureWatcher>
#include <QKeySequence>
#include <QMargins>
#include <QMetaObject>
#include <QScreen>
#include <QSettings>
#include <QSignalBlocker>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <utility>

#include "figures/chance_figures.h"
#include "qt/active_figures.h"
#include "qt/chance_window.h"
#include "qt/pages.h"
#include "qt/qt_platform.h"
#include "qt/tool_place.h"
#include "shell/command_ids.h"
#include "shell/shared_state.h"

namespace varnel::qt {
namespace {

const QString kShownKey = QStringLiteral("chanceWindow/shown");

}  // namespace

void QtPlatform::AddChanceWindow() {
  QWidget* top = topLevel();
  chance_ = new ChanceWindow(top);
  // It stands beside the window as a palette does: the window keeps the keyboard, and a click
  // gives it to the table.
  chance_->setAttribute(Qt::WA_ShowWithoutActivating);
  chance_->moved = [this](QPoint framePos) { ChanceWindowMoved(framePos); };
  chance_->closed = [this] { SetChanceWindowShown(false); };
  // A timer, not a posted call: a posted call would run in the same turn of the event loop.
  chanceTimer_ = new QTimer(top);
  chanceTimer_->setSingleShot(true);
  chanceTimer_->setInterval(0);
  QObject::connect(chanceTimer_, &QTimer::timeout, top, [this] {
    chanceUpdatePosted_ = false;
    UpdateChanceWindow();
  });
  auto* toggle = new QAction(QStringLiteral("What chance gives"), top);
  toggle->setObjectName(QStringLiteral("whatChanceGives"));
  toggle->setCheckable(true);
  toggle->setShortcut(QKeySequence(Qt::Key_F9));
  QObject::connect(toggle, &QAction::toggled, top,
                   [this](bool checked) { SetChanceWindowShown(checked); });
  // The key works in either window.
  top->addAction(toggle);
  chance_->addAction(toggle);
}

bool QtPlatform::PlatformCommand(int id) {
  if (id != commands::kWhatChanceGives)
    return false;
  SetChanceWindowShown(!chanceWanted_);
  return true;
}

void QtPlatform::SetChanceWindowShown(bool shown) {
  if (auto* toggle = top_->findChild<QAction*>(QStringLiteral("whatChanceGives"))) {
    const QSignalBlocker quiet(toggle);
    toggle->setChecked(shown);
  }
  if (placeSettings_ != nullptr && shown != chanceWanted_)
    placeSettings_->setValue(kShownKey, shown);
  chanceWanted_ = shown;
  if (!shown) {
    chance_->hide();
    chanceShown_.reset();  // hidden, it follows nothing; shown again, it starts afresh
    return;
  }
  chance_->FitZoom(top_->height());
  UpdateChanceWindow();
  WarmChance();
  if (top_->isVisible()) {
    FollowWindow();
    chance_->show();
    FollowWindow();  // the frames as they are once shown
  }
}

// The window's figures take longer to work out and lay out than a click takes to reach the
// screen, so they are brought up to date after it: the posted call runs in the turn of the event
// loop that paints the screen, and starts a timer that runs in the next turn, once the click's
// pixels are shown. A burst of changes in one turn costs one update.
void QtPlatform::ChanceMayHaveChanged() {
  if (!chanceWanted_ || chanceUpdatePosted_)
    return;
  chanceUpdatePosted_ = true;
  QMetaObject::invokeMethod(
      top_.get(), [this] { chanceTimer_->start(); }, Qt::QueuedConnection);
}

void QtPlatform::UpdateChanceWindow() {
  if (!chanceWanted_)
    return;
  ChanceInputs inputs;
  const FiguresScreen* screen = nullptr;
  if (app_ != nullptr && app_->running() && activeClient() != nullptr) {
    const SharedState& state = app_->state();
    inputs.screenState = state.screenState;
    screen = FiguresOfScreen(state.screenState);
    if (screen != nullptr && HasChanceFigures(*screen)) {
      const FiguresRequest request = RequestOf(*screen, state);
      inputs.timePeriod = request.timePeriod;
      inputs.testedNumber = request.testedNumber;
      inputs.draw = request.draw.value_or(-1);
      inputs.revision = app_->history().revision();
    } else {
      screen = nullptr;
    }
  }
  if (chanceShown_ == inputs)
    return;  // nothing it shows has changed
  chanceShown_ = inputs;
  const QString title = top_->windowTitle();
  if (inputs.screenState < 0) {
    chance_->ShowLine(title, QStringLiteral("No screen is open."));
  } else if (screen != nullptr) {
    // Never waits for a simulation: without it, the rows that need none now and the rest from a
    // worker.
    const FiguresRequest request = RequestOf(*screen, app_->state());
    const ChanceChartSoFar now = ChanceChartWithoutWaiting(*screen, app_->history(), request);
    chance_->ShowChart(title, *now.chart, !now.complete);
    if (!now.complete)
      WorkOutChance(inputs, *screen, request);
  } else if (inputs.screenState == screens::kRandomGenerator) {
    chance_->ShowLine(title, QString::fromStdString(FairSetSentence()));
  } else {
    chance_->ShowLine(title,
                      QStringLiteral("This screen has no figures to set beside a fair game."));
  }
}

struct QtPlatform::ChanceHold {
  std::mutex mutex;
  std::condition_variable opened;
  bool held = false;

  void Pass() {
    std::unique_lock lock(mutex);
    opened.wait(lock, [this] { return !held; });
  }
  void Set(bool hold) {
    {
      const std::lock_guard lock(mutex);
      held = hold;
    }
    opened.notify_all();
  }
};

void QtPlatform::HoldChanceWork(bool hold) {
  if (chanceHold_ == nullptr)
    chanceHold_ = std::make_shared<ChanceHold>();
  chanceHold_->Set(hold);
}

void QtPlatform::WorkOutChance(const ChanceInputs& inputs, const FiguresScreen& screen,
                               const FiguresRequest& request) {
  if (std::any_of(chanceWork_.begin(), chanceWork_.end(),
                  [&](const auto& work) { return work.first == inputs; }))
    return;  // on its way
  using Watcher = QFutureWatcher<std::shared_ptr<const ChanceChart>>;
  auto* watcher = new Watcher(top_.get());
  chanceWork_.emplace_back(inputs, watcher);
  QObject::connect(watcher, &Watcher::finished, watcher, [this, watcher, inputs] {
    std::erase_if(chanceWork_, [&](const auto& work) { return work.second == watcher; });
    watcher->deleteLater();
    // Shown only if the window still shows that chart: a later one has replaced it otherwise
    // (and the chart is kept for when it comes back).
    if (chanceWanted_ && chanceShown_ == inputs)
      chance_->ShowChart(top_->windowTitle(), *watcher->result(), false);
  });
  // The worker reads a copy of the history, and the screen's entry of the static table.
  const FiguresScreen* figures = &screen;
  watcher->setFuture(QtConcurrent::run(
      [figures, request, history = std::make_shared<const DrawHistory>(app_->history()),
       hold = chanceHold_] {
        if (hold != nullptr)
          hold->Pass();
        return KeptChanceChart(*figures, *history, request);
      }));
}

void QtPlatform::WarmChance() {
  if (chanceWarmed_ || app_ == nullptr)
    return;
  chanceWarmed_ = true;
  auto* watcher = new QFutureWatcher<void>(top_.get());
  chanceWork_.emplace_back(std::nullopt, watcher);
  QObject::connect(watcher, &QFutureWatcher<void>::finished, watcher, [this, watcher] {
    std::erase_if(chanceWork_, [&](const auto& work) { return work.second == watcher; });
    watcher->deleteLater();
  });
  watcher->setFuture(QtConcurrent::run(
      [history = std::make_shared<const DrawHistory>(app_->history()),
       stop = chanceWarmStop_.get_token()] { WarmChanceCharts(*history, stop); }));
}

void QtPlatform::FinishChanceWork() {
  if (chanceHold_ != nullptr)
    chanceHold_->Set(false);
  chanceWarmStop_.request_stop();
  for (const auto& work : chanceWork_)
    work.second->waitForFinished();
}

bool QtPlatform::chanceChartPending() const {
  return std::any_of(chanceWork_.begin(), chanceWork_.end(),
                     [](const auto& work) { return work.first.has_value(); });
}

bool QtPlatform::chanceWarming() const {
  return std::any_of(chanceWork_.begin(), chanceWork_.end(),
                     [](const auto& work) { return !work.first.has_value(); });
}

void QtPlatform::WaitForChanceCharts() {
  if (chanceHold_ != nullptr)
    chanceHold_->Set(false);
  while (chanceChartPending()) {
    for (const auto& work : chanceWork_) {
      if (work.first.has_value()) {
        work.second->waitForFinished();
        break;
      }
    }
    QCoreApplication::sendPostedEvents();  // the watcher's finished, which shows the chart
    QCoreApplication::processEvents();
  }
}

QPoint QtPlatform::ChanceAnchor() const {
  return ToolWindowAnchor(top_->frameGeometry());
}

void QtPlatform::ChanceWindowMoved(QPoint framePos) {
  ToolWindowMoved(ChanceSide(), framePos);
}

}  // namespace varnel::qt
