// Synthesises the built-in draw history (history/supplied_draws.txt).
//
// The real drawings are not at hand, so the history is made up: a fair random game, then a local
// search that nudges it until it carries every figure the screens are known to show for the
// supplied history (counts, companions, ratings, regression rows, skips, trend extremes). The seed
// is fixed and the arithmetic is portable (own range mapping on raw mt19937_64 output, integer
// costs, IEEE double only for +, -, *, / and sqrt), so every build writes the same bytes. The
// figures are computed by the library the screens paint from (the period tables, the regression
// rows, the overdue ratings), so the history carries what the program shows.
//
// Usage: varnel-generate-history OUTPUT_FILE

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "figures/overdue_figures.h"
#include "figures/regression_figures.h"
#include "figures/skip_histogram.h"
#include "figures/trend_graph_figures.h"
#include "history/draw_history.h"
#include "history/period_tables.h"

namespace {

using varnel::PeriodHalf;
using varnel::PeriodLength;
using varnel::PeriodStart;

constexpr int kDrawCount = 527;
constexpr int kRecentCount = 260;
constexpr int kFirstRecent = kDrawCount - kRecentCount;  // archive index of recent row 1
constexpr int kHighest = 39;
constexpr int kPerDraw = 5;
constexpr int kPeriods = 5;

using Numbers = std::array<int, kPerDraw>;
using History = std::vector<Numbers>;

// Archive index of recent row k, 1..260.
constexpr int RecentIndex(int row) {
  return kDrawCount - 261 + row;
}

// The overdue rating blocks cut from the recent periods (rows PeriodStart..260), 0-based.
constexpr int BlockFirst(int p) {
  return RecentIndex(PeriodStart(p + 1));
}
constexpr int BlockLast(int p) {
  return RecentIndex(PeriodStart(p + 2)) - 1;
}

template <typename T>
constexpr T& At(std::vector<T>& v, int i) {
  return v[static_cast<std::size_t>(i)];
}
template <typename T>
constexpr const T& At(const std::vector<T>& v, int i) {
  return v[static_cast<std::size_t>(i)];
}
template <typename T, std::size_t N>
constexpr T& At(std::array<T, N>& a, int i) {
  return a[static_cast<std::size_t>(i)];
}
template <typename T, std::size_t N>
constexpr const T& At(const std::array<T, N>& a, int i) {
  return a[static_cast<std::size_t>(i)];
}

// ---------------------------------------------------------------------------------------------
// Figures the finished history must show.

struct FixedDraw {
  int index;
  Numbers numbers;  // in stored order
};
// Rows known by heart; 7 and 402 are the only draws not stored in ascending order.
constexpr std::array<FixedDraw, 8> kFixedDraws = {{
    {0, {12, 15, 20, 36, 39}},
    {1, {3, 6, 15, 27, 36}},
    {7, {6, 15, 11, 16, 32}},
    {267, {2, 5, 30, 31, 33}},
    {402, {15, 4, 3, 31, 18}},
    {519, {1, 6, 10, 22, 32}},
    {520, {12, 14, 22, 23, 28}},
    {526, {5, 25, 26, 36, 38}},
}};

struct Range {
  int lo;
  int hi;
};
constexpr int Outside(int v, Range r) {
  return v < r.lo ? r.lo - v : (v > r.hi ? v - r.hi : 0);
}

struct PinnedCount {
  int number;
  Range range;
};
// Counts over all draws, the last 260, the last 15, and the companions of 1 in the last 260.
// Every number not listed must stay strictly inside the extremes, so the extremes stay alone.
constexpr Range kAllDefault = {56, 81};
constexpr std::array<PinnedCount, 2> kAllPinned = {{{23, {55, 55}}, {6, {82, 82}}}};
constexpr Range kRecentDefault = {25, 41};
constexpr std::array<PinnedCount, 5> kRecentPinned = {
    {{33, {24, 24}}, {16, {42, 42}}, {1, {35, 35}}, {29, {33, 33}}, {30, {35, 35}}}};
constexpr Range kLast15Default = {1, 4};
constexpr std::array<PinnedCount, 4> kLast15Pinned = {
    {{29, {5, 5}}, {8, {0, 0}}, {20, {0, 0}}, {33, {0, 0}}}};
constexpr Range kWithOneDefault = {2, 8};
constexpr std::array<PinnedCount, 2> kWithOnePinned = {{{17, {1, 1}}, {25, {9, 9}}}};

template <std::size_t N>
Range RangeOf(int number, const std::array<PinnedCount, N>& pinned, Range fallback) {
  for (const PinnedCount& s : pinned) {
    if (s.number == number)
      return s.range;
  }
  return fallback;
}

// Overdue chart: extreme raw ratings (to three decimals), scale and the three tallest bars.
constexpr int kColdest = 33;
constexpr int kHottest = 29;
constexpr long kColdestMillis = 2004;
constexpr long kHottestMillis = -1541;
constexpr long kShiftedMaxMillis = 3545;
constexpr int kRatingScale = 93;
struct Bar {
  int number;
  int height;
};
constexpr std::array<Bar, 4> kBars = {{{33, 328}, {20, 300}, {8, 284}, {29, 0}}};

// Regression rows of number 30, periods 1..5, as the screen writes them, and their lines.
constexpr int kRegressed = 30;
struct RegressionRow {
  std::string factor;
  std::string correlation;
  std::string percent;
  std::string frequency;
  int x0, y0, x1, y1;
  bool operator==(const RegressionRow&) const = default;
};
const std::array<RegressionRow, kPeriods> kRegressionRows = {{
    {"  -0.32", " -0.0702", "{ 0.493%}", "13.46%", 60, 275, 578, 297},
    {"  -0.81", " -0.0930", "{ 0.864%}", "12.31%", 320, 235, 578, 263},
    {"  -0.09", " -0.0057", "{ 0.003%}", " 9.23%", 450, 228, 578, 229},
    {"   5.78", "  0.2007", "{ 4.028%}", " 6.67%", 520, 241, 578, 195},
    {"  -7.14", " -0.0908", "{ 0.824%}", "13.33%", 550, 132, 578, 161},
}};

// Skip histograms: {number, window, skip length, count}. Only the listed cells are pinned for 16
// and 12; the histograms of 29, 33 and 1 in the last 15 are pinned whole.
struct SkipCell {
  int number;
  int window;
  int skip;
  int count;
};
constexpr std::array<SkipCell, 3> kSkipCells = {
    {{16, 260, 0, 8}, {16, 260, 1, 8}, {12, 527, 0, 10}}};
struct SkipTable {
  int number;
  int window;
  std::vector<std::pair<int, int>> cells;  // every non-zero cell
};
const std::array<SkipTable, 3> kSkipTables = {{
    {29, 15, {{0, 1}, {1, 3}, {6, 2}}},
    {33, 15, {{29, 1}}},
    {1, 15, {{7, 1}, {19, 1}}},
}};
constexpr int kSkipTotal16 = 43;

// Trend graph extremes (highest and lowest point) over every number and start draw.
constexpr int kTrendTop = 83;
constexpr int kTrendBottom = 365;

// Cells the skip tables force (present / absent), as archive index ranges.
struct ForcedCells {
  int number;
  std::vector<int> present;
  std::vector<std::pair<int, int>> absent;  // inclusive ranges
};
const std::array<ForcedCells, 3> kForcedCells = {{
    // 29 ends skips 6, 1, 1, 0, 6 in the last 15 and misses the newest draw.
    {29,
     {506, 513, 515, 517, 518, 525},
     {{507, 512}, {514, 514}, {516, 516}, {519, 524}, {526, 526}}},
    // 33 was last drawn 29 draws ago.
    {33, {497}, {{498, 526}}},
    // 1 ends one skip of 19 in the last 15 and has been away for 7 draws; its line starts 0, 0, 1.
    {1, {2, 479, 499, 519}, {{0, 1}, {480, 498}, {500, 518}, {520, 526}}},
}};

// ---------------------------------------------------------------------------------------------
// Portable randomness.

class Rng {
 public:
  explicit Rng(std::uint64_t seed) : engine_(seed) {}

