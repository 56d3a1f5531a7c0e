#include "companion/history_tool.h"

#include <algorithm>
#include <map>
#include <set>
#include <span>

#include "companion/draw_csv.h"
#include "companion/ticket_csv.h"
#include "figures/backtest.h"
#include "figures/screen_figures.h"
#include "figures/text_format.h"
#include "figures/ticket_checks.h"
#include "history/draw_calendar.h"
#include "history/draw_text.h"
#include "history/history_file.h"
#include "history/journal.h"
#include "history/supplied_draws.h"

namespace varnel::companion {
namespace {

constexpr std::string_view kTool = "varnel-history: ";

std::string HelpText(const std::string& folder) {
  std::string screens;
  for (const FiguresScreen& screen : FiguresScreens()) {
    screens += "      " + std::string(screen.name) + std::string(22 - screen.name.size(), ' ') +
               std::string(screen.title);
    if (screen.lastPeriod > 0) {
      screens += ", --period " + std::to_string(screen.firstPeriod) + ".." +
                 std::to_string(screen.lastPeriod);
    }
    if (screen.takesNumber)
      screens += ", --number 1..39";
    if (screen.name == "frequency-chart")
      screens += ", --draw INDEX (up to; default the newest)";
    if (screen.name == "trend-graph")
      screens += ", --draw INDEX (from; default 0)";
    screens += "\n";
  }
  return "Usage: varnel-history [--data-dir DIR] COMMAND [OPTIONS]\n"
         "\n"
         "The draws saved by the Varnel Lottery Analyzer: see them, take them out as CSV, bring\n"
         "them in, and take back a change. DIR is the folder of the saved history, by default\n"
         "the program's own: " +
         folder +
         "\n"
         "A DIR given must exist; only 'import --apply' makes it (and says so).\n"
         "\n"
         "Commands:\n"
         "  show [--last N]     the history, one draw a line: index, date, the five numbers\n"
         "  export FILE|-       the history as CSV (" +
         std::string(kCsvHeader) +
         ", dates\n"
         "                      YYYY-MM-DD) into a new FILE, or to standard output\n"
         "  import FILE|- [--apply] [--replace] [--date-format F]\n"
         "                      draws from CSV as exported (the date may be empty), as a\n"
         "                      spreadsheet writes them, or five numbers a line (the history\n"
         "                      from the first draw on); shows what would change and changes\n"
         "                      it only with --apply. Draws entered in the program are never\n"
         "                      replaced or dropped unless --replace. Fields are separated by\n"
         "                      ',', ';', tabs or blanks, may be in double quotes, and the\n"
         "                      columns are found by a header's names: index, date, and n1..n5\n"
         "                      or ball 1..ball 5 (or number 1..5); without a header a row is\n"
         "                      index, date, five numbers or date (or index), five numbers.\n"
         "                      A row with a date and no index is the draw of that date.\n"
         "                      Dates: YYYY-MM-DD, MM/DD/YYYY or DD.MM.YYYY, one format a\n"
         "                      file; --date-format F says which (F: YYYY-MM-DD, MM/DD/YYYY,\n"
         "                      DD/MM/YYYY or DD.MM.YYYY), and is needed when every slashed\n"
         "                      date would be a drawing day read day first as well.\n"
         "  log                 the journal of saved changes, numbered, newest last\n"
         "  undo [N]            takes back the newest change not taken back yet, and says\n"
         "                      which; or entry N and all after it\n"
         "  redo                brings back what the last undo took back, until a new change\n"
         "  figures SCREEN [--period P] [--number N] [--draw INDEX]\n"
         "                      the figures a screen shows, as CSV, by default for period 1 and\n"
         "                      number 1 (as after the program's start); SCREEN is one of\n" +
         screens +
         "  backtest hot|cold|overdue|random [--last D] [--from INDEX] [--summary]\n"
         "                      plays, at every draw from INDEX on (by default D, the first\n"
         "                      with D draws before it; D is 130 unless given), the five\n"
         "                      numbers a way of picking takes from the D draws before it\n"
         "                      alone: hot the five drawn most often, cold least often, overdue\n"
         "                      the longest absent (a number absent from all D counts D), ties\n"
         "                      to the lower number; random the Random Numbers Generator's set\n"
         "                      seeded with the draw's index. CSV: index,n1,n2,n3,n4,n5,matches\n"
         "                      (the five ascending); with --summary one row\n"
         "                      strategy,draws,matches,expected,p_value: expected is what a\n"
         "                      fair game gives, 25/39 a draw, and p_value the chance of a fair\n"
         "                      game's total over as many draws reaching the matches, exactly\n"
         "  tickets add N1 N2 N3 N4 N5 [--name TEXT] [--from INDEX|DATE] [--draws COUNT]\n"
         "                      keeps a set of five numbers you play, from draw INDEX or the\n"
         "                      drawing of DATE (YYYY-MM-DD; by default the next drawing) for\n"
         "                      COUNT drawings (by default for as long as it is kept). Drawings\n"
         "                      already drawn when it is added are known, and prove nothing\n"
         "  tickets list        the kept sets as CSV, numbers sorted, draws empty for a set\n"
         "                      kept open-ended: " +
         std::string(kSetsCsvHeader) +
         "\n"
         "  tickets remove ID   takes set ID out; its id is never given again\n"
         "  tickets export FILE|-\n"
         "                      the sets as 'tickets list' writes them, into a new FILE or to\n"
         "                      standard output\n"
         "  tickets import FILE|- [--apply]\n"
         "                      sets as 'tickets export' writes them: each gets a new id and\n"
         "                      keeps its added_at; drawings drawn by now count as known. Any\n"
         "                      bad row refuses the whole file; without --apply it shows what\n"
         "                      it would do and changes nothing\n"
         "  tickets check [ID] [--draw INDEX]\n"
         "                      how many numbers each set (or set ID) matched in each drawing\n"
         "                      it is played in (or in drawing INDEX), as CSV:\n"
         "                      id,index,matches,known\n"
         "  tickets check [ID] --summary\n"
         "                      each set's record beside the fair game's, as CSV: id,name,\n"
         "                      draws,known,matches, m0..m5 (drawings with 0..5 matches),\n"
         "                      e0..e5 and expected (the fair game's counts and matches over\n"
         "                      the drawings not known), p_value (of matching as many or more\n"
         "                      by chance, over the drawings not known)\n"
         "  check               whether the saved history, the played sets and the journal are\n"
         "                      sound\n"
         "\n"
         "  --help              this text\n"
         "  --version           the version\n"
         "\n"
         "A draw's index is its place in the history: 0 is Friday January 17, 1992.\n"
         "The journal holds the changes of the history and of the played sets; undo and redo\n"
         "take back either kind. Import, undo, redo and the tickets' add, remove and import\n"
         "change nothing while the program runs: it owns the history then.\n"
         "Exit status: 0 done, 1 the work failed, 2 bad usage.\n";
}

// A command's own arguments: its options and the rest.
struct Arguments {
  std::map<std::string, std::string> options;  // "--last" -> "5"; flags -> ""
  std::vector<std::string> positional;
};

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

// "1 change", "3 changes"; `plural` where adding an s will not do.
std::string Plural(std::size_t n, std::string_view word, std::string_view plural = {}) {
  if (n == 1)
    return "1 " + std::string(word);
  return std::to_string(n) + " " + (plural.empty() ? std::string(word) + "s" : std::string(plural));
}

class Tool {
 public:
  Tool(ToolSystem& system, std::ostream& out, std::ostream& err)
      : system_(system), out_(out), err_(err) {}

