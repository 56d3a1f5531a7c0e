/*
 * Finds a saved file at start and later replaces it as one change together with its journal entry.
 * What is found is sorted into kinds, so that a store can tell "nothing saved yet" from a file it
 * must leave alone. A save runs in a fixed order: BeginSave reads the present text,
 * ChangedMeanwhile compares its checksum with `known`, and Replace writes. The checksum of the new
 * text goes into the journal entry and, once the file holds that text, into `known`.
 */
#include "storage/kept_file.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "history/history_file.h"
#include "storage/data_files.h"
#include "storage/journal_store.h"

namespace varnel::storage {

FoundFile FindKeptFile(DataFolder& data, std::string_view name, std::string_view header,
                       std::size_t maxSize) {
  FoundFile found;
  std::string why;
  int code = 0;
  const Folder* folder = data.Open(false, &why, &code);
  NameKind kind = NameKind::kUnknown;
  if (folder != nullptr)
    kind = KindAt(*folder, name, &code);
  // ENOENT or ENOTDIR means that no file can be there, which is an ordinary first start and not an
  // error.
  if (code == ENOENT || code == ENOTDIR || kind == NameKind::kMissing) {
    // A first save cut off before its rename leaves a draft but no file, so the draft is cleared
    // on this path too.
    if (folder != nullptr)
      RemoveDraftLeftover(*folder, name, header);
    return found;
  }
  if (folder == nullptr || kind == NameKind::kUnknown) {
    found.kind = FoundFile::Kind::kUnknown;
    found.code = code;
    found.error = code != 0 ? ErrorText(code) : why;
    return found;
  }
  RemoveDraftLeftover(*folder, name, header);
  ReadResult read = ReadFileAt(*folder, name, maxSize);
  if (read.missing)
    return found;
  found.link = read.link;
  found.code = read.code;
  found.error = read.error;
  if (read.text) {
    found.kind = FoundFile::Kind::kText;
    found.text = std::move(*read.text);
  } else if (read.link || read.code != 0) {
    // A link arrives with ELOOP, a failed read with its own errno. Too large or not a plain file
    // arrives with code 0 and falls to the branch below.
    found.kind = FoundFile::Kind::kLeftAlone;
  } else {
    found.kind = FoundFile::Kind::kNotReadable;
  }
  return found;
}

std::string CheckBeforeReplace(const Folder& folder, std::string_view name, std::string_view header,
                               const std::string& shown) {
  for (const std::string_view kept : {name, kJournalFileName}) {
    if (KindAt(folder, kept) == NameKind::kLink) {
      return folder.PathOf(kept) +
             " is a link, and the program writes only files of its own; nothing was saved, and "
             "neither the link nor what it leads to was touched";
    }
  }
  RemoveDraftLeftover(folder, name, header);
  const std::string draft = DraftName(name);
  // WriteDraftAt creates the draft with O_EXCL and would fail on a taken name; asking first gives
  // the user the path to move.
  if (KindAt(folder, draft) != NameKind::kMissing) {
    return shown + " could not be written: " + folder.PathOf(draft) +
           " is in the way, and it is not a draft of this program's; move it elsewhere, then "
           "save again";
  }
  return {};
}

bool ReplaceJournalled(const Folder& folder, std::string_view name, std::string_view text,
                       JournalEntry entry, const std::string& shown, std::string* error,
                       std::string* notice, bool* renamed) {
  auto fail = [error](std::string why) {
    if (error)
      *error = std::move(why);
    return false;
  };
  *renamed = false;
  const std::string draft = DraftName(name);
  std::string why;
  if (!WriteDraftAt(folder, draft, text, &why))
    return fail(shown + " could not be written: " + why);
  // The change is in the journal, synced, before the file is replaced; out again if it is not.
  entry.crc = Crc32(text);
  // From here on, every return runs the record's destructor, which takes the entry out again
  // unless Keep() was called.
  JournalRecord record(folder, std::move(entry));
  const bool journalled = record.Write(&why);
  *notice = record.notice();
  if (!journalled) {
    ::unlinkat(folder.fd(), draft.c_str(), 0);
    return fail(shown + " was not changed: " + why);
  }
  if (!CommitDraftAt(folder, draft, name, &why, renamed)) {
    // Renamed but not synced: the file holds the change, and so does the journal.
    if (*renamed)
      record.Keep();
    return fail(shown + " could not be written: " + why);
  }
  record.Keep();
  *renamed = true;
  return true;
}

KeptFile::Start KeptFile::BeginSave(DataFolder& data, const std::string& shown) const {
  Start start;
  if (blocked) {
    start.why = *blocked;
    return start;
  }
  // Must be asked before Take, which would hide whether this save was the one that took the
  // folder.
  start.late = !data.held();
  if (const std::string taken = data.Take(std::chrono::milliseconds(0), nullptr); !taken.empty()) {
    start.why = shown + " could not be written: " + taken + "; nothing was saved";
    return start;
  }
  const Folder& folder = *data.opened();
  if (std::string why = CheckBeforeReplace(folder, name_, header_, shown); !why.empty()) {
    start.why = std::move(why);
    return start;
  }
  // What the file holds now: the journal records the change from it.
  ReadResult read = ReadFileAt(folder, name_, maxSize_);
  // A missing file is fine: `text` then stays nullopt. An unreadable one refuses the save, since
  // the change could not be described.
  if (!read.text && !read.missing) {
    start.why = shown + " could not be written: it could not be read first (" + read.error + ")";
    return start;
  }
  start.text = std::move(read.text);
  // Set last, so that each refusal above returns with a null folder.
  start.folder = &folder;
  return start;
}

std::string KeptFile::ChangedMeanwhile(const Start& start, const std::string& shown,
                                       std::string_view what) const {
  if (!start.late || !known)
    return {};
  std::optional<std::uint32_t> onDisk;
  if (start.text)
    onDisk = Crc32(*start.text);
  // Two empty optionals are equal, so a file absent then and now passes; absent then but present
  // now is refused.
  if (*known == onDisk)
    return {};
  return shown +
         " was changed by another writer since this run read it; nothing was saved, so as not "
         "to undo that change. Start the program again to see " +
         std::string(what) + " now";
}

bool KeptFile::Replace(const Folder& folder, std::string_view text, JournalEntry entry,
                       const std::string& shown, std::string* error) {
  bool renamed = false;
  const bool saved =
      ReplaceJournalled(folder, name_, text, std::move(entry), shown, error, &notice_, &renamed);
  // Follows `renamed`, not `saved`: when only the folder's sync failed, the file already holds the
  // new text, and the old checksum would make it look like another writer's.
  if (renamed)
    known.emplace(Crc32(text));
  return saved;
}

}  // namespace varnel::storage
