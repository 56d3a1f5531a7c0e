#include "figures/fair_game.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/geometric.hpp>

namespace varnel {
namespace {

// Errors come back as values (a quantile off the end is the end), never as exceptions: every
// argument here is checked before it is passed. Double precision throughout: its relative error
// of about 1e-15 is far below what any figure here is read to, and long double costs several
// times as much on the x87 unit.
using Policy = boost::math::policies::policy<
    boost::math::policies::promote_double<false>,
    boost::math::policies::domain_error<boost::math::policies::ignore_error>,
    boost::math::policies::overflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::discrete_quantile<boost::math::policies::integer_round_up>>;
using Binomial = boost::math::binomial_distribution<double, Policy>;
using Geometric = boost::math::geometric_distribution<double, Policy>;
using ChiSquared = boost::math::chi_squared_distribution<double, Policy>;

// The smallest k in lo..hi whose cdf reaches q, starting from Boost's estimate `guess`: its
// quantile inverts a continuous extension of the cdf, so it is checked against the cdf itself.
template <typename Cdf>
int SmallestReaching(Cdf cdf, double q, int guess, int lo, int hi) {
  int k = std::clamp(guess, lo, hi);
  while (k > lo && cdf(k - 1) >= q)
    --k;
  while (k < hi && cdf(k) < q)
    ++k;
  return k;
}

}  // namespace

double BinomialPmf(int trials, double p, int k) {
  if (k < 0 || k > trials)
    return 0;
  if (trials == 0)
    return 1;
  return boost::math::pdf(Binomial(trials, p), k);
}

double BinomialCdf(int trials, double p, int k) {
  if (k < 0)
    return 0;
  if (k >= trials)
    return 1;
  return boost::math::cdf(Binomial(trials, p), k);
}

double BinomialAtLeast(int trials, double p, int k) {
  if (k <= 0)
    return 1;
  if (k > trials)
    return 0;
  return boost::math::cdf(boost::math::complement(Binomial(trials, p), k - 1));
}

int BinomialQuantile(int trials, double p, double q) {
  if (trials == 0)
    return 0;
  const Binomial dist(trials, p);
  const double guess = boost::math::quantile(dist, q);
  return SmallestReaching([&](int k) { return BinomialCdf(trials, p, k); }, q,
                          std::isfinite(guess) ? static_cast<int>(guess) : 0, 0, trials);
}

namespace {

// The first j of from, from + step, ..., to where `holds` turns true, or to + step when it
// never does (at once for an empty range, to + step == from); `holds` must be false up to some j
// and true from there on. It gallops from `from` and then halves, so that a boundary near the
// guess costs few tries.
template <typename Holds>
int FirstHolding(int from, int to, int step, Holds holds) {
  if ((to - from) * step < 0 || holds(from))
    return from;
  int bad = from;  // known not to hold
  int good = to + step;
  for (int jump = 1;; jump *= 2) {
    const int j = from + step * jump;
    if ((j - to) * step > 0)
      break;
    if (holds(j)) {
      good = j;
      break;
    }
    bad = j;
  }
  while ((good - bad) * step > 1) {
    const int m = bad + (good - bad) / 2;
    (holds(m) ? good : bad) = m;
  }
  return good;
}

}  // namespace

double BinomialTwoSidedP(int trials, double p, int k) {
  if (trials == 0 || k < 0 || k > trials)
    return trials == 0 ? 1 : 0;
  const double limit = BinomialPmf(trials, p, k) * (1 + 1e-7);
  auto qualifies = [&](int j) { return BinomialPmf(trials, p, j) <= limit; };
  // The probabilities rise up to the mode and fall after it, so the j that qualify are a run
  // from 0 and a run up to `trials`. k ends its own side's run (or lies within the tolerance of
  // the mode); the other side's boundary is looked for from k's mirror image about the mean.
  const int mode = std::min(static_cast<int>(std::floor((trials + 1) * p)), trials);
  const double mean = trials * p;
  int lo = 0;  // qualifying: 0..lo-1
  int hi = 0;  // qualifying: hi..trials
  auto fails = [&](int j) { return !qualifies(j); };
  if (k <= mode) {
    lo = FirstHolding(k + 1, mode, 1, fails);
    const int mirror = std::clamp(static_cast<int>(std::lround(2 * mean - k)), mode, trials);
    hi = qualifies(mirror) ? FirstHolding(mirror - 1, mode, -1, fails) + 1
                           : FirstHolding(mirror + 1, trials, 1, qualifies);
  } else {
    hi = FirstHolding(k - 1, mode, -1, fails) + 1;
    const int mirror = std::clamp(static_cast<int>(std::lround(2 * mean - k)), 0, mode);
    lo = qualifies(mirror) ? FirstHolding(mirror + 1, mode, 1, fails)
                           : FirstHolding(mirror - 1, 0, -1, qualifies) + 1;
  }
  if (lo >= hi)  // the runs meet: every j qualifies
    return 1;
  return std::min(1.0, BinomialCdf(trials, p, lo - 1) + BinomialAtLeast(trials, p, hi));
}

int GeometricQuantile(double p, double q) {
  const Geometric dist(p);
  const double guess = boost::math::quantile(dist, q);
  return SmallestReaching([&](int a) { return boost::math::cdf(dist, a); }, q,
                          std::isfinite(guess) ? static_cast<int>(guess) : 0, 0, 1 << 30);
}

double GeometricAtLeast(double p, int a) {
  if (a <= 0)
    return 1;
  return boost::math::cdf(boost::math::complement(Geometric(p), a - 1));
}

double ChiSquaredAtLeast(int df, double x) {
  if (x <= 0)
    return 1;
  return boost::math::cdf(boost::math::complement(ChiSquared(df), x));
}

std::vector<double> HolmAdjusted(const std::vector<double>& p) {
  const std::size_t m = p.size();
  std::vector<std::size_t> order(m);
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Ties keep the family's order, so equal p-values get equal adjustments either way.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return p[a] < p[b]; });
  std::vector<double> adjusted(m);
  double running = 0;
  for (std::size_t i = 0; i < m; ++i) {
    running = std::max(running, std::min(1.0, static_cast<double>(m - i) * p[order[i]]));
    adjusted[order[i]] = running;
  }
  return adjusted;
}

std::uint64_t SplitMix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

FairGameRandom::FairGameRandom(std::uint64_t seed) {
  for (std::uint64_t& s : s_)
    s = SplitMix64(seed);
}

std::uint64_t FairGameRandom::Next() {
  auto rotl = [](std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); };
  const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

}  // namespace varnel
