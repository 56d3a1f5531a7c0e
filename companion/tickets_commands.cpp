// The played sets' commands: tickets add, list, remove, export, import and check.

#include <algorithm>
#include <span>

#include "companion/draw_csv.h"
#include "companion/history_tool_internal.h"
#include "companion/ticket_csv.h"
#include "figures/text_format.h"
#include "figures/ticket_checks.h"
#include "history/draw_calendar.h"
#include "history/draw_text.h"
#include "history/played_sets_file.h"

namespace varnel::companion::tool {

// Finds the command named by the first argument in a table, checks the options and the number of
// arguments against its entry, then runs its method. The methods rely on these checks: TicketsAdd
// reads positional[1] to positional[5], and TicketsRemove reads positional[1], without looking at
// the size first. A new command therefore needs a correct entry here as well as a method.
int Tool::Tickets(const Arguments& a) {
  const std::string kWhat = "add, list, remove, export, import or check";
  if (a.positional.empty())
    return Usage("tickets needs what to do: " + kWhat);
  struct Sub {
    std::string_view name;
    std::set<std::string> options;
    std::size_t arguments;  // after the name; check takes none or one
    std::string_view needs;
    int (Tool::*run)(const Arguments&);
  };
  static const Sub kSubs[] = {
      {"add",
       {"--name", "--from", "--draws"},
       5,
       "five numbers, N1 N2 N3 N4 N5",
       &Tool::TicketsAdd},
      {"list", {}, 0, "", &Tool::TicketsList},
      {"remove", {}, 1, "the ID of a set, as 'tickets list' shows it", &Tool::TicketsRemove},
      {"export", {}, 1, "a FILE, or - for standard output", &Tool::TicketsExport},
      {"import", {"--apply"}, 1, "a FILE, or - for standard input", &Tool::TicketsImport},
      {"check", {"--draw", "--summary"}, 1, "", &Tool::TicketsCheck},
  };
  const std::string& what = a.positional.front();
  const auto sub = std::find_if(std::begin(kSubs), std::end(kSubs),
                                [&](const Sub& s) { return s.name == what; });
  if (sub == std::end(kSubs))
    return Usage("unknown tickets command " + Quoted(what) + "; it is one of " + kWhat);
  const std::string named = "tickets " + std::string(sub->name);
  for (const auto& [option, value] : a.options) {
    if (!sub->options.contains(option))
      return Usage(option + " does not apply to " + named);
  }
  // The command's own name is positional[0], so "remove 4 5" gives 2, one more than the 1 allowed,
  // and the message names positional[2], the "5".
  const std::size_t given = a.positional.size() - 1;
  if (given > sub->arguments)
    return Usage("unexpected argument " + Quoted(a.positional[sub->arguments + 1]) + " for " +
                 named);
  // An empty `needs` turns the count into an upper limit only: "tickets check" passes with no ID,
  // while "tickets remove" is refused.
  if (given < sub->arguments && !sub->needs.empty())
    return Usage(named + " needs " + std::string(sub->needs));
  return (this->*(sub->run))(a);
}

namespace {

// "draw 528, Monday January 4, 2027"
std::string DrawAndDate(int index) {
  return "draw " + std::to_string(index) + ", " + DateText(index);
}

// A set as messages tell it: "set 4 (3 7 12 25 39, from draw 528, Monday January 4, 2027, for
// 10 drawings, \"Lucky\")".
std::string SetText(const PlayedSet& set) {
  std::array<int, 5> sorted = set.numbers;
  std::sort(sorted.begin(), sorted.end());
  std::string text = "set " + std::to_string(set.id) + " (";
  for (std::size_t j = 0; j < sorted.size(); ++j)
    text += (j > 0 ? " " : "") + std::to_string(sorted[j]);
  text += ", from " + DrawAndDate(set.from) +
          (set.draws ? ", for " + Plural(static_cast<std::size_t>(*set.draws), "drawing")
                     : std::string(", open-ended"));
  if (!set.name.empty())
    text += ", " + Quoted(set.name, kMaxPlayedSetNameBytes);
  return text + ")";
}

// The same set, whatever its id and however its numbers were ordered: what an import skips.
bool SameSet(const PlayedSet& a, const PlayedSet& b) {
  // knownBefore is not compared either, as a CSV row does not carry it. addedAt is, so the same
  // five numbers added at another time count as another set.
  std::array<int, 5> x = a.numbers;
  std::array<int, 5> y = b.numbers;
  std::sort(x.begin(), x.end());
  std::sort(y.begin(), y.end());
  return x == y && a.name == b.name && a.from == b.from && a.draws == b.draws &&
         a.addedAt == b.addedAt;
}

}  // namespace

// Works in a fixed order: the arguments are checked first, then the folder is taken, the files are
// loaded, the set is added in memory and told to the user, and only then saved. A return before
// SaveSets leaves the files as they were.
int Tool::TicketsAdd(const Arguments& a) {
  PlayedSet set;
  for (std::size_t j = 0; j < set.numbers.size(); ++j) {
    const std::string& text = a.positional[j + 1];
    const int n = PlainNumber(text);
    if (n < 1 || n > kHighestNumber)
      return Usage("a set's numbers are from 1 to 39, not " + Quoted(text));
    // Compares only with the slots before j; the later ones have not been read yet.
    for (std::size_t k = 0; k < j; ++k) {
      if (set.numbers[k] == n)
        return Usage("the number " + std::to_string(n) +
                     " is given twice; a set is five different numbers");
    }
    set.numbers[j] = n;
  }
  if (const auto name = a.options.find("--name"); name != a.options.end()) {
    set.name = std::string(Trimmed(name->second));
    if (std::string why = PlayedSetNameProblem(set.name); !why.empty())
      return Usage("--name: " + why);
  }
  if (a.options.contains("--draws")) {
    const std::optional<int> draws = Number(a, "--draws", 1, DrawHistory::kMaxDraws);
    if (!draws)
      return kExitUsage;
    set.draws = *draws;
  }
  std::optional<int> from;
  if (const auto given = a.options.find("--from"); given != a.options.end()) {
    const std::string& text = given->second;
    // A hyphen means a date, anything else an index. A text like "-5" also comes this way and is
    // refused, as it does not split into three parts.
    if (text.find('-') != std::string::npos) {
      const std::vector<std::string_view> parts = SplitAt(text, '-');
      // The widths are checked as well as the digits: "2027-1-4" gives the year 2027 but -1 for
      // month and day, so it is refused as no calendar date.
      const int year = parts.size() == 3 && parts[0].size() == 4 ? PlainNumber(parts[0]) : -1;
      const int month = parts.size() == 3 && parts[1].size() == 2 ? PlainNumber(parts[1]) : -1;
      const int day = parts.size() == 3 && parts[2].size() == 2 ? PlainNumber(parts[2]) : -1;
      if (!IsCalendarDate(year, month, day))
        return Usage("--from takes a draw INDEX or a DATE written YYYY-MM-DD, not " + Quoted(text));
      from = DrawOnDate(year, month, day);
      if (!from) {
        // When the next drawing is draw 0, there is none before it to name, hence the test on
        // `next`.
        const int next = FirstDrawFrom(year, month, day);
        return Usage("there was no drawing on " + text + "; the next one after it is " +
                     DrawAndDate(next) +
                     (next > 0 ? " and the one before it " + DrawAndDate(next - 1) : ""));
      }
    } else {
      const std::optional<int> index = Number(a, "--from", 0, DrawHistory::kMaxDraws);
      if (!index)
        return kExitUsage;
      from = *index;
    }
  }
  // Taken before the loads, so that no other writer can change the history or the sets between
  // reading them here and saving. Loading first could write back an outdated list.
  if (!TakeFolder("add the set"))
    return kExitFailed;
  const std::optional<DrawHistory> history = LoadHistory();
  if (!history)
    return kExitFailed;
  std::optional<PlayedSets> sets = LoadSets();
  if (!sets)
    return kExitFailed;
  // NewPlayedSet makes the set from the numbers, the count of saved draws and the time; what the
  // user gave is then laid over it. Without --from, the start it chose stays.
  PlayedSet entered = NewPlayedSet(set.numbers, history->drawCount(), system_.Now());
  entered.name = std::move(set.name);
  entered.draws = set.draws;
  entered.from = from.value_or(entered.from);
  set = std::move(entered);
  int id = 0;
  // Changes only the sets in memory, so a refusal here needs nothing undone.
  if (std::string why = AddPlayedSet(*sets, set, &id); !why.empty())
    return Fail("the set cannot be kept: " + why + ". Nothing was changed.");
  set.id = id;
  out_ << "Keeping " << SetText(set) << ".\n";
  if (set.from < set.knownBefore) {
    // One past the last known draw the set covers. With 528 draws known, a set from 520 for 3
    // drawings gives min(528, 523) = 523, told as 520 to 522; for 10 drawings it gives 528, told
    // as 520 to 527. An open-ended set adds knownBefore itself to its start, so the minimum is
    // knownBefore.
    const int lastKnown = std::min(set.knownBefore, set.from + set.draws.value_or(set.knownBefore));
    out_ << "Draws " << set.from << " to " << lastKnown - 1
         << " were drawn already: they are marked known, and left out of its p-value.\n";
  }
  // Checked before saving: if the user could not be told what is being kept, the set is not kept.
  if (!OutputWritten())
    return Fail("nothing was changed");
  if (const int done = SaveSets(*sets, AddSetAction(id)); done != kExitDone)
    return done;
  out_ << "Done. 'varnel-history undo' takes it back.\n";
  return kExitDone;
}

// Writes CSV for one set or for all: a line for each checked draw, or with --summary a line for
// each set. It changes nothing, so it does not take the data folder.
int Tool::TicketsCheck(const Arguments& a) {
  const bool summary = a.options.contains("--summary");
  if (summary && a.options.contains("--draw"))
    return Usage("--draw does not apply to tickets check --summary");
  std::optional<int> id;
  if (a.positional.size() > 1) {
    id = PlainNumber(a.positional[1]);
    if (*id < 1)
      return Usage("tickets check takes the ID of a set, as 'tickets list' shows it, not " +
                   Quoted(a.positional[1]));
  }
  const std::optional<DrawHistory> history = LoadHistory();
  if (!history)
    return kExitFailed;
  std::optional<int> draw;
  // Read only after the history is loaded, because the upper limit is the index of the last saved
  // draw: 528 draws allow 0 to 527.
  if (a.options.contains("--draw")) {
    draw = Number(a, "--draw", 0, history->drawCount() - 1);
    if (!draw)
      return kExitUsage;
  }
  const std::optional<PlayedSets> sets = LoadSets();
  if (!sets)
    return kExitFailed;
  std::vector<PlayedSet> chosen;
  if (id) {
    const PlayedSet* found = sets->Find(*id);
    if (found == nullptr)
      return Fail("there is no set " + std::to_string(*id) +
                  " ('tickets list' shows the sets kept)");
    chosen.push_back(*found);
  } else {
    chosen = sets->sets;
  }
  if (summary) {
    out_ << "id,name,draws,known,matches,m0,m1,m2,m3,m4,m5,e0,e1,e2,e3,e4,e5,expected,p_value\n";
    // The summaries are matched to `chosen` by position, as the names come from there; the two
    // lists must keep the same order.
    const std::vector<PlayedSetSummary> summaries = SummarizePlayedSets(chosen, *history);
    for (std::size_t n = 0; n < chosen.size(); ++n) {
      const PlayedSetSummary& s = summaries[n];
      out_ << s.id << "," << CsvField(chosen[n].name) << "," << s.draws << "," << s.known << ","
           << s.matches;
      // The counts for 0 to 5 matches come first, then the expected counts, in the order of the
      // header above; changing one means changing the other.
      for (int m : s.drawsWithMatches)
        out_ << "," << m;
      // As backtest gives them: in the fewest digits that read back exactly.
      for (double e : s.expectedDrawsWithMatches)
        out_ << "," << ExactFigure(e);
      out_ << "," << ExactFigure(s.expectedMatches) << "," << ExactFigure(s.pValue) << "\n";
    }
    return kExitDone;
  }
  out_ << "id,index,matches,known\n";
  for (const PlayedSet& set : chosen) {
    std::vector<TicketCheck> checks;
    if (draw) {
      // A set for which this draw gives no check adds no line, so the output can be the header
      // alone.
      if (const std::optional<TicketCheck> one = CheckPlayedSetAt(set, *history, *draw))
        checks.push_back(*one);
    } else {
      checks = CheckPlayedSet(set, *history);
    }
    // A set's lines made as one text: a thousand sets over the longest history are millions.
    const std::string prefix = std::to_string(set.id) + ",";
    std::string lines;
    // After the prefix, a line takes up to 7 characters besides the index: a comma, the matches
    // digit and ",yes" with its newline. 12 leaves 5 digits for the index. A longer one would
    // still be right, as the string grows.
    lines.reserve(checks.size() * (prefix.size() + 12));
    for (const TicketCheck& check : checks) {
      lines += prefix;
      lines += std::to_string(check.index);
      lines += ',';
      // One character is enough, since a set of five numbers has 0 to 5 matches.
      lines += static_cast<char>('0' + check.matches);
      lines += check.known ? ",yes\n" : ",no\n";
    }
    out_ << lines;
  }
  return kExitDone;
}

int Tool::TicketsList(const Arguments&) {
  const std::optional<PlayedSets> sets = LoadSets();
  if (!sets)
    return kExitFailed;
  // The same text as an export, so a list sent to a file can be imported again.
  out_ << ExportSetsCsv(*sets);
  return kExitDone;
}

int Tool::TicketsExport(const Arguments& a) {
  const std::optional<PlayedSets> sets = LoadSets();
  if (!sets)
    return kExitFailed;
  return WriteExport(a.positional[1], ExportSetsCsv(*sets),
                     Plural(sets->sets.size(), "played set"));
}

int Tool::TicketsRemove(const Arguments& a) {
  const int id = PlainNumber(a.positional[1]);
  if (id < 1)
    return Usage("tickets remove takes the ID of a set, as 'tickets list' shows it, not " +
                 Quoted(a.positional[1]));
  if (!TakeFolder("remove the set"))
    return kExitFailed;
  std::optional<PlayedSets> sets = LoadSets();
  if (!sets)
    return kExitFailed;
  const PlayedSet* found = sets->Find(id);
  if (found == nullptr) {
    return Fail("there is no set " + std::to_string(id) +
                " ('tickets list' shows the sets "
                "kept). Nothing was changed.");
  }
  // Told before the removal, because `found` points into the sets and may not be used once
  // RemovePlayedSet has changed them.
  out_ << "Removing " << SetText(*found) << ".\n";
  RemovePlayedSet(*sets, id);
  // As when adding, a message that did not get out stops the save.
  if (!OutputWritten())
    return Fail("nothing was changed");
  if (const int done = SaveSets(*sets, RemoveSetAction(id)); done != kExitDone)
    return done;
  out_ << "Done. 'varnel-history undo' brings it back; its id is not given to another set.\n";
  return kExitDone;
}

// Without --apply this is a trial: it goes through the same reading, comparing and adding on a
// copy, and stops short of the save. The whole file is imported or none of it: one bad row, or one
// set that cannot be added, ends the command with nothing saved.
int Tool::TicketsImport(const Arguments& a) {
  const std::string& path = a.positional[1];
  const bool apply = a.options.contains("--apply");
  // The loads come only after the input has been read, so this tells of a missing folder before
  // standard input is consumed.
  if (!FolderThere())
    return kExitFailed;
  ParsedSets parsed;
  {
    const std::unique_ptr<std::istream> input = OpenImport(path);
    if (!input)
      return kExitFailed;
    parsed = ParseSetsCsv(*input);
  }
  if (!parsed.problems.empty()) {
    ListProblems(path, parsed.problems);
    return Fail("nothing was imported: " + Plural(parsed.problems.count(), "problem") + " in " +
                path);
  }
  // Only a real import takes the folder, and it does so before the loads, so that the sets
  // compared with are the ones the save replaces.
  if (apply && !TakeFolder("import the sets"))
    return kExitFailed;
  const std::optional<DrawHistory> history = LoadHistory();
  if (!history)
    return kExitFailed;
  const std::optional<PlayedSets> current = LoadSets();
  if (!current)
    return kExitFailed;
  // The copy grows with each row added, so a row repeated within the file is found as well: the
  // second one is reported as the same as the set the first one became.
  PlayedSets sets = *current;
  std::vector<std::string> skipped;
  std::vector<int> addedIds;
  for (const ImportedSet& row : parsed.sets) {
    const auto same = std::find_if(sets.sets.begin(), sets.sets.end(),
                                   [&](const PlayedSet& kept) { return SameSet(kept, row.set); });
    if (same != sets.sets.end()) {
      skipped.push_back(path + ": line " + std::to_string(row.line) + ": the same as set " +
                        std::to_string(same->id) + ", which is kept already; left out\n");
      continue;
    }
    PlayedSet set = row.set;
    // What was drawn before it came here proves nothing about it, whenever it says it was
    // chosen: a file can be written after the drawings.
    set.knownBefore = history->drawCount();
    int id = 0;
    // Rows added before this one are in the copy only, so returning here drops them all.
    if (std::string why = AddPlayedSet(sets, set, &id); !why.empty()) {
      return Fail(path + ": line " + std::to_string(row.line) + ": " + why +
                  ". Nothing was imported.");
    }
    addedIds.push_back(id);
  }
  // Held back until every row has been added, so a failed import does not list rows it left out.
  for (const std::string& line : skipped)
    err_ << line;
  // A file with the header and no rows ends here too.
  if (addedIds.empty()) {
    out_ << "Nothing to change: every set of " << path << " is kept already.\n";
    return kExitDone;
  }
  out_ << (apply ? "Importing " : "Importing would add ") << Plural(addedIds.size(), "set")
       << ":\n";
  // In a trial these are the ids the sets would get now; they are not reserved, so a later import
  // may give others.
  for (int id : addedIds)
    out_ << "  " << SetText(*sets.Find(id)) << "\n";
  if (!apply) {
    out_ << "Nothing has been changed yet: add --apply to keep these sets.\n";
    return kExitDone;
  }
  if (!OutputWritten())
    return Fail("nothing was imported");
  // One save under one action covers the whole import, so a single undo takes back all of its
  // sets.
  if (const int done = SaveSets(sets, "import sets"); done != kExitDone)
    return done;
  out_ << "Done. 'varnel-history undo' takes " << (addedIds.size() == 1 ? "it" : "them")
       << " back.\n";
  return kExitDone;
}

}  // namespace varnel::companion::tool
