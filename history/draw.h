#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace varnel {

inline constexpr int kNumbersPerDraw = 5;
inline constexpr int kHighestNumber = 39;

// One drawing: five number slots, 1-based as the screens address them. A slot holding 0 is
// empty (the place of the next draw, or an unfinished entry). Stored draws keep the order in
// which they were supplied; nothing sorts them.
struct Draw {
  std::array<std::uint8_t, kNumbersPerDraw> slots{};

  // Slot j, 1..5.
  constexpr std::uint8_t operator[](int slot) const {
    return slots[static_cast<unsigned>(slot - 1)];
  }

  // Every slot is compared, with no early way out: whether a number was drawn is seldom
  // predictable, and five comparisons cost less than one wrong guess of a branch.
  constexpr bool Contains(int number) const {
    static_assert(kNumbersPerDraw == 5);
    const int hits = (slots[0] == number) + (slots[1] == number) + (slots[2] == number) +
                     (slots[3] == number) + (slots[4] == number);
    return hits != 0;
  }

  constexpr bool IsEmpty() const {
    for (std::uint8_t v : slots) {
      if (v != 0)
        return false;
    }
    return true;
  }

  friend constexpr bool operator==(const Draw&, const Draw&) = default;
};

// Sorts a few numbers ascending in place, by the exchange order the screens have always used:
// each place in turn takes the smallest of those after it.
template <typename Numbers>
constexpr void SortNumbers(Numbers& numbers) {
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
    for (std::size_t j = i + 1; j < numbers.size(); ++j) {
      if (numbers[i] > numbers[j])
        std::swap(numbers[i], numbers[j]);
    }
  }
}

// True when all five slots hold numbers 1..39 that differ pairwise.
constexpr bool IsValidDraw(const Draw& draw) {
  // One bit per number seen: every draw of a loaded history passes here.
  std::uint64_t seen = 0;
  for (int i = 0; i < kNumbersPerDraw; ++i) {
    const int v = draw.slots[static_cast<unsigned>(i)];
    if (v < 1 || v > kHighestNumber || (seen >> v & 1u) != 0)
      return false;
    seen |= std::uint64_t{1} << v;
  }
  return true;
}

}  // namespace varnel
