#pragma once

#include <algorithm>
#include <string>

#include "history/draw_history.h"

namespace varnel::testing_support {

// What must hold of every history the program can hold, however it came about: the counter
// follows from the ring header, every draw is valid, the ring and RecentDraws show the last 260
// draws of the archive, and RecentDraws row 261 is the empty place of the next draw. Returns an
// empty string when all holds, otherwise the first thing that does not.
inline std::string BrokenHistoryInvariant(const DrawHistory& h) {
  const int count = h.drawCount();
  if (count < DrawHistory::kRingSlots || count > DrawHistory::kMaxDraws)
    return "drawCount " + std::to_string(count) + " is outside 260.." +
           std::to_string(DrawHistory::kMaxDraws);
  if (static_cast<int>(h.ArchiveView().size()) != count)
    return "the archive holds " + std::to_string(h.ArchiveView().size()) + " draws, drawCount " +
           std::to_string(count);
  if (h.ringPos() < 1 || h.ringPos() > DrawHistory::kRingSlots)
    return "ringPos " + std::to_string(h.ringPos()) + " is outside 1..260";
  if (h.ringWraps() * DrawHistory::kRingSlots + h.ringPos() != count)
    return "ringWraps " + std::to_string(h.ringWraps()) + " x 260 + ringPos " +
           std::to_string(h.ringPos()) + " is not drawCount " + std::to_string(count);
  for (int d = 0; d < count; ++d) {
    if (!IsValidDraw(h.Archive(d)))
      return "archive draw " + std::to_string(d) + " is not five different numbers 1..39";
  }
  for (int k = 1; k <= DrawHistory::kRecentRows; ++k) {
    const int d = h.ArchiveIndexOfRecentRow(k);
    if (!(h.Recent(k) == h.Archive(d)))
      return "RecentDraws row " + std::to_string(k) + " is not archive draw " + std::to_string(d);
    if (!(h.RingSlot(d % DrawHistory::kRingSlots + 1) == h.Archive(d)))
      return "ring slot " + std::to_string(d % DrawHistory::kRingSlots + 1) +
             " is not archive draw " + std::to_string(d);
  }
  if (!h.Recent(DrawHistory::kNextRow).IsEmpty())
    return "RecentDraws row 261 is not empty";
  return {};
}

// The first archive index at which the two histories differ, or -1 when they hold the same
// draws in the same order.
inline int FirstDifferentDraw(const DrawHistory& a, const DrawHistory& b) {
  const int common = std::min(a.drawCount(), b.drawCount());
  for (int d = 0; d < common; ++d) {
    if (!(a.Archive(d) == b.Archive(d)))
      return d;
  }
  return a.drawCount() == b.drawCount() ? -1 : common;
}

}  // namespace varnel::testing_support
