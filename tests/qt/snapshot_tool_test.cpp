// The snapshot tool (tools/snapshot.cpp), run as a program.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "button_edges.h"
#include "qt_process.h"
#include "shell/command_ids.h"

namespace varnel::qt {
namespace {

testing::Finished Snapshot(const QStringList& args) {
  return testing::RunToEnd(QStringLiteral(VARNEL_SNAPSHOT_EXE), args,
                           testing::HeadlessEnvironment());
}

QString ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return QString();
  return QString::fromUtf8(file.readAll());
}

TEST(SnapshotTool, ABadCommandLineEndsWithCode2AndOneLine) {
  const QStringList cases[] = {
      {"--bogus"},
      {"--do"},
      {"--do", "abc"},
      {"--do", "999"},  // no command table knows it
      {"--do", "1014"},
      {"--do=70000"},
      {"--click", "5"},
      {"--click", "5,x"},
      {"--click", "700,10"},  // outside the client area
      {"--clock", "25:00:00.00"},
      {"--clock", "12:34:56"},
      {"--window"},                    // without --png
      {"--png", "x.png", "--beside"},  // without --window
      {"--chance-png"},
      {"--png"},
      {"--my-numbers-png"},
      {"--data-dir"},
      {"--data-dir="},
      {"--do", QString::number(commands::kRandomGenerator), "extra"},
      {"--scale", "1.75"},  // not a step
      {"--scale", "2x"},
      {"--scale"},
  };
  for (const QStringList& args : cases) {
    const QString shown = args.join(QLatin1Char(' '));
    const testing::Finished run = Snapshot(args);
    ASSERT_TRUE(run.finished) << shown.toStdString();
    EXPECT_EQ(run.exitCode, 2) << shown.toStdString();
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("varnel-snapshot: "))) << run.err.toStdString();
    EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.endsWith(QLatin1Char('\n'))) << run.err.toStdString();
  }
}

TEST(SnapshotTool, PicturesTheMainWindowAndAScreen) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString mainPng = dir.filePath(QStringLiteral("main.png"));
  const QString mainOps = dir.filePath(QStringLiteral("main.ops"));
  testing::Finished run = Snapshot({"--png", mainPng, "--ops", mainOps});
  ASSERT_TRUE(run.finished);
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(QImage(mainPng).size(), QSize(640, 440));
  EXPECT_EQ(ReadAll(mainOps), QStringLiteral("bitmap BITMAP_1 242 37\n"));

  // The Random Numbers Generator, with a fixed clock: the same picture every time.
  const QStringList screen = {"--clock", "12:34:56.78", "--do",
                              QString::number(commands::kRandomGenerator)};
  const QString png1 = dir.filePath(QStringLiteral("random1.png"));
  const QString png2 = dir.filePath(QStringLiteral("random2.png"));
  const QString ops = dir.filePath(QStringLiteral("random.ops"));
  run = Snapshot(screen + QStringList{"--png", png1, "--ops", ops});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  run = Snapshot(screen + QStringList{"--png=" + png2});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QImage random(png1);
  EXPECT_EQ(random.size(), QSize(640, 440));
  EXPECT_EQ(random, QImage(png2));
  EXPECT_NE(random, QImage(mainPng));
  EXPECT_FALSE(ReadAll(ops).contains(QStringLiteral("BITMAP_1")));

  // The whole page: menu bar above the client area.
  const QString page = dir.filePath(QStringLiteral("page.png"));
  run = Snapshot(screen + QStringList{"--window", "--png", page});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QImage pageImage(page);
  EXPECT_EQ(pageImage.width(), 640);
  EXPECT_GT(pageImage.height(), 440);
  // Above its row of buttons (y 386 on), the page shows the client area's picture.
  EXPECT_EQ(
      pageImage.copy(0, pageImage.height() - 440, 640, 380).convertToFormat(QImage::Format_RGB32),
      random.copy(0, 0, 640, 380).convertToFormat(QImage::Format_RGB32));

  // Back to the main window with Exit: the same picture as at start.
  const QString back = dir.filePath(QStringLiteral("back.png"));
  run = Snapshot({"--do", QString::number(commands::kRandomGenerator), "--do",
                  QString::number(commands::kExit), "--png", back});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(QImage(back), QImage(mainPng));
}

