/*
 * Examines, reads and replaces files inside one folder through POSIX calls. Folder::Open checks
 * the folder on the descriptor it keeps, and files are then named relative to that descriptor, so
 * a later rename of the path does not lead elsewhere. A replacement goes through a draft:
 * WriteDraftAt writes and syncs it under its own name, then CommitDraftAt renames it over the file
 * and syncs the folder. Readers of the file's name thus meet the old text or the new one, not a
 * half-written mixture.
 */
#include "storage/posix_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace varnel::storage {
namespace {

std::string Name(std::string_view name) {
  return std::string(name);
}

// Creates the folders of `path` that are missing, each readable by the user alone.
int MakeFolders(const std::string& path) {
  // The search starts at 1 to skip the leading slash: "/a/b/c" gives "/a", "/a/b" and, when no
  // slash is left, the whole path.
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string prefix = path.substr(0, slash);
    if (!prefix.empty() && ::mkdir(prefix.c_str(), 0700) != 0) {
      struct stat status {};
      if (errno != EEXIST)
        return errno;
      // stat follows links, so a link that leads to a folder counts as an existing folder.
      if (::stat(prefix.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return ENOTDIR;
    }
    if (slash == std::string::npos)
      return 0;
  }
}

}  // namespace

std::string ErrorText(int code) {
  return std::generic_category().message(code);
}

std::optional<Folder> Folder::Open(const std::string& path, bool create, std::string* error,
                                   int* code) {
  auto fail = [&](std::string why) -> std::optional<Folder> {
    if (error)
      *error = std::move(why);
    return std::nullopt;
  };
  // Stays 0 when a later check refuses the folder, so a caller can tell a refusal without an errno
  // from a failed open.
  if (code)
    *code = 0;
  if (create) {
    if (const int made = MakeFolders(path); made != 0)
      return fail("the folder " + path + " could not be created: " + ErrorText(made));
  }
  // The folder itself may be a link the user made (a data folder kept elsewhere); what counts
  // is the folder it leads to, checked below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    const int opened = errno;
    if (code)
      *code = opened;
    return fail("the folder " + path + " could not be opened: " + ErrorText(opened));
  }
  Folder folder;
  // Handed over before the checks, so that a refusal below also closes the descriptor.
  folder.fd_.Reset(fd);
  folder.path_ = path;
  struct stat status {};
  if (::fstat(fd, &status) != 0)
    return fail("the folder " + path + " could not be examined: " + ErrorText(errno));
  if (status.st_uid != ::geteuid())
    return fail("the folder " + path + " belongs to another user");
  // Writable by everyone, anyone could put files of theirs beside ours.
  if ((status.st_mode & S_IWOTH) != 0)
    return fail("the folder " + path + " may be written by every user");
  return folder;
}

std::string Folder::PathOf(std::string_view name) const {
  return path_ + (path_.ends_with('/') ? "" : "/") + Name(name);
}

bool Folder::Sync(std::string* error) const {
  if (::fsync(fd_.get()) == 0)
    return true;
  if (error)
    *error = "the folder " + path_ + " could not be synced to the disk: " + ErrorText(errno);
  return false;
}

