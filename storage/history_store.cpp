#include "storage/history_store.h"

#include <QStandardPaths>
#include <cerrno>

#include "history/history_file.h"
#include "history/journal.h"
#include "storage/data_files.h"
#include "storage/journal_store.h"
#include "storage/kept_file.h"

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
    : data_(std::make_shared<DataFolder>(std::move(folder), writer)) {}

QString HistoryStore::filePath() const {
  return QDir(folder()).filePath(QString::fromUtf8(kName.data(), kName.size()));
}

std::string HistoryStore::TakeFolder(std::chrono::milliseconds wait, std::string* holder) {
  return data_->Take(wait, holder);
}

HistoryStore::Loaded HistoryStore::Load() {
  // Without a folder there is nothing to read; Save says why it cannot keep anything.
  if (folder().isEmpty())
    return {DrawHistory::Supplied(), {}};
  const std::string shown = PathText(filePath());
  const FoundFile found = FindKeptFile(*data_, kName, kHistoryFileHeader, kMaxFileSize);
  if (found.kind == FoundFile::Kind::kMissing) {
    known_.emplace(std::nullopt);
    return {DrawHistory::Supplied(), {}};
  }
  if (found.kind == FoundFile::Kind::kUnknown) {
    // Told apart from a missing file: a folder on the way that may not be searched hides
    // whether a history is there, and the first Save must not write blindly over one.
    const std::string hint =
        found.code == EACCES ? " (a folder on its way may not be searched by this user)" : "";
    blocked_ = "at start it could not be found out whether a history is saved in " + shown +
               ", and saving could overwrite it";
    return {DrawHistory::Supplied(), "Whether a draw history is saved in " + shown +
                                         " could not be found out: " + found.error + hint +
                                         ".\n\n" + NothingSaved("a history that may be there")};
  }
  // A link, or a file that is there but cannot be read, is not damaged: it is left where it is.
  if (found.kind == FoundFile::Kind::kLeftAlone) {
    blocked_ = "the saved history " + shown +
               (found.link ? " is a link, and the program writes only files of its own"
                           : " could not be read when the program started, and saving would "
                             "overwrite it");
    return {DrawHistory::Supplied(), "The saved draw history " + shown +
                                         " could not be read: " + found.error +
                                         ".\n\nIt has been left as it is. " + NothingSaved("it")};
  }
  const Folder* folder = data_->opened();
  std::string why;
  std::optional<DrawHistory> history;
  if (found.kind == FoundFile::Kind::kText) {
    history = ParseHistoryFile(found.text, &why);
  } else {
    why = found.error == "it is far too large" ? "it is far too large to be a draw history"
                                               : found.error;
  }
  if (history) {
    known_.emplace(Crc32(found.text));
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
  const bool late = !data_->held();
  if (const std::string taken = TakeFolder(); !taken.empty())
    return fail(shown + " could not be written: " + taken + "; nothing was saved");
  const Folder& folder = *data_->opened();
  if (std::string why = CheckBeforeReplace(folder, kName, kHistoryFileHeader, shown); !why.empty())
    return fail(std::move(why));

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
  const DrawHistory& from = before ? *before : DrawHistory::Supplied();
  bool renamed = false;
  const bool saved =
      ReplaceJournalled(folder, kName, text,
                        JournalEntry{JournalTimeNow(), std::move(journalAction),
                                     DiffHistories(from.ArchiveView(), history.ArchiveView())},
                        shown, error, &notice_, &renamed);
  if (renamed)
    known_.emplace(Crc32(text));
  return saved;
}

}  // namespace varnel::storage
