#include "figures/skip_histogram.h"

#include <algorithm>
#include <cstdint>

#include "history/period_tables.h"

namespace varnel {
namespace {

void AddSkip(SkipHistogram& histogram, int gap) {
  ++histogram[static_cast<std::size_t>(gap < kSkipLengths - 1 ? gap : kSkipLengths - 1)];
}

}  // namespace

int SkipWindowLength(int timePeriod, int drawCount) {
  if (timePeriod == kAllDrawsPeriod)
    return drawCount;
  return PeriodLength(timePeriod);
}

SkipHistogram CountSkips(std::span<const Draw> archive, int testedNumber, int n) {
  SkipHistogram histogram{};
  const int drawCount = static_cast<int>(archive.size());
  const int firstInWindow = std::max(drawCount - n, 0);
  // The first skip in the window is measured back to the number's last draw before it: only so
  // far back is the history read, not from its first draw, so that a short window costs what it
  // shows however long the history. Without such a draw the skip runs from the first draw.
  int before = firstInWindow - 1;
  while (before >= 0 && !archive[static_cast<std::size_t>(before)].Contains(testedNumber))
    --before;
  // Index just after the number's latest draw so far.
  int prev = before + 1;
  // Without a branch on whether a draw holds the number: about one draw in eight does, at
  // random, and a branch on it would be mispredicted at nearly every one of them, which made
  // this loop the most of a paint with the largest history.
  for (int i = firstInWindow; i < drawCount; ++i) {
    // A draw holds a number at most once, so one test per draw; testing slot by slot would make
    // a (refused) draw with a repeated number end a skip of -1.
    const std::array<std::uint8_t, kNumbersPerDraw>& slots =
        archive[static_cast<std::size_t>(i)].slots;
    const int hit =
        static_cast<int>(slots[0] == testedNumber) + static_cast<int>(slots[1] == testedNumber) +
        static_cast<int>(slots[2] == testedNumber) + static_cast<int>(slots[3] == testedNumber) +
        static_cast<int>(slots[4] == testedNumber);
    const int gap = i - prev;
    histogram[static_cast<std::size_t>(gap < kSkipLengths - 1 ? gap : kSkipLengths - 1)] += hit;
    prev = hit != 0 ? i + 1 : prev;
  }
  if (prev < drawCount)
    AddSkip(histogram, drawCount - prev);
  return histogram;
}

std::string_view SkipPeriodLabel(int timePeriod) {
  switch (timePeriod) {
    case 1:
      return "        Past  260  Draws                ";
    case 2:
      return "        Past  130  Draws                ";
    case 3:
      return "        Past  65  Draws                  ";
    case 4:
      return "        Past  30  Draws                  ";
    case 5:
      return "        Past  15  Draws                  ";
    case kAllDrawsPeriod:
      return "  Draws since January 17, 1992";
    default:
      return "";
  }
}

}  // namespace varnel
