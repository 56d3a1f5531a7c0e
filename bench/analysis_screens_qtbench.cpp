// The whole paint of the Frequency Analyzer, Regression Analyzer, Conjunction Analyzer and
// 'OVERDUE' Chart into the Qt surface, at the supplied 527 draws, at the documented size and at
// twice that.

#include <benchmark/benchmark.h>

#include "qt_bench_support.h"
#include "shell/qt/qt_surface.h"

namespace varnel {
namespace {

using bench::Screen;

constexpr auto QtPaint = bench::FullPaint;

BENCHMARK_CAPTURE(QtPaint, FrequencyAnalyzer, 1000, 1.0);
BENCHMARK_CAPTURE(QtPaint, RegressionAnalyzer, 1001, 1.0);
BENCHMARK_CAPTURE(QtPaint, ConjunctionAnalyzer, 1002, 1.0);
BENCHMARK_CAPTURE(QtPaint, OverdueChart, 1003, 1.0);

// The same paints at twice the size, as on a high-DPI screen or at 200 %.
BENCHMARK_CAPTURE(QtPaint, FrequencyAnalyzer2x, 1000, 2.0);
BENCHMARK_CAPTURE(QtPaint, RegressionAnalyzer2x, 1001, 2.0);
BENCHMARK_CAPTURE(QtPaint, ConjunctionAnalyzer2x, 1002, 2.0);
BENCHMARK_CAPTURE(QtPaint, OverdueChart2x, 1003, 2.0);

}  // namespace
}  // namespace varnel
