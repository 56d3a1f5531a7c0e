// The Frequency Chart's counts from the first draw to the chosen one, and its value scale.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "figures/frequency_chart_figures.h"

namespace varnel {

// How gtest shows one in a failure.
void PrintTo(const ChartScaleMark& m, std::ostream* os) {
  *os << "{" << m.value << ", " << m.height << (m.labelled ? ", labelled}" : "}");
}

namespace {

// The four first draws hold 1 four times, 2 and 3 three times, 4 twice and 5..12 once; the 256
// after them are all {35, 36, 37, 38, 39}.
DrawHistory FourFirstDraws() {
  std::vector<Draw> archive = {Draw{{1, 2, 3, 4, 5}}, Draw{{1, 2, 3, 4, 6}}, Draw{{1, 2, 3, 7, 8}},
                               Draw{{1, 9, 10, 11, 12}}};
  archive.insert(archive.end(), 256, Draw{{35, 36, 37, 38, 39}});
  return DrawHistory::FromArchive(std::move(archive)).value();
}

TEST(FrequencyChartFigures, CountsUpToAndIncludingTheChosenDraw) {
  const DrawHistory history = FourFirstDraws();
  {
    // Up to draw 3: a range of 4 drawings, 82.75 pixels each, every value labelled.
    const FrequencyChartFigures f = ComputeFrequencyChartFigures(history, 3);
    const std::vector<int> want = {0, 4, 3, 3, 2, 1, 1, 1, 1, 1, 1, 1, 1};
    for (int n = 1; n <= kHighestNumber; ++n) {
      EXPECT_EQ(f.count[static_cast<std::size_t>(n)],
                n <= 12 ? want[static_cast<std::size_t>(n)] : 0)
          << n;
    }
    EXPECT_EQ(f.minCount, 0);
    EXPECT_EQ(f.maxCount, 4);
    EXPECT_EQ(f.chartScale, 82.75);
    EXPECT_EQ(f.labelStep, 1);
    EXPECT_EQ(f.marks, (std::vector<ChartScaleMark>{
                           {1, 82, true}, {2, 165, true}, {3, 248, true}, {4, 331, true}}));
    // 331 less the truncated height above the minimum; the minimum itself is the stub.
    EXPECT_EQ(FrequencyChartBarTop(4, f), 24);
    EXPECT_EQ(FrequencyChartBarTop(3, f), 107);
    EXPECT_EQ(FrequencyChartBarTop(1, f), 273);
    EXPECT_EQ(FrequencyChartBarTop(0, f), 356);
  }
  {
    // Only the first draw: 1..5 once, a range of one.
    const FrequencyChartFigures f = ComputeFrequencyChartFigures(history, 0);
    for (int n = 1; n <= kHighestNumber; ++n)
      EXPECT_EQ(f.count[static_cast<std::size_t>(n)], n <= 5 ? 1 : 0) << n;
    EXPECT_EQ(f.chartScale, 331.0);
    EXPECT_EQ(f.marks, (std::vector<ChartScaleMark>{{1, 331, true}}));
  }
  // Every draw, and a chosen draw past the last, which stops at the last: 35..39 256 times.
  // 331 / 256 pixels a drawing; 16 over that labels every 13th value; heights from 335 on are not
  // marked, so the last mark is the 259th.
  for (int last : {259, 400}) {
    SCOPED_TRACE(last);
    const FrequencyChartFigures f = ComputeFrequencyChartFigures(history, last);
    EXPECT_EQ(f.count[35], 256);
    EXPECT_EQ(f.count[39], 256);
    EXPECT_EQ(f.count[1], 4);
    EXPECT_EQ(f.count[20], 0);
    EXPECT_EQ(f.maxCount, 256);
    EXPECT_EQ(f.chartScale, 331.0 / 256);
    EXPECT_EQ(f.labelStep, 13);
    ASSERT_EQ(f.marks.size(), 259u);
    EXPECT_EQ(f.marks[12], (ChartScaleMark{13, 16, true}));
    EXPECT_EQ(f.marks[13], (ChartScaleMark{14, 18, false}));
    EXPECT_EQ(f.marks[255], (ChartScaleMark{256, 331, false}));
    EXPECT_EQ(f.marks[258], (ChartScaleMark{259, 334, false}));
    EXPECT_EQ(FrequencyChartBarTop(256, f), 24);
  }
}

// 4000 draws of {1, 2, 3, 4, 5}: a range of 4000 drawings floors the scale at 0.1 pixels a
// drawing, so about ten values share each pixel row, and 16 / 0.1 labels every 161st. A row
// keeps the first of its values, and a labelled one too; every height 0..334 has its mark.
TEST(FrequencyChartFigures, OneMarkARowWhereValuesShareIt) {
  std::vector<Draw> archive(4000, Draw{{1, 2, 3, 4, 5}});
  const FrequencyChartFigures f =
      ComputeFrequencyChartFigures(DrawHistory::FromArchive(std::move(archive)).value(), 3999);
  ASSERT_EQ(f.minCount, 0);
  ASSERT_EQ(f.maxCount, 4000);
  ASSERT_EQ(f.chartScale, 0.1);
  ASSERT_EQ(f.labelStep, 161);
  std::vector<int> labelled;
  std::map<int, int> perRow;
  for (std::size_t i = 0; i < f.marks.size(); ++i) {
    const ChartScaleMark& m = f.marks[i];
    ++perRow[m.height];
    if (m.labelled) {
      labelled.push_back(m.value);
      // About a tenth of the value, whatever the rounding of the running sum.
      EXPECT_NEAR(m.height, m.value / 10, 1) << m.value;
    }
    if (i > 0) {
      const ChartScaleMark& before = f.marks[i - 1];
      EXPECT_GT(m.value, before.value);
      EXPECT_GE(m.height, before.height);
      // A second mark on a row is a labelled one.
      if (m.height == before.height) {
        EXPECT_TRUE(m.labelled) << m.value;
      }
    }
  }
  EXPECT_EQ(f.marks.front().height, 0);
  EXPECT_EQ(f.marks.front().value, 1);
  EXPECT_EQ(perRow.size(), 335u);
  EXPECT_EQ(perRow.begin()->first, 0);
  EXPECT_EQ(perRow.rbegin()->first, 334);
  // Every 161st value from 161 to 3220 (3381 would stand at 338 pixels).
  std::vector<int> every161;
  for (int v = 161; v <= 3220; v += 161)
    every161.push_back(v);
  EXPECT_EQ(labelled, every161);
  EXPECT_LE(f.marks.size(), 335u + every161.size());
}

// The marks as the chart defines them, value by value up the scale: each value's height is the
// running sum of the scale, truncated; a value is marked below 335 pixels if it is labelled or
// stands on another row than the mark before it; the values end once the next height would
// reach 350.
std::vector<ChartScaleMark> MarksValueByValue(double scale, int minCount, int labelStep) {
  std::vector<ChartScaleMark> marks;
  double sum = 0.0;
  int height = 0;
  int lastMarked = -1;
  for (int v = minCount + 1; height + scale < 350.0; ++v) {
    sum += scale;
    height = static_cast<int>(sum);
    const bool labelled = v % labelStep == 0;
    if (height < 335 && (labelled || height != lastMarked)) {
      marks.push_back({v, height, labelled});
      lastMarked = height;
    }
  }
  return marks;
}

// One ChartScaleRows kept across charts, as the screen keeps it: each chart's marks are those
// found value by value, whether its scale is new, the one before (with another base or label
// step), or one that came back.
TEST(FrequencyChartFigures, KeptScaleRowsGiveTheMarksOfEveryChart) {
  struct Case {
    double scale;
    int minCount, labelStep;
  };
  const Case cases[] = {
      {0.1, 982, 161},          // the floor: 3,500 values, ten a row
      {0.1, 0, 161},            // the same scale from another base
      {0.1, 160, 161},          // the first value above the base is labelled
      {0.1, 4, 7},              // labels closer than the rows
      {331.0 / 256, 4, 13},     // values a little more than a pixel apart
      {331.0 / 27, 55, 2},      // the supplied history's
      {331.0, 0, 1},            // a range of one
      {82.75, 0, 1},            // every value labelled
      {0.1, 982, 161},          // back to the first
      {331.0 / 3309, 17, 161},  // just above the floor
  };
  ChartScaleRows rows;
  std::vector<ChartScaleMark> marks;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scale << " from " << c.minCount);
    rows.Marks(c.scale, c.minCount, c.labelStep, marks);
    EXPECT_EQ(marks, MarksValueByValue(c.scale, c.minCount, c.labelStep));
  }
  // A figure of the counts at the floor, by hand: from 982, the first mark is 983 at 0 pixels
  // and the first labelled one 1127 (7 x 161), the 145th value, at 14.
  rows.Marks(0.1, 982, 161, marks);
  ASSERT_FALSE(marks.empty());
  EXPECT_EQ(marks.front(), (ChartScaleMark{983, 0, false}));
  const auto labelled =
      std::find_if(marks.begin(), marks.end(), [](const ChartScaleMark& m) { return m.labelled; });
  ASSERT_NE(labelled, marks.end());
  EXPECT_EQ(labelled->value, 1127);
  EXPECT_NEAR(labelled->height, 14, 1);
}

