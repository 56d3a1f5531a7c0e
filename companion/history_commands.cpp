// The history's commands: show, export, import, log, undo, redo and check.

#include <algorithm>
#include <span>

#include "companion/draw_csv.h"
#include "companion/history_tool_internal.h"
#include "figures/text_format.h"
#include "history/draw_calendar.h"
#include "history/draw_text.h"
#include "history/history_file.h"
#include "history/journal.h"
#include "history/supplied_draws.h"

namespace varnel::companion::tool {
namespace {

// The draw as the `show` and change lines write it: "  7  6 15 11 16 32".
std::string NumbersColumn(const Draw& draw) {
  std::string text;
  for (int j = 1; j <= kNumbersPerDraw; ++j)
    text += (j > 1 ? " " : "") + RightAligned(draw[j], 2);
  return text;
}

std::string ChangeLine(const JournalChange& change) {
  return RightAligned(change.index, 7) + "  " + DateText(change.index) + ": " +
         DrawNumbersText(change.before, "new") + " -> " + DrawNumbersText(change.after, "removed") +
         "\n";
}

// "    set 4: new -> 3 7 12 25 39 from 528 known 528 added 2027-01-04T13:05:00+01:00"
std::string SetChangeLine(const SetChange& change) {
  return "    set " + std::to_string(change.id) + ": " +
         (change.before ? PlayedSetText(*change.before) : std::string("new")) + " -> " +
         (change.after ? PlayedSetText(*change.after) : std::string("removed")) + "\n";
}

bool IsOfSets(const JournalEntry& entry) {
  return entry.file == kJournalSetsFile;
}

// The entries an undo or a redo takes back: "undo 3" and "redo 3" entry 3, "undo 3..5" entries
// 3 to 5 (an undo of a change and all after it). nullopt for an entry that is a change.
std::optional<std::pair<std::size_t, std::size_t>> TakenBackBy(std::string_view action) {
  std::string_view range;
  if (action.starts_with("undo "))
    range = action.substr(5);
  else if (action.starts_with("redo "))
    range = action.substr(5);
  else
    return std::nullopt;
  const std::size_t dots = range.find("..");
  const int first = PlainNumber(range.substr(0, dots));
  const int last = dots == std::string_view::npos ? first : PlainNumber(range.substr(dots + 2));
  if (first < 1 || last < first)
    return std::nullopt;
  return std::pair{static_cast<std::size_t>(first), static_cast<std::size_t>(last)};
}

bool IsUndo(const JournalEntry& entry) {
  return entry.action.starts_with("undo ");
}

// What the journal's entries, read in order, leave in effect. An undo takes back entries; an
// undo that is itself taken back (by a redo, or by an undo of an undo in a journal of an older
// version) takes nothing back. Entries that never reached the history do nothing at all.
struct JournalState {
  explicit JournalState(std::span<const JournalEntry> entries,
                        const std::vector<std::size_t>& notMade)
      : made(entries.size(), true), takenBackBy(entries.size(), 0) {
    for (std::size_t n : notMade)
      made[n - 1] = false;
    // Newest first: whether an entry is in effect depends only on the entries after it.
    for (std::size_t n = entries.size(); n >= 1; --n) {
      if (!inEffect(n))
        continue;
      if (const auto range = TakenBackBy(entries[n - 1].action)) {
        // An undo of a range takes back the entries in it of its own file: a change of the
        // played sets and a change of the history are taken back each on its own.
        for (std::size_t k = range->first; k <= std::min(range->second, n - 1); ++k) {
          if (takenBackBy[k - 1] == 0 && entries[k - 1].file == entries[n - 1].file)
            takenBackBy[k - 1] = n;
        }
      }
    }
    // Oldest first: an undo can be redone until a change is made after it.
    for (std::size_t n = 1; n <= entries.size(); ++n) {
      if (!made[n - 1])
        continue;
      const JournalEntry& entry = entries[n - 1];
      if (IsUndo(entry)) {
        redoable.push_back(n);
        redoEndedBy = 0;
      } else if (const auto redone = TakenBackBy(entry.action)) {
        std::erase(redoable, redone->first);
      } else {
        if (!redoable.empty())
          redoEndedBy = n;
        redoable.clear();
      }
      anyUndo = anyUndo || IsUndo(entry);
    }
  }
  bool inEffect(std::size_t n) const { return made[n - 1] && takenBackBy[n - 1] == 0; }

