#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "history/draw_history.h"
#include "history/played_sets_file.h"

namespace varnel {

// The journal of the saved history: one line for every change written to it (a Save of the
// program, an import, an undo), so that a user can see what was changed when and take it back.

// The first line of every journal file. Version 2 names, in every entry, the file the change
// was made to and the checksum that file has once the change is made, so that an entry whose
// change never reached its file (the writer ended in between) is told apart from one that did.
// A version 1 journal is still read; the next change rewrites it as version 2.
inline constexpr std::string_view kJournalHeader = "# Varnel Lottery Analyzer journal v2";
inline constexpr std::string_view kJournalHeaderV1 = "# Varnel Lottery Analyzer journal v1";

// The largest journal that is read or written to. A journal is a line per change, so this is
// hundreds of thousands of changes; one that reaches it is renamed by the user to begin anew.
inline constexpr std::size_t kMaxJournalBytes = 64 * 1024 * 1024;

// The file whose changes an entry records: the history, or the played sets. An entry changes
// one file only; a change of the sets never changes the history, nor the other way round.
inline constexpr std::string_view kJournalHistoryFile = "history";
inline constexpr std::string_view kJournalSetsFile = "tickets";

// One draw of the history as it was and as it became. The history only ever grows or shrinks at
// its newest end: `before` is empty for a draw that was appended, `after` for one that was
// removed (by an undo).
struct JournalChange {
  int index = 0;  // archive index, 0 = the first draw
  std::optional<Draw> before;
  std::optional<Draw> after;
  friend bool operator==(const JournalChange&, const JournalChange&) = default;
};

// One played set as it was and as it became: `before` is empty for a set that was added,
// `after` for one that was removed.
struct SetChange {
  int id = 0;
  std::optional<PlayedSet> before;
  std::optional<PlayedSet> after;
  friend bool operator==(const SetChange&, const SetChange&) = default;
};

// The id the next set gets, as it was and as it became.
struct NextIdChange {
  int before = 1;
  int after = 1;
  friend bool operator==(const NextIdChange&, const NextIdChange&) = default;
};

struct JournalEntry {
  std::string when;    // ISO 8601 local time with its offset from UTC
  std::string action;  // "save", "import", "undo 3", "undo 3..5"
  // In the order they apply: replaced draws, then appended ones oldest first, or removed ones
  // newest first.
  std::vector<JournalChange> changes;
  std::string file = std::string(kJournalHistoryFile);
  // The CRC-32 of the whole file once the change is made; none for an entry of version 1.
  std::optional<std::uint32_t> crc = std::nullopt;
  // For an entry of the played sets (`file` is kJournalSetsFile; `changes` is then empty): the
  // next id, then the sets removed and added, in the order they apply.
  std::optional<NextIdChange> nextId = std::nullopt;
  std::vector<SetChange> setChanges = {};
  friend bool operator==(const JournalEntry&, const JournalEntry&) = default;
};

// What turns `before` into `after`, in the order described above.
std::vector<JournalChange> DiffHistories(std::span<const Draw> before, std::span<const Draw> after);

// Applies `changes` to `archive`, or takes them back (`reverse`: last change first, each from
// `after` to `before`). Every change is checked against what the archive holds; on a mismatch
// the archive may be partly changed and the reason is returned, otherwise an empty string.
std::string ApplyChanges(std::vector<Draw>& archive, std::span<const JournalChange> changes,
                         bool reverse);

// What turns `before` into `after`, into `entry` (its next id and set changes): sets removed or
// changed are removed first, then sets added or changed are added, by ascending id.
void DiffPlayedSets(const PlayedSets& before, const PlayedSets& after, JournalEntry& entry);

// Applies the set changes of `entry` to `sets`, or takes them back, each checked against what
// `sets` holds; on a mismatch `sets` may be partly changed and the reason is returned.
std::string ApplySetChanges(PlayedSets& sets, const JournalEntry& entry, bool reverse);

// "12 15 20 36 39"; "new" for no draw before, "removed" for no draw after.
std::string DrawNumbersText(const std::optional<Draw>& draw, std::string_view none);

// One journal line, with its newline:
//   WHEN | ACTION | FILE crc32 CHECKSUM | INDEX: OLD -> NEW | INDEX: OLD -> NEW ...
// FILE is "history"; CHECKSUM eight lower-case hex digits, left out (with "crc32") for an entry
// carried over from version 1. OLD is five numbers or "new", NEW five numbers or "removed".
// An entry of the played sets names the file "tickets" and its changes are
//   next: 4 -> 5 | set 4: new -> SET | set 2: SET -> removed
// with SET as PlayedSetText writes it.
std::string FormatJournalEntry(const JournalEntry& entry);

// What ParseJournal found besides the entries.
struct JournalReading {
  // The last line had no newline: an entry (or the header with the first one) cut off while it
  // was written. Its Save never reached the history file (the entry is synced before the file is
  // replaced), so it is left out.
  bool cutShort = false;
  int version = 2;  // of the file read
};

// Reads a whole journal file (header line, then one entry a line). Refuses anything else: on
// refusal `error` (if given) names the line and what is wrong with it.
std::optional<std::vector<JournalEntry>> ParseJournal(std::string_view text,
                                                      std::string* error = nullptr,
                                                      JournalReading* reading = nullptr);

// The played sets before entries[from..] were made, as RevertEntries below does for the
// history: entries of the history are passed over, and so is an entry of the sets whose change
// never reached their file (its number then added to `notApplied`).
std::optional<PlayedSets> RevertSetEntries(const PlayedSets& sets,
                                           std::span<const JournalEntry> entries, std::size_t from,
                                           std::string* error = nullptr,
                                           std::vector<std::size_t>* notApplied = nullptr);

// The history before entries[from..] were made: they are taken back one by one, newest first,
// each checked against the history it should have left. An entry whose changes the history
// never received (the writer ended between the journal and the history file: the history's
// checksum is not the entry's, or, for an entry without one, its changes are still to be made)
// is passed over, its number (1-based) added to `notApplied` if given; so are the entries of the
// played sets, silently. On a mismatch (the history was changed
// without the journal, or the journal describes another history) nullopt, with the entry's
// number and the reason in `error`.
std::optional<DrawHistory> RevertEntries(const DrawHistory& history,
                                         std::span<const JournalEntry> entries, std::size_t from,
                                         std::string* error = nullptr,
                                         std::vector<std::size_t>* notApplied = nullptr);

}  // namespace varnel