  // Runs the command, then makes sure its output was all written.
  int RunAndFlush(const std::vector<std::string>& args) {
    const int code = Run(args);
    if (!OutputWritten())
      return code == kExitDone ? kExitFailed : code;
    return code;
  }

 private:
  int Run(const std::vector<std::string>& args);

  int Usage(const std::string& why) {
    err_ << kTool << why << "\n"
         << "Try 'varnel-history --help'.\n";
    return kExitUsage;
  }
  int Fail(const std::string& why) {
    err_ << kTool << why << "\n";
    return kExitFailed;
  }
  // Parses the command's arguments: `flags` take no value, `valued` take one; at most
  // `maxPositional` others. False (after saying why) on anything else.
  bool Parse(const std::vector<std::string>& args, const std::set<std::string>& flags,
             const std::set<std::string>& valued, std::size_t maxPositional, Arguments& parsed);
  // The value of `option` as a number in lo..hi, or nullopt after saying why.
  std::optional<int> Number(const Arguments& parsed, const std::string& option, int lo, int hi);

  // Whether the folder may be read or changed: false, after saying why, for one that must be
  // there already and is not. Commands call it (through the loads) after their own usage checks.
  bool FolderThere() {
    if (!checkFolder_)
      return true;
    switch (system_.KindOfFolder(folder_)) {
      case ToolSystem::FolderKind::kFolder:
        checkFolder_ = false;
        return true;
      case ToolSystem::FolderKind::kMissing:
        Fail("no saved history in " + folder_ + ": the folder does not exist");
        return false;
      case ToolSystem::FolderKind::kNotFolder:
        Fail("no saved history in " + folder_ + ": it is not a folder");
        return false;
    }
    return false;
  }
  // The saved history (the built-in one when nothing is saved), or nullopt after saying why.
  std::optional<DrawHistory> LoadHistory();
  // The journal's entries (none when there is no journal), or nullopt after saying why.
  std::optional<std::vector<JournalEntry>> LoadJournal();
  // Writes the changes out and saves, or says why not.
  int SaveChanges(const DrawHistory& changed, const std::string& action);
  // Takes the data folder, or says who holds it and fails. One writer at a time: what was read
  // before is read again after this.
  bool TakeFolder(std::string_view what) {
    if (!FolderThere())
      return false;
    std::string holder;
    std::string error;
    if (system_.TakeDataFolder(folder_, &holder, &error))
      return true;
    if (holder.starts_with("the analyzer")) {
      Fail("the Varnel Lottery Analyzer is running (" + holder.substr(holder.find(", ") + 2) +
           "), and while it runs it owns the history. Close it, then " + std::string(what) +
           " again. Nothing was changed.");
    } else if (!holder.empty()) {
      Fail("the data folder " + folder_ + " is in use by " + holder + ". " +
           static_cast<char>(what.front() - 'a' + 'A') + std::string(what.substr(1)) +
           " again when it has finished. Nothing was changed.");
    } else {
      Fail(error + ". Nothing was changed.");
    }
    return false;
  }
  void ListProblems(const std::string& path, const ImportProblems& problems);
  // Whether all written to `out_` so far has reached it; says why not when it has not.
  bool OutputWritten();

