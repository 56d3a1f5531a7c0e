#pragma once

#include <QSocketNotifier>
#include <QString>
#include <functional>
#include <memory>

namespace varnel::storage {

// Keeps the program to one copy per user. The running copy holds a lock file and listens on a
// local socket, both in the user's runtime folder (QStandardPaths::RuntimeLocation, else the
// temporary folder). A second start connects to the socket, asks the running copy to show its
// window and ends; this is the only case that ends a start. What a copy that died leaves behind
// (a lock file, whatever it holds, a socket nobody listens on) is cleared away, and when the lock
// cannot be taken at all (a full or read-only runtime folder) the program runs anyway, unguarded,
// and says why on standard error. Acquire() needs the QCoreApplication (for the socket's
// notifications); AcquireLockOnly() does not.
//
// The lock is flock(2) on the lock file: the system lets go of it when its holder ends, however it
// ends, so a dead copy's lock never blocks, and taking it writes nothing to the disk that must be
// synced. The file stays when its holder ends; it holds the last holder's pid, program name and
// host, one a line, for a reader.
class SingleInstance {
 public:
  explicit SingleInstance(const QString& name = QStringLiteral("varnel-analyzer"),
                          const QString& folder = RuntimeFolder());
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // False when another copy is running: it has been asked to come to the front, and this start
  // should end. True otherwise: the program goes on (guarded, or unguarded, see problem()).
  bool Acquire();
  // The lock alone: no socket, and no running copy is asked anything. varnel-history holds it
  // while it changes the saved history, which keeps the program from starting meanwhile. False
  // when a live copy holds the lock, or when it cannot be taken (problem() says why).
  bool AcquireLockOnly();
  // What kept this copy from guarding itself ("" when it is guarded, or before Acquire()).
  const QString& problem() const { return problem_; }
  bool guarded() const { return locked() && server_ != nullptr; }
  // Runs whenever a later start asks this copy to show its window.
  void SetShowRequestHandler(std::function<void()> handler) { onShowRequest_ = std::move(handler); }
  // Gives the lock and the socket up before this object goes (for an exit that skips the
  // destructors).
  void Release();

  const QString& path() const { return path_; }  // the lock file
  const QString& serverName() const { return serverName_; }

  static QString RuntimeFolder();
  static QString LockPath(const QString& name) {
    return RuntimeFolder() + QLatin1Char('/') + name + QStringLiteral(".lock");
  }

 private:
  enum class Lock { kTaken, kHeldByAnother, kFailed };

  bool locked() const { return lockFd_ >= 0; }
  // True if a copy listens on the socket; it has then been asked to show itself.
  bool AskRunningCopyToShow();
  // kTaken when the lock is ours, kHeldByAnother while a live process holds it; kFailed when it
  // cannot be taken for any other reason (problem_ then says why).
  Lock TryLock();
  // The lock file, locked before anyone can see it; -1 (errno set) if it cannot be made, EEXIST
  // if another process made one first.
  int CreateLockedFile();
  void Listen();
  void Accept();

  QString path_;
  QString serverName_;
  int lockFd_ = -1;
  int serverFd_ = -1;
  std::unique_ptr<QSocketNotifier> server_;  // the parent of the connections' notifiers
  QString problem_;
  std::function<void()> onShowRequest_;
};

}  // namespace varnel::storage
