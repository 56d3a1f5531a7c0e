#include "companion/companion_system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <iostream>
#include <optional>

#include "storage/data_files.h"
#include "storage/history_store.h"
#include "storage/journal_store.h"
#include "storage/posix_files.h"

namespace varnel::companion {
using storage::HistoryStore;
using storage::PathText;

namespace {

// Far more than the largest history or journal; a bigger input is not one of ours.
constexpr qint64 kMaxInputSize = 64 * 1024 * 1024;

QString Path(const std::string& path) {
  return QString::fromStdString(path);
}

}  // namespace

CompanionSystem::CompanionSystem(std::string version) : version_(std::move(version)) {}

CompanionSystem::~CompanionSystem() = default;

std::string CompanionSystem::DefaultDataFolder() {
  return PathText(HistoryStore::InUserDataFolder().folder());
}

std::string CompanionSystem::HistoryPath(const std::string& folder) {
  return PathText(HistoryStore(Path(folder)).filePath());
}

std::string CompanionSystem::JournalPath(const std::string& folder) {
  return PathText(storage::JournalPath(Path(folder)));
}

FileText CompanionSystem::ReadFile(const std::string& path) {
  FileText result;
  if (path == "-") {
    // A pipe delivers in pieces; read to its end.
    std::string text;
    char piece[65536];
    while (std::cin.read(piece, sizeof piece) || std::cin.gcount() > 0) {
      text.append(piece, static_cast<std::size_t>(std::cin.gcount()));
      if (static_cast<qint64>(text.size()) > kMaxInputSize) {
        result.error = "standard input is far too large";
        return result;
      }
    }
    if (std::cin.bad()) {
      result.error = "standard input could not be read";
      return result;
    }
    result.text = std::move(text);
    return result;
  }
  const QFileInfo info(Path(path));
  if (!info.exists() && !info.isSymLink()) {
    result.missing = true;
    result.error = "there is no such file";
    return result;
  }
  if (!info.isFile()) {
    result.error = "it is not a plain file";
    return result;
  }
  if (info.size() > kMaxInputSize) {
    result.error = "it is far too large";
    return result;
  }
  QFile file(info.filePath());
  if (!file.open(QIODevice::ReadOnly)) {
    result.error = "it could not be opened (" + file.errorString().toStdString() + ")";
    return result;
  }
  result.text = file.readAll().toStdString();
  return result;
}

FileText CompanionSystem::ReadDataFile(const std::string& path) {
  FileText result;
  const QFileInfo info(Path(path));
  std::string why;
  int code = 0;
  const std::optional<storage::Folder> folder = storage::Folder::Open(
      QFile::encodeName(info.absolutePath()).toStdString(), false, &why, &code);
  if (!folder) {
    result.missing = code == ENOENT;
    result.error = result.missing ? "there is no such file" : why;
    return result;
  }
  storage::ReadResult read =
      storage::ReadFileAt(*folder, QFile::encodeName(info.fileName()).toStdString(),
                          static_cast<std::size_t>(kMaxInputSize));
  result.missing = read.missing;
  result.error = read.link ? "it is a link, and the program reads and writes only files of its own"
                           : read.error;
  result.text = std::move(read.text);
  return result;
}

bool CompanionSystem::WriteNewFile(const std::string& path, std::string_view text,
                                   std::string* error) {
  const QFileInfo info(Path(path));
  if (info.exists() || info.isSymLink()) {
    *error = "the file exists already, and it is not written over; choose another name";
    return false;
  }
  QSaveFile file(info.filePath());
  const qint64 size = static_cast<qint64>(text.size());
  if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), size) != size || !file.commit()) {
    *error = "it could not be written (" + file.errorString().toStdString() + ")";
    return false;
  }
  return true;
}

bool CompanionSystem::SaveHistory(const std::string& folder, const DrawHistory& history,
                                  const std::string& action, std::string* error,
                                  std::string* notice) {
  std::optional<HistoryStore> own;
  HistoryStore& store = held_ && heldFolder_ == folder
                            ? *held_
                            : own.emplace(Path(folder), storage::Writer::kCompanion);
  const bool saved = store.Save(history, error, action);
  *notice = store.TakeNotice();
  return saved;
}

bool CompanionSystem::TakeDataFolder(const std::string& folder, std::string* holder,
                                     std::string* error) {
  if (held_ && heldFolder_ == folder)
    return true;
  auto store = std::make_unique<HistoryStore>(Path(folder), storage::Writer::kCompanion);
  if (const std::string why = store->TakeFolder(std::chrono::milliseconds(0), holder);
      !why.empty()) {
    *error = why;
    return false;
  }
  held_ = std::move(store);
  heldFolder_ = folder;
  return true;
}

}  // namespace varnel::companion
