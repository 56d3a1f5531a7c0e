#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "figures/skip_histogram.h"

namespace varnel {

// Simulated fair games for the charts whose statistic has no usable closed form. What a fair
// game gives a chart depends only on the chart's size, not on what was drawn, so each size is
// simulated once, from a seed of its own (the same figures whatever was asked before), and kept
// for the rest of the run. Safe to call from any thread.

// How many fair charts a simulated p-value counts.
inline constexpr int kChanceSimulations = 100000;

// The sums of the squared counts of `numbers` numbers over `draws` drawings, each drawing
// `drawn` different ones uniformly, over kChanceSimulations fair games, ascending. With the
// total fixed at draws * drawn, Pearson's X^2 rises with this sum alone, so comparing sums
// compares charts exactly, without rounding.
std::shared_ptr<const std::vector<std::int64_t>> SimulatedSquareSums(int draws, int numbers,
                                                                     int drawn);

// The longest absence of any of the 39 numbers (drawings since its last draw, or `drawCount`
// for a number never drawn) over kChanceSimulations fair histories of `drawCount` drawings,
// ascending.
std::shared_ptr<const std::vector<int>> SimulatedLongestAbsences(int drawCount);

// The cells of a skip table pooled for its statistic: from skips of 0 up, each group takes
// cells until its mean under the fair game is at least 1, and the cells left over at the end
// join the last group. Short skips stand alone; the long, rare ones are pooled, so that no
// group's few counts decide the distance alone.
struct SkipGroups {
  std::array<int, kSkipLengths> group{};  // each cell's group
  std::vector<double> mean;               // each group's mean
};
SkipGroups GroupSkipCells(const std::array<double, kSkipLengths>& mean);

// How far a skip table lies from the fair game's: Pearson's sum over the groups of
// (observed - mean)^2 / mean.
double SkipStatistic(const SkipHistogram& table, const SkipGroups& groups);

// One number's skip table under the fair game, for a window of `window` draws of a history of
// `drawCount`: CountSkips applied to simulated histories in which the number is in each drawing
// with probability 5/39, independently (under the fair game that is all of its drawings that
// matter).
struct SkipNull {
  int simulations = 0;
  std::array<double, kSkipLengths> mean{};
  // valueShare[g][v]: the share of the simulated tables with v skips of length g.
  std::array<std::vector<double>, kSkipLengths> valueShare;
  std::array<int, kSkipLengths> low{};   // the 2.5 % quantile of each cell
  std::array<int, kSkipLengths> high{};  // and its 97.5 % quantile
  SkipGroups groups;                     // from `mean`
  std::vector<double> statistic;         // SkipStatistic of each simulated table, ascending
};
std::shared_ptr<const SkipNull> SimulatedSkipTables(int window, int drawCount);

// How many fair histories a skip table of `window` draws is set against: kChanceSimulations
// for the screens' periods, fewer for long windows, so that one costs about as much as the
// longest period's.
int SkipSimulations(int window);

// The same simulations, if they are kept now: nullptr while one is not made yet or is still
// being made on another thread. They never wait, nor start one.
std::shared_ptr<const std::vector<std::int64_t>> KeptSquareSums(int draws, int numbers, int drawn);
std::shared_ptr<const std::vector<int>> KeptLongestAbsences(int drawCount);
std::shared_ptr<const SkipNull> KeptSkipTables(int window, int drawCount);

// Drops every kept simulation, so that the next chart of each size is simulated afresh (for
// measuring what that costs, and for showing that it comes out the same).
void ForgetChanceSimulations();
// How many times ForgetChanceSimulations has run: what was worked out from the simulations kept
// before holds only while this stays the same.
std::uint64_t ChanceSimulationsForgotten();

}  // namespace varnel
