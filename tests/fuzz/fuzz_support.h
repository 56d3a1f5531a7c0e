#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "history/draw.h"

namespace varnel::fuzz {

// A broken contract: says what, shows the start of the text concerned, and aborts, which
// libFuzzer reports with the input that did it.
[[noreturn]] inline void Fail(const std::string& what, std::string_view text = {}) {
  std::fprintf(stderr, "fuzzer: %s\n", what.c_str());
  if (!text.empty()) {
    std::fprintf(stderr, "--- text (%zu bytes), first 2000 shown ---\n%.*s\n---\n", text.size(),
                 static_cast<int>(std::min<std::size_t>(text.size(), 2000)), text.data());
  }
  std::abort();
}

// Bytes of the input as an endless source of small choices; past the end it keeps going
// deterministically, so that a short input still builds whole histories.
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

// Five different numbers 1..39, in the order chosen.
inline Draw ValidDraw(Choices& c) {
  Draw draw;
  for (std::size_t j = 0; j < draw.slots.size(); ++j) {
    int n = 1 + static_cast<int>(c.Below(kHighestNumber));
    while (draw.Contains(n))
      n = n % kHighestNumber + 1;
    draw.slots[j] = static_cast<std::uint8_t>(n);
  }
  return draw;
}

// For writing seeds: `text` as the file `name` in `dir`.
inline void Write(const std::filesystem::path& dir, const std::string& name,
                  std::string_view text) {
  std::ofstream(dir / name, std::ios::binary) << text;
}

// The text with line `number` (1 = the header) replaced by `line`.
inline std::string WithLine(std::string_view text, int number, std::string_view line) {
  std::size_t start = 0;
  for (int i = 1; i < number; ++i)
    start = text.find('\n', start) + 1;
  const std::size_t end = text.find('\n', start);
  return std::string(text.substr(0, start)) + std::string(line) + std::string(text.substr(end));
}

// The first `lines` lines of the text.
inline std::string FirstLines(std::string_view text, int lines) {
  std::size_t end = 0;
  for (int i = 0; i < lines; ++i)
    end = text.find('\n', end) + 1;
  return std::string(text.substr(0, end));
}

// Writes the seed corpus of this fuzzer into `dir` (varnel-fuzz-*-replay --make-seeds DIR).
void MakeSeeds(const std::filesystem::path& dir);

}  // namespace varnel::fuzz
