#include "figures/match_chance.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <boost/math/distributions/hypergeometric.hpp>

namespace varnel {

namespace {

// The total T of n drawings' matches has the distribution p(x)^n, p the polynomial of the six
// chances. Two routes to its coefficients, each where it is sound:
//
// - Up to kSweepDraws drawings, one sweep n = 1, 2, ... multiplies by p once a step, keeping
//   only the coefficients that still matter (those of the true distribution above
//   kNegligible), and answers every query of a drawing count when the sweep passes it.
//
// - Beyond that, J.C.P. Miller's recurrence gives the coefficients of p^n one by one, five
//   products each: m a0 b_m = sum_k (k (n + 1) - m) a_k b_(m-k). Every term is positive as long
//   as m <= n + 1, and there it loses no more than rounding; above n + 1 the terms cancel and it
//   diverges (by a factor 1e20 at n = 10 already). So it is used only where everything above
//   n + 1 is below what a double holds: P(T >= n + 1) <= exp(-n I(1)) with the large-deviation
//   rate I(1) = 0.1149 of the fair game's matches at one a drawing, below 1e-349 for n > 7000.
constexpr int kSweepDraws = 7000;

// The sweep's coefficients are kept scaled by 2^kScale, so that neither they nor their products
// with the smallest chance (1/575757) reach the slow subnormal doubles; what it drops is below
// kNegligible in true terms, which keeps the absolute error of any tail below 1e-300.
constexpr int kScale = 600;
constexpr double kNegligible = 1e-305;

// Miller's coefficients span far more than a double's range (b_0 = 0.483^32767); they are kept
// in epochs, each 2^kEpochBits apart, and the window of the recurrence is moved between them.
constexpr int kEpochBits = 500;

std::array<double, kMatchValues> ComputeMatchProbabilities() {
  // The drawing is the sample: 5 of the 39 numbers, 5 of them "successes" (the played ones).
  const boost::math::hypergeometric_distribution<double> matches(5, 5, 39);
  std::array<double, kMatchValues> p{};
  for (int m = 0; m < kMatchValues; ++m)
    p[static_cast<std::size_t>(m)] = boost::math::pdf(matches, static_cast<unsigned>(m));
  return p;
}

struct Tail {
  double lower = 0;  // P(T < t)
  double upper = 0;  // P(T >= t)
  double Probability() const { return upper <= 0.5 ? upper : 1.0 - lower; }
};

// The tail at t of coefficients values[i] standing for T = first + i, each to be multiplied by
// `factor`.
double TailAt(const std::vector<double>& values, int first, int t, double factor) {
  Tail tail;
  for (std::size_t i = 0; i < values.size(); ++i)
    (first + static_cast<int>(i) < t ? tail.lower : tail.upper) += values[i];
  tail.lower *= factor;
  tail.upper *= factor;
  return tail.Probability();
}

// a0^n as a mantissa in [0.5, 1) and a power of two, by repeated squaring: n = 32767 needs
// about 2^-34400, far below a double.
std::pair<double, int> PowerOf(double a, int n) {
  int baseExp = 0;
  double base = std::frexp(a, &baseExp);
  double result = 1;
  int resultExp = 0;
  for (int bits = n; bits > 0; bits >>= 1) {
    int e = 0;
    if (bits & 1) {
      result = std::frexp(result * base, &e);
      resultExp += baseExp + e;
    }
    base = std::frexp(base * base, &e);
    baseExp = 2 * baseExp + e;
  }
  return {result, resultExp};
}

// 1 / (m a0) for m = 1..32768, the recurrence's one division taken out of its chain.
constexpr int kMaxDrawsAsked = 32767;
const std::vector<double>& RecurrenceDivisors() {
  static const std::vector<double> divisors = [] {
    std::vector<double> d(kMaxDrawsAsked + 2);
    for (std::size_t m = 1; m < d.size(); ++m)
      d[m] = 1.0 / (static_cast<double>(m) * MatchProbabilities()[0]);
    return d;
  }();
  return divisors;
}

// The recurrence's arrays, kept from one drawing count to the next: fresh ones of this size
// would be fresh pages from the system each time.
struct RecurrenceSpace {
  std::vector<double> b;      // the coefficients
  std::vector<double> below;  // below[m] = P(T < m)
  std::vector<double> above;  // above[m] = P(T >= m)
};

// P(T >= t) for every t of `queries` with n drawings, n > kSweepDraws, by Miller's recurrence.
void AnswerByRecurrence(int n, std::span<const MatchTailQuery> queries,
                        std::span<const std::size_t> asked, RecurrenceSpace& space,
                        std::vector<double>& answers) {
  const auto& a = MatchProbabilities();
  const std::vector<double>& divisor = RecurrenceDivisors();
  const int top = std::min(n + 1, kMaxDrawsAsked + 1);  // the last it gives soundly
  const auto [mantissa, exponent] = PowerOf(a[0], n);
  const double big = std::ldexp(1.0, kEpochBits);
  const double small = std::ldexp(1.0, -kEpochBits);
  const double np1 = n + 1.0;
  // The recurrence runs on scaled coefficients, the window of the five before m in the current
  // epoch (those below 0 are 0); b gets the true ones, nothing in epochs far below a double.
  std::vector<double>& b = space.b;
  b.assign(static_cast<std::size_t>(top) + 1, 0.0);
  double w1 = mantissa, w2 = 0, w3 = 0, w4 = 0, w5 = 0;
  int scale = 0;       // the power of two of the current epoch
  double factor = 0;   // 2^scale where that is a normal double
  bool exact = false;  // whether it is; below, each coefficient is scaled alone
  const auto enter = [&](int power) {
    scale = power;
    exact = scale >= -1022;
    factor = exact ? std::ldexp(1.0, scale) : 0.0;
  };
  const auto unscale = [&](double v) {
    return exact ? v * factor : (scale >= -1100 - kEpochBits ? std::ldexp(v, scale) : 0.0);
  };
  enter(exponent);
  b[0] = unscale(w1);
  bool seen = b[0] > 0;
  for (int m = 1; m <= top; ++m) {
    const double c = m;
    // The newest coefficient joins last: the chain from one step to the next is short.
    const double older = ((5 * np1 - c) * a[5] * w5 + (4 * np1 - c) * a[4] * w4) +
                         ((3 * np1 - c) * a[3] * w3 + (2 * np1 - c) * a[2] * w2);
    double value = (older + (np1 - c) * a[1] * w1) * divisor[static_cast<std::size_t>(m)];
    if (value > big || (value < small && value > 0)) [[unlikely]] {
      const double by = value > big ? small : big;
      enter(scale + (value > big ? kEpochBits : -kEpochBits));
      value *= by;
      w1 *= by;
      w2 *= by;
      w3 *= by;
      w4 *= by;
    }
    w5 = w4;
    w4 = w3;
    w3 = w2;
    w2 = w1;
    w1 = value;
    const double v = unscale(value);
    b[static_cast<std::size_t>(m)] = v;
    // The distribution has one peak (a sum of log-concave ones is log-concave): once it has
    // risen and fallen below a double, it stays there.
    if (v > 0)
      seen = true;
    else if (seen)
      break;
  }
  // below[m] = P(T < m), above[m] = P(T >= m), each summed from its own end.
  std::vector<double>& below = space.below;
  std::vector<double>& above = space.above;
  below.assign(b.size() + 1, 0.0);
  above.assign(b.size() + 1, 0.0);
  for (std::size_t m = 0; m < b.size(); ++m)
    below[m + 1] = below[m] + b[m];
  for (std::size_t m = b.size(); m-- > 0;)
    above[m] = above[m + 1] + b[m];
  for (std::size_t q : asked) {
    const int t = queries[q].matches;
    if (t > top) {
      answers[q] = 0;
    } else {
      const auto i = static_cast<std::size_t>(t);
      answers[q] = Tail{below[i], above[i]}.Probability();
    }
  }
}

// P(T >= t) for the queries of `asked`, all with 1..kSweepDraws drawings, sorted by drawings.
void AnswerBySweep(std::span<const MatchTailQuery> queries, std::span<const std::size_t> asked,
                   std::vector<double>& answers) {
  if (asked.empty())
    return;
  const auto& a = MatchProbabilities();
  const double threshold = std::ldexp(kNegligible, kScale);
  // dist[i] stands for T = first + i; a margin of five zeros on each side keeps the product's
  // loop free of bounds tests.
  std::vector<double> dist = {std::ldexp(1.0, kScale)};
  std::vector<double> padded;
  int first = 0;
  std::size_t next = 0;
  const int last = queries[asked.back()].draws;
  for (int n = 1; n <= last; ++n) {
    padded.assign(dist.size() + 10, 0.0);
    std::copy(dist.begin(), dist.end(), padded.begin() + 5);
    dist.assign(dist.size() + 5, 0.0);
    for (std::size_t j = 0; j < dist.size(); ++j) {
      // dist'[j] = sum_k a_k dist[j - k], dist[i] at padded[i + 5].
      const double* p = padded.data() + j + 5;
      dist[j] =
          a[0] * p[0] + a[1] * p[-1] + a[2] * p[-2] + a[3] * p[-3] + a[4] * p[-4] + a[5] * p[-5];
    }
    const auto keepFrom =
        std::find_if(dist.begin(), dist.end(), [&](double v) { return v >= threshold; });
    const auto keepTo =
        std::find_if(dist.rbegin(), dist.rend(), [&](double v) { return v >= threshold; }).base();
    first += static_cast<int>(keepFrom - dist.begin());
    dist.erase(keepTo, dist.end());
    dist.erase(dist.begin(), keepFrom);
    for (; next < asked.size() && queries[asked[next]].draws == n; ++next) {
      const std::size_t q = asked[next];
      answers[q] = TailAt(dist, first, queries[q].matches, std::ldexp(1.0, -kScale));
    }
  }
}

}  // namespace

const std::array<double, kMatchValues>& MatchProbabilities() {
  static const std::array<double, kMatchValues> probabilities = ComputeMatchProbabilities();
  return probabilities;
}

double ExpectedMatches(int draws) {
  return 25.0 / 39.0 * draws;
}

double MatchTailProbability(int draws, int matches) {
  const MatchTailQuery query{draws, matches};
  return MatchTailProbabilities(std::span(&query, 1)).front();
}

std::vector<double> MatchTailProbabilities(std::span<const MatchTailQuery> queries) {
  std::vector<double> answers(queries.size());
  std::vector<std::size_t> swept;
  std::vector<std::size_t> recurred;
  for (std::size_t q = 0; q < queries.size(); ++q) {
    const auto [n, t] = queries[q];
    if (t <= 0)
      answers[q] = 1;
    else if (t > 5 * n)
      answers[q] = 0;
    else
      (n <= kSweepDraws ? swept : recurred).push_back(q);
  }
  const auto byDraws = [&](std::size_t x, std::size_t y) {
    return queries[x].draws < queries[y].draws;
  };
  std::sort(swept.begin(), swept.end(), byDraws);
  AnswerBySweep(queries, swept, answers);
  std::sort(recurred.begin(), recurred.end(), byDraws);
  RecurrenceSpace space;
  for (std::size_t i = 0; i < recurred.size();) {
    std::size_t j = i;
    while (j < recurred.size() && queries[recurred[j]].draws == queries[recurred[i]].draws)
      ++j;
    AnswerByRecurrence(queries[recurred[i]].draws, queries, std::span(recurred).subspan(i, j - i),
                       space, answers);
    i = j;
  }
  return answers;
}

}  // namespace varnel