// --scale K: the pictures at K times the size, the clicks and the operations in client
// coordinates as at 1.
// "What chance gives", shown by its command: alone, and beside the page, which stays as it was.
TEST(SnapshotTool, ShowsWhatChanceGivesAloneAndBesideThePageWhichItLeavesAsItWas) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString open = QString::number(commands::kFrequencyAnalyses);
  const QString chance = QString::number(commands::kWhatChanceGives);
  auto file = [&dir](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
  testing::Finished run =
      Snapshot({"--do", open, "--png", file("client.png"), "--ops", file("client.ops")});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  run = Snapshot({"--do", open, "--window", "--png", file("page.png")});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  run = Snapshot({"--do", open, "--do", chance, "--png", file("client2.png"), "--ops",
                  file("client2.ops"), "--chance-png", file("chance.png")});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  run = Snapshot({"--do", open, "--do", chance, "--window", "--beside", "--png", file("both.png")});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

  EXPECT_TRUE(QImage(file("client.png")) == QImage(file("client2.png")));
  EXPECT_EQ(ReadAll(file("client.ops")), ReadAll(file("client2.ops")));
  const QImage page = QImage(file("page.png")).convertToFormat(QImage::Format_RGB32);
  const QImage alone = QImage(file("chance.png")).convertToFormat(QImage::Format_RGB32);
  const QImage both = QImage(file("both.png")).convertToFormat(QImage::Format_RGB32);
  // As tall as the page, beside it.
  ASSERT_EQ(alone.height(), page.height());
  ASSERT_GT(alone.width(), 400);  // seven columns
  ASSERT_EQ(both.size(), QSize(page.width() + alone.width(), page.height()));
  EXPECT_TRUE(both.copy(0, 0, page.width(), page.height()) == page);
  EXPECT_TRUE(both.copy(page.width(), 0, alone.width(), page.height()) == alone);
  // Texts and a table, not an empty frame: dark ink in the upper part, where the rows are.
  int ink = 0;
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < alone.width(); ++x)
      ink += qGray(alone.pixel(x, y)) < 96 ? 1 : 0;
  }
  EXPECT_GT(ink, 1000);

  // At 200 % it is about twice as wide (its scroll bar is not) and as tall as the page at 200 %;
  // not shown, there is nothing to picture.
  run = Snapshot({"--scale", "2", "--do", open, "--do", chance, "--chance-png", file("chance2.png"),
                  "--window", "--png", file("page2.png")});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QImage twice(file("chance2.png"));
  EXPECT_EQ(twice.height(), QImage(file("page2.png")).height());
  EXPECT_GT(twice.width(), 2 * alone.width() - 40);
  EXPECT_LE(twice.width(), 2 * alone.width());
  EXPECT_GT(QImage(file("page2.png")).height(), 2 * page.height() - 8);
  run = Snapshot({"--do", open, "--chance-png", file("none.png")});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.err.contains(QStringLiteral("--do 2000"))) << run.err.toStdString();
  EXPECT_FALSE(QFileInfo::exists(file("none.png")));
}

TEST(SnapshotTool, ScaleDrawsThePicturesLargerFromTheSameClicksAndOperations) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // A click on a Patterns row, then on the Exit button's place and a launcher's, by their
  // client coordinates.
  const QStringList steps = {"--do", QString::number(commands::kPatterns), "--click", "300,42"};
  const QString unitOps = dir.filePath(QStringLiteral("1.ops"));
  const QString unitPng = dir.filePath(QStringLiteral("1.png"));
  testing::Finished run = Snapshot(steps + QStringList{"--png", unitPng, "--ops", unitOps});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(QImage(unitPng).size(), QSize(640, 440));
  struct Case {
    const char* scale;
    QSize client;
  };
  for (const Case c :
       {Case{"1", {640, 440}}, Case{"1.25", {800, 550}}, Case{"1.5", {960, 660}},
        Case{"2", {1280, 880}}, Case{"2.5", {1600, 1100}}, Case{"3", {1920, 1320}}}) {
    SCOPED_TRACE(c.scale);
    const QString png = dir.filePath(QStringLiteral("%1.png").arg(QLatin1String(c.scale)));
    const QString ops = dir.filePath(QStringLiteral("%1.ops").arg(QLatin1String(c.scale)));
    run =
        Snapshot(QStringList{"--scale", c.scale} + steps + QStringList{"--png", png, "--ops", ops});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(QImage(png).size(), c.client);
    EXPECT_EQ(ReadAll(ops), ReadAll(unitOps));
    if (QLatin1String(c.scale) == QLatin1String("1")) {
      EXPECT_EQ(QImage(png), QImage(unitPng));
    }
  }
  // The window with its buttons, at 2: a click on the place of "Frequency Analyses" in client
  // coordinates presses it.
  const QString page = dir.filePath(QStringLiteral("page.png"));
  const QString pageOps = dir.filePath(QStringLiteral("page.ops"));
  run =
      Snapshot({"--scale", "2", "--click", "100,270", "--window", "--png", page, "--ops", pageOps});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QImage pageImage(page);
  EXPECT_EQ(pageImage.width(), 1280);
  EXPECT_GT(pageImage.height(), 880);
  run = Snapshot({"--do", QString::number(commands::kFrequencyAnalyses), "--ops", unitOps});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(ReadAll(pageOps), ReadAll(unitOps));
}

