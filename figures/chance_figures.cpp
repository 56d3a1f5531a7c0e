/*
 * Sets the rows of a chart beside what a fair draw gives: an expected value, a 95 % band, a
 * p-value and its Holm adjustment, then one statistic and one plain sentence for the whole. Chart
 * chooses a builder by screen name; the builder fills the rows, adjusts them and tests the whole
 * by chi-squared or against simulated fair games. Finished charts are shared through one locked
 * cache, keyed by the selections a screen reads. KeptChanceChart waits for simulations,
 * ChanceChartWithoutWaiting returns what can be had without them, and the CSV functions print the
 * results.
 */
#include "figures/chance_figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <sstream>

#include "figures/chance_simulation.h"
#include "figures/conjunction_figures.h"
#include "figures/count_axis.h"
#include "figures/fair_game.h"
#include "figures/frequency_chart_figures.h"
#include "figures/frequency_figures.h"
#include "figures/skip_histogram.h"

namespace varnel {
namespace {

// The chance that a given number is among the five of one drawing: 5/39, about 0.128.
constexpr double kFairShare = static_cast<double>(kNumbersPerDraw) / kHighestNumber;
// Cutting 2.5 % off either end leaves the 95 % band that the sentence speaks of.
constexpr double kBandLow = 0.025;
constexpr double kBandHigh = 0.975;
// What the sentence calls standing out: a p-value, or a row's after Holm's adjustment, at most
// this.
constexpr double kLevel = 0.05;

// Whether a chart waits for the simulated fair games it needs, and whether one it needed was
// not kept (so that the chart holds only what needs none).
struct Simulations {
  bool wait = true;
  bool missing = false;

