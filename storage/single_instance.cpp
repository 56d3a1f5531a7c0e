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
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace varnel::storage {
namespace {

constexpr QByteArrayView kShowRequest = "show\n";
// Whatever a caller sends beyond this is not a request of ours.
constexpr qsizetype kMaxRequest = 64;
// How long a start waits for a copy that holds the lock but does not listen yet (it is just
// starting) before it takes the copy for one that will never answer.
constexpr int kStartingCopyWaitMs = 3000;
// Names for the lock's draft tried before giving up: one already there (put there, or left by a
// process of the same pid that died) is never opened.
constexpr int kDraftNames = 8;

QByteArray Native(const QString& path) {
  return QFile::encodeName(path);
}

QString ErrorText(int error) {
  return QString::fromLocal8Bit(std::strerror(error));
}

QString LockProblem(const QString& path, int error) {
  if (error == EACCES || error == EPERM)
    return QStringLiteral("cannot create the lock file %1 (permission denied)").arg(path);
  if (error == ELOOP)
    return QStringLiteral("the lock file %1 is a link, which is not followed").arg(path);
  return QStringLiteral("cannot write the lock file %1 (%2)").arg(path, ErrorText(error));
}

QString Mode(mode_t mode) {
  return QStringLiteral("%1").arg(mode & 07777, 4, 8, QLatin1Char('0'));
}

// Why a folder on the way to the lock's could be changed by someone else than the user and root
// ("" when it cannot): another owner could rename it, and in a folder that others may write to
// and is not sticky, anyone could put a link or a folder of theirs in its place.
QString PathFolderProblem(const struct stat& st) {
  if (!S_ISDIR(st.st_mode))
    return QStringLiteral("not a folder");
  if (st.st_uid != 0 && st.st_uid != ::getuid())
    return QStringLiteral("owned by uid %1").arg(st.st_uid);
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (st.st_mode & S_ISVTX) == 0)
    return QStringLiteral("others may write to it (mode %1)").arg(Mode(st.st_mode));
  return {};
}

// Why the lock's own folder is not the user's alone ("" when it is). One the program made itself
// in a folder it shares with others must be exactly 0700.
QString OwnFolderProblem(const struct stat& st, bool exactly0700) {
  if (!S_ISDIR(st.st_mode))
    return QStringLiteral("not a folder");
  if (st.st_uid != ::getuid())
    return QStringLiteral("owned by uid %1, not by this user (uid %2)")
        .arg(st.st_uid)
        .arg(::getuid());
  if (exactly0700 && (st.st_mode & 07777) != 0700)
    return QStringLiteral("its mode is %1, not 0700").arg(Mode(st.st_mode));
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    return QStringLiteral("others may write to it (mode %1)").arg(Mode(st.st_mode));
  return {};
}

// Opens the folder `path` (O_PATH, for the *at calls) one folder at a time from the root, with the
// links in `path` resolved first and none followed after, checking each folder on the way
// (PathFolderProblem); -1 and `why` when one fails (naming the folder, but for `path` itself unless
// `nameLast`). When `make`, folders missing at its end are made, 0700.
int OpenCheckedPath(const QString& path, bool make, bool nameLast, QString* why) {
  const QString clean = QDir::cleanPath(path);
  if (!clean.startsWith(QLatin1Char('/'))) {
    *why = QStringLiteral("not an absolute path");
    return -1;
  }
  QString existing = clean;
  QList<QByteArray> missing;
  QByteArray real;
  for (;;) {
    char* resolved = ::realpath(Native(existing).constData(), nullptr);
    if (resolved != nullptr) {
      real = resolved;
      std::free(resolved);
      break;
    }
    if (errno != ENOENT || !make) {
      *why = ErrorText(errno);
      return -1;
    }
    const qsizetype slash = existing.lastIndexOf(QLatin1Char('/'));
    missing.prepend(Native(existing.mid(slash + 1)));
    existing = slash == 0 ? QStringLiteral("/") : existing.left(slash);
  }
  QList<QByteArray> names = real.split('/');
  names.removeAll(QByteArray());
  const qsizetype present = names.size();
  names += missing;
  int fd = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    *why = ErrorText(errno);
  QByteArray at = "/";
  for (qsizetype i = 0; fd >= 0; ++i) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
      *why = ErrorText(errno);
      break;
    }
    if (const QString problem = PathFolderProblem(st); !problem.isEmpty()) {
      // The folder at the end is the one the caller names.
      *why = i == names.size() && !nameLast
                 ? problem
                 : QStringLiteral("%1: %2").arg(QFile::decodeName(at), problem);
      break;
    }
    if (i == names.size())
      return fd;
    const QByteArray& name = names[i];
    at += (at.endsWith('/') ? "" : "/") + name;
    if (i >= present && ::mkdirat(fd, name.constData(), 0700) != 0 && errno != EEXIST) {
      *why = QStringLiteral("cannot make %1 (%2)").arg(QFile::decodeName(at), ErrorText(errno));
      break;
    }
    const int next = ::openat(fd, name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int error = errno;
    ::close(fd);
    fd = next;
    if (fd < 0) {
      *why = QStringLiteral("%1: %2").arg(QFile::decodeName(at),
                                          error == ENOTDIR || error == ELOOP
                                              ? QStringLiteral("a link or no folder")
                                              : ErrorText(error));
    }
  }
  if (fd >= 0)
    ::close(fd);
  return -1;
}

