// varnel-history tickets check over 1,000 sets and the largest history (32,767 drawings), each
// run in a process of its own, as a user runs it: the files read, every set checked, the CSV
// written (to /dev/null). Beside it, `tickets list` of the same sets, which reads the files and
// checks nothing: the cost of the process and the reading alone.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "history/history_file.h"
#include "history/played_sets_file.h"

extern char** environ;

namespace {

// A data folder holding the largest history and 1,000 sets: from every part of it, half of them
// open-ended, half known in part. Removed at the end.
struct TemporaryFolder {
  std::string path;
  ~TemporaryFolder() { std::filesystem::remove_all(path); }
};

const std::string& Folder() {
  static const TemporaryFolder folder{[] {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("varnel-bench-tickets-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    const varnel::DrawHistory history = varnel::bench::HistoryOf(varnel::DrawHistory::kMaxDraws);
    std::ofstream(dir / "history.txt") << varnel::FormatHistoryFile(history);
    varnel::PlayedSets sets;
    for (int n = 0; n < 1000; ++n) {
      varnel::PlayedSet set;
      const int a = n % 35 + 1;
      set.numbers = {a, a + 1, a + 2, a + 3, (a + 17) % 39 + 1};
      set.from = n * 32;
      if (n % 2 == 1)
        set.draws = 5000;
      set.knownBefore = n % 4 < 2 ? set.from + 100 : 0;
      set.addedAt = "2027-01-04T13:05:00+01:00";
      set.name = "set " + std::to_string(n);
      if (const std::string why = varnel::AddPlayedSet(sets, set); !why.empty())
        std::fprintf(stderr, "set %d: %s\n", n, why.c_str());
    }
    std::ofstream(dir / "tickets.txt") << varnel::FormatPlayedSetsFile(sets);
    return dir.string();
  }()};
  return folder.path;
}

// The milliseconds of one varnel-history run with `args`, from the spawn to the reaped exit;
// negative when it failed.
double Run(std::vector<std::string> args) {
  args.insert(args.begin(), {VARNEL_HISTORY_EXE, "--data-dir", Folder()});
  std::vector<char*> argv;
  for (std::string& arg : args)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    return -1;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

void Measure(benchmark::State& state, const std::vector<std::string>& args) {
  std::vector<double> ms;
  for (auto _ : state) {
    const double took = Run(args);
    if (took < 0) {
      state.SkipWithError("varnel-history failed");
      return;
    }
    ms.push_back(took);
  }
  state.counters["median_ms"] = varnel::bench::Median(ms);
}

void BM_TicketsCheckSummary(benchmark::State& state) {
  Measure(state, {"tickets", "check", "--summary"});
}
BENCHMARK(BM_TicketsCheckSummary)->Unit(benchmark::kMillisecond)->Iterations(10);

// Every drawing of every set: some 10.8 million lines of CSV.
void BM_TicketsCheckEveryDrawing(benchmark::State& state) {
  Measure(state, {"tickets", "check"});
}
BENCHMARK(BM_TicketsCheckEveryDrawing)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TicketsListAlone(benchmark::State& state) {
  Measure(state, {"tickets", "list"});
}
BENCHMARK(BM_TicketsListAlone)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
