// Varnel Lottery Analyzer: start and end of the program.

#include <QApplication>
#include <QTimer>
#include <cstdlib>

#include "history/draw_history.h"
#include "shell/application.h"
#include "shell/qt/history_store.h"
#include "shell/qt/journal_store.h"
#include "shell/qt/qt_platform.h"
#include "shell/qt/qt_setup.h"
#include "shell/qt/single_instance.h"

int main(int argc, char** argv) {
  // A second instance ends at once, before it has shown anything.
  varnel::qt::SingleInstance instance;
  if (!instance.Acquire())
    return 0;

  QApplication qtApp(argc, argv);
  varnel::qt::SetUpApplication(qtApp);
  varnel::qt::QtPlatform platform;
  // The history saved by an earlier run, if there is a good one.
  varnel::qt::HistoryStore store = varnel::qt::HistoryStore::InUserDataFolder();
  varnel::qt::HistoryStore::Loaded loaded = varnel::qt::LoadAtStart(store);
  varnel::Application app(platform, std::move(loaded.history));
  platform.Attach(app);
  platform.SetHistoryStore(&store);
  // For the start-up benchmark only: end as soon as the first paint of the main window has
  // reached the screen (the next turn of the event loop), without the teardown, which is not
  // part of the start.
  if (qEnvironmentVariableIsSet("VARNEL_EXIT_AFTER_FIRST_PAINT")) {
    platform.SetFirstPaintCallback([&instance] {
      QTimer::singleShot(0, [&instance] {
        instance.Release();
        std::_Exit(0);
      });
    });
  }
  app.Start();
  // What became of a damaged history file or journal is told once, over the main window.
  if (!loaded.notice.empty()) {
    QTimer::singleShot(
        0, [&platform, &loaded] { platform.Tell("Varnel Lottery Analyzer", loaded.notice); });
  }
  // Runs until the main window is gone (Platform::Quit).
  return qtApp.exec();
}
