// The window "What chance gives" in the running program: the rows it shows for the active screen
// as its selections and the history change, its key and menu entry, Ctrl+C in it and on the
// screen, its place beside the window, the zoom, and what is kept for the next start.

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "app/program_screens.h"
#include "figures/chance_figures.h"
#include "figures/chance_simulation.h"
#include "qt/chance_window.h"
#include "qt/qt_platform.h"
#include "qt_process.h"
#include "qt_test_app.h"
#include "shell/application.h"
#include "shell/command_ids.h"
#include "shell/shared_state.h"

namespace varnel::qt {
namespace {

void Settle() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
}

// Settled, and the charts whose simulations a worker makes shown.
void Settle(QtPlatform& platform) {
  Settle();
  platform.WaitForChanceCharts();
  Settle();
}

struct Running {
  QtPlatform platform;
  Application app{platform, DrawHistory::Supplied(), ProgramScreens()};

  Running() {
    platform.Attach(app);
    app.Start();
    Settle(platform);
  }
  void Do(const std::vector<int>& commands) {
    for (int id : commands)
      app.Command(app.activeWindow(), id);
    Settle(platform);
  }
  ChanceWindow& chance() { return *platform.chanceWindow(); }
};

// The chart of `screen` for the selections given here, not as the window reads them.
ChanceChart Expected(const char* screen, const DrawHistory& history, FiguresRequest request) {
  return ComputeChanceChart(*FindFiguresScreen(screen), history, request);
}

void ExpectShows(ChanceWindow& window, const ChanceChart& chart, const std::string& what) {
  const std::vector<ChanceRow>& rows = window.model().rows();
  ASSERT_EQ(rows.size(), chart.rows.size()) << what;
  ASSERT_FALSE(rows.empty()) << what;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ChanceRow& a = rows[i];
    const ChanceRow& b = chart.rows[i];
    EXPECT_TRUE(a.label == b.label && a.observed == b.observed && a.expected == b.expected &&
                a.low == b.low && a.high == b.high && a.pValue == b.pValue && a.pHolm == b.pHolm &&
                a.outsideBand == b.outsideBand)
        << what << ", row " << i << " (" << a.label << ")";
  }
  EXPECT_EQ(window.sentence().toStdString(), chart.sentence) << what;
  // The table shows the model's rows, all of them.
  EXPECT_EQ(window.table().model()->rowCount(), static_cast<int>(rows.size())) << what;
}

bool SameRows(const ChanceChart& a, const ChanceChart& b) {
  if (a.rows.size() != b.rows.size())
    return false;
  for (std::size_t i = 0; i < a.rows.size(); ++i) {
    if (a.rows[i].observed != b.rows[i].observed || a.rows[i].pValue != b.rows[i].pValue)
      return false;
  }
  return true;
}

TEST(ChancePlace, FollowsThePeriodTheNumberAndTheDrawWithoutAStaleRow) {
  testing::TestApp();
  Running run;
  ASSERT_FALSE(run.platform.chanceWindowShown());  // off until asked for
  ASSERT_TRUE(run.platform.PlatformCommand(commands::kWhatChanceGives));
  Settle(run.platform);
  ASSERT_TRUE(run.chance().isVisible());
  EXPECT_EQ(run.chance().model().rowCount(), 0);  // the main window has no figures
  EXPECT_FALSE(run.chance().sentence().isEmpty());

  struct Step {
    std::vector<int> commands;
    const char* screen;
    FiguresRequest request;
  };
  const DrawHistory& history = run.app.history();
  const int newest = history.drawCount() - 1;
  const std::vector<Step> steps = {
      {{commands::kFrequencyAnalyses}, "frequency-analyzer", {1, 1, {}}},
      {{commands::kDraws30}, "frequency-analyzer", {4, 1, {}}},
      {{commands::kDraws15}, "frequency-analyzer", {5, 1, {}}},
      {{commands::kPast130Draws}, "frequency-analyzer", {2, 1, {}}},
      {{commands::kExit, commands::kConjunctionAnalyses}, "conjunction-analyzer", {1, 1, {}}},
      {{commands::kNumberToTest1 + 6}, "conjunction-analyzer", {1, 7, {}}},
      {{commands::kDraws15}, "conjunction-analyzer", {5, 7, {}}},
      {{commands::kNumberToTest1 + 38}, "conjunction-analyzer", {5, 39, {}}},
      {{commands::kExit, commands::kOverdueChart}, "overdue-chart", {1, 1, {}}},
      {{commands::kExit, commands::kSkippingHabitTable}, "skipping-habit", {1, 39, {}}},
      {{commands::kNumberUp}, "skipping-habit", {1, 1, {}}},
      {{commands::kDraws30}, "skipping-habit", {4, 1, {}}},
      {{commands::kExit, commands::kFrequencyChart, commands::kOpenView},
       "frequency-chart",
       {1, 1, newest}},
      {{commands::kExitView, commands::kEightDrawsBack, commands::kOpenView},
       "frequency-chart",
       {1, 1, newest - 8}},
  };
  std::optional<ChanceChart> before;
  for (const Step& step : steps) {
    run.Do(step.commands);
    const std::string what = std::string(step.screen) + " period " +
                             std::to_string(step.request.timePeriod) + " number " +
                             std::to_string(step.request.testedNumber) + " draw " +
                             std::to_string(step.request.draw.value_or(-1));
    const ChanceChart chart = Expected(step.screen, history, step.request);
    ExpectShows(run.chance(), chart, what);
    // Each step on the same screen changes the rows, so a row left from the step before shows.
    if (before && before->screen == chart.screen) {
      EXPECT_FALSE(SameRows(*before, chart)) << what;
    }
    before = chart;
  }

  // Screens without chance figures say so in a line, with no rows; the generator says what
  // chance gives every set.
  run.Do({commands::kExitView, commands::kExit, commands::kPatterns});
  EXPECT_EQ(run.chance().model().rowCount(), 0);
  EXPECT_FALSE(run.chance().sentence().isEmpty());
  run.Do({commands::kExit, commands::kRandomGenerator});
  EXPECT_EQ(run.chance().model().rowCount(), 0);
  EXPECT_TRUE(run.chance().sentence().startsWith(
      QStringLiteral("Every set of five has the same chance, 1 in 575,757")))
      << run.chance().sentence().toStdString();
}

