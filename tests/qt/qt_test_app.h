#pragma once

#include <QApplication>
#include <QByteArray>

#include "qt/qt_setup.h"

namespace varnel::qt::testing {

// The one QApplication of the Qt tests, set up as the program sets up its own. It lives until
// the process ends (Qt objects must not outlive it, and destroying it among the static
// destructors is not safe).
inline QApplication& TestApp() {
  static QApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
      qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "qt_tests";
    static char* argv[] = {name, nullptr};
    auto* created = new QApplication(argc, argv);
    SetUpApplication(*created);
    return created;
  }();
  return *app;
}

}  // namespace varnel::qt::testing
