#include "figures/match_chance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace varnel {
namespace {

// Tickets of five among 575,757 that a drawing matches m times: C(5, m) C(34, 5 - m), counted
// by hand.
constexpr std::array<std::uint64_t, 6> kTicketsMatching = {278256, 231880, 59840, 5610, 170, 1};
constexpr std::uint64_t kTickets = 575757;

// The distribution of the total over n drawings by plain convolution in long double, one
// drawing at a time, dropping only terms below 1e-400 at its ends (long double reaches 1e-4900),
// far below anything a double holds.
class ReferenceDistribution {
 public:
  ReferenceDistribution() {
    for (std::size_t m = 0; m < 6; ++m)
      a_[m] = static_cast<long double>(kTicketsMatching[m]) / static_cast<long double>(kTickets);
  }

  void StepTo(int n) {
    for (; n_ < n; ++n_) {
      std::vector<long double> next(dist_.size() + 5, 0.0L);
      for (std::size_t i = 0; i < dist_.size(); ++i) {
        for (std::size_t k = 0; k < 6; ++k)
          next[i + k] += dist_[i] * a_[k];
      }
      std::size_t from = 0;
      while (next[from] < 1e-400L)
        ++from;
      while (next.back() < 1e-400L)
        next.pop_back();
      first_ += static_cast<int>(from);
      dist_.assign(next.begin() + static_cast<std::ptrdiff_t>(from), next.end());
    }
  }

  // P(T >= t).
  long double Tail(int t) const {
    long double sum = 0;
    for (std::size_t i = 0; i < dist_.size(); ++i) {
      if (first_ + static_cast<int>(i) >= t)
        sum += dist_[i];
    }
    return sum;
  }

