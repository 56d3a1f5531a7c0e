#include "figures/chance_simulation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <tuple>

#include "figures/fair_game.h"
#include "history/draw.h"

namespace varnel {
namespace {

// Each kind of chart and size is simulated once. The entry is made under the lock and filled
// outside it, once, so that simulating one size never holds up a look-up of another.
template <typename Value>
class SizeCache {
 public:
  template <typename Make>
  std::shared_ptr<const Value> Get(const std::tuple<int, int, int>& key, Make make) {
    std::shared_ptr<Entry> entry;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      std::shared_ptr<Entry>& slot = entries_[key];
      if (!slot)
        slot = std::make_shared<Entry>();
      entry = slot;
    }
    std::call_once(entry->once, [&] { entry->value = std::make_shared<const Value>(make()); });
    return entry->value;
  }

 private:
  struct Entry {
    std::once_flag once;
    std::shared_ptr<const Value> value;
  };
  std::mutex mutex_;
  std::map<std::tuple<int, int, int>, std::shared_ptr<Entry>> entries_;
};

// A seed of its own for each kind of chart and size.
std::uint64_t SeedOf(std::uint64_t kind, int a, int b, int c) {
  std::uint64_t state = kind;
  std::uint64_t seed = SplitMix64(state);
  for (int v : {a, b, c}) {
    state ^= seed + static_cast<std::uint64_t>(static_cast<std::uint32_t>(v));
    seed = SplitMix64(state);
  }
  return seed;
}

// Draws `drawn` different numbers of numbers[0..size-1] into its first `drawn` places: a
// partial Fisher-Yates shuffle, which from any order leaves a uniform choice there.
template <std::size_t kSize>
void DrawInto(std::array<std::uint8_t, kSize>& numbers, int size, int drawn,
              FairGameRandom& random) {
  for (int i = 0; i < drawn; ++i) {
    const int j = i + static_cast<int>(random.Below(static_cast<std::uint32_t>(size - i)));
    std::swap(numbers[static_cast<std::size_t>(i)], numbers[static_cast<std::size_t>(j)]);
  }
}

// Drawings without a number before the next one with it, when each holds it with probability
// p: the geometric variate, by inversion.
int GeometricGap(FairGameRandom& random, double logMiss) {
  const double gap = std::floor(std::log(random.Unit()) / logMiss);
  return gap < 1e9 ? static_cast<int>(gap) : 1000000000;
}

constexpr double kFairShare = static_cast<double>(kNumbersPerDraw) / kHighestNumber;

// Simulated skip tables, one after another from one seed: the same sequence each time it is
// made, so that a second pass can see again what the first one saw.
class SkipTables {
 public:
  SkipTables(int window, int drawCount, std::uint64_t seed)
      : window_(std::min(window, drawCount)),
        before_(drawCount - window_),
        random_(seed),
        draws_(static_cast<std::size_t>(drawCount)) {
    hit_.slots = {1, 0, 0, 0, 0};
  }

  SkipHistogram Next() {
    for (std::size_t i : hits_)
      draws_[i] = Draw{};
    hits_.clear();
    // Of the draws before the window only those back to the number's last one count, so only
    // that one is placed: the rest stay empty.
    std::size_t first = 0;
    if (before_ > 0) {
      const int back = GeometricGap(random_, logMiss_);
      if (back < before_) {
        first = static_cast<std::size_t>(before_ - 1 - back);
        Place(first);
      }
    }
    for (int i = before_ + GeometricGap(random_, logMiss_); i < before_ + window_;
         i += 1 + GeometricGap(random_, logMiss_)) {
      Place(static_cast<std::size_t>(i));
    }
    return CountSkips(std::span<const Draw>(draws_).subspan(first), 1, window_);
  }

 private:
  void Place(std::size_t i) {
    draws_[i] = hit_;
    hits_.push_back(i);
  }

  const double logMiss_ = std::log1p(-kFairShare);
  int window_;
  int before_;
  FairGameRandom random_;
  std::vector<Draw> draws_;
  std::vector<std::size_t> hits_;
  Draw hit_;
};

}  // namespace

