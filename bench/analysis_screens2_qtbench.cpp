// Full paints of the Patterns, Skipping Habit Table and Random Numbers Generator screens into the
// Qt surface, as the program paints them: the paint into the window's picture and the update's
// drawing at once into the same picture.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <memory>

#include "shell/application.h"
#include "shell/qt/qt_setup.h"
#include "shell/qt/qt_surface.h"

namespace varnel {
namespace {

QApplication& BenchApp() {
  static QApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
      qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "varnel-bench-qt";
    static char* argv[] = {name, nullptr};
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
      return existing;
    auto* created = new QApplication(argc, argv);
    qt::SetUpApplication(*created);
    return created;
  }();
  return *app;
}

class ImageHost : public WindowHost {
 public:
  explicit ImageHost(QImage& image) : image_(image) {}
  void Invalidate(const Rect&) override {}
  std::unique_ptr<Surface> DrawNow() override { return std::make_unique<qt::QtSurface>(image_); }
  void SetMenuItemEnabled(int, bool) override {}
  void RunDialog(std::string_view) override {}

 private:
  QImage& image_;
};

class ImagePlatform : public Platform {
 public:
  std::unique_ptr<WindowHost> Show(MainWindow&) override {
    return std::make_unique<ImageHost>(image);
  }
  ClockReading TimeOfDay() override { return {0, 0, 0, 0}; }
  void Quit() override {}

  QImage image{640, 440, QImage::Format_RGB32};
};

// The supplied history with the screen of `launcher` open on a light-grey picture.
struct Screen {
  explicit Screen(int launcher) {
    BenchApp();
    platform.image.fill(QColor(0xC0, 0xC0, 0xC0));
    app.Start();
    app.Command(app.mainWindow(), launcher);
  }
  ImagePlatform platform;
  Application app{platform, DrawHistory::Supplied()};
};

void FullPaint(benchmark::State& state, int launcher) {
  Screen screen(launcher);
  for (auto _ : state) {
    qt::QtSurface surface(screen.platform.image);
    screen.app.Paint(screen.app.activeWindow(), surface);
  }
  benchmark::DoNotOptimize(screen.platform.image.constBits());
}

void Update(benchmark::State& state, int launcher, int command) {
  Screen screen(launcher);
  // Number 12 since the first draw: the longest table of the supplied history.
  screen.app.state().testedNumber = 12;
  screen.app.state().timePeriod = 6;
  for (auto _ : state)
    screen.app.SendInternal(command);
  benchmark::DoNotOptimize(screen.platform.image.constBits());
}

void BM_QtPatternsPaint(benchmark::State& state) {
  FullPaint(state, 1005);
}
BENCHMARK(BM_QtPatternsPaint);

void BM_QtSkipTablePaint(benchmark::State& state) {
  FullPaint(state, 1008);
}
BENCHMARK(BM_QtSkipTablePaint);

void BM_QtPatternsUpdate(benchmark::State& state) {
  Update(state, 1005, CmPatternsUpdate);
}
BENCHMARK(BM_QtPatternsUpdate);

void BM_QtSkipTableUpdate(benchmark::State& state) {
  Update(state, 1008, CmSkipTableUpdate);
}
BENCHMARK(BM_QtSkipTableUpdate);

// The set drawn at 00:00:00.00: 1, 2, 8, 11 and 34.
void BM_QtRandomGeneratorPaint(benchmark::State& state) {
  FullPaint(state, 1009);
}
BENCHMARK(BM_QtRandomGeneratorPaint);

}  // namespace
}  // namespace varnel
