#include "storage/journal_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <cerrno>

#include "history/journal.h"
#include "storage/data_files.h"

namespace varnel::storage {
namespace {

const std::string kName(kJournalFileName);

std::string HeaderLine() {
  return std::string(kJournalHeader) + "\n";
}

// Why the journal in `folder` cannot be used, or an empty string when it can (or is missing).
// Read whole: for the start of the program. `link` is set for a link, which is left alone.
std::string JournalProblem(const Folder& folder, bool* link) {
  const ReadResult read = ReadFileAt(folder, kName, kMaxJournalBytes);
  *link = read.link;
  if (read.missing)
    return {};
  if (!read.text)
    return read.error;
  std::string why;
  if (!ParseJournal(*read.text, &why))
    return why;
  return {};
}

// Moves the unusable journal aside, under a name no other file has, and says so.
std::string SetAside(const Folder& folder, const std::string& why, bool* moved) {
  const std::string problem =
      "The journal of saved changes " + folder.PathOf(kName) + " could not be read: " + why + ".";
  std::string error;
  const std::string aside = SetAsideAt(folder, kName, &error);
  *moved = !aside.empty();
  if (aside.empty()) {
    return problem + "\n\nIt could not be moved aside (" + error +
           "), so it has been left as it is, and no change can be saved until it is moved.";
  }
  return problem + "\n\nIt has been kept unchanged as " + folder.PathOf(aside) +
         ". A new journal begins; the draw history itself is not affected.";
}

std::string LinkProblem(const Folder& folder) {
  return "The journal of saved changes " + folder.PathOf(kName) +
         " is a link, and the program writes only files of its own. It has been left as it is, "
         "and no change can be saved until it is replaced by a plain file or removed.";
}

// One limit for reading and for writing, so that what is written can always be read back.
std::string LimitProblem(const Folder& folder) {
  return "the journal " + folder.PathOf(kName) + " has reached its limit of " +
         std::to_string(kMaxJournalBytes / (1024 * 1024)) +
         " MB, so this change cannot be journalled. Rename the journal (for example to "
         "history.journal.old) to begin a new one; the changes in it can then no longer be "
         "undone";
}

// Readies the journal open as `fd` for an entry at its end, looking only at its two ends, so
// that a change does not take longer as the journal grows. Empty with `end` set to where the
// entry goes, or why the journal cannot be used; `older` is set, and nothing is changed, for a
// journal of an earlier version.
std::string PrepareForAppend(int fd, const struct stat& status, off_t* end, bool* older) {
  if (!S_ISREG(status.st_mode))
    return "it is not a plain file";
  const std::string header = HeaderLine();
  std::string first(std::min(static_cast<std::size_t>(status.st_size), header.size()), '\0');
  if (::pread(fd, first.data(), first.size(), 0) != static_cast<ssize_t>(first.size()))
    return "it could not be read (" + ErrorText(errno) + ")";
  if (first.size() < header.size() && std::string_view(header).starts_with(first)) {
    // Begun by a change that never got further: begun again.
    *end = 0;
    if (::ftruncate(fd, 0) != 0)
      return "it could not be begun again (" + ErrorText(errno) + ")";
    return {};
  }
  if (first != header) {
    *older = true;
    return {};
  }
  // An entry cut off at the end by a writer that ended (its change never reached the history) is
  // taken off, so that the new one starts on a line of its own.
  const auto headerSize = static_cast<off_t>(header.size());
  *end = status.st_size;
  char piece[4096];
  while (*end > headerSize) {
    const off_t start = std::max<off_t>(headerSize, *end - static_cast<off_t>(sizeof piece));
    const ssize_t n = ::pread(fd, piece, static_cast<std::size_t>(*end - start), start);
    if (n != *end - start)
      return "it could not be read (" + ErrorText(errno) + ")";
    const std::string_view seen(piece, static_cast<std::size_t>(n));
    if (const std::size_t newline = seen.rfind('\n'); newline != std::string_view::npos) {
      *end = start + static_cast<off_t>(newline) + 1;
      break;
    }
    *end = start;
  }
  if (*end != status.st_size && ::ftruncate(fd, *end) != 0)
    return "its last, incomplete line could not be removed (" + ErrorText(errno) + ")";
  return {};
}

// Rewrites a journal of an earlier version in this one, its entries kept (without checksums).
// Empty when it was carried over; else why it cannot be read as a journal, or, in `failed`, why
// the rewrite failed.
std::string CarryOver(const Folder& folder, std::string* failed) {
  const ReadResult whole = ReadFileAt(folder, kName, kMaxJournalBytes);
  if (!whole.text)
    return whole.error;
  std::string why;
  const std::optional<std::vector<JournalEntry>> entries = ParseJournal(*whole.text, &why);
  if (!entries)
    return why;
  std::string converted = HeaderLine();
  for (const JournalEntry& entry : *entries)
    converted += FormatJournalEntry(entry);
  // A carrying-over cut off by a crash left its draft, which begins as this version does.
  RemoveDraftLeftover(folder, kName, kJournalHeader);
  ReplaceFileAt(folder, kName, DraftName(kName), converted, failed);
  return {};
}

}  // namespace

QString JournalPath(const QString& folder) {
  return QDir(folder).filePath(QString::fromUtf8(kName.data(), kName.size()));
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

std::string SetAsideDamagedJournal(const QString& folderPath) {
  const std::optional<Folder> folder =
      Folder::Open(QFile::encodeName(folderPath).toStdString(), false, nullptr);
  if (!folder)
    return {};  // the history's Load says what is wrong with the folder
  bool link = false;
  const std::string why = JournalProblem(*folder, &link);
  if (link)
    return LinkProblem(*folder);
  bool moved = false;
  return why.empty() ? std::string() : SetAside(*folder, why, &moved);
}

HistoryStore::Loaded LoadAtStart(HistoryStore& store) {
  HistoryStore::Loaded loaded = store.Load();
  if (const std::string journal = SetAsideDamagedJournal(store.folder()); !journal.empty())
    loaded.notice += (loaded.notice.empty() ? "" : "\n\n") + journal;
  return loaded;
}

JournalRecord::JournalRecord(const Folder& folder, JournalEntry entry)
    : folder_(folder), entry_(std::move(entry)) {}

int JournalRecord::OpenForAppend(std::string* error) {
  auto fail = [&](std::string why) {
    *error = std::move(why);
    return -1;
  };
  const std::string shown = folder_.PathOf(kName);
  for (int round = 0; round < 3; ++round) {
    OwnedFd fd(::openat(folder_.fd(), kName.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    created_ = false;
    if (!fd.valid() && errno == ENOENT) {
      fd.Reset(::openat(folder_.fd(), kName.c_str(),
                        O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
      created_ = fd.valid();
    }
    if (!fd.valid()) {
      if (errno == ELOOP)
        return fail(LinkProblem(folder_));
      return fail("the journal " + shown + " could not be opened: " + ErrorText(errno));
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0)
      return fail("the journal " + shown + " could not be examined: " + ErrorText(errno));
    if (static_cast<std::size_t>(status.st_size) > kMaxJournalBytes)
      return fail(LimitProblem(folder_));
    off_t end = 0;
    bool older = false;
    std::string problem = PrepareForAppend(fd.get(), status, &end, &older);
    if (problem.empty() && !older) {
      sizeBefore_ = end;
      return fd.Take();
    }
    fd.Reset();
    if (problem.empty()) {
      std::string failed;
      problem = CarryOver(folder_, &failed);
      if (!failed.empty())
        return fail("the journal " + shown +
                    " could not be carried over to this version: " + failed);
      if (problem.empty())
        continue;  // open it again, now of this version
    }
    if (created_)
      return fail("the journal " + shown + " could not be begun: " + problem);
    bool moved = false;
    notice_ = SetAside(folder_, problem, &moved);
    if (!moved)
      return fail(notice_);
  }
  return fail("the journal " + shown + " kept changing while it was opened");
}

bool JournalRecord::Write(std::string* error) {
  std::string why;
  fd_.Reset(OpenForAppend(&why));
  auto fail = [&](const std::string& reason) {
    if (error)
      *error = reason;
    return false;
  };
  if (!fd_.valid())
    return fail(why);
  std::string text = FormatJournalEntry(entry_);
  if (sizeBefore_ == 0)
    text.insert(0, HeaderLine());
  if (static_cast<std::size_t>(sizeBefore_) + text.size() > kMaxJournalBytes) {
    return fail(LimitProblem(folder_));
  }
  // The entry must be on the disk before the history file is replaced, and so must the name of
  // a journal just begun.
  if (::lseek(fd_.get(), sizeBefore_, SEEK_SET) < 0 || !AppendAndSync(fd_.get(), text)) {
    const int code = errno;
    written_ = true;  // whatever reached the file is taken out again
    return fail("the change could not be written to the journal " + folder_.PathOf(kName) + ": " +
                ErrorText(code));
  }
  written_ = true;
  if (created_ && !folder_.Sync(&why))
    return fail(why);
  return true;
}

JournalRecord::~JournalRecord() {
  if (!fd_.valid() || !written_)
    return;
  // The file was not replaced: the entry describes a change that did not happen. Were this to
  // fail, the entry's checksum still tells that it was not made.
  if (created_) {
    ::unlinkat(folder_.fd(), kName.c_str(), 0);
  } else if (::ftruncate(fd_.get(), sizeBefore_) == 0) {
    ::fsync(fd_.get());
  }
}

}  // namespace varnel::storage
