// What keeping the texts' cells gains: the full paint of each picture at 527 draws into a real
// image, with the cells of the texts drawn before written again from their bits ("kept"), with
// every text drawn from its characters' tiles ("tiles"), and right after the kept cells have been
// let go, so that every text is laid out and kept anew ("new_texts": the first paint of a new
// state). The three take turns within every iteration, each after QImage::fill of the picture
// ("fill"), so that all four see the machine at the same moment; the iteration time reported is
// the kept one's. Medians in microseconds, and the kept paint's and the new texts' against the
// tiles'. Without AVX-512 all three are the tiles'.

#include <benchmark/benchmark.h>

#include <QColor>
#include <QImage>
#include <chrono>
#include <string>
#include <vector>

#include "qt_bench_support.h"
#include "shell/qt/qt_surface.h"

namespace varnel {
namespace {

void QtPaintTextCells(benchmark::State& state, const bench::Picture& picture) {
  bench::Screen screen(picture.commands);
  QImage& image = screen.platform.image;
  const QColor grey(0xC0, 0xC0, 0xC0);
  auto paint = [&] {
    qt::QtSurface surface(image, screen.platform.scale);
    screen.app.Paint(screen.app.activeWindow(), surface);
    benchmark::DoNotOptimize(image.constBits());
  };
  // Timed after a fill, as each of the three ways.
  using Clock = std::chrono::steady_clock;
  auto filledThenPainted = [&](std::vector<double>& fill, std::vector<double>& painted) {
    const auto t0 = Clock::now();
    image.fill(grey);
    benchmark::DoNotOptimize(image.constBits());
    const auto t1 = Clock::now();
    paint();
    const auto t2 = Clock::now();
    fill.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    painted.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
  };
  paint();  // the glyphs rendered and the cells kept before timing
  std::vector<double> fill, kept, tiles, fresh;
  for (auto _ : state) {
    qt::QtSurface::KeepTextCells(false);
    filledThenPainted(fill, tiles);
    qt::QtSurface::KeepTextCells(true);
    qt::QtSurface::ForgetDrawnTexts();
    filledThenPainted(fill, fresh);
    filledThenPainted(fill, kept);
    state.SetIterationTime(kept.back() / 1e6);
  }
  const double tilesUs = bench::Median(tiles);
  state.counters["fill"] = bench::Median(fill);
  state.counters["kept"] = bench::Median(kept);
  state.counters["tiles"] = tilesUs;
  state.counters["new_texts"] = bench::Median(fresh);
  state.counters["kept_per_tiles"] = bench::Median(kept) / tilesUs;
  state.counters["new_per_tiles"] = bench::Median(fresh) / tilesUs;
}

const int registered = [] {
  for (const bench::Picture& picture : bench::Pictures()) {
    const std::string name = std::string("BM_QtPaintTextCells/") + picture.name + "/527";
    benchmark::RegisterBenchmark(name.c_str(), QtPaintTextCells, picture)->UseManualTime();
  }
  return 0;
}();

}  // namespace
}  // namespace varnel