  std::vector<bool> made;                // [n - 1]: entry n reached the history
  std::vector<std::size_t> takenBackBy;  // [n - 1]: the entry that took n back, or 0
  std::vector<std::size_t> redoable;     // undos that redo brings back, the next last
  std::size_t redoEndedBy = 0;  // the change after the last undo, which ended what could be redone
  bool anyUndo = false;
};

// "entry 3 (import, 2026-12-24T12:00:03+01:00)"
std::string EntryText(std::span<const JournalEntry> entries, std::size_t n) {
  return "entry " + std::to_string(n) + " (" + entries[n - 1].action + ", " + entries[n - 1].when +
         ")";
}

}  // namespace

int Tool::Show(const Arguments& a) {
  std::optional<int> last;
  if (a.options.contains("--last")) {
    last = Number(a, "--last", 1, DrawHistory::kMaxDraws);
    if (!last)
      return kExitUsage;
  }
  const std::optional<DrawHistory> history = LoadHistory();
  if (!history)
    return kExitFailed;
  const int first = last ? std::max(0, history->drawCount() - *last) : 0;
  for (int d = first; d < history->drawCount(); ++d) {
    out_ << RightAligned(d, 5) << "  " << FitTo(DateText(d), 28) << "  "
         << NumbersColumn(history->Archive(d)) << "\n";
  }
  return kExitDone;
}

int Tool::Export(const Arguments& a) {
  if (a.positional.empty())
    return Usage("export needs a FILE, or - for standard output");
  const std::optional<DrawHistory> history = LoadHistory();
  if (!history)
    return kExitFailed;
  return WriteExport(a.positional.front(), ExportCsv(*history),
                     Plural(static_cast<std::size_t>(history->drawCount()), "draw"));
}

int Tool::Import(const Arguments& a) {
  if (a.positional.empty())
    return Usage("import needs a FILE, or - for standard input");
  const std::string& path = a.positional.front();
  const bool apply = a.options.contains("--apply");
  const bool replace = a.options.contains("--replace");
  DateFormat format = DateFormat::kAny;
  if (const auto named = a.options.find("--date-format"); named != a.options.end()) {
    const std::optional<DateFormat> given = DateFormatNamed(named->second);
    if (!given) {
      return Usage("--date-format must be one of " + std::string(kDateFormatNames) + ", not " +
                   Quoted(named->second));
    }
    format = *given;
  }
  if (!FolderThere())
    return kExitFailed;
  ParsedImport parsed;
  {
    const std::unique_ptr<std::istream> input = OpenImport(path);
    if (!input)
      return kExitFailed;
    parsed = ParseImport(*input, format);
  }
  if (!parsed.problems.empty()) {
    ListProblems(path, parsed.problems);
    return Fail("nothing was imported: " + Plural(parsed.problems.count(), "problem") + " in " +
                path);
  }
  // Held from here on, so that no other writer changes the history between reading and writing.
  if (apply) {
    const bool made = system_.KindOfFolder(folder_) == ToolSystem::FolderKind::kMissing;
    if (!TakeFolder("import"))
      return kExitFailed;
    if (made)
      err_ << kTool << "made the folder " << folder_ << " for the history; it did not exist\n";
  }
  const std::optional<DrawHistory> current = LoadHistory();
  if (!current)
    return kExitFailed;
  MergedImport merged = MergeImport(*current, parsed.rows, replace);
  if (!merged.problems.empty()) {
    ListProblems(path, merged.problems);
    return Fail("nothing was imported: " + Plural(merged.problems.count(), "row") + " of " + path +
                " cannot be taken into the history");
  }
  std::string why;
  const std::optional<DrawHistory> changed = DrawHistory::FromArchive(merged.archive, &why);
  if (!changed)
    return Fail("nothing was imported: with " + path + " " + why);
  const std::vector<JournalChange> changes =
      DiffHistories(current->ArchiveView(), changed->ArchiveView());
  if (changes.empty()) {
    out_ << "Nothing to change: the history already holds every draw of " << path << ".\n";
    return kExitDone;
  }
  out_ << (apply ? "Importing " : "Importing would make ") << Plural(changes.size(), "change")
       << ":\n";
  for (const JournalChange& change : changes)
    out_ << ChangeLine(change);
  if (!apply) {
    out_ << "Nothing has been changed yet: add --apply to make these changes.\n";
    return kExitDone;
  }
  // Nothing is changed that the user could not be shown.
  if (!OutputWritten())
    return Fail("nothing was imported");
  if (const int done = SaveChanges(*changed, "import"); done != kExitDone)
    return done;
  out_ << "Done. 'varnel-history undo' takes " << (changes.size() == 1 ? "it" : "them")
       << " back.\n";
  return kExitDone;
}

int Tool::Log(const Arguments&) {
  const std::optional<std::vector<JournalEntry>> entries = LoadJournal();
  if (!entries)
    return kExitFailed;
  if (entries->empty()) {
    out_ << "No changes have been saved yet.\n";
    return kExitDone;
  }
  // An entry whose change never reached its file (its writer ended in between) is listed, and
  // said to be not made.
  const FileText file = system_.ReadDataFile(system_.HistoryPath(folder_));
  const std::optional<DrawHistory> history =
      file.missing ? DrawHistory::Supplied()
                   : (file.text ? ParseHistoryFile(*file.text) : std::nullopt);
  const FileText setsFile = system_.ReadDataFile(system_.TicketsPath(folder_));
  const std::optional<PlayedSets> sets =
      setsFile.missing ? PlayedSets{}
                       : (setsFile.text ? ParsePlayedSetsFile(*setsFile.text) : std::nullopt);
  const JournalState state(*entries, NotMade(*entries, history, sets));
  if (std::any_of(entries->begin(), entries->end(), IsOfSets))
    out_ << "Each entry changed the draw history, or the played sets where it says so.\n";
  for (std::size_t n = 0; n < entries->size(); ++n) {
    const JournalEntry& entry = (*entries)[n];
    const bool ofSets = IsOfSets(entry);
    const std::size_t takenBackBy = state.takenBackBy[n];
    const bool noChange =
        ofSets ? entry.setChanges.empty() && !entry.nextId : entry.changes.empty();
    out_ << RightAligned(static_cast<int>(n + 1), 4) << "  " << entry.when << "  " << entry.action
         << (ofSets ? "  (played sets)" : "") << (noChange ? "  (no change)" : "")
         << (state.made[n] ? ""
             : ofSets      ? "  (not made: its writer ended before the played sets were replaced)"
                           : "  (not made: its writer ended before the history was replaced)")
         << (takenBackBy > 0 ? "  (taken back by entry " + std::to_string(takenBackBy) + ")" : "")
         << "\n";
    for (const JournalChange& change : entry.changes)
      out_ << ChangeLine(change);
    for (const SetChange& change : entry.setChanges)
      out_ << SetChangeLine(change);
  }
  return kExitDone;
}

int Tool::Undo(const Arguments& a) {
  std::optional<int> chosen;
  if (!a.positional.empty()) {
    chosen = PlainNumber(a.positional.front());
    if (*chosen < 1)
      return Usage("undo takes the number of a journal entry, as 'log' shows it");
  }
  return TakeBack(chosen, false);
}

int Tool::Redo(const Arguments&) {
  return TakeBack(std::nullopt, true);
}

int Tool::TakeBack(std::optional<int> chosen, bool redo) {
  const std::string_view command = redo ? "redo" : "undo";
  if (!TakeFolder(command))
    return kExitFailed;
  const std::optional<std::vector<JournalEntry>> entries = LoadJournal();
  if (!entries)
    return Fail("nothing can be " + std::string(redo ? "redone" : "undone") +
                " while the journal cannot be read");
  if (entries->empty())
    return Fail("the journal holds no changes, so there is nothing to " + std::string(command));
  const std::optional<DrawHistory> current = LoadHistory();
  if (!current)
    return kExitFailed;
  const std::optional<PlayedSets> sets = LoadSets();
  if (!sets)
    return kExitFailed;
  // An entry whose writer ended before its file was replaced changed nothing, and is passed
  // over.
  const JournalState state(*entries, NotMade(*entries, current, sets));
  std::size_t last = entries->size();
  while (last > 0 && !state.made[last - 1])
    --last;
  if (last == 0) {
    return Fail("no change in the journal reached its file, so there is nothing to " +
                std::string(command));
  }

  // The entry taken back, and whether only it is (the entries of its file after it then add up
  // to no change at all), or it and everything of its file after it.
  std::size_t target = 0;
  bool alone = true;
  if (redo) {
    if (state.redoable.empty()) {
      if (state.redoEndedBy > 0) {
        return Fail("nothing to redo: " + EntryText(*entries, state.redoEndedBy) +
                    " came after the last undo, and a change ends what can be redone");
      }
      return Fail(state.anyUndo ? "everything undone has been redone, so there is nothing to redo"
                                : "nothing has been undone, so there is nothing to redo");
    }
    target = state.redoable.back();
  } else if (chosen) {
    if (static_cast<std::size_t>(*chosen) > last) {
      return Fail("the journal has no entry " + std::to_string(*chosen) + "; its last is " +
                  std::to_string(last));
    }
    target = static_cast<std::size_t>(*chosen);
  } else {
    for (std::size_t n = last; n >= 1 && target == 0; --n) {
      if (state.inEffect(n) && !IsUndo((*entries)[n - 1]))
        target = n;
    }
    if (target == 0) {
      return Fail(
          "every change in the journal is taken back already, so there is nothing to "
          "undo ('varnel-history redo' brings back what the last undo took back)");
    }
  }
  const bool ofSets = IsOfSets((*entries)[target - 1]);
  // The newest entry of the target's file that reached it: an undo of entry N takes back N and
  // the entries of its file after it.
  std::size_t lastOfFile = last;
  while (lastOfFile > target &&
         (!state.made[lastOfFile - 1] || IsOfSets((*entries)[lastOfFile - 1]) != ofSets))
    --lastOfFile;
  if (chosen && !redo)
    alone = target == lastOfFile;

  std::string why;
  std::vector<std::string> lines;
  std::optional<DrawHistory> reverted;
  std::optional<PlayedSets> revertedSets;
  const std::string cannot = "cannot " + std::string(command);
  if (ofSets) {
    if (alone && target < entries->size()) {
      const std::optional<PlayedSets> after = RevertSetEntries(*sets, *entries, target, &why);
      // The next id is left out: an undo of an add keeps it, so that no id is given twice.
      if (after && after->sets != sets->sets) {
        return Fail(cannot + " " + EntryText(*entries, target) +
                    ": the entries after it changed the played sets. Nothing was changed.");
      }
      if (!after)
        return Fail(cannot + ": " + why + ". Nothing was changed.");
    }
    revertedSets = RevertSetEntries(*sets, *entries, target - 1, &why);
    if (!revertedSets)
      return Fail(cannot + ": " + why + ". Nothing was changed.");
    // Ids are never given again, even those of sets an undo takes back.
    revertedSets->nextId = std::max(revertedSets->nextId, sets->nextId);
    JournalEntry diff;
    DiffPlayedSets(*sets, *revertedSets, diff);
    for (const SetChange& change : diff.setChanges)
      lines.push_back(SetChangeLine(change));
  } else {
    if (alone && target < entries->size()) {
      const std::optional<DrawHistory> after = RevertEntries(*current, *entries, target, &why);
      if (after && !std::ranges::equal(after->ArchiveView(), current->ArchiveView())) {
        return Fail(cannot + " " + EntryText(*entries, target) +
                    ": the entries after it changed the history. Nothing was changed.");
      }
      if (!after)
        return Fail(cannot + ": " + why + ". Nothing was changed.");
    }
    reverted = RevertEntries(*current, *entries, target - 1, &why);
    if (!reverted)
      return Fail(cannot + ": " + why + ". Nothing was changed.");
    for (const JournalChange& change :
         DiffHistories(current->ArchiveView(), reverted->ArchiveView()))
      lines.push_back(ChangeLine(change));
  }
  std::string action;
  if (redo) {
    action = "redo " + std::to_string(target);
    out_ << "Redoing what " << EntryText(*entries, target) << " took back: ";
  } else if (alone) {
    action = "undo " + std::to_string(target);
    out_ << "Undoing " << EntryText(*entries, target) << ": ";
  } else {
    action = "undo " + std::to_string(target) + ".." + std::to_string(lastOfFile);
    out_ << "Undoing entries " << target << " to " << lastOfFile
         << (ofSets ? " of the played sets" : "") << ": ";
  }
  out_ << Plural(lines.size(), "change") << (lines.empty() ? ".\n" : ":\n");
  for (const std::string& line : lines)
    out_ << line;
  if (!OutputWritten())
    return Fail(redo ? "nothing was redone" : "nothing was undone");
  if (const int done = ofSets ? SaveSets(*revertedSets, action) : SaveChanges(*reverted, action);
      done != kExitDone)
    return done;
  out_ << (redo ? "Done. 'varnel-history undo' takes it back again.\n"
                : "Done. 'varnel-history redo' brings it back.\n");
  return kExitDone;
}

int Tool::Check(const Arguments&) {
  if (!FolderThere())
    return kExitFailed;
  bool sound = true;
  const std::string historyPath = system_.HistoryPath(folder_);
  const FileText file = system_.ReadDataFile(historyPath);
  std::optional<DrawHistory> history;
  if (file.missing) {
    history = DrawHistory::Supplied();
    out_ << historyPath << ": none; the built-in history of "
         << Plural(static_cast<std::size_t>(history->drawCount()), "draw") << " is in use.\n";
  } else if (!file.text) {
    out_ << historyPath << ": NOT SOUND: " << file.error << "\n";
    sound = false;
  } else {
    std::string why;
    history = ParseHistoryFile(*file.text, &why);
    if (history) {
      const std::vector<JournalChange> entered =
          DiffHistories(SuppliedDraws(), history->ArchiveView());
      out_ << historyPath << ": sound, "
           << Plural(static_cast<std::size_t>(history->drawCount()), "draw")
           << (entered.empty()
                   ? ", the same as the built-in history"
                   : " (" + Plural(entered.size(), "change") + " from the built-in history)")
           << ".\n";
    } else {
      out_ << historyPath << ": NOT SOUND: " << why << "\n";
      sound = false;
    }
  }

  const std::string setsPath = system_.TicketsPath(folder_);
  const FileText setsFile = system_.ReadDataFile(setsPath);
  std::optional<PlayedSets> sets;
  if (setsFile.missing) {
    sets = PlayedSets{};
    out_ << setsPath << ": none (no played set has been kept yet).\n";
  } else if (!setsFile.text) {
    out_ << setsPath << ": NOT SOUND: " << setsFile.error << "\n";
    sound = false;
  } else {
    std::string why;
    sets = ParsePlayedSetsFile(*setsFile.text, &why);
    if (sets) {
      out_ << setsPath << ": sound, " << Plural(sets->sets.size(), "played set") << ", the next id "
           << sets->nextId << ".\n";
    } else {
      out_ << setsPath << ": NOT SOUND: " << why << "\n";
      sound = false;
    }
  }

  const std::string journalPath = system_.JournalPath(folder_);
  const FileText journal = system_.ReadDataFile(journalPath);
  if (journal.missing) {
    out_ << journalPath << ": none yet (nothing has been saved since it began).\n";
  } else if (!journal.text) {
    out_ << journalPath << ": NOT SOUND: " << journal.error << "\n";
    sound = false;
  } else {
    std::string why;
    JournalReading reading;
    std::vector<std::size_t> notApplied;
    const std::optional<std::vector<JournalEntry>> entries =
        ParseJournal(*journal.text, &why, &reading);
    if (!entries) {
      out_ << journalPath << ": NOT SOUND: " << why << "\n";
      sound = false;
    } else if ((history && !RevertEntries(*history, *entries, 0, &why, &notApplied)) ||
               (sets && !RevertSetEntries(*sets, *entries, 0, &why, &notApplied))) {
      out_ << journalPath << ": NOT SOUND: " << why << "\n";
      sound = false;
    } else {
      std::sort(notApplied.begin(), notApplied.end());
      out_ << journalPath << ": sound, " << Plural(entries->size(), "entry", "entries") << ".\n";
      // Both come from a program that ended during a Save; the history file is whole.
      if (reading.cutShort) {
        out_ << journalPath << ": its last line was cut short while it was written; that "
             << "Save never reached the history file, and the next one takes the line off.\n";
      }
      for (auto n = notApplied.rbegin(); n != notApplied.rend(); ++n) {
        if (IsOfSets((*entries)[*n - 1])) {
          out_ << journalPath << ": entry " << *n << " never reached the played sets' file (its "
               << "writer ended during that change); undo passes over it.\n";
          continue;
        }
        out_ << journalPath << ": entry " << *n << " never reached the history file (the "
             << "program ended during that Save); undo passes over it.\n";
      }
    }
  }
  out_ << (sound ? "All are sound.\n" : "Not sound: see above.\n");
  return sound ? kExitDone : kExitFailed;
}

}  // namespace varnel::companion::tool
