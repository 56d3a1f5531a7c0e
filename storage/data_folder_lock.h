#pragma once

#include <string>

#include "storage/posix_files.h"

namespace varnel::storage {

// Who changes the files of a data folder. One writer at a time holds an exclusive flock(2) on
// the lock file inside the folder: the program for its whole run, varnel-history for one
// command. The system lets go of it when its holder ends, however it ends. Readers take no lock:
// every file there is only ever replaced whole or appended to.
enum class Writer { kAnalyzer, kCompanion };

// The name of the lock file in a data folder.
inline constexpr std::string_view kLockFileName = "history.lock";

class DataFolderLock {
 public:
  DataFolderLock() = default;
  ~DataFolderLock();
  DataFolderLock(DataFolderLock&& other) noexcept;
  DataFolderLock& operator=(DataFolderLock&& other) noexcept;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  enum class Result { kTaken, kHeld, kFailed };
  // Takes the lock of `folder` for `writer` without waiting. kHeld when another process holds
  // it (`why` then says who: "the analyzer, pid 1234"); kFailed when it cannot be taken at all
  // (`why` says why).
  Result TryTake(const Folder& folder, Writer writer, std::string* why);

  bool held() const { return fd_ >= 0; }
  void Release();

 private:
  int fd_ = -1;
};

}  // namespace varnel::storage
