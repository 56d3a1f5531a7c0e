// The date selectors and the two views they open, at the supplied 527 draws: the figures alone,
// the whole paint into a recording surface, and the selector's immediate update on a step.

#include <benchmark/benchmark.h>

#include <vector>

#include "app/program_screens.h"
#include "bench_support.h"
#include "dates/date_selector_window.h"
#include "dates/frequency_chart_window.h"
#include "dates/trend_graph_window.h"
#include "shell/application.h"
#include "shell/command_ids.h"
#include "shell/recording_surface.h"
#include "support/fake_platform.h"

namespace varnel {
namespace {

// The program headless after the given commands.
struct Opened {
  explicit Opened(std::vector<int> commands)
      : app(platform, DrawHistory::Supplied(), ProgramScreens()) {
    app.Start();
    for (int id : commands)
      app.Command(app.activeWindow(), id);
  }
  FakePlatform platform;
  Application app;
};

void PaintToRecording(benchmark::State& state, std::vector<int> commands) {
  Opened o(std::move(commands));
  for (auto _ : state) {
    RecordingSurface surface;
    o.app.Paint(o.app.activeWindow(), surface);
    benchmark::DoNotOptimize(surface.ops().data());
  }
}
BENCHMARK_CAPTURE(PaintToRecording, ChartDateSelect, std::vector<int>{commands::kFrequencyChart});
BENCHMARK_CAPTURE(PaintToRecording, EntryDateSelect,
                  std::vector<int>{commands::kEnterNewOrChangeOldData});
BENCHMARK_CAPTURE(PaintToRecording, GraphDateSelect,
                  std::vector<int>{commands::kArchivesAndTrendAnalyses});
BENCHMARK_CAPTURE(PaintToRecording, FrequencyChart,
                  std::vector<int>{commands::kFrequencyChart, commands::kOpenView});
BENCHMARK_CAPTURE(PaintToRecording, TrendGraph,
                  std::vector<int>{commands::kArchivesAndTrendAnalyses, commands::kOpenView});

void BM_CalendarFigures(benchmark::State& state) {
  const DrawHistory h = DrawHistory::Supplied();
  for (auto _ : state)
    benchmark::DoNotOptimize(ComputeCalendarFigures(526, h.Archive(526)));
}
BENCHMARK(BM_CalendarFigures);

// One "1 Draw Back" / "1 Draw Ahead" pair: two steps, each drawing the calendar at once.
void BM_CalendarUpdateToRecording(benchmark::State& state) {
  Opened o({commands::kFrequencyChart});
  FakeHost& host = o.platform.Top();
  for (auto _ : state) {
    o.app.Command(o.app.activeWindow(), commands::kOneDrawBack);
    o.app.Command(o.app.activeWindow(), commands::kOneDrawAhead);
    host.drawn.Clear();
  }
}
BENCHMARK(BM_CalendarUpdateToRecording);

// With the running counts and the scale's rows the screen keeps: what a paint costs, at both
// sizes.
void BM_FrequencyChartFigures(benchmark::State& state) {
  const DrawHistory h = bench::HistoryOf(static_cast<int>(state.range(0)));
  RunningCounts counts;
  ChartScaleRows rows;
  for (auto _ : state)
    benchmark::DoNotOptimize(ComputeFrequencyChartFigures(counts, rows, h, h.drawCount() - 1));
}
BENCHMARK(BM_FrequencyChartFigures)->Arg(527)->Arg(DrawHistory::kMaxDraws);

// Without them, as the companion computes the figures once: the first paint after a change of
// the history costs this much more.
void BM_FrequencyChartFiguresCounted(benchmark::State& state) {
  const DrawHistory h = bench::HistoryOf(static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(ComputeFrequencyChartFigures(h, h.drawCount() - 1));
}
BENCHMARK(BM_FrequencyChartFiguresCounted)->Arg(527)->Arg(DrawHistory::kMaxDraws);

void BM_TrendGraphFigures(benchmark::State& state) {
  const DrawHistory h = DrawHistory::Supplied();
  for (auto _ : state)
    benchmark::DoNotOptimize(ComputeTrendGraphFigures(h, 0, h.drawCount(), 1));
}
BENCHMARK(BM_TrendGraphFigures);

}  // namespace
}  // namespace varnel
