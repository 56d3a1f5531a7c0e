#pragma once

#include <QCoreApplication>

namespace varnel::storage {

// The names under which Qt finds the program's folders (QStandardPaths): the data folder is
// .../Varnel/VN. The program and varnel-history must agree on them.
inline void NameApplication() {
  QCoreApplication::setOrganizationName(QStringLiteral("Varnel"));
  QCoreApplication::setApplicationName(QStringLiteral("VN"));
}

}  // namespace varnel::storage
