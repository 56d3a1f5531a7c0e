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
#include <string>
#include <string_view>
#include <vector>

#include "history/history_file.h"
#include "history_invariants.h"

namespace varnel {
namespace {

[[noreturn]] void Fail(const std::string& what, std::string_view text = {}) {
  std::fprintf(stderr, "history fuzzer: %s\n", what.c_str());
  if (!text.empty()) {
    std::fprintf(stderr, "--- text (%zu bytes), first 2000 shown ---\n%.*s\n---\n", text.size(),
                 static_cast<int>(std::min<std::size_t>(text.size(), 2000)), text.data());
  }
  std::abort();
}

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

// Bytes of the input as an endless source of small choices; past the end it keeps going
// deterministically, so that a short input still builds a whole history.
class Choices {
 public:
  Choices(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  unsigned Next() {
    if (pos_ < size_)
      return data_[pos_++];
    state_ = state_ * 1103515245u + 12345u;
    return (state_ >> 16) & 0xFF;
  }
  unsigned Below(unsigned n) { return ((Next() << 8) | Next()) % n; }
  bool Exhausted() const { return pos_ >= size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  unsigned state_ = 1;
};

Draw ValidDraw(Choices& c) {
  Draw draw;
  for (std::size_t j = 0; j < draw.slots.size(); ++j) {
    int n = 1 + static_cast<int>(c.Below(kHighestNumber));
    while (draw.Contains(n))
      n = n % kHighestNumber + 1;
    draw.slots[j] = static_cast<std::uint8_t>(n);
  }
  return draw;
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

// Every input is read as a file. One that does not start like a file ('#') also describes a
// valid history, through the bytes after the first.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  varnel::CheckAnyText(std::string_view(reinterpret_cast<const char*>(data), size));
  if (size > 0 && data[0] != '#')
    varnel::CheckAnyValidHistory(data + 1, size - 1);
  return 0;
}
