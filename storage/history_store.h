#pragma once

#include <QString>
#include <optional>
#include <string>
#include <utility>

#include "history/draw_history.h"

namespace varnel::storage {

// Keeps the draw history between runs in the file history.txt of one folder (normally the
// user's data folder for the program). Writing replaces the file in one step, so a crash or a
// full disk leaves the previous file intact. A file that is not a good history is never written
// over: it is renamed aside and the built-in history is used. A file, or a folder on its way,
// that may not be read is left alone, and saving is refused for the run.
class HistoryStore {
 public:
  // The store in the user's data folder (QStandardPaths::AppDataLocation).
  static HistoryStore InUserDataFolder();
  explicit HistoryStore(QString folder);

  QString folder() const { return folder_; }
  QString filePath() const;

  struct Loaded {
    DrawHistory history;
    // Non-empty when the user must be told what happened to the file found (plain words).
    std::string notice;
  };
  // The history kept in the file; the built-in history when there is none, when the file is
  // damaged (which is then moved aside, see above) or when it cannot be read. Removes what
  // Saves cut off by a crash left behind.
  Loaded Load();

  // Writes the whole history, creating the folder if it is missing. False, with the reason in
  // plain words, when it could not be written; the file is then as it was before. The change is
  // first recorded in the journal beside the file (storage/journal_store.h) as `journalAction`.
  bool Save(const DrawHistory& history, std::string* error, std::string journalAction = "save");
  // What the user must be told about the journal after the last Save (plain words), or empty;
  // told once, so it is cleared here.
  std::string TakeNotice() { return std::exchange(notice_, {}); }

 private:
  // Removes the temporary copies of earlier Saves that never finished (the program was killed
  // while writing), and nothing else.
  void RemoveLeftovers() const;

  QString folder_;
  // Set when the file found at start could not be read, or was damaged and could not be moved
  // aside: saving would destroy it, so saving is refused with this reason for the rest of the
  // run.
  std::optional<std::string> blocked_;
  std::string notice_;
};

}  // namespace varnel::storage
