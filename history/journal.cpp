/*
 * Turns changes of the draw history and the played sets into journal lines, reads such lines back
 * and undoes them. The Diff functions list what differs between two states, FormatJournalEntry
 * writes an entry as one line, and ParseJournal takes the lines apart again with the helpers at
 * the top. The Apply functions play a list of changes forwards or backwards and compare the old
 * values first. The Revert functions walk from the newest entry back and decide for each whether
 * its change was made. The order of changes inside an entry matters, because undoing runs through
 * it in reverse.
 */
#include "history/journal.h"

#include <algorithm>
#include <charconv>

#include "history/draw_text.h"
#include "history/history_file.h"

namespace varnel {
namespace {

constexpr std::string_view kNew = "new";
constexpr std::string_view kRemoved = "removed";
constexpr std::string_view kArrow = " -> ";

// Five numbers separated by single spaces, or `none` for no draw.
std::string ParseSide(std::string_view text, std::string_view none, std::optional<Draw>& draw) {
  if (text == none) {
    draw.reset();
    return {};
  }
  const std::vector<std::string_view> fields = SplitAt(text, ' ');
  // Parsing goes into a local draw, so the caller's `draw` is set only once all five numbers are
  // good.
  Draw parsed;
  if (std::string why = ParseDrawNumbers(fields, parsed); !why.empty())
    return Quoted(text) + ": " + why + " (or \"" + std::string(none) + "\")";
  draw = parsed;
  return {};
}

std::string ParseChange(std::string_view text, JournalChange& change) {
  const std::size_t colon = text.find(": ");
  const std::size_t arrow = text.find(kArrow);
  // In "526: new -> 3 9 14 27 38" the colon is at 3 and the arrow at 8, so the left side starts at
  // 5 and is 8 - 3 - 2 = 3 characters long: "new".
  if (colon == std::string_view::npos || arrow == std::string_view::npos || arrow < colon)
    return Quoted(text) + " is not INDEX: OLD -> NEW";
  change.index = PlainNumber(text.substr(0, colon));
  // PlainNumber gives -1 for anything but a plain number, so the lower bound also catches text
  // that is no number at all.
  if (change.index < 0 || change.index >= DrawHistory::kMaxDraws)
    return Quoted(text.substr(0, colon)) + " is not a draw index";
  if (std::string why = ParseSide(text.substr(colon + 2, arrow - colon - 2), kNew, change.before);
      !why.empty())
    return why;
  if (std::string why = ParseSide(text.substr(arrow + kArrow.size()), kRemoved, change.after);
      !why.empty())
    return why;
  // This is "new -> removed". ApplyChanges relies on one side being present, since it dereferences
  // the new side whenever the old one is missing.
  if (!change.before && !change.after)
    return Quoted(text) + " changes nothing";
  return {};
}

constexpr std::string_view kCrcWord = " crc32 ";

// "history crc32 1a2b3c4d", or "history" alone for an entry without a checksum.
std::string ParseTarget(std::string_view text, JournalEntry& entry) {
  // If the word is not found, `space` is npos and substr takes the whole text as the file name.
  const std::size_t space = text.find(kCrcWord);
  entry.file = std::string(text.substr(0, space));
  if (entry.file != kJournalHistoryFile && entry.file != kJournalSetsFile)
    return "\"" + std::string(text) +
           "\" does not name the file changed (\"history crc32 CHECKSUM\" or \"tickets crc32 "
           "CHECKSUM\")";
  if (space == std::string_view::npos) {
    // RevertSetEntries has no way but the checksum to tell whether an entry was made, whereas
    // RevertEntries can fall back on comparing draws.
    if (entry.file == kJournalSetsFile)
      return "an entry of the played sets must name their checksum (\"tickets crc32 CHECKSUM\")";
    return {};
  }
  const std::string_view hex = text.substr(space + kCrcWord.size());
  std::uint32_t crc = 0;
  const auto [end, code] = std::from_chars(hex.data(), hex.data() + hex.size(), crc, 16);
  // from_chars stops at the first character that is no hex digit and still reports success, so
  // `end` must be compared with the end of the text too.
  if (hex.size() != 8 || code != std::errc() || end != hex.data() + hex.size())
    return "\"" + std::string(hex) + "\" is not a checksum of eight hex digits";
  entry.crc = crc;
  return {};
}

constexpr std::string_view kNextWord = "next: ";
constexpr std::string_view kSetWord = "set ";

// "next: 4 -> 5"
std::string ParseNextId(std::string_view text, JournalEntry& entry) {
  // The text must begin with kNextWord, which ParseJournal checks before calling. In "next: 4 ->
  // 5" the arrow is at 7, so the old id is the 7 - 6 = 1 character after the word.
  const std::size_t arrow = text.find(kArrow);
  const int before = PlainNumber(text.substr(kNextWord.size(), arrow - kNextWord.size()));
  const int after =
      arrow == std::string_view::npos ? -1 : PlainNumber(text.substr(arrow + kArrow.size()));
  // A missing arrow and a malformed number both arrive here as -1, and a second "next" field in
  // the same entry is refused rather than replacing the first.
  if (entry.nextId || before < 1 || after < 1)
    return Quoted(text) + " is not next: ID -> ID, once in an entry";
  entry.nextId = NextIdChange{before, after};
  return {};
}

// "set 4: new -> SET" or "set 4: SET -> removed". A set's name may hold " -> ", so the side that
// is a set is the one that is not "new" or "removed".
std::string ParseSetChange(std::string_view text, JournalEntry& entry) {
  const std::size_t colon = text.find(": ");
  SetChange change;
  change.id = colon == std::string_view::npos
                  ? -1
                  : PlainNumber(text.substr(kSetWord.size(), colon - kSetWord.size()));
  const std::string form = Quoted(text) + " is not set ID: new -> SET or set ID: SET -> removed";
  if (change.id < 1)
    return form;
  const std::string_view rest = text.substr(colon + 2);
  const std::string added = std::string(kNew) + std::string(kArrow);
  const std::string removed = std::string(kArrow) + std::string(kRemoved);
  PlayedSet set;
  std::string why;
  // The sides are recognised at the outer ends of the text, not by searching for an arrow, so an
  // arrow inside a set's name does no harm. Text that fits both forms is taken as an added set.
  if (rest.starts_with(added)) {
    why = ParsePlayedSetText(rest.substr(added.size()), set);
    change.after = set;
  } else if (rest.ends_with(removed)) {
    why = ParsePlayedSetText(rest.substr(0, rest.size() - removed.size()), set);
    change.before = set;
  } else {
    return form;
  }
  if (!why.empty())
    return "set " + std::to_string(change.id) + ": " + why;
  // The id is written before the colon, so it is copied into the set here. ApplySetChanges places
  // sets by this id when it inserts them.
  if (change.before)
    change.before->id = change.id;
  if (change.after)
    change.after->id = change.id;
  entry.setChanges.push_back(std::move(change));
  return {};
}

std::string IndexText(int index) {
  return "draw " + std::to_string(index);
}

std::string DrawsText(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " draw" : " draws");
}

}  // namespace

