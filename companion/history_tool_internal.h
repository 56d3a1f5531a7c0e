#pragma once

// What the files of varnel-history's commands share: the tool's frame (its arguments, loads,
// saves and messages), which history_tool.cpp defines. Only the companion's own sources see it.

#include <cstddef>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "companion/draw_csv.h"
#include "companion/history_tool.h"
#include "figures/screen_figures.h"
#include "history/draw_history.h"
#include "history/journal.h"
#include "history/played_sets_file.h"

namespace varnel::companion::tool {

inline constexpr std::string_view kTool = "varnel-history: ";

// A command's own arguments: its options and the rest.
struct Arguments {
  std::map<std::string, std::string> options;  // "--last" -> "5"; flags -> ""
  std::vector<std::string> positional;
};

// "1 change", "3 changes"; `plural` where adding an s will not do.
std::string Plural(std::size_t n, std::string_view word, std::string_view plural = {});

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
  bool FolderThere();
  // The saved history (the built-in one when nothing is saved), or nullopt after saying why.
  std::optional<DrawHistory> LoadHistory();
  // The journal's entries (none when there is no journal), or nullopt after saying why.
  std::optional<std::vector<JournalEntry>> LoadJournal();
  // A file of the data folder, read and parsed, or nullopt after saying why.
  template <typename T, typename Reader, typename Missing>
  std::optional<T> LoadDataFile(const std::string& path, Missing whenMissing, Reader parse);
  // Writes the changes out and saves, or says why not.
  int SaveChanges(const DrawHistory& changed, const std::string& action);
  // What a save of `what` ("the history") did, told: `why` it failed, the journal's `notice`.
  int Saved(bool saved, std::string_view what, const std::string& why, const std::string& notice);
  // The input of an import ("-": standard input), or null after saying why it cannot be read.
  std::unique_ptr<std::istream> OpenImport(const std::string& path);
  // Writes an export's `csv` to `path` ("-": standard output), a new file, and tells how much
  // (`what`: "5 draws") went there; or says why not.
  int WriteExport(const std::string& path, const std::string& csv, const std::string& what);
  // Takes the data folder, or says who holds it and fails. One writer at a time: what was read
  // before is read again after this.
  bool TakeFolder(std::string_view what);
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
  std::optional<int> ScreenRequest(const Arguments& a, std::string_view command,
                                   const FiguresScreen*& screen, FiguresRequest& request,
                                   std::optional<DrawHistory>& history);
  int Figures(const Arguments& a);
  int Chance(const Arguments& a);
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

}  // namespace varnel::companion::tool
