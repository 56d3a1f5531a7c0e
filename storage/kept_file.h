#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "history/journal.h"
#include "storage/data_folder.h"
#include "storage/posix_files.h"

namespace varnel::storage {

// What the history's store and the played sets' store share: how a file of the data folder is
// found at start, and how it is replaced under the journal. Each store says in its own words
// what the user is told.

// What was found at a kept file's name.
struct FoundFile {
  enum class Kind {
    kMissing,      // nothing saved yet
    kUnknown,      // whether a file is there cannot be found out (a folder may not be searched)
    kLeftAlone,    // a link, or a file that could not be read: not ours to touch
    kText,         // read whole: `text`
    kNotReadable,  // there, but not to be read as ours: far too large, or not a plain file
  };
  Kind kind = Kind::kMissing;
  std::string text;
  bool link = false;
  int code = 0;       // errno behind kUnknown or kLeftAlone
  std::string error;  // the system's words for it
};

// Looks at `name` in the data folder without writing anything but the removal of the draft a
// change cut off by a crash left behind (one that begins with `header`).
FoundFile FindKeptFile(DataFolder& data, std::string_view name, std::string_view header,
                       std::size_t maxSize);

// What must hold before `name` is replaced, the folder's lock held: neither the file nor the
// journal is a link, and the draft's name is free (a draft a crash left, one that begins with
// `header`, is removed first; anything else there is someone else's and refused). Empty, or why
// not in plain words (`shown` names the file in it).
std::string CheckBeforeReplace(const Folder& folder, std::string_view name, std::string_view header,
                               const std::string& shown);

// Replaces `name` by `text` as one change journalled as `entry` (whose file and changes the
// caller has set; its checksum is set here), after CheckBeforeReplace: the draft written whole
// and synced, the entry synced, the draft renamed over the file, the folder synced. The change
// is made exactly when both are. False with the reason in plain words; `notice` gets what must
// be told about the journal; `renamed` is set when the file holds `text`, even when a later
// step (the folder's sync) failed.
bool ReplaceJournalled(const Folder& folder, std::string_view name, std::string_view text,
                       JournalEntry entry, const std::string& shown, std::string* error,
                       std::string* notice, bool* renamed);

// What a store keeps about its file from Load to Save, and the steps of a Save around what the
// store itself checks and writes.
class KeptFile {
 public:
  // The file `name`, its drafts beginning with `header`, read at most `maxSize` bytes of.
  KeptFile(std::string_view name, std::string_view header, std::size_t maxSize)
      : name_(name), header_(header), maxSize_(maxSize) {}

  // What a Save has found before it writes.
  struct Start {
    const Folder* folder = nullptr;  // null: the Save is refused, `why` says why
    std::string why;
    std::optional<std::string> text;  // what the file holds now; nullopt: there is none
    bool late = false;                // the folder was taken by this Save
  };
  // Refuses a Save that is blocked, takes the folder if it is not held yet, checks it
  // (CheckBeforeReplace) and reads what the file holds now. `shown` names the file in messages.
  Start BeginSave(DataFolder& data, const std::string& shown) const;
  // Why the Save must not write, when the folder was taken late and the file is no longer what
  // this store last read or wrote: another writer changed it. `what` is what the user sees again
  // on the next start ("the history as it is"). Empty when it may write.
  std::string ChangedMeanwhile(const Start& start, const std::string& shown,
                               std::string_view what) const;
  // ReplaceJournalled, remembering what the file then holds and what must be told.
  bool Replace(const Folder& folder, std::string_view text, JournalEntry entry,
               const std::string& shown, std::string* error);

  // What the user must be told about the journal after the last Save (plain words), or empty;
  // told once, so it is cleared here.
  std::string TakeNotice() { return std::exchange(notice_, {}); }

  // What this store last read from or wrote to the file (nullopt inside: there was none), so
  // that a store that takes the folder late sees whether another writer changed it meanwhile.
  std::optional<std::optional<std::uint32_t>> known;
  // Set when the file found at start could not be read, or was damaged and could not be moved
  // aside: saving would destroy it, so saving is refused with this reason for the rest of the
  // run.
  std::optional<std::string> blocked;

 private:
  std::string name_;
  std::string header_;
  std::size_t maxSize_;
  std::string notice_;
};

}  // namespace varnel::storage
