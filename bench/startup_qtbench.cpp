// Start-up time and memory of the real program against a minimal Qt Widgets window.
//
// Both are started as processes on the same platform (offscreen), alternately, and each ends
// (_Exit, no teardown) on the turn of the event loop after the first paint of its window has
// been flushed (the program through VARNEL_EXIT_AFTER_FIRST_PAINT).
// Wall time runs from the spawn to the reaped exit; peak memory is the child's ru_maxrss from
// wait4. The report gives the medians of both and their ratios; the target is at most 1.2.

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Sample {
  double ms = 0;
  double peakKb = 0;
  bool ok = false;
};

// Runs `program` to its end with `env` added to this process's environment.
Sample RunOnce(const std::string& program, const std::vector<std::string>& env) {
  std::vector<std::string> entries = env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    if (std::none_of(env.begin(), env.end(),
                     [&](const std::string& s) { return s.starts_with(name + "="); })) {
      entries.push_back(entry);
    }
  }
  std::vector<char*> envp;
  for (std::string& entry : entries)
    envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string arg0 = program;
  char* argv[] = {arg0.data(), nullptr};

  Sample sample;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
    return sample;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid)
    return sample;
  const auto end = std::chrono::steady_clock::now();
  sample.ms = std::chrono::duration<double, std::milli>(end - start).count();
  sample.peakKb = static_cast<double>(usage.ru_maxrss);
  sample.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return sample;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void BM_StartupToFirstPaint(benchmark::State& state) {
  // A runtime directory of our own: an instance of the program the user runs must not make the
  // measured one end at once as a second instance.
  char dirTemplate[] = "/tmp/varnel-bench-XXXXXX";
  const char* runtime = mkdtemp(dirTemplate);
  if (runtime == nullptr) {
    state.SkipWithError("no temporary directory");
    return;
  }
  const std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen",
                                        "VARNEL_EXIT_AFTER_FIRST_PAINT=1",
                                        std::string("XDG_RUNTIME_DIR=") + runtime};
  const int pairs = static_cast<int>(state.range(0));
  std::vector<double> programMs, baselineMs, programKb, baselineKb;
  for (auto _ : state) {
    for (int i = 0; i < pairs; ++i) {
      // Alternate which one goes first, so that neither profits from the other's warm caches.
      for (int k = 0; k < 2; ++k) {
        const bool program = (i + k) % 2 == 0;
        const Sample s = RunOnce(program ? VARNEL_ANALYZER_EXE : VARNEL_BASELINE_EXE, env);
        if (!s.ok) {
          state.SkipWithError(program ? "varnel-analyzer failed" : "baseline failed");
          std::filesystem::remove_all(runtime);
          return;
        }
        (program ? programMs : baselineMs).push_back(s.ms);
        (program ? programKb : baselineKb).push_back(s.peakKb);
      }
    }
    state.SetIterationTime(Median(programMs) / 1000.0);
  }
  std::filesystem::remove_all(runtime);
  const double pm = Median(programMs), bm = Median(baselineMs);
  const double pk = Median(programKb), bk = Median(baselineKb);
  state.counters["program_ms"] = pm;
  state.counters["baseline_ms"] = bm;
  state.counters["time_ratio"] = pm / bm;
  state.counters["program_peak_MB"] = pk / 1024.0;
  state.counters["baseline_peak_MB"] = bk / 1024.0;
  state.counters["memory_ratio"] = pk / bk;
}
BENCHMARK(BM_StartupToFirstPaint)
    ->Arg(41)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
