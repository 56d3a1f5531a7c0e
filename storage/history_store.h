#pragma once

#include <QString>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "history/draw_history.h"
#include "storage/data_folder.h"
#include "storage/data_folder_lock.h"
#include "storage/kept_file.h"
#include "storage/posix_files.h"

namespace varnel::storage {

// Keeps the draw history between runs in the file history.txt of one folder (normally the
// user's data folder for the program). Writing replaces the file in one step, so a crash or a
// full disk leaves the previous file intact. A file that is not a good history is never written
// over: it is renamed aside and the built-in history is used. A file, or a folder on its way,
// that may not be read, a link in place of a file, or a folder that is not the user's own is left
// alone, and saving is refused for the run. Only the writer that holds the folder's lock
// (storage/data_folder_lock.h) writes.
class HistoryStore {
 public:
  // The store in the user's data folder (QStandardPaths::AppDataLocation).
  static HistoryStore InUserDataFolder(Writer writer = Writer::kAnalyzer);
  explicit HistoryStore(QString folder, Writer writer = Writer::kAnalyzer);
  // Not copied: two copies would share one lock, and letting go of it in one would let go in
  // the other. The sets' store shares it on purpose (dataFolder()).
  HistoryStore(const HistoryStore&) = delete;
  HistoryStore& operator=(const HistoryStore&) = delete;
  HistoryStore(HistoryStore&&) = default;
  HistoryStore& operator=(HistoryStore&&) = default;

  QString folder() const { return data_->path(); }
  QString filePath() const;

  // Takes the folder for this writer, creating it if it is missing, waiting up to `wait` for
  // another writer to let go of it. Empty when it is held, else why not in plain words ("the
  // data folder ... is in use by another varnel-history, pid 1234"); `holder` (if given) then
  // gets who holds it ("another varnel-history, pid 1234"), or stays empty when the folder cannot
  // be locked at all. Save takes it too, without waiting, if it is not held yet.
  std::string TakeFolder(std::chrono::milliseconds wait = std::chrono::milliseconds(0),
                         std::string* holder = nullptr);
  bool holdsFolder() const { return data_->held(); }
  // Lets go of the folder, as the end of the program does.
  void ReleaseFolder() { data_->Release(); }
  // The folder and its lock, for the other stores of the same folder (storage/ticket_store.h).
  const std::shared_ptr<DataFolder>& dataFolder() const { return data_; }

  struct Loaded {
    DrawHistory history;
    // Non-empty when the user must be told what happened to the file found (plain words).
    std::string notice;
  };
  // The history kept in the file; the built-in history when there is none, when the file is
  // damaged (which is then moved aside, see above) or when it cannot be read. Removes what a
  // change cut off by a crash left behind.
  Loaded Load();

  // Writes the whole history, creating the folder if it is missing. False, with the reason in
  // plain words, when it could not be written; the file is then as it was before. The change is
  // recorded in the journal beside the file (storage/journal_store.h) as `journalAction`: it is
  // made exactly when both are.
  bool Save(const DrawHistory& history, std::string* error, std::string journalAction = "save");
  // What the user must be told about the journal after the last Save (plain words), or empty;
  // told once, so it is cleared here.
  std::string TakeNotice() { return kept_.TakeNotice(); }

 private:
  std::shared_ptr<DataFolder> data_;
  KeptFile kept_;
};

}  // namespace varnel::storage
