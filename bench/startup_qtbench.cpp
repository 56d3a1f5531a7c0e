// Start-up time and memory of the real program against a minimal Qt Widgets window.
//
// Both are started as processes on the same platform (offscreen), alternately, and each ends
// (_Exit, no teardown) on the turn of the event loop after the first paint of its window has
// been flushed (the program through VARNEL_EXIT_AFTER_FIRST_PAINT).
// Wall time runs from the spawn to the reaped exit; peak memory is the child's ru_maxrss from
// wait4, and so is the CPU time (user and system), which the other work on the machine disturbs
// less. The report gives the medians of both and their ratios; the target is at most 1.1.
// The runtime folder (the single-instance lock) and the data folder are on disk, not on a tmpfs,
// as on a user's machine; the second argument gives the program a saved history of the largest
// size, 32,767 draws, to read at start.

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "history/history_file.h"

extern char** environ;

namespace {

struct Sample {
  double ms = 0;
  double cpuMs = 0;  // user and system time of the child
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
  auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
  sample.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
  sample.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return sample;
}

using varnel::bench::Median;

bool OnTmpfs(const std::string& path) {
  struct statfs fs {};
  constexpr long kTmpfsMagic = 0x01021994;
  return statfs(path.c_str(), &fs) == 0 && static_cast<long>(fs.f_type) == kTmpfsMagic;
}

// A folder of our own on disk: the system's temporary folder unless that is a tmpfs, then the
// current one (the build folder).
std::string FolderOnDisk() {
  std::string base = std::filesystem::temp_directory_path().string();
  if (OnTmpfs(base))
    base = std::filesystem::current_path().string();
  std::string folder = base + "/varnel-bench-XXXXXX";
  return mkdtemp(folder.data()) != nullptr ? folder : std::string();
}

void BM_StartupToFirstPaint(benchmark::State& state) {
  // A runtime folder of our own: an instance of the program the user runs must not make the
  // measured one end at once as a second instance. The data folder is ours too.
  const std::string folder = FolderOnDisk();
  if (folder.empty()) {
    state.SkipWithError("no folder on disk");
    return;
  }
  const std::string runtime = folder + "/runtime";
  const std::string data = folder + "/data";
  std::filesystem::create_directories(runtime);
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  std::filesystem::create_directories(data + "/Varnel/VN");
  if (state.range(1) != 0) {
    std::ofstream(data + "/Varnel/VN/history.txt", std::ios::binary)
        << varnel::FormatHistoryFile(varnel::bench::HistoryOf(varnel::DrawHistory::kMaxDraws));
  }
  const std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen",
                                        "VARNEL_EXIT_AFTER_FIRST_PAINT=1",
                                        "XDG_RUNTIME_DIR=" + runtime, "XDG_DATA_HOME=" + data};
  const int pairs = static_cast<int>(state.range(0));
  std::vector<double> programMs, baselineMs, programKb, baselineKb, programCpu, baselineCpu;
  for (auto _ : state) {
    for (int i = 0; i < pairs; ++i) {
      // Alternate which one goes first, so that neither profits from the other's warm caches.
      for (int k = 0; k < 2; ++k) {
        const bool program = (i + k) % 2 == 0;
        const Sample s = RunOnce(program ? VARNEL_ANALYZER_EXE : VARNEL_BASELINE_EXE, env);
        if (!s.ok) {
          state.SkipWithError(program ? "varnel-analyzer failed" : "baseline failed");
          std::filesystem::remove_all(folder);
          return;
        }
        (program ? programMs : baselineMs).push_back(s.ms);
        (program ? programKb : baselineKb).push_back(s.peakKb);
        (program ? programCpu : baselineCpu).push_back(s.cpuMs);
      }
    }
    state.SetIterationTime(Median(programMs) / 1000.0);
  }
  state.counters["on_tmpfs"] = OnTmpfs(runtime) ? 1 : 0;
  std::filesystem::remove_all(folder);
  const double pm = Median(programMs), bm = Median(baselineMs);
  const double pk = Median(programKb), bk = Median(baselineKb);
  state.counters["program_ms"] = pm;
  state.counters["baseline_ms"] = bm;
  state.counters["time_ratio"] = pm / bm;
  const double pc = Median(programCpu), bc = Median(baselineCpu);
  state.counters["program_cpu_ms"] = pc;
  state.counters["baseline_cpu_ms"] = bc;
  state.counters["cpu_ratio"] = pc / bc;
  state.counters["program_peak_MB"] = pk / 1024.0;
  state.counters["baseline_peak_MB"] = bk / 1024.0;
  state.counters["memory_ratio"] = pk / bk;
  // A child starts from this process's memory, and its peak counts what it had then: after the
  // other benchmarks this process is larger than either program, and both peaks are its own.
  // Run this benchmark alone (--benchmark_filter=Startup) for the memory figures.
  rusage self{};
  getrusage(RUSAGE_SELF, &self);
  state.counters["memory_valid"] = static_cast<double>(self.ru_maxrss) < std::min(pk, bk) ? 1 : 0;
}
BENCHMARK(BM_StartupToFirstPaint)
    ->Args({41, 0})
    ->Args({41, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
