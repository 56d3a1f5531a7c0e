#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace varnel::qt::testing {

// The environment of a headless run of one of the built programs, with its own runtime
// directory (where the single-instance lock lives) when `runtimeDir` is given.
inline QProcessEnvironment HeadlessEnvironment(const QString& runtimeDir = QString()) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.remove(QStringLiteral("VARNEL_EXIT_AFTER_FIRST_PAINT"));
  if (!runtimeDir.isEmpty())
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
  return env;
}

struct Finished {
  bool finished = false;
  int exitCode = -1;
  QString out;
  QString err;
};

inline Finished RunToEnd(const QString& program, const QStringList& args,
                         const QProcessEnvironment& env, int timeoutMs = 30000) {
  QProcess process;
  process.setProcessEnvironment(env);
  process.start(program, args);
  Finished result;
  result.finished = process.waitForFinished(timeoutMs);
  if (!result.finished) {
    process.kill();
    process.waitForFinished();
  }
  result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
  result.err = QString::fromLocal8Bit(process.readAllStandardError());
  return result;
}

}  // namespace varnel::qt::testing
