// The Patterns, Skipping Habit Table and Random Numbers Generator screens without a display:
// their figures, their updates and their paints into a surface that only tallies the calls, so
// that what is measured is the screens' own work.

#include <benchmark/benchmark.h>

#include <memory>

#include "analysis/patterns_window.h"
#include "analysis/random_generator_window.h"
#include "analysis/skipping_habit_window.h"
#include "app/program_screens.h"
#include "bench_support.h"
#include "shell/application.h"
#include "shell/command_ids.h"
#include "shell/recording_surface.h"

namespace varnel {
namespace {

// Runs the program over a stub platform whose windows all draw into one shared surface that adds
// up coordinates. A Screen starts the application and opens one window through its launcher
// command; the timed loop then sends that window an update command, a click or a paint. Drawing
// reaches the sum through the host's DrawNow or straight from Paint, and the sum is handed to
// DoNotOptimize after the loop so that the drawing counts as used. Skip counting and random set
// generation are also timed alone, with no window.
class TallySurface : public Surface {
 public:
  void Line(int x1, int y1, int x2, int y2, PenStyle, int width, Color) override {
    sum += x1 + y1 + x2 + y2 + width;
  }
  void Frame(int x1, int y1, int x2, int y2, int, Color) override { sum += x1 + y1 + x2 + y2; }
  void FilledFrame(int l, int t, int r, int b, int, Color) override { sum += l + t + r + b; }
  void Text(int x, int y, std::string_view text, Color) override {
    // Only the length of the text counts, not its characters: 5 characters at (10, 20) add 35. The
    // cast keeps the addition signed, as size() is unsigned.
    sum += x + y + static_cast<long>(text.size());
  }
  void Bitmap(std::string_view, int x, int y) override { sum += x + y; }

  long sum = 0;
};

class TallyHost : public WindowHost {
 public:
  explicit TallyHost(TallySurface& surface) : surface_(surface) {}
  // Dropped, so no paint follows from it; the paint benchmarks call Paint themselves.
  void Invalidate(const Rect&) override {}
  std::unique_ptr<Surface> DrawNow() override {
    // The caller owns what it gets, so it is given a forwarding wrapper while the tally itself
    // stays with the platform.
    return std::make_unique<ForwardingSurface>(surface_);
  }
  void SetMenuItemEnabled(int, bool) override {}
  void RunDialog(std::string_view) override {}

 private:
  TallySurface& surface_;
};

class TallyPlatform : public Platform {
 public:
  std::unique_ptr<WindowHost> Show(MainWindow&) override {
    return std::make_unique<TallyHost>(surface);
  }
  // A fixed reading keeps the runs independent of the time of day.
  ClockReading TimeOfDay() override { return {0, 0, 0, 0}; }
  void Quit() override {}

  TallySurface surface;
};

using bench::HistoryOf;

struct Screen {
  // A drawCount below the supplied history's size changes nothing, because HistoryOf only adds
  // draws.
  Screen(int launcher, int drawCount = 527)
      : app(platform, HistoryOf(drawCount), ProgramScreens()) {
    app.Start();
    app.Command(app.mainWindow(), launcher);
  }
  // Must stay declared before app, which is constructed from it and has to be destroyed first.
  TallyPlatform platform;
  Application app;
};

void BM_PatternsUpdateToTally(benchmark::State& state) {
  Screen screen(commands::kPatterns);
  for (auto _ : state)
    screen.app.SendInternal(CmPatternsUpdate);
  benchmark::DoNotOptimize(screen.platform.surface.sum);
}
BENCHMARK(BM_PatternsUpdateToTally);

void BM_PatternsClickToTally(benchmark::State& state) {
  Screen screen(commands::kPatterns);
  int y = 34;
  for (auto _ : state) {
    screen.app.LeftButtonDown(screen.app.activeWindow(), 300, y);
    // Moves the click down one pixel a pass, from 34 to 345 and back to 34, so 312 heights are
    // clicked in turn.
    y = y == 345 ? 34 : y + 1;
  }
  benchmark::DoNotOptimize(screen.platform.surface.sum);
}
BENCHMARK(BM_PatternsClickToTally);

void BM_PatternsPaintToTally(benchmark::State& state) {
  Screen screen(commands::kPatterns);
  for (auto _ : state)
    screen.app.Paint(screen.app.activeWindow(), screen.platform.surface);
  benchmark::DoNotOptimize(screen.platform.surface.sum);
}
BENCHMARK(BM_PatternsPaintToTally);

// An update reads the draws of the period and, before them, only back to the tested number's last
// draw: at 32,767 draws period 1 costs what it does at 527, period 6 reads every draw.
void BM_SkipTableUpdateToTally(benchmark::State& state) {
  Screen screen(commands::kSkippingHabitTable, static_cast<int>(state.range(0)));
  // Set once the window is open, so the timed updates use these values; the pair {527, 6} gives
  // 527 draws and timePeriod 6.
  screen.app.state().timePeriod = static_cast<int>(state.range(1));
  screen.app.state().testedNumber = 12;
  for (auto _ : state)
    screen.app.SendInternal(CmSkipTableUpdate);
  benchmark::DoNotOptimize(screen.platform.surface.sum);
}
BENCHMARK(BM_SkipTableUpdateToTally)
    ->Args({527, 1})
    ->Args({527, 6})
    ->Args({DrawHistory::kMaxDraws, 1})
    ->Args({DrawHistory::kMaxDraws, 6});

void BM_CountSkips(benchmark::State& state) {
  // Built outside the loop, so growing the history to its full size is not timed.
  const DrawHistory history = HistoryOf(static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(CountSkips(history.ArchiveView(), 12, history.drawCount()));
}
BENCHMARK(BM_CountSkips)->Arg(527)->Arg(DrawHistory::kMaxDraws);

void BM_SkipTablePaintToTally(benchmark::State& state) {
  Screen screen(commands::kSkippingHabitTable);
  for (auto _ : state)
    screen.app.Paint(screen.app.activeWindow(), screen.platform.surface);
  benchmark::DoNotOptimize(screen.platform.surface.sum);
}
BENCHMARK(BM_SkipTablePaintToTally);

void BM_GenerateRandomSet(benchmark::State& state) {
  RandomGenerator generator;
  int hundredths = 0;
  for (auto _ : state) {
    RandomSet set = GenerateRandomSet(generator, {12, 34, 56, hundredths});
    SortRandomSet(set);
    benchmark::DoNotOptimize(set);
    // Gives successive sets a different last clock field, running from 0 to 99 and then back to 0.
    hundredths = (hundredths + 1) % 100;
  }
}
BENCHMARK(BM_GenerateRandomSet);

void BM_RandomGeneratorPaintToTally(benchmark::State& state) {
  Screen screen(commands::kRandomGenerator);
  // Written straight into the state, so every run paints the same five numbers.
  screen.app.state().randomSet = {28, 38, 18, 8, 30};  // many lit blocks: 8s and 0s
  for (auto _ : state)
    screen.app.Paint(screen.app.activeWindow(), screen.platform.surface);
  benchmark::DoNotOptimize(screen.platform.surface.sum);
}
BENCHMARK(BM_RandomGeneratorPaintToTally);

}  // namespace
}  // namespace varnel