// Draws are compared position by position, so one inserted in the middle shows up as a replacement
// at each later position whose draw differs. Replacements come first, then either additions or
// removals, never both.
std::vector<JournalChange> DiffHistories(std::span<const Draw> before,
                                         std::span<const Draw> after) {
  std::vector<JournalChange> changes;
  const std::size_t common = std::min(before.size(), after.size());
  for (std::size_t d = 0; d < common; ++d) {
    if (before[d] != after[d])
      changes.push_back({static_cast<int>(d), before[d], after[d]});
  }
  for (std::size_t d = common; d < after.size(); ++d)
    changes.push_back({static_cast<int>(d), std::nullopt, after[d]});
  // Removals run from the newest draw down, because ApplyChanges only removes the last one. Going
  // from 5 draws to 3 lists index 4, then 3; undone in reverse, 3 is appended before 4.
  for (std::size_t d = before.size(); d > common; --d)
    changes.push_back({static_cast<int>(d - 1), before[d - 1], std::nullopt});
  return changes;
}

// Works on `archive` in place and stops at the first change that does not fit, leaving the earlier
// ones applied. Callers that need the old state after a failure must pass a copy, as RevertEntries
// does.
std::string ApplyChanges(std::vector<Draw>& archive, std::span<const JournalChange> changes,
                         bool reverse) {
  for (std::size_t n = 0; n < changes.size(); ++n) {
    // Undoing takes the changes last to first and swaps their sides, so that each one meets the
    // state it left behind.
    const JournalChange& change = changes[reverse ? changes.size() - 1 - n : n];
    const std::optional<Draw>& from = reverse ? change.after : change.before;
    const std::optional<Draw>& to = reverse ? change.before : change.after;
    const auto d = static_cast<std::size_t>(change.index);
    // With no old draw, the change is an addition, and it must land directly behind the newest
    // one: index 526 fits only a history of 526 draws.
    if (!from) {
      if (d != archive.size()) {
        return IndexText(change.index) + " should be the next one after the newest, but the " +
               "history holds " + DrawsText(archive.size());
      }
      archive.push_back(*to);
      continue;
    }
    if (d >= archive.size()) {
      return IndexText(change.index) + " should be " + DrawNumbersText(from, kNew) +
             ", but the history holds only " + DrawsText(archive.size());
    }
    if (archive[d] != *from) {
      return IndexText(change.index) + " should be " + DrawNumbersText(from, kNew) + " but is " +
             DrawNumbersText(archive[d], kNew);
    }
    if (to) {
      archive[d] = *to;
    } else if (d + 1 != archive.size()) {
      // Taking out a draw further back would shift the indexes of all draws after it, which the
      // other changes refer to.
      return IndexText(change.index) + " should be the newest, to be removed";
    } else {
      archive.pop_back();
    }
  }
  return {};
}

