#pragma once

#include <string>

#include "storage/owned_fd.h"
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
  enum class Result { kTaken, kHeld, kFailed };
  // Takes the lock of `folder` for `writer` without waiting. kHeld when another process holds
  // it (`why` then says who: "the analyzer, pid 1234"); kFailed when it cannot be taken at all
  // (`why` says why).
  Result TryTake(const Folder& folder, Writer writer, std::string* why);

  bool held() const { return fd_.valid(); }
  // The file stays: removing it would let a second writer lock a new file while a third still
  // waits on the old one.
  void Release() { fd_.Reset(); }

 private:
  OwnedFd fd_;
};

}  // namespace varnel::storage
