// The whole paint of the Frequency Analyzer, Regression Analyzer, Conjunction Analyzer and
// 'OVERDUE' Chart into the Qt surface, at the supplied 527 draws.

#include <benchmark/benchmark.h>

#include "qt_bench_support.h"
#include "shell/qt/qt_surface.h"

namespace varnel {
namespace {

using bench::Screen;

constexpr auto QtPaint = bench::FullPaint;

BENCHMARK_CAPTURE(QtPaint, FrequencyAnalyzer, 1000);
BENCHMARK_CAPTURE(QtPaint, RegressionAnalyzer, 1001);
BENCHMARK_CAPTURE(QtPaint, ConjunctionAnalyzer, 1002);
BENCHMARK_CAPTURE(QtPaint, OverdueChart, 1003);

}  // namespace
}  // namespace varnel