// On a screen of pixel ratio 2 or 1.5 (Qt's scale factor) the window draws at its zoom times the
// ratio, and maps the clicks back through both: the same picture as at that zoom alone.
TEST(SnapshotTool, AScreensPixelRatioGivesThePictureOfTheSameScale) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QStringList steps = {"--do",    QString::number(commands::kConjunctionAnalyses),
                             "--click", "300,200",
                             "--click", "58,380"};
  struct Case {
    const char* ratio;
    const char* scale;
  };
  for (const Case c : {Case{"2", "2"}, Case{"1.5", "3"}, Case{"2", "2.5"}}) {
    SCOPED_TRACE(std::string(c.ratio) + " " + c.scale);
    const QString alone = dir.filePath(QStringLiteral("alone.png"));
    const QString onRatio = dir.filePath(QStringLiteral("ratio.png"));
    testing::Finished run =
        Snapshot(QStringList{"--scale", c.scale} + steps + QStringList{"--png", alone});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QProcessEnvironment env = testing::HeadlessEnvironment();
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QLatin1String(c.ratio));
    run = testing::RunToEnd(QStringLiteral(VARNEL_SNAPSHOT_EXE),
                            QStringList{"--scale", c.scale} + steps + QStringList{"--png", onRatio},
                            env);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(QImage(onRatio), QImage(alone));
  }
}

TEST(SnapshotTool, ClicksPressButtonsAndDialogsDoNotBlock) {
  QTemporaryDir dir;
  const QString png = dir.filePath(QStringLiteral("click.png"));
  // A click on "Random Generator" (319,400 229×35) opens the screen.
  testing::Finished run = Snapshot({"--clock", "01:02:03.04", "--click", "400,410", "--png", png});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QString direct = dir.filePath(QStringLiteral("direct.png"));
  run = Snapshot({"--clock", "01:02:03.04", "--do", QString::number(commands::kRandomGenerator),
                  "--png", direct});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(QImage(png), QImage(direct));

  run = Snapshot({"--do", QString::number(commands::kAboutVarnel), "--do",
                  QString::number(commands::kFrequencyAnalyzerHelp)});
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, QStringLiteral("dialog ABOUT\ndialog DIALOG_1\n"));

  // "Exit Program" leaves nothing to picture.
  run = Snapshot({"--do", QString::number(commands::kExitProgram), "--png", png});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err.count(QStringLiteral("varnel-snapshot: ")), 1) << run.err.toStdString();
}

// What a run of the tool left: its exit code and the active window's picture (null when the run
// wrote none).
struct Shown {
  int exitCode = -1;
  QImage picture;
  bool operator==(const Shown&) const = default;
};

// Runs the tool once for each list of arguments, a few runs at a time, each with a picture of its
// own in `folder`.
std::vector<Shown> ShownBy(const std::vector<QStringList>& runs, const QString& folder) {
  std::vector<Shown> shown(runs.size());
  const size_t together = static_cast<size_t>(std::max(2, QThread::idealThreadCount()));
  for (size_t first = 0; first < runs.size(); first += together) {
    std::vector<std::unique_ptr<QProcess>> processes;
    const size_t end = std::min(runs.size(), first + together);
    for (size_t i = first; i < end; ++i) {
      auto& process = processes.emplace_back(std::make_unique<QProcess>());
      process->setProcessEnvironment(testing::HeadlessEnvironment());
      process->start(QStringLiteral(VARNEL_SNAPSHOT_EXE),
                     runs[i] + QStringList{"--png", folder + QStringLiteral("/%1.png").arg(i)});
    }
    for (size_t i = first; i < end; ++i) {
      QProcess& process = *processes[i - first];
      if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
      }
      shown[i].exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
      shown[i].picture = QImage(folder + QStringLiteral("/%1.png").arg(i));
    }
  }
  return shown;
}

