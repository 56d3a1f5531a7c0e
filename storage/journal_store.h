#pragma once

#include <sys/types.h>

#include <QString>
#include <string>

#include "history/journal.h"
#include "storage/history_store.h"
#include "storage/owned_fd.h"
#include "storage/posix_files.h"

namespace varnel::storage {

// The journal kept beside the saved history (history.journal in the same folder): one line for
// every change written to the history, so that it can be seen and taken back. A change is made
// exactly when both are: its entry is on the disk before the history file is replaced, names
// the checksum the file then has, and is taken out again if the file is not replaced. An entry
// left by a writer that ended in between names a state the history never reached, and counts as
// not made. A journal that cannot be read is moved aside unchanged, a new one is begun, and the
// user is told once.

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

// One change on its way into the journal of `folder`, whose lock the caller holds. Write()
// appends and syncs the entry; unless Keep() is called, the destructor takes it out again (the
// file it names was not replaced after all).
class JournalRecord {
 public:
  JournalRecord(const Folder& folder, JournalEntry entry);
  ~JournalRecord();
  JournalRecord(const JournalRecord&) = delete;
  JournalRecord& operator=(const JournalRecord&) = delete;

  // False, with the reason in plain words, when the entry could not be written: the change
  // must not be made then.
  bool Write(std::string* error);
  void Keep() { written_ = false; }
  // What the user must be told about the journal (plain words), or empty.
  const std::string& notice() const { return notice_; }

 private:
  // The journal open for appending, with a header of this version and no cut-off line at its
  // end, or -1 with `error` set.
  int OpenForAppend(std::string* error);

  const Folder& folder_;
  JournalEntry entry_;
  std::string notice_;
  OwnedFd fd_;
  off_t sizeBefore_ = 0;
  bool created_ = false;
  bool written_ = false;
};

}  // namespace varnel::storage
