#pragma once

// Real file-system faults for the tests of the saved history, made so that they also stop root
// (who is not stopped by permission bits). Each guard undoes its fault when it goes; each says
// why it could not make the fault, for the test to skip with that reason.

#include <linux/capability.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <fcntl.h>
#include <QFile>
#include <QString>
#include <cerrno>
#include <csignal>
#include <functional>
#include <string>
#include <system_error>

namespace varnel::qt::testing {

inline bool IsRoot() {
  return geteuid() == 0;
}

inline std::string ErrnoText() {
  return std::generic_category().message(errno);
}

// Makes a file or folder read-only for everyone: the immutable flag for root (chattr +i), the
// permission bits for anyone else.
class ReadOnly {
 public:
  explicit ReadOnly(const QString& path) : path_(path) {
    if (!IsRoot()) {
      const QFileDevice::Permissions keep = QFile::permissions(path);
      if (!QFile::setPermissions(path, keep & ~(QFile::WriteOwner | QFile::WriteUser |
                                                QFile::WriteGroup | QFile::WriteOther))) {
        why_ = "the permissions of " + path.toStdString() + " could not be changed";
        return;
      }
      restore_ = [keep](const QString& p) { QFile::setPermissions(p, keep); };
      return;
    }
    if (!SetImmutable(true, &why_))
      return;
    restore_ = [this](const QString&) { SetImmutable(false, nullptr); };
  }
  ~ReadOnly() {
    if (restore_)
      restore_(path_);
  }
  ReadOnly(const ReadOnly&) = delete;
  ReadOnly& operator=(const ReadOnly&) = delete;

  // Empty when the fault is in place, else why not.
  const std::string& why() const { return why_; }

 private:
  bool SetImmutable(bool on, std::string* why) {
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
      if (why)
        *why = "cannot open " + path_.toStdString() + ": " + ErrnoText();
      return false;
    }
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
      flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
      ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    if (!ok && why)
      *why = "the immutable flag (chattr +i) cannot be set here: " + ErrnoText();
    ::close(fd);
    return ok;
  }

  QString path_;
  std::string why_;
  std::function<void(const QString&)> restore_;
};

// For root: takes away the capabilities that let the calling thread read and search anything
// (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH), so that permission bits stop it as they stop a user.
// They stay permitted and come back when the guard goes. Nothing to do for anyone else.
class AsPlainUser {
 public:
  AsPlainUser() {
    if (!IsRoot())
      return;
    if (syscall(SYS_capget, &header_, saved_) != 0) {
      why_ = "capget: " + ErrnoText();
      return;
    }
    __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
    reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    if (syscall(SYS_capset, &header_, reduced) != 0) {
      why_ = "capset: " + ErrnoText();
      return;
    }
    dropped_ = true;
  }
  ~AsPlainUser() {
    if (dropped_)
      syscall(SYS_capset, &header_, saved_);
  }
  AsPlainUser(const AsPlainUser&) = delete;
  AsPlainUser& operator=(const AsPlainUser&) = delete;

  const std::string& why() const { return why_; }

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
  bool dropped_ = false;
  std::string why_;
};

// A small tmpfs of `bytes` mounted on the folder `path` (root only).
class SmallDisk {
 public:
  SmallDisk(const QString& path, int bytes) : path_(QFile::encodeName(path)) {
    if (!IsRoot()) {
      why_ = "mounting a small tmpfs needs root";
      return;
    }
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("tmpfs", path_.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
      why_ = "a tmpfs could not be mounted: " + ErrnoText();
      return;
    }
    mounted_ = true;
  }
  ~SmallDisk() {
    if (mounted_)
      ::umount2(path_.constData(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  const std::string& why() const { return why_; }

 private:
  QByteArray path_;
  bool mounted_ = false;
  std::string why_;
};

// Fills the disk that holds `path` to the last byte with the file `path`.
inline bool FillDisk(const QString& path) {
  QFile filler(path);
  if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    return false;
  const QByteArray block(512, 'x');
  while (filler.write(block) > 0) {
  }
  // The last, partial block, byte by byte.
  while (filler.write("x", 1) > 0) {
  }
  return true;
}

// The largest file this process may write, for as long as the guard lives (RLIMIT_FSIZE: a
// write past it fails with EFBIG, for root too). SIGXFSZ, which would end the process, is
// ignored meanwhile.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    if (::getrlimit(RLIMIT_FSIZE, &saved_) != 0) {
      why_ = "getrlimit: " + ErrnoText();
      return;
    }
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
      why_ = "setrlimit: " + ErrnoText();
      std::signal(SIGXFSZ, previousHandler_);
      return;
    }
    set_ = true;
  }
  ~FileSizeLimit() {
    if (set_) {
      ::setrlimit(RLIMIT_FSIZE, &saved_);
      std::signal(SIGXFSZ, previousHandler_);
    }
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  const std::string& why() const { return why_; }

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = SIG_DFL;
  bool set_ = false;
  std::string why_;
};

}  // namespace varnel::qt::testing
