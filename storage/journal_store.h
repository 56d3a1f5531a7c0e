#pragma once

#include <QString>
#include <optional>
#include <string>

#include "history/draw_history.h"
#include "storage/history_store.h"

namespace varnel::storage {

// The journal kept beside the saved history (history.journal in the same folder): one line for
// every change written to the history, so that it can be seen and taken back. The journal serves
// the history and never stands in its way: one that cannot be read is moved aside unchanged, a
// new one is begun, and the user is told once.

// The journal of the history kept in `folder`.
QString JournalPath(const QString& folder);

// The local time now, ISO 8601 with its offset from UTC: "2026-12-24T22:40:05+01:00".
std::string JournalTimeNow();

// For the start of the program: a journal that cannot be read is moved aside. Returns what the
// user must be told about it (plain words), or an empty string when all is well.
std::string SetAsideDamagedJournal(const QString& folder);

// What the program's start finds in the store's folder: the saved history (HistoryStore::Load)
// and the journal beside it (SetAsideDamagedJournal), with one notice for both.
HistoryStore::Loaded LoadAtStart(HistoryStore& store);

// One change of the history on its way into the journal: what the history file `historyPath`
// holds now against `after`. Write() appends and syncs the entry; unless Keep() is called, the
// destructor takes it out again (the history file was not replaced after all).
class JournalRecord {
 public:
  JournalRecord(const QString& folder, const QString& historyPath, const DrawHistory& after,
                std::string action);
  ~JournalRecord();
  JournalRecord(const JournalRecord&) = delete;
  JournalRecord& operator=(const JournalRecord&) = delete;

  void Write();
  void Keep() { sizeBefore_.reset(); }
  // What the user must be told about the journal (plain words), or empty.
  const std::string& notice() const { return notice_; }

 private:
  QString path_;
  QString historyPath_;
  const DrawHistory& after_;
  std::string action_;
  std::string notice_;
  // Set once the entry is written: the size the file had before (-1: it did not exist).
  std::optional<qint64> sizeBefore_;
};

}  // namespace varnel::storage