  int Show(const Arguments& a);
  int Export(const Arguments& a);
  int Import(const Arguments& a);
  int Log(const Arguments& a);
  int Undo(const Arguments& a);
  int Redo(const Arguments& a);
  // Undo (of `chosen`, or of the newest change in effect) or redo.
  int TakeBack(std::optional<int> chosen, bool redo);
  int Figures(const Arguments& a);
  int Backtest(const Arguments& a);
  int Check(const Arguments& a);
  // The played sets: tickets add, list, remove, export, import, check.
  int Tickets(const Arguments& a);
  int TicketsAdd(const Arguments& a);
  int TicketsList(const Arguments& a);
  int TicketsExport(const Arguments& a);
  int TicketsRemove(const Arguments& a);
  int TicketsImport(const Arguments& a);
  int TicketsCheck(const Arguments& a);
  // The kept sets (none when nothing is kept), or nullopt after saying why.
  std::optional<PlayedSets> LoadSets();
  // Saves the sets, or says why not.
  int SaveSets(const PlayedSets& sets, const std::string& action);
  // Which entries of the journal never reached their file, for the history and sets given.
  static std::vector<std::size_t> NotMade(std::span<const JournalEntry> entries,
                                          const std::optional<DrawHistory>& history,
                                          const std::optional<PlayedSets>& sets);

