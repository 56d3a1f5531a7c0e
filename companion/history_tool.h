#pragma once

#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "history/draw_history.h"
#include "history/played_sets_file.h"

namespace varnel::companion {

// A file read whole.
struct FileText {
  std::optional<std::string> text;  // nullopt: missing or unreadable
  bool missing = false;
  std::string error;  // why it could not be read, in plain words
};

// A file, or standard input, to be read a piece at a time.
struct InputStream {
  std::unique_ptr<std::istream> stream;  // null: missing or unreadable
  bool missing = false;
  std::string error;  // why it could not be opened, in plain words
};

// What varnel-history needs of the machine. The program's own implementation is in
// companion/companion_system.h; tests use one in memory.
class ToolSystem {
 public:
  virtual ~ToolSystem() = default;
  virtual std::string Version() = 0;
  // The folder in which the program keeps its history.
  virtual std::string DefaultDataFolder() = 0;
  virtual std::string HistoryPath(const std::string& folder) = 0;
  virtual std::string JournalPath(const std::string& folder) = 0;
  // The file of the sets a player plays, beside the history.
  virtual std::string TicketsPath(const std::string& folder) = 0;
  // What is at the path of a data folder.
  enum class FolderKind { kFolder, kMissing, kNotFolder };
  virtual FolderKind KindOfFolder(const std::string& folder) = 0;
  // One of the program's files, whole.
  virtual FileText ReadFile(const std::string& path) = 0;
  // A file of the data folder: never read through a link (the program's own store keeps only
  // files of its own there).
  virtual FileText ReadDataFile(const std::string& path) { return ReadFile(path); }
  // Input to import; "-" is standard input.
  virtual InputStream OpenInput(const std::string& path) = 0;
  // Writes a new file; one that exists is never written over. False with the reason.
  virtual bool WriteNewFile(const std::string& path, std::string_view text, std::string* error) = 0;
  // Saves `history` in `folder` as the program does, the change journalled as `action`. False
  // with the reason; `notice` gets what must be told about the journal.
  virtual bool SaveHistory(const std::string& folder, const DrawHistory& history,
                           const std::string& action, std::string* error, std::string* notice) = 0;
  // Saves the played sets in `folder` as the program does, journalled as `action`, in the same
  // journal as the history's changes. False with the reason; `notice` as for SaveHistory.
  virtual bool SaveTickets(const std::string& folder, const PlayedSets& sets,
                           const std::string& action, std::string* error, std::string* notice) = 0;
  // The local time now, as the journal writes it: "2027-01-04T13:05:00+01:00".
  virtual std::string Now() = 0;
  // Takes the data folder for this command: one writer at a time changes it, and the program
  // holds it for as long as it runs. False when another writer holds it (`holder` then says
  // who: "the analyzer, pid 1234", "another varnel-history, pid 1234") or it cannot be taken
  // (`holder` empty, `error` says why).
  virtual bool TakeDataFolder(const std::string& folder, std::string* holder,
                              std::string* error) = 0;
  // Why the tool's standard output could not be written, in plain words ("No space left on
  // device"); empty when it is not known.
  virtual std::string OutputError() = 0;
};

// Exit codes.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// Runs varnel-history with the arguments after the program's name. Whatever the command, `out`
// is flushed at the end, and a command whose output did not all reach it has failed.
int RunHistoryTool(const std::vector<std::string>& args, ToolSystem& system, std::ostream& out,
                   std::ostream& err);

}  // namespace varnel::companion
