// Fuzzes the saved history's reader and the save/load round trip against their contracts, not
// against the file's layout:
//  - any text: ParseHistoryFile never crashes; it refuses with a reason, or gives a whole
//    history whose FormatHistoryFile text reads back to the same draws (and the same text);
//  - any valid history (built from the input bytes, then changed by StoreDraw as data entry
//    does): the text FormatHistoryFile writes reads back to the same draws.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "history/history_file.h"
#include "history_invariants.h"

namespace varnel {
namespace {

using fuzz::Choices;
using fuzz::Fail;
using fuzz::ValidDraw;

// Writes `expected` and reads the text back: the same draws, a whole history, and saving that
// again writes the same text.
void ExpectReadsBack(const DrawHistory& expected, const char* whose) {
  const std::string text = FormatHistoryFile(expected);
  std::string why;
  const std::optional<DrawHistory> again = ParseHistoryFile(text, &why);
  if (!again)
    Fail(std::string("the text FormatHistoryFile wrote for ") + whose + " is refused: " + why,
         text);
  if (const int d = testing_support::FirstDifferentDraw(expected, *again); d >= 0) {
    Fail(std::string("the text FormatHistoryFile wrote for ") + whose +
             " reads back different at draw " + std::to_string(d),
         text);
  }
  if (std::string broken = testing_support::BrokenHistoryInvariant(*again); !broken.empty())
    Fail(std::string("reading back ") + whose + " gives a broken history: " + broken, text);
  if (FormatHistoryFile(*again) != text)
    Fail(std::string("saving ") + whose + " read back from its own text writes another text", text);
}

void CheckAnyText(std::string_view text) {
  std::string why;
  const std::optional<DrawHistory> parsed = ParseHistoryFile(text, &why);
  if (!parsed) {
    if (why.empty())
      Fail("a refusal without a reason", text);
    return;
  }
  if (std::string broken = testing_support::BrokenHistoryInvariant(*parsed); !broken.empty())
    Fail("an accepted text gives a broken history: " + broken, text);
  ExpectReadsBack(*parsed, "an accepted text");
}

void CheckAnyValidHistory(const std::uint8_t* data, std::size_t size) {
  Choices c(data, size);
  // One to three turns of the ring. (The limit of kMaxDraws has tests of its own; histories
  // that large would slow every run down a hundredfold.)
  const int count = DrawHistory::kRingSlots + static_cast<int>(c.Below(300));
  std::vector<Draw> archive;
  archive.reserve(static_cast<std::size_t>(count));
  for (int d = 0; d < count; ++d)
    archive.push_back(ValidDraw(c));
  std::string why;
  std::optional<DrawHistory> history = DrawHistory::FromArchive(archive, &why);
  if (!history)
    Fail("FromArchive refuses a valid archive of " + std::to_string(count) + " draws: " + why);

  // Data entry's changes: corrections, appends, and requests StoreDraw must refuse, each
  // followed on a plain list of draws as well.
  const unsigned stores = c.Below(40);
  for (unsigned i = 0; i < stores && !c.Exhausted(); ++i) {
    // A quarter of them appends, so that the ring turns; the rest anywhere in -1..263.
    const int position =
        c.Below(4) == 0 ? DrawHistory::kNextRow : static_cast<int>(c.Below(265)) - 1;
    std::array<int, kNumbersPerDraw> numbers{};
    Draw draw = ValidDraw(c);
    for (int j = 1; j <= kNumbersPerDraw; ++j)
      numbers[static_cast<std::size_t>(j - 1)] = draw[j];
    bool valid = true;
    if (c.Below(8) == 0) {
      const int wrong = static_cast<int>(c.Below(42));  // 0..41: out of range, a repeat, or fine
      const unsigned slot = c.Below(kNumbersPerDraw);
      numbers[slot] = wrong;
      valid = wrong >= 1 && wrong <= kHighestNumber &&
              std::count(numbers.begin(), numbers.end(), wrong) == 1;
      if (valid)
        draw.slots[slot] = static_cast<std::uint8_t>(wrong);
    }
    const int held = static_cast<int>(archive.size());
    StoreResult expected = StoreResult::kStored;
    if (position < 1 || position > DrawHistory::kNextRow) {
      expected = StoreResult::kBadPosition;
    } else if (!valid) {
      expected = StoreResult::kBadNumbers;
    } else if (position == DrawHistory::kNextRow && held == DrawHistory::kMaxDraws) {
      expected = StoreResult::kHistoryFull;
    } else if (position == DrawHistory::kNextRow) {
      archive.push_back(draw);
    } else {
      archive[static_cast<std::size_t>(held - DrawHistory::kNextRow + position)] = draw;
    }
    const StoreResult result = history->StoreDraw(position, numbers);
    if (result != expected) {
      Fail("StoreDraw at " + std::to_string(position) + " answered " +
           std::to_string(static_cast<int>(result)) + ", not " +
           std::to_string(static_cast<int>(expected)));
    }
  }
  if (std::string broken = testing_support::BrokenHistoryInvariant(*history); !broken.empty())
    Fail("StoreDraw broke the history: " + broken);
  if (const int d =
          testing_support::FirstDifferentDraw(*history, *DrawHistory::FromArchive(archive));
      d >= 0) {
    Fail("after StoreDraw the history differs at draw " + std::to_string(d) +
         " from the draws stored");
  }
  ExpectReadsBack(*history, "a valid history");
}

}  // namespace
}  // namespace varnel

namespace varnel::fuzz {

// The files it writes; others in the folder stay as they are, such as the v1-* files, written in
// the layout before the end line, which the reader still accepts.
void MakeSeeds(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  const DrawHistory supplied = DrawHistory::Supplied();
  const std::string full = FormatHistoryFile(supplied);
  const std::span<const Draw> draws = supplied.ArchiveView();
  const std::string smallest = FormatHistoryFile(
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

}  // namespace varnel::fuzz

// Every input is read as a file. One that does not start like a file ('#') also describes a
// valid history, through the bytes after the first.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  varnel::CheckAnyText(std::string_view(reinterpret_cast<const char*>(data), size));
  if (size > 0 && data[0] != '#')
    varnel::CheckAnyValidHistory(data + 1, size - 1);
  return 0;
}