// A click of the tool on a button's first or last pixel column or row presses the button, and a
// click one pixel beside it does not, at 1, 1.5 and 2: what the click leaves is what the button's
// command leaves, or, beside every button, what the window showed before. On the date selector,
// sixteen draws back from the draw it opens on, every button moves somewhere else.
TEST(SnapshotTool, AClickOnAButtonsEdgePixelsPressesItAndOneBesideThemDoesNot) {
  struct Window {
    const char* name;
    QStringList steps;
    const std::vector<testing::ButtonPlace>& buttons;
  };
  const QString selector = QString::number(commands::kFrequencyChart);
  const QString back = QString::number(commands::kEightDrawsBack);
  const Window windows[] = {
      {"main window", {}, testing::MainWindowButtons()},
      {"chart date selector",
       {"--do", selector, "--do", back, "--do", back},
       testing::ChartSelectorButtons()},
  };
  for (const char* scale : {"1", "1.5", "2"}) {
    for (const Window& window : windows) {
      SCOPED_TRACE(std::string(window.name) + " at " + scale);
      QTemporaryDir folder;
      ASSERT_TRUE(folder.isValid());
      const QStringList start =
          QStringList{"--clock", "12:34:56.78", "--scale", scale} + window.steps;
      // What each button's command leaves, and what the window shows untouched; then the clicks.
      std::vector<QStringList> runs = {start};
      for (const testing::ButtonPlace& b : window.buttons)
        runs.push_back(start + QStringList{"--do", QString::number(b.id)});
      const std::vector<testing::EdgeClick> clicks = testing::EdgeClicks(window.buttons);
      for (const testing::EdgeClick& click : clicks) {
        runs.push_back(
            start + QStringList{"--click",
                                QStringLiteral("%1,%2").arg(click.pixel.x()).arg(click.pixel.y())});
      }
      const std::vector<Shown> shown = ShownBy(runs, folder.path());
      // Every button leaves something of its own, so that what a click left tells which it
      // pressed (0: none).
      std::map<int, const Shown*> left = {{0, &shown[0]}};
      for (size_t i = 0; i < window.buttons.size(); ++i) {
        for (const auto& [id, other] : left)
          EXPECT_NE(shown[1 + i], *other) << window.buttons[i].id << " and " << id;
        left[window.buttons[i].id] = &shown[1 + i];
      }
      auto pressedBy = [&](const Shown& after) {
        for (const auto& [id, what] : left) {
          if (*what == after)
            return id;
        }
        return -1;  // something no button leaves
      };
      const size_t firstClick = 1 + window.buttons.size();
      for (size_t i = 0; i < clicks.size(); ++i) {
        const testing::EdgeClick& click = clicks[i];
        EXPECT_EQ(pressedBy(shown[firstClick + i]), click.pressed)
            << click.what << ": pixel " << click.pixel.x() << "," << click.pixel.y();
      }
    }
  }
}

