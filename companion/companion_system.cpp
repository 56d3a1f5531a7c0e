/*
 * Gives the commands their access to the machine: it reads and creates files, streams input and
 * output over raw descriptors, and saves histories and tickets through the storage classes.
 * Failures come back as text in a result or an error string, while a failed write to standard
 * output is kept in the stream's buffer and asked for afterwards with OutputError. TakeDataFolder
 * keeps a store in held_, and SaveHistory and SaveTickets use that store when given the same
 * folder; otherwise they open one for that save alone. A command that must read and save under one
 * lock therefore calls TakeDataFolder first.
 */
#include "companion/companion_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <cerrno>
#include <istream>
#include <optional>
#include <system_error>

#include "storage/data_files.h"
#include "storage/history_store.h"
#include "storage/journal_store.h"
#include "storage/posix_files.h"
#include "storage/ticket_store.h"

namespace varnel::companion {
using storage::HistoryStore;
using storage::PathText;

namespace {

// Far more than the largest history or journal; a bigger input is not one of ours.
constexpr qint64 kMaxInputSize = 64 * 1024 * 1024;

QString Path(const std::string& path) {
  return QString::fromStdString(path);
}

std::string ErrnoText(int error) {
  return std::generic_category().message(error);
}

// A file descriptor read through a buffer. A failed read throws, which the stream reading it
// takes as its bad bit.
class DescriptorReader : public std::streambuf {
 public:
  // An owned descriptor is closed with the reader. Standard input is passed as not owned, so it
  // stays open after the stream is gone.
  DescriptorReader(int fd, bool owned) : fd_(fd), owned_(owned) {}
  ~DescriptorReader() override {
    if (owned_)
      ::close(fd_);
  }
  DescriptorReader(const DescriptorReader&) = delete;
  DescriptorReader& operator=(const DescriptorReader&) = delete;

 protected:
  // Refills only when the buffer is used up, and hands back the next character without consuming
  // it. A read cut short by a signal is tried again, and a read of 0 bytes is the end of the
  // input.
  int_type underflow() override {
    if (gptr() == egptr()) {
      ssize_t got = 0;
      do {
        got = ::read(fd_, buffer_.data(), buffer_.size());
      } while (got < 0 && errno == EINTR);
      if (got < 0)
        throw std::system_error(errno, std::generic_category());
      if (got == 0)
        return traits_type::eof();
      setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
    }
    return traits_type::to_int_type(*gptr());
  }

 private:
  int fd_;
  bool owned_;
  std::array<char, 65536> buffer_;
};

class DescriptorInput : public std::istream {
 public:
  // The base is built before reader_ exists, so it starts with no buffer and is bad. Setting the
  // buffer in the body also clears that state.
  DescriptorInput(int fd, bool owned) : std::istream(nullptr), reader_(fd, owned) {
    rdbuf(&reader_);
  }

 private:
  DescriptorReader reader_;
};

}  // namespace

// A file descriptor written through a buffer, every write checked: the first failure is kept,
// and the stream writing it goes bad.
class DescriptorWriter : public std::streambuf {
 public:
  explicit DescriptorWriter(int fd) : fd_(fd) {
    // The whole buffer is the put area, so overflow is reached only when all 65,536 bytes are
    // filled.
    setp(buffer_.data(), buffer_.data() + buffer_.size());
  }
  // Writes what is still buffered. A failure here can no longer be asked for, so a caller who
  // needs the outcome flushes before the stream is destroyed.
  ~DescriptorWriter() override { Drain(); }
  DescriptorWriter(const DescriptorWriter&) = delete;
  DescriptorWriter& operator=(const DescriptorWriter&) = delete;

  // The errno of the first write that failed, or 0.
  int error() const { return error_; }

 protected:
  // Drain leaves the buffer empty, so there is room for c. An eof passed as c means only flush,
  // and not_eof turns it into a value that reports success.
  int_type overflow(int_type c) override {
    if (!Drain())
      return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return Drain() ? 0 : -1; }

 private:
  // Writes the buffered bytes, going on after a short write: if 100 bytes are waiting and 60 are
  // taken, the next write starts at byte 60. After a failure nothing more is written and later
  // text is dropped, so error_ keeps the first reason.
  bool Drain() {
    for (const char* at = pbase(); error_ == 0 && at < pptr();) {
      const ssize_t put = ::write(fd_, at, static_cast<std::size_t>(pptr() - at));
      // A write of 0 bytes sets no errno and would loop for ever, so it counts as EIO. EINTR is
      // only a signal, and the write is repeated.
      if (put > 0)
        at += put;
      else if (put == 0 || errno != EINTR)
        error_ = put == 0 ? EIO : errno;
    }
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return error_ == 0;
  }

