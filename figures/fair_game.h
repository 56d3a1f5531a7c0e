#pragma once

#include <cstdint>
#include <vector>

namespace varnel {

// The fair game's distributions, as the chance figures use them: a count of draws that hold a
// number is binomial, a number's absence since its last draw geometric.

// The smallest k whose cumulative probability under Binomial(trials, p) reaches q.
int BinomialQuantile(int trials, double p, double q);
// P(X = k) and P(X <= k), P(X >= k) under Binomial(trials, p); 0 outside 0..trials (P(X <= k)
// is 1 above it, P(X >= k) 1 below 0).
double BinomialPmf(int trials, double p, int k);
double BinomialCdf(int trials, double p, int k);
double BinomialAtLeast(int trials, double p, int k);
// The exact two-sided p of observing k: the sum of P(X = j) over every j with
// P(X = j) <= P(X = k) * (1 + 1e-7), at most 1.
double BinomialTwoSidedP(int trials, double p, int k);

// Absences under a game that draws a number with probability p at each drawing: the number of
// drawings without it before the one with it. The smallest a whose cumulative probability reaches
// q, and P(A >= a) = (1 - p)^a.
int GeometricQuantile(double p, double q);
double GeometricAtLeast(double p, int a);

// P(chi-squared on df degrees >= x).
double ChiSquaredAtLeast(int df, double x);

// Holm's step-down adjustment of a family of p-values, in the family's order.
std::vector<double> HolmAdjusted(const std::vector<double>& p);

// A small fast generator for the simulated fair games (xoshiro256**, seeded by splitmix64):
// the same seed gives the same games on every machine.
class FairGameRandom {
 public:
  explicit FairGameRandom(std::uint64_t seed);
  std::uint64_t Next();
  // Uniform in 0..bound-1, by a multiply and shift: the bias, below bound / 2^64, is far under
  // what any simulation here could see.
  std::uint32_t Below(std::uint32_t bound) {
    __extension__ using Wide = unsigned __int128;
    return static_cast<std::uint32_t>((static_cast<Wide>(Next()) * bound) >> 64);
  }
  // Uniform in (0, 1].
  double Unit() { return static_cast<double>((Next() >> 11) + 1) * 0x1.0p-53; }

 private:
  std::uint64_t s_[4];
};

// splitmix64's step: spreads a key over 64 bits, so that nearby keys give unrelated seeds.
std::uint64_t SplitMix64(std::uint64_t& state);

}  // namespace varnel
