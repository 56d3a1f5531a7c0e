#pragma once

// What the benchmarks that paint through the Qt surface share: the application object the font
// needs, and a platform whose every window draws into one image, as the Qt platform keeps one
// picture per window.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QRegion>
#include <memory>
#include <string_view>
#include <vector>

#include "app/program_screens.h"
#include "bench_support.h"
#include "history/draw_history.h"
#include "qt/pixel_scale.h"
#include "qt/qt_setup.h"
#include "qt/qt_surface.h"
#include "shell/application.h"
#include "shell/command_ids.h"
#include "shell/platform.h"

namespace varnel::bench {

// The texts need the program's font, which needs an application object. It is never destroyed:
// tearing it down among the other statics at exit crashes.
inline QApplication& BenchApp() {
  static QApplication* app = [] {
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
      return existing;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
      qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "varnel-bench-qt";
    static char* argv[] = {name, nullptr};
    auto* created = new QApplication(argc, argv);
    qt::SetUpApplication(*created);
    return created;
  }();
  return *app;
}

// Drawing at once as the program's windows draw: into the picture, keeping the area that is to
// be shown again, which is worked out when the drawing ends.
class ImmediateImageSurface : public qt::QtSurface {
 public:
  ImmediateImageSurface(QImage& image, qt::PixelScale scale)
      : QtSurface(image, scale), drawn_(image.width(), image.height()) {
    SetDrawnArea(&drawn_);
  }
  ~ImmediateImageSurface() override {
    Flush();
    const QRegion shown = drawn_.Region();
    benchmark::DoNotOptimize(shown);
  }

 private:
  qt::DrawnArea drawn_;
};

// A window host whose picture is one image, drawn at a scale.
class ImageHost : public WindowHost {
 public:
  ImageHost(QImage& image, qt::PixelScale scale) : image_(image), scale_(scale) {}
  void Invalidate(const Rect&) override {}
  std::unique_ptr<Surface> DrawNow() override {
    return std::make_unique<ImmediateImageSurface>(image_, scale_);
  }
  void SetMenuItemEnabled(int, bool) override {}
  void RunDialog(std::string_view) override {}

 private:
  QImage& image_;
  qt::PixelScale scale_;
};

class ImagePlatform : public Platform {
 public:
  explicit ImagePlatform(qt::PixelScale pictureScale)
      : scale(pictureScale), image(scale.Size(QSize(640, 440)), QImage::Format_RGB32) {}
  std::unique_ptr<WindowHost> Show(MainWindow&) override {
    return std::make_unique<ImageHost>(image, scale);
  }
  ClockReading TimeOfDay() override { return {0, 0, 0, 0}; }
  void Quit() override {}

  qt::PixelScale scale;
  QImage image;
};

// The program with a history of `drawCount` draws (the supplied one by default), after the
// given commands, each sent to the window then active, on a light-grey picture drawn at `scale`
// times the size.
struct Screen {
  explicit Screen(std::vector<int> commands, int drawCount = 527, double scale = 1.0,
                  bool fair = false)
      : platform(qt::PixelScale(scale)),
        app(platform, fair ? FairHistoryOf(drawCount) : HistoryOf(drawCount), ProgramScreens()) {
    platform.image.fill(QColor(0xC0, 0xC0, 0xC0));
    app.Start();
    for (int id : commands)
      app.Command(app.activeWindow(), id);
  }
  explicit Screen(int launcher) : Screen(std::vector<int>{launcher}) {}
  QApplication& qtApp = BenchApp();  // first, before anything else is built
  ImagePlatform platform;
  Application app;
};

// The fourteen pictures: the main window and the thirteen screens, each reached by commands
// from the main window.
struct Picture {
  const char* name;
  std::vector<int> commands;
};
inline const std::vector<Picture>& Pictures() {
  static const std::vector<Picture> pictures = {
      {"MainWindow", {}},
      {"FrequencyAnalyzer", {commands::kFrequencyAnalyses}},
      {"RegressionAnalyzer", {commands::kRegressionAnalyses, commands::kNumberToTest1 + (30 - 1)}},
      {"ConjunctionAnalyzer", {commands::kConjunctionAnalyses}},
      {"OverdueChart", {commands::kOverdueChart}},
      {"Patterns", {commands::kPatterns}},
      {"SkippingHabitTable", {commands::kSkippingHabitTable, commands::kNumberToTest1 + (16 - 1)}},
      {"RandomGenerator", {commands::kRandomGenerator}},
      {"FrequencyChartSelect", {commands::kFrequencyChart}},
      {"FrequencyChart", {commands::kFrequencyChart, commands::kOpenView}},
      {"TrendGraphSelect", {commands::kArchivesAndTrendAnalyses}},
      {"TrendGraph", {commands::kArchivesAndTrendAnalyses, commands::kOpenView}},
      {"EntrySelect", {commands::kEnterNewOrChangeOldData}},
      {"DataEntry", {commands::kEnterNewOrChangeOldData, commands::kOpenView}},
  };
  return pictures;
}

}  // namespace varnel::bench