  // Uniform in 0..n-1. Rejection keeps it exact and independent of the library's distributions.
  int Below(int n) {
    const auto range = static_cast<std::uint64_t>(n);
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % range;
    std::uint64_t v = engine_();
    while (v >= limit)
      v = engine_();
    return static_cast<int>(v % range);
  }

  // Uniform in [0, 1) from 53 raw bits.
  double Unit() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }

  template <typename T>
  void Shuffle(std::vector<T>& v) {
    for (int i = static_cast<int>(v.size()) - 1; i > 0; --i)
      std::swap(At(v, i), At(v, Below(i + 1)));
  }

 private:
  std::mt19937_64 engine_;
};

// ---------------------------------------------------------------------------------------------
// Figures as the screens compute them.

double OverdueRating(const std::array<int, kPeriods>& blockCount) {
  return varnel::RawOverdueRating(blockCount);
}

long Millis(double v) {
  return static_cast<long>(std::round(v * 1000.0));
}

// One row of the regression screen for the 0/1 record `hit` of period p (1..5), oldest draw
// first.
RegressionRow Regress(const std::vector<int>& hit, int p) {
  varnel::RegressionHits rows{};
  for (int i = 0; i < static_cast<int>(hit.size()); ++i)
    rows[static_cast<std::size_t>(PeriodStart(p) + i)] = At(hit, i) != 0;
  const varnel::RegressionRow row = varnel::FitRegressionRow(rows, p);
  return {row.factorText, row.correlationText, row.percentText, row.frequencyText,
          row.lineX1,     row.lineY1,          row.lineX2,      row.lineY2};
}

// ---------------------------------------------------------------------------------------------
// Solving the pinned columns.

// Block counts (oldest block first) of `number` that give the raw rating `millis` and the total
// `total` over the last 260, within per-block bounds. Exactly one solution is expected.
std::vector<std::array<int, kPeriods>> SolveBlockCounts(long millis, int total,
                                                        const std::array<Range, kPeriods>& bound) {
  std::vector<std::array<int, kPeriods>> found;
  std::array<int, kPeriods> c{};
  for (c[0] = bound[0].lo; c[0] <= bound[0].hi; ++c[0]) {
    for (c[1] = bound[1].lo; c[1] <= bound[1].hi; ++c[1]) {
      for (c[2] = bound[2].lo; c[2] <= bound[2].hi; ++c[2]) {
        for (c[3] = bound[3].lo; c[3] <= bound[3].hi; ++c[3]) {
          c[4] = total - c[0] - c[1] - c[2] - c[3];
          if (c[4] < bound[4].lo || c[4] > bound[4].hi)
            continue;
          if (Millis(OverdueRating(c)) == millis)
            found.push_back(c);
        }
      }
    }
  }
  return found;
}

