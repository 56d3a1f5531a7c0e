#include "storage/journal_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "history/history_file.h"
#include "history/journal.h"
#include "storage/data_files.h"

namespace varnel::storage {
namespace {

// A journal is a few lines per Save; anything this big is not one of ours.
constexpr qint64 kMaxJournalSize = 64 * 1024 * 1024;

// Why the journal at `path` cannot be used, or an empty string when it can (or is missing).
// Read whole: for the start of the program.
std::string JournalProblem(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists() && !info.isSymLink())
    return {};
  if (!info.isFile())
    return "it is not a plain file";
  if (info.size() > kMaxJournalSize)
    return "it is far too large to be a journal";
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return "it could not be opened (" + file.errorString().toStdString() + ")";
  const QByteArray bytes = file.readAll();
  std::string why;
  if (!ParseJournal(std::string_view(bytes.constData(), bytes.size()), &why))
    return why;
  return {};
}

// As JournalProblem, but for a Save, which must not take longer as the journal grows: only its
// first line is checked. An entry cut off by a crash at the end (its Save never got to the
// history file) is taken off, so that the new entry starts on a line of its own.
std::string AppendProblem(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists() && !info.isSymLink())
    return {};
  if (!info.isFile())
    return "it is not a plain file";
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite))
    return "it could not be opened (" + file.errorString().toStdString() + ")";
  const QByteArray header = QByteArray::fromStdString(std::string(kJournalHeader) + "\n");
  const QByteArray first = file.read(header.size());
  if (first.size() < header.size() && header.startsWith(first) && file.atEnd()) {
    // Begun by a Save that never got further: begun again.
    if (!file.resize(0))
      return "it could not be begun again (" + file.errorString().toStdString() + ")";
    return {};
  }
  if (first != header)
    return "line 1: not \"" + std::string(kJournalHeader) +
           "\", so this is not a journal of this program";
  constexpr qint64 kPiece = 64 * 1024;
  qint64 end = file.size();
  while (end > header.size()) {
    const qint64 start = std::max<qint64>(header.size(), end - kPiece);
    file.seek(start);
    const QByteArray piece = file.read(end - start);
    if (piece.size() != end - start)
      return "it could not be read (" + file.errorString().toStdString() + ")";
    const qsizetype newline = piece.lastIndexOf('\n');
    if (newline >= 0) {
      end = start + newline + 1;
      break;
    }
    end = start;
  }
  if (end < header.size())
    end = header.size();
  if (end != file.size() && !file.resize(end))
    return "its last, incomplete line could not be removed (" + file.errorString().toStdString() +
           ")";
  return {};
}

// Moves the unusable journal aside, under a name no other file has, and says so.
std::string SetAside(const QString& path, const std::string& why) {
  const std::string problem =
      "The journal of saved changes " + PathText(path) + " could not be read: " + why + ".";
  const QString aside = DamagedCopyName(path);
  if (!QFile::rename(path, aside)) {
    return problem +
           "\n\nIt could not be moved aside, so it has been left as it is and changes are not "
           "journalled; the draw history itself is saved as usual.";
  }
  return problem + "\n\nIt has been kept unchanged as " + PathText(aside) +
         ". A new journal begins; the draw history itself is not affected.";
}

// The history that `historyPath` holds: the built-in one when there is no file, or one that is
// not a history (the store deals with such a file; the journal only compares).
DrawHistory HistoryOnDisk(const QString& historyPath) {
  QFile file(historyPath);
  if (file.open(QIODevice::ReadOnly)) {
    const QByteArray bytes = file.readAll();
    if (std::optional<DrawHistory> history =
            ParseHistoryFile(std::string_view(bytes.constData(), bytes.size())))
      return std::move(*history);
  }
  return DrawHistory::Supplied();
}

}  // namespace

QString JournalPath(const QString& folder) {
  return QDir(folder).filePath(QStringLiteral("history.journal"));
}

std::string JournalTimeNow() {
  const QDateTime now = QDateTime::currentDateTime();
  // Local time alone is ambiguous across a change of daylight saving time: the offset goes with
  // it, written out also when it is zero.
  const int offset = now.offsetFromUtc() / 60;
  const int minutes = offset < 0 ? -offset : offset;
  return now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toStdString() +
         (offset < 0 ? '-' : '+') +
         QStringLiteral("%1:%2")
             .arg(minutes / 60, 2, 10, QLatin1Char('0'))
             .arg(minutes % 60, 2, 10, QLatin1Char('0'))
             .toStdString();
}

std::string SetAsideDamagedJournal(const QString& folder) {
  const QString path = JournalPath(folder);
  const std::string why = JournalProblem(path);
  return why.empty() ? std::string() : SetAside(path, why);
}

HistoryStore::Loaded LoadAtStart(HistoryStore& store) {
  HistoryStore::Loaded loaded = store.Load();
  if (const std::string journal = SetAsideDamagedJournal(store.folder()); !journal.empty())
    loaded.notice += (loaded.notice.empty() ? "" : "\n\n") + journal;
  return loaded;
}

JournalRecord::JournalRecord(const QString& folder, const QString& historyPath,
                             const DrawHistory& after, std::string action)
    : path_(JournalPath(folder)),
      historyPath_(historyPath),
      after_(after),
      action_(std::move(action)) {}

void JournalRecord::Write() {
  if (const std::string why = AppendProblem(path_); !why.empty()) {
    notice_ = SetAside(path_, why);
    if (QFileInfo::exists(path_))
      return;  // still there: nothing more is written to it
  }
  const DrawHistory before = HistoryOnDisk(historyPath_);
  const JournalEntry entry{JournalTimeNow(), action_,
                           DiffHistories(before.ArchiveView(), after_.ArchiveView())};
  QFile file(path_);
  const qint64 sizeBefore = file.exists() ? file.size() : -1;
  std::string text = FormatJournalEntry(entry);
  if (sizeBefore <= 0)
    text.insert(0, std::string(kJournalHeader) + "\n");
  const qint64 size = static_cast<qint64>(text.size());
  // The entry must be on the disk before the history file is replaced.
  const bool written = file.open(QIODevice::WriteOnly | QIODevice::Append) &&
                       file.write(text.data(), size) == size && file.flush() &&
                       ::fsync(file.handle()) == 0;
  if (!written) {
    notice_ += (notice_.empty() ? "" : "\n\n") +
               std::string("This change could not be written to ") + "the journal " +
               PathText(path_) + " (" + file.errorString().toStdString() +
               "), so it cannot be undone from there; the draw history itself is saved as usual.";
    file.close();
    if (sizeBefore < 0) {
      QFile::remove(path_);
    } else if (file.size() != sizeBefore) {
      file.resize(sizeBefore);
    }
    return;
  }
  if (sizeBefore < 0) {
    // A new file: its name must be on the disk too.
    const int folder = ::open(QFile::encodeName(QFileInfo(path_).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
      ::fsync(folder);
      ::close(folder);
    }
  }
  sizeBefore_ = sizeBefore;
}

JournalRecord::~JournalRecord() {
  if (!sizeBefore_)
    return;
  // The history file was not replaced: the entry describes a change that did not happen.
  if (*sizeBefore_ < 0) {
    QFile::remove(path_);
  } else {
    QFile(path_).resize(*sizeBefore_);
  }
}

}  // namespace varnel::storage
