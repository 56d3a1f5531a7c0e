#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "history/played_sets_file.h"
#include "storage/data_folder.h"
#include "storage/history_store.h"
#include "storage/kept_file.h"

namespace varnel::storage {

// The name of the played sets' file in the data folder.
inline constexpr std::string_view kTicketsFileName = "tickets.txt";

// Keeps the sets a player plays (history/played_sets_file.h) in tickets.txt beside the history,
// with the same care and by the same code path (storage/kept_file.h): replaced in one step, each
// change an entry of the same journal (file "tickets"), under the same lock. A file that is not
// a good file of played sets is never written over: it is renamed aside, the user is told, and
// the run begins with no sets. A link, or a file that cannot be read, is left alone, and saving
// the sets is refused for the run. A change of the sets never touches the history file.
class TicketStore {
 public:
  // The sets of the history store's folder, under its lock: the lock the program takes at start
  // for the history serves the sets too.
  explicit TicketStore(const HistoryStore& history);
  TicketStore(std::shared_ptr<DataFolder> folder);

  QString filePath() const;

  struct Loaded {
    PlayedSets sets;  // none when nothing is saved, or the file could not be used
    // Non-empty when the user must be told what happened to the file found (plain words).
    std::string notice;
  };
  // The sets kept in the file. Removes what a change cut off by a crash left behind.
  Loaded Load();

  // Writes `sets` in place of what the file holds, taking the folder's lock if it is not held
  // yet, the change journalled as `journalAction` ("add set 4", "remove set 4", "import sets").
  // False, with the reason in plain words, when it could not be written; the file is then as it
  // was. `sets` is normally what Load gave, changed by AddPlayedSet or RemovePlayedSet.
  bool Save(const PlayedSets& sets, std::string* error, std::string journalAction);

  // What the user must be told about the journal after the last Save (plain words), or empty;
  // told once, so it is cleared here.
  std::string TakeNotice() { return kept_.TakeNotice(); }

 private:
  std::shared_ptr<DataFolder> data_;
  KeptFile kept_;
};

// The journal's actions of a change of the sets: varnel::AddSetAction and RemoveSetAction
// (history/played_sets_file.h), "add set 4" and "remove set 4"; an import is "import sets".
using varnel::AddSetAction;
using varnel::RemoveSetAction;

}  // namespace varnel::storage