  ToolSystem& system_;
  std::ostream& out_;
  std::ostream& err_;
  std::string folder_;
  bool saved_ = false;         // a change was saved
  bool outputFailed_ = false;  // standard output failed, and the user was told
  bool checkFolder_ = false;   // the folder must be there already
};

int Tool::Run(const std::vector<std::string>& args) {
  std::vector<std::string> rest;
  std::optional<std::string> folder;
  bool help = false;
  bool version = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--data-dir") {
      if (i + 1 >= args.size() || args[i + 1].empty())
        return Usage("--data-dir needs a folder");
      folder = args[++i];
    } else if (args[i] == "--help" || args[i] == "-h") {
      help = true;
    } else if (args[i] == "--version") {
      version = true;
    } else {
      rest.push_back(args[i]);
    }
  }
  folder_ = folder.value_or(system_.DefaultDataFolder());
  if (help) {
    out_ << HelpText(system_.DefaultDataFolder());
    return kExitDone;
  }
  if (version) {
    out_ << "varnel-history " << system_.Version() << "\n";
    return kExitDone;
  }
  if (rest.empty())
    return Usage(
        "a command is needed: show, export, import, log, undo, redo, figures, backtest, tickets or "
        "check");
  if (folder_.empty())
    return Fail("no folder for the program's data could be found; give one with --data-dir");
  const std::string command = rest.front();
  rest.erase(rest.begin());
  struct Command {
    std::string_view name;
    std::set<std::string> flags;
    std::set<std::string> valued;
    std::size_t maxPositional;
    int (Tool::*run)(const Arguments&);
  };
  static const Command kCommands[] = {
      {"show", {}, {"--last"}, 0, &Tool::Show},
      {"export", {}, {}, 1, &Tool::Export},
      {"import", {"--apply", "--replace"}, {"--date-format"}, 1, &Tool::Import},
      {"log", {}, {}, 0, &Tool::Log},
      {"undo", {}, {}, 1, &Tool::Undo},
      {"redo", {}, {}, 0, &Tool::Redo},
      {"figures", {}, {"--period", "--number", "--draw"}, 1, &Tool::Figures},
      {"backtest", {"--summary"}, {"--last", "--from"}, 1, &Tool::Backtest},
      {"check", {}, {}, 0, &Tool::Check},
      {"tickets",
       {"--apply", "--summary"},
       {"--name", "--from", "--draws", "--draw"},
       6,
       &Tool::Tickets},
  };
  const auto found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                  [&](const Command& c) { return c.name == command; });
  if (found == std::end(kCommands))
    return Usage("unknown command " + Quoted(command));
  Arguments a;
  if (!Parse(rest, found->flags, found->valued, found->maxPositional, a))
    return kExitUsage;
  // A folder named on the command line that is not there holds no history: showing the
  // built-in one instead would pass off a mistyped name as an empty history. Only an import
  // that is applied makes the folder.
  checkFolder_ = folder && !(command == "import" && a.options.contains("--apply"));
  return (this->*(found->run))(a);
}

bool Tool::Parse(const std::vector<std::string>& args, const std::set<std::string>& flags,
                 const std::set<std::string>& valued, std::size_t maxPositional,
                 Arguments& parsed) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (flags.contains(arg)) {
      parsed.options[arg] = "";
    } else if (valued.contains(arg)) {
      if (i + 1 >= args.size()) {
        Usage(arg + " needs a value");
        return false;
      }
      parsed.options[arg] = args[++i];
    } else if (arg.size() > 1 && arg.starts_with('-')) {
      Usage("unknown option " + Quoted(arg));
      return false;
    } else if (parsed.positional.size() < maxPositional) {
      parsed.positional.push_back(arg);
    } else {
      Usage("unexpected argument " + Quoted(arg));
      return false;
    }
  }
  return true;
}

