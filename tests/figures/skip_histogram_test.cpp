// The skips of a number: each measured back to its previous draw, counted when it ends inside the
// window, and the run still open after the newest draw.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "figures/skip_histogram.h"
#include "figures_fixture.h"

namespace varnel {
namespace {

using testing_support::MarkedHistory;

using Counts = std::map<int, int>;  // skip length -> count, non-zero entries only

Counts NonZero(const SkipHistogram& histogram) {
  Counts counts;
  for (int g = 0; g < kSkipLengths; ++g) {
    if (histogram[static_cast<std::size_t>(g)] != 0)
      counts[g] = histogram[static_cast<std::size_t>(g)];
  }
  return counts;
}

std::vector<Draw> ArchiveWith(int size, int number, const std::vector<int>& at) {
  std::vector<Draw> archive(static_cast<std::size_t>(size), Draw{{1, 2, 3, 4, 5}});
  for (int i : at)
    archive[static_cast<std::size_t>(i)] = Draw{{6, 8, static_cast<std::uint8_t>(number), 9, 10}};
  return archive;
}

// 150 draws with 7 at 0, 1, 5 and 130, or also in the newest one.
TEST(CountSkips, OnlySkipsEndingInTheWindowCountButTheOpenRunAlways) {
  struct Case {
    const char* what;
    std::vector<int> at;
    int n;
    Counts counts;
  };
  const std::vector<int> four = {0, 1, 5, 130};
  const std::vector<int> withNewest = {0, 1, 5, 130, 149};
  const Case cases[] = {
      {"never drawn, every draw", {}, 150, {{99, 1}}},
      {"never drawn, last 15", {}, 15, {{99, 1}}},
      {"every draw: the first at skip 0, 124 into 99+",
       four,
       150,
       {{0, 2}, {3, 1}, {99, 1}, {19, 1}}},
      {"a skip measured back before the window", four, 20, {{99, 1}, {19, 1}}},
      {"no skip ends in the window", four, 19, {{19, 1}}},
      {"first draw just outside the window", four, 149, {{0, 1}, {3, 1}, {99, 1}, {19, 1}}},
      {"newest holds it: no open run", withNewest, 150, {{0, 2}, {3, 1}, {99, 1}, {18, 1}}},
      {"newest holds it, last draw only", withNewest, 1, {{18, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(NonZero(CountSkips(ArchiveWith(150, 7, c.at), 7, c.n)), c.counts);
  }
}

// MarkedHistory() by archive index: 1..5 in 0..243 and 246..257, {1, 2, 3, 4, 6} at 258, the
// newest (259) {35..39}, {11..15} at 244 and {16..20} at 245.
TEST(CountSkips, MarkedHistory) {
  struct Case {
    int number;
    int timePeriod;
    Counts counts;
  };
  const Case cases[] = {
      // Back from 246 to 244, the draw after 243: a skip of 2; twelve of 0; open after 258.
      {1, 5, {{0, 12}, {2, 1}, {1, 1}}},
      {1, 6, {{0, 256}, {2, 1}, {1, 1}}},
      // The newest draw ends a skip of 259 draws, and leaves no run open.
      {35, 5, {{99, 1}}},
      {35, 1, {{99, 1}}},
      // Drawn at 244, just before the last 15: only the open run of 15 is in their table.
      {11, 5, {{15, 1}}},
      {11, 4, {{99, 1}, {15, 1}}},
      // Drawn at 245, the oldest of the last 15.
      {16, 5, {{99, 1}, {14, 1}}},
      {6, 5, {{99, 1}, {1, 1}}},
      // Never drawn: the one open run of 260.
      {21, 2, {{99, 1}}},
  };
  const DrawHistory history = MarkedHistory();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.number) + " in period " + std::to_string(c.timePeriod));
    const int n = SkipWindowLength(c.timePeriod, history.drawCount());
    EXPECT_EQ(NonZero(CountSkips(history.ArchiveView(), c.number, n)), c.counts);
  }
}

TEST(CountSkips, WindowsAndLabelsOfThePeriods) {
  struct Case {
    int timePeriod;
    int window;  // with 527 draws
    std::string label;
  };
  const Case cases[] = {
      {1, 260, "        Past  260  Draws                "},
      {3, 65, "        Past  65  Draws                  "},
      {5, 15, "        Past  15  Draws                  "},
      {6, 527, "  Draws since January 17, 1992"},
      {0, 0, ""},
      {7, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timePeriod);
    EXPECT_EQ(SkipWindowLength(c.timePeriod, 527), c.window);
    EXPECT_EQ(SkipPeriodLabel(c.timePeriod), c.label);
  }
}

}  // namespace
}  // namespace varnel
