// The rows the My numbers window shows, against sets counted by hand on a small history: every
// match count, a set that ended, one that starts after the newest drawing, known drawings, the
// note of a new drawing, and a correction.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "qt/my_numbers_model.h"

namespace varnel::qt {
namespace {

// 260 drawings of 30..34, then 1 2 3 4 5 (260), 1 6 7 8 9 (261), 2 3 10 11 12 (262).
DrawHistory Fixture(Draw last = Draw{{2, 3, 10, 11, 12}}) {
  std::vector<Draw> archive(260, Draw{{30, 31, 32, 33, 34}});
  archive.push_back(Draw{{1, 2, 3, 4, 5}});
  archive.push_back(Draw{{1, 6, 7, 8, 9}});
  archive.push_back(last);
  std::optional<DrawHistory> history = DrawHistory::FromArchive(std::move(archive));
  EXPECT_TRUE(history.has_value());
  return history.value_or(DrawHistory::Supplied());
}

PlayedSet Set(int id, std::array<int, 5> numbers, int from, std::optional<int> draws,
              int knownBefore) {
  PlayedSet set;
  set.id = id;
  set.numbers = numbers;
  set.from = from;
  set.draws = draws;
  set.knownBefore = knownBefore;
  return set;
}

const std::vector<PlayedSet> kSets = {
    Set(1, {5, 1, 4, 2, 3}, 260, std::nullopt, 0),         // 5, 1, 2
    Set(2, {9, 8, 7, 6, 1}, 261, 1, 0),                    // 5 in 261, then ended
    Set(3, {13, 14, 15, 16, 17}, 263, std::nullopt, 263),  // not drawn yet
    Set(4, {30, 31, 1, 2, 10}, 258, std::nullopt, 262),    // 2 2 2 1 known, then 2
};

// The fair game's count of ways to match m of five, of C(39, 5) = 575757.
constexpr std::uint64_t kWays[6] = {278256, 231880, 59840, 5610, 170, 1};
constexpr std::uint64_t kAll = 575757;

// P(T >= total) over `draws` fair drawings, by an exact convolution of the counts.
double Tail(int draws, int total) {
  std::vector<std::uint64_t> ways = {1};
  for (int d = 0; d < draws; ++d) {
    std::vector<std::uint64_t> next(ways.size() + 5, 0);
    for (std::size_t t = 0; t < ways.size(); ++t) {
      for (std::size_t m = 0; m < 6; ++m)
        next[t + m] += ways[t] * kWays[m];
    }
    ways = next;
  }
  std::uint64_t at = 0;
  for (std::size_t t = static_cast<std::size_t>(total); t < ways.size(); ++t)
    at += ways[t];
  return static_cast<double>(at) / std::pow(static_cast<double>(kAll), draws);
}

struct Expected {
  std::array<int, 5> sorted;
  std::optional<int> matches;
  std::array<bool, 5> matched;
  bool known;
  int draws, knownDraws, total;
  double expected, p;
  QString note;
};

void Check(const std::vector<PlayedSetRow>& rows, const std::vector<Expected>& expected) {
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE("set " + std::to_string(rows[i].set.id));
    const Expected& e = expected[i];
    EXPECT_EQ(rows[i].set, kSets[i]);
    EXPECT_EQ(rows[i].sorted, e.sorted);
    EXPECT_EQ(rows[i].matches, e.matches);
    EXPECT_EQ(rows[i].matched, e.matched);
    EXPECT_EQ(rows[i].known, e.known);
    EXPECT_EQ(rows[i].draws, e.draws);
    EXPECT_EQ(rows[i].knownDraws, e.knownDraws);
    EXPECT_EQ(rows[i].totalMatches, e.total);
    EXPECT_NEAR(rows[i].expected, e.expected, 1e-12);
    EXPECT_NEAR(rows[i].pValue, e.p, 1e-12 * e.p);
    EXPECT_EQ(rows[i].note, e.note);
  }
}

constexpr double kPerDraw = 25.0 / 39.0;
constexpr std::array<bool, 5> kNone{};

TEST(PlayedSetRows, EverySetAgainstTheChosenDrawingBesideItsRecord) {
  const DrawHistory history = Fixture();
  // The newest drawing, 262 (2 3 10 11 12), saved as new.
  Check(PlayedSetRows(kSets, history, 262, 262),
        {
            {{1, 2, 3, 4, 5},
             2,
             {false, true, true, false, false},
             false,
             3,
             0,
             8,
             3 * kPerDraw,
             Tail(3, 8),
             QString()},
            {{1, 6, 7, 8, 9}, std::nullopt, kNone, false, 1, 0, 5, kPerDraw, 1.0 / kAll, QString()},
            {{13, 14, 15, 16, 17}, std::nullopt, kNone, false, 0, 0, 0, 0, 1, QString()},
            {{1, 2, 10, 30, 31},
             2,
             {false, true, true, false, false},
             false,
             5,
             4,
             2,
             kPerDraw,
             double(kWays[2] + kWays[3] + kWays[4] + kWays[5]) / kAll,
             QString()},
        });
  // Drawing 260 (1 2 3 4 5): set 1 all five, set 4 a known drawing; 260 as the new drawing
  // tells of set 1 alone. The record does not depend on the drawing chosen.
  const std::vector<PlayedSetRow> rows = PlayedSetRows(kSets, history, 260, 260);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].matches, 5);
  EXPECT_EQ(rows[0].matched, (std::array<bool, 5>{true, true, true, true, true}));
  EXPECT_EQ(rows[0].note, QStringLiteral("new: 5"));
  EXPECT_EQ(rows[1].matches, std::nullopt);  // from 261 on
  EXPECT_EQ(rows[3].matches, 2);
  EXPECT_TRUE(rows[3].known);
  EXPECT_EQ(rows[3].note, QString());
  EXPECT_EQ(rows[3].totalMatches, 2);
  // 261 (1 6 7 8 9): set 2 all five, and each other count.
  const std::vector<PlayedSetRow> at261 = PlayedSetRows(kSets, history, 261, 261);
  EXPECT_EQ(at261[0].matches, 1);
  EXPECT_EQ(at261[1].matches, 5);
  EXPECT_EQ(at261[1].note, QStringLiteral("new: 5"));
  EXPECT_EQ(at261[3].matches, 1);
  EXPECT_TRUE(at261[3].known);
  // Before every set: nothing played; no drawing at all (-1): nothing either.
  for (int drawing : {0, -1}) {
    for (const PlayedSetRow& row : PlayedSetRows(kSets, history, drawing, -1)) {
      EXPECT_EQ(row.matches, std::nullopt);
      EXPECT_EQ(row.note, QString());
    }
  }
}

TEST(PlayedSetRows, ACorrectedDrawingChangesEveryCheckOfIt) {
  // 262 corrected from 2 3 10 11 12 to 1 2 3 4 6.
  const DrawHistory history = Fixture(Draw{{1, 2, 3, 4, 6}});
  const std::vector<PlayedSetRow> rows = PlayedSetRows(kSets, history, 262, 262);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].matches, 4);
  EXPECT_EQ(rows[0].matched, (std::array<bool, 5>{true, true, true, true, false}));
  EXPECT_EQ(rows[0].totalMatches, 10);
  EXPECT_NEAR(rows[0].pValue, Tail(3, 10), 1e-12 * Tail(3, 10));
  EXPECT_EQ(rows[0].note, QStringLiteral("new: 4"));
  EXPECT_EQ(rows[3].matches, 2);  // 1 2, where it was 2 10
  EXPECT_EQ(rows[3].matched, (std::array<bool, 5>{true, true, false, false, false}));
}

}  // namespace
}  // namespace varnel::qt
