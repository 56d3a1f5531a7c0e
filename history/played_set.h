#pragma once

#include <array>
#include <optional>
#include <string>

namespace varnel {

// A set of five numbers a player plays, from one drawing on, for a number of drawings or for
// as long as it is kept.
struct PlayedSet {
  int id = 0;                    // 1 for the first set ever kept; never given again
  std::string name;              // may be empty
  std::array<int, 5> numbers{};  // five different numbers 1..39, as entered
  int from = 0;                  // archive index of the first drawing it is played in
  std::optional<int> draws;      // how many drawings; none: open-ended
  // How many drawings the history held when the set was added: the drawings it is played in
  // below this index were known already, and prove nothing about it.
  int knownBefore = 0;
  std::string addedAt;  // ISO 8601 local time with its offset from UTC, as the journal's
  friend bool operator==(const PlayedSet&, const PlayedSet&) = default;
};

// Whether the set is played in drawing `index` (archive index).
inline bool PlayedIn(const PlayedSet& set, int index) {
  return index >= set.from && (!set.draws || index < set.from + *set.draws);
}

// Whether drawing `index` was known when the set was added.
inline bool KnownWhenAdded(const PlayedSet& set, int index) {
  return index < set.knownBefore;
}

}  // namespace varnel