 private:
  std::array<long double, 6> a_{};
  std::vector<long double> dist_ = {1.0L};
  int first_ = 0;  // dist_[i] is P(T = first_ + i)
  int n_ = 0;
};

TEST(MatchChance, ChancesOfOneDrawingAreTheHandCountedTickets) {
  const auto& p = MatchProbabilities();
  for (std::size_t m = 0; m < 6; ++m) {
    SCOPED_TRACE(m);
    EXPECT_NEAR(p[m], static_cast<double>(kTicketsMatching[m]) / kTickets, 1e-16 * 1);
    EXPECT_NEAR(p[m] / (static_cast<double>(kTicketsMatching[m]) / kTickets), 1.0, 1e-14);
  }
  EXPECT_DOUBLE_EQ(ExpectedMatches(39), 25.0);
  EXPECT_DOUBLE_EQ(ExpectedMatches(0), 0.0);
}

TEST(MatchChance, OneAndTwoDrawingsAgreeWithExactCounts) {
  // One drawing: the tickets matching t or more.
  for (int t = 0; t <= 6; ++t) {
    std::uint64_t count = 0;
    for (int m = std::max(t, 0); m <= 5; ++m)
      count += kTicketsMatching[static_cast<std::size_t>(m)];
    SCOPED_TRACE(t);
    const double exact = static_cast<double>(count) / kTickets;
    EXPECT_NEAR(MatchTailProbability(1, t), exact, 1e-12 * exact);
  }
  // Two drawings: the pairs of tickets whose matches add to t or more, out of 575757^2.
  for (int t = 0; t <= 11; ++t) {
    std::uint64_t pairs = 0;
    for (std::size_t i = 0; i < 6; ++i) {
      for (std::size_t j = 0; j < 6; ++j) {
        if (static_cast<int>(i + j) >= t)
          pairs += kTicketsMatching[i] * kTicketsMatching[j];
      }
    }
    SCOPED_TRACE(t);
    const double exact = static_cast<double>(pairs) / (static_cast<double>(kTickets) * kTickets);
    EXPECT_NEAR(MatchTailProbability(2, t), exact, 1e-12 * exact);
  }
  EXPECT_NEAR(MatchTailProbability(2, 10), 1.0 / (575757.0 * 575757.0), 1e-25);
}

TEST(MatchChance, EdgesOfTheRange) {
  EXPECT_EQ(MatchTailProbability(0, 0), 1.0);
  EXPECT_EQ(MatchTailProbability(0, 1), 0.0);
  EXPECT_EQ(MatchTailProbability(10, -3), 1.0);
  EXPECT_EQ(MatchTailProbability(10, 51), 0.0);
  EXPECT_EQ(MatchTailProbability(32767, 0), 1.0);
  EXPECT_EQ(MatchTailProbability(32767, 5 * 32767 + 1), 0.0);
  // Far above anything a double holds: zero, not a value the recurrence made up.
  EXPECT_EQ(MatchTailProbability(32767, 40000), 0.0);
}

// Every tail the reference puts above 1e-290 agrees to 1e-9 relative; below, the answer is as
// small as the reference (within what doubles reach).
void ExpectTailsMatch(int n, const ReferenceDistribution& reference) {
  std::vector<MatchTailQuery> queries;
  for (int t = 0; t <= 5 * n + 1; ++t)
    queries.push_back({n, t});
  const std::vector<double> got = MatchTailProbabilities(queries);
  int compared = 0;
  for (int t = 0; t <= 5 * n + 1; ++t) {
    const long double want = reference.Tail(t);
    const double g = got[static_cast<std::size_t>(t)];
    if (want >= 1e-290L) {
      ++compared;
      ASSERT_NEAR(static_cast<long double>(g) / want, 1.0L, 1e-9L) << "n " << n << ", t " << t;
    } else {
      ASSERT_LE(g, 1e-280) << "n " << n << ", t " << t;
    }
  }
  EXPECT_GT(compared, 0);
}

TEST(MatchChance, TailsAgreeWithLongDoubleConvolution) {
  ReferenceDistribution reference;
  for (int n : {1, 2, 3, 4, 5, 7, 10, 25, 60, 130, 257, 400}) {
    reference.StepTo(n);
    ExpectTailsMatch(n, reference);
  }
}

// Around and beyond the drawing count where the computation changes its route.
TEST(MatchChance, LongHistoriesAgreeWithLongDoubleConvolution) {
  ReferenceDistribution reference;
  for (int n : {6999, 7000, 7001, 7002, 7400}) {
    reference.StepTo(n);
    // Tails from below the mean out to where doubles end.
    std::vector<MatchTailQuery> queries;
    for (int t = 0; t <= n + 2; t += (t < 4000 ? 97 : 1))
      queries.push_back({n, t});
    const std::vector<double> got = MatchTailProbabilities(queries);
    for (std::size_t i = 0; i < queries.size(); ++i) {
      const long double want = reference.Tail(queries[i].matches);
      if (want >= 1e-290L)
        ASSERT_NEAR(static_cast<long double>(got[i]) / want, 1.0L, 1e-9L)
            << "n " << n << ", t " << queries[i].matches;
      else
        ASSERT_LE(got[i], 1e-280) << "n " << n << ", t " << queries[i].matches;
    }
  }
}

TEST(MatchChance, ManyQueriesAnswerAsEachAlone) {
  const std::vector<MatchTailQuery> queries = {
      {5000, 3300},   {3, 4}, {32767, 21100}, {8000, 5200}, {3, 4},    {0, 0},
      {32767, 20800}, {1, 5}, {12000, 7900},  {130, 100},   {130, -1}, {20000, 20001}};
  const std::vector<double> all = MatchTailProbabilities(queries);
  ASSERT_EQ(all.size(), queries.size());
  for (std::size_t i = 0; i < queries.size(); ++i)
    EXPECT_EQ(all[i], MatchTailProbability(queries[i].draws, queries[i].matches)) << i;
  // The mean of the longest history is 21003.8: just above it the tail is below one half,
  // just below above it.
  EXPECT_LT(MatchTailProbability(32767, 21100), 0.5);
  EXPECT_GT(MatchTailProbability(32767, 20800), 0.5);
}

}  // namespace
}  // namespace varnel