// Tells what is at the name itself, not what a link there leads to. `code` is written only on
// failure, so a caller that reads it must set it to 0 first.
NameKind KindAt(const Folder& folder, std::string_view name, int* code) {
  struct stat status {};
  if (::fstatat(folder.fd(), Name(name).c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    if (code)
      *code = errno;
    return errno == ENOENT ? NameKind::kMissing : NameKind::kUnknown;
  }
  if (S_ISLNK(status.st_mode))
    return NameKind::kLink;
  return S_ISREG(status.st_mode) ? NameKind::kFile : NameKind::kOther;
}

ReadResult ReadFileAt(const Folder& folder, std::string_view name, std::size_t maxSize) {
  ReadResult result;
  auto fail = [&](int code, std::string why) {
    result.code = code;
    result.error = std::move(why);
    return result;
  };
  // O_NOFOLLOW makes a link fail with ELOOP, and O_NONBLOCK keeps the open from waiting on a pipe
  // with no writer, which the plain file check then refuses.
  const int fd =
      ::openat(folder.fd(), Name(name).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    const int code = errno;
    if (code == ENOENT) {
      result.missing = true;
      return fail(code, "there is no such file");
    }
    if (code == ELOOP) {
      result.link = true;
      return fail(code, "it is a link, and the program reads and writes only files of its own");
    }
    return fail(code, ErrorText(code));
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat status {};
  if (::fstat(fd, &status) != 0)
    return fail(errno, "it could not be examined (" + ErrorText(errno) + ")");
  if (!S_ISREG(status.st_mode))
    return fail(0, "it is not a plain file");
  if (static_cast<std::size_t>(status.st_size) > maxSize)
    return fail(0, "it is far too large");
  std::string text(static_cast<std::size_t>(status.st_size), '\0');
  std::size_t done = 0;
  // Reads until the end of the file, not until the size seen above. With 100 bytes, the first read
  // fills the buffer, it grows to 4196, the next read returns 0, and the text is cut back to 100.
  for (;;) {
    if (done == text.size())
      text.resize(done + 4096);  // it may have grown since
    const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return fail(errno, "it could not be read (" + ErrorText(errno) + ")");
    }
    if (n == 0)
      break;
    done += static_cast<std::size_t>(n);
    // Checked again after each read, since a file that grows meanwhile could pass the limit after
    // the size check.
    if (done > maxSize)
      return fail(0, "it is far too large");
  }
  text.resize(done);
  result.text = std::move(text);
  return result;
}

// Leaves errno set on failure, which the callers turn into words. One write may take only part of
// the text, so the rest is offered again until none is left.
bool AppendAndSync(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    if (n == 0) {
      // A write of 0 bytes sets no errno; without a value here the loop would have no reason to
      // report.
      errno = ENOSPC;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return ::fsync(fd) == 0;
}

bool WriteDraftAt(const Folder& folder, std::string_view draftName, std::string_view text,
                  std::string* error) {
  const std::string draft = Name(draftName);
  // O_EXCL refuses a name already in use, so a file that is there is neither overwritten nor, on
  // this path, removed.
  const int fd = ::openat(folder.fd(), draft.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (error)
      *error = ErrorText(errno);
    return false;
  }
  bool written = AppendAndSync(fd, text);
  // Saved at once, because close and unlinkat may change errno.
  int code = errno;
  // A close may report a write error late, so it counts as a failed write, unless an earlier error
  // is already held in `code`.
  if (::close(fd) != 0 && written) {
    written = false;
    code = errno;
  }
  if (!written) {
    ::unlinkat(folder.fd(), draft.c_str(), 0);
    if (error)
      *error = ErrorText(code);
  }
  return written;
}

// False has two meanings, told apart by `renamed`: the rename failed and the draft is gone, or the
// file is already replaced and only the folder's sync failed.
bool CommitDraftAt(const Folder& folder, std::string_view draftName, std::string_view name,
                   std::string* error, bool* renamed) {
  const std::string draft = Name(draftName);
  const bool moved = ::renameat(folder.fd(), draft.c_str(), folder.fd(), Name(name).c_str()) == 0;
  if (renamed)
    *renamed = moved;
  if (!moved) {
    if (error)
      *error = ErrorText(errno);
    ::unlinkat(folder.fd(), draft.c_str(), 0);
    return false;
  }
  // Without this the new name may not survive a power loss, though the user was told it is saved.
  return folder.Sync(error);
}

bool ReplaceFileAt(const Folder& folder, std::string_view name, std::string_view draftName,
                   std::string_view text, std::string* error) {
  // renameat would replace the link itself with a plain file, so a link is refused before a draft
  // is written.
  if (KindAt(folder, name) == NameKind::kLink) {
    if (error)
      *error = "it is a link, and the program writes only files of its own";
    return false;
  }
  return WriteDraftAt(folder, draftName, text, error) &&
         CommitDraftAt(folder, draftName, name, error);
}

}  // namespace varnel::storage
