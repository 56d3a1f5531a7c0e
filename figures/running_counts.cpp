#include "figures/running_counts.h"

#include <algorithm>

namespace varnel {

void RunningCounts::Follow(const DrawHistory& history) {
  if (revision_ == history.revision() && !at_.empty())
    return;
  static_assert(DrawHistory::kMaxDraws <= 65535);
  const int drawCount = history.drawCount();
  at_.assign(static_cast<std::size_t>(drawCount / kStride) + 1, {});
  // Four tallies, one for every fourth draw, summed where the counts are kept: a number drawn
  // again in the next draw would otherwise wait for its own count to be stored before counting
  // on, and this loop reads the whole history.
  std::array<std::array<int, kHighestNumber + 1>, 4> tallies{};
  // Up to and including drawCount, where the counts of every draw are kept when it is a
  // multiple of the stride.
  for (int d = 0; d <= drawCount; ++d) {
    if (d % kStride == 0) {
      std::array<std::uint16_t, kHighestNumber + 1>& kept =
          at_[static_cast<std::size_t>(d / kStride)];
      for (std::size_t n = 0; n < kept.size(); ++n) {
        kept[n] = static_cast<std::uint16_t>(tallies[0][n] + tallies[1][n] + tallies[2][n] +
                                             tallies[3][n]);
      }
    }
    if (d == drawCount) {
      for (std::size_t n = 0; n < total_.size(); ++n)
        total_[n] = tallies[0][n] + tallies[1][n] + tallies[2][n] + tallies[3][n];
      break;
    }
    const Draw& draw = history.Archive(d);
    std::array<int, kHighestNumber + 1>& tally = tallies[static_cast<std::size_t>(d % 4)];
    static_assert(kNumbersPerDraw == 5);
    ++tally[draw[1]];
    ++tally[draw[2]];
    ++tally[draw[3]];
    ++tally[draw[4]];
    ++tally[draw[5]];
  }
  revision_ = history.revision();
}

NumberDrawCounts RunningCounts::Through(const DrawHistory& history, int lastDraw) {
  NumberDrawCounts count{};
  const int last = std::min(lastDraw, history.drawCount() - 1);
  if (last < 0)
    return count;
  Follow(history);
  // From the nearer of the kept counts below and above: those through the draw before a multiple
  // of the stride, or through the newest draw, the one a chart opens on.
  const int end = last + 1;  // the draws counted are 0..end-1
  const int below = end / kStride * kStride;
  const int above = std::min(below + kStride, history.drawCount());
  if (above - end < end - below) {
    if (above == history.drawCount()) {
      count = total_;
    } else {
      const auto& kept = at_[static_cast<std::size_t>(above / kStride)];
      std::copy(kept.begin(), kept.end(), count.begin());
    }
    for (int d = end; d < above; ++d) {
      const Draw& draw = history.Archive(d);
      for (int slot = 1; slot <= kNumbersPerDraw; ++slot)
        --count[draw[slot]];
    }
    return count;
  }
  const auto& kept = at_[static_cast<std::size_t>(below / kStride)];
  std::copy(kept.begin(), kept.end(), count.begin());
  for (int d = below; d < end; ++d) {
    const Draw& draw = history.Archive(d);
    for (int slot = 1; slot <= kNumbersPerDraw; ++slot)
      ++count[draw[slot]];
  }
  return count;
}

}  // namespace varnel