// A 0/1 record of length n with h hits at positions summing to x (hits packed to the right).
std::vector<int> RecordWithSum(int n, int h, long x) {
  std::vector<int> pos(static_cast<std::size_t>(h));
  long extra = x - static_cast<long>(h) * (h + 1) / 2;
  for (int j = 0; j < h; ++j)
    At(pos, j) = j + 1;
  for (int j = h - 1; j >= 0; --j) {
    const long room = (n - (h - 1 - j)) - At(pos, j);
    const long add = std::min(room, extra);
    At(pos, j) += static_cast<int>(add);
    extra -= add;
  }
  std::vector<int> hit(static_cast<std::size_t>(n), 0);
  for (int q : pos)
    At(hit, q - 1) = 1;
  return hit;
}

struct PeriodHits {
  int hits;
  long positionSum;  // positions 1..n within the period
};

// Per period, the hit count and position sum that reproduce the regression row. The frequency
// text pins the count, the factor pins the sum; the other texts and the line must then agree.
std::vector<PeriodHits> SolveRegression(int p) {
  const int n = PeriodLength(p);
  const RegressionRow& want = At(kRegressionRows, p - 1);
  std::vector<PeriodHits> found;
  for (int h = 1; h < n; ++h) {
    const long lo = static_cast<long>(h) * (h + 1) / 2;
    const long hi = static_cast<long>(h) * (2 * n - h + 1) / 2;
    // Every record with h hits has the same frequency text.
    if (Regress(RecordWithSum(n, h, lo), p).frequency != want.frequency)
      continue;
    for (long x = lo; x <= hi; ++x) {
      if (Regress(RecordWithSum(n, h, x), p) == want)
        found.push_back({h, x});
    }
  }
  return found;
}

// ---------------------------------------------------------------------------------------------
// The board: draws, per-number columns, and cells the search may not change.

enum class Lock : std::uint8_t { kFree, kIn, kOut };

struct Board {
  std::array<Numbers, kDrawCount> draws{};
  std::array<std::array<std::uint8_t, kDrawCount>, kHighest + 1> has{};
  std::array<std::array<Lock, kHighest + 1>, kDrawCount> lock{};
  std::array<bool, kDrawCount> fixed{};

  void LockCell(int index, int number, Lock value) {
    Lock& cell = At(At(lock, index), number);
    if (cell != Lock::kFree && cell != value) {
      std::fprintf(stderr, "conflicting demands on number %d in draw %d\n", number, index);
      std::exit(1);
    }
    cell = value;
  }
  bool Has(int index, int number) const { return At(At(has, number), index) != 0; }
};

// Picks `count` rows from `candidates` whose archive indexes sum to `sum` (any sum when sum < 0).
std::vector<int> PickRows(Rng& rng, const std::vector<int>& candidates, int count, long sum) {
  std::vector<char> allowed(kDrawCount, 0);
  for (int c : candidates)
    At(allowed, c) = 1;
  if (count > static_cast<int>(candidates.size()) || count < 0) {
    std::fprintf(stderr, "cannot pick %d of %zu rows\n", count, candidates.size());
    std::exit(1);
  }
  for (int round = 0; round < 1000; ++round) {
    std::vector<int> pool = candidates;
    rng.Shuffle(pool);
    std::vector<int> chosen(pool.begin(), pool.begin() + count);
    if (sum < 0)
      return chosen;
    std::vector<char> taken(kDrawCount, 0);
    long total = 0;
    for (int c : chosen) {
      At(taken, c) = 1;
      total += c;
    }
    // Walk single picks towards the wanted sum, never past it.
    for (int attempt = 0; count > 0 && attempt < 100000 && total != sum; ++attempt) {
      int& pick = At(chosen, rng.Below(count));
      const int step = total < sum ? 1 : -1;
      const long need = std::labs(sum - total);
      for (int to = pick + step; std::labs(to - pick) <= need && to >= 0 && to < kDrawCount;
           to += step) {
        if (!At(allowed, to))
          continue;
        if (At(taken, to))
          break;
        At(taken, pick) = 0;
        At(taken, to) = 1;
        total += to - pick;
        pick = to;
        break;
      }
    }
    if (total == sum) {
      std::sort(chosen.begin(), chosen.end());
      return chosen;
    }
  }
  std::fprintf(stderr, "no %d rows sum to %ld\n", count, sum);
  std::exit(1);
}

