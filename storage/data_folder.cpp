/*
 * Opens the data folder at first need, keeps it, and takes its lock by polling. Take goes through
 * Open, so a missing folder is created before the lock is tried.
 */
#include "storage/data_folder.h"

#include <QFile>
#include <thread>

namespace varnel::storage {

const Folder* DataFolder::Open(bool create, std::string* error, int* code) {
  if (dir_)
    return &*dir_;
  if (path_.isEmpty()) {
    if (error)
      *error = "no folder for the program's data could be found";
    return nullptr;
  }
  dir_ = Folder::Open(QFile::encodeName(path_).toStdString(), create, error, code);
  return dir_ ? &*dir_ : nullptr;
}

std::string DataFolder::Take(std::chrono::milliseconds wait, std::string* holder) {
  if (lock_.held())
    return {};
  std::string why;
  const Folder* folder = Open(true, &why);
  if (folder == nullptr)
    return why;
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    switch (lock_.TryTake(*folder, writer_, &why)) {
      case DataFolderLock::Result::kTaken:
        return {};
      case DataFolderLock::Result::kFailed:
        return "the data folder " + folder->path() + " cannot be locked: " + why;
      case DataFolderLock::Result::kHeld:
        break;
    }
    // Tested after the try, so a wait of zero still makes one attempt. With 120 ms the tries come
    // at about 0, 50, 100 and 150 ms, the last one past the deadline.
    if (std::chrono::steady_clock::now() >= deadline) {
      if (holder)
        *holder = why;
      return "the data folder " + folder->path() + " is in use by " + why;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace varnel::storage
