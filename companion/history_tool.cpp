// varnel-history's frame: its help, its table of commands and their arguments, and the loads,
// saves and messages every command shares.

#include "companion/history_tool.h"

#include <algorithm>
#include <map>
#include <set>
#include <span>

#include "companion/history_tool_internal.h"
#include "companion/ticket_csv.h"
#include "figures/chance_figures.h"
#include "figures/screen_figures.h"
#include "history/draw_text.h"
#include "history/history_file.h"
#include "history/journal.h"

namespace varnel::companion {
namespace tool {
namespace {

// The list of screens is built from FiguresScreens(), and both CSV headers come from their
// constants, so these follow a change by themselves. The commands and their options are written
// out by hand: whatever is added to the table in Run needs its own lines here.
std::string HelpText(const std::string& folder) {
  std::string screens;
  for (const FiguresScreen& screen : FiguresScreens()) {
    // The star marks a screen for which HasChanceFigures holds. The name is padded to 22
    // characters so that the titles line up: a 15-character name gets 7 blanks. A name must not be
    // longer than 22, because the subtraction is unsigned and would wrap round to a huge count.
    screens += "    " + std::string(HasChanceFigures(screen) ? "* " : "  ") +
               std::string(screen.name) + std::string(22 - screen.name.size(), ' ') +
               std::string(screen.title);
    // A lastPeriod of 0 stands for a screen without periods, which gets no --period hint.
    if (screen.lastPeriod > 0) {
      screens += ", --period " + std::to_string(screen.firstPeriod) + ".." +
                 std::to_string(screen.lastPeriod);
    }
    if (screen.takesNumber)
      screens += ", --number 1..39";
    // The two --draw hints hang on the screens' exact names, so a screen renamed in the table
    // loses its hint unless the name is changed here too. The option means opposite ends of the
    // draws on the two screens, hence the separate wording.
    if (screen.name == "frequency-chart")
      screens += ", --draw INDEX (up to; default the newest)";
    if (screen.name == "trend-graph")
      screens += ", --draw INDEX (from; default 0)";
    screens += "\n";
  }
  // The folder named here is the one passed in. Run passes the default folder even when --data-dir
  // was given, since the text speaks of the default.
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
         "  figures SCREEN [--period P] [--number N] [--draw INDEX] [--chance]\n"
         "                      the figures a screen shows, as CSV, by default for period 1 and\n"
         "                      number 1 (as after the program's start); SCREEN is one of\n" +
         screens +
         "                      --chance adds what a fair game gives each row: expected, low,\n"
         "                      high (its 95 % band), p_value and p_holm (Holm's adjustment),\n"
         "                      and on the 'OVERDUE' chart absent; on the screens marked *\n"
         "  chance SCREEN [--period P] [--number N] [--draw INDEX]\n"
         "                      the whole chart beside a fair game, on a screen marked *: a\n"
         "                      header and one CSV row (screen, statistic, df, p_value, method,\n"
         "                      outside_band, expected_outside), and one sentence on standard\n"
         "                      error; see the README's \"What chance gives\"\n" +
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

}  // namespace

// Gives the count with its word in the right number. An empty `plural` means the word just takes
// an "s": 3 and "more problem" give "3 more problems", and 0 takes the plural as well. A word with
// an irregular plural must bring it along.
std::string Plural(std::size_t n, std::string_view word, std::string_view plural) {
  if (n == 1)
    return "1 " + std::string(word);
  return std::to_string(n) + " " + (plural.empty() ? std::string(word) + "s" : std::string(plural));
}

// Works in two passes. The first picks out the options that belong to no command, wherever they
// stand, and keeps the rest in order; the second looks up the first remaining word in the table
// and has Parse sort what follows by that command's own rules. The result is the exit status.
int Tool::Run(const std::vector<std::string>& args) {
  std::vector<std::string> rest;
  std::optional<std::string> folder;
  bool help = false;
  bool version = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--data-dir") {
      // An empty folder name is refused here, so a folder given is never empty, and the
      // empty-folder test further down can only be met by a default that was not found. When the
      // option is repeated, the last one counts.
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
  // Help and version are answered before the command and the folder are looked at, so both work
  // without a command and on a system where no default folder can be found. Help wins when both
  // are given.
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
        "a command is needed: show, export, import, log, undo, redo, figures, chance, backtest, "
        "tickets or "
        "check");
  if (folder_.empty())
    return Fail("no folder for the program's data could be found; give one with --data-dir");
  // A copy, not a reference: the erase on the next line shifts the remaining arguments into its
  // place.
  const std::string command = rest.front();
  rest.erase(rest.begin());
  // One row of the command table. `flags` are options that stand alone, `valued` those that take
  // the next argument as their value. `maxPositional` is only an upper limit, so a command that
  // needs an argument has to check for it itself.
  struct Command {
    std::string_view name;
    std::set<std::string> flags;
    std::set<std::string> valued;
    std::size_t maxPositional;
    int (Tool::*run)(const Arguments&);
  };
  // The row for tickets serves all its subcommands: its options are those of add, import and check
  // together, and its 6 positional arguments are the subcommand's word and the five numbers of
  // "add 1 2 3 4 5". Which option suits which subcommand is not settled here.
  static const Command kCommands[] = {
      {"show", {}, {"--last"}, 0, &Tool::Show},
      {"export", {}, {}, 1, &Tool::Export},
      {"import", {"--apply", "--replace"}, {"--date-format"}, 1, &Tool::Import},
      {"log", {}, {}, 0, &Tool::Log},
      {"undo", {}, {}, 1, &Tool::Undo},
      {"redo", {}, {}, 0, &Tool::Redo},
      {"figures", {"--chance"}, {"--period", "--number", "--draw"}, 1, &Tool::Figures},
      {"chance", {}, {"--period", "--number", "--draw"}, 1, &Tool::Chance},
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
  // When Parse returns false it has already told the user why, so only the status is left to
  // return.
  Arguments a;
  if (!Parse(rest, found->flags, found->valued, found->maxPositional, a))
    return kExitUsage;
  // A folder named on the command line that is not there holds no history: showing the
  // built-in one instead would pass off a mistyped name as an empty history. Only an import
  // that is applied makes the folder.
  checkFolder_ = folder && !(command == "import" && a.options.contains("--apply"));
  // The command runs only after checkFolder_ is set, because the loads it calls rely on that
  // through FolderThere.
  return (this->*(found->run))(a);
}

// Sorts a command's arguments into options and positional ones. A flag is stored with an empty
// value, so its presence is what counts, not its text; an option given twice keeps its last value.
// On the first bad argument it reports through Usage and returns false, leaving `parsed` half
// filled.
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
      // The value is taken as it stands, even when it begins with a dash, and the increment steps
      // over it so that the next round does not read it as an argument of its own.
      parsed.options[arg] = args[++i];
    } else if (arg.size() > 1 && arg.starts_with('-')) {
      // A lone "-" does not come here: it has just one character and goes on as a positional
      // argument, which is how export and import are told to use the standard streams.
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

// Reads an option's value as a number from lo to hi, both included, or reports bad usage and gives
// nullopt. The option must be present, since at() throws otherwise, so a caller looks for it
// first.
std::optional<int> Tool::Number(const Arguments& parsed, const std::string& option, int lo,
                                int hi) {
  const std::string& text = parsed.options.at(option);
  const int value = PlainNumber(text);
  // The range is the only test, also for text that is no number: such text is refused because what
  // PlainNumber gives for it lies outside the range. Keep that in mind when choosing `lo` and
  // `hi`.
  if (value < lo || value > hi) {
    Usage(option + " must be a number from " + std::to_string(lo) + " to " + std::to_string(hi) +
          ", not " + Quoted(text));
    return std::nullopt;
  }
  return value;
}

// Tells whether the folder may be read, asking the system only while checkFolder_ is set. With the
// default folder, or for an applied import, it is true at once, and a missing folder is then
// treated as one with nothing saved yet.
bool Tool::FolderThere() {
  if (!checkFolder_)
    return true;
  switch (system_.KindOfFolder(folder_)) {
    case ToolSystem::FolderKind::kFolder:
      // Once found, the folder is not looked up again for the other files the same command loads.
      checkFolder_ = false;
      return true;
    case ToolSystem::FolderKind::kMissing:
      Fail("no saved history in " + folder_ + ": the folder does not exist");
      return false;
    case ToolSystem::FolderKind::kNotFolder:
      Fail("no saved history in " + folder_ + ": it is not a folder");
      return false;
  }
  // Reached only for a value that no case above handles; it counts as no folder.
  return false;
}

// Takes hold of the data folder for a command that changes it, or explains why that cannot be done
// and returns false. `what` is the action as a lower-case verb, such as "import"; it must not be
// empty, because its first letter is used below.
bool Tool::TakeFolder(std::string_view what) {
  if (!FolderThere())
    return false;
  std::string holder;
  std::string error;
  if (system_.TakeDataFolder(folder_, &holder, &error))
    return true;
  // The holder's text is expected to read "the analyzer, " and then details, and only what follows
  // the comma is shown: "the analyzer, process 12" would give "process 12". Whoever words the
  // holder must keep that form.
  if (holder.starts_with("the analyzer")) {
    Fail("the Varnel Lottery Analyzer is running (" + holder.substr(holder.find(", ") + 2) +
         "), and while it runs it owns the history. Close it, then " + std::string(what) +
         " again. Nothing was changed.");
  } else if (!holder.empty()) {
    // Here the verb opens a sentence, so its first letter is made a capital by arithmetic that
    // holds for a to z only: "undo" becomes "Undo".
    Fail("the data folder " + folder_ + " is in use by " + holder + ". " +
         static_cast<char>(what.front() - 'a' + 'A') + std::string(what.substr(1)) +
         " again when it has finished. Nothing was changed.");
  } else {
    // No holder is known, so taking the folder failed for some other reason, which `error` gives.
    Fail(error + ". Nothing was changed.");
  }
  return false;
}

// A file of the data folder parsed by `parse`: `whenMissing` when it is not there, nullopt after
// saying why when it cannot be read or parsed.
template <typename T, typename Reader, typename Missing>
std::optional<T> Tool::LoadDataFile(const std::string& path, Missing whenMissing, Reader parse) {
  // This has to come before the read. In a folder that does not exist every file is missing too,
  // and whenMissing would then answer as if nothing had been saved yet.
  if (!FolderThere())
    return std::nullopt;
  const FileText file = system_.ReadDataFile(path);
  // A missing file is an ordinary state and not a failure, so it is told apart before the test for
  // text, which would report it as unreadable.
  if (file.missing)
    return whenMissing();
  if (!file.text) {
    Fail(path + ": " + file.error);
    return std::nullopt;
  }
  std::string why;
  std::optional<T> parsed = parse(*file.text, &why);
  if (!parsed)
    Fail(path + ": " + why);
  return parsed;
}

// Without a saved file the history is the supplied one, not an empty one. A nullopt means the
// reason has already been reported, so a caller just returns its failure status; the same goes for
// the two loads below.
std::optional<DrawHistory> Tool::LoadHistory() {
  return LoadDataFile<DrawHistory>(
      system_.HistoryPath(folder_), [] { return DrawHistory::Supplied(); },
      [](std::string_view text, std::string* why) { return ParseHistoryFile(text, why); });
}

// No journal file means that no change has been recorded, so the result is an empty list and not
// nullopt.
std::optional<std::vector<JournalEntry>> Tool::LoadJournal() {
  return LoadDataFile<std::vector<JournalEntry>>(
      system_.JournalPath(folder_), [] { return std::vector<JournalEntry>{}; },
      [](std::string_view text, std::string* why) { return ParseJournal(text, why); });
}

// No file means no played sets, which is again a valid, empty result.
std::optional<PlayedSets> Tool::LoadSets() {
  return LoadDataFile<PlayedSets>(
      system_.TicketsPath(folder_), [] { return PlayedSets{}; },
      [](std::string_view text, std::string* why) { return ParsePlayedSetsFile(text, why); });
}

// Saves the played sets under `action`, the description of the change handed on to the system, and
// leaves messages and status to Saved, as SaveChanges does for the history.
int Tool::SaveSets(const PlayedSets& sets, const std::string& action) {
  std::string why;
  std::string notice;
  const bool saved = system_.SaveTickets(folder_, sets, action, &why, &notice);
  return Saved(saved, "the played sets", why, notice);
}

// The common end of both kinds of save: it turns the outcome into messages and an exit status.
// `what` begins the failure sentence, so it is worded as a subject, such as "the history".
int Tool::Saved(bool saved, std::string_view what, const std::string& why,
                const std::string& notice) {
  // A notice is shown whether or not the save succeeded, and ahead of the failure message.
  if (!notice.empty())
    err_ << kTool << notice << "\n";
  if (!saved)
    return Fail(std::string(what) + " could not be saved: " + why + ". Nothing was changed.");
  // Set only after a successful save. OutputWritten reads it later, to tell the user that the
  // change stands although the output was lost.
  saved_ = true;
  return kExitDone;
}

// Finds the journal entries that reverting reports as not made, by a trial run from entry 0 on
// whose reverted results are dropped; the history and the sets passed in stay as they are. Where
// one of the two is absent, its kind of entry is not examined.
std::vector<std::size_t> Tool::NotMade(std::span<const JournalEntry> entries,
                                       const std::optional<DrawHistory>& history,
                                       const std::optional<PlayedSets>& sets) {
  std::vector<std::size_t> notMade;
  if (history)
    RevertEntries(*history, entries, 0, nullptr, &notMade);
  if (sets)
    RevertSetEntries(*sets, entries, 0, nullptr, &notMade);
  // The history's entries are gathered before the sets', while the journal mixes both kinds, so
  // the two groups have to be sorted into one ascending order.
  std::sort(notMade.begin(), notMade.end());
  return notMade;
}

int Tool::SaveChanges(const DrawHistory& changed, const std::string& action) {
  std::string why;
  std::string notice;
  const bool saved = system_.SaveHistory(folder_, changed, action, &why, &notice);
  return Saved(saved, "the history", why, notice);
}

// Opens the input of an import. The result is null when it could not be opened, and the reason has
// then been reported, so a caller must test it before reading.
std::unique_ptr<std::istream> Tool::OpenImport(const std::string& path) {
  InputStream input = system_.OpenInput(path);
  if (!input.stream)
    Fail(path + ": " + (input.missing ? std::string("there is no such file") : input.error));
  // The move is needed: the stream is a member of a local object, which a plain return would try
  // to copy, and a unique_ptr cannot be copied.
  return std::move(input.stream);
}

// Writes CSV to standard output for "-", otherwise to a new file. `what` describes the exported
// content for the closing message.
int Tool::WriteExport(const std::string& path, const std::string& csv, const std::string& what) {
  if (path == "-") {
    // Whether this write succeeded is not tested here; OutputWritten finds out when it flushes the
    // stream.
    out_ << csv;
    return kExitDone;
  }
  std::string why;
  if (!system_.WriteNewFile(path, csv, &why))
    return Fail(path + ": " + why);
  // The message goes to the error stream, as messages do throughout, so that standard output
  // carries nothing but data.
  err_ << "Exported " << what << " to " << path << ".\n";
  return kExitDone;
}

void Tool::ListProblems(const std::string& path, const ImportProblems& problems) {
  for (const ImportProblem& p : problems.kept()) {
    err_ << path << (p.line > 0 ? ": line " + std::to_string(p.line) : std::string()) << ": "
         << p.why << "\n";
  }
  // count() covers the problems that were not kept as well: with 25 found and 20 kept, the last
  // line says "5 more problems". The comparison also keeps a "0 more" line from appearing.
  if (problems.count() > problems.kept().size())
    err_ << path << ": " << Plural(problems.count() - problems.kept().size(), "more problem")
         << "\n";
}

// Flushes standard output and tells whether everything reached it. Buffered text may fail only at
// the flush, and a write that failed earlier has left its mark on the stream, so this one test
// catches both.
bool Tool::OutputWritten() {
  // The failure is reported once; later calls return false without a second message.
  if (outputFailed_)
    return false;
  if (out_.flush())
    return true;
  outputFailed_ = true;
  const std::string why = system_.OutputError();
  // A failed output after a successful save could look as if the command had done nothing, and
  // running it again could make the change twice, so the message says that the change was saved.
  err_ << kTool << "could not write to standard output" << (why.empty() ? "" : ": " + why)
       << (saved_ ? "; the change was saved all the same ('varnel-history log' shows it)" : "")
       << "\n";
  return false;
}

}  // namespace tool

// Each call makes a Tool of its own, so the folder, the saved mark and the output failure of one
// run do not carry over into the next. The system and both streams belong to the caller.
int RunHistoryTool(const std::vector<std::string>& args, ToolSystem& system, std::ostream& out,
                   std::ostream& err) {
  return tool::Tool(system, out, err).RunAndFlush(args);
}

}  // namespace varnel::companion