  template <typename Kept, typename Simulate>
  auto Get(Kept kept, Simulate simulate) {
    // A null result marks the chart as incomplete, and missing then stays true however many later
    // calls succeed. Callers must test the pointer before using it.
    auto found = wait ? simulate() : kept();
    missing = missing || found == nullptr;
    return found;
  }
};

// The words a chart's sentence uses for its rows.
struct RowWords {
  std::string_view rows;    // "counts"
  std::string_view one;     // "number"
  std::string_view plural;  // "numbers"
};
constexpr RowWords kNumberCounts{"counts", "number", "numbers"};
constexpr RowWords kAbsences{"absences", "number", "numbers"};
constexpr RowWords kSkipCounts{"skip counts", "skip length", "skip lengths"};

std::string Printed(const char* format, double value) {
  // snprintf cuts at 63 characters. The longest fragment passed in, the one about one fair chart
  // in so many, takes 54 with a seven-digit number; a longer one would need more room.
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// "0.41", "0.0031", "3.1e-07".
std::string PText(double p) {
  // Two decimals would show a small p as 0.00, so below 0.01 two significant digits are kept
  // instead.
  return p >= 0.01 ? Printed("%.2f", p) : Printed("%.2g", p);
}

// What the fair game gives a count of Binomial(trials, share): the band, the chance of falling
// outside it, and the two-sided p-values of the counts asked about so far (the rows of a chart
// share few distinct counts).
class CountFigures {
 public:
  // The band depends on trials and share alone, so it is found once here and reused for every row.
  CountFigures(int trials, double share)
      : trials_(trials),
        share_(share),
        low_(BinomialQuantile(trials, share, kBandLow)),
        high_(BinomialQuantile(trials, share, kBandHigh)) {}

  ChanceRow Row(std::string label, int observed) {
    ChanceRow row;
    row.label = std::move(label);
    row.observed = observed;
    row.expected = trials_ * share_;
    row.low = low_;
    row.high = high_;
    // try_emplace adds the 0.0 placeholder only for a count not met before, and fresh then tells
    // that the real p-value has still to be worked out. Numbers with equal counts share one
    // calculation.
    auto [known, fresh] = pValues_.try_emplace(observed, 0.0);
    if (fresh)
      known->second = BinomialTwoSidedP(trials_, share_, observed);
    row.pValue = known->second;
    row.outsideBand = observed < low_ || observed > high_;
    return row;
  }

  double OutsideShare() const {
    // Starts one beyond either limit because a count equal to low_ or high_ is inside the band, as
    // Row has it. The two must agree, or the expected number outside would not match the number
    // counted.
    return BinomialCdf(trials_, share_, low_ - 1) + BinomialAtLeast(trials_, share_, high_ + 1);
  }

 private:
  int trials_;
  double share_;
  int low_;
  int high_;
  std::map<int, double> pValues_;
};

// Holm's adjustment over the family's rows; the others keep their own p-value.
void AdjustFamily(ChanceChart& chart) {
  // Both passes take the rows in the same order, so i hands each adjusted value back to the row it
  // came from.
  std::vector<double> p;
  for (const ChanceRow& row : chart.rows) {
    if (row.inFamily)
      p.push_back(row.pValue);
  }
  const std::vector<double> adjusted = HolmAdjusted(p);
  std::size_t i = 0;
  for (ChanceRow& row : chart.rows) {
    row.pHolm = row.inFamily ? adjusted[i++] : row.pValue;
    // Rows outside the family count here too. The total adds up on the chart itself, so a chart is
    // to be adjusted once.
    chart.outsideBand += row.outsideBand ? 1 : 0;
  }
}

// The whole chart of counts of `numbers` numbers over `trials` drawings of `drawn` each:
// S = (numbers - 1) / (numbers - drawn) * X^2, whose mean is its degrees of freedom.
void CountStatistic(ChanceChart& chart, const std::vector<int>& counts, int trials, int numbers,
                    int drawn, Simulations& simulations) {
  const double expected = static_cast<double>(trials) * drawn / numbers;
  double x2 = 0;
  std::int64_t squares = 0;
  for (int c : counts) {
    x2 += (c - expected) * (c - expected) / expected;
    // The counts add up to trials * drawn whatever the draws were, so X^2 rises and falls with the
    // sum of squares. Comparing these whole numbers with the simulated sums ranks charts as the
    // statistic would, without rounding. Widening before the multiplication keeps the product from
    // overflowing an int.
    squares += std::int64_t{c} * c;
  }
  chart.df = numbers - 1;
  // A drawing holds no number twice, which makes plain X^2 too small: for 5 of 39 its mean is 39 -
  // 5 = 34. Multiplying by 38/34 brings the mean up to the 38 degrees of freedom.
  chart.statistic = x2 * (numbers - 1) / (numbers - drawn);
  // The chi-squared curve is a poor fit for small expected counts. For 5 of 39 the border is 39
  // drawings: 39 * 5 / 39 = 5 still uses it, while 38 drawings give 4.87 and go to the simulation.
  if (expected >= 5) {
    chart.method = ChanceMethod::kChi2;
    chart.pValue = ChiSquaredAtLeast(chart.df, *chart.statistic);
  } else {
    const auto sums = simulations.Get([&] { return KeptSquareSums(trials, numbers, drawn); },
                                      [&] { return SimulatedSquareSums(trials, numbers, drawn); });
    chart.method = ChanceMethod::kSimulated;
    // The statistic and df are already set, but pValue stays empty, so the chart can still show
    // its rows.
    if (sums == nullptr)
      return;
    chart.simulations = static_cast<int>(sums->size());
    // Needs the sums in ascending order. The first one not below the observed sum starts the tail,
    // so ties count as equally far off: for 10, 12, 12, 15 and an observed 12 the p-value is 3/4.
    const auto from = std::lower_bound(sums->begin(), sums->end(), squares);
    chart.pValue = static_cast<double>(sums->end() - from) / static_cast<double>(sums->size());
  }
}

std::string Joined(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The last item is joined by "and", the earlier ones by commas: "7", "7 and 12", "7, 12 and
    // 30". An empty list gives an empty text.
    if (i > 0)
      text += i + 1 == items.size() ? " and " : ", ";
    text += items[i];
  }
  return text;
}

// The chart in one plain sentence: whether it as a whole is farther from the fair game than a
// fair draw usually puts one, how many rows lie outside their bands against how many a fair
// game puts there, and which rows stand out even after Holm's adjustment for testing so many.
std::string Sentence(const ChanceChart& chart, const RowWords& words) {
  const double p = chart.pValue.value_or(1);
  std::size_t family = 0;
  std::vector<std::string> standing;
  for (const ChanceRow& row : chart.rows) {
    // A row outside the family has no Holm adjustment to speak of; Conjunction words its tested
    // number separately.
    if (!row.inFamily)
      continue;
    ++family;
    if (row.pHolm <= kLevel) {
      // A simulated p of 0 says only that no simulated chart reached the row's value.
      standing.push_back(row.label + " (p " +
                         (row.pHolm == 0 && chart.simulations > 0
                              ? "< " + PText(1.0 / chart.simulations)
                              : "= " + PText(row.pHolm)) +
                         ")");
    }
  }
  const std::string band = std::to_string(chart.outsideBand) + " of " +
                           std::to_string(chart.rows.size()) + " " + std::string(words.rows) +
                           " outside the 95 % band, " + Printed("%.2f", chart.expectedOutside) +
                           " expected";
  std::string pText = "p = " + PText(p);
  // A share of 0 means that none of the simulated charts reached this one, so the text gives the
  // finest step the simulation can resolve: with 1000 charts, p < 0.001.
  if (chart.method == ChanceMethod::kSimulated && p == 0) {
    pText = "p < " + PText(1.0 / chart.simulations) + ": none of " +
            std::to_string(chart.simulations) + " simulated fair charts was as far off";
  }
  // Built in any case, but used only on the paths where standing holds at least one row; with none
  // it would not read as a sentence.
  const std::string holm = std::string(standing.size() == 1 ? words.one : words.plural) + " " +
                           Joined(standing) + (standing.size() == 1 ? " stands" : " stand") +
                           " out even after Holm's adjustment for testing " +
                           std::to_string(family) + " " + std::string(words.rows);
  // Four endings follow, from two questions: is the whole chart's p above kLevel, and does any
  // single row stand out after the adjustment? From the third on, p is at most kLevel.
  if (p > kLevel && standing.empty())
    return "Nothing on this chart is outside what a fair draw gives: " + band + "; " + pText + ".";
  if (p > kLevel) {
    return "The chart as a whole is within what a fair draw gives (" + band + "; " + pText +
           "), but " + holm + ".";
  }
  std::string text =
      "This chart is farther from the fair game than a fair draw usually puts one (" + pText +
      "; " + band + ")";
  // Turns p into odds: 0.02 reads as one fair chart in about 50. Below one in a million the number
  // would suggest more precision than the curve has in its tail, so words replace it.
  if (chart.method == ChanceMethod::kChi2 && p >= 1e-6) {
    text += Printed(", though one fair chart in about %.0f is as far off", std::round(1 / p));
  } else if (chart.method == ChanceMethod::kChi2) {
    text += ": fewer than one fair chart in a million is as far off";
  } else if (p > 0) {
    // Multiplying the share by the number of simulations gives back the count of charts: 0.03 of
    // 1000 is 30. A p of 0 adds nothing here, since pText has already said it.
    text += Printed(", though %.0f", p * chart.simulations) + " of " +
            std::to_string(chart.simulations) + " simulated fair charts were as far off";
  }
  if (standing.empty()) {
    return text + "; no single " + std::string(words.one) +
           " stands out after Holm's adjustment for testing " + std::to_string(family) + " " +
           std::string(words.rows) + ".";
  }
  return text + "; " + holm + ".";
}

std::string NumberLabel(int n) {
  return std::to_string(n);
}

ChanceChart CountsChart(std::string_view screen, const NumberDrawCounts& count, int trials,
                        Simulations& simulations) {
  ChanceChart chart;
  chart.screen = screen;
  std::vector<int> counts;
  // One CountFigures serves all the numbers, as they share the same trials and the same chance.
  CountFigures fair(trials, kFairShare);
  for (int n = 1; n <= kHighestNumber; ++n) {
    const int c = count[static_cast<std::size_t>(n)];
    counts.push_back(c);
    chart.rows.push_back(fair.Row(NumberLabel(n), c));
  }
  // Expected values add up even though the counts depend on one another, so the chance for one
  // number times their number is exact.
  chart.expectedOutside = kHighestNumber * fair.OutsideShare();
  // Must come before Sentence, which reads pHolm and outsideBand.
  AdjustFamily(chart);
  CountStatistic(chart, counts, trials, kHighestNumber, kNumbersPerDraw, simulations);
  // Without its simulation the chart has no p-value, and Sentence would take that as 1 and call
  // the chart ordinary; the sentence stays empty instead.
  if (!simulations.missing)
    chart.sentence = Sentence(chart, kNumberCounts);
  return chart;
}

ChanceChart Conjunction(const DrawHistory& history, int timePeriod, int tested,
                        Simulations& simulations) {
  const ConjunctionFigures f = ComputeConjunctionFigures(history, timePeriod, tested);
  const int draws = DrawHistory::kNextRow - FirstCountedRow(timePeriod);
  const int together = f.drawnTimes;  // the drawings that hold the tested number
  // In a drawing that holds the tested number the other four are drawn from the other 38.
  constexpr int kOthers = kHighestNumber - 1;
  constexpr int kWith = kNumbersPerDraw - 1;
  // 4/38, about 0.105, is lower than the plain 5/39, because the tested number already fills one
  // of the five places.
  const double share = static_cast<double>(kWith) / kOthers;
  ChanceChart chart;
  chart.screen = "conjunction-analyzer";
  std::vector<int> counts;
  CountFigures own(draws, kFairShare);
  CountFigures with(together, share);
  for (int n = 1; n <= kHighestNumber; ++n) {
    // The tested number is in every drawing counted for the others, so its own row answers another
    // question: how often it came up in all the draws of the period. It is therefore measured by
    // 5/39, and kept out of the family and of the chart's statistic.
    if (n == tested) {
      chart.rows.push_back(own.Row(NumberLabel(n), together));
      chart.rows.back().inFamily = false;
      continue;
    }
    const int c = f.count[static_cast<std::size_t>(n)];
    counts.push_back(c);
    chart.rows.push_back(with.Row(NumberLabel(n), c));
  }
  // One row with the tested number's chance and 38 rows with the others'.
  chart.expectedOutside = own.OutsideShare() + (kHighestNumber - 1) * with.OutsideShare();
  AdjustFamily(chart);
  // Has to return before CountStatistic, which would divide by an expected count of 0. The method
  // and the p-value stay unset.
  if (together == 0) {
    chart.sentence = "Number " + std::to_string(tested) + " was not drawn in the last " +
                     std::to_string(draws) +
                     " draws: with no drawing that holds it there is nothing to compare.";
    return chart;
  }
  CountStatistic(chart, counts, together, kOthers, kWith, simulations);
  if (simulations.missing)
    return chart;
  chart.sentence = Sentence(chart, kNumberCounts);
  // The loop added one row for each number in order, so number n is at n - 1; this needs tested
  // within 1..39.
  const ChanceRow& ownRow = chart.rows[static_cast<std::size_t>(tested - 1)];
  if (ownRow.pValue <= kLevel) {
    chart.sentence += " Number " + std::to_string(tested) + " itself was drawn " +
                      (together == 1 ? std::string("once") : std::to_string(together) + " times") +
                      ", " + Printed("%.2f", ownRow.expected) +
                      " expected (p = " + PText(ownRow.pValue) + ").";
  }
  return chart;
}

ChanceChart Overdue(const DrawHistory& history, Simulations& simulations) {
  const int drawCount = history.drawCount();
  ChanceChart chart;
  chart.screen = "overdue-chart";
  // The absence of a number is a run of drawings without it, so it follows the geometric
  // distribution, and one band serves all the rows.
  const int low = GeometricQuantile(kFairShare, kBandLow);
  const int high = GeometricQuantile(kFairShare, kBandHigh);
  int longest = 0;
  for (int n = 1; n <= kHighestNumber; ++n) {
    // Walks back from the newest drawing. In a history of 100, a number last found at index 96 has
    // been absent 3, one in the newest drawing 0, and one never drawn ends at -1 and gets 100.
    int last = drawCount - 1;
    while (last >= 0 && !history.Archive(last).Contains(n))
      --last;
    const int absent = drawCount - 1 - last;
    longest = std::max(longest, absent);
    ChanceRow row;
    row.label = NumberLabel(n);
    row.observed = absent;
    // The mean number of drawings missed before a hit: (34/39) / (5/39) = 6.8.
    row.expected = (1 - kFairShare) / kFairShare;
    row.low = low;
    row.high = high;
    // One-sided, unlike the counts: it asks how likely an absence at least this long is, so a
    // small p-value speaks of a long absence and not of a short one. The band below still has two
    // sides.
    row.pValue = GeometricAtLeast(kFairShare, absent);
    row.outsideBand = absent < low || absent > high;
    chart.rows.push_back(row);
  }
  // One minus the chance of at least low is the chance of less than low; together with that of at
  // least high + 1 it covers exactly what outsideBand calls outside.
  chart.expectedOutside = kHighestNumber * ((1 - GeometricAtLeast(kFairShare, low)) +
                                            GeometricAtLeast(kFairShare, high + 1));
  AdjustFamily(chart);
  // The whole chart: its longest absence, against the longest of simulated fair histories.
  const auto longestFair = simulations.Get([&] { return KeptLongestAbsences(drawCount); },
                                           [&] { return SimulatedLongestAbsences(drawCount); });
  chart.statistic = longest;
  chart.method = ChanceMethod::kSimulated;
  // The rows and the statistic are complete by now; only the p-value and the sentence are left
  // out.
  if (longestFair == nullptr)
    return chart;
  chart.simulations = static_cast<int>(longestFair->size());
  const auto from = std::lower_bound(longestFair->begin(), longestFair->end(), longest);
  chart.pValue =
      static_cast<double>(longestFair->end() - from) / static_cast<double>(longestFair->size());
  chart.sentence = Sentence(chart, kAbsences);
  return chart;
}

ChanceChart Skipping(const DrawHistory& history, int timePeriod, int tested,
                     Simulations& simulations) {
  const int window = SkipWindowLength(timePeriod, history.drawCount());
  const int drawCount = history.drawCount();
  ChanceChart chart;
  chart.screen = "skipping-habit";
  chart.method = ChanceMethod::kSimulated;
  // Every figure of this chart is simulated: without the simulation it has none.
  const auto null = simulations.Get([&] { return KeptSkipTables(window, drawCount); },
                                    [&] { return SimulatedSkipTables(window, drawCount); });
  // Returns before any row is added, so the chart then holds just its screen name and method.
  if (null == nullptr)
    return chart;
  const SkipHistogram skips = CountSkips(history.ArchiveView(), tested, window);
  for (std::size_t g = 0; g < kSkipLengths; ++g) {
    ChanceRow row;
    // The last entry is open-ended and takes the label 99+ in place of its index.
    row.label = g + 1 == kSkipLengths ? std::string("99+") : std::to_string(g);
    row.observed = skips[g];
    row.expected = null->mean[g];
    row.low = null->low[g];
    row.high = null->high[g];
    // Two-sided as a count's: the share of simulated tables whose count here is no likelier
    // than the observed one.
    const std::vector<double>& share = null->valueShare[g];
    const auto v = static_cast<std::size_t>(skips[g]);
    // A count beyond the simulated range has share 0, which gives p = 0. The tiny factor lets
    // shares that are equal but for rounding count as equal. With shares 0.1, 0.6, 0.25, 0.05 and
    // an observed count of 0, the p-value is 0.1 + 0.05 = 0.15.
    const double limit = (v < share.size() ? share[v] : 0) * (1 + 1e-7);
    double p = 0;
    double outside = 0;
    for (std::size_t j = 0; j < share.size(); ++j) {
      p += share[j] <= limit ? share[j] : 0;
      // The same strict limits as outsideBand below, so that the expected and the counted rows
      // outside can be compared.
      outside +=
          static_cast<double>(j) < row.low || static_cast<double>(j) > row.high ? share[j] : 0;
    }
    // Adding many shares can end a hair above 1 through rounding.
    row.pValue = std::min(1.0, p);
    row.outsideBand = row.observed < row.low || row.observed > row.high;
    chart.expectedOutside += outside;
    chart.rows.push_back(row);
  }
  AdjustFamily(chart);
  // Uses the groups that come with the simulated tables; with others the value could not be ranked
  // among their statistics.
  const double s = SkipStatistic(skips, null->groups);
  chart.statistic = s;
  chart.simulations = null->simulations;
  // Needs ascending statistics, and counts ties as equally far off.
  const auto from = std::lower_bound(null->statistic.begin(), null->statistic.end(), s);
  chart.pValue = static_cast<double>(null->statistic.end() - from) /
                 static_cast<double>(null->statistic.size());
  chart.sentence = Sentence(chart, kSkipCounts);
  return chart;
}

}  // namespace

std::string_view ChanceMethodName(ChanceMethod method) {
  switch (method) {
    case ChanceMethod::kChi2:
      return "chi2";
    case ChanceMethod::kSimulated:
      return "simulated";
    // Written out in place of a default, so that a compiler can warn when a new method is not
    // handled here.
    case ChanceMethod::kNone:
      break;
  }
  return "";
}

bool HasChanceFigures(const FiguresScreen& screen) {
  // These names have to keep step with the branches of Chart: a screen missing there gets a chart
  // without rows.
  return screen.name == "frequency-analyzer" || screen.name == "conjunction-analyzer" ||
         screen.name == "overdue-chart" || screen.name == "skipping-habit" ||
         screen.name == "frequency-chart";
}

namespace {

// The last drawing the Frequency Chart counts up to.
int LastCounted(const DrawHistory& history, const FiguresRequest& request) {
  // No chosen draw means the newest, and an index past the end is pulled back to it: among 100
  // drawings both give 99. Needs at least one drawing, since clamp requires a lower limit no
  // higher than the upper.
  return std::clamp(request.draw.value_or(history.drawCount() - 1), 0, history.drawCount() - 1);
}

ChanceChart Chart(const FiguresScreen& screen, const DrawHistory& history,
                  const FiguresRequest& request, Simulations& simulations) {
  const std::string_view name = screen.name;
  if (name == "frequency-analyzer") {
    // The counts and the number of trials must come from the same period, or expected values and
    // bands would not fit the counts.
    return CountsChart(name, ComputeFrequencyFigures(history, request.timePeriod).count,
                       DrawHistory::kNextRow - FirstCountedRow(request.timePeriod), simulations);
  }
  if (name == "conjunction-analyzer")
    return Conjunction(history, request.timePeriod, request.testedNumber, simulations);
  if (name == "overdue-chart")
    return Overdue(history, simulations);
  if (name == "skipping-habit")
    return Skipping(history, request.timePeriod, request.testedNumber, simulations);
  if (name != "frequency-chart") {
    ChanceChart none;
    none.screen = name;
    none.sentence =
        "The " + std::string(screen.title) + " has no figures to set beside the fair game.";
    return none;
  }
  const int last = LastCounted(history, request);
  // Archive indices start at 0, so counting up to index last covers last + 1 drawings.
  return CountsChart(name, ComputeFrequencyChartFigures(history, last).count, last + 1,
                     simulations);
}

// What a chart is worked out from: the screen, the selections it reads, the history's revision
// and the simulations kept.
struct ChartKey {
  // Two requests with equal keys are given the same chart, so whatever can change a chart has to
  // be a field here.
  std::string screen;
  int timePeriod = 0;
  int testedNumber = 0;
  int draw = -1;
  std::uint64_t revision = 0;
  std::uint64_t forgotten = 0;
  friend bool operator==(const ChartKey&, const ChartKey&) = default;
};

ChartKey KeyOf(const FiguresScreen& screen, const DrawHistory& history,
               const FiguresRequest& request) {
  // Starts with the selections at their defaults; the lines below fill in just those the screen
  // reads. Moving to another tested number thus still finds the same Overdue Chart. If Chart
  // begins to read a further selection for a screen, it must be added here, or an outdated chart
  // would be found.
  ChartKey key{std::string(screen.name),    0, 0, -1, history.revision(),
               ChanceSimulationsForgotten()};
  const std::string_view name = screen.name;
  if (name == "frequency-analyzer" || name == "conjunction-analyzer" || name == "skipping-habit")
    key.timePeriod = request.timePeriod;
  if (name == "conjunction-analyzer" || name == "skipping-habit")
    key.testedNumber = request.testedNumber;
  if (name == "frequency-chart")
    key.draw = LastCounted(history, request);
  return key;
}

// The charts worked out last, newest first: a window going back and forth between a screen's
// periods and numbers finds them here. A few dozen, each a few kilobytes.
class ChartCache {
 public:
  std::shared_ptr<const ChanceChart> Find(const ChartKey& key) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto it = std::find_if(charts_.begin(), charts_.end(),
                                 [&](const Entry& entry) { return entry.key == key; });
    if (it == charts_.end())
      return nullptr;
    // Moves the found entry to the front and shifts those before it back by one: A, B, C becomes
    // C, A, B. The back thus holds the chart that has gone unused longest.
    std::rotate(charts_.begin(), it, it + 1);
    return charts_.front().chart;
  }