// Trend extremes of one column in fifths of a pixel: a drawn number moves the line by -34,
// any other draw by +5. Returns {largest rise, largest fall} over every start and end.
std::pair<int, int> TrendExtremes(const std::uint8_t* has, int first, int last) {
  int level = 0;
  int low = 0;
  int high = 0;
  int rise = std::numeric_limits<int>::min();
  int fall = std::numeric_limits<int>::max();
  for (int i = first; i <= last; ++i) {
    level += has[i] ? -34 : 5;
    rise = std::max(rise, level - low);
    fall = std::min(fall, level - high);
    low = std::min(low, level);
    high = std::max(high, level);
  }
  return {rise, fall};
}

// Lays down the columns of 1, 29, 30 and 33 over the last 260 draws: their counts per block, the
// positions of 30 and the cells the skip tables force are all pinned, so they are fixed up front.
void PinColumns(Board& board, Rng& rng) {
  for (const ForcedCells& f : kForcedCells) {
    for (int i : f.present)
      board.LockCell(i, f.number, Lock::kIn);
    for (auto [from, to] : f.absent) {
      for (int i = from; i <= to; ++i)
        board.LockCell(i, f.number, Lock::kOut);
    }
  }
  // Candidates of a block: rows whose cell is still free.
  auto freeRows = [&](int number, int first, int last) {
    std::vector<int> rows;
    for (int i = first; i <= last; ++i) {
      if (At(At(board.lock, i), number) == Lock::kFree)
        rows.push_back(i);
    }
    return rows;
  };
  auto lockedIn = [&](int number, int first, int last) {
    int n = 0;
    long sum = 0;
    for (int i = first; i <= last; ++i) {
      if (At(At(board.lock, i), number) == Lock::kIn) {
        ++n;
        sum += i;
      }
    }
    return std::pair<int, long>{n, sum};
  };
  auto blockBounds = [&](int number) {
    std::array<Range, kPeriods> bound{};
    for (int p = 0; p < kPeriods; ++p) {
      const int in = lockedIn(number, BlockFirst(p), BlockLast(p)).first;
      At(bound, p) = {in,
                      in + static_cast<int>(freeRows(number, BlockFirst(p), BlockLast(p)).size())};
    }
    return bound;
  };
  auto fillBlocks = [&](int number, const std::array<int, kPeriods>& count,
                        const std::array<long, kPeriods>& rowSum) {
    for (int p = 0; p < kPeriods; ++p) {
      const auto [in, inSum] = lockedIn(number, BlockFirst(p), BlockLast(p));
      const std::vector<int> rows = freeRows(number, BlockFirst(p), BlockLast(p));
      const int more = At(count, p) - in;
      const long sum = At(rowSum, p) < 0 ? -1 : At(rowSum, p) - inSum;
      for (int i : PickRows(rng, rows, more, sum))
        board.LockCell(i, number, Lock::kIn);
      for (int i : rows) {
        if (At(At(board.lock, i), number) == Lock::kFree)
          board.LockCell(i, number, Lock::kOut);
      }
    }
  };
  const std::array<long, kPeriods> anySum = {-1, -1, -1, -1, -1};

  // 29 and 33: the raw rating extremes leave one block split each.
  const std::array<std::pair<int, long>, 2> extremes = {
      {{kHottest, kHottestMillis}, {kColdest, kColdestMillis}}};
  for (auto [number, millis] : extremes) {
    const auto solutions = SolveBlockCounts(
        millis, RangeOf(number, kRecentPinned, kRecentDefault).lo, blockBounds(number));
    if (solutions.size() != 1) {
      std::fprintf(stderr, "number %d: %zu block splits fit its rating\n", number,
                   solutions.size());
      std::exit(1);
    }
    fillBlocks(number, solutions.front(), anySum);
  }

  // 30: counts and position sums per period, turned into counts and row sums per block.
  std::array<PeriodHits, kPeriods> period{};
  for (int p = 1; p <= kPeriods; ++p) {
    const auto solutions = SolveRegression(p);
    if (solutions.size() != 1) {
      std::fprintf(stderr, "period %d: %zu hit patterns fit the regression row\n", p,
                   solutions.size());
      std::exit(1);
    }
    At(period, p - 1) = solutions.front();
  }
  std::array<int, kPeriods> count30{};
  std::array<long, kPeriods> sum30{};
  for (int p = 0; p < kPeriods; ++p) {
    // Archive index sum of the hits of period p.
    auto indexSum = [&](int q) {
      return At(period, q).positionSum +
             static_cast<long>(At(period, q).hits) * (RecentIndex(PeriodStart(q + 1)) - 1);
    };
    const bool newest = p == kPeriods - 1;
    At(count30, p) = At(period, p).hits - (newest ? 0 : At(period, p + 1).hits);
    At(sum30, p) = indexSum(p) - (newest ? 0 : indexSum(p + 1));
  }
  fillBlocks(kRegressed, count30, sum30);

  // 1: beyond the forced cells only its total over the last 260 is given. Its rows there are
  // chosen now, so that the companions of 1 depend on the other numbers' columns alone.
  int left = RangeOf(1, kRecentPinned, kRecentDefault).lo;
  std::vector<int> rows1;
  for (int p = 0; p < kPeriods; ++p) {
    const auto rows = freeRows(1, BlockFirst(p), BlockLast(p));
    rows1.insert(rows1.end(), rows.begin(), rows.end());
    left -= lockedIn(1, BlockFirst(p), BlockLast(p)).first;
  }
  for (int i : PickRows(rng, rows1, left, -1))
    board.LockCell(i, 1, Lock::kIn);
  for (int i = kFirstRecent; i < kDrawCount; ++i) {
    if (At(At(board.lock, i), 1) == Lock::kFree)
      board.LockCell(i, 1, Lock::kOut);
  }
}