std::shared_ptr<const std::vector<std::int64_t>> SimulatedSquareSums(int draws, int numbers,
                                                                     int drawn) {
  static SizeCache<std::vector<std::int64_t>> cache;
  return cache.Get({draws, numbers, drawn}, [&] {
    FairGameRandom random(SeedOf(1, draws, numbers, drawn));
    std::vector<std::int64_t> sums(kChanceSimulations);
    std::array<std::uint8_t, kHighestNumber> order{};
    for (int i = 0; i < numbers; ++i)
      order[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    for (std::int64_t& sum : sums) {
      std::array<int, kHighestNumber> count{};
      for (int d = 0; d < draws; ++d) {
        DrawInto(order, numbers, drawn, random);
        for (int s = 0; s < drawn; ++s)
          ++count[order[static_cast<std::size_t>(s)]];
      }
      sum = 0;
      for (int c : count)
        sum += std::int64_t{c} * c;
    }
    std::sort(sums.begin(), sums.end());
    return sums;
  });
}

std::shared_ptr<const std::vector<int>> SimulatedLongestAbsences(int drawCount) {
  static SizeCache<std::vector<int>> cache;
  return cache.Get({drawCount, 0, 0}, [&] {
    FairGameRandom random(SeedOf(2, drawCount, 0, 0));
    std::vector<int> longest(kChanceSimulations);
    std::array<std::uint8_t, kHighestNumber> order{};
    for (int i = 0; i < kHighestNumber; ++i)
      order[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    // Back from the newest drawing until every number has been seen: the drawing that shows the
    // last of them is as far back as the longest absence reaches.
    for (int& absence : longest) {
      std::uint64_t seen = 0;
      int back = 0;
      for (; back < drawCount; ++back) {
        DrawInto(order, kHighestNumber, kNumbersPerDraw, random);
        for (int s = 0; s < kNumbersPerDraw; ++s)
          seen |= std::uint64_t{1} << order[static_cast<std::size_t>(s)];
        if (seen == (std::uint64_t{1} << kHighestNumber) - 1)
          break;
      }
      absence = back;
    }
    std::sort(longest.begin(), longest.end());
    return longest;
  });
}

int SkipSimulations(int window) {
  // About 100,000 tables of the longest period, 260 draws, cost this many draws in all.
  constexpr long long kDrawBudget = 26000000;
  const long long fit = kDrawBudget / std::max(window, 1);
  return static_cast<int>(std::clamp<long long>(fit, 20000, kChanceSimulations));
}

double SkipStatistic(const SkipHistogram& table, const std::array<double, kSkipLengths>& mean) {
  double s = 0;
  for (std::size_t g = 0; g < table.size(); ++g) {
    if (mean[g] > 0) {
      const double d = table[g] - mean[g];
      s += d * d / mean[g];
    } else if (table[g] != 0) {
      return std::numeric_limits<double>::infinity();
    }
  }
  return s;
}

std::shared_ptr<const SkipNull> SimulatedSkipTables(int window, int drawCount) {
  static SizeCache<SkipNull> cache;
  window = std::min(window, drawCount);
  return cache.Get({window, drawCount, 0}, [&] {
    SkipNull null;
    null.simulations = SkipSimulations(window);
    const std::uint64_t seed = SeedOf(3, window, drawCount, 0);
    // Two passes over the same tables: the first finds each cell's mean and distribution, the
    // second how far each table lies from the mean, without keeping every table in between.
    std::array<std::vector<int>, kSkipLengths> valueCount;
    {
      SkipTables tables(window, drawCount, seed);
      for (int k = 0; k < null.simulations; ++k) {
        const SkipHistogram t = tables.Next();
        for (std::size_t g = 0; g < t.size(); ++g) {
          std::vector<int>& counts = valueCount[g];
          const auto v = static_cast<std::size_t>(t[g]);
          if (counts.size() <= v)
            counts.resize(v + 1);
          ++counts[v];
        }
      }
    }
    const auto n = static_cast<double>(null.simulations);
    for (std::size_t g = 0; g < kSkipLengths; ++g) {
      const std::vector<int>& counts = valueCount[g];
      double sum = 0;
      long long below = 0;
      bool lowFound = false;
      bool highFound = false;
      null.valueShare[g].resize(counts.size());
      for (std::size_t v = 0; v < counts.size(); ++v) {
        sum += static_cast<double>(v) * counts[v];
        null.valueShare[g][v] = counts[v] / n;
        below += counts[v];
        // The smallest v whose share of tables at most v reaches 2.5 %, resp. 97.5 %: counted
        // in whole tables, so no rounding decides it.
        if (!lowFound && below * 40 >= null.simulations) {
          null.low[g] = static_cast<int>(v);
          lowFound = true;
        }
        if (!highFound && below * 40 >= 39LL * null.simulations) {
          null.high[g] = static_cast<int>(v);
          highFound = true;
        }
      }
      null.mean[g] = sum / n;
    }
    null.statistic.reserve(static_cast<std::size_t>(null.simulations));
    SkipTables again(window, drawCount, seed);
    for (int k = 0; k < null.simulations; ++k)
      null.statistic.push_back(SkipStatistic(again.Next(), null.mean));
    std::sort(null.statistic.begin(), null.statistic.end());
    return null;
  });
}

}  // namespace varnel
