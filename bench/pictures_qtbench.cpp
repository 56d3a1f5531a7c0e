// The full paint of each of the fourteen pictures (the main window and the thirteen screens)
// into the Qt surface, at the supplied 527 draws and at the largest history, 32,767 draws (grown
// by HistoryOf's pattern, and again as a fair game grows it: "/fair"), each beside QImage::fill of
// the same picture: the least any paint of the whole client area costs. The fill also puts the
// picture back to the light grey it started from. At 527 draws each is also painted at twice the
// size, as on a high-DPI screen or at 200 %: four times the pixels to fill, which should cost at
// most 4.5 times the paint at 1.

#include <benchmark/benchmark.h>

#include <QColor>
#include <QImage>
#include <string>
#include <vector>

#include "qt/qt_surface.h"
#include "qt_bench_support.h"

namespace varnel {
namespace {

void QtPaint(benchmark::State& state, const bench::Picture& picture, int drawCount, double scale,
             bool fair) {
  bench::Screen screen(picture.commands, drawCount, scale, fair);
  QImage& image = screen.platform.image;
  const QColor grey(0xC0, 0xC0, 0xC0);
  // Once before timing: the glyphs of the screen's texts are rendered at their first use.
  {
    qt::QtSurface surface(image, screen.platform.scale);
    screen.app.Paint(screen.app.activeWindow(), surface);
  }
  bench::VersusBaseline(
      state,
      [&] {
        qt::QtSurface surface(image, screen.platform.scale);
        screen.app.Paint(screen.app.activeWindow(), surface);
        benchmark::DoNotOptimize(image.constBits());
      },
      [&] {
        image.fill(grey);
        benchmark::DoNotOptimize(image.constBits());
      });
}

const int registered = [] {
  auto add = [](const bench::Picture& picture, int drawCount, double scale, const char* suffix,
                bool fair = false) {
    const std::string name =
        std::string("BM_QtPaint/") + picture.name + "/" + std::to_string(drawCount) + suffix;
    benchmark::RegisterBenchmark(name.c_str(), QtPaint, picture, drawCount, scale, fair)
        ->UseManualTime();
  };
  for (int drawCount : {527, DrawHistory::kMaxDraws}) {
    for (const bench::Picture& picture : bench::Pictures())
      add(picture, drawCount, 1.0, "");
  }
  for (const bench::Picture& picture : bench::Pictures())
    add(picture, DrawHistory::kMaxDraws, 1.0, "/fair", true);
  for (const bench::Picture& picture : bench::Pictures())
    add(picture, 527, 2.0, "/2x");
  return 0;
}();

}  // namespace
}  // namespace varnel
