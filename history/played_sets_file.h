#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "history/played_set.h"

namespace varnel {

// Every set a player keeps, and the id the next one gets. Ids only grow: one taken by a set
// that was removed since is never given again, so an id in a note or a spreadsheet always means
// the same set.
struct PlayedSets {
  int nextId = 1;
  std::vector<PlayedSet> sets;  // by ascending id, each below nextId

  // The set with this id, or null.
  const PlayedSet* Find(int id) const;
  friend bool operator==(const PlayedSets&, const PlayedSets&) = default;
};

inline constexpr int kMaxPlayedSets = 10000;
inline constexpr int kMaxPlayedSetId = 999999999;
// A name is a label, not a note: it fits a column of a list.
inline constexpr std::size_t kMaxPlayedSetNameBytes = 100;

// A set as it is kept when it is entered: played from the next drawing of a history of
// `drawCount` drawings on, open-ended, every drawing drawn by then known, no name, added at
// `addedAt` (the journal's time, storage::JournalTimeNow). Its id is given by AddPlayedSet.
PlayedSet NewPlayedSet(const std::array<int, 5>& numbers, int drawCount, std::string addedAt);

// Gives `set` the next id and keeps it, or says why not (plain words; nothing changed then).
std::string AddPlayedSet(PlayedSets& sets, PlayedSet set, int* id = nullptr);
// Takes the set with this id out; false when there is none.
bool RemovePlayedSet(PlayedSets& sets, int id);

// The journal's action for a change of the sets, as `log` shows it.
std::string AddSetAction(int id);     // "add set 4"
std::string RemoveSetAction(int id);  // "remove set 4"

// Why `set` cannot be kept, in plain words, or an empty string: five different numbers 1..39,
// a name of printable characters without blanks at either end, the drawings it is played in and
// the count known within the history's bounds, the time it was added as the journal writes it.
// Its id is not looked at.
std::string PlayedSetProblem(const PlayedSet& set);
// Why `name` cannot be a set's name, or an empty string.
std::string PlayedSetNameProblem(std::string_view name);
// Whether `when` reads as the journal writes the time: "2027-01-04T13:05:00+01:00".
bool IsJournalTime(std::string_view when);

// The first line of the file of played sets: what the file is and which layout follows.
inline constexpr std::string_view kPlayedSetsFileHeader =
    "# Varnel Lottery Analyzer played sets v1";

// One set as the file and the journal write it, without its id, on one line with no '|':
//   3 7 12 25 39 from 528 draws 10 known 528 added 2027-01-04T13:05:00+01:00 name Lucky
// the numbers as entered; "draws COUNT" only when the set is not open-ended; "name NAME" only
// when it has one, last, with '%' and '|' written %25 and %7C.
std::string PlayedSetText(const PlayedSet& set);
// Reads what PlayedSetText writes (the id is left as it is). Empty on success, else what is
// wrong in plain words.
std::string ParsePlayedSetText(std::string_view text, PlayedSet& set);

// The whole file: the header line, "# next id N", one line per set by ascending id
// ("4: " then the set's text), then "# end COUNT sets crc32 CHECKSUM", the CRC-32 of everything
// before that line, as the history file ends.
std::string FormatPlayedSetsFile(const PlayedSets& sets);
// Reads a text written by FormatPlayedSetsFile. Anything else is refused rather than guessed
// at: on refusal `error` (if given) says in plain words what is wrong and on which line.
std::optional<PlayedSets> ParsePlayedSetsFile(std::string_view text, std::string* error = nullptr);

}  // namespace varnel
