#include "storage/history_store.h"

#include <QFile>
#include <QStandardPaths>
#include <cerrno>
#include <thread>

#include "history/history_file.h"
#include "history/journal.h"
#include "storage/data_files.h"
#include "storage/journal_store.h"

namespace varnel::storage {
namespace {

const std::string kName(kHistoryFileName);
// Far more than the largest history the program can hold; anything bigger is not one of ours
// and is not read into memory.
constexpr std::size_t kMaxFileSize = 2 * 1024 * 1024;

std::string NothingSaved(const std::string& what) {
  return "No change will be saved to disk in this run, so as not to overwrite " + what +
         ". The program starts with its built-in history.";
}

}  // namespace

HistoryStore HistoryStore::InUserDataFolder(Writer writer) {
  return HistoryStore(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), writer);
}

HistoryStore::HistoryStore(QString folder, Writer writer)
    : folder_(std::move(folder)), writer_(writer) {}

QString HistoryStore::filePath() const {
  return QDir(folder_).filePath(QString::fromUtf8(kName.data(), kName.size()));
}

const Folder* HistoryStore::OpenFolder(bool create, std::string* error, int* code) {
  if (dir_)
    return &*dir_;
  if (folder_.isEmpty()) {
    if (error)
      *error = "no folder for the program's data could be found";
    return nullptr;
  }
  dir_ = Folder::Open(QFile::encodeName(folder_).toStdString(), create, error, code);
  return dir_ ? &*dir_ : nullptr;
}

