// Full paints of the Patterns, Skipping Habit Table and Random Numbers Generator screens into the
// Qt surface, as the program paints them: the paint into the window's picture and the update's
// drawing at once into the same picture.

#include <benchmark/benchmark.h>

#include "qt_bench_support.h"
#include "shell/qt/qt_surface.h"

namespace varnel {
namespace {

using bench::FullPaint;
using bench::Screen;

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

void BM_QtPatternsPaint2x(benchmark::State& state) {
  FullPaint(state, 1005, 2.0);
}
BENCHMARK(BM_QtPatternsPaint2x);

void BM_QtSkipTablePaint(benchmark::State& state) {
  FullPaint(state, 1008);
}
BENCHMARK(BM_QtSkipTablePaint);

void BM_QtSkipTablePaint2x(benchmark::State& state) {
  FullPaint(state, 1008, 2.0);
}
BENCHMARK(BM_QtSkipTablePaint2x);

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

void BM_QtRandomGeneratorPaint2x(benchmark::State& state) {
  FullPaint(state, 1009, 2.0);
}
BENCHMARK(BM_QtRandomGeneratorPaint2x);

}  // namespace
}  // namespace varnel
