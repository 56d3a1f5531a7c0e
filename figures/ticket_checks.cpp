/*
 * Matches played sets of numbers against the drawings of a history and sums up how each set did
 * beside chance. Sets and drawings both become 64-bit masks, so counting matches takes one AND and
 * one popcount. The check functions report single drawings; the summaries run Record for each set
 * and then ask for the p-values of the whole batch in one call. PlayedRange decides which drawings
 * the lists and the summaries cover.
 */
#include "figures/ticket_checks.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace varnel {

namespace {

// One bit per number: the matches of a set with a drawing are one popcount.
std::uint64_t NumberMask(std::span<const std::uint8_t> numbers) {
  std::uint64_t mask = 0;
  for (std::uint8_t n : numbers)
    mask |= std::uint64_t{1} << n;
  return mask;
}

std::uint64_t SetMask(const PlayedSet& set) {
  std::uint64_t mask = 0;
  for (int n : set.numbers)
    mask |= std::uint64_t{1} << n;
  return mask;
}

std::vector<std::uint64_t> DrawMasks(const DrawHistory& history) {
  std::vector<std::uint64_t> masks;
  masks.reserve(static_cast<std::size_t>(history.drawCount()));
  for (const Draw& draw : history.ArchiveView())
    masks.push_back(NumberMask(draw.slots));
  return masks;
}

// The drawings of a history of drawCount drawings that the set is played in: [first, end).
std::pair<int, int> PlayedRange(const PlayedSet& set, int drawCount) {
  const int first = std::max(set.from, 0);
  int end = drawCount;
  // The end counts from the unclamped start: with from = -3 and 5 draws it is 2, which leaves
  // drawings 0 and 1.
  if (set.draws)
    end = std::min(end, set.from + *set.draws);
  // A set that starts past the newest drawing gets an empty range: from = 700 in a history of 600
  // gives [700, 700). So end - first is never negative and can size a vector.
  return {first, std::max(first, end)};
}

// The record alone; the p-value is asked for by the caller, for one set or many at once.
PlayedSetSummary Record(const PlayedSet& set, std::span<const std::uint64_t> drawMasks) {
  PlayedSetSummary s;
  s.id = set.id;
  const std::uint64_t mask = SetMask(set);
  const auto [first, end] = PlayedRange(set, static_cast<int>(drawMasks.size()));
  for (int d = first; d < end; ++d) {
    // A drawing has five slots, so m is at most 5 whatever the set holds, and it can index the
    // arrays.
    const int m = std::popcount(drawMasks[static_cast<std::size_t>(d)] & mask);
    ++s.drawsWithMatches[static_cast<std::size_t>(m)];
    if (!KnownWhenAdded(set, d))
      ++s.freshDrawsWithMatches[static_cast<std::size_t>(m)];
  }
  for (int m = 0; m < kMatchValues; ++m) {
    const auto i = static_cast<std::size_t>(m);
    s.draws += s.drawsWithMatches[i];
    s.matches += m * s.drawsWithMatches[i];
    s.freshMatches += m * s.freshDrawsWithMatches[i];
  }
  int fresh = 0;
  for (int count : s.freshDrawsWithMatches)
    fresh += count;
  // For 10 drawings of which 4 were known, fresh is 6 and known is 4; the expectations below are
  // scaled by the 6.
  s.known = s.draws - fresh;
  for (int m = 0; m < kMatchValues; ++m)
    s.expectedDrawsWithMatches[static_cast<std::size_t>(m)] =
        fresh * MatchProbabilities()[static_cast<std::size_t>(m)];
  s.expectedMatches = ExpectedMatches(fresh);
  return s;
}

}  // namespace

std::vector<TicketCheck> CheckPlayedSet(const PlayedSet& set, const DrawHistory& history) {
  const auto [first, end] = PlayedRange(set, history.drawCount());
  const std::uint64_t mask = SetMask(set);
  std::vector<TicketCheck> checks;
  checks.reserve(static_cast<std::size_t>(end - first));
  for (int d = first; d < end; ++d) {
    const int m = std::popcount(NumberMask(history.Archive(d).slots) & mask);
    checks.push_back({d, m, KnownWhenAdded(set, d)});
  }
  return checks;
}

std::optional<TicketCheck> CheckPlayedSetAt(const PlayedSet& set, const DrawHistory& history,
                                            int index) {
  // The bounds are tested before anything else, so Archive is reached only with an index the
  // history holds.
  if (index < 0 || index >= history.drawCount() || !PlayedIn(set, index))
    return std::nullopt;
  const int m = std::popcount(NumberMask(history.Archive(index).slots) & SetMask(set));
  return TicketCheck{index, m, KnownWhenAdded(set, index)};
}

PlayedSetSummary SummarizePlayedSet(const PlayedSet& set, const DrawHistory& history) {
  // One set in gives one summary out, so front() has an element to return.
  return SummarizePlayedSets(std::span(&set, 1), history).front();
}

std::vector<PlayedSetSummary> SummarizePlayedSets(std::span<const PlayedSet> sets,
                                                  const DrawHistory& history) {
  const std::vector<std::uint64_t> masks = DrawMasks(history);
  std::vector<PlayedSetSummary> summaries;
  summaries.reserve(sets.size());
  std::vector<MatchTailQuery> queries;
  queries.reserve(sets.size());
  for (const PlayedSet& set : sets) {
    summaries.push_back(Record(set, masks));
    const PlayedSetSummary& s = summaries.back();
    // draws - known gives back the fresh count, so the tail is asked about the fresh drawings and
    // their matches alone.
    queries.push_back({s.draws - s.known, s.freshMatches});
  }
  // Queries and summaries were pushed in step, so p[i] belongs to summaries[i].
  const std::vector<double> p = MatchTailProbabilities(queries);
  for (std::size_t i = 0; i < summaries.size(); ++i)
    summaries[i].pValue = p[i];
  return summaries;
}

}  // namespace varnel
