#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "figures/match_chance.h"
#include "history/draw_history.h"
#include "history/played_set.h"

namespace varnel {

// How a played set did in one drawing it is played in.
struct TicketCheck {
  int index = 0;       // the drawing's archive index
  int matches = 0;     // how many of the set's numbers it holds, 0..5
  bool known = false;  // drawn already when the set was added (KnownWhenAdded)
  friend bool operator==(const TicketCheck&, const TicketCheck&) = default;
};

// Every drawing of `history` that `set` is played in, oldest first. A set that starts after the
// newest drawing has none yet; one that has ended stops at its last.
std::vector<TicketCheck> CheckPlayedSet(const PlayedSet& set, const DrawHistory& history);

// Drawing `index` alone: empty when the set is not played in it or the history does not hold it.
std::optional<TicketCheck> CheckPlayedSetAt(const PlayedSet& set, const DrawHistory& history,
                                            int index);

// A set's record over the drawings of the history it is played in, beside the fair game. The
// drawings known when it was added count in its record but not in what chance is asked about:
// a set chosen after seeing them proves nothing.
struct PlayedSetSummary {
  int id = 0;                                        // the set's
  int draws = 0;                                     // drawings played in
  int known = 0;                                     // of them known when it was added
  int matches = 0;                                   // over all drawings played in
  std::array<int, kMatchValues> drawsWithMatches{};  // [m]: drawings holding m of its numbers

  // Over the drawings played in that were not known (draws - known of them):
  int freshMatches = 0;
  std::array<int, kMatchValues> freshDrawsWithMatches{};
  std::array<double, kMatchValues> expectedDrawsWithMatches{};  // the fair game's e0..e5
  double expectedMatches = 0;  // the fair game's total, 25/39 a drawing
  double pValue = 1;           // P(T >= freshMatches) over those drawings; 1 when there are none
};

PlayedSetSummary SummarizePlayedSet(const PlayedSet& set, const DrawHistory& history);

// The summaries of `sets`, in their order: the history's drawings are read once for them all and
// the p-values worked out together, so a thousand sets over the longest history take a moment.
std::vector<PlayedSetSummary> SummarizePlayedSets(std::span<const PlayedSet> sets,
                                                  const DrawHistory& history);

}  // namespace varnel
