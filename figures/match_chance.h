#pragma once

#include <array>
#include <span>
#include <vector>

namespace varnel {

// How many of five played numbers a drawing holds: 0..5.
inline constexpr int kMatchValues = 6;

// The fair game's chance that a drawing holds m of five played numbers, m = 0..5:
// C(5, m) C(34, 5 - m) / C(39, 5). The same whatever five are played.
const std::array<double, kMatchValues>& MatchProbabilities();

// The fair game's total over `draws` drawings: 25/39 matches a drawing.
double ExpectedMatches(int draws);

// P(T >= matches), T the sum of `draws` independent matches of the fair game: the exact
// distribution, worked out in floating point (relative error about 1e-12 down to p-values near
// 1e-290; below that as far as doubles reach). 1 for matches <= 0, 0 above 5 draws. draws is
// 0..32767; 0 drawings give 1 for matches <= 0 and 0 otherwise.
double MatchTailProbability(int draws, int matches);

struct MatchTailQuery {
  int draws = 0;
  int matches = 0;
};

// MatchTailProbability of every query, in the order asked: many drawing counts at once cost
// little more than the largest alone, so a table of sets asks here in one call.
std::vector<double> MatchTailProbabilities(std::span<const MatchTailQuery> queries);

}  // namespace varnel