// ---------------------------------------------------------------------------------------------
// The search.

struct ColumnStats {
  int all = 0;
  int recent = 0;
  int last15 = 0;
  int withOne = 0;
  std::array<int, kPeriods> block{};
  int rise = 0;
  int fall = 0;
  std::array<int, 2> skip{};  // counts at skip 0 and 1 for the number's pinned window
};

class Search {
 public:
  Search(Board& board, Rng& rng) : board_(board), rng_(rng) {
    hottestWeight_ = BlockWeight(Stats(kHottest).block);
    for (int n = 1; n <= kHighest; ++n) {
      At(stats_, n) = Stats(n);
      At(cost_, n) = ColumnCost(n, At(stats_, n));
      total_ += At(cost_, n);
    }
    for (int i = 0; i < kDrawCount; ++i) {
      if (!At(board_.fixed, i))
        freeDraws_.push_back(i);
    }
  }

  long Cost() const { return total_ + GlobalCost(0, {}, 0, {}); }

  // Runs until every pinned figure holds; returns the number of steps, or -1.
  long Run(long maxSteps) {
    long cost = Cost();
    double accept = 0.05;  // chance to take a step that costs 1 more
    std::array<double, 64> acceptFor{};
    for (long step = 0; step < maxSteps; ++step) {
      if (cost == 0)
        return step;
      if (step % 20000 == 0) {
        accept = std::max(accept * 0.9, 0.002);
        double a = 1.0;
        for (double& v : acceptFor) {
          v = a;
          a *= accept;
        }
      }
      Move m;
      if (!Propose(m))
        continue;
      Apply(m);
      const int x = m.take;
      const int y = m.give;
      const ColumnStats sx = Stats(x);
      const ColumnStats sy = Stats(y);
      const long cx = ColumnCost(x, sx);
      const long cy = ColumnCost(y, sy);
      const long next = total_ - At(cost_, x) - At(cost_, y) + cx + cy + GlobalCost(x, sx, y, sy);
      const long delta = next - cost;
      if (delta <= 0 ||
          (delta < static_cast<long>(acceptFor.size()) && rng_.Unit() < At(acceptFor, delta))) {
        total_ += cx + cy - At(cost_, x) - At(cost_, y);
        At(stats_, x) = sx;
        At(stats_, y) = sy;
        At(cost_, x) = cx;
        At(cost_, y) = cy;
        cost = next;
      } else {
        Undo(m);
      }
    }
    return cost == 0 ? maxSteps : -1;
  }

 private:
  // Draw `first` trades number `take` for `give`; with a second draw, that draw does the reverse.
  struct Move {
    int first = 0;
    int second = -1;
    int take = 0;
    int give = 0;
  };

  bool Free(int index, int number) const {
    return At(At(board_.lock, index), number) == Lock::kFree;
  }

  bool Propose(Move& m) {
    m.first = At(freeDraws_, rng_.Below(static_cast<int>(freeDraws_.size())));
    const Numbers& d = At(board_.draws, m.first);
    m.take = At(d, rng_.Below(kPerDraw));
    if (!Free(m.first, m.take))
      return false;
    if (rng_.Below(2) == 0) {
      m.second = -1;
      m.give = 1 + rng_.Below(kHighest);
      return !board_.Has(m.first, m.give) && Free(m.first, m.give);
    }
    m.second = At(freeDraws_, rng_.Below(static_cast<int>(freeDraws_.size())));
    m.give = At(At(board_.draws, m.second), rng_.Below(kPerDraw));
    return m.second != m.first && !board_.Has(m.first, m.give) && !board_.Has(m.second, m.take) &&
           Free(m.first, m.give) && Free(m.second, m.take) && Free(m.second, m.give);
  }

  void Put(int index, int from, int to) {
    for (int& v : At(board_.draws, index)) {
      if (v == from)
        v = to;
    }
    At(At(board_.has, from), index) = 0;
    At(At(board_.has, to), index) = 1;
  }
  void Apply(const Move& m) {
    Put(m.first, m.take, m.give);
    if (m.second >= 0)
      Put(m.second, m.give, m.take);
  }
  void Undo(const Move& m) {
    Put(m.first, m.give, m.take);
    if (m.second >= 0)
      Put(m.second, m.take, m.give);
  }

  ColumnStats Stats(int n) const {
    ColumnStats s;
    const auto& has = At(board_.has, n);
    const auto& one = At(board_.has, 1);
    for (int i = 0; i < kDrawCount; ++i)
      s.all += At(has, i);
    for (int p = 0; p < kPeriods; ++p) {
      for (int i = BlockFirst(p); i <= BlockLast(p); ++i) {
        At(s.block, p) += At(has, i);
        s.withOne += At(has, i) & At(one, i);
      }
      s.recent += At(s.block, p);
    }
    s.last15 = At(s.block, kPeriods - 1);
    std::tie(s.rise, s.fall) = TrendExtremes(has.data(), 0, kDrawCount - 1);
    for (const SkipCell& cell : kSkipCells) {
      if (cell.number != n)
        continue;
      int prev = 0;
      std::array<int, 2> skip{};
      for (int i = 0; i < kDrawCount; ++i) {
        if (!At(has, i))
          continue;
        const int gap = i - prev;
        prev = i + 1;
        if (i >= kDrawCount - cell.window && gap < 2)
          ++At(skip, gap);
      }
      if (prev < kDrawCount && kDrawCount - prev < 2)
        ++At(skip, kDrawCount - prev);
      s.skip = skip;
    }
    return s;
  }

