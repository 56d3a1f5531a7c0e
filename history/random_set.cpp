/*
 * Draws five different numbers from 1 to 39 out of a 32-bit state, seeded from a clock reading or
 * taken as it stands; equal states give equal sets.
 */
#include "history/random_set.h"

namespace varnel {

void RandomGenerator::SeedFromClock(const ClockReading& clock) {
  const auto low = static_cast<std::uint32_t>(clock.hour * 256 + clock.minute);
  const auto high = static_cast<std::uint32_t>(clock.second * 256 + clock.hundredths);
  randomSeed = (high << 16) | (low & 0xFFFFu);
}

int RandomGenerator::RandomBelow(int n) {
  randomSeed = randomSeed * 134775813u + 1u;  // wraps modulo 2^32
  // The upper half of the 64-bit product scales the state to 0..n-1: state 2^31 with n = 39 gives
  // 19.
  const std::uint64_t product =
      static_cast<std::uint64_t>(randomSeed) * static_cast<std::uint64_t>(n);
  return static_cast<int>(product >> 32);
}

RandomSet GenerateRandomSet(RandomGenerator& generator, const ClockReading& clock) {
  generator.SeedFromClock(clock);
  return DrawRandomSet(generator);
}

RandomSet DrawRandomSet(RandomGenerator& generator) {
  RandomSet set{};
  for (std::size_t i = 0; i < set.size(); ++i) {
    bool repeated = true;
    std::uint8_t candidate = 0;
    // A repeated number is drawn again, so a set may advance the state more than five times.
    while (repeated) {
      candidate = static_cast<std::uint8_t>(generator.RandomBelow(39) + 1);
      repeated = false;
      for (std::size_t j = 0; j < i; ++j) {
        if (set[j] == candidate)
          repeated = true;
      }
    }
    set[i] = candidate;
  }
  return set;
}

}  // namespace varnel
