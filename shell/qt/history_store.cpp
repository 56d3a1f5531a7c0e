/*
 * Reads the saved draw history at the start and writes it back on request. Load tries the file and
 * falls back to the supplied history; what it finds also decides whether Save may write, through
 * blocked_. Load therefore has to run before Save, and on the same store object.
 */
#include "shell/qt/history_store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "history/history_file.h"

namespace varnel::qt {
namespace {

const QString kFileName = QStringLiteral("history.txt");
// Far more than the largest history the program can hold; anything bigger is not one of ours
// and is not read into memory.
constexpr qint64 kMaxFileSize = 2 * 1024 * 1024;

// For paths in messages only: native separators, as UTF-8.
std::string Text(const QString& text) {
  return QDir::toNativeSeparators(text).toStdString();
}

}  // namespace

// Qt builds this folder from the application's name, so call it after SetUpApplication. The result
// can be empty, which Save tests for.
HistoryStore HistoryStore::InUserDataFolder() {
  return HistoryStore(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

HistoryStore::HistoryStore(QString folder) : folder_(std::move(folder)) {}

QString HistoryStore::filePath() const {
  return QDir(folder_).filePath(kFileName);
}

HistoryStore::Loaded HistoryStore::Load() {
  const QString path = filePath();
  const QFileInfo info(path);
  // exists() follows links and is false for a link whose target is gone. The second test keeps
  // such a link from passing for a missing file; it goes on to be moved aside instead.
  if (!info.exists() && !info.isSymLink())
    return {DrawHistory::Supplied(), {}};

  std::string why;
  std::optional<DrawHistory> history;
  QFile file(path);
  if (!info.isFile()) {
    why = "it is not a plain file";
  } else if (info.size() > kMaxFileSize) {
    why = "it is far too large to be a draw history";
  } else if (!file.open(QIODevice::ReadOnly)) {
    why = "it could not be opened (" + file.errorString().toStdString() + ")";
  } else {
    const QByteArray bytes = file.readAll();
    // Closed before the rename below, which Windows refuses for a file that is still open.
    file.close();
    history = ParseHistoryFile(std::string_view(bytes.constData(), bytes.size()), &why);
  }
  if (history)
    return {std::move(*history), {}};

  // Keep the damaged file under a name of its own; never over another file.
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QString aside = path + QStringLiteral(".damaged-") + stamp;
  // The first free name is taken: the plain stamp, then the stamp with -2, -3 and so on. A
  // dangling link counts as taken too.
  for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
    aside = path + QStringLiteral(".damaged-") + stamp + QStringLiteral("-%1").arg(n);
  const std::string problem =
      "The saved draw history " + Text(path) + " could not be read: " + why + ".";
  if (QFile::rename(path, aside)) {
    return {DrawHistory::Supplied(),
            problem + "\n\nThe file has been kept unchanged as " + Text(aside) +
                ". The program starts with its built-in history; the next Save writes a new "
                "history file."};
  }
  blocked_ = "the unreadable history file " + Text(path) +
             " could not be moved aside, and saving would overwrite it";
  return {DrawHistory::Supplied(),
          problem +
              "\n\nIt could not be moved aside either, so it has been left as it is, and no "
              "change will be saved to disk in this run so as not to overwrite it. The program "
              "starts with its built-in history."};
}

bool HistoryStore::Save(const DrawHistory& history, std::string* error) {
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
    return fail("the folder " + Text(folder_) + " could not be created");
  QSaveFile file(filePath());
  if (!file.open(QIODevice::WriteOnly)) {
    return fail(Text(filePath()) + " could not be written (" + file.errorString().toStdString() +
                ")");
  }
  const std::string text = FormatHistoryFile(history);
  const qint64 size = static_cast<qint64>(text.size());
  // write returns the number of bytes taken, or -1 on an error, so a short write fails here as
  // well.
  if (file.write(text.data(), size) != size) {
    const std::string reason = file.errorString().toStdString();
    file.cancelWriting();  // the previous file stays as it was
    return fail(Text(filePath()) + " could not be written (" + reason + ")");
  }
  // Until commit succeeds the data is in a temporary file and history.txt is untouched. Buffered
  // data is flushed here, so a full disk may show up only now.
  if (!file.commit()) {
    return fail(Text(filePath()) + " could not be written (" + file.errorString().toStdString() +
                ")");
  }
  return true;
}

}  // namespace varnel::qt