  // The rating is a constant minus sum(p * count_p / divisor_p); over the common denominator
  // 43680 of the divisors that sum is a whole number, so the search compares ratings exactly.
  static constexpr long kRatingDenominator = 43680;
  static long BlockWeight(const std::array<int, kPeriods>& block) {
    long w = 0;
    for (int p = 1; p <= kPeriods; ++p) {
      w += p * (kRatingDenominator / PeriodHalf(p)) * At(block, p - 1);
    }
    return w;
  }

  // Bar height in quarters of a pixel before truncation (the value the overdue chart truncates),
  // times kQuarter.
  static constexpr long kQuarter = 4 * kRatingDenominator;
  long BarQuarters(const ColumnStats& s) const {
    return (hottestWeight_ - BlockWeight(s.block)) * kRatingScale;
  }

  long ColumnCost(int n, const ColumnStats& s) const {
    constexpr long kCountWeight = 40;
    long cost = 0;
    cost += kCountWeight * Outside(s.all, RangeOf(n, kAllPinned, kAllDefault));
    cost += kCountWeight * Outside(s.recent, RangeOf(n, kRecentPinned, kRecentDefault));
    cost += kCountWeight * Outside(s.last15, RangeOf(n, kLast15Pinned, kLast15Default));
    if (n != 1)
      cost += kCountWeight * Outside(s.withOne, RangeOf(n, kWithOnePinned, kWithOneDefault));
    for (const SkipCell& cell : kSkipCells) {
      if (cell.number == n)
        cost += kCountWeight * std::abs(At(s.skip, cell.skip) - cell.count);
    }
    if (n != kHottest && n != kColdest) {
      // Wanted bar as a window of the untruncated value, a tenth of a quarter pixel inside, so
      // the rounding of the chart's own double arithmetic cannot move a bar.
      long whole = 0;
      long top = 70;  // every other bar stays below the third tallest
      for (const Bar& bar : kBars) {
        if (bar.number == n)
          whole = top = bar.height / 4;
      }
      const long lo = whole * kQuarter + kQuarter / 10;
      const long hi = top * kQuarter + kQuarter * 9 / 10;
      const long v = BarQuarters(s);
      const long miss = v < lo ? lo - v : (v > hi ? v - hi : 0);
      cost += (miss * 20 + kQuarter - 1) / kQuarter;
    }
    cost += std::max(0, s.rise - kRiseLimit) + std::max(0, kFallLimit - s.fall);
    return cost;
  }

  // The overall trend extremes must sit just inside the bounds, off whole pixels.
  long GlobalCost(int x, const ColumnStats& sx, int y, const ColumnStats& sy) const {
    int rise = std::numeric_limits<int>::min();
    int fall = std::numeric_limits<int>::max();
    for (int n = 1; n <= kHighest; ++n) {
      const ColumnStats& s = n == x ? sx : (n == y ? sy : At(stats_, n));
      rise = std::max(rise, s.rise);
      fall = std::min(fall, s.fall);
    }
    return Outside(rise, {kRiseLimit - 3, kRiseLimit}) +
           Outside(fall, {kFallLimit, kFallLimit + 3});
  }

  // In fifths of a pixel from the start height 220: rises up to 145.8 (the point 365) and falls
  // down to 136.8 (the point 83); 146 and 137 would land on the next whole pixel.
  static constexpr int kRiseLimit = (kTrendBottom - 220) * 5 + 4;
  static constexpr int kFallLimit = (kTrendTop - 220) * 5 + 1;

  Board& board_;
  Rng& rng_;
  long hottestWeight_ = 0;
  std::array<ColumnStats, kHighest + 1> stats_{};
  std::array<long, kHighest + 1> cost_{};
  long total_ = 0;
  std::vector<int> freeDraws_;
};

// ---------------------------------------------------------------------------------------------
// Final check of every figure on the history exactly as it will be written.

class Checker {
 public:
  explicit Checker(const History& draws) : draws_(draws), history_(AsHistory(draws)) {}

  bool ok() const { return ok_; }

  void Expect(bool condition, const std::string& what) {
    if (!condition) {
      std::fprintf(stderr, "figure not met: %s\n", what.c_str());
      ok_ = false;
    }
  }

