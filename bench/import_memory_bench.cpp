// Peak memory and time of varnel-history's import, each import in a process of its own.
//
// The inputs: one row (the process itself, for a baseline), the largest history as CSV (32,767
// rows: what an import is for), and 60 MB on one line, of commas and of a comment, which an
// import once read whole. Each is previewed (no --apply) into an empty data folder, standard
// output to /dev/null. Wall time runs from the spawn to the reaped exit; peak memory is the
// child's ru_maxrss from wait4, given in MiB beside the one-row baseline's and as a ratio to it.
// A spawned child's peak counts this process's memory at the spawn, so this runs apart from the
// other benchmarks, in a process kept small; `memory_valid` says the figures are the child's.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"

extern char** environ;

namespace {

using varnel::bench::Median;

struct Sample {
  double ms = 0;
  double peakKb = 0;
  int exitCode = -1;
};

// varnel-history import `input`, its output to /dev/null.
Sample Import(const std::string& data, const std::string& input) {
  std::string program = VARNEL_HISTORY_EXE;
  std::string dataArg = "--data-dir";
  std::string folder = data;
  std::string command = "import";
  std::string path = input;
  char* argv[] = {program.data(), dataArg.data(), folder.data(),
                  command.data(), path.data(),    nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  Sample sample;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0)
    return sample;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid)
    return sample;
  sample.ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  sample.peakKb = static_cast<double>(usage.ru_maxrss);
  sample.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return sample;
}

// The inputs, written a piece at a time so that this process stays small.
struct Inputs {
  std::string folder;
  std::string data;
  std::string oneRow;
  std::string wholeHistory;
  std::string commaLine;
  std::string commentLine;

  Inputs() {
    folder = (std::filesystem::temp_directory_path() / "varnel-import-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
      folder.clear();
      return;
    }
    data = folder + "/data";
    std::filesystem::create_directory(data);
    const std::string header = "index,date,n1,n2,n3,n4,n5\n";
    oneRow = folder + "/one-row.csv";
    std::ofstream(oneRow) << header << "527,,1,2,3,4,5\n";
    wholeHistory = folder + "/whole-history.csv";
    {
      std::ofstream out(wholeHistory);
      out << header;
      for (int d = 0; d < 32767; ++d) {
        const int a = d % 35 + 1;
        out << d << ",," << a << ',' << a + 1 << ',' << a + 2 << ',' << a + 3 << ',' << a + 4
            << '\n';
      }
    }
    const std::string piece(1 << 20, ',');
    commaLine = folder + "/comma-line.csv";
    {
      std::ofstream out(commaLine);
      out << header;
      for (int i = 0; i < 60; ++i)
        out << piece;
    }
    commentLine = folder + "/comment-line.csv";
    {
      std::ofstream out(commentLine);
      out << '#';
      const std::string x(1 << 20, 'x');
      for (int i = 0; i < 60; ++i)
        out << x;
      out << '\n';
    }
  }
  ~Inputs() {
    if (!folder.empty())
      std::filesystem::remove_all(folder);
  }
};

const Inputs& TheInputs() {
  static const Inputs inputs;
  return inputs;
}

enum class Input { kOneRow, kWholeHistory, kCommaLine, kCommentLine };

void BM_ImportPeakMemory(benchmark::State& state, Input which) {
  const Inputs& inputs = TheInputs();
  if (inputs.folder.empty()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string& input = which == Input::kOneRow         ? inputs.oneRow
                             : which == Input::kWholeHistory ? inputs.wholeHistory
                             : which == Input::kCommaLine    ? inputs.commaLine
                                                             : inputs.commentLine;
  // The rows are taken; the 60 MB lines are refused.
  const int expected = which == Input::kOneRow || which == Input::kWholeHistory ? 0 : 1;
  std::vector<double> ms, kb, baselineKb;
  for (auto _ : state) {
    const Sample baseline = Import(inputs.data, inputs.oneRow);
    const Sample s = Import(inputs.data, input);
    if (s.exitCode != expected || baseline.exitCode != 0) {
      state.SkipWithError("varnel-history did not end as expected");
      return;
    }
    ms.push_back(s.ms);
    kb.push_back(s.peakKb);
    baselineKb.push_back(baseline.peakKb);
    state.SetIterationTime(s.ms / 1000.0);
  }
  const double peak = Median(kb);
  const double base = Median(baselineKb);
  state.counters["median_ms"] = Median(ms);
  state.counters["peak_MiB"] = peak / 1024.0;
  state.counters["one_row_peak_MiB"] = base / 1024.0;
  state.counters["memory_ratio"] = base > 0 ? peak / base : 0;
  rusage self{};
  getrusage(RUSAGE_SELF, &self);
  state.counters["memory_valid"] = static_cast<double>(self.ru_maxrss) < base ? 1 : 0;
}
BENCHMARK_CAPTURE(BM_ImportPeakMemory, one_row, Input::kOneRow)
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportPeakMemory, whole_history, Input::kWholeHistory)
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportPeakMemory, comma_line_60MB, Input::kCommaLine)
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportPeakMemory, comment_line_60MB, Input::kCommentLine)
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
