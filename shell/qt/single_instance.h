#pragma once

#include <QLockFile>
#include <QString>

namespace varnel::qt {

// Tells whether another instance of the program is running: a lock file in the user's runtime
// directory (QStandardPaths::RuntimeLocation, else the temporary directory), held for as long as
// this object lives. A lock left behind by a run that died (its process is gone) does not count:
// it is taken over. Needs no QCoreApplication, so the check can come before any window exists.
class SingleInstance {
 public:
  explicit SingleInstance(const QString& name = QStringLiteral("varnel-analyzer"));
  // True if this is the only instance; the lock is then ours until destruction.
  bool Acquire();
  // Gives the lock up before this object goes (for an exit that skips the destructors).
  void Release() { lock_.unlock(); }
  const QString& path() const { return path_; }

  static QString LockPath(const QString& name);

 private:
  QString path_;
  QLockFile lock_;
};

}  // namespace varnel::qt
