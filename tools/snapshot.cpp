// varnel-snapshot: drives the real program headless and writes what its active window shows.
//
//   varnel-snapshot [--clock HH:MM:SS.CC] [--data-dir DIR] [--scale K] [--do ID | --click X,Y]...
//                   [--png FILE [--window [--beside]]] [--chance-png FILE]
//                   [--my-numbers-png FILE] [--ops FILE]
//
// The program starts as usual (main window, shared state), then the steps run in order, events
// being processed after each so that the paints they cause happen:
//   --do ID       sends command ID to the active window, as its button or menu item would; the
//                 platform's own commands (2000: show or hide "What chance gives") go to the
//                 platform, as their key would
//   --click X,Y   a left click at client coordinates X,Y of the active window, handed to the
//                 window as a mouse's click on that pixel (a click on a push button presses it)
// and finally:
//   --png FILE    the active window's client area (640 × 440, K times that with --scale), as
//                 PNG; with --window a picture of the whole page instead: menu bar, client area
//                 and buttons, and the dialog the last step opened, if any, drawn over it at its
//                 place; with --beside, the window "What chance gives" stands to the right of
//                 it, tops aligned, as it stands beside the program's window
//   --chance-png FILE  the window "What chance gives" alone, as PNG (it must be shown: --do 2000)
//   --my-numbers-png FILE  the window "My numbers" alone, as PNG, at the zoom of --scale (it
//                 must be shown: --do 1050, or a step that keeps a set or tells of one)
//   --ops FILE    the drawing operations of the last paint and of the immediate drawing after it,
//                 one per line, in the RecordingSurface format
//   --clock ...   the time of day the platform reports (the random sets depend on it)
//   --data-dir DIR  the program's data folder: the saved history is read from DIR/history.txt
//                 and the played sets from DIR/tickets.txt at start, as the program reads them
//                 from the user's data folder, and Save writes there (DIR is made if missing)
//   --scale K     the pictures at K times the size (1, 1.25, 1.5, 2, 2.5 or 3), drawn as the
//                 window draws them at that factor; clicks and --ops stay in client coordinates
//
// Dialogs never block: a command that opens one prints "dialog NAME" on stdout and the dialog is
// built but not run; a message to the user is printed as "message TITLE: TEXT" instead of shown.
// Without --data-dir the tool starts from the built-in history and keeps what Save stores in a
// temporary folder of its own, removed at the end: the user's saved history is never read or
// written. What the program would tell at start about the saved history (a damaged file, one
// that cannot be read) is printed as a message too.
// Exit codes: 0 done, 1 the outputs could not be made (a file not written, or the steps ended the
// program), 2 a bad command line (one line on stderr says what).

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/program_screens.h"
#include "history/draw_history.h"
#include "qt/chance_window.h"
#include "qt/my_numbers_window.h"
#include "qt/pixel_scale.h"
#include "qt/qt_font.h"
#include "qt/qt_platform.h"
#include "qt/qt_setup.h"
#include "shell/application.h"
#include "shell/command_ids.h"
#include "shell/recording_surface.h"
#include "storage/history_store.h"
#include "storage/journal_store.h"
#include "storage/ticket_store.h"