std::optional<int> Tool::Number(const Arguments& parsed, const std::string& option, int lo,
                                int hi) {
  const std::string& text = parsed.options.at(option);
  const int value = PlainNumber(text);
  if (value < lo || value > hi) {
    Usage(option + " must be a number from " + std::to_string(lo) + " to " + std::to_string(hi) +
          ", not " + Quoted(text));
    return std::nullopt;
  }
  return value;
}

std::optional<DrawHistory> Tool::LoadHistory() {
  if (!FolderThere())
    return std::nullopt;
  const std::string path = system_.HistoryPath(folder_);
  const FileText file = system_.ReadDataFile(path);
  if (file.missing)
    return DrawHistory::Supplied();
  if (!file.text) {
    Fail(path + ": " + file.error);
    return std::nullopt;
  }
  std::string why;
  std::optional<DrawHistory> history = ParseHistoryFile(*file.text, &why);
  if (!history)
    Fail(path + ": " + why);
  return history;
}

std::optional<std::vector<JournalEntry>> Tool::LoadJournal() {
  if (!FolderThere())
    return std::nullopt;
  const std::string path = system_.JournalPath(folder_);
  const FileText file = system_.ReadDataFile(path);
  if (file.missing)
    return std::vector<JournalEntry>{};
  if (!file.text) {
    Fail(path + ": " + file.error);
    return std::nullopt;
  }
  std::string why;
  std::optional<std::vector<JournalEntry>> entries = ParseJournal(*file.text, &why);
  if (!entries)
    Fail(path + ": " + why);
  return entries;
}

std::optional<PlayedSets> Tool::LoadSets() {
  if (!FolderThere())
    return std::nullopt;
  const std::string path = system_.TicketsPath(folder_);
  const FileText file = system_.ReadDataFile(path);
  if (file.missing)
    return PlayedSets{};
  if (!file.text) {
    Fail(path + ": " + file.error);
    return std::nullopt;
  }
  std::string why;
  std::optional<PlayedSets> sets = ParsePlayedSetsFile(*file.text, &why);
  if (!sets)
    Fail(path + ": " + why);
  return sets;
}

int Tool::SaveSets(const PlayedSets& sets, const std::string& action) {
  std::string why;
  std::string notice;
  const bool saved = system_.SaveTickets(folder_, sets, action, &why, &notice);
  if (!notice.empty())
    err_ << kTool << notice << "\n";
  if (!saved)
    return Fail("the played sets could not be saved: " + why + ". Nothing was changed.");
  saved_ = true;
  return kExitDone;
}

std::vector<std::size_t> Tool::NotMade(std::span<const JournalEntry> entries,
                                       const std::optional<DrawHistory>& history,
                                       const std::optional<PlayedSets>& sets) {
  std::vector<std::size_t> notMade;
  if (history)
    RevertEntries(*history, entries, 0, nullptr, &notMade);
  if (sets)
    RevertSetEntries(*sets, entries, 0, nullptr, &notMade);
  std::sort(notMade.begin(), notMade.end());
  return notMade;
}

int Tool::SaveChanges(const DrawHistory& changed, const std::string& action) {
  std::string why;
  std::string notice;
  const bool saved = system_.SaveHistory(folder_, changed, action, &why, &notice);
  if (!notice.empty())
    err_ << kTool << notice << "\n";
  if (!saved)
    return Fail("the history could not be saved: " + why + ". Nothing was changed.");
  saved_ = true;
  return kExitDone;
}

void Tool::ListProblems(const std::string& path, const ImportProblems& problems) {
  for (const ImportProblem& p : problems.kept()) {
    err_ << path << (p.line > 0 ? ": line " + std::to_string(p.line) : std::string()) << ": "
         << p.why << "\n";
  }
  if (problems.count() > problems.kept().size())
    err_ << path << ": " << Plural(problems.count() - problems.kept().size(), "more problem")
         << "\n";
}

