#include "figures/chance_simulation.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>
#include <type_traits>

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
    std::call_once(entry->once, [&] {
      entry->value = std::make_shared<const Value>(make());
      entry->ready.store(true, std::memory_order_release);
    });
    return entry->value;
  }

  // The kept value, or nullptr while it is not made yet (or is being made): never waits for one.
  std::shared_ptr<const Value> Find(const std::tuple<int, int, int>& key) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto it = entries_.find(key);
    if (it == entries_.end() || !it->second->ready.load(std::memory_order_acquire))
      return nullptr;
    return it->second->value;  // written once, before `ready`
  }

  void Clear() {
    const std::lock_guard<std::mutex> lock(mutex_);
    entries_.clear();
  }

 private:
  struct Entry {
    std::once_flag once;
    std::shared_ptr<const Value> value;
    std::atomic<bool> ready{false};
  };
  std::mutex mutex_;
  std::map<std::tuple<int, int, int>, std::shared_ptr<Entry>> entries_;
};

std::atomic<std::uint64_t> forgotten{0};  // how often every kept simulation was dropped

SizeCache<std::vector<std::int64_t>>& SquareSumCache() {
  static SizeCache<std::vector<std::int64_t>> cache;
  return cache;
}
SizeCache<std::vector<int>>& AbsenceCache() {
  static SizeCache<std::vector<int>> cache;
  return cache;
}
SizeCache<SkipNull>& SkipCache() {
  static SizeCache<SkipNull> cache;
  return cache;
}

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

// The simulations of one size are split into this many parts, each with a seed of its own and
// run on a thread of its own: the parts, not the threads, decide what each part draws, so the
// figures are the same on any machine.
constexpr std::size_t kChunks = 8;

// Runs work(chunk) for every part at once, the first on the calling thread.
template <typename Work>
void OnThreads(Work work) {
  std::vector<std::jthread> threads;
  for (std::size_t chunk = 1; chunk < kChunks; ++chunk)
    threads.emplace_back(work, chunk);
  work(std::size_t{0});
}

// Runs work(random, begin, end[, chunk]) for the parts of 0..total-1, all at once.
template <typename Work>
void InChunks(std::uint64_t seed, int total, Work work) {
  auto run = [&](int chunk) {
    std::uint64_t state = seed + static_cast<std::uint64_t>(chunk);
    FairGameRandom random(SplitMix64(state));
    const auto parts = static_cast<long long>(kChunks);
    const int begin = static_cast<int>(static_cast<long long>(total) * chunk / parts);
    const int end = static_cast<int>(static_cast<long long>(total) * (chunk + 1) / parts);
    if constexpr (std::is_invocable_v<Work&, FairGameRandom&, int, int, int>)
      work(random, begin, end, chunk);
    else
      work(random, begin, end);
  };
  OnThreads([&](std::size_t chunk) { run(static_cast<int>(chunk)); });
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

// Simulated skip tables of one number, one after another.
class SkipTables {
 public:
  SkipTables(int window, int drawCount, FairGameRandom& random)
      : window_(std::min(window, drawCount)),
        before_(drawCount - window_),
        drawCount_(drawCount),
        random_(random),
        draws_(static_cast<std::size_t>(drawCount)) {}

  SkipHistogram Next() {
    if (placed_ != kNone) {
      draws_[placed_] = Draw{};
      placed_ = kNone;
    }
    // Of the draws before the window only those back to the number's last one count, so only
    // that one is placed: the rest stay empty.
    std::size_t first = 0;
    if (before_ > 0) {
      const int back = GeometricGap(random_, logMiss_);
      if (back < before_) {
        first = static_cast<std::size_t>(before_ - 1 - back);
        draws_[first].slots[0] = 1;
        placed_ = first;
      }
    }
    // One comparison per drawing of the window, with no branch on its outcome.
    for (int i = before_; i < drawCount_; ++i) {
      draws_[static_cast<std::size_t>(i)].slots[0] =
          static_cast<std::uint8_t>(random_.Next() < kHitBelow);
    }
    return CountSkips(std::span<const Draw>(draws_).subspan(first), 1, window_);
  }

 private:
  const double logMiss_ = std::log1p(-kFairShare);
  // A drawing holds the number when a uniform 64-bit value falls below 5/39 of 2^64.
  static constexpr std::uint64_t kHitBelow =
      static_cast<std::uint64_t>(0x1.0p64 * kNumbersPerDraw / kHighestNumber);
  int window_;
  int before_;
  int drawCount_;
  FairGameRandom& random_;
  // The number is 1: a drawing of the simulated history holds it in its first slot or not at
  // all, which is all CountSkips reads of it.
  std::vector<Draw> draws_;
  static constexpr std::size_t kNone = ~std::size_t{0};
  std::size_t placed_ = kNone;  // the one drawing before the window that holds it
};

}  // namespace