  void Keep(ChartKey key, std::shared_ptr<const ChanceChart> chart) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto it = std::find_if(charts_.begin(), charts_.end(),
                                 [&](const Entry& entry) { return entry.key == key; });
    if (it != charts_.end())
      charts_.erase(it);  // worked out twice at once: the same chart
    // Makes room before inserting, so the list stays within kKept. A caller still holding the
    // dropped chart keeps it alive through its shared pointer.
    if (charts_.size() >= kKept)
      charts_.pop_back();
    charts_.insert(charts_.begin(), Entry{std::move(key), std::move(chart)});
  }

 private:
  static constexpr std::size_t kKept = 48;
  struct Entry {
    ChartKey key;
    std::shared_ptr<const ChanceChart> chart;
  };
  // Guards charts_; Find changes the order as well, so looking up needs the lock as much as adding
  // does.
  std::mutex mutex_;
  std::vector<Entry> charts_;
};

ChartCache& Charts() {
  // Created at the first call, which the language makes thread-safe, and shared by all callers
  // from then on.
  static ChartCache cache;
  return cache;
}

}  // namespace

std::shared_ptr<const ChanceChart> KeptChanceChart(const FiguresScreen& screen,
                                                   const DrawHistory& history,
                                                   const FiguresRequest& request) {
  ChartKey key = KeyOf(screen, history, request);
  if (auto kept = Charts().Find(key))
    return kept;
  // The cache is not locked while the chart is worked out, so a slow simulation does not hold up
  // other lookups. Two threads may then work out the same chart, which Keep settles.
  Simulations simulations;
  auto chart = std::make_shared<const ChanceChart>(Chart(screen, history, request, simulations));
  Charts().Keep(std::move(key), chart);
  return chart;
}

