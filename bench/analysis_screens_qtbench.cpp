// The whole paint of the Frequency Analyzer, Regression Analyzer, Conjunction Analyzer and
// 'OVERDUE' Chart into the Qt surface, at the supplied 527 draws.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <memory>

#include "shell/application.h"
#include "shell/qt/qt_setup.h"
#include "shell/qt/qt_surface.h"

namespace varnel {
namespace {

// The texts need the program's font, which needs an application object. It is never destroyed:
// tearing it down among the other statics at exit crashes.
void EnsureQtApplication() {
  if (QCoreApplication::instance() != nullptr)
    return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "varnel-bench-qt";
  static char* argv[] = {name, nullptr};
  auto* app = new QApplication(argc, argv);
  qt::SetUpApplication(*app);
}

// A window host whose picture is one image, as the Qt platform keeps one per window.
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

void QtPaint(benchmark::State& state, int launcher) {
  EnsureQtApplication();
  ImagePlatform platform;
  platform.image.fill(QColor(0xC0, 0xC0, 0xC0));
  Application app(platform, DrawHistory::Supplied());
  app.Start();
  app.Command(app.mainWindow(), launcher);
  for (auto _ : state) {
    qt::QtSurface surface(platform.image);
    app.Paint(app.activeWindow(), surface);
    benchmark::DoNotOptimize(platform.image.constBits());
  }
}
BENCHMARK_CAPTURE(QtPaint, FrequencyAnalyzer, 1000);
BENCHMARK_CAPTURE(QtPaint, RegressionAnalyzer, 1001);
BENCHMARK_CAPTURE(QtPaint, ConjunctionAnalyzer, 1002);
BENCHMARK_CAPTURE(QtPaint, OverdueChart, 1003);

}  // namespace
}  // namespace varnel
