#pragma once

#include <QDir>
#include <QString>
#include <string>
#include <string_view>

#include "storage/posix_files.h"

namespace varnel::storage {

// A path as the user's messages show it.
inline std::string PathText(const QString& path) {
  return QDir::toNativeSeparators(path).toStdString();
}

// The names of the data folder's files.
inline constexpr std::string_view kHistoryFileName = "history.txt";
inline constexpr std::string_view kJournalFileName = "history.journal";

// The draft a file is written into before it replaces the file: one exact name per file, made
// new by this program alone while it holds the folder's lock, so that one found there later can
// only be what a writer that ended during a change left behind.
std::string DraftName(std::string_view name);

// Removes the draft of `name` left by a writer that ended during a change: only a plain file of
// this user's by that exact name that begins with `firstLine`, what this program writes there.
// Anything else of that name is left alone.
void RemoveDraftLeftover(const Folder& folder, std::string_view name, std::string_view firstLine);

// Renames `name` aside as NAME.damaged-DATE-TIME, under a name no file has yet, so that setting
// one aside never writes over another. The name it was given, or empty with `error` set.
std::string SetAsideAt(const Folder& folder, std::string_view name, std::string* error);

}  // namespace varnel::storage