  // The draws as the program holds them, so that the figures library computes the figures.
  static varnel::DrawHistory AsHistory(const History& draws) {
    std::vector<varnel::Draw> archive;
    for (const Numbers& d : draws) {
      varnel::Draw draw;
      for (int j = 0; j < kPerDraw; ++j)
        draw.slots[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(At(d, j));
      archive.push_back(draw);
    }
    std::string error;
    std::optional<varnel::DrawHistory> history =
        varnel::DrawHistory::FromArchive(std::move(archive), &error);
    if (!history) {
      std::fprintf(stderr, "the program refuses the history: %s\n", error.c_str());
      std::exit(1);
    }
    return *std::move(history);
  }

  bool Holds(int index, int number) const {
    const Numbers& d = At(draws_, index);
    return std::find(d.begin(), d.end(), number) != d.end();
  }

  std::array<int, kHighest + 1> Counts(int first, int last) const {
    std::array<int, kHighest + 1> count{};
    for (int i = first; i <= last; ++i) {
      for (int v : At(draws_, i))
        ++At(count, v);
    }
    return count;
  }

  struct Extreme {
    int value;
    std::vector<int> numbers;
    bool operator==(const Extreme&) const = default;
  };

  // The smallest (or largest) count among the numbers 1..39 except `skip`, and who has it.
  static Extreme FindExtreme(const std::array<int, kHighest + 1>& count, bool lowest,
                             int skip = 0) {
    Extreme e{lowest ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min(), {}};
    for (int n = 1; n <= kHighest; ++n) {
      if (n == skip)
        continue;
      if (lowest ? At(count, n) < e.value : At(count, n) > e.value)
        e = {At(count, n), {}};
      if (At(count, n) == e.value)
        e.numbers.push_back(n);
    }
    return e;
  }

  void CheckAll() {
    CheckForm();
    CheckCounts();
    CheckOverdue();
    CheckRegression();
    CheckSkips();
    CheckTrend();
  }

 private:
  void CheckForm() {
    Expect(static_cast<int>(draws_.size()) == kDrawCount, "527 draws");
    for (int i = 0; i < kDrawCount; ++i) {
      const Numbers& d = At(draws_, i);
      bool valid = true;
      for (int a = 0; a < kPerDraw; ++a) {
        valid = valid && At(d, a) >= 1 && At(d, a) <= kHighest;
        for (int b = a + 1; b < kPerDraw; ++b)
          valid = valid && At(d, a) != At(d, b);
      }
      Expect(valid, "draw " + std::to_string(i) + " holds five different numbers 1..39");
      for (const FixedDraw& f : kFixedDraws) {
        if (f.index == i)
          Expect(d == f.numbers, "draw " + std::to_string(i) + " as known");
      }
      const bool ascending = std::is_sorted(d.begin(), d.end());
      Expect(ascending != (i == 7 || i == 402), "order of draw " + std::to_string(i));
    }
  }

  void CheckCounts() {
    struct Window {
      int first;
      Extreme lowest;
      Extreme highest;
    };
    const std::array<Window, 3> windows = {{
        {kFirstRecent, {24, {33}}, {42, {16}}},
        {RecentIndex(246), {0, {8, 20, 33}}, {5, {29}}},
        {0, {55, {23}}, {82, {6}}},
    }};
    for (const Window& w : windows) {
      const auto count = Counts(w.first, kDrawCount - 1);
      Expect(FindExtreme(count, true) == w.lowest,
             "lowest count from draw " + std::to_string(w.first));
      Expect(FindExtreme(count, false) == w.highest,
             "highest count from draw " + std::to_string(w.first));
    }
    const auto recent = Counts(kFirstRecent, kDrawCount - 1);
    for (const PinnedCount& s : kRecentPinned) {
      Expect(At(recent, s.number) == s.range.lo, "count of " + std::to_string(s.number));
    }
    // Companions of 1 in the last 260 and in the last 15.
    for (int first : {kFirstRecent, RecentIndex(246)}) {
      std::array<int, kHighest + 1> with{};
      for (int i = first; i < kDrawCount; ++i) {
        if (!Holds(i, 1))
          continue;
        for (int v : At(draws_, i))
          ++At(with, v);
      }
      if (first == kFirstRecent) {
        Expect(At(with, 1) == 35, "1 drawn 35 times in the last 260");
        Expect(FindExtreme(with, true, 1) == Extreme{1, {17}} &&
                   FindExtreme(with, false, 1) == Extreme{9, {25}},
               "companions of 1");
      } else {
        Expect(At(with, 1) == 1 && Holds(519, 1), "1 drawn once in the last 15, at draw 519");
      }
    }
    Expect(!Holds(0, 1) && !Holds(1, 1) && Holds(2, 1), "1 starts absent, absent, drawn");
  }

  void CheckOverdue() {
    const varnel::OverdueRatings raw = varnel::RawOverdueRatings(history_);
    const auto [minAt, maxAt] = std::minmax_element(raw.begin() + 1, raw.end());
    Expect(minAt - raw.begin() == kHottest && Millis(*minAt) == kHottestMillis,
           "lowest raw rating");
    Expect(maxAt - raw.begin() == kColdest && Millis(*maxAt) == kColdestMillis,
           "highest raw rating");
    const varnel::OverdueFigures f = varnel::NormalizeOverdueRatings(raw);
    Expect(Millis(f.ratingMax) == kShiftedMaxMillis, "shifted highest rating");
    Expect(f.ratingScale == kRatingScale, "rating scale");
    for (int n = 1; n <= kHighest; ++n) {
      const int h = At(f.barHeight, n);
      int want = -1;
      for (const Bar& bar : kBars) {
        if (bar.number == n)
          want = bar.height;
      }
      Expect(want >= 0 ? h == want : h < 284, "bar of " + std::to_string(n));
    }
  }

  void CheckRegression() {
    const varnel::RegressionFigures f = varnel::ComputeRegressionFigures(history_, kRegressed);
    for (int p = 1; p <= kPeriods; ++p) {
      const varnel::RegressionRow& row = At(f.rows, p - 1);
      const RegressionRow shown = {row.factorText,    row.correlationText, row.percentText,
                                   row.frequencyText, row.lineX1,          row.lineY1,
                                   row.lineX2,        row.lineY2};
      Expect(shown == At(kRegressionRows, p - 1), "regression row " + std::to_string(p));
    }
  }

  void CheckSkips() {
    auto skips = [this](int number, int window) {
      return varnel::CountSkips(history_.ArchiveView(), number, window);
    };
    for (const SkipTable& t : kSkipTables) {
      varnel::SkipHistogram want{};
      for (auto [skip, count] : t.cells)
        At(want, skip) = count;
      Expect(skips(t.number, t.window) == want, "skips of " + std::to_string(t.number));
    }
    for (const SkipCell& c : kSkipCells) {
      Expect(At(skips(c.number, c.window), c.skip) == c.count,
             "skip cell of " + std::to_string(c.number));
    }
    const varnel::SkipHistogram hist16 = skips(16, 260);
    Expect(std::accumulate(hist16.begin(), hist16.end(), 0) == kSkipTotal16, "skips of 16 in all");
  }

  void CheckTrend() {
    int top = std::numeric_limits<int>::max();
    int bottom = std::numeric_limits<int>::min();
    for (int t = 1; t <= kHighest; ++t) {
      for (int s = 0; s < kDrawCount; ++s) {
        const varnel::TrendGraphFigures f =
            varnel::ComputeTrendGraphFigures(history_, s, kDrawCount, t);
        // The first point is the start level, not a draw.
        for (auto point = f.points.begin() + 1; point != f.points.end(); ++point) {
          top = std::min(top, point->y);
          bottom = std::max(bottom, point->y);
        }
      }
    }
    Expect(top == kTrendTop && bottom == kTrendBottom, "trend extremes");
  }

  const History& draws_;
  const varnel::DrawHistory history_;
  bool ok_ = true;
};

History Finish(const Board& board) {
  History draws(kDrawCount);
  for (int i = 0; i < kDrawCount; ++i) {
    Numbers d = At(board.draws, i);
    std::sort(d.begin(), d.end());
    for (const FixedDraw& f : kFixedDraws) {
      if (f.index == i)
        d = f.numbers;
    }
    At(draws, i) = d;
  }
  return draws;
}

}  // namespace

