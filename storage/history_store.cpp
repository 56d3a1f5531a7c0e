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
    : data_(std::make_shared<DataFolder>(std::move(folder), writer)),
      kept_(kName, kHistoryFileHeader, kMaxFileSize) {}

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
    kept_.known.emplace(std::nullopt);
    return {DrawHistory::Supplied(), {}};
  }
  if (found.kind == FoundFile::Kind::kUnknown) {
    // Told apart from a missing file: a folder on the way that may not be searched hides
    // whether a history is there, and the first Save must not write blindly over one.
    const std::string hint =
        found.code == EACCES ? " (a folder on its way may not be searched by this user)" : "";
    kept_.blocked = "at start it could not be found out whether a history is saved in " + shown +
                    ", and saving could overwrite it";
    return {DrawHistory::Supplied(), "Whether a draw history is saved in " + shown +
                                         " could not be found out: " + found.error + hint +
                                         ".\n\n" + NothingSaved("a history that may be there")};
  }
  // A link, or a file that is there but cannot be read, is not damaged: it is left where it is.
  if (found.kind == FoundFile::Kind::kLeftAlone) {
    kept_.blocked = "the saved history " + shown +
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
    kept_.known.emplace(Crc32(found.text));
    return {std::move(*history), {}};
  }

  // Keep the damaged file under a name of its own; never over another file.
  const std::string problem =
      "The saved draw history " + shown + " could not be read: " + why + ".";
  std::string error;
  if (const std::string aside = SetAsideAt(*folder, kName, &error); !aside.empty()) {
    kept_.known.emplace(std::nullopt);
    return {DrawHistory::Supplied(),
            problem + "\n\nThe file has been kept unchanged as " + folder->PathOf(aside) +
                ". The program starts with its built-in history; the next Save writes a new "
                "history file."};
  }
  kept_.blocked = "the unreadable history file " + shown +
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
  const std::string shown = PathText(filePath());
  const KeptFile::Start start = kept_.BeginSave(*data_, shown);
  if (start.folder == nullptr)
    return fail(start.why);
  // A damaged file is replaced whole: the change is journalled from the built-in history.
  const std::optional<DrawHistory> before =
      start.text ? ParseHistoryFile(*start.text) : std::nullopt;
  if (std::string why = kept_.ChangedMeanwhile(start, shown, "the history as it is"); !why.empty())
    return fail(std::move(why));

  const std::string text = FormatHistoryFile(history);
  const DrawHistory& from = before ? *before : DrawHistory::Supplied();
  return kept_.Replace(*start.folder, text,
                       JournalEntry{JournalTimeNow(), std::move(journalAction),
                                    DiffHistories(from.ArchiveView(), history.ArchiveView())},
                       shown, error);
}

}  // namespace varnel::storage
