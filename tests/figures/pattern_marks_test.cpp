// The Patterns screen's marks: one per number of each of the last 260 draws, in drawing order.

#include <gtest/gtest.h>

#include <vector>

#include "figures/pattern_marks.h"
#include "figures_fixture.h"

namespace varnel {

// How gtest shows one in a failure.
void PrintTo(const PatternMark& m, std::ostream* os) {
  *os << "{x " << m.x << ", " << m.number << (m.indicated ? ", indicated}" : "}");
}

namespace {

using testing_support::MarkedHistory;

std::vector<PatternMark> At(const std::vector<PatternMark>& marks, int x) {
  std::vector<PatternMark> found;
  for (const PatternMark& m : marks) {
    if (m.x == x)
      found.push_back(m);
  }
  return found;
}

int Indicated(const std::vector<PatternMark>& marks) {
  int count = 0;
  for (const PatternMark& m : marks)
    count += m.indicated ? 1 : 0;
  return count;
}

TEST(PatternMarks, MarkedHistory) {
  const DrawHistory history = MarkedHistory();
  const std::vector<PatternMark> marks = PatternMarks(history, 35);
  ASSERT_EQ(marks.size(), 1300u);
  // The oldest row at x 59 first, the newest at x 577 last, each in slot order.
  EXPECT_EQ(std::vector<PatternMark>(marks.begin(), marks.begin() + 5),
            (std::vector<PatternMark>{{59, 1}, {59, 2}, {59, 3}, {59, 4}, {59, 5}}));
  EXPECT_EQ(At(marks, 577), (std::vector<PatternMark>{
                                {577, 35, true}, {577, 36}, {577, 37}, {577, 38}, {577, 39}}));
  EXPECT_EQ(marks.back(), (PatternMark{577, 39}));
  EXPECT_EQ(Indicated(marks), 1);
  // Row 245's {11..15} at x 547, row 259's 6 at x 575.
  EXPECT_EQ(At(marks, 547),
            (std::vector<PatternMark>{{547, 11}, {547, 12}, {547, 13}, {547, 14}, {547, 15}}));
  EXPECT_EQ(At(PatternMarks(history, 6), 575),
            (std::vector<PatternMark>{{575, 1}, {575, 2}, {575, 3}, {575, 4}, {575, 6, true}}));
  // 1 in rows 1..244 and 247..259.
  EXPECT_EQ(Indicated(PatternMarks(history, 1)), 257);
  EXPECT_EQ(Indicated(PatternMarks(history, 11)), 1);
  EXPECT_EQ(Indicated(PatternMarks(history, 0)), 0);
}

}  // namespace
}  // namespace varnel
