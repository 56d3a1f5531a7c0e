// Varnel Lottery Analyzer: start and end of the program.

#include <QApplication>
#include <QSettings>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/program_screens.h"
#include "history/draw_history.h"
#include "qt/command_line.h"
#include "qt/qt_platform.h"
#include "qt/qt_setup.h"
#include "shell/application.h"
#include "storage/app_names.h"
#include "storage/data_files.h"
#include "storage/history_store.h"
#include "storage/journal_store.h"
#include "storage/single_instance.h"
#include "storage/ticket_store.h"

namespace {

QtMessageHandler qtHandler = nullptr;

// Qt ends the process with abort() when it finds no display to open windows on; say so plainly
// and end with exit code 1 instead. Every other message goes on to Qt's own handler.
void NoDisplayHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    // "Could not load the platform plugin even though it was found" says nothing more helpful.
    if (qstrcmp(context.category, "qt.qpa.plugin") == 0)
      return;
    if (qtHandler != nullptr)
      qtHandler(type, context, message);
    return;
  }
  std::fprintf(stderr,
               "varnel-analyzer: no display to open the window on: DISPLAY (or WAYLAND_DISPLAY) "
               "is not set or cannot be reached\n");
  std::fflush(stderr);
  std::_Exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  using varnel::qt::CommandLine;
  const CommandLine line =
      varnel::qt::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (line.action) {
    case CommandLine::Action::kHelp: {
      varnel::storage::NameApplication();
      const QString file = varnel::storage::HistoryStore::InUserDataFolder().filePath();
      std::fputs(varnel::qt::HelpText(file.toStdString()).c_str(), stdout);
      return 0;
    }
    case CommandLine::Action::kVersion:
      std::fputs(varnel::qt::VersionText().c_str(), stdout);
      return 0;
    case CommandLine::Action::kError:
      std::fprintf(stderr, "varnel-analyzer: %s\nTry 'varnel-analyzer --help' for more.\n",
                   line.error.c_str());
      return 2;
    case CommandLine::Action::kRun:
      break;
  }

  qtHandler = qInstallMessageHandler(NoDisplayHandler);
  QApplication qtApp(argc, argv);
  qInstallMessageHandler(qtHandler);

  // A second start asks the running copy to come to the front and ends, before it has shown
  // anything.
  varnel::storage::SingleInstance instance;
  if (!instance.Acquire())
    return 0;

  varnel::qt::SetUpApplication(qtApp);
  varnel::qt::QtPlatform platform;
  // The window comes back where the user left it.
  QSettings settings;
  platform.SetPlaceSettings(&settings);
  instance.SetShowRequestHandler([&platform] { platform.BringToFront(); });
  varnel::storage::HistoryStore store = varnel::storage::HistoryStore::InUserDataFolder();
  // The program owns the data folder for its whole run. A varnel-history that holds it is
  // given a few seconds to finish; after that the program starts read-only and says why, and its
  // Save takes the folder once it is free.
  std::string holder;
  std::string busy = store.TakeFolder(std::chrono::milliseconds(0), &holder);
  if (!holder.empty()) {
    std::fprintf(stderr, "varnel-analyzer: the data folder is in use by %s; waiting for it\n",
                 holder.c_str());
    holder.clear();
    busy = store.TakeFolder(std::chrono::seconds(5), &holder);
  }
  std::string readOnly;
  if (!holder.empty()) {
    std::fprintf(stderr, "varnel-analyzer: %s; starting read-only\n", busy.c_str());
    readOnly = "The data folder " + varnel::storage::PathText(store.folder()) + " is in use by " +
               holder +
               ". The program starts read-only: nothing can be saved until that has finished.";
  }
  varnel::Application app(platform, varnel::DrawHistory::Supplied(), varnel::ProgramScreens());
  platform.Attach(app);
  platform.SetHistoryStore(&store);
  // The played sets, in the same folder under the same lock.
  varnel::storage::TicketStore tickets(store);
  platform.SetTicketStore(&tickets);
  // The history saved by an earlier run, if there is a good one, is read once the main window is
  // on the screen: it shows nothing of it, and anything that does is reached through an event,
  // before which the platform has it read (RunAfterFirstPaint). What became of a damaged history
  // file or journal is told once, over the main window.
  platform.RunAfterFirstPaint([&app, &store, &tickets, &platform, &readOnly] {
    varnel::storage::HistoryStore::Loaded loaded = varnel::storage::LoadAtStart(store);
    if (!readOnly.empty())
      loaded.notice = readOnly + (loaded.notice.empty() ? "" : "\n\n") + loaded.notice;
    app.history() = std::move(loaded.history);  // its recent draws are built
    varnel::storage::TicketStore::Loaded sets = tickets.Load();
    if (!sets.notice.empty())
      loaded.notice += (loaded.notice.empty() ? "" : "\n\n") + sets.notice;
    platform.SetPlayedSets(std::move(sets.sets));
    if (!loaded.notice.empty()) {
      QTimer::singleShot(0, [&platform, notice = std::move(loaded.notice)] {
        platform.Tell("Varnel Lottery Analyzer", notice);
      });
    }
  });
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
  // Runs until the main window is gone (Platform::Quit).
  return qtApp.exec();
}
