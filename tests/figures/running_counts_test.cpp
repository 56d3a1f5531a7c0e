// The running counts that the Frequency Chart keeps between paints: the counts up to any draw,
// and counted again whenever the history they were counted from has changed.

#include "figures/running_counts.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "figures_fixture.h"

namespace varnel {
namespace {

// 320 draws, five times the stride: {1, 2, 3, 4, 5} but at 63, 64, 127 and 319, which are
// {6, 7, 8, 9, 10}.
DrawHistory FivePages() {
  std::vector<Draw> archive(320, Draw{{1, 2, 3, 4, 5}});
  for (int d : {63, 64, 127, 319})
    archive[static_cast<std::size_t>(d)] = Draw{{6, 7, 8, 9, 10}};
  return DrawHistory::FromArchive(std::move(archive)).value();
}

// The counts of 1..5, 6..10 and 11..15 (each group's numbers are always drawn together) and that
// nothing else was counted.
void ExpectGroups(const NumberDrawCounts& count, int low, int middle, int high) {
  for (int n = 1; n <= kHighestNumber; ++n) {
    const int want = n <= 5 ? low : n <= 10 ? middle : n <= 15 ? high : 0;
    EXPECT_EQ(count[static_cast<std::size_t>(n)], want) << "number " << n;
  }
}

TEST(RunningCounts, CountUpToAndIncludingTheDraw) {
  const DrawHistory history = FivePages();
  struct Case {
    int lastDraw;
    int low;
    int middle;
  };
  const Case cases[] = {
      {0, 1, 0},
      {62, 63, 0},
      {63, 63, 1},
      {64, 63, 2},
      {65, 64, 2},
      {126, 125, 2},
      {127, 125, 3},
      {128, 126, 3},
      {255, 253, 3},
      {256, 254, 3},
      {318, 316, 3},
      {319, 316, 4},
      // Past the newest draw the counts are those of all draws; before the first, none.
      {320, 316, 4},
      {5000, 316, 4},
      {-1, 0, 0},
  };
  RunningCounts counts;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lastDraw);
    ExpectGroups(counts.Through(history, c.lastDraw), c.low, c.middle, 0);
  }
}

TEST(RunningCounts, CountAgainWhenTheHistoryChanges) {
  DrawHistory history = FivePages();
  RunningCounts counts;
  ExpectGroups(counts.Through(history, 319), 316, 4, 0);
  // The newest draw replaced, then one appended: the counts follow each change.
  ASSERT_EQ(history.StoreDraw(260, {11, 12, 13, 14, 15}), StoreResult::kStored);
  ExpectGroups(counts.Through(history, 319), 316, 3, 1);
  ASSERT_EQ(history.StoreDraw(261, {1, 2, 3, 4, 5}), StoreResult::kStored);
  ExpectGroups(counts.Through(history, 320), 317, 3, 1);
  ExpectGroups(counts.Through(history, 100), 99, 2, 0);
  // Another history in the same object, and a history of the same length: counted afresh.
  history = testing_support::MarkedHistory();
  const NumberDrawCounts marked = counts.Through(history, 259);
  EXPECT_EQ(marked[1], 257);
  EXPECT_EQ(marked[5], 256);
  EXPECT_EQ(marked[35], 1);
  EXPECT_EQ(marked[21], 0);
  const DrawHistory other = FivePages();
  ExpectGroups(counts.Through(other, 259), 257, 3, 0);
}

}  // namespace
}  // namespace varnel