// The folder `path` (given, or $XDG_RUNTIME_DIR), which must be there already; or, when `leaf` is
// not empty, `leaf` inside `path`, made 0700 if it is missing, and then exactly 0700. Inside it,
// nothing of `names` may be a link: one there means the folder is not the one the user meant for
// the lock, which never follows a link. -1 and `why` when it is not the user's own.
int OpenOwnFolder(const QString& path, const QString& leaf, bool makePath, const QStringList& names,
                  QString* why) {
  int fd = OpenCheckedPath(path, makePath, !leaf.isEmpty(), why);
  if (fd >= 0 && !leaf.isEmpty()) {
    const int parent = fd;
    fd = -1;
    const QByteArray name = Native(leaf);
    struct stat named {};
    if (::mkdirat(parent, name.constData(), 0700) != 0 && errno != EEXIST)
      *why = QStringLiteral("cannot make it (%1)").arg(ErrorText(errno));
    else if (::fstatat(parent, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
             S_ISLNK(named.st_mode))
      *why = QStringLiteral("a link");
    else if ((fd = ::openat(parent, name.constData(),
                            O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)) < 0)
      *why = ErrorText(errno);
    ::close(parent);
  }
  if (fd < 0)
    return -1;
  struct stat st {};
  *why = ::fstat(fd, &st) != 0 ? ErrorText(errno) : OwnFolderProblem(st, !leaf.isEmpty());
  for (const QString& name : names) {
    struct stat inside {};
    if (why->isEmpty() &&
        ::fstatat(fd, Native(name).constData(), &inside, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(inside.st_mode))
      *why = QStringLiteral("%1 there is a link").arg(name);
  }
  if (!why->isEmpty()) {
    ::close(fd);
    return -1;
  }
  return fd;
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

// True while `name` in `folder` is the file that `fd` has open.
bool SameFile(int fd, int folder, const QByteArray& name) {
  struct stat opened {};
  struct stat named {};
  return ::fstat(fd, &opened) == 0 &&
         ::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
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
  const QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!dir.isEmpty())
    return dir;
  return QDir::tempPath() + QStringLiteral("/varnel-") + QString::number(::getuid());
}

QString SingleInstance::PrivateFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
         QStringLiteral("/varnel-runtime");
}

SingleInstance::SingleInstance(const QString& name, const QString& folder)
    : lockName_(name + QStringLiteral(".lock")), socketName_(name + QStringLiteral(".socket")) {
  const QStringList ours{lockName_, socketName_};
  const QString asked = folder.isEmpty() ? RuntimeFolder() : folder;
  QString why;
  if (folder.isEmpty() && qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    // In the temporary folder, which all users share: the program's own, made 0700.
    folderFd_ = OpenOwnFolder(QDir::tempPath(), QFileInfo(asked).fileName(), false, ours, &why);
  } else {
    folderFd_ = OpenOwnFolder(asked, QString(), false, ours, &why);
  }
  QString use = asked;
  if (folderFd_ < 0) {
    // Nothing of it is touched, nor removed: a lock somebody holds there, or a socket somebody
    // listens on, keeps no start from going on.
    const QString own = PrivateFolder();
    const QFileInfo place(own);
    QString whyNot;
    folderFd_ = OpenOwnFolder(place.path(), place.fileName(), true, ours, &whyNot);
    if (folderFd_ >= 0) {
      use = own;
      folderNotice_ = QStringLiteral(
                          "not using the runtime folder %1 (%2): the lock and the socket are in "
                          "%3 instead")
                          .arg(asked, why, own);
      std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, qPrintable(folderNotice_));
    } else {
      folderProblem_ =
          QStringLiteral("no folder of the user's own for the lock: not %1 (%2), nor %3 (%4)")
              .arg(asked, why, own, whyNot);
    }
  }
  path_ = use + QLatin1Char('/') + lockName_;
  serverName_ = use + QLatin1Char('/') + socketName_;
}

SingleInstance::~SingleInstance() {
  Release();
  if (folderFd_ >= 0)
    ::close(folderFd_);
}

