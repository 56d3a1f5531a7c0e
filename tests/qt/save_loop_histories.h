#pragma once

#include <cstdint>
#include <vector>

#include "history/draw_history.h"

namespace varnel::qt::testing {

// The two histories the crash test's child saves in turn: the built-in one, and one of 20000
// draws (the built-in ones and made-up ones after them), whose file is about 40 times larger.
inline DrawHistory SmallHistory() {
  return DrawHistory::Supplied();
}

inline DrawHistory LargeHistory() {
  const DrawHistory supplied = DrawHistory::Supplied();
  std::vector<Draw> archive(supplied.ArchiveView().begin(), supplied.ArchiveView().end());
  std::uint32_t seed = 20261224;
  while (archive.size() < 20000) {
    Draw draw;
    for (int j = 0; j < kNumbersPerDraw;) {
      seed = seed * 1664525u + 1013904223u;
      const auto n = static_cast<std::uint8_t>(1 + (seed >> 16) % kHighestNumber);
      if (!draw.Contains(n))
        draw.slots[static_cast<std::size_t>(j++)] = n;
    }
    archive.push_back(draw);
  }
  return *DrawHistory::FromArchive(std::move(archive));
}

}  // namespace varnel::qt::testing