TEST(ChancePlace, FollowsTheHistoryWhenADrawingIsEnteredAndSaved) {
  testing::TestApp();
  Running run;
  run.platform.SetMessageHandler([](std::string_view, std::string_view) {});  // nowhere to save
  run.platform.SetChanceWindowShown(true);
  run.Do({commands::kFrequencyAnalyses, commands::kDraws15});
  const ChanceChart old = Expected("frequency-analyzer", run.app.history(), {5, 1, {}});
  ExpectShows(run.chance(), old, "before");
  const std::uint64_t revision = run.app.history().revision();
  // A new newest drawing, 1 2 3 8 9, entered and saved, and back to the same chart (a screen
  // opens at its first period), without an event processed between: the same screen and
  // selections, another history.
  run.app.Command(run.app.activeWindow(), commands::kExit);
  for (int id : {commands::kEnterNewOrChangeOldData, commands::kOneDrawAhead, commands::kOpenView})
    run.app.Command(run.app.activeWindow(), id);
  ASSERT_EQ(run.app.state().screenState, screens::kDataEntry);
  run.platform.PaintDue();
  for (auto [x, y] : {std::pair{70, 160}, {70, 199}, {70, 238}, {110, 160}, {110, 199}})
    run.app.LeftButtonDown(run.app.activeWindow(), x, y);
  run.app.Command(run.app.activeWindow(), commands::kSaveNewDataAndExit);
  ASSERT_NE(run.app.history().revision(), revision);
  for (int id : {commands::kExit, commands::kFrequencyAnalyses, commands::kDraws15})
    run.app.Command(run.app.activeWindow(), id);
  ASSERT_EQ(run.app.state().timePeriod, 5);
  Settle(run.platform);
  const ChanceChart now = Expected("frequency-analyzer", run.app.history(), {5, 1, {}});
  EXPECT_FALSE(SameRows(old, now));
  ExpectShows(run.chance(), now, "after the Save");
}

// The rows a window shows now, as copies.
std::vector<ChanceRow> Shown(ChanceWindow& window) {
  return window.model().rows();
}

bool SameRows(const std::vector<ChanceRow>& a, const std::vector<ChanceRow>& b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].label != b[i].label || a[i].observed != b[i].observed ||
        a[i].expected != b[i].expected || a[i].low != b[i].low || a[i].high != b[i].high ||
        a[i].pValue != b[i].pValue || a[i].pHolm != b[i].pHolm)
      return false;
  }
  return true;
}

// Events handled until the window's workers are done, with what the window showed after each
// turn of the event loop.
std::vector<std::vector<ChanceRow>> ShownUntilDone(Running& run) {
  std::vector<std::vector<ChanceRow>> seen;
  while (run.platform.chanceChartPending()) {
    QTest::qWait(5);
    seen.push_back(Shown(run.chance()));
  }
  Settle();
  seen.push_back(Shown(run.chance()));
  return seen;
}