// A set that changed is listed twice, as a removal and as an addition under the same id. All
// removals come before the additions, so the id is free when the new form is inserted; undone in
// reverse, the new form goes before the old one returns.
void DiffPlayedSets(const PlayedSets& before, const PlayedSets& after, JournalEntry& entry) {
  entry.nextId.reset();
  entry.setChanges.clear();
  if (before.nextId != after.nextId)
    entry.nextId = NextIdChange{before.nextId, after.nextId};
  for (const PlayedSet& set : before.sets) {
    const PlayedSet* now = after.Find(set.id);
    if (now == nullptr || *now != set)
      entry.setChanges.push_back({set.id, set, std::nullopt});
  }
  for (const PlayedSet& set : after.sets) {
    const PlayedSet* was = before.Find(set.id);
    if (was == nullptr || *was != set)
      entry.setChanges.push_back({set.id, std::nullopt, set});
  }
}

// Like ApplyChanges, this edits in place and may stop half way, so RevertSetEntries hands it a
// copy. The next id is checked and moved before any set is touched.
std::string ApplySetChanges(PlayedSets& sets, const JournalEntry& entry, bool reverse) {
  if (entry.nextId) {
    const int from = reverse ? entry.nextId->after : entry.nextId->before;
    if (sets.nextId != from) {
      return "the next id should be " + std::to_string(from) + " but is " +
             std::to_string(sets.nextId);
    }
    sets.nextId = reverse ? entry.nextId->before : entry.nextId->after;
  }
  const std::vector<SetChange>& changes = entry.setChanges;
  for (std::size_t n = 0; n < changes.size(); ++n) {
    const SetChange& change = changes[reverse ? changes.size() - 1 - n : n];
    const std::optional<PlayedSet>& from = reverse ? change.after : change.before;
    const std::optional<PlayedSet>& to = reverse ? change.before : change.after;
    const std::string name = "set " + std::to_string(change.id);
    const PlayedSet* found = sets.Find(change.id);
    if (from) {
      if (found == nullptr)
        return name + " should be there, to be removed, but is not";
      if (*found != *from)
        return name + " is not as the journal says it was";
      RemovePlayedSet(sets, change.id);
    } else if (found != nullptr) {
      return name + " should be new, but is there already";
    }
    if (to) {
      // The sets are kept in ascending order of id, which the binary search needs. With ids 1, 3
      // and 6, set 4 goes in front of 6.
      const auto at = std::lower_bound(sets.sets.begin(), sets.sets.end(), change.id,
                                       [](const PlayedSet& set, int id) { return set.id < id; });
      sets.sets.insert(at, *to);
    }
  }
  return {};
}

std::string DrawNumbersText(const std::optional<Draw>& draw, std::string_view none) {
  if (!draw)
    return std::string(none);
  std::string text;
  for (int j = 1; j <= kNumbersPerDraw; ++j) {
    if (j > 1)
      text += ' ';
    text += std::to_string((*draw)[j]);
  }
  return text;
}