int main(int argc, char** argv) {
  // A flag is never taken for the output path: "--help" once wrote a history under that name.
  if (argc != 2 || argv[1][0] == '-') {
    const bool help =
        argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
    std::fprintf(help ? stdout : stderr, "usage: %s OUTPUT_FILE\n", argv[0]);
    return help ? 0 : 2;
  }
  Rng rng(0x5eed'1992'0117ULL);
  Board board;
  for (const FixedDraw& f : kFixedDraws) {
    At(board.fixed, f.index) = true;
    for (int n = 1; n <= kHighest; ++n) {
      const bool in = std::find(f.numbers.begin(), f.numbers.end(), n) != f.numbers.end();
      board.LockCell(f.index, n, in ? Lock::kIn : Lock::kOut);
    }
  }
  PinColumns(board, rng);

  // A fair random start around the pinned cells.
  for (int i = 0; i < kDrawCount; ++i) {
    std::vector<int> numbers;
    std::vector<int> open;
    for (int n = 1; n <= kHighest; ++n) {
      const Lock l = At(At(board.lock, i), n);
      if (l == Lock::kIn)
        numbers.push_back(n);
      if (l == Lock::kFree)
        open.push_back(n);
    }
    rng.Shuffle(open);
    for (std::size_t j = 0; numbers.size() < kPerDraw; ++j)
      numbers.push_back(open.at(j));
    for (int j = 0; j < kPerDraw; ++j) {
      At(At(board.draws, i), j) = At(numbers, j);
      At(At(board.has, At(numbers, j)), i) = 1;
    }
  }

  Search search(board, rng);
  const long startCost = search.Cost();
  const long steps = search.Run(5'000'000);
  if (steps < 0) {
    std::fprintf(stderr, "search gave up with cost %ld\n", search.Cost());
    return 1;
  }

  const History draws = Finish(board);
  Checker checker(draws);
  checker.CheckAll();
  if (!checker.ok())
    return 1;

  std::string text;
  for (const Numbers& d : draws) {
    for (int j = 0; j < kPerDraw; ++j)
      text += (j ? " " : "") + std::to_string(At(d, j));
    text += '\n';
  }
  std::ofstream out(argv[1], std::ios::binary);
  out << text;
  out.close();
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  std::fprintf(stderr, "history: %d draws, start cost %ld, %ld search steps\n", kDrawCount,
               startCost, steps);
  return 0;
}
