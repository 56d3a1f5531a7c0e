#include "shell/qt/single_instance.h"

#include <QDir>
#include <QStandardPaths>

namespace varnel::qt {

QString SingleInstance::LockPath(const QString& name) {
  QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dir.isEmpty() || !QDir(dir).exists())
    dir = QDir::tempPath();
  return dir + QLatin1Char('/') + name + QStringLiteral(".lock");
}

SingleInstance::SingleInstance(const QString& name) : path_(LockPath(name)), lock_(path_) {
  // Only a dead owner makes a lock stale, never its age: the first instance may run for days.
  lock_.setStaleLockTime(0);
}

bool SingleInstance::Acquire() {
  if (lock_.isLocked())
    return true;
  // tryLock removes a lock whose owner process is gone, then takes it.
  return lock_.tryLock(0);
}

}  // namespace varnel::qt