// ParseJournal finds the time, the action and the file by position, so these three come first. The
// time and the action are written as they are and must hold no '|' or newline, at which the reader
// splits.
std::string FormatJournalEntry(const JournalEntry& entry) {
  std::string line = entry.when + " | " + entry.action + " | " + entry.file;
  if (entry.crc)
    line += std::string(kCrcWord) + Crc32Hex(*entry.crc);
  if (entry.nextId) {
    line += " | " + std::string(kNextWord) + std::to_string(entry.nextId->before) +
            std::string(kArrow) + std::to_string(entry.nextId->after);
  }
  for (const SetChange& change : entry.setChanges) {
    line += " | " + std::string(kSetWord) + std::to_string(change.id) + ": " +
            (change.before ? PlayedSetText(*change.before) : std::string(kNew)) +
            std::string(kArrow) +
            (change.after ? PlayedSetText(*change.after) : std::string(kRemoved));
  }
  for (const JournalChange& change : entry.changes) {
    line += " | " + std::to_string(change.index) + ": " + DrawNumbersText(change.before, kNew) +
            std::string(kArrow) + DrawNumbersText(change.after, kRemoved);
  }
  line += '\n';
  return line;
}

std::optional<std::vector<JournalEntry>> ParseJournal(std::string_view text, std::string* error,
                                                      JournalReading* reading) {
  auto refuse = [error](int line, std::string why) -> std::optional<std::vector<JournalEntry>> {
    if (error)
      *error = "line " + std::to_string(line) + ": " + why;
    return std::nullopt;
  };
  // The header goes to the disk with the first entry; a file that stops inside it was begun by
  // a Save that never got further, and holds nothing.
  for (const std::string_view header : {kJournalHeader, kJournalHeaderV1}) {
    // An empty text is also the beginning of a header and gives an empty list, with cutShort set.
    // The version in `reading` is left as it was.
    if (const std::string headerLine = std::string(header) + "\n";
        text.size() < headerLine.size() && std::string_view(headerLine).starts_with(text)) {
      if (reading)
        reading->cutShort = true;
      return std::vector<JournalEntry>{};
    }
  }
  const std::size_t lastNewline = text.rfind('\n');
  if (lastNewline == std::string_view::npos)
    return refuse(
        1, "not \"" + std::string(kJournalHeader) + "\", so this is not a journal of this program");
  // Bytes after the last newline are an entry that was not written to its end. They are reported
  // through cutShort and dropped, while the complete lines before them are still read.
  if (reading)
    reading->cutShort = lastNewline + 1 != text.size();
  text = text.substr(0, lastNewline + 1);
  // The final newline is left off because SplitAt keeps empty pieces and would otherwise yield an
  // empty last line, which the field count below refuses.
  const std::vector<std::string_view> lines = SplitAt(text.substr(0, text.size() - 1), '\n');
  if (lines.front() != kJournalHeader && lines.front() != kJournalHeaderV1) {
    return refuse(
        1, "not \"" + std::string(kJournalHeader) + "\", so this is not a journal of this program");
  }
  const int version = lines.front() == kJournalHeader ? 2 : 1;
  if (reading)
    reading->version = version;
  std::vector<JournalEntry> entries;
  for (std::size_t n = 1; n < lines.size(); ++n) {
    const int lineNumber = static_cast<int>(n + 1);
    const std::vector<std::string_view> fields = SplitAt(lines[n], '|');
    if (fields.size() < static_cast<std::size_t>(version == 2 ? 3 : 2))
      return refuse(lineNumber, version == 2 ? "not WHEN | ACTION | FILE crc32 CHECKSUM | changes"
                                             : "not WHEN | ACTION | changes");
    JournalEntry entry;
    entry.when = std::string(Trimmed(fields[0]));
    entry.action = std::string(Trimmed(fields[1]));
    if (entry.when.empty() || entry.action.empty())
      return refuse(lineNumber, "the time or the action is missing");
    // `f` is the next field to read: changes start at field 3 in version 2 and at field 2 in
    // version 1, which names no file.
    std::size_t f = 2;
    if (version == 2) {
      if (std::string why = ParseTarget(Trimmed(fields[f++]), entry); !why.empty())
        return refuse(lineNumber, why);
    }
    const bool ofSets = entry.file == kJournalSetsFile;
    for (; f < fields.size(); ++f) {
      const std::string_view field = Trimmed(fields[f]);
      if (ofSets) {
        std::string why = field.starts_with(kNextWord) ? ParseNextId(field, entry)
                          : field.starts_with(kSetWord)
                              ? ParseSetChange(field, entry)
                              : Quoted(field, 40) + " is not a change of the played sets";
        if (!why.empty())
          return refuse(lineNumber, why);
        continue;
      }
      JournalChange change;
      if (std::string why = ParseChange(field, change); !why.empty())
        return refuse(lineNumber, why);
      entry.changes.push_back(change);
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

// Undoes the entries from the newest down to index `from`, on a copy of the sets. Of three entries
// with `from` 1, numbers 3 and 2 are undone; `notApplied` and the messages count entries from 1.
// After a failure `notApplied` may already hold numbers.
std::optional<PlayedSets> RevertSetEntries(const PlayedSets& sets,
                                           std::span<const JournalEntry> entries, std::size_t from,
                                           std::string* error,
                                           std::vector<std::size_t>* notApplied) {
  PlayedSets now = sets;
  for (std::size_t n = entries.size(); n > from; --n) {
    const JournalEntry& entry = entries[n - 1];
    if (entry.file != kJournalSetsFile)
      continue;
    // Every entry of the sets has its checksum: the sets are newer than the journal's version 2.
    const bool made = entry.crc && Crc32(FormatPlayedSetsFile(now)) == *entry.crc;
    PlayedSets moved = now;
    // `made` also picks the direction. A change that was made is undone; otherwise it is played
    // forwards as a trial, to see whether it would have led to the entry's checksum.
    const std::string why = ApplySetChanges(moved, entry, made);
    if (why.empty() && (made || (entry.crc && Crc32(FormatPlayedSetsFile(moved)) == *entry.crc))) {
      if (made) {
        // Only a real undo moves `now` on. After a successful trial the sets already are as they
        // were before the entry, so the result is thrown away.
        now = std::move(moved);
      } else if (notApplied) {
        notApplied->push_back(n);
      }
      continue;
    }
    if (error) {
      *error =
          "entry " + std::to_string(n) + " (" + entry.action + ", " + entry.when +
          ") does not match the played sets: " +
          (why.empty() ? std::string("they hold neither what it made nor what it found") : why);
    }
    return std::nullopt;
  }
  return now;
}

// Works like RevertSetEntries, on bare draws, but also accepts entries without a checksum. Those
// are judged by whether their draws fit the history.
std::optional<DrawHistory> RevertEntries(const DrawHistory& history,
                                         std::span<const JournalEntry> entries, std::size_t from,
                                         std::string* error, std::vector<std::size_t>* notApplied) {
  std::vector<Draw> archive(history.ArchiveView().begin(), history.ArchiveView().end());
  for (std::size_t n = entries.size(); n > from; --n) {
    if (entries[n - 1].file != kJournalHistoryFile)
      continue;
    const std::vector<JournalChange>& changes = entries[n - 1].changes;
    if (const std::optional<std::uint32_t> crc = entries[n - 1].crc) {
      // The entry's checksum says whether its change was made: the history holds it or not.
      const bool made = Crc32(FormatHistoryFile(archive)) == *crc;
      std::vector<Draw> moved = archive;
      const std::string why = ApplyChanges(moved, changes, made);
      // Take an entry that adds draw 526. If the archive has the entry's checksum, that draw is
      // removed and 526 draws remain. If instead adding the draw produces the checksum, the change
      // was never made and the archive stays as it is.
      if (why.empty() && (made || Crc32(FormatHistoryFile(moved)) == *crc)) {
        if (made) {
          archive = std::move(moved);
        } else if (notApplied) {
          notApplied->push_back(n);
        }
        continue;
      }
      if (error) {
        *error = "entry " + std::to_string(n) + " (" + entries[n - 1].action + ", " +
                 entries[n - 1].when + ") does not match the history: " +
                 (why.empty() ? std::string("the history holds neither what it made nor what it "
                                            "found")
                              : why);
      }
      return std::nullopt;
    }
    // Without a checksum undoing is tried first, on a copy, since a failed attempt may leave it
    // half changed. If playing the entry forwards fails as well, the message gives the reason from
    // this first attempt.
    std::vector<Draw> reverted = archive;
    const std::string why = ApplyChanges(reverted, changes, true);
    if (why.empty()) {
      archive = std::move(reverted);
      continue;
    }
    // Still as it was before the entry: its Save never replaced the history file.
    std::vector<Draw> applied = archive;
    if (ApplyChanges(applied, changes, false).empty()) {
      if (notApplied)
        notApplied->push_back(n);
      continue;
    }
    if (error) {
      *error = "entry " + std::to_string(n) + " (" + entries[n - 1].action + ", " +
               entries[n - 1].when + ") does not match the history: " + why;
    }
    return std::nullopt;
  }
  std::string why;
  // The draws are checked as a history only after the last step; the states in between need not be
  // valid ones.
  std::optional<DrawHistory> reverted = DrawHistory::FromArchive(std::move(archive), &why);
  if (!reverted && error)
    *error = why;
  return reverted;
}

}  // namespace varnel
