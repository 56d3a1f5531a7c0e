#include "shell/qt/single_instance.h"

#include <unistd.h>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <cstdio>

namespace varnel::qt {
namespace {

constexpr QByteArrayView kShowRequest = "show\n";
// How long a start waits for a copy that holds the lock but does not listen yet (it is just
// starting) before it takes the copy for one that will never answer.
constexpr int kStartingCopyWaitMs = 3000;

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
      serverName_(folder + QLatin1Char('/') + name + QStringLiteral(".socket")),
      lock_(path_) {
  // Only a dead owner makes a lock stale, never its age: the first copy may run for days.
  lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() {
  Release();
}

void SingleInstance::Release() {
  if (server_) {
    server_->close();  // removes the socket file
    server_.reset();
  }
  lock_.unlock();
}

bool SingleInstance::Acquire() {
  if (guarded())
    return true;
  problem_.clear();
  if (AskRunningCopyToShow())
    return false;
  if (!TakeLock()) {
    // Another copy holds the lock: it is starting and will listen in a moment, or it is an
    // older one that never will.
    QDeadlineTimer deadline(kStartingCopyWaitMs);
    while (!deadline.hasExpired()) {
      if (AskRunningCopyToShow())
        return false;
      if (lock_.tryLock(0))
        break;
      QThread::msleep(50);
    }
    if (!lock_.isLocked()) {
      std::fprintf(stderr,
                   "varnel-analyzer: another copy of the program (or varnel-history) holds %s "
                   "and does not answer; not starting\n",
                   qPrintable(path_));
      return false;
    }
  }
  if (lock_.isLocked())
    Listen();
  if (!problem_.isEmpty()) {
    std::fprintf(stderr, "varnel-analyzer: %s; starting anyway\n", qPrintable(problem_));
  }
  return true;
}

bool SingleInstance::AcquireLockOnly() {
  if (lock_.isLocked())
    return true;
  problem_.clear();
  return TakeLock() && lock_.isLocked();
}

bool SingleInstance::AskRunningCopyToShow() {
  QLocalSocket socket;
  socket.connectToServer(serverName_);
  if (!socket.waitForConnected(1000))
    return false;  // nobody listens: no socket, or one left by a copy that died
  socket.write(kShowRequest.data(), kShowRequest.size());
  socket.waitForBytesWritten(1000);
  socket.disconnectFromServer();
  return true;
}

// True when the lock is ours, or when it cannot be taken for a reason other than a live copy
// holding it (problem_ then says why). False: a live copy holds it.
bool SingleInstance::TakeLock() {
  if (lock_.tryLock(0))
    return true;
  if (lock_.error() == QLockFile::LockFailedError) {
    qint64 pid = 0;
    QString host;
    QString app;
    if (lock_.getLockInfo(&pid, &host, &app))
      return false;  // QLockFile has found its owner alive
    // A lock file that says nothing readable (cut short by a crash or a full disk). The owner of
    // a real lock holds it open and locked, so removing can only take away a dead one.
    if (lock_.removeStaleLockFile() && lock_.tryLock(0))
      return true;
  }
  switch (lock_.error()) {
    case QLockFile::PermissionError:
      problem_ = QStringLiteral("cannot create the lock file %1 (permission denied)").arg(path_);
      break;
    case QLockFile::LockFailedError:
      problem_ = QStringLiteral("cannot take over the lock file %1").arg(path_);
      break;
    default:
      problem_ =
          QStringLiteral("cannot write the lock file %1 (the folder is full or cannot be written)")
              .arg(path_);
      break;
  }
  return true;
}

void SingleInstance::Listen() {
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  // Holding the lock, we know that a socket file there is a dead copy's.
  QLocalServer::removeServer(serverName_);
  if (!server_->listen(serverName_)) {
    problem_ = QStringLiteral("cannot listen on %1 (%2): a later start will not find this copy")
                   .arg(serverName_, server_->errorString());
    server_.reset();
    return;
  }
  QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] {
    while (QLocalSocket* peer = server_->nextPendingConnection()) {
      QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
      auto handle = [this, peer] {
        if (!peer->canReadLine())
          return;
        const QByteArray line = peer->readLine();
        if (line == kShowRequest.toByteArray() && onShowRequest_)
          onShowRequest_();
      };
      QObject::connect(peer, &QLocalSocket::readyRead, peer, handle);
      handle();  // what arrived with the connection
    }
  });
}

}  // namespace varnel::qt