std::string HistoryStore::TakeFolder(std::chrono::milliseconds wait, std::string* holder) {
  if (lock_.held())
    return {};
  std::string why;
  const Folder* folder = OpenFolder(true, &why);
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
    if (std::chrono::steady_clock::now() >= deadline) {
      if (holder)
        *holder = why;
      return "the data folder " + folder->path() + " is in use by " + why;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

HistoryStore::Loaded HistoryStore::Load() {
  // Without a folder there is nothing to read; Save says why it cannot keep anything.
  if (folder_.isEmpty())
    return {DrawHistory::Supplied(), {}};
  const std::string shown = PathText(filePath());
  std::string why;
  int code = 0;
  const Folder* folder = OpenFolder(false, &why, &code);
  NameKind kind = NameKind::kUnknown;
  if (folder != nullptr)
    kind = KindAt(*folder, kName, &code);
  if (code == ENOENT || code == ENOTDIR || kind == NameKind::kMissing) {
    known_.emplace(std::nullopt);
    if (folder != nullptr)
      RemoveDraftLeftover(*folder, kName, kHistoryFileHeader);
    return {DrawHistory::Supplied(), {}};
  }
  if (folder == nullptr || kind == NameKind::kUnknown) {
    // Told apart from a missing file: a folder on the way that may not be searched hides
    // whether a history is there, and the first Save must not write blindly over one.
    const std::string reason = code != 0 ? ErrorText(code) : why;
    const std::string hint =
        code == EACCES ? " (a folder on its way may not be searched by this user)" : "";
    blocked_ = "at start it could not be found out whether a history is saved in " + shown +
               ", and saving could overwrite it";
    return {DrawHistory::Supplied(), "Whether a draw history is saved in " + shown +
                                         " could not be found out: " + reason + hint + ".\n\n" +
                                         NothingSaved("a history that may be there")};
  }
  RemoveDraftLeftover(*folder, kName, kHistoryFileHeader);

  const ReadResult read = ReadFileAt(*folder, kName, kMaxFileSize);
  if (read.missing) {
    known_.emplace(std::nullopt);
    return {DrawHistory::Supplied(), {}};
  }
  // A link, or a file that is there but cannot be read, is not damaged: it is left where it is.
  if (read.link || (!read.text && read.code != 0)) {
    blocked_ = "the saved history " + shown +
               (read.link ? " is a link, and the program writes only files of its own"
                          : " could not be read when the program started, and saving would "
                            "overwrite it");
    return {DrawHistory::Supplied(), "The saved draw history " + shown +
                                         " could not be read: " + read.error +
                                         ".\n\nIt has been left as it is. " + NothingSaved("it")};
  }
  std::optional<DrawHistory> history;
  if (read.text) {
    history = ParseHistoryFile(*read.text, &why);
  } else {
    why = read.error == "it is far too large" ? "it is far too large to be a draw history"
                                              : read.error;
  }
  if (history) {
    known_.emplace(Crc32(*read.text));
    return {std::move(*history), {}};
  }

  // Keep the damaged file under a name of its own; never over another file.
  const std::string problem =
      "The saved draw history " + shown + " could not be read: " + why + ".";
  std::string error;
  if (const std::string aside = SetAsideAt(*folder, kName, &error); !aside.empty()) {
    known_.emplace(std::nullopt);
    return {DrawHistory::Supplied(),
            problem + "\n\nThe file has been kept unchanged as " + folder->PathOf(aside) +
                ". The program starts with its built-in history; the next Save writes a new "
                "history file."};
  }
  blocked_ = "the unreadable history file " + shown +
             " could not be moved aside, and saving would overwrite it";
  return {DrawHistory::Supplied(),
          problem +
              "\n\nIt could not be moved aside either, so it has been left as it is, and no "
              "change will be saved to disk in this run so as not to overwrite it. The program "
              "starts with its built-in history."};
}

bool HistoryStore::Save(const DrawHistory& history, std::string* error, std::string journalAction) {
  auto fail = [error](std::string why) {
    if (error)
      *error = std::move(why);
    return false;
  };
  if (blocked_)
    return fail(*blocked_);
  const std::string shown = PathText(filePath());
  std::string why;
  const bool late = !lock_.held();
  if (const std::string taken = TakeFolder(); !taken.empty())
    return fail(shown + " could not be written: " + taken + "; nothing was saved");
  const Folder& folder = *dir_;
  for (const std::string_view name : {kHistoryFileName, kJournalFileName}) {
    if (KindAt(folder, name) == NameKind::kLink) {
      return fail(folder.PathOf(name) +
                  " is a link, and the program writes only files of its own; nothing was saved, "
                  "and neither the link nor what it leads to was touched");
    }
  }
  RemoveDraftLeftover(folder, kName, kHistoryFileHeader);
  const std::string draft = DraftName(kName);
  if (KindAt(folder, draft) != NameKind::kMissing) {
    return fail(shown + " could not be written: " + folder.PathOf(draft) +
                " is in the way, and it is not a draft of this program's; move it elsewhere, "
                "then save again");
  }

  // What the file holds now: the journal records the change from it.
  const ReadResult read = ReadFileAt(folder, kName, kMaxFileSize);
  std::optional<std::uint32_t> onDisk;
  std::optional<DrawHistory> before;
  if (read.text) {
    onDisk = Crc32(*read.text);
    before = ParseHistoryFile(*read.text);
  } else if (!read.missing) {
    return fail(shown + " could not be written: it could not be read first (" + read.error + ")");
  }
  if (late && known_ && *known_ != onDisk) {
    return fail(shown +
                " was changed by another writer since this run read it; nothing was saved, so "
                "as not to undo that change. Start the program again to see the history as it "
                "is now");
  }

  const std::string text = FormatHistoryFile(history);
  if (!WriteDraftAt(folder, draft, text, &why))
    return fail(shown + " could not be written: " + why);
  // The change is in the journal, synced, before the file is replaced; out again if it is not.
  const DrawHistory& from = before ? *before : DrawHistory::Supplied();
  JournalRecord record(folder,
                       JournalEntry{JournalTimeNow(), std::move(journalAction),
                                    DiffHistories(from.ArchiveView(), history.ArchiveView()),
                                    std::string(kJournalHistoryFile), Crc32(text)});
  const bool journalled = record.Write(&why);
  notice_ = record.notice();
  if (!journalled) {
    ::unlinkat(folder.fd(), draft.c_str(), 0);
    return fail(shown + " was not changed: " + why);
  }
  bool renamed = false;
  if (!CommitDraftAt(folder, draft, kName, &why, &renamed)) {
    // Renamed but not synced: the file holds the change, and so does the journal.
    if (renamed) {
      record.Keep();
      known_.emplace(Crc32(text));
    }
    return fail(shown + " could not be written: " + why);
  }
  record.Keep();
  known_.emplace(Crc32(text));
  return true;
}

}  // namespace varnel::storage