  int fd_;
  int error_ = 0;
  std::array<char, 65536> buffer_;
};

class DescriptorOutput : public std::ostream {
 public:
  explicit DescriptorOutput(int fd) : std::ostream(nullptr), writer_(fd) {
    rdbuf(&writer_);
    // Line by line to a terminal, as the output comes; in large pieces to a file or a pipe.
    if (::isatty(fd) == 1)
      setf(std::ios::unitbuf);
  }
  int error() const { return writer_.error(); }

 private:
  DescriptorWriter writer_;
};

CompanionSystem::CompanionSystem(std::string version) : version_(std::move(version)) {}

std::ostream& CompanionSystem::Output() {
  // Made at the first use, so a command that prints nothing never makes a buffer for standard
  // output.
  if (!output_)
    output_ = std::make_unique<DescriptorOutput>(STDOUT_FILENO);
  return *output_;
}

// Tells only of bytes already handed to write(2). Text still in the buffer has not been tried, so
// flush the stream before asking.
std::string CompanionSystem::OutputError() {
  return output_ && output_->error() != 0 ? ErrnoText(output_->error()) : std::string();
}

// Defined here, where DescriptorOutput is a complete type, because the header only declares the
// classes its unique_ptr members delete.
CompanionSystem::~CompanionSystem() = default;

std::string CompanionSystem::DefaultDataFolder() {
  return PathText(HistoryStore::InUserDataFolder().folder());
}

std::string CompanionSystem::HistoryPath(const std::string& folder) {
  return PathText(HistoryStore(Path(folder)).filePath());
}

std::string CompanionSystem::JournalPath(const std::string& folder) {
  return PathText(storage::JournalPath(Path(folder)));
}

std::string CompanionSystem::TicketsPath(const std::string& folder) {
  return PathText(storage::TicketStore(HistoryStore(Path(folder))).filePath());
}

std::string CompanionSystem::Now() {
  return storage::JournalTimeNow();
}

ToolSystem::FolderKind CompanionSystem::KindOfFolder(const std::string& folder) {
  // Opened as the store opens it; a folder that is there but not usable is the store's to
  // explain when the command reads it.
  int code = 0;
  // A failure that leaves code at 0 has no errno to judge by, so it counts as a folder too.
  if (storage::Folder::Open(folder, false, nullptr, &code) || code == 0)
    return FolderKind::kFolder;
  if (code == ENOENT)
    return FolderKind::kMissing;
  return code == ENOTDIR ? FolderKind::kNotFolder : FolderKind::kFolder;
}

FileText CompanionSystem::ReadFile(const std::string& path) {
  FileText result;
  const QFileInfo info(Path(path));
  // exists() follows links, so a link to nothing does not exist yet is a link. It passes here and
  // is refused below as not a plain file, rather than reported missing.
  if (!info.exists() && !info.isSymLink()) {
    result.missing = true;
    result.error = "there is no such file";
    return result;
  }
  if (!info.isFile()) {
    result.error = "it is not a plain file";
    return result;
  }
  if (info.size() > kMaxInputSize) {
    result.error = "it is far too large";
    return result;
  }
  QFile file(info.filePath());
  if (!file.open(QIODevice::ReadOnly)) {
    result.error = "it could not be opened (" + file.errorString().toStdString() + ")";
    return result;
  }
  result.text = file.readAll().toStdString();
  return result;
}

FileText CompanionSystem::ReadDataFile(const std::string& path) {
  FileText result;
  const QFileInfo info(Path(path));
  std::string why;
  int code = 0;
  // The folder is opened first and the file is then read relative to it. An ENOENT here means the
  // folder itself is absent, which makes the file missing too.
  const std::optional<storage::Folder> folder = storage::Folder::Open(
      QFile::encodeName(info.absolutePath()).toStdString(), false, &why, &code);
  if (!folder) {
    result.missing = code == ENOENT;
    result.error = result.missing ? "there is no such file" : why;
    return result;
  }
  storage::ReadResult read =
      storage::ReadFileAt(*folder, QFile::encodeName(info.fileName()).toStdString(),
                          static_cast<std::size_t>(kMaxInputSize));
  result.missing = read.missing;
  result.error = read.link ? "it is a link, and the program reads and writes only files of its own"
                           : read.error;
  result.text = std::move(read.text);
  return result;
}

InputStream CompanionSystem::OpenInput(const std::string& path) {
  InputStream result;
  if (path == "-") {
    result.stream = std::make_unique<DescriptorInput>(STDIN_FILENO, false);
    return result;
  }
  // Without waiting for a writer, should it be a pipe.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    result.missing = errno == ENOENT;
    result.error = result.missing ? "there is no such file"
                                  : "it could not be opened (" + ErrnoText(errno) + ")";
    return result;
  }
  // The check is made on the open descriptor, not on the path, so it is about the very file that
  // will be read. Pipes, devices and folders end here, and the descriptor is closed by hand
  // because no stream owns it yet.
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    result.error = "it is not a plain file";
    return result;
  }
  result.stream = std::make_unique<DescriptorInput>(fd, true);
  return result;
}