namespace {

constexpr const char* kUsage =
    "usage: varnel-snapshot [--clock HH:MM:SS.CC] [--data-dir DIR] [--scale K] "
    "[--do ID | --click X,Y]... "
    "[--png FILE [--window [--beside]]] [--chance-png FILE] [--my-numbers-png FILE] "
    "[--ops FILE]";

struct Step {
  bool click = false;
  int id = 0;  // --do
  int x = 0;   // --click
  int y = 0;
};

struct Options {
  std::vector<Step> steps;
  std::optional<varnel::ClockReading> clock;
  std::string png;
  std::string chancePng;
  std::string myNumbersPng;
  std::string ops;
  std::string dataDir;  // empty: a temporary folder
  double scale = 1.0;
  bool window = false;
  bool beside = false;
};

bool ParseInt(std::string_view text, int& value) {
  if (text.empty())
    return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

[[noreturn]] void Fail(int code, const std::string& message) {
  std::fprintf(stderr, "varnel-snapshot: %s\n", message.c_str());
  std::exit(code);
}

// Two digits in 0..max.
bool ParseField(std::string_view text, int max, int& value) {
  return text.size() == 2 && ParseInt(text, value) && value >= 0 && value <= max;
}

std::optional<varnel::ClockReading> ParseClock(std::string_view text) {
  // HH:MM:SS.CC
  if (text.size() != 11 || text[2] != ':' || text[5] != ':' || text[8] != '.')
    return {};
  varnel::ClockReading clock;
  if (!ParseField(text.substr(0, 2), 23, clock.hour) ||
      !ParseField(text.substr(3, 2), 59, clock.minute) ||
      !ParseField(text.substr(6, 2), 59, clock.second) ||
      !ParseField(text.substr(9, 2), 99, clock.hundredths)) {
    return {};
  }
  return clock;
}

Options ParseArguments(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string value;
    bool hasValue = false;
    if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg.resize(eq);
      hasValue = true;
    }
    auto needValue = [&]() -> const std::string& {
      if (!hasValue) {
        if (i + 1 >= argc)
          Fail(2, arg + " needs a value");
        value = argv[++i];
      }
      return value;
    };
    if (arg == "--help" || arg == "-h") {
      std::printf("%s\n", kUsage);
      std::exit(0);
    } else if (arg == "--do") {
      const std::string& text = needValue();
      Step step;
      if (!ParseInt(text, step.id))
        Fail(2, "--do needs a command id, not '" + text + "'");
      if (!varnel::commands::IsCommand(step.id))
        Fail(2, "unknown command id " + text);
      options.steps.push_back(step);
    } else if (arg == "--click") {
      const std::string& text = needValue();
      const auto comma = text.find(',');
      Step step;
      step.click = true;
      if (comma == std::string::npos ||
          !ParseInt(std::string_view(text).substr(0, comma), step.x) ||
          !ParseInt(std::string_view(text).substr(comma + 1), step.y)) {
        Fail(2, "--click needs X,Y in client pixels, not '" + text + "'");
      }
      if (step.x < 0 || step.x >= varnel::kClientWidth || step.y < 0 ||
          step.y >= varnel::kClientHeight) {
        Fail(2, "--click " + text + " lies outside the 640x440 client area");
      }
      options.steps.push_back(step);
    } else if (arg == "--clock") {
      const std::string& text = needValue();
      options.clock = ParseClock(text);
      if (!options.clock)
        Fail(2, "--clock needs HH:MM:SS.CC, not '" + text + "'");
    } else if (arg == "--png") {
      options.png = needValue();
      if (options.png.empty())
        Fail(2, "--png needs a file name");
    } else if (arg == "--chance-png") {
      options.chancePng = needValue();
      if (options.chancePng.empty())
        Fail(2, "--chance-png needs a file name");
    } else if (arg == "--my-numbers-png") {
      options.myNumbersPng = needValue();
      if (options.myNumbersPng.empty())
        Fail(2, "--my-numbers-png needs a file name");
    } else if (arg == "--ops") {
      options.ops = needValue();
      if (options.ops.empty())
        Fail(2, "--ops needs a file name");
    } else if (arg == "--data-dir") {
      options.dataDir = needValue();
      if (options.dataDir.empty())
        Fail(2, "--data-dir needs a folder");
    } else if (arg == "--scale") {
      const std::string& text = needValue();
      double scale = 0;
      const char* end = text.data() + text.size();
      const auto [ptr, ec] = std::from_chars(text.data(), end, scale);
      if (ec != std::errc() || ptr != end ||
          std::find(varnel::qt::kZoomSteps.begin(), varnel::qt::kZoomSteps.end(), scale) ==
              varnel::qt::kZoomSteps.end()) {
        Fail(2, "--scale needs 1, 1.25, 1.5, 2, 2.5 or 3, not '" + text + "'");
      }
      options.scale = scale;
    } else if (arg == "--window" && !hasValue) {
      options.window = true;
    } else if (arg == "--beside" && !hasValue) {
      options.beside = true;
    } else {
      Fail(2, "unknown option '" + std::string(argv[i]) + "' (" + kUsage + ")");
    }
  }
  if (options.window && options.png.empty())
    Fail(2, "--window needs --png FILE");
  if (options.beside && !options.window)
    Fail(2, "--beside needs --png FILE --window");
  return options;
}