std::shared_ptr<const std::vector<std::int64_t>> SimulatedSquareSums(int draws, int numbers,
                                                                     int drawn) {
  return SquareSumCache().Get({draws, numbers, drawn}, [&] {
    std::vector<std::int64_t> sums(kChanceSimulations);
    InChunks(SeedOf(1, draws, numbers, drawn), kChanceSimulations,
             [&](FairGameRandom& random, int begin, int end) {
               std::array<std::uint8_t, kHighestNumber> order{};
               for (int i = 0; i < numbers; ++i)
                 order[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
               for (int k = begin; k < end; ++k) {
                 std::array<int, kHighestNumber> count{};
                 for (int d = 0; d < draws; ++d) {
                   DrawInto(order, numbers, drawn, random);
                   for (int s = 0; s < drawn; ++s)
                     ++count[order[static_cast<std::size_t>(s)]];
                 }
                 std::int64_t sum = 0;
                 for (int c : count)
                   sum += std::int64_t{c} * c;
                 sums[static_cast<std::size_t>(k)] = sum;
               }
             });
    std::sort(sums.begin(), sums.end());
    return sums;
  });
}

std::shared_ptr<const std::vector<std::int64_t>> KeptSquareSums(int draws, int numbers, int drawn) {
  return SquareSumCache().Find({draws, numbers, drawn});
}

std::shared_ptr<const std::vector<int>> KeptLongestAbsences(int drawCount) {
  return AbsenceCache().Find({drawCount, 0, 0});
}

std::shared_ptr<const SkipNull> KeptSkipTables(int window, int drawCount) {
  window = std::min(window, drawCount);
  return SkipCache().Find({window, drawCount, 0});
}

std::shared_ptr<const std::vector<int>> SimulatedLongestAbsences(int drawCount) {
  return AbsenceCache().Get({drawCount, 0, 0}, [&] {
    std::vector<int> longest(kChanceSimulations);
    // Back from the newest drawing until every number has been seen: the drawing that shows the
    // last of them is as far back as the longest absence reaches.
    InChunks(SeedOf(2, drawCount, 0, 0), kChanceSimulations,
             [&](FairGameRandom& random, int begin, int end) {
               std::array<std::uint8_t, kHighestNumber> order{};
               for (int i = 0; i < kHighestNumber; ++i)
                 order[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
               for (int k = begin; k < end; ++k) {
                 std::uint64_t seen = 0;
                 int back = 0;
                 for (; back < drawCount; ++back) {
                   DrawInto(order, kHighestNumber, kNumbersPerDraw, random);
                   for (int s = 0; s < kNumbersPerDraw; ++s)
                     seen |= std::uint64_t{1} << order[static_cast<std::size_t>(s)];
                   if (seen == (std::uint64_t{1} << kHighestNumber) - 1)
                     break;
                 }
                 longest[static_cast<std::size_t>(k)] = back;
               }
             });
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

SkipGroups GroupSkipCells(const std::array<double, kSkipLengths>& mean) {
  SkipGroups groups;
  double open = 0;
  for (std::size_t g = 0; g < kSkipLengths; ++g) {
    groups.group[g] = static_cast<int>(groups.mean.size());
    open += mean[g];
    if (open >= 1) {
      groups.mean.push_back(open);
      open = 0;
    }
  }
  const auto closed = static_cast<int>(groups.mean.size());
  if (closed == 0) {
    groups.mean.push_back(open);
  } else {
    for (int& g : groups.group)
      g = std::min(g, closed - 1);
    groups.mean.back() += open;
  }
  return groups;
}

double SkipStatistic(const SkipHistogram& table, const SkipGroups& groups) {
  std::array<double, kSkipLengths> observed{};  // at most one group per cell
  for (std::size_t g = 0; g < table.size(); ++g)
    observed[static_cast<std::size_t>(groups.group[g])] += table[g];
  double s = 0;
  for (std::size_t k = 0; k < groups.mean.size(); ++k) {
    const double d = observed[k] - groups.mean[k];
    s += d * d / groups.mean[k];
  }
  return s;
}

std::shared_ptr<const SkipNull> SimulatedSkipTables(int window, int drawCount) {
  window = std::min(window, drawCount);
  return SkipCache().Get({window, drawCount, 0}, [&] {
    SkipNull null;
    null.simulations = SkipSimulations(window);
    // Each table is kept as its nonzero cells, (length << 16) | count (a count fits 16 bits: a
    // history has at most 32767 draws), so that its distance from the mean can be had once the
    // mean is known.
    std::array<std::vector<std::uint32_t>, kChunks> cells;
    std::array<std::vector<std::size_t>, kChunks> starts;
    std::array<std::array<std::vector<int>, kSkipLengths>, kChunks> valueCounts;
    InChunks(SeedOf(3, window, drawCount, 0), null.simulations,
             [&](FairGameRandom& random, int begin, int end, int chunk) {
               const auto c = static_cast<std::size_t>(chunk);
               SkipTables tables(window, drawCount, random);
               for (int k = begin; k < end; ++k) {
                 starts[c].push_back(cells[c].size());
                 const SkipHistogram t = tables.Next();
                 for (std::size_t g = 0; g < t.size(); ++g) {
                   std::vector<int>& counts = valueCounts[c][g];
                   const auto v = static_cast<std::size_t>(t[g]);
                   if (counts.size() <= v)
                     counts.resize(v + 1);
                   ++counts[v];
                   if (v != 0)
                     cells[c].push_back(static_cast<std::uint32_t>(g << 16 | v));
                 }
               }
               starts[c].push_back(cells[c].size());
             });
    const auto n = static_cast<double>(null.simulations);
    for (std::size_t g = 0; g < kSkipLengths; ++g) {
      std::vector<int> counts;
      for (const auto& chunk : valueCounts) {
        const std::vector<int>& mine = chunk[g];
        if (counts.size() < mine.size())
          counts.resize(mine.size());
        for (std::size_t v = 0; v < mine.size(); ++v)
          counts[v] += mine[v];
      }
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
    null.groups = GroupSkipCells(null.mean);
    std::array<std::vector<double>, kChunks> statistics;
    OnThreads([&](std::size_t c) {
      for (std::size_t k = 0; k + 1 < starts[c].size(); ++k) {
        SkipHistogram t{};
        for (std::size_t e = starts[c][k]; e < starts[c][k + 1]; ++e)
          t[cells[c][e] >> 16] = static_cast<int>(cells[c][e] & 0xffff);
        statistics[c].push_back(SkipStatistic(t, null.groups));
      }
    });
    null.statistic.reserve(static_cast<std::size_t>(null.simulations));
    for (const std::vector<double>& part : statistics)
      null.statistic.insert(null.statistic.end(), part.begin(), part.end());
    std::sort(null.statistic.begin(), null.statistic.end());
    return null;
  });
}

void ForgetChanceSimulations() {
  forgotten.fetch_add(1, std::memory_order_acq_rel);
  SquareSumCache().Clear();
  AbsenceCache().Clear();
  SkipCache().Clear();
}

std::uint64_t ChanceSimulationsForgotten() {
  return forgotten.load(std::memory_order_acquire);
}

}  // namespace varnel
