#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

}  // namespace varnel::storage
