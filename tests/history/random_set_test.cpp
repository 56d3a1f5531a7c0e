/*
 * Checks that a clock reading alone decides a random set: it seeds the generator, whose draws from
 * 1 to 39 are kept in drawn order, a repeated number being passed over.
 */
#include "history/random_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace varnel {
namespace {

TEST(RandomSet, KnownClockReadings) {
  struct Case {
    ClockReading clock;
    std::uint32_t seed;
    RandomSet set;
  };
  // The seed holds one byte per field: 56, 78, 12 and 34 are 38, 4E, 0C and 22 in hex, so seconds
  // and hundredths stand above hours and minutes.
  const Case cases[] = {
      {{0, 0, 0, 0}, 0x00000000u, {1, 2, 34, 8, 11}},
      {{12, 34, 56, 78}, 0x384E0C22u, {31, 27, 22, 21, 26}},
      {{0, 14, 0, 0}, 14u, {18, 26, 8, 34, 29}},
  };
  for (const Case& c : cases) {
    RandomGenerator seeded;
    seeded.SeedFromClock(c.clock);
    EXPECT_EQ(seeded.randomSeed, c.seed);
    // Left unseeded, so a match shows that GenerateRandomSet seeds from the reading itself.
    RandomGenerator generator;
    EXPECT_EQ(GenerateRandomSet(generator, c.clock), c.set);
  }
}

TEST(RandomSet, RejectedCandidateIsDrawnAgain) {
  // At 00:14:00.00 the third candidate repeats 26 and must be replaced by the next draw.
  RandomGenerator g;
  g.SeedFromClock({0, 14, 0, 0});
  std::vector<int> candidates;
  for (int i = 0; i < 6; ++i)
    candidates.push_back(g.RandomBelow(39) + 1);
  EXPECT_EQ(candidates, (std::vector<int>{18, 26, 26, 8, 34, 29}));
}

TEST(RandomSet, SameReadingSameSetAndEverySetIsValid) {
  RandomGenerator a, b;
  EXPECT_EQ(GenerateRandomSet(a, {9, 30, 15, 42}), GenerateRandomSet(b, {9, 30, 15, 42}));
  for (int h = 0; h < 24; h += 5) {
    for (int s = 0; s < 60; s += 7) {
      for (int cs = 0; cs < 100; cs += 13) {
        RandomGenerator g;
        RandomSet set = GenerateRandomSet(g, {h, 59 - s, s, cs});
        // Sorting puts equal numbers side by side and lets the two ends bound all five.
        std::sort(set.begin(), set.end());
        ASSERT_TRUE(std::adjacent_find(set.begin(), set.end()) == set.end());
        ASSERT_GE(set.front(), 1);
        ASSERT_LE(set.back(), 39);
      }
    }
  }
}

}  // namespace
}  // namespace varnel