TEST(ChancePlace, WhileASimulationIsWorkedOutItShowsOnlyRowsOfTheCurrentChart) {
  testing::TestApp();
  Running run;
  run.platform.SetChanceWindowShown(true);
  Settle(run.platform);
  while (run.platform.chanceWarming())
    QTest::qWait(10);
  const DrawHistory& history = run.app.history();

  // Nothing simulated is kept: the Frequency Analyzer's 30 draws show their rows at once (they
  // need no simulation) and say the rest is on its way.
  ForgetChanceSimulations();
  run.platform.HoldChanceWork(true);  // pending however fast the machine simulates
  run.app.Command(run.app.activeWindow(), commands::kFrequencyAnalyses);
  run.app.Command(run.app.activeWindow(), commands::kDraws30);
  Settle();
  ASSERT_TRUE(run.platform.chanceChartPending());
  const std::vector<ChanceRow> atOnce = Shown(run.chance());
  EXPECT_TRUE(run.chance().sentence().startsWith(QStringLiteral("Simulating")))
      << run.chance().sentence().toStdString();
  run.platform.HoldChanceWork(false);
  for (const auto& rows : ShownUntilDone(run))
    EXPECT_TRUE(SameRows(rows, atOnce));
  const ChanceChart thirty = Expected("frequency-analyzer", history, {4, 1, {}});
  EXPECT_TRUE(SameRows(atOnce, thirty.rows));
  ExpectShows(run.chance(), thirty, "30 draws, once simulated");

  // The Skipping Habit Table's figures are all simulated: no rows until they are. Left for the
  // Frequency Analyzer's 260 draws before they are: they must not show when they come.
  ForgetChanceSimulations();
  run.Do({commands::kExit});
  run.platform.HoldChanceWork(true);
  run.app.Command(run.app.activeWindow(), commands::kSkippingHabitTable);
  Settle();
  ASSERT_TRUE(run.platform.chanceChartPending());
  EXPECT_EQ(run.chance().model().rowCount(), 0);
  EXPECT_TRUE(run.chance().sentence().startsWith(QStringLiteral("Simulating")));
  run.app.Command(run.app.activeWindow(), commands::kExit);
  run.app.Command(run.app.activeWindow(), commands::kFrequencyAnalyses);
  Settle();
  const ChanceChart long260 = Expected("frequency-analyzer", history, {1, 1, {}});
  ExpectShows(run.chance(), long260, "260 draws, while the table's simulation runs");
  run.platform.HoldChanceWork(false);
  for (const auto& rows : ShownUntilDone(run))
    EXPECT_TRUE(SameRows(rows, long260.rows)) << "a late chart of another state shown";
  ExpectShows(run.chance(), long260, "260 draws, after the table's simulation");

  // Another number while the first one's simulation runs, and back: the chart of the number
  // shown, once, whichever finishes first.
  ForgetChanceSimulations();
  run.Do({commands::kExit});
  run.platform.HoldChanceWork(true);
  run.app.Command(run.app.activeWindow(), commands::kSkippingHabitTable);
  Settle();
  ASSERT_TRUE(run.platform.chanceChartPending());
  const int first = run.app.state().testedNumber;
  const int period = run.app.state().timePeriod;
  run.app.Command(run.app.activeWindow(), commands::kNumberUp);
  Settle();
  const int next = run.app.state().testedNumber;
  ASSERT_NE(next, first);
  run.platform.HoldChanceWork(false);
  const std::vector<std::vector<ChanceRow>> seen = ShownUntilDone(run);
  const ChanceChart nextChart = Expected("skipping-habit", history, {period, next, {}});
  EXPECT_FALSE(SameRows(nextChart, Expected("skipping-habit", history, {period, first, {}})));
  for (const auto& rows : seen) {
    EXPECT_TRUE(rows.empty() || SameRows(rows, nextChart.rows))
        << "the first number's rows shown for the next";
  }
  ExpectShows(run.chance(), nextChart, "the next number");
  // Back to the first number, whose simulation is the same (the window's size): at once.
  run.app.Command(run.app.activeWindow(), commands::kNumberDown);
  Settle();
  EXPECT_FALSE(run.platform.chanceChartPending());
  ExpectShows(run.chance(), Expected("skipping-habit", history, {period, first, {}}),
              "the first number again");
}

QAction* Toggle(QtPlatform& platform) {
  return platform.topLevel()->findChild<QAction*>(QStringLiteral("whatChanceGives"));
}