TEST(FrequencyChartFigures, SuppliedHistory) {
  struct Case {
    int selectedDraw;
    int maxCount, mostDrawn;
    int minCount, leastDrawn;
    double chartScale;
    int labelStep;
    std::vector<ChartScaleMark> someMarks;
    std::size_t markCount;
  };
  const Case cases[] = {
      {0, 1, 12, 0, 1, 331.0, 1, {{1, 331, true}}, 1},
      {1, 2, 0, 0, 1, 165.5, 1, {{1, 165, true}, {2, 331, true}}, 2},
      // 27 drawings between the least and the most drawn: values up to 82 fall below 335, the
      // loop stops once the next height would reach 350.
      {526, 82, 6, 55, 23, 331.0 / 27, 2, {{56, 12, true}, {57, 24, false}, {82, 331, true}}, 27},
  };
  DrawHistory h = DrawHistory::Supplied();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selectedDraw);
    const FrequencyChartFigures f = ComputeFrequencyChartFigures(h, c.selectedDraw);
    EXPECT_EQ(f.maxCount, c.maxCount);
    EXPECT_EQ(f.minCount, c.minCount);
    if (c.mostDrawn) {
      EXPECT_EQ(f.count[c.mostDrawn], c.maxCount);
    }
    EXPECT_EQ(f.count[c.leastDrawn], c.minCount);
    EXPECT_DOUBLE_EQ(f.chartScale, c.chartScale);
    EXPECT_EQ(f.labelStep, c.labelStep);
    ASSERT_EQ(f.marks.size(), c.markCount);
    for (const ChartScaleMark& m : c.someMarks) {
      const ChartScaleMark& got = f.marks[static_cast<std::size_t>(m.value - c.minCount - 1)];
      EXPECT_EQ(got.value, m.value);
      // A whole-number height may come out one pixel lower in floating point.
      EXPECT_NEAR(got.height, m.height, 1) << m.value;
      EXPECT_EQ(got.labelled, m.labelled) << m.value;
    }
    for (const ChartScaleMark& m : f.marks) {
      EXPECT_EQ(m.labelled, m.value % c.labelStep == 0);
      EXPECT_LT(m.height, 335);
    }
  }
}

}  // namespace
}  // namespace varnel
