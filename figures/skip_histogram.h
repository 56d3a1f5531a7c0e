#pragma once

#include <array>
#include <span>
#include <string_view>

#include "history/draw.h"

namespace varnel {

// Entry g (0..98) counts the skips of exactly g draws; entry 99 those of 99 draws or more.
inline constexpr int kSkipLengths = 100;
using SkipHistogram = std::array<int, kSkipLengths>;

// The period that looks at every draw since the first.
inline constexpr int kAllDrawsPeriod = 6;

// The draws a time period looks at: 260, 130, 65, 30 or 15 for periods 1..5, all of them for
// period 6; 0 (nothing) for any other value.
int SkipWindowLength(int timePeriod, int drawCount);

// The skips of `testedNumber` in `archive` (oldest first) that end in its last n draws: each
// measured back to the number's previous draw, even one before the window (or to the first draw),
// plus the run still open after the newest draw when it lacks the number, which counts whatever
// the window. Of the draws before the window only those back to the number's last one are read.
SkipHistogram CountSkips(std::span<const Draw> archive, int testedNumber, int n);

// The text above the table for a time period, drawn at (240, 7); empty for no period.
std::string_view SkipPeriodLabel(int timePeriod);

}  // namespace varnel
