#pragma once

#include <QString>
#include <optional>
#include <string>

#include "history/draw_history.h"

namespace varnel::qt {

// Keeps the draw history between runs in the file history.txt of one folder (normally the
// user's data folder for the program). Writing replaces the file in one step, so a crash or a
// full disk leaves the previous file intact. A file that cannot be read as a history is never
// written over: it is renamed aside and the built-in history is used.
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
  // The history kept in the file; the built-in history when there is none, or when the file is
  // damaged (which is then moved aside, see above).
  Loaded Load();

  // Writes the whole history, creating the folder if it is missing. False, with the reason in
  // plain words, when it could not be written.
  bool Save(const DrawHistory& history, std::string* error);

 private:
  QString folder_;
  // Set when a damaged file could not be moved aside: saving would destroy it, so saving is
  // refused with this reason for the rest of the run.
  std::optional<std::string> blocked_;
};

}  // namespace varnel::qt
