#include "storage/data_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <cerrno>
#include <cstdio>

namespace varnel::storage {

std::string DraftName(std::string_view name) {
  return std::string(name) + ".saving";
}

void RemoveDraftLeftover(const Folder& folder, std::string_view name, std::string_view firstLine) {
  const std::string draft = DraftName(name);
  const int fd =
      ::openat(folder.fd(), draft.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0)
    return;
  struct stat status {};
  std::string head(firstLine.size(), '\0');
  const bool ours =
      ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid() &&
      // A draft cut off before its first line was whole is ours too: it is empty or
      // a beginning of that line.
      [&] {
        const ssize_t n = ::pread(fd, head.data(), head.size(), 0);
        return n >= 0 &&
               firstLine.starts_with(std::string_view(head.data(), static_cast<size_t>(n)));
      }();
  ::close(fd);
  if (ours)
    ::unlinkat(folder.fd(), draft.c_str(), 0);
}

std::string SetAsideAt(const Folder& folder, std::string_view name, std::string* error) {
  const std::string stamp =
      QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")).toStdString();
  const std::string base = std::string(name) + ".damaged-" + stamp;
  for (int n = 1; n < 1000; ++n) {
    const std::string aside = n == 1 ? base : base + "-" + std::to_string(n);
    if (::renameat2(folder.fd(), std::string(name).c_str(), folder.fd(), aside.c_str(),
                    RENAME_NOREPLACE) == 0) {
      folder.Sync(nullptr);  // the copy is kept either way; only its new name may not last
      return aside;
    }
    if (errno != EEXIST) {
      if (error)
        *error = ErrorText(errno);
      return {};
    }
  }
  if (error)
    *error = "every name for a copy is taken";
  return {};
}

}  // namespace varnel::storage
