// Click to pixels: a press and release of the left button, delivered through Qt's event system
// to the window as the windowing system would deliver it, up to the end of the event processing
// that follows (the paint, and the copy of the picture to the window's backing store). The
// program, on its real platform layer, beside a bare Qt widget that answers the same click on a
// button of the same place by update() of the chart area on a 640 × 440 image, alternately in
// the same run. With "What chance gives" shown, its rows are brought up to date in the turn of the
// event loop after the click's pixels: that update, with its paint, is timed apart
// (chance_update_us). The window never waits for a simulation (a worker makes it, and the
// window warms the screens' usual sizes when first shown, which is let finish before the clicks);
// the charts are kept by state, so each click after the first of its period finds its chart.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <memory>
#include <vector>

#include "qt/qt_platform.h"
#include "qt_bench_support.h"
#include "shell/command_ids.h"
#include "shell/main_window.h"

namespace varnel {
namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      ++paints;
    return false;
  }
};

// The least a widget does to show a change: update() of a rectangle on a persistent picture,
// which its paint copies.
class BareClient : public QWidget {
 public:
  explicit BareClient(QWidget* parent) : QWidget(parent), image(640, 440, QImage::Format_RGB32) {
    setFixedSize(640, 440);
    setAttribute(Qt::WA_OpaquePaintEvent);
    image.fill(QColor(0xC0, 0xC0, 0xC0));
  }
  void Changed() {
    update(kChartArea.left, kChartArea.top, kChartArea.right - kChartArea.left,
           kChartArea.bottom - kChartArea.top);
  }
  QImage image;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    for (const QRect& rect : event->region())
      painter.drawImage(rect.topLeft(), image, rect);
  }
  void mousePressEvent(QMouseEvent*) override { Changed(); }
};

// A press and release at `at` in `widget`, sent to its window.
void Click(QWidget* widget, QPoint at) {
  QWidget* top = widget->window();
  QWindow* window = top->windowHandle();
  const QPointF local = widget->mapTo(top, at);
  const QPointF global = widget->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(window, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(window, &release);
  QCoreApplication::processEvents();
}

void Settle() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
}

// What is clicked in turn: a button of the screen by its id, or a place in its client area.
struct Target {
  int button = 0;
  QPoint at;
};

void ClickToPixels(benchmark::State& state, std::vector<int> open, std::vector<Target> targets,
                   bool chanceShown = false) {
  bench::BenchApp();
  qt::QtPlatform platform;
  Application app(platform, DrawHistory::Supplied(), ProgramScreens());
  platform.Attach(app);
  platform.SetClock(ClockReading{0, 0, 0, 0});
  app.Start();
  for (int id : open)
    app.Command(app.activeWindow(), id);
  platform.SetChanceWindowShown(chanceShown);
  Settle();
  // The simulations the window starts when it is first shown are made before the clicks are
  // timed, which they would otherwise share the processor with.
  while (platform.chanceWarming() || platform.chanceChartPending()) {
    platform.WaitForChanceCharts();
    QThread::msleep(10);
    Settle();
  }
  QWidget* client = platform.activeClient();

  QWidget bare;
  auto* layout = new QVBoxLayout(&bare);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bareClient = new BareClient(&bare);
  layout->addWidget(bareClient);
  bare.show();

  // Each target, in the program and in the bare widget.
  struct Place {
    QWidget* program;
    QWidget* baseline;
    QPoint at;
  };
  std::vector<Place> places;
  for (const Target& target : targets) {
    if (target.button == 0) {
      places.push_back({client, bareClient, target.at});
      continue;
    }
    auto* button = client->findChild<QPushButton*>(QStringLiteral("button%1").arg(target.button));
    if (button == nullptr) {
      state.SkipWithError("no such button");
      return;
    }
    auto* twin = new QPushButton(button->text(), bareClient);
    twin->setGeometry(button->geometry());
    twin->show();  // made after its parent was shown
    QObject::connect(twin, &QPushButton::clicked, bareClient, &BareClient::Changed);
    places.push_back({button, twin, button->rect().center()});
  }
  Settle();

  PaintCounter programPaints(client);
  PaintCounter baselinePaints(bareClient);
  std::size_t next = 0;
  auto programClick = [&] { Click(places[next].program, places[next].at); };
  auto baselineClick = [&] {
    Click(places[next].baseline, places[next].at);
    next = (next + 1) % places.size();
  };
  if (!chanceShown) {
    bench::VersusBaseline(state, programClick, baselineClick);
  } else {
    // As VersusBaseline, with the chance window's update after the program's click timed
    // apart: it runs once the click's pixels are shown, and would otherwise fall into the next
    // click timed.
    using Clock = std::chrono::steady_clock;
    std::vector<double> programNs, baselineNs, updateNs;
    for (auto _ : state) {
      const auto t0 = Clock::now();
      baselineClick();
      const auto t1 = Clock::now();
      programClick();
      const auto t2 = Clock::now();
      Settle();
      const auto t3 = Clock::now();
      baselineNs.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count());
      programNs.push_back(std::chrono::duration<double, std::nano>(t2 - t1).count());
      updateNs.push_back(std::chrono::duration<double, std::nano>(t3 - t2).count());
      state.SetIterationTime(programNs.back() / 1e9);
    }
    const double program = bench::Median(std::move(programNs));
    const double baseline = bench::Median(std::move(baselineNs));
    state.counters["median_us"] = program / 1000;
    state.counters["baseline_us"] = baseline / 1000;
    state.counters["ratio"] = baseline > 0 ? program / baseline : 0;
    state.counters["chance_update_us"] = bench::Median(std::move(updateNs)) / 1000;
  }
  if (programPaints.paints < state.iterations() || baselinePaints.paints < state.iterations())
    state.SkipWithError("a click did not reach the screen");
  for (const Place& place : places) {
    if (place.baseline != bareClient && !place.baseline->isVisible())
      state.SkipWithError("the bare widget's button is not shown");
  }
  app.Command(app.activeWindow(), commands::kExit);
  Settle();
}