ChanceChartSoFar ChanceChartWithoutWaiting(const FiguresScreen& screen, const DrawHistory& history,
                                           const FiguresRequest& request) {
  ChartKey key = KeyOf(screen, history, request);
  if (auto kept = Charts().Find(key))
    return {std::move(kept), true};
  Simulations simulations{.wait = false};
  auto chart = std::make_shared<const ChanceChart>(Chart(screen, history, request, simulations));
  // An incomplete chart must not enter the cache, or later calls with this key would go on finding
  // it, KeptChanceChart among them. The false tells the caller that the chart is not final.
  if (simulations.missing)
    return {std::move(chart), false};
  Charts().Keep(std::move(key), chart);
  return {std::move(chart), true};
}

ChanceChart ComputeChanceChart(const FiguresScreen& screen, const DrawHistory& history,
                               const FiguresRequest& request) {
  return *KeptChanceChart(screen, history, request);
}

void WarmChanceCharts(const DrawHistory& history, const std::stop_token& stop) {
  // The screens' periods whose charts are simulated, cheapest first, each at its first number:
  // what is simulated for a period does not depend on the number.
  for (const char* name : {"overdue-chart", "frequency-analyzer", "skipping-habit"}) {
    const FiguresScreen* screen = FindFiguresScreen(name);
    if (screen == nullptr)
      continue;
    for (int period = std::max(screen->firstPeriod, 1);
         period <= std::max(screen->lastPeriod, screen->firstPeriod); ++period) {
      // Checked between charts: one already under way is finished first.
      if (stop.stop_requested())
        return;
      // The result is dropped; the call is made for what it leaves in the cache and among the kept
      // simulations.
      KeptChanceChart(*screen, history, FiguresRequest{period, 1, {}});
    }
  }
}

