#include "storage/history_store.h"

#include <sys/stat.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <cerrno>
#include <system_error>

#include "history/history_file.h"
#include "storage/data_files.h"
#include "storage/journal_store.h"

namespace varnel::storage {
namespace {

const QString kFileName = QStringLiteral("history.txt");
// Far more than the largest history the program can hold; anything bigger is not one of ours
// and is not read into memory.
constexpr qint64 kMaxFileSize = 2 * 1024 * 1024;

// The system's words for an errno value ("Permission denied").
std::string ErrorText(int code) {
  return std::generic_category().message(code);
}

}  // namespace

HistoryStore HistoryStore::InUserDataFolder() {
  return HistoryStore(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

HistoryStore::HistoryStore(QString folder) : folder_(std::move(folder)) {}

QString HistoryStore::filePath() const {
  return QDir(folder_).filePath(kFileName);
}

HistoryStore::Loaded HistoryStore::Load() {
  // Without a folder there is nothing to read; Save says why it cannot keep anything.
  if (folder_.isEmpty())
    return {DrawHistory::Supplied(), {}};
  const QString path = filePath();
  const std::string shown = PathText(path);
  auto nothingSaved = [](const std::string& what) {
    return "No change will be saved to disk in this run, so as not to overwrite " + what +
           ". The program starts with its built-in history.";
  };

  // Told apart from a missing file: a folder on the way that may not be searched hides whether
  // a history is there, and the first Save must not write blindly over one.
  struct stat status {};
  if (::lstat(QFile::encodeName(path).constData(), &status) != 0) {
    const int code = errno;
    if (code == ENOENT || code == ENOTDIR) {
      RemoveLeftovers();
      return {DrawHistory::Supplied(), {}};
    }
    blocked_ = "at start it could not be found out whether a history is saved in " + shown +
               ", and saving could overwrite it";
    const std::string hint =
        code == EACCES ? " (a folder on its way may not be searched by this user)" : "";
    return {DrawHistory::Supplied(), "Whether a draw history is saved in " + shown +
                                         " could not be found out: " + ErrorText(code) + hint +
                                         ".\n\n" + nothingSaved("a history that may be there")};
  }
  RemoveLeftovers();

  // A file that is there but cannot be read is not damaged: it is left where it is.
  auto unreadable = [&](const QString& reason) -> Loaded {
    blocked_ = "the saved history " + shown +
               " could not be read when the program started, and saving would overwrite it";
    return {DrawHistory::Supplied(), "The saved draw history " + shown +
                                         " could not be read: " + reason.toStdString() +
                                         ".\n\nIt has been left as it is. " + nothingSaved("it")};
  };
  std::string why;
  std::optional<DrawHistory> history;
  const QFileInfo info(path);
  QFile file(path);
  if (!info.isFile()) {
    why = "it is not a plain file";
  } else if (info.size() > kMaxFileSize) {
    why = "it is far too large to be a draw history";
  } else if (!file.open(QIODevice::ReadOnly)) {
    return unreadable(file.errorString());
  } else {
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
      return unreadable(file.errorString());
    file.close();
    history = ParseHistoryFile(std::string_view(bytes.constData(), bytes.size()), &why);
  }
  if (history)
    return {std::move(*history), {}};

  // Keep the damaged file under a name of its own; never over another file.
  const QString aside = DamagedCopyName(path);
  const std::string problem =
      "The saved draw history " + shown + " could not be read: " + why + ".";
  if (QFile::rename(path, aside)) {
    return {DrawHistory::Supplied(),
            problem + "\n\nThe file has been kept unchanged as " + PathText(aside) +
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
  if (folder_.isEmpty())
    return fail("no folder for the program's data could be found");
  if (!QDir().mkpath(folder_))
    return fail("the folder " + PathText(folder_) + " could not be created");
  RemoveLeftovers();

  // Every step is checked, and on any failure the new file is thrown away, so the old one stays
  // as it was. Unbuffered, each write reaches the file at once and says whether it did: with
  // Qt's buffer the real write happens inside commit(), and Qt 6.4's commit() put a cut file in
  // place of the old one without a word when that write failed (a full disk).
  QSaveFile file(filePath());
  auto failed = [&](const QString& reason) {
    file.cancelWriting();
    return fail(PathText(filePath()) + " could not be written: " + reason.toStdString());
  };
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    return failed(file.errorString());
  const std::string text = FormatHistoryFile(history);
  const qint64 size = static_cast<qint64>(text.size());
  // A short write is tried again for the rest; the retry gives the reason (ENOSPC) if any.
  for (qint64 done = 0; done < size;) {
    const qint64 written = file.write(text.data() + done, size - done);
    if (written <= 0)
      return failed(file.errorString());
    done += written;
  }
  if (!file.flush() || file.error() != QFileDevice::NoError)
    return failed(file.errorString());
  // The change is in the journal, synced, before the file is replaced; out again if it is not.
  JournalRecord record(folder_, filePath(), history, std::move(journalAction));
  record.Write();
  notice_ = record.notice();
  if (!file.commit())
    return fail(PathText(filePath()) +
                " could not be written: " + file.errorString().toStdString());
  record.Keep();
  return true;
}

void HistoryStore::RemoveLeftovers() const {
  // QSaveFile writes into "history.txt." plus six letters or digits next to the file (or gives
  // its unnamed file that name just before the rename); a run killed during a Save leaves it.
  // Told by its name without a pattern: a wildcard or a regular expression would load and compile
  // the expression engine at every start.
  auto isOurs = [](const QString& name) {
    const QString prefix = kFileName + QLatin1Char('.');
    if (name.size() != prefix.size() + 6 || !name.startsWith(prefix))
      return false;
    for (qsizetype i = prefix.size(); i < name.size(); ++i) {
      const char16_t c = name[i].unicode();
      if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
        return false;
    }
    return true;
  };
  QDirIterator entries(folder_, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
  while (entries.hasNext()) {
    const QString path = entries.next();
    const QFileInfo entry = entries.fileInfo();
    if (isOurs(entry.fileName()) && entry.isFile() && !entry.isSymLink())
      QFile::remove(path);
  }
}

}  // namespace varnel::storage
