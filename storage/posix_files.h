#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "storage/owned_fd.h"

namespace varnel::storage {

// The system's words for an errno value ("Permission denied").
std::string ErrorText(int code);

// A folder opened once and checked, whose files are then reached only relative to it, so that
// a folder renamed or replaced on the way meanwhile changes nothing. A file there is never read
// or written through a link: a link is not ours.
class Folder {
 public:
  // Opens `path` (creating it, and the folders on its way, private to the user when `create`),
  // then checks that it is a folder of this user's that no other user may write in. Nullopt
  // with the reason in plain words otherwise; `code` (if given) gets the errno of a folder that
  // could not be opened (ENOENT: it is not there), else 0.
  static std::optional<Folder> Open(const std::string& path, bool create, std::string* error,
                                    int* code = nullptr);

  int fd() const { return fd_.get(); }
  const std::string& path() const { return path_; }
  // "FOLDER/name", as messages show it.
  std::string PathOf(std::string_view name) const;

  // Syncs the folder itself, so that names made or replaced in it survive a power loss.
  bool Sync(std::string* error) const;

 private:
  OwnedFd fd_;
  std::string path_;
};

// A file read whole, or why not.
struct ReadResult {
  std::optional<std::string> text;
  bool missing = false;  // there is no file of that name
  bool link = false;     // the name is a link (not read, not ours)
  int code = 0;          // errno when it could not be read
  std::string error;     // plain words: "it is not a plain file", the system's words
};

// Reads `name` in `folder` without following a link, refusing a file larger than `maxSize`.
ReadResult ReadFileAt(const Folder& folder, std::string_view name, std::size_t maxSize);

// What a name in the folder is, without following a link.
enum class NameKind { kMissing, kFile, kLink, kOther, kUnknown };
NameKind KindAt(const Folder& folder, std::string_view name, int* code = nullptr);

// The two halves of ReplaceFileAt, for a writer that must do something in between (journal the
// change): the draft made new and written whole and synced; then renamed over `name` and the
// folder synced. Each removes the draft when it fails.
bool WriteDraftAt(const Folder& folder, std::string_view draftName, std::string_view text,
                  std::string* error);
// `renamed` (if given) tells a failed sync, after which `name` holds the new text, from a failed
// rename, after which it is as it was.
bool CommitDraftAt(const Folder& folder, std::string_view draftName, std::string_view name,
                   std::string* error, bool* renamed = nullptr);

// Replaces `name` in `folder` by `text` in one step: written whole into the draft `draftName`
// (made new, never through a link), synced, renamed over `name`, and the folder synced. On any
// failure the draft is removed and `name` is as it was; false with the system's words in
// `error`. A link at `name` is refused.
bool ReplaceFileAt(const Folder& folder, std::string_view name, std::string_view draftName,
                   std::string_view text, std::string* error);

// Writes all of `text` at the end of the file open as `fd`, and syncs it. False with errno set.
bool AppendAndSync(int fd, std::string_view text);

}  // namespace varnel::storage