// Lets the posted events, deferred deletions and due paints run.
void Settle(varnel::qt::QtPlatform& platform) {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  platform.WaitForChanceCharts();  // its pictures show the whole chart
  platform.PaintDue();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// A left click on the client pixel (x, y), handed to the top-level window as the window system
// hands it a click: the window finds the widget under the point, as for a real mouse.
void Click(const varnel::qt::QtPlatform& platform, int x, int y) {
  QWidget* top = platform.topLevel();
  QWindow* window = top->windowHandle();
  const QPointF at = platform.activeClient()->mapTo(top, platform.ClientPoint(x, y));
  const QPointF global = window->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, at, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(window, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, at, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(window, &release);
}

// What a dialog looks like over its page: a plain caption bar and border around its picture.
struct DialogPicture {
  QImage image;
  QPoint at;  // top-left of the frame, in page coordinates
};

DialogPicture Picture(QDialog& dialog, QWidget* page, double zoom) {
  dialog.ensurePolished();
  const QImage body = dialog.grab().toImage();
  const QFont font = varnel::qt::Zoomed(varnel::qt::WidgetFont(), zoom);
  const int caption = QFontMetrics(font).height() + varnel::qt::PixelScale(zoom).Width(6);
  QImage framed(body.width() + 2, body.height() + caption + 1, QImage::Format_RGB32);
  framed.fill(Qt::black);
  QPainter painter(&framed);
  painter.fillRect(1, 1, body.width(), caption - 1, QColor(0x00, 0x00, 0x7F));
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRect(1, 1, body.width(), caption - 1), Qt::AlignCenter, dialog.windowTitle());
  painter.drawImage(1, caption, body);
  painter.end();
  return {framed, dialog.pos() - page->mapToGlobal(QPoint(0, 0))};
}

// Prints one line on stderr and gives the exit code back.
int Report(int code, const std::string& message) {
  std::fprintf(stderr, "varnel-snapshot: %s\n", message.c_str());
  return code;
}

int Run(const Options& options) {
  varnel::RecordingSurface record;
  std::optional<DialogPicture> dialogPicture;
  varnel::qt::QtPlatform platform;
  std::optional<QTemporaryDir> temporaryFolder;
  QString dataFolder = QString::fromLocal8Bit(options.dataDir.c_str());
  if (dataFolder.isEmpty()) {
    temporaryFolder.emplace();
    if (!temporaryFolder->isValid())
      return Report(1, "cannot make a temporary folder for the saved history");
    dataFolder = temporaryFolder->path();
  }
  // As the program starts: the saved history if there is a good one, and its journal.
  varnel::storage::HistoryStore store(dataFolder);
  varnel::storage::HistoryStore::Loaded loaded = varnel::storage::LoadAtStart(store);
  varnel::storage::TicketStore tickets(store);
  varnel::storage::TicketStore::Loaded sets = tickets.Load();
  if (!sets.notice.empty())
    loaded.notice += (loaded.notice.empty() ? "" : "\n\n") + sets.notice;
  varnel::Application app(platform, std::move(loaded.history), varnel::ProgramScreens());
  platform.Attach(app);
  platform.SetHistoryStore(&store);
  platform.SetTicketStore(&tickets);
  platform.SetPlayedSets(std::move(sets.sets));
  platform.SetMessageHandler([](std::string_view title, std::string_view text) {
    std::printf("message %.*s: %.*s\n", static_cast<int>(title.size()), title.data(),
                static_cast<int>(text.size()), text.data());
    std::fflush(stdout);
  });
  platform.SetRecorder(&record);
  if (options.clock)
    platform.SetClock(options.clock);
  platform.SetDialogHandler([&](std::string_view name, QDialog& dialog) {
    std::printf("dialog %.*s\n", static_cast<int>(name.size()), name.data());
    std::fflush(stdout);
    if (options.window)
      dialogPicture = Picture(dialog, platform.activePage(), platform.zoom());
  });

  // Room beside the window for the tool windows at their own sizes, as on a large screen: the
  // pictures show each window as it is drawn, not as fitted to this screen.
  platform.SetScreenRoom(QSize(4000, 3000));
  // The zoom that gives pictures of the scale asked for on this screen.
  platform.SetZoom(options.scale / qApp->devicePixelRatio());
  app.Start();
  Settle(platform);
  if (!loaded.notice.empty())
    platform.Tell("Varnel Lottery Analyzer", loaded.notice);
  for (const Step& step : options.steps) {
    if (!app.running())
      break;
    dialogPicture.reset();
    if (step.click) {
      Click(platform, step.x, step.y);
    } else if (!platform.PlatformCommand(step.id)) {
      app.Command(app.activeWindow(), step.id);
    }
    Settle(platform);
  }
  if (!app.running())
    return Report(1, "the steps ended the program; there is no window to picture");
  QWidget* chance = platform.chanceWindow();
  if ((options.beside || !options.chancePng.empty()) && !chance->isVisible()) {
    return Report(1, "the window \"What chance gives\" is not shown (--do " +
                         std::to_string(varnel::commands::kWhatChanceGives) + " shows it)");
  }

  if (!options.png.empty()) {
    QImage picture;
    if (options.window) {
      picture = platform.activePage()->grab().toImage().convertToFormat(QImage::Format_RGB32);
      if (dialogPicture) {
        QPainter painter(&picture);
        painter.drawImage(dialogPicture->at, dialogPicture->image);
      }
      if (options.beside) {
        const QImage side = chance->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QImage both(picture.width() + side.width(), std::max(picture.height(), side.height()),
                    QImage::Format_RGB32);
        both.fill(Qt::white);
        QPainter painter(&both);
        painter.drawImage(0, 0, picture);
        painter.drawImage(picture.width(), 0, side);
        painter.end();
        picture = both;
      }
    } else {
      picture = *platform.activeImage();
    }
    if (!picture.save(QString::fromLocal8Bit(options.png.c_str()), "PNG")) {
      return Report(1, "cannot write " + options.png);
    }
  }
  if (!options.chancePng.empty()) {
    const QImage side = chance->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (!side.save(QString::fromLocal8Bit(options.chancePng.c_str()), "PNG"))
      return Report(1, "cannot write " + options.chancePng);
  }
  if (!options.myNumbersPng.empty()) {
    QWidget* window = platform.myNumbersWindow();
    if (window == nullptr || !window->isVisible())
      return Report(1, "the window My numbers is not shown for --my-numbers-png (--do 1050)");
    const QImage picture = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (!picture.save(QString::fromLocal8Bit(options.myNumbersPng.c_str()), "PNG"))
      return Report(1, "cannot write " + options.myNumbersPng);
  }
  if (!options.ops.empty()) {
    QFile file(QString::fromLocal8Bit(options.ops.c_str()));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
      return Report(1, "cannot write " + options.ops);
    }
    for (const std::string& op : record.ops()) {
      file.write(op.data(), static_cast<qint64>(op.size()));
      file.write("\n", 1);
    }
    if (!file.flush())
      return Report(1, "cannot write " + options.ops);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = ParseArguments(argc, argv);  // exits 2 on a bad command line
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qtApp(argc, argv);
  varnel::qt::SetUpApplication(qtApp);
  return Run(options);
}
