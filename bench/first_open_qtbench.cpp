// The first open of each screen in a fresh process (cold) beside its second paint in the same
// process (warm): each sample is a new process (varnel-bench-first-open), so that the font
// engine, the glyph cache and the picture are new every time. The process runs idle for
// kIdleMs after its start before the screen opens, as a user takes a moment to click; the
// counter idle_done tells in how many samples the program's idle work was finished by then.

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"
#include "shell/command_ids.h"

extern char** environ;

namespace {

// Runs the child with `commands`; false if it failed.
constexpr int kIdleMs = 250;

bool Sample(const std::vector<int>& commands, double& coldNs, double& warmNs, int& idleDone) {
  std::vector<std::string> args = {VARNEL_FIRST_OPEN_EXE, std::to_string(kIdleMs)};
  for (int id : commands)
    args.push_back(std::to_string(id));
  std::vector<char*> argv;
  for (std::string& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0)
    return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  pid_t pid = 0;
  const bool spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; spawned && (n = read(out[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  if (!spawned || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    return false;
  }
  return std::sscanf(text.c_str(), "%lf %lf %d", &coldNs, &warmNs, &idleDone) == 3;
}

void FirstOpen(benchmark::State& state, std::vector<int> commands) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  std::vector<double> cold, warm;
  int idleDone = 0;
  for (auto _ : state) {
    double c = 0, w = 0;
    int done = 0;
    if (!Sample(commands, c, w, done)) {
      state.SkipWithError("the child failed");
      return;
    }
    idleDone += done;
    cold.push_back(c);
    warm.push_back(w);
    state.SetIterationTime(c / 1e9);
  }
  const double c = varnel::bench::Median(cold), w = varnel::bench::Median(warm);
  state.counters["cold_us"] = c / 1000;
  state.counters["warm_us"] = w / 1000;
  state.counters["ratio"] = w > 0 ? c / w : 0;
  state.counters["idle_done"] = idleDone;
}

#define VARNEL_FIRST_OPEN(name, ...)                                \
  BENCHMARK_CAPTURE(FirstOpen, name, std::vector<int>{__VA_ARGS__}) \
      ->Iterations(15)                                              \
      ->UseManualTime()                                             \
      ->Unit(benchmark::kMicrosecond)

VARNEL_FIRST_OPEN(FrequencyAnalyzer, varnel::commands::kFrequencyAnalyses);
VARNEL_FIRST_OPEN(RegressionAnalyzer, varnel::commands::kRegressionAnalyses);
VARNEL_FIRST_OPEN(ConjunctionAnalyzer, varnel::commands::kConjunctionAnalyses);
VARNEL_FIRST_OPEN(OverdueChart, varnel::commands::kOverdueChart);
VARNEL_FIRST_OPEN(Patterns, varnel::commands::kPatterns);
VARNEL_FIRST_OPEN(SkippingHabitTable, varnel::commands::kSkippingHabitTable);
VARNEL_FIRST_OPEN(RandomGenerator, varnel::commands::kRandomGenerator);
VARNEL_FIRST_OPEN(FrequencyChartSelect, varnel::commands::kFrequencyChart);
VARNEL_FIRST_OPEN(FrequencyChart, varnel::commands::kFrequencyChart, varnel::commands::kOpenView);
VARNEL_FIRST_OPEN(TrendGraphSelect, varnel::commands::kArchivesAndTrendAnalyses);
VARNEL_FIRST_OPEN(TrendGraph, varnel::commands::kArchivesAndTrendAnalyses,
                  varnel::commands::kOpenView);
VARNEL_FIRST_OPEN(EntrySelect, varnel::commands::kEnterNewOrChangeOldData);
VARNEL_FIRST_OPEN(DataEntry, varnel::commands::kEnterNewOrChangeOldData,
                  varnel::commands::kOpenView);

}  // namespace
