/*
 * Groups a flat, included list of numbers into draws while compiling, and stops the build if the
 * count or a draw is wrong. SuppliedDraws returns a view of the finished constant array, which
 * stays valid for the whole run.
 */
#include "history/supplied_draws.h"

#include <cstddef>
#include <cstdint>

namespace varnel {
namespace {

constexpr std::uint8_t kRawNumbers[] = {
#include "supplied_draws.inc"
};

constexpr std::size_t kRawCount = sizeof(kRawNumbers) / sizeof(kRawNumbers[0]);
static_assert(kRawCount % kNumbersPerDraw == 0, "every line of the history holds five numbers");
constexpr std::size_t kDrawTotal = kRawCount / kNumbersPerDraw;

constexpr std::array<Draw, kDrawTotal> MakeDraws() {
  std::array<Draw, kDrawTotal> draws{};
  for (std::size_t d = 0; d < kDrawTotal; ++d) {
    for (std::size_t j = 0; j < kNumbersPerDraw; ++j) {
      // With five numbers a draw, slot 3 of draw 2 comes from position 2 * 5 + 3 = 13.
      draws[d].slots[j] = kRawNumbers[d * kNumbersPerDraw + j];
    }
  }
  return draws;
}

constexpr std::array<Draw, kDrawTotal> kDraws = MakeDraws();

constexpr bool AllValid() {
  for (const Draw& d : kDraws) {
    if (!IsValidDraw(d))
      return false;
  }
  return true;
}
// A damaged history file fails the build instead of the program.
static_assert(AllValid(), "every supplied draw holds five different numbers 1..39");

}  // namespace

std::span<const Draw> SuppliedDraws() {
  return kDraws;
}

}  // namespace varnel
