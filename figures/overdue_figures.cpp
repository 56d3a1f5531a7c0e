#include "figures/overdue_figures.h"

#include <algorithm>

namespace varnel {
namespace {

constexpr int kTallestBar = 331;
// The share of the numbers a drawing holds, 5 of 39, as the ratings have always used it.
constexpr double kReferenceShare = 0.192307692;

}  // namespace

double RawOverdueRating(const std::array<int, 5>& blockCount) {
  double rating = 0;
  for (int p = 1; p <= 5; ++p) {
    // The divisor is half the period's length, not the block's size (35 rows over 32, 15
    // over 7): the newer blocks count more than their size alone would make them.
    const double half = PeriodHalf(p);
    rating = rating - p * (blockCount[static_cast<std::size_t>(p - 1)] / half - kReferenceShare);
  }
  return rating;
}

OverdueRatings RawOverdueRatings(const DrawHistory& history) {
  std::array<std::array<int, 5>, kHighestNumber + 1> blockCount{};
  for (int p = 1; p <= 5; ++p) {
    for (int k = PeriodStart(p); k < PeriodStart(p + 1); ++k) {
      for (int slot = 1; slot <= kNumbersPerDraw; ++slot)
        ++blockCount[history.Recent(k)[slot]][static_cast<std::size_t>(p - 1)];
    }
  }
  OverdueRatings rating{};
  for (int n = 1; n <= kHighestNumber; ++n)
    rating[n] = RawOverdueRating(blockCount[static_cast<std::size_t>(n)]);
  return rating;
}

OverdueFigures NormalizeOverdueRatings(const OverdueRatings& raw) {
  OverdueFigures f;
  f.overdueRating = raw;
  f.overdueRating[0] = 0;
  f.ratingMin = 0;
  f.ratingMax = -200;
  for (int n = 1; n <= kHighestNumber; ++n) {
    f.ratingMin = std::min(f.ratingMin, f.overdueRating[n]);
    f.ratingMax = std::max(f.ratingMax, f.overdueRating[n]);
  }
  if (f.ratingMin < 0) {
    f.ratingMax -= f.ratingMin;
    for (int n = 1; n <= kHighestNumber; ++n)
      f.overdueRating[n] -= f.ratingMin;
    f.ratingMin = 0;
  }
  const double range = f.ratingMax - f.ratingMin;
  if (range <= 0) {
    f.ratingScale = kTallestBar;  // as if the range were one unit
  } else {
    // A range too small for a 16-bit scale leaves every rating below 331 / 32767 anyway.
    const double scale = kTallestBar / range;
    f.ratingScale = scale >= 32767 ? 32767 : std::max(static_cast<int>(scale), 1);
  }
  for (int n = 1; n <= kHighestNumber; ++n)
    f.barHeight[n] = 4 * static_cast<int>(f.overdueRating[n] * f.ratingScale * 0.25);
  return f;
}

}  // namespace varnel