// --do 1051 on the generator keeps its set in the data folder and shows My numbers with a line
// that says so, --do 1050 shows or hides that window as Ctrl+M does, and --my-numbers-png writes
// its picture, at the scale asked for; the screen's own picture is what it is without them.
TEST(SnapshotTool, KeepsTheGeneratorsSetAndPicturesTheMyNumbersWindow) {
  QTemporaryDir dir;
  const QString data = dir.filePath(QStringLiteral("data"));
  const QString tool = dir.filePath(QStringLiteral("tool.png"));
  const QString screen = dir.filePath(QStringLiteral("screen.png"));
  const QString plain = dir.filePath(QStringLiteral("plain.png"));
  const QString generator = QString::number(commands::kRandomGenerator);
  testing::Finished run = Snapshot({"--data-dir", data, "--clock", "12:34:56.78", "--do", generator,
                                    "--do", QString::number(commands::kKeepAsMyNumbers),
                                    "--my-numbers-png", tool, "--png", screen});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, QString()) << run.out.toStdString();
  EXPECT_EQ(QImage(tool).size(), QSize(700, 480));
  const QString sets = ReadAll(data + QStringLiteral("/tickets.txt"));
  EXPECT_TRUE(sets.contains(QStringLiteral("\n1: 21 22 26 27 31 from 527 known 527 added ")))
      << sets.toStdString();
  EXPECT_TRUE(
      ReadAll(data + QStringLiteral("/history.journal")).contains(QStringLiteral("add set 1")));
  run = Snapshot({"--clock", "12:34:56.78", "--do", generator, "--png", plain});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(QImage(screen), QImage(plain));

  // Twice the size at --scale 2; the set kept before is listed (read from the folder).
  run = Snapshot({"--data-dir", data, "--scale", "2", "--do", QString::number(commands::kMyNumbers),
                  "--my-numbers-png", tool});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(QImage(tool).size(), QSize(1400, 960));

  // Without the window shown there is nothing to picture: not asked for, or hidden again.
  run = Snapshot({"--my-numbers-png", tool});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.err.contains(QStringLiteral("is not shown"))) << run.err.toStdString();
  run = Snapshot({"--do", QString::number(commands::kMyNumbers), "--do",
                  QString::number(commands::kMyNumbers), "--my-numbers-png", tool});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.err.contains(QStringLiteral("is not shown"))) << run.err.toStdString();
}

// With --data-dir the tool starts from the history saved there and its Save writes there, as the
// program does with the user's data folder: a Save on the data-entry screen, then a later start.
TEST(SnapshotTool, ADataFolderKeepsASaveForTheNextStart) {
  QTemporaryDir dir;
  const QString data = dir.filePath(QStringLiteral("data"));
  const QString file = data + QStringLiteral("/history.txt");
  // Data entry for a new draw, 1 2 3 8 9 chosen on the grid, saved.
  testing::Finished run =
      Snapshot({"--data-dir", data,
                "--do",       QString::number(commands::kEnterNewOrChangeOldData),
                "--do",       QString::number(commands::kOneDrawAhead),
                "--do",       QString::number(commands::kOpenView),
                "--click",    "70,160",
                "--click",    "70,199",
                "--click",    "70,238",
                "--click",    "110,160",
                "--click",    "110,199",
                "--do",       QString::number(commands::kSaveNewDataAndExit)});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, QString()) << run.out.toStdString();
  const QString saved = ReadAll(file);
  EXPECT_TRUE(saved.contains(QRegularExpression(
      QStringLiteral("\n5 25 26 36 38\n1 2 3 8 9\n# end 528 draws crc32 [0-9a-f]{8}\n$"))))
      << saved.right(80).toStdString();

  // The next start shows it as the newest draw, on its date, and leaves the file as it was.
  const QString ops = dir.filePath(QStringLiteral("selector.ops"));
  run = Snapshot({"--data-dir", data, "--do", QString::number(commands::kEnterNewOrChangeOldData),
                  "--ops", ops});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, QString()) << run.out.toStdString();
  const QString shown = ReadAll(ops);
  EXPECT_TRUE(
      shown.contains(QStringLiteral("\"            Thursday February 27, 1997            \"")))
      << shown.toStdString();
  EXPECT_TRUE(
      shown.contains(QStringLiteral("text 351 168 #0000FF \"  1 \"\n"
                                    "text 406 168 #0000FF \"  2 \"\n"
                                    "text 461 168 #0000FF \"  3 \"\n"
                                    "text 516 168 #0000FF \"  8 \"\n"
                                    "text 571 168 #0000FF \"  9 \"\n")))
      << shown.toStdString();
  EXPECT_EQ(ReadAll(file), saved);

  // A file cut short is told at start as a message line, and kept aside.
  QFile cut(file);
  ASSERT_TRUE(cut.open(QIODevice::WriteOnly | QIODevice::Truncate));
  cut.write(saved.left(saved.lastIndexOf(QStringLiteral("# end"))).toUtf8());
  cut.close();
  run = Snapshot({"--data-dir", data});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.startsWith(
      QStringLiteral("message Varnel Lottery Analyzer: The saved draw history ") + file +
      QStringLiteral(" could not be read: the file ends at line 529 without its end line")))
      << run.out.toStdString();
  EXPECT_FALSE(QFileInfo::exists(file));
  EXPECT_EQ(QDir(data).entryList({QStringLiteral("history.txt.damaged-*")}, QDir::Files).size(), 1);
}

}  // namespace
}  // namespace varnel::qt
