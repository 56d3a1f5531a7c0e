// The four analysis screens at the supplied 527 draws: the figures alone, and the whole paint
// into a recording surface.

#include <benchmark/benchmark.h>

#include "analysis/conjunction_analyzer_window.h"
#include "analysis/frequency_analyzer_window.h"
#include "analysis/overdue_chart_window.h"
#include "analysis/regression_analyzer_window.h"
#include "app/program_screens.h"
#include "shell/application.h"
#include "shell/command_ids.h"
#include "shell/recording_surface.h"
#include "support/fake_platform.h"

namespace varnel {
namespace {

// The program headless with one screen open from its launcher.
struct Opened {
  // Start comes before the launcher command, which goes to the main window; the benchmarks then
  // reach the opened screen as activeWindow().
  explicit Opened(int launcher) : app(platform, DrawHistory::Supplied(), ProgramScreens()) {
    app.Start();
    app.Command(app.mainWindow(), launcher);
  }
  // Declared before app because members are built in this order and destroyed in reverse, so the
  // platform outlives the application using it.
  FakePlatform platform;
  Application app;
};

void PaintToRecording(benchmark::State& state, int launcher) {
  Opened o(launcher);
  for (auto _ : state) {
    // A new surface for each pass keeps recorded operations from piling up; creating and
    // destroying it is part of the time measured.
    RecordingSurface surface;
    o.app.Paint(o.app.activeWindow(), surface);
    benchmark::DoNotOptimize(surface.ops().data());
  }
}

// The loop calls the calculation directly on the application's history and paints nothing, so its
// time can be set against the whole paint registered after it.
void BM_FrequencyFigures(benchmark::State& state) {
  Opened o(commands::kFrequencyAnalyses);
  for (auto _ : state)
    benchmark::DoNotOptimize(ComputeFrequencyFigures(o.app.history(), 1));
}
BENCHMARK(BM_FrequencyFigures);
// The second argument becomes part of the benchmark's name, PaintToRecording/FrequencyAnalyzer,
// and the third is passed on as launcher.
BENCHMARK_CAPTURE(PaintToRecording, FrequencyAnalyzer, commands::kFrequencyAnalyses);

void BM_RegressionFigures(benchmark::State& state) {
  Opened o(commands::kRegressionAnalyses);
  for (auto _ : state)
    benchmark::DoNotOptimize(ComputeRegressionFigures(o.app.history(), 30));
}
BENCHMARK(BM_RegressionFigures);
BENCHMARK_CAPTURE(PaintToRecording, RegressionAnalyzer, commands::kRegressionAnalyses);

void BM_ConjunctionFigures(benchmark::State& state) {
  Opened o(commands::kConjunctionAnalyses);
  for (auto _ : state)
    benchmark::DoNotOptimize(ComputeConjunctionFigures(o.app.history(), 1, 1));
}
BENCHMARK(BM_ConjunctionFigures);
BENCHMARK_CAPTURE(PaintToRecording, ConjunctionAnalyzer, commands::kConjunctionAnalyses);

// These figures take the history alone, with no further arguments to choose.
void BM_OverdueFigures(benchmark::State& state) {
  Opened o(commands::kOverdueChart);
  for (auto _ : state)
    benchmark::DoNotOptimize(ComputeOverdueFigures(o.app.history()));
}
BENCHMARK(BM_OverdueFigures);
BENCHMARK_CAPTURE(PaintToRecording, OverdueChart, commands::kOverdueChart);

}  // namespace
}  // namespace varnel
