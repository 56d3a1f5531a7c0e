// Runs the fuzzer's checks once over every file given (files or folders of files), so that the
// seed corpus and every input a fuzz run once found stay checked in every build, with or
// without libFuzzer.
//
// With --make-seeds DIR it writes the seed corpus instead: histories as FormatHistoryFile writes
// them, and damaged copies of them, so the seeds follow the file's layout whenever it changes.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "history/history_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void RunFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

void Write(const std::filesystem::path& dir, const std::string& name, std::string_view text) {
  std::ofstream(dir / name, std::ios::binary) << text;
}

// The text with line `number` (1 = the header) replaced by `line`.
std::string WithLine(std::string_view text, int number, std::string_view line) {
  std::size_t start = 0;
  for (int i = 1; i < number; ++i)
    start = text.find('\n', start) + 1;
  const std::size_t end = text.find('\n', start);
  return std::string(text.substr(0, start)) + std::string(line) + std::string(text.substr(end));
}

// The first `lines` lines of the text.
std::string FirstLines(std::string_view text, int lines) {
  std::size_t end = 0;
  for (int i = 0; i < lines; ++i)
    end = text.find('\n', end) + 1;
  return std::string(text.substr(0, end));
}

// The files it writes; others in the folder stay as they are, such as the v1-* files, written in
// the layout before the end line, which the reader still accepts.
void MakeSeeds(const std::filesystem::path& dir) {
  using varnel::DrawHistory;
  std::filesystem::create_directories(dir);
  const DrawHistory supplied = DrawHistory::Supplied();
  const std::string full = varnel::FormatHistoryFile(supplied);
  const std::span<const varnel::Draw> draws = supplied.ArchiveView();
  const std::string smallest = varnel::FormatHistoryFile(
      *DrawHistory::FromArchive({draws.begin(), draws.begin() + DrawHistory::kRingSlots}));
  Write(dir, "valid-supplied.txt", full);
  Write(dir, "valid-260-draws.txt", smallest);
  Write(dir, "cut-at-a-line-end.txt", FirstLines(full, 301));
  Write(dir, "cut-inside-a-line.txt", full.substr(0, full.size() / 2 + 3));
  Write(dir, "empty.txt", "");
  Write(dir, "header-only.txt", FirstLines(full, 1));
  Write(dir, "foreign-header.txt", WithLine(FirstLines(smallest, 4), 1, "1 2 3 4 5"));
  // Short files, each damaged in one line: the reader's messages for lines.
  const std::string shortText = FirstLines(smallest, 6);
  const struct {
    const char* name;
    const char* line;
  } lines[] = {
      {"line-tabs.txt", "1\t2\t3\t4\t5"},
      {"line-leading-zeros.txt", "001 02 3 4 5"},
      {"line-crlf.txt", "1 2 3 4 5\r"},
      {"line-twice.txt", "7 7 8 9 10"},
      {"line-four-numbers.txt", "1 2 3 4"},
      {"line-six-numbers.txt", "1 2 3 4 5 6"},
      {"line-out-of-range.txt", "0 2 3 4 40"},
      {"line-double-space.txt", "1  2 3 4 5"},
      {"line-empty.txt", ""},
      {"line-letters.txt", "a b c d e"},
  };
  for (const auto& l : lines)
    Write(dir, l.name, WithLine(shortText, 4, l.line));
  // An input that describes a valid history and the changes made to it: the first byte marks
  // it.
  std::string choices;
  for (unsigned i = 0, x = 7; i < 200; ++i, x = x * 1103515245u + 12345u)
    choices += static_cast<char>((x >> 16) & 0xFF);
  Write(dir, "history-a-few-turns.bin", "\x01\x10" + choices);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--make-seeds") {
    MakeSeeds(argv[2]);
    return 0;
  }
  int files = 0;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path arg(argv[i]);
    if (std::filesystem::is_directory(arg)) {
      for (const auto& entry : std::filesystem::directory_iterator(arg)) {
        if (entry.is_regular_file()) {
          RunFile(entry.path());
          ++files;
        }
      }
    } else {
      RunFile(arg);
      ++files;
    }
  }
  std::printf("%d inputs checked\n", files);
  // No input at all means a wrong path, not a pass.
  return files > 0 ? 0 : 1;
}
