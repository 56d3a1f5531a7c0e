// The immediate updates of the Patterns and Skipping Habit Table screens into the Qt surface, as
// the program draws them: at once into the window's picture.

#include <benchmark/benchmark.h>

#include "qt/qt_surface.h"
#include "qt_bench_support.h"

namespace varnel {
namespace {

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

void BM_QtPatternsUpdate(benchmark::State& state) {
  Update(state, commands::kPatterns, CmPatternsUpdate);
}
BENCHMARK(BM_QtPatternsUpdate);

void BM_QtSkipTableUpdate(benchmark::State& state) {
  Update(state, commands::kSkippingHabitTable, CmSkipTableUpdate);
}
BENCHMARK(BM_QtSkipTableUpdate);

}  // namespace
}  // namespace varnel
