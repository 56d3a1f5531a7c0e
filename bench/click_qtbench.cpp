// Click to pixels: a press and release of the left button, delivered through Qt's event system
// to the window as the windowing system would deliver it, up to the end of the event processing
// that follows (the paint, and the copy of the picture to the window's backing store). The
// program, on its real platform layer, beside a bare Qt widget that answers the same click on a
// button of the same place by update() of the chart area on a 640 × 440 image, alternately in
// the same run. With "What chance gives" shown, the program's click also brings its rows up to
// date; the first click of each target (whose chart may have to be simulated first) is reported
// apart, as first_click_us.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <algorithm>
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

  if (chanceShown) {
    double first = 0;
    for (const Place& place : places) {
      const auto t0 = std::chrono::steady_clock::now();
      Click(place.program, place.at);
      const auto t1 = std::chrono::steady_clock::now();
      first = std::max(first, std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    Settle();
    state.counters["first_click_us"] = first;
  }

  PaintCounter programPaints(client);
  PaintCounter baselinePaints(bareClient);
  std::size_t next = 0;
  bench::VersusBaseline(
      state,
      [&] {
        const Place& place = places[next];
        Click(place.program, place.at);
      },
      [&] {
        const Place& place = places[next];
        Click(place.baseline, place.at);
        next = (next + 1) % places.size();
      });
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
// "15 Draws" and "260 Draws" on the Conjunction Analyzer, the window shown: a short period
// whose chart is simulated, and a long one.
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