bool CompanionSystem::WriteNewFile(const std::string& path, std::string_view text,
                                   std::string* error) {
  // Made here or not at all: never through a link, never over a file.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    *error = errno == EEXIST
                 ? "the file exists already, and it is not written over; choose another name"
                 : "it could not be made (" + ErrnoText(errno) + ")";
    return false;
  }
  // The file's device and inode are noted now, so that the clean-up after a failure can tell this
  // file from another one put at the same path.
  struct stat made {};
  int failure = ::fstat(fd, &made) == 0 ? 0 : errno;
  for (std::size_t at = 0; failure == 0 && at < text.size();) {
    const ssize_t put = ::write(fd, text.data() + at, text.size() - at);
    if (put > 0)
      at += static_cast<std::size_t>(put);
    else if (put == 0 || errno != EINTR)
      failure = put == 0 ? EIO : errno;
  }
  // Some write errors show only when the data reaches the disk or at close, so both are checked
  // before success is reported. The first failure is the one kept.
  if (failure == 0 && ::fsync(fd) != 0)
    failure = errno;
  if (::close(fd) != 0 && failure == 0)
    failure = errno;
  if (failure == 0)
    return true;
  // Part of an export is no export. This call made the file, so it may take it away again, if
  // it is still the one it made.
  struct stat now {};
  // lstat looks at the path itself and not through a link. Only when device and inode both match
  // is the path unlinked.
  const bool removed = ::lstat(path.c_str(), &now) == 0 && now.st_dev == made.st_dev &&
                       now.st_ino == made.st_ino && ::unlink(path.c_str()) == 0;
  *error = "it could not be written (" + ErrnoText(failure) + ")" +
           (removed ? "; the part written was removed" : "; what is there is not whole");
  return false;
}

bool CompanionSystem::SaveHistory(const std::string& folder, const DrawHistory& history,
                                  const std::string& action, std::string* error,
                                  std::string* notice) {
  // Filled only when the folder is not the one held. It lives to the end of the function, so the
  // reference to its store stays valid through Save and TakeNotice.
  std::optional<HistoryStore> own;
  HistoryStore& store = held_ && heldFolder_ == folder
                            ? *held_
                            : own.emplace(Path(folder), storage::Writer::kCompanion);
  const bool saved = store.Save(history, error, action);
  *notice = store.TakeNotice();
  return saved;
}

bool CompanionSystem::SaveTickets(const std::string& folder, const PlayedSets& sets,
                                  const std::string& action, std::string* error,
                                  std::string* notice) {
  // Under the lock the command took for the history's store, if it took one.
  std::optional<HistoryStore> own;
  const HistoryStore& history = held_ && heldFolder_ == folder
                                    ? *held_
                                    : own.emplace(Path(folder), storage::Writer::kCompanion);
  storage::TicketStore store(history);
  const bool saved = store.Save(sets, error, action);
  *notice = store.TakeNotice();
  return saved;
}

bool CompanionSystem::TakeDataFolder(const std::string& folder, std::string* holder,
                                     std::string* error) {
  // Asking again for the folder already held succeeds without a second try at the lock.
  if (held_ && heldFolder_ == folder)
    return true;
  // The new store is kept in a local until its folder is taken, so a failure leaves held_ and
  // heldFolder_ as they were. The wait is 0 milliseconds: a folder in use is reported at once,
  // through holder and error.
  auto store = std::make_unique<HistoryStore>(Path(folder), storage::Writer::kCompanion);
  if (const std::string why = store->TakeFolder(std::chrono::milliseconds(0), holder);
      !why.empty()) {
    *error = why;
    return false;
  }
  // This destroys the store held before, if there was one. Both members change together, since the
  // saves trust heldFolder_ to name held_'s folder.
  held_ = std::move(store);
  heldFolder_ = folder;
  return true;
}

}  // namespace varnel::companion