std::string ChanceNumberText(double value) {
  // Spelt out because printf may write infinity as "inf" or "infinity", depending on the platform.
  if (std::isinf(value))
    return value > 0 ? "inf" : "-inf";
  return Printed("%.12g", value);
}

std::string ChanceFiguresCsv(const FiguresScreen& screen, const DrawHistory& history,
                             const FiguresRequest& request) {
  const ChanceChart chart = ComputeChanceChart(screen, history, request);
  const bool overdue = screen.name == "overdue-chart";
  std::istringstream lines(FiguresCsv(screen, history, request));
  std::string line;
  // The first line is the header, which gets the new column names. After it, lines and chart rows
  // are paired by position alone, so FiguresCsv must give one line for each row in the same order.
  std::getline(lines, line);
  std::string csv = line + (overdue ? ",absent" : "") + ",expected,low,high,p_value,p_holm\n";
  for (const ChanceRow& row : chart.rows) {
    std::getline(lines, line);
    csv += line + (overdue ? "," + ChanceNumberText(row.observed) : "") + "," +
           ChanceNumberText(row.expected) + "," + ChanceNumberText(row.low) + "," +
           ChanceNumberText(row.high) + "," + ChanceNumberText(row.pValue) + "," +
           ChanceNumberText(row.pHolm) + "\n";
  }
  return csv;
}

