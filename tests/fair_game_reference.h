#pragma once

// The fair game's figures worked out another way than the program does: binomial terms from
// lgamma in long double and summed one by one, the geometric from its closed form, chi-squared
// tails from their finite sums, Holm's adjustment from its definition. No Boost here.

#include <algorithm>
#include <cmath>
#include <vector>

namespace varnel::testing_support {

inline constexpr long double kFair = 5.0L / 39.0L;

// P(X = k) for k = 0..n under Binomial(n, p).
inline std::vector<long double> ReferencePmf(int n, long double p) {
  std::vector<long double> pmf(static_cast<std::size_t>(n) + 1);
  for (int k = 0; k <= n; ++k) {
    const long double logTerm = std::lgamma(static_cast<long double>(n) + 1) -
                                std::lgamma(static_cast<long double>(k) + 1) -
                                std::lgamma(static_cast<long double>(n - k) + 1) + k * std::log(p) +
                                (n - k) * std::log1p(-p);
    pmf[static_cast<std::size_t>(k)] = std::exp(logTerm);
  }
  return pmf;
}

// The smallest k whose cumulative probability reaches q.
inline int ReferenceQuantile(const std::vector<long double>& pmf, long double q) {
  long double sum = 0;
  for (std::size_t k = 0; k < pmf.size(); ++k) {
    sum += pmf[k];
    if (sum >= q)
      return static_cast<int>(k);
  }
  return static_cast<int>(pmf.size()) - 1;
}

// The sum of P(X = j) over every j with P(X = j) <= P(X = k) (1 + 1e-7).
inline long double ReferenceTwoSided(const std::vector<long double>& pmf, int k) {
  const long double limit = pmf[static_cast<std::size_t>(k)] * (1 + 1e-7L);
  long double sum = 0;
  for (long double term : pmf)
    sum += term <= limit ? term : 0;
  return std::min(sum, 1.0L);
}

inline long double ReferenceOutside(const std::vector<long double>& pmf, int low, int high) {
  long double sum = 0;
  for (int k = 0; k < static_cast<int>(pmf.size()); ++k)
    sum += k < low || k > high ? pmf[static_cast<std::size_t>(k)] : 0;
  return sum;
}

// Holm: a row's adjusted p is the largest of min(1, (m - r) p_s) over the rows s with
// p_s <= its own, r being how many rows have a p below p_s.
inline std::vector<double> ReferenceHolm(const std::vector<double>& p) {
  const std::size_t m = p.size();
  std::vector<double> adjusted(m);
  for (std::size_t i = 0; i < m; ++i) {
    double best = 0;
    for (std::size_t s = 0; s < m; ++s) {
      if (p[s] > p[i])
        continue;
      const auto below = static_cast<double>(
          std::count_if(p.begin(), p.end(), [&](double v) { return v < p[s]; }));
      best = std::max(best, std::min(1.0, (static_cast<double>(m) - below) * p[s]));
    }
    adjusted[i] = best;
  }
  return adjusted;
}

// P(chi-squared on df degrees >= x): e^-y sum_{j<df/2} y^j / j! for even df, and
// erfc(sqrt y) + e^-y sum_{j=1}^{(df-1)/2} y^(j-1/2) / Gamma(j+1/2) for odd df, y = x/2.
inline long double ReferenceChiSquaredUpper(int df, long double x) {
  const long double y = x / 2;
  long double sum = 0;
  if (df % 2 == 0) {
    long double term = 1;
    for (int j = 0; j < df / 2; ++j) {
      sum += term;
      term *= y / (j + 1);
    }
    return std::exp(-y) * sum;
  }
  long double term = std::sqrt(y) / std::tgamma(1.5L);  // j = 1
  for (int j = 1; j <= (df - 1) / 2; ++j) {
    sum += term;
    term *= y / (j + 0.5L);
  }
  return std::erfc(std::sqrt(y)) + std::exp(-y) * sum;
}

// The fair game's statistic of counts: (m - 1)/(m - k) times Pearson's X^2.
inline long double ReferenceStatistic(const std::vector<int>& counts, int draws, int drawn) {
  const auto m = static_cast<long double>(counts.size());
  const long double e = draws * static_cast<long double>(drawn) / m;
  long double x2 = 0;
  for (int c : counts)
    x2 += (c - e) * (c - e) / e;
  return x2 * (m - 1) / (m - drawn);
}

}  // namespace varnel::testing_support
