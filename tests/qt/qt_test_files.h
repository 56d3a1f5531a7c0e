#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QString>
#include <QThread>

namespace varnel::qt::testing {

inline QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return "(unreadable)";
  return file.readAll();
}

inline void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// True once `path` exists, false if it did not appear within `timeoutMs`.
inline bool WaitForFile(const QString& path, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (!QFile::exists(path)) {
    if (deadline.hasExpired())
      return false;
    QThread::msleep(20);
  }
  return true;
}

// Runs `body` with XDG_RUNTIME_DIR (where the single-instance lock lives) pointing at `dir`, then
// puts the old value back.
template <typename Body>
void WithRuntimeDir(const QString& dir, Body body) {
  const QByteArray old = qgetenv("XDG_RUNTIME_DIR");
  const bool had = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
  qputenv("XDG_RUNTIME_DIR", dir.toLocal8Bit());
  body();
  if (had) {
    qputenv("XDG_RUNTIME_DIR", old);
  } else {
    qunsetenv("XDG_RUNTIME_DIR");
  }
}

}  // namespace varnel::qt::testing