// "65 Draws" and "30 Draws": the chart area is painted again.
BENCHMARK_CAPTURE(ClickToPixels, FullRepaint_FrequencyAnalyzer,
                  std::vector<int>{commands::kFrequencyAnalyses},
                  std::vector<Target>{{commands::kDraws65, {}}, {commands::kDraws30, {}}})
    ->UseManualTime();
// The same with "What chance gives" shown beside the window: its rows follow each period.
BENCHMARK_CAPTURE(ClickToPixels, FullRepaint_FrequencyAnalyzer_ChanceShown,
                  std::vector<int>{commands::kFrequencyAnalyses},
                  std::vector<Target>{{commands::kDraws65, {}}, {commands::kDraws30, {}}}, true)
    ->UseManualTime();
// "15 Draws" and "260 Draws" on the Conjunction Analyzer, hidden and shown: a short period whose
// chart is simulated, and a long one.
BENCHMARK_CAPTURE(ClickToPixels, FullRepaint_ConjunctionAnalyzer,
                  std::vector<int>{commands::kConjunctionAnalyses},
                  std::vector<Target>{{commands::kDraws15, {}}, {commands::kDraws260, {}}})
    ->UseManualTime();
BENCHMARK_CAPTURE(ClickToPixels, FullRepaint_ConjunctionAnalyzer_ChanceShown,
                  std::vector<int>{commands::kConjunctionAnalyses},
                  std::vector<Target>{{commands::kDraws15, {}}, {commands::kDraws260, {}}}, true)
    ->UseManualTime();
// "1 Draw Back" and "1 Draw Ahead": the calendar is drawn at once.
BENCHMARK_CAPTURE(ClickToPixels, Immediate_FrequencyChartSelect,
                  std::vector<int>{commands::kFrequencyChart},
                  std::vector<Target>{{commands::kOneDrawBack, {}}, {commands::kOneDrawAhead, {}}})
    ->UseManualTime();
BENCHMARK_CAPTURE(ClickToPixels, Immediate_Patterns, std::vector<int>{commands::kPatterns},
                  std::vector<Target>{{0, {300, 154}}, {0, {300, 200}}})
    ->UseManualTime();
// "Number UP": the table is drawn at once.
BENCHMARK_CAPTURE(ClickToPixels, Immediate_SkippingHabitTable,
                  std::vector<int>{commands::kSkippingHabitTable},
                  std::vector<Target>{{commands::kNumberUp, {}}})
    ->UseManualTime();
BENCHMARK_CAPTURE(ClickToPixels, Immediate_SkippingHabitTable_ChanceShown,
                  std::vector<int>{commands::kSkippingHabitTable},
                  std::vector<Target>{{commands::kNumberUp, {}}}, true)
    ->UseManualTime();
// A number of the grid chosen and given up again.
BENCHMARK_CAPTURE(ClickToPixels, Immediate_DataEntry,
                  std::vector<int>{commands::kEnterNewOrChangeOldData, commands::kOneDrawAhead,
                                   commands::kOpenView},
                  std::vector<Target>{{0, {70, 160}}})
    ->UseManualTime();

}  // namespace
}  // namespace varnel
