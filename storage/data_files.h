#pragma once

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <string>

namespace varnel::storage {

// A path as the user's messages show it.
inline std::string PathText(const QString& path) {
  return QDir::toNativeSeparators(path).toStdString();
}

// A name beside `path` for keeping a damaged file, PATH.damaged-DATE-TIME, that no file has yet,
// so that setting one aside never writes over another.
inline QString DamagedCopyName(const QString& path) {
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QString aside = path + QStringLiteral(".damaged-") + stamp;
  for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
    aside = path + QStringLiteral(".damaged-") + stamp + QStringLiteral("-%1").arg(n);
  return aside;
}

}  // namespace varnel::storage