bool Tool::OutputWritten() {
  if (outputFailed_)
    return false;
  if (out_.flush())
    return true;
  outputFailed_ = true;
  const std::string why = system_.OutputError();
  err_ << kTool << "could not write to standard output" << (why.empty() ? "" : ": " + why)
       << (saved_ ? "; the change was saved all the same ('varnel-history log' shows it)" : "")
       << "\n";
  return false;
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
  const std::string csv = ExportCsv(*history);
  const std::string& path = a.positional.front();
  if (path == "-") {
    out_ << csv;
    return kExitDone;
  }
  std::string why;
  if (!system_.WriteNewFile(path, csv, &why))
    return Fail(path + ": " + why);
  err_ << "Exported " << Plural(static_cast<std::size_t>(history->drawCount()), "draw") << " to "
       << path << ".\n";
  return kExitDone;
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
    const InputStream input = system_.OpenInput(path);
    if (!input.stream)
      return Fail(path + ": " +
                  (input.missing ? std::string("there is no such file") : input.error));
    parsed = ParseImport(*input.stream, format);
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

int Tool::Figures(const Arguments& a) {
  if (a.positional.empty())
    return Usage("figures needs a SCREEN (see --help)");
  const FiguresScreen* screen = FindFiguresScreen(a.positional.front());
  if (screen == nullptr)
    return Usage("unknown screen " + Quoted(a.positional.front()) + " (see --help)");
  auto refuse = [&](std::string_view option) {
    return Usage(std::string(option) + " does not apply to " + std::string(screen->name));
  };
  FiguresRequest request;
  if (a.options.contains("--period")) {
    if (screen->lastPeriod == 0)
      return refuse("--period");
    const std::optional<int> p = Number(a, "--period", screen->firstPeriod, screen->lastPeriod);
    if (!p)
      return kExitUsage;
    request.timePeriod = *p;
  }
  if (a.options.contains("--number")) {
    if (!screen->takesNumber)
      return refuse("--number");
    const std::optional<int> n = Number(a, "--number", 1, kHighestNumber);
    if (!n)
      return kExitUsage;
    request.testedNumber = *n;
  }
  const std::optional<DrawHistory> history = LoadHistory();
  if (!history)
    return kExitFailed;
  if (a.options.contains("--draw")) {
    if (!screen->takesDraw)
      return refuse("--draw");
    const std::optional<int> d = Number(a, "--draw", 0, history->drawCount() - 1);
    if (!d)
      return kExitUsage;
    request.draw = *d;
  }
  out_ << FiguresCsv(*screen, *history, request);
  return kExitDone;
}

int Tool::Backtest(const Arguments& a) {
  if (a.positional.empty())
    return Usage("backtest needs a way of picking: hot, cold, overdue or random");
  const std::optional<BacktestStrategy> strategy = ParseBacktestStrategy(a.positional.front());
  if (!strategy) {
    return Usage("unknown way of picking " + Quoted(a.positional.front()) +
                 ": hot, cold, overdue or random");
  }
  int lookback = kDefaultBacktestLookback;
  if (a.options.contains("--last")) {
    const std::optional<int> d = Number(a, "--last", 1, DrawHistory::kMaxDraws - 1);
    if (!d)
      return kExitUsage;
    lookback = *d;
  }
  std::optional<int> from;
  if (a.options.contains("--from")) {
    from = Number(a, "--from", 0, DrawHistory::kMaxDraws - 1);
    if (!from)
      return kExitUsage;
  }
  const std::optional<DrawHistory> history = LoadHistory();
  if (!history)
    return kExitFailed;
  const int count = history->drawCount();
  if (lookback >= count) {
    return Usage("--last " + std::to_string(lookback) +
                 " leaves no draw to play: the history has " +
                 Plural(static_cast<std::size_t>(count), "draw") + ", so D is at most " +
                 std::to_string(count - 1));
  }
  if (from && *from < lookback) {
    return Usage("--from " + std::to_string(*from) + " has fewer than " + std::to_string(lookback) +
                 " draws before it to pick from; the first it can be is " +
                 std::to_string(lookback));
  }
  if (from && *from >= count) {
    return Usage("--from " + std::to_string(*from) + " is past the newest draw, " +
                 std::to_string(count - 1));
  }
  const std::vector<BacktestPlay> plays =
      RunBacktest(*history, *strategy, lookback, from.value_or(lookback));
  if (a.options.contains("--summary")) {
    const BacktestSummary s = SummarizeBacktest(plays);
    out_ << "strategy,draws,matches,expected,p_value\n"
         << BacktestStrategyName(*strategy) << "," << s.draws << "," << s.matches << ","
         << ExactFigure(s.expected) << "," << ExactFigure(s.pValue) << "\n";
    return kExitDone;
  }
  std::string text = "index,n1,n2,n3,n4,n5,matches\n";
  for (const BacktestPlay& play : plays) {
    text += std::to_string(play.index);
    for (int n : play.numbers)
      text += "," + std::to_string(n);
    text += "," + std::to_string(play.matches) + "\n";
  }
  out_ << text;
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
  const std::size_t given = a.positional.size() - 1;
  if (given > sub->arguments)
    return Usage("unexpected argument " + Quoted(a.positional[sub->arguments + 1]) + " for " +
                 named);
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
  std::array<int, 5> x = a.numbers;
  std::array<int, 5> y = b.numbers;
  std::sort(x.begin(), x.end());
  std::sort(y.begin(), y.end());
  return x == y && a.name == b.name && a.from == b.from && a.draws == b.draws &&
         a.addedAt == b.addedAt;
}

}  // namespace