void SingleInstance::Release() {
  if (server_) {
    server_.reset();  // and the connections with it
    ::close(serverFd_);
    serverFd_ = -1;
    // Only the socket file this copy made: a later one in its place is somebody else's.
    const QByteArray name = Native(socketName_);
    struct stat st {};
    if (::fstatat(folderFd_, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        st.st_dev == socketDevice_ && st.st_ino == socketInode_)
      ::unlinkat(folderFd_, name.constData(), 0);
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
  if (folderFd_ < 0 || !SocketAddress(serverName_, &address))
    return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return false;
  // A copy that listens but does not take the call (or the request) is given a second.
  const timeval wait{1, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
  bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  if (connected) {
    // Only a copy of this user's is a running copy: whoever else listens there is told nothing,
    // and keeps no start from going on.
    ucred peer{};
    socklen_t size = sizeof peer;
    const bool known = ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0;
    if (!known || peer.uid != ::getuid()) {
      connected = false;
      if (!toldForeignPeer_) {
        toldForeignPeer_ = true;
        const QString who = known ? QStringLiteral("uid %1").arg(peer.uid)
                                  : QStringLiteral("a process that cannot be told");
        std::fprintf(stderr, "%s: %s is answered by %s, not by a copy of this user's\n",
                     program_invocation_short_name, qPrintable(serverName_), qPrintable(who));
      }
    }
  }
  if (connected) {
    const ssize_t sent = ::send(fd, kShowRequest.data(),
                                static_cast<std::size_t>(kShowRequest.size()), MSG_NOSIGNAL);
    (void)sent;
  }
  ::close(fd);
  return connected;  // nobody listens: no socket, or one left by a copy that died
}

SingleInstance::Lock SingleInstance::TryLock() {
  if (folderFd_ < 0) {
    problem_ = folderProblem_;
    return Lock::kFailed;
  }
  const QByteArray name = Native(lockName_);
  // Each round is lost only to a removal of the file, or to another process that made it first;
  // a few are plenty.
  for (int round = 0; round < 16; ++round) {
    // Never through a link (ELOOP), and never a file that is not a lock of this user's: the
    // holder's lines are written into it.
    int fd = ::openat(folderFd_, name.constData(),
                      O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
      QString why;
      fd = CreateLockedFile(&why);
      if (fd >= 0) {
        lockFd_ = fd;
        return Lock::kTaken;
      }
      if (errno == EEXIST)
        continue;
      if (!why.isEmpty()) {
        problem_ = why;
        return Lock::kFailed;
      }
    }
    if (fd < 0) {
      problem_ = LockProblem(path_, errno);
      return Lock::kFailed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) {
      ::close(fd);
      problem_ = QStringLiteral("%1 is not a lock file of this user's: not written").arg(path_);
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
    if (!SameFile(fd, folderFd_, name)) {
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

int SingleInstance::CreateLockedFile(QString* why) {
  // Made under a name of its own, locked and filled in, then linked into place: whoever finds the
  // lock file finds it locked. The draft is new (O_EXCL), so this process alone has it, and it
  // is the only name it removes.
  const QByteArray name = Native(lockName_);
  const QByteArray pid = QByteArray::number(static_cast<qint64>(::getpid()));
  QByteArray draft;
  int fd = -1;
  for (int n = 0; n < kDraftNames && fd < 0; ++n) {
    draft = name + '.' + pid + (n == 0 ? QByteArray() : '.' + QByteArray::number(n));
    fd = ::openat(folderFd_, draft.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  S_IRUSR | S_IWUSR);
    if (fd < 0 && errno != EEXIST)
      return -1;
  }
  if (fd < 0) {
    *why = QStringLiteral("cannot make the lock file %1: the names for its draft (%2) are taken")
               .arg(path_, QFile::decodeName(name + '.' + pid));
    errno = 0;
    return -1;
  }
  int error = 0;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    error = errno;
  } else {
    WriteHolder(fd);
    if (::linkat(folderFd_, draft.constData(), folderFd_, name.constData(), 0) != 0)
      error = errno;
  }
  if (SameFile(fd, folderFd_, draft))
    ::unlinkat(folderFd_, draft.constData(), 0);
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
  const QByteArray name = Native(socketName_);
  // Holding the lock, we know that a socket of this user's there is not a running copy's (a dead
  // copy's, or one that answered for another user); anything else there is left alone.
  struct stat there {};
  if (::fstatat(folderFd_, name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0) {
    if (!S_ISSOCK(there.st_mode) || there.st_uid != ::getuid()) {
      fail(QStringLiteral("something there is not a socket of this user's"));
      return;
    }
    ::unlinkat(folderFd_, name.constData(), 0);
  }
  // Bound by its path, which names the checked folder: nobody else can change a folder on the way.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  struct stat made {};
  // Only the user may connect (the runtime folder is the user's alone anyway).
  if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::fstatat(folderFd_, name.constData(), &made, AT_SYMLINK_NOFOLLOW) != 0 ||
      ::fchmodat(folderFd_, name.constData(), S_IRUSR | S_IWUSR, 0) != 0 || ::listen(fd, 16) != 0) {
    const int error = errno;
    if (fd >= 0)
      ::close(fd);
    fail(ErrorText(error));
    return;
  }
  serverFd_ = fd;
  socketDevice_ = made.st_dev;
  socketInode_ = made.st_ino;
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
