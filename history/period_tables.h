#pragma once

namespace varnel {

// The analysis periods, indexed by the selected time period 1..6. Period p (1..5) covers
// RecentDraws rows PeriodStart(p)..260; period 6 is every draw since the first one and has no
// length here (0): the one screen that offers it reads the whole archive.
inline constexpr int kPeriodCount = 6;

constexpr int PeriodStart(int timePeriod) {
  constexpr int kStart[kPeriodCount + 1] = {0, 1, 131, 196, 231, 246, 261};
  return timePeriod >= 1 && timePeriod <= kPeriodCount ? kStart[timePeriod] : 0;
}

constexpr int PeriodLength(int timePeriod) {
  constexpr int kLength[kPeriodCount + 1] = {0, 260, 130, 65, 30, 15, 0};
  return timePeriod >= 1 && timePeriod <= kPeriodCount ? kLength[timePeriod] : 0;
}

constexpr int PeriodHalf(int timePeriod) {
  return PeriodLength(timePeriod) / 2;
}

}  // namespace varnel