int Tool::TicketsAdd(const Arguments& a) {
  PlayedSet set;
  for (std::size_t j = 0; j < set.numbers.size(); ++j) {
    const std::string& text = a.positional[j + 1];
    const int n = PlainNumber(text);
    if (n < 1 || n > kHighestNumber)
      return Usage("a set's numbers are from 1 to 39, not " + Quoted(text));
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
    if (text.find('-') != std::string::npos) {
      const std::vector<std::string_view> parts = SplitAt(text, '-');
      const int year = parts.size() == 3 && parts[0].size() == 4 ? PlainNumber(parts[0]) : -1;
      const int month = parts.size() == 3 && parts[1].size() == 2 ? PlainNumber(parts[1]) : -1;
      const int day = parts.size() == 3 && parts[2].size() == 2 ? PlainNumber(parts[2]) : -1;
      if (!IsCalendarDate(year, month, day))
        return Usage("--from takes a draw INDEX or a DATE written YYYY-MM-DD, not " + Quoted(text));
      from = DrawOnDate(year, month, day);
      if (!from) {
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
  if (!TakeFolder("add the set"))
    return kExitFailed;
  const std::optional<DrawHistory> history = LoadHistory();
  if (!history)
    return kExitFailed;
  std::optional<PlayedSets> sets = LoadSets();
  if (!sets)
    return kExitFailed;
  PlayedSet entered = NewPlayedSet(set.numbers, history->drawCount(), system_.Now());
  entered.name = std::move(set.name);
  entered.draws = set.draws;
  entered.from = from.value_or(entered.from);
  set = std::move(entered);
  int id = 0;
  if (std::string why = AddPlayedSet(*sets, set, &id); !why.empty())
    return Fail("the set cannot be kept: " + why + ". Nothing was changed.");
  set.id = id;
  out_ << "Keeping " << SetText(set) << ".\n";
  if (set.from < set.knownBefore) {
    const int lastKnown = std::min(set.knownBefore, set.from + set.draws.value_or(set.knownBefore));
    out_ << "Draws " << set.from << " to " << lastKnown - 1
         << " were drawn already: they are marked known, and left out of its p-value.\n";
  }
  if (!OutputWritten())
    return Fail("nothing was changed");
  if (const int done = SaveSets(*sets, AddSetAction(id)); done != kExitDone)
    return done;
  out_ << "Done. 'varnel-history undo' takes it back.\n";
  return kExitDone;
}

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
    const std::vector<PlayedSetSummary> summaries = SummarizePlayedSets(chosen, *history);
    for (std::size_t n = 0; n < chosen.size(); ++n) {
      const PlayedSetSummary& s = summaries[n];
      out_ << s.id << "," << CsvField(chosen[n].name) << "," << s.draws << "," << s.known << ","
           << s.matches;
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
      if (const std::optional<TicketCheck> one = CheckPlayedSetAt(set, *history, *draw))
        checks.push_back(*one);
    } else {
      checks = CheckPlayedSet(set, *history);
    }
    // A set's lines made as one text: a thousand sets over the longest history are millions.
    const std::string prefix = std::to_string(set.id) + ",";
    std::string lines;
    lines.reserve(checks.size() * (prefix.size() + 12));
    for (const TicketCheck& check : checks) {
      lines += prefix;
      lines += std::to_string(check.index);
      lines += ',';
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
  out_ << ExportSetsCsv(*sets);
  return kExitDone;
}

int Tool::TicketsExport(const Arguments& a) {
  const std::optional<PlayedSets> sets = LoadSets();
  if (!sets)
    return kExitFailed;
  const std::string csv = ExportSetsCsv(*sets);
  const std::string& path = a.positional[1];
  if (path == "-") {
    out_ << csv;
    return kExitDone;
  }
  std::string why;
  if (!system_.WriteNewFile(path, csv, &why))
    return Fail(path + ": " + why);
  err_ << "Exported " << Plural(sets->sets.size(), "played set") << " to " << path << ".\n";
  return kExitDone;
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
  out_ << "Removing " << SetText(*found) << ".\n";
  RemovePlayedSet(*sets, id);
  if (!OutputWritten())
    return Fail("nothing was changed");
  if (const int done = SaveSets(*sets, RemoveSetAction(id)); done != kExitDone)
    return done;
  out_ << "Done. 'varnel-history undo' brings it back; its id is not given to another set.\n";
  return kExitDone;
}

int Tool::TicketsImport(const Arguments& a) {
  const std::string& path = a.positional[1];
  const bool apply = a.options.contains("--apply");
  if (!FolderThere())
    return kExitFailed;
  ParsedSets parsed;
  {
    const InputStream input = system_.OpenInput(path);
    if (!input.stream)
      return Fail(path + ": " +
                  (input.missing ? std::string("there is no such file") : input.error));
    parsed = ParseSetsCsv(*input.stream);
  }
  if (!parsed.problems.empty()) {
    ListProblems(path, parsed.problems);
    return Fail("nothing was imported: " + Plural(parsed.problems.count(), "problem") + " in " +
                path);
  }
  if (apply && !TakeFolder("import the sets"))
    return kExitFailed;
  const std::optional<DrawHistory> history = LoadHistory();
  if (!history)
    return kExitFailed;
  const std::optional<PlayedSets> current = LoadSets();
  if (!current)
    return kExitFailed;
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
    if (std::string why = AddPlayedSet(sets, set, &id); !why.empty()) {
      return Fail(path + ": line " + std::to_string(row.line) + ": " + why +
                  ". Nothing was imported.");
    }
    addedIds.push_back(id);
  }
  for (const std::string& line : skipped)
    err_ << line;
  if (addedIds.empty()) {
    out_ << "Nothing to change: every set of " << path << " is kept already.\n";
    return kExitDone;
  }
  out_ << (apply ? "Importing " : "Importing would add ") << Plural(addedIds.size(), "set")
       << ":\n";
  for (int id : addedIds)
    out_ << "  " << SetText(*sets.Find(id)) << "\n";
  if (!apply) {
    out_ << "Nothing has been changed yet: add --apply to keep these sets.\n";
    return kExitDone;
  }
  if (!OutputWritten())
    return Fail("nothing was imported");
  if (const int done = SaveSets(sets, "import sets"); done != kExitDone)
    return done;
  out_ << "Done. 'varnel-history undo' takes " << (addedIds.size() == 1 ? "it" : "them")
       << " back.\n";
  return kExitDone;
}

}  // namespace

int RunHistoryTool(const std::vector<std::string>& args, ToolSystem& system, std::ostream& out,
                   std::ostream& err) {
  return Tool(system, out, err).RunAndFlush(args);
}

}  // namespace varnel::companion
