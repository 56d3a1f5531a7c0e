#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "figures/count_axis.h"
#include "history/draw_history.h"

namespace varnel {

// How often each number was drawn from the first draw up to any draw of a history, so that a
// chart of the counts up to a chosen draw looks them up instead of counting the whole history at
// every paint. The counts are kept at every kStride-th draw and through the newest, and what
// lies between is counted from the nearest of them, before or after it. A screen keeps one between
// paints: every use names the history and rebuilds the counts first if it has changed since (its
// revision is another), so they never describe another history than the one asked about.
class RunningCounts {
 public:
  static constexpr int kStride = 64;

  // How many of the draws 0..lastDraw of `history` hold each number (lastDraw clamped to the
  // draws; none below 0).
  NumberDrawCounts Through(const DrawHistory& history, int lastDraw);

 private:
  void Follow(const DrawHistory& history);

  // at_[i][n]: how many of the draws 0..kStride * i - 1 hold n. 32767 draws fit 16 bits.
  std::vector<std::array<std::uint16_t, kHighestNumber + 1>> at_;
  NumberDrawCounts total_{};    // of all the draws
  std::uint64_t revision_ = 0;  // of the history counted; no history has 0
};

}  // namespace varnel
