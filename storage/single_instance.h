#pragma once

#include <sys/types.h>
#include <QSocketNotifier>
#include <QString>
#include <functional>
#include <memory>

namespace varnel::storage {

// Keeps the program to one copy per user. The running copy holds a lock file and listens on a
// local socket, both in the user's runtime folder (RuntimeFolder()). A second start connects to
// the socket, asks the running copy to show its window and ends; this is the only case that ends
// a start. What a copy that died leaves behind (a lock file, whatever it holds, a socket nobody
// listens on) is cleared away, and when the lock cannot be taken at all (a full or read-only
// runtime folder) the program runs anyway, unguarded, and says why on standard error.
// Acquire() needs the QCoreApplication (for the socket's notifications); AcquireLockOnly() does
// not.
//
// Only a folder of the user's own is used: a folder, no link, owned by the user, that nobody else
// may write to (nor to any folder on the way to it, unless sticky as the temporary folder is).
// Any other, or one with a link in the lock's or the socket's place, is left untouched, and the
// lock and the socket go to PrivateFolder() instead, which the constructor says once on standard
// error. Files are made inside the checked folder (openat) and never through a link.
//
// The lock is flock(2) on the lock file: the system lets go of it when its holder ends, however it
// ends, so a dead copy's lock never blocks, and taking it writes nothing to the disk that must be
// synced. The file stays when its holder ends; it holds the last holder's pid, program name and
// host, one a line, for a reader.
class SingleInstance {
 public:
  // `folder` empty: RuntimeFolder().
  explicit SingleInstance(const QString& name = QStringLiteral("varnel-analyzer"),
                          const QString& folder = QString());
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
  // Why the lock is not in the folder asked for ("" when it is); said on standard error.
  const QString& folderNotice() const { return folderNotice_; }
  // Runs whenever a later start asks this copy to show its window.
  void SetShowRequestHandler(std::function<void()> handler) { onShowRequest_ = std::move(handler); }
  // Gives the lock and the socket up before this object goes (for an exit that skips the
  // destructors).
  void Release();

  const QString& path() const { return path_; }  // the lock file
  const QString& serverName() const { return serverName_; }

  // $XDG_RUNTIME_DIR, or when it is not set, varnel-UID in the temporary folder (made 0700 at the
  // first start; it must then be exactly that).
  static QString RuntimeFolder();
  // Where the lock goes when the runtime folder is not the user's own: varnel-runtime in the
  // user's cache folder (made 0700, with the cache folder if it is missing).
  static QString PrivateFolder();
  static QString LockPath(const QString& name) {
    return RuntimeFolder() + QLatin1Char('/') + name + QStringLiteral(".lock");
  }

 private:
  enum class Lock { kTaken, kHeldByAnother, kFailed };

  bool locked() const { return lockFd_ >= 0; }
  // True if a copy of this user's listens on the socket; it has then been asked to show itself.
  bool AskRunningCopyToShow();
  // kTaken when the lock is ours, kHeldByAnother while a live process holds it; kFailed when it
  // cannot be taken for any other reason (problem_ then says why).
  Lock TryLock();
  // The lock file, locked before anyone can see it; -1 if it cannot be made (errno set: EEXIST if
  // another process made one first; 0 when `why` says why).
  int CreateLockedFile(QString* why);
  void Listen();
  void Accept();

  QString lockName_;
  QString socketName_;
  QString path_;
  QString serverName_;
  int folderFd_ = -1;      // the checked folder (O_PATH); -1 when there is none
  QString folderProblem_;  // why there is none
  QString folderNotice_;
  int lockFd_ = -1;
  int serverFd_ = -1;
  dev_t socketDevice_ = 0;  // the socket file this copy made, which it alone removes
  ino_t socketInode_ = 0;
  bool toldForeignPeer_ = false;
  std::unique_ptr<QSocketNotifier> server_;  // the parent of the connections' notifiers
  QString problem_;
  std::function<void()> onShowRequest_;
};

}  // namespace varnel::storage
