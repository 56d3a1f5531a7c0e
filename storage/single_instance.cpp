#include "storage/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace varnel::storage {
namespace {

constexpr QByteArrayView kShowRequest = "show\n";
// Whatever a caller sends beyond this is not a request of ours.
constexpr qsizetype kMaxRequest = 64;
// How long a start waits for a copy that holds the lock but does not listen yet (it is just
// starting) before it takes the copy for one that will never answer.
constexpr int kStartingCopyWaitMs = 3000;

QByteArray Native(const QString& path) {
  return QFile::encodeName(path);
}

QString ErrorText(int error) {
  return QString::fromLocal8Bit(std::strerror(error));
}

QString LockProblem(const QString& path, int error) {
  if (error == EACCES || error == EPERM)
    return QStringLiteral("cannot create the lock file %1 (permission denied)").arg(path);
  return QStringLiteral("cannot write the lock file %1 (%2)").arg(path, ErrorText(error));
}

bool SocketAddress(const QString& name, sockaddr_un* address) {
  const QByteArray path = Native(name);
  *address = sockaddr_un{};
  if (static_cast<std::size_t>(path.size()) >= sizeof address->sun_path)
    return false;
  address->sun_family = AF_UNIX;
  std::memcpy(address->sun_path, path.constData(), static_cast<std::size_t>(path.size()));
  return true;
}

// True while `path` names the file that `fd` has open.
bool SameFile(int fd, const QByteArray& path) {
  struct stat opened {};
  struct stat named {};
  return ::fstat(fd, &opened) == 0 && ::stat(path.constData(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Who holds the lock, for a reader only: the lock itself is the flock, and holds whatever the
// file says (or when it cannot be written). The lines are those of QLockFile, so that an older
// copy of the program, which used it, sees a live holder too.
void WriteHolder(int fd) {
  const QByteArray text = QByteArray::number(static_cast<qint64>(::getpid())) + '\n' +
                          QByteArray(program_invocation_short_name) + '\n' +
                          QSysInfo::machineHostName().toLocal8Bit() + '\n';
  // Written over the last holder's lines, which are nearly always as long: emptying the file
  // first would free its block only to take one again.
  const auto size = static_cast<off_t>(text.size());
  if (::pwrite(fd, text.constData(), static_cast<std::size_t>(size), 0) == size &&
      ::lseek(fd, 0, SEEK_END) > size) {
    const int cut = ::ftruncate(fd, size);
    (void)cut;
  }
}

}  // namespace

QString SingleInstance::RuntimeFolder() {
  const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (!dir.isEmpty() && QDir(dir).exists())
    return dir;
  // The temporary folder is shared by all users: a folder of the user's own.
  const QString own = QDir::tempPath() + QStringLiteral("/varnel-") + QString::number(getuid());
  if (QDir().mkpath(own))
    QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return own;
}

SingleInstance::SingleInstance(const QString& name, const QString& folder)
    : path_(folder + QLatin1Char('/') + name + QStringLiteral(".lock")),
      serverName_(folder + QLatin1Char('/') + name + QStringLiteral(".socket")) {}

SingleInstance::~SingleInstance() {
  Release();
}

void SingleInstance::Release() {
  if (server_) {
    server_.reset();  // and the connections with it
    ::close(serverFd_);
    serverFd_ = -1;
    ::unlink(Native(serverName_).constData());
  }
  if (locked()) {
    // The file stays for the next copy, unlocked: deleting it would cost the file system a
    // millisecond at every end of the program (and someone may have it open already).
    ::close(lockFd_);
    lockFd_ = -1;
  }
}

bool SingleInstance::Acquire() {
  if (guarded())
    return true;
  problem_.clear();
  if (AskRunningCopyToShow())
    return false;
  Lock lock = locked() ? Lock::kTaken : TryLock();
  if (lock == Lock::kHeldByAnother) {
    // Another copy holds the lock: it is starting and will listen in a moment, or it is an
    // older one that never will, or varnel-history.
    QDeadlineTimer deadline(kStartingCopyWaitMs);
    while (lock == Lock::kHeldByAnother && !deadline.hasExpired()) {
      QThread::msleep(50);
      if (AskRunningCopyToShow())
        return false;
      lock = TryLock();
    }
    if (lock == Lock::kHeldByAnother) {
      std::fprintf(stderr,
                   "varnel-analyzer: another copy of the program (or varnel-history) holds %s "
                   "and does not answer; not starting\n",
                   qPrintable(path_));
      return false;
    }
  }
  if (lock == Lock::kTaken)
    Listen();
  if (!problem_.isEmpty()) {
    std::fprintf(stderr, "varnel-analyzer: %s; starting anyway\n", qPrintable(problem_));
  }
  return true;
}

bool SingleInstance::AcquireLockOnly() {
  if (locked())
    return true;
  problem_.clear();
  return TryLock() == Lock::kTaken;
}

bool SingleInstance::AskRunningCopyToShow() {
  sockaddr_un address;
  if (!SocketAddress(serverName_, &address))
    return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return false;
  // A copy that listens but does not take the call (or the request) is given a second.
  const timeval wait{1, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
  const bool connected =
      ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  if (connected) {
    const ssize_t sent = ::send(fd, kShowRequest.data(),
                                static_cast<std::size_t>(kShowRequest.size()), MSG_NOSIGNAL);
    (void)sent;
  }
  ::close(fd);
  return connected;  // nobody listens: no socket, or one left by a copy that died
}

SingleInstance::Lock SingleInstance::TryLock() {
  const QByteArray path = Native(path_);
  // Each round is lost only to a removal of the file, or to another process that made it first;
  // a few are plenty.
  for (int round = 0; round < 16; ++round) {
    int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
      fd = CreateLockedFile();
      if (fd >= 0) {
        lockFd_ = fd;
        return Lock::kTaken;
      }
      if (errno == EEXIST)
        continue;
    }
    if (fd < 0) {
      problem_ = LockProblem(path_, errno);
      return Lock::kFailed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      ::close(fd);
      if (error == EWOULDBLOCK)
        return Lock::kHeldByAnother;
      problem_ = LockProblem(path_, error);
      return Lock::kFailed;
    }
    // Removed by someone after we opened it (an older copy of the program removed it as it let
    // go): whoever opens it now must not lock another file than ours.
    if (!SameFile(fd, path)) {
      ::close(fd);
      continue;
    }
    // The file of a copy that has ended or died, whatever it holds.
    WriteHolder(fd);
    lockFd_ = fd;
    return Lock::kTaken;
  }
  problem_ = LockProblem(path_, EAGAIN);
  return Lock::kFailed;
}

int SingleInstance::CreateLockedFile() {
  // Made under a name of its own, locked and filled in, then linked into place: whoever finds the
  // lock file finds it locked.
  const QByteArray path = Native(path_);
  const QByteArray draft = path + '.' + QByteArray::number(static_cast<qint64>(::getpid()));
  const int fd = ::open(draft.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0)
    return -1;
  int error = 0;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    error = errno;
  } else {
    WriteHolder(fd);
    if (::link(draft.constData(), path.constData()) != 0)
      error = errno;
  }
  ::unlink(draft.constData());
  if (error != 0) {
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

void SingleInstance::Listen() {
  auto fail = [this](const QString& why) {
    problem_ = QStringLiteral("cannot listen on %1 (%2): a later start will not find this copy")
                   .arg(serverName_, why);
  };
  sockaddr_un address;
  if (!SocketAddress(serverName_, &address)) {
    fail(QStringLiteral("the path is too long"));
    return;
  }
  const QByteArray path = Native(serverName_);
  // Holding the lock, we know that a socket file there is a dead copy's.
  ::unlink(path.constData());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  // Only the user may connect (the runtime folder is the user's alone anyway).
  if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::chmod(path.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd, 16) != 0) {
    const int error = errno;
    if (fd >= 0)
      ::close(fd);
    fail(ErrorText(error));
    return;
  }
  serverFd_ = fd;
  server_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
  QObject::connect(server_.get(), &QSocketNotifier::activated, server_.get(), [this] { Accept(); });
}

void SingleInstance::Accept() {
  for (;;) {
    const int fd = ::accept4(serverFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0)
      return;  // no more waiting (or the caller has given up already)
    auto* peer = new QSocketNotifier(fd, QSocketNotifier::Read, server_.get());
    QObject::connect(peer, &QObject::destroyed, [fd] { ::close(fd); });
    auto received = std::make_shared<QByteArray>();
    auto take = [this, peer, fd, received] {
      char piece[kMaxRequest];
      ssize_t n = 0;
      while (received->size() < kMaxRequest && (n = ::read(fd, piece, sizeof piece)) > 0)
        received->append(piece, n);
      const bool more = n < 0 && (errno == EAGAIN || errno == EINTR) &&
                        received->size() < kMaxRequest && !received->contains('\n');
      if (more)
        return;
      peer->setEnabled(false);
      peer->deleteLater();
      const qsizetype end = received->indexOf('\n');
      if (end >= 0 && received->left(end + 1) == kShowRequest.toByteArray() && onShowRequest_)
        onShowRequest_();
    };
    QObject::connect(peer, &QSocketNotifier::activated, peer, take);
    take();  // what arrived with the connection
  }
}

}  // namespace varnel::storage
