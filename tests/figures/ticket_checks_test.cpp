/*
 * Tests how a played set of five numbers is scored against the drawings it takes part in, one
 * drawing at a time and summed up. Every test starts from the same 262-drawing history, whose last
 * six drawings match the usual set 0 to 5 times, so the expected counts can be added up by hand.
 * Drawings with an index below knownBefore count as known, and the rest are the fresh ones that
 * the p-value is about. Those p-values are compared with a separate, slower convolution written
 * here.
 */
#include "figures/ticket_checks.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "figures_fixture.h"

namespace varnel {
namespace {

using testing_support::FixtureHistory;

// 262 drawings: 256 of {35..39}, which no set below plays, then six that match the set
// {22, 3, 31, 9, 14} 0, 1, 2, 3, 4 and 5 times (archive 256..261).
DrawHistory MatchingHistory() {
  // The count of 262 less the six listed drawings leaves 256 fillers, which puts the first listed
  // one at archive 256. Changing either number shifts every index the tests expect.
  return FixtureHistory({Draw{{35, 36, 37, 38, 39}}},
                        {
                            Draw{{1, 2, 4, 5, 6}},     // 256: none
                            Draw{{3, 1, 2, 4, 5}},     // 257: 3
                            Draw{{9, 22, 1, 2, 4}},    // 258: 9, 22
                            Draw{{14, 31, 3, 2, 1}},   // 259: 14, 31, 3
                            Draw{{22, 3, 9, 31, 7}},   // 260: 22, 3, 9, 31
                            Draw{{31, 22, 14, 9, 3}},  // 261: all five
                        },
                        262);
}

// Without a value in draws the set stays in play up to the newest drawing. The numbers are
// unsorted, as are several drawings, so matching must not depend on order.
PlayedSet Set(int id, int from, std::optional<int> draws, int knownBefore) {
  PlayedSet set;
  set.id = id;
  set.numbers = {22, 3, 31, 9, 14};
  set.from = from;
  set.draws = draws;
  set.knownBefore = knownBefore;
  return set;
}

// P(T >= t) over n drawings by plain convolution in long double of the hand-counted tickets
// matching 0..5 of 575,757.
double FairTail(int n, int t) {
  // Entry m is C(5, m) * C(34, 5 - m), such as 10 * 561 = 5610 for three matches. The six add up
  // to 575,757, so each step keeps the total probability at 1.
  const std::array<long double, 6> tickets = {278256, 231880, 59840, 5610, 170, 1};
  // Before any drawing the total is certainly 0. Each drawing adds five entries, so after n
  // drawings index j runs from 0 to 5n.
  std::vector<long double> dist = {1.0L};
  for (int i = 0; i < n; ++i) {
    std::vector<long double> next(dist.size() + 5, 0.0L);
    for (std::size_t j = 0; j < dist.size(); ++j) {
      for (std::size_t k = 0; k < 6; ++k)
        next[j + k] += dist[j] * tickets[k] / 575757.0L;
    }
    dist = next;
  }
  long double sum = 0;
  // With t = 0 this sums the whole distribution and gives 1; with t above 5n nothing is left to
  // add and it gives 0.
  for (std::size_t j = static_cast<std::size_t>(t); j < dist.size(); ++j)
    sum += dist[j];
  return static_cast<double>(sum);
}

TEST(TicketChecks, EveryDrawingPlayedInWithItsMatchesAndWhetherItWasKnown) {
  const DrawHistory history = MatchingHistory();
  struct Case {
    const char* what;
    PlayedSet set;
    std::vector<TicketCheck> want;
  };
  const Case cases[] = {
      {"open-ended, the first two known",
       Set(1, 256, std::nullopt, 258),
       {{256, 0, true},
        {257, 1, true},
        {258, 2, false},
        {259, 3, false},
        {260, 4, false},
        {261, 5, false}}},
      {"starts after the newest drawing", Set(2, 262, std::nullopt, 262), {}},
      {"ended: nine drawings from 250",
       Set(3, 250, 9, 262),
       {{250, 0, true},
        {251, 0, true},
        {252, 0, true},
        {253, 0, true},
        {254, 0, true},
        {255, 0, true},
        {256, 0, true},
        {257, 1, true},
        {258, 2, true}}},
      {"one drawing, added before any", Set(4, 259, 1, 0), {{259, 3, false}}},
      {"runs past the newest drawing", Set(5, 260, 5, 261), {{260, 4, true}, {261, 5, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CheckPlayedSet(c.set, history), c.want);
    // These indices lie on and around the edges of the cases: 249 is just before the earliest
    // start, 259 just after the ended set's last drawing, and 262 past the newest drawing.
    for (int index : {249, 250, 255, 256, 258, 259, 260, 261, 262}) {
      // Stays empty when the set does not play in that drawing, so the single lookup must then
      // return no check rather than one with zero matches.
      std::optional<TicketCheck> want;
      for (const TicketCheck& check : c.want) {
        if (check.index == index)
          want = check;
      }
      EXPECT_EQ(CheckPlayedSetAt(c.set, history, index), want) << index;
    }
  }
}

TEST(TicketChecks, SummaryCountsTheRecordAndSetsTheUnknownDrawingsBesideChance) {
  const DrawHistory history = MatchingHistory();
  const auto& p = MatchProbabilities();

  const PlayedSetSummary open = SummarizePlayedSet(Set(1, 256, std::nullopt, 258), history);
  EXPECT_EQ(open.id, 1);
  EXPECT_EQ(open.draws, 6);
  EXPECT_EQ(open.known, 2);
  EXPECT_EQ(open.matches, 15);
  EXPECT_EQ(open.drawsWithMatches, (std::array<int, 6>{1, 1, 1, 1, 1, 1}));
  // The known drawings 256 and 257 gave 0 and 1 matches, so 15 - 1 = 14 remain for the four fresh
  // ones.
  EXPECT_EQ(open.freshMatches, 14);
  EXPECT_EQ(open.freshDrawsWithMatches, (std::array<int, 6>{0, 0, 1, 1, 1, 1}));
  for (std::size_t m = 0; m < 6; ++m)
    EXPECT_DOUBLE_EQ(open.expectedDrawsWithMatches[m], 4 * p[m]) << m;
  // Each of the five drawn numbers is in the set with chance 5/39, which makes 25/39 expected
  // matches per drawing.
  EXPECT_DOUBLE_EQ(open.expectedMatches, 4 * 25.0 / 39.0);
  // The ratio tests the relative error. This tail is itself smaller than 1e-9, so an absolute
  // tolerance of that size would accept even 0.
  EXPECT_NEAR(open.pValue / FairTail(4, 14), 1.0, 1e-9);

  const PlayedSetSummary later = SummarizePlayedSet(Set(2, 262, std::nullopt, 262), history);
  EXPECT_EQ(later.draws, 0);
  EXPECT_EQ(later.matches, 0);
  EXPECT_EQ(later.expectedMatches, 0.0);
  // With no fresh drawing, reaching at least 0 matches is certain, hence exactly 1.
  EXPECT_EQ(later.pValue, 1.0);

  // Every drawing known: a record, but nothing to ask chance about.
  const PlayedSetSummary ended = SummarizePlayedSet(Set(3, 250, 9, 262), history);
  EXPECT_EQ(ended.draws, 9);
  EXPECT_EQ(ended.known, 9);
  EXPECT_EQ(ended.matches, 3);
  EXPECT_EQ(ended.drawsWithMatches, (std::array<int, 6>{7, 1, 1, 0, 0, 0}));
  EXPECT_EQ(ended.freshMatches, 0);
  EXPECT_EQ(ended.freshDrawsWithMatches, (std::array<int, 6>{}));
  EXPECT_EQ(ended.expectedDrawsWithMatches, (std::array<double, 6>{}));
  EXPECT_EQ(ended.pValue, 1.0);

  // Three matches in its one drawing: 5,781 of the 575,757 tickets match three or more.
  const PlayedSetSummary one = SummarizePlayedSet(Set(4, 259, 1, 0), history);
  EXPECT_EQ(one.freshMatches, 3);
  EXPECT_NEAR(one.pValue, 5781.0 / 575757.0, 1e-15);
}

TEST(TicketChecks, ManySetsAtOnceAsEachAlone) {
  const DrawHistory history = MatchingHistory();
  std::vector<PlayedSet> sets = {Set(1, 256, std::nullopt, 258),
                                 Set(2, 262, std::nullopt, 262),
                                 Set(3, 250, 9, 262),
                                 Set(4, 259, 1, 0),
                                 Set(5, 0, 200, 0),
                                 Set(6, 0, std::nullopt, 100)};
  // Set 5 plays archive 0..199, all fillers, and of its numbers only 35 occurs in them.
  sets[4].numbers = {35, 1, 2, 3, 4};
  const std::vector<PlayedSetSummary> all = SummarizePlayedSets(sets, history);
  ASSERT_EQ(all.size(), sets.size());
  for (std::size_t i = 0; i < sets.size(); ++i) {
    const PlayedSetSummary alone = SummarizePlayedSet(sets[i], history);
    SCOPED_TRACE(i);
    EXPECT_EQ(all[i].id, sets[i].id);
    EXPECT_EQ(all[i].draws, alone.draws);
    EXPECT_EQ(all[i].drawsWithMatches, alone.drawsWithMatches);
    // Exact equality on a double: the batch must give the very same value as the single call, not
    // just a close one.
    EXPECT_EQ(all[i].pValue, alone.pValue);
  }
  // 35 is in each of the 200 filler drawings: one match each, far above chance.
  EXPECT_EQ(all[4].matches, 200);
  EXPECT_EQ(all[4].drawsWithMatches[1], 200);
  EXPECT_NEAR(all[4].pValue / FairTail(200, 200), 1.0, 1e-9);
}

TEST(TicketChecks, ACorrectedDrawingChangesItsMatch) {
  DrawHistory history = MatchingHistory();
  const PlayedSet set = Set(1, 256, std::nullopt, 258);
  ASSERT_EQ(CheckPlayedSetAt(set, history, 261), (TicketCheck{261, 5, false}));
  // The newest drawing (RecentDraws row 260) loses the 3 for a 1.
  ASSERT_EQ(history.StoreDraw(260, {31, 22, 14, 9, 1}), StoreResult::kStored);
  EXPECT_EQ(CheckPlayedSetAt(set, history, 261), (TicketCheck{261, 4, false}));
  // Drawing 261 moves from five matches to four and joins 260 there. It is a fresh drawing, so the
  // total and the fresh matches both drop by one.
  const PlayedSetSummary s = SummarizePlayedSet(set, history);
  EXPECT_EQ(s.matches, 14);
  EXPECT_EQ(s.drawsWithMatches, (std::array<int, 6>{1, 1, 1, 1, 2, 0}));
  EXPECT_EQ(s.freshMatches, 13);
  EXPECT_NEAR(s.pValue / FairTail(4, 13), 1.0, 1e-9);
}

}  // namespace
}  // namespace varnel