std::string ChanceSummaryCsv(const ChanceChart& chart) {
  // A statistic without degrees of freedom, such as the longest absence, leaves the df field
  // empty; missing values become empty fields, so the columns stay in place.
  const bool hasDf = chart.statistic && chart.df > 0;
  return "screen,statistic,df,p_value,method,outside_band,expected_outside\n" + chart.screen + "," +
         (chart.statistic ? ChanceNumberText(*chart.statistic) : "") + "," +
         (hasDf ? std::to_string(chart.df) : "") + "," +
         (chart.pValue ? ChanceNumberText(*chart.pValue) : "") + "," +
         std::string(ChanceMethodName(chart.method)) + "," + std::to_string(chart.outsideBand) +
         "," + ChanceNumberText(chart.expectedOutside) + "\n";
}

long long FairSetCount() {
  long long sets = 1;
  for (int k = 1; k <= kNumbersPerDraw; ++k)
    sets = sets * (kHighestNumber - kNumbersPerDraw + k) / k;
  return sets;
}

std::string FairSetSentence() {
  std::string count = std::to_string(FairSetCount());
  // Works from the right so that an inserted comma does not shift the places still to come: 575757
  // becomes 575,757. Stopping at 0 avoids a leading comma.
  for (int at = static_cast<int>(count.size()) - 3; at > 0; at -= 3)
    count.insert(static_cast<std::size_t>(at), ",");
  return "Every set of five has the same chance, 1 in " + count +
         ", whatever the charts say: no chart makes one set likelier than another.";
}

}  // namespace varnel
