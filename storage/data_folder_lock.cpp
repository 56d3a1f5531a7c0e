/*
 * Takes an exclusive flock on the folder's lock file and leaves the holder's pid and role there
 * for whoever is refused. TryTake opens the file, checks it, locks it without waiting and only
 * then writes those lines, so a refused process reads them but does not change them. The
 * descriptor then moves into fd_, whose being open is what held() reports.
 */
#include "storage/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

namespace varnel::storage {
namespace {

constexpr std::string_view kAnalyzer = "analyzer";
constexpr std::string_view kCompanion = "varnel-history";

// What the lock file says of its holder, in words: "the analyzer, pid 1234". The lock itself is
// the flock; these lines are for the message of whoever finds it taken.
std::string HolderText(int fd) {
  char buffer[128];
  const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
  // A failed read counts as empty text and gives "another program" without a pid;
  // "1234\nanalyzer\n" gives "the analyzer, pid 1234".
  const std::string_view text(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
  const std::size_t newline = text.find('\n');
  long pid = 0;
  if (newline != std::string_view::npos)
    std::from_chars(text.data(), text.data() + newline, pid);
  const std::string_view rest =
      newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
  const std::string_view role = rest.substr(0, rest.find('\n'));
  std::string who = role == kAnalyzer    ? "the analyzer"
                    : role == kCompanion ? "another varnel-history"
                                         : "another program";
  if (pid > 0)
    who += ", pid " + std::to_string(pid);
  return who;
}

void WriteHolder(int fd, Writer writer) {
  const std::string text = std::to_string(::getpid()) + "\n" +
                           std::string(writer == Writer::kAnalyzer ? kAnalyzer : kCompanion) + "\n";
  // Written first and cut afterwards, so that a longer earlier entry leaves no tail behind the new
  // lines.
  if (::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size())) {
    const int cut = ::ftruncate(fd, static_cast<off_t>(text.size()));
    (void)cut;  // only a reader's message depends on it
  }
}

}  // namespace

DataFolderLock::Result DataFolderLock::TryTake(const Folder& folder, Writer writer,
                                               std::string* why) {
  if (held())
    return Result::kTaken;
  const std::string name(kLockFileName);
  // Without O_TRUNC, since another holder's lines must survive until the lock is won. O_CLOEXEC
  // matters too: a program started from here would otherwise inherit the descriptor and keep the
  // flock alive.
  const int fd =
      ::openat(folder.fd(), name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    const int code = errno;
    if (why) {
      *why = code == ELOOP ? "its lock file " + folder.PathOf(name) +
                                 " is a link, and the program writes only files of its own"
                           : "its lock file " + folder.PathOf(name) +
                                 " could not be opened: " + ErrorText(code);
    }
    return Result::kFailed;
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) {
    ::close(fd);
    if (why)
      *why = "its lock file " + folder.PathOf(name) + " is not a plain file of this user's";
    return Result::kFailed;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, because HolderText and close may change errno. The holder's lines are read
    // before the descriptor is closed.
    const int code = errno;
    if (why)
      *why = code == EWOULDBLOCK ? HolderText(fd)
                                 : "its lock file " + folder.PathOf(name) +
                                       " could not be locked: " + ErrorText(code);
    ::close(fd);
    return code == EWOULDBLOCK ? Result::kHeld : Result::kFailed;
  }
  WriteHolder(fd, writer);
  fd_.Reset(fd);
  return Result::kTaken;
}

}  // namespace varnel::storage