TEST(ChancePlace, F9AndTheContextMenuShowAndHideItAndCtrlCCopiesRowsThereAndThePictureHere) {
  testing::TestApp();
  Running run;
  run.Do({commands::kOverdueChart});
  QWidget* top = run.platform.topLevel();
  top->activateWindow();
  Settle(run.platform);
  // F9 on the screen, then in the window itself.
  QTest::keyClick(run.platform.activeClient(), Qt::Key_F9);
  Settle(run.platform);
  EXPECT_TRUE(run.chance().isVisible());
  EXPECT_TRUE(Toggle(run.platform)->isChecked());
  ExpectShows(run.chance(), Expected("overdue-chart", run.app.history(), {}), "after F9");
  // Ctrl+C on the screen is still its picture.
  QGuiApplication::clipboard()->clear();
  QTest::keyClick(run.platform.activeClient(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32) ==
              run.platform.activeImage()->convertToFormat(QImage::Format_RGB32));
  EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
  // In the window it is the selected rows; the first shown is the first of the chart.
  run.chance().activateWindow();
  run.chance().table().setFocus();
  Settle(run.platform);
  run.chance().table().selectRow(0);
  QTest::keyClick(&run.chance().table(), Qt::Key_C, Qt::ControlModifier);
  const QStringList lines =
      QGuiApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0],
            QStringLiteral("number,absent,expected,low,high,p_value,p_holm,outside_band"));
  EXPECT_TRUE(lines[1].startsWith(QString::fromStdString(run.chance().model().rows()[0].label) +
                                  QLatin1Char(',')));
  QTest::keyClick(&run.chance().table(), Qt::Key_F9);
  Settle(run.platform);
  EXPECT_FALSE(run.chance().isVisible());
  EXPECT_FALSE(Toggle(run.platform)->isChecked());

  // The context menu's entry, checkable and checked while the window is shown.
  for (bool shown : {true, false}) {
    std::unique_ptr<QMenu> menu = run.platform.ContextMenu();
    ASSERT_NE(menu, nullptr);
    QAction* entry = nullptr;
    for (QAction* action : menu->actions()) {
      if (action->objectName() == QStringLiteral("whatChanceGives"))
        entry = action;
    }
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->text(), QStringLiteral("What chance gives"));
    EXPECT_TRUE(entry->isCheckable());
    EXPECT_EQ(entry->isChecked(), !shown);
    entry->trigger();
    Settle(run.platform);
    EXPECT_EQ(run.chance().isVisible(), shown);
    EXPECT_EQ(run.platform.chanceWindowShown(), shown);
  }
  // Closed by the window manager's close button, it is hidden as by F9.
  run.platform.SetChanceWindowShown(true);
  Settle(run.platform);
  run.chance().close();
  Settle(run.platform);
  EXPECT_FALSE(run.platform.chanceWindowShown());
  EXPECT_FALSE(Toggle(run.platform)->isChecked());
}

// Every row copied from the window, less its mark, is what the companion prints for the same
// selections, given on its command line.
TEST(ChancePlace, ItsRowsCopiedAreWhatTheCompanionPrints) {
  testing::TestApp();
  struct Case {
    std::vector<int> commands;
    QStringList args;
  };
  const std::vector<Case> cases = {
      {{commands::kFrequencyAnalyses, commands::kDraws15}, {"frequency-analyzer", "--period", "5"}},
      {{commands::kFrequencyChart, commands::kEightDrawsBack, commands::kOpenView},
       {"frequency-chart", "--draw", "518"}},
      {{commands::kSkippingHabitTable, commands::kDraws65, commands::kNumberToTest1 + 11},
       {"skipping-habit", "--period", "3", "--number", "12"}},
  };
  QTemporaryDir data;  // an empty data folder: the built-in history, as the window has
  QTemporaryDir runtime;
  ASSERT_TRUE(data.isValid() && runtime.isValid());
  for (const Case& c : cases) {
    Running run;
    run.platform.SetChanceWindowShown(true);
    run.Do(c.commands);
    ChanceTable& table = run.chance().table();
    table.selectAll();
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&table, Qt::Key_C, Qt::ControlModifier);
    QStringList copied = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
    for (QString& line : copied)
      line = line.section(QLatin1Char(','), 0, -2);  // the mark off
    const testing::Finished printed = testing::RunToEnd(
        QStringLiteral(VARNEL_HISTORY_EXE),
        QStringList{QStringLiteral("--data-dir"), data.path(), QStringLiteral("figures")} + c.args +
            QStringList{QStringLiteral("--chance")},
        testing::HeadlessEnvironment(runtime.path()));
    ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();
    EXPECT_GE(copied.size(), 10);
    EXPECT_EQ(copied.join(QLatin1Char('\n')), printed.out) << c.args.join(' ').toStdString();
  }
}

