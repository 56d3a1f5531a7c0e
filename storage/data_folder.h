#pragma once

#include <QString>
#include <chrono>
#include <optional>
#include <string>

#include "storage/data_folder_lock.h"
#include "storage/posix_files.h"

namespace varnel::storage {

// The data folder as its stores share it: the folder opened and checked once, and the one lock
// every file in it is written under. The history's store and the played sets' store of one run
// hold the same DataFolder, so that the lock the program takes at start serves both.
class DataFolder {
 public:
  DataFolder(QString path, Writer writer) : path_(std::move(path)), writer_(writer) {}
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  const QString& path() const { return path_; }
  Writer writer() const { return writer_; }

  // The folder, opened and checked once (created when `create`); null with `error` set, and
  // `code` the errno of a folder that could not be opened (ENOENT: it is not there).
  const Folder* Open(bool create, std::string* error, int* code = nullptr);
  // The folder if it has been opened already, else null.
  const Folder* opened() const { return dir_ ? &*dir_ : nullptr; }

  // As HistoryStore::TakeFolder.
  std::string Take(std::chrono::milliseconds wait, std::string* holder);
  bool held() const { return lock_.held(); }
  void Release() { lock_.Release(); }

 private:
  QString path_;
  Writer writer_;
  std::optional<Folder> dir_;
  DataFolderLock lock_;
};

}  // namespace varnel::storage
