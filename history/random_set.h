#pragma once

#include <array>
#include <cstdint>

namespace varnel {

// A reading of the local time of day, to the hundredth of a second.
struct ClockReading {
  int hour = 0;        // 0..23
  int minute = 0;      // 0..59
  int second = 0;      // 0..59
  int hundredths = 0;  // 0..99
};

using RandomSet = std::array<std::uint8_t, 5>;

// The program's only random generator: a 32-bit linear congruential state seeded afresh from the
// clock for every set, so a set depends on nothing but the moment it was asked for.
struct RandomGenerator {
  std::uint32_t randomSeed = 0;

  // Low half hour·256 + minute, high half second·256 + hundredths.
  void SeedFromClock(const ClockReading& clock);
  // Advances the state, then returns an integer 0..n-1 (n >= 1).
  int RandomBelow(int n);
};

// Five different numbers 1..39 in the order drawn.
RandomSet GenerateRandomSet(RandomGenerator& generator, const ClockReading& clock);

// The same from the generator's state as it stands, however it was seeded.
RandomSet DrawRandomSet(RandomGenerator& generator);

}  // namespace varnel