TEST(ChancePlace, StandsBesideTheWindowFollowsItAndGrowsWithTheZoom) {
  testing::TestApp();
  Running run;
  run.platform.SetScreenRoom(QSize(4000, 3000));  // room for both side by side
  QWidget* top = run.platform.topLevel();
  top->move(40, 30);
  Settle(run.platform);
  const QSize alone = top->size();
  run.platform.SetChanceWindowShown(true);
  Settle(run.platform);
  ChanceWindow& chance = run.chance();
  auto rightOf = [top] {
    const QRect frame = top->frameGeometry();
    return frame.topLeft() + QPoint(frame.width(), 0);
  };
  EXPECT_EQ(chance.frameGeometry().topLeft(), rightOf());
  EXPECT_EQ(chance.height(), top->height());
  EXPECT_EQ(top->size(), alone);  // the window keeps its size
  top->move(300, 120);
  Settle(run.platform);
  EXPECT_EQ(chance.frameGeometry().topLeft(), rightOf());
  // Moved by the user, it keeps that place beside the window.
  chance.move(rightOf() + QPoint(25, 60));
  Settle(run.platform);
  top->move(100, 50);
  Settle(run.platform);
  EXPECT_EQ(chance.frameGeometry().topLeft(), rightOf() + QPoint(25, 60));
  // At 200 % its texts and size double, and it stays beside the larger window.
  const int fontAt100 = chance.table().font().pixelSize();
  const QSize sizeAt100 = chance.size();
  run.platform.SetZoom(2.0);
  Settle(run.platform);
  EXPECT_EQ(chance.table().font().pixelSize(), 2 * fontAt100);
  // Its columns as wide as their texts, which are twice as wide (the scroll bar is not).
  EXPECT_GT(chance.width(), 2 * sizeAt100.width() - 40);
  EXPECT_LE(chance.width(), 2 * sizeAt100.width());
  EXPECT_EQ(chance.height(), top->height());
  EXPECT_EQ(chance.frameGeometry().topLeft(), rightOf() + QPoint(25, 60));
  run.platform.SetZoom(1.0);
  Settle(run.platform);

  // Where the screen has no room on the right, it stands on the left (the rule in full is tested
  // by itself).
  const QPoint screen = QGuiApplication::primaryScreen()->availableGeometry().topLeft();
  const int width = chance.frameGeometry().width();
  top->move(screen + QPoint(width + 100, 50));
  Settle(run.platform);
  run.platform.SetScreenRoom(QSize(top->frameGeometry().right() + 1 - screen.x() + 300, 3000));
  top->move(screen + QPoint(width + 110, 50));
  Settle(run.platform);
  EXPECT_EQ(chance.frameGeometry().topLeft(), screen + QPoint(110, 110));
}

TEST(ChancePlace, WhetherItIsShownAndWhereItStandsAreKeptForTheNextStart) {
  testing::TestApp();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QSettings settings(dir.filePath(QStringLiteral("place.ini")), QSettings::IniFormat);
  settings.setValue(QStringLiteral("window/zoom"), 100);
  auto run = [&](const std::function<void(QtPlatform&)>& body) {
    QtPlatform platform;
    platform.SetPlaceSettings(&settings);
    platform.SetScreenRoom(QSize(4000, 3000));  // room for both side by side
    Application app(platform, DrawHistory::Supplied(), ProgramScreens());
    platform.Attach(app);
    app.Start();
    Settle(platform);
    body(platform);
    app.Command(app.mainWindow(), commands::kExitProgram);
    Settle(platform);
  };
  auto besideBy = [](QtPlatform& platform) {
    const QRect frame = platform.topLevel()->frameGeometry();
    return platform.chanceWindow()->frameGeometry().topLeft() -
           (frame.topLeft() + QPoint(frame.width(), 0));
  };
  run([&](QtPlatform& platform) {
    EXPECT_FALSE(platform.chanceWindow()->isVisible()) << "off on the first start";
    platform.PlatformCommand(commands::kWhatChanceGives);
    Settle(platform);
    QWidget* chance = platform.chanceWindow();
    chance->move(chance->frameGeometry().topLeft() + QPoint(12, 34));
    Settle(platform);
  });
  run([&](QtPlatform& platform) {
    EXPECT_TRUE(platform.chanceWindow()->isVisible());
    EXPECT_EQ(besideBy(platform), QPoint(12, 34));
    platform.PlatformCommand(commands::kWhatChanceGives);
  });
  run([&](QtPlatform& platform) { EXPECT_FALSE(platform.chanceWindow()->isVisible()); });
}

}  // namespace
}  // namespace varnel::qt
