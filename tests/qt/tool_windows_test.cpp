// The two tool windows beside the program's window in the running program, "What chance gives"
// and "My numbers" shown together: neither covers the window or the other where the screen has
// room, both follow the window and the zoom, a user's move of either is kept, and both come back
// at the next start where they were.

#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <string>

#include "app/program_screens.h"
#include "qt/chance_window.h"
#include "qt/my_numbers_window.h"
#include "qt/qt_platform.h"
#include "qt_test_app.h"
#include "shell/application.h"
#include "shell/command_ids.h"

namespace varnel::qt {
namespace {

void Settle() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
}

QRect Frame(const QWidget* window) {
  return window->frameGeometry();
}

// The program's frame and both tool windows' cover no pixel twice, and all lie on the room.
void ExpectApart(QtPlatform& platform, const QRect& room, const std::string& what) {
  const QRect main = Frame(platform.topLevel());
  const QRect chance = Frame(platform.chanceWindow());
  const QRect mine = Frame(platform.myNumbersWindow());
  EXPECT_FALSE(chance.intersects(main)) << what;
  EXPECT_FALSE(mine.intersects(main)) << what;
  EXPECT_FALSE(mine.intersects(chance)) << what;
  for (const QRect& frame : {main, chance, mine})
    EXPECT_TRUE(room.contains(frame)) << what;
}

TEST(ToolWindows, BothShownCoverNeitherTheWindowNorEachOtherAndFollowIt) {
  testing::TestApp();
  QtPlatform platform;
  Application app(platform, DrawHistory::Supplied(), ProgramScreens());
  platform.Attach(app);
  app.Start();
  platform.SetScreenRoom(QSize(1920, 1080));
  const QRect room(QGuiApplication::primaryScreen()->availableGeometry().topLeft(),
                   QSize(1920, 1080));
  QWidget* top = platform.topLevel();
  top->move(room.topLeft() + QPoint(600, 100));
  Settle();
  // F9, then Ctrl+M, on the screen.
  QTest::keyClick(platform.activeClient(), Qt::Key_F9);
  QTest::keyClick(platform.activeClient(), Qt::Key_M, Qt::ControlModifier);
  Settle();
  ASSERT_TRUE(platform.chanceWindowShown());
  ASSERT_TRUE(platform.myNumbersShown());
  QWidget* chance = platform.chanceWindow();
  QWidget* mine = platform.myNumbersWindow();
  ASSERT_TRUE(chance->isVisible() && mine->isVisible());
  // The frames as the window system gives them; the places below hold for these sizes.
  const int mainWidth = Frame(top).width();
  const int mineWidth = Frame(mine).width();
  const int width = Frame(chance).width();
  // The cases below need room for all three in a row, and the window at 720 with room on both
  // sides.
  ASSERT_LE(mainWidth + width + mineWidth, 1920);
  ASSERT_LE(mineWidth, 720);
  ASSERT_LE(720 + mainWidth + width, 1920);
  ASSERT_LE(Frame(top).height() + Frame(mine).height(), 1080 - 100);
  ASSERT_GT(mineWidth, 600);
  // The first shown right of the window; the second neither right of it (over the first) nor
  // left (600 < its width) nor right of the first (past 1920): below the window, from its left.
  EXPECT_EQ(Frame(chance).topLeft(), Frame(top).topRight() + QPoint(1, 0));
  EXPECT_EQ(Frame(mine).topLeft(), Frame(top).bottomLeft() + QPoint(0, 1));
  ExpectApart(platform, room, "shown");

  // Wherever the window goes, both stand apart from it and from each other: right of the first,
  // left of the window, the first left of the window and the second left of it.
  struct Case {
    const char* what;
    QPoint at;
    QPoint chance;  // the expected corners, from the window's frame's corner
    QPoint mine;
  };
  const Case cases[] = {
      {"at the left edge", {0, 0}, {mainWidth, 0}, {mainWidth + width, 0}},
      {"in the middle, low", {720, 560}, {mainWidth, 0}, {-mineWidth, 0}},
      {"at the right edge", {1920 - mainWidth, 0}, {-width, 0}, {-width - mineWidth, 0}},
  };
  for (const Case& c : cases) {
    top->move(room.topLeft() + c.at);
    Settle();
    EXPECT_EQ(Frame(chance).topLeft() - Frame(top).topLeft(), c.chance) << c.what;
    EXPECT_EQ(Frame(mine).topLeft() - Frame(top).topLeft(), c.mine) << c.what;
    ExpectApart(platform, room, c.what);
  }

  // At 125 % both take their new sizes at once and stand as they did beside the larger window.
  platform.SetScreenRoom(QSize(4000, 3000));
  top->move(room.topLeft());
  Settle();
  const QSize mineAt100 = mine->size();
  platform.SetZoom(1.25);
  Settle();
  EXPECT_EQ(mine->size(), mineAt100 * 1.25);
  EXPECT_EQ(chance->height(), top->height());
  EXPECT_GT(Frame(chance).width(), width);
  EXPECT_EQ(Frame(chance).topLeft() - Frame(top).topLeft(), QPoint(Frame(top).width(), 0));
  EXPECT_EQ(Frame(mine).topLeft() - Frame(top).topLeft(),
            QPoint(Frame(top).width() + Frame(chance).width(), 0));
  platform.SetZoom(1.0);
  platform.SetScreenRoom(QSize(1920, 1080));
  Settle();
  EXPECT_EQ(mine->size(), mineAt100);
  EXPECT_EQ(Frame(mine).topLeft() - Frame(top).topLeft(), QPoint(mainWidth + width, 0));

  // Moved by the user, My numbers keeps that place beside the window, and the chance window
  // stays where the rule puts it.
  mine->move(Frame(mine).topLeft() + QPoint(10, 200));
  Settle();
  const QPoint kept = Frame(mine).topLeft() - Frame(top).topLeft();
  EXPECT_EQ(kept, QPoint(mainWidth + width + 10, 200));
  top->move(room.topLeft() + QPoint(20, 40));
  Settle();
  EXPECT_EQ(Frame(mine).topLeft() - Frame(top).topLeft(), kept);
  EXPECT_EQ(Frame(chance).topLeft() - Frame(top).topLeft(), QPoint(mainWidth, 0));
  ExpectApart(platform, room, "after the user's move");
  app.Command(app.mainWindow(), commands::kExitProgram);
  Settle();
}

TEST(ToolWindows, WhereTheyDoNotFitBesideTheWindowTheyAreMadeNarrowerToFitItsFreeRoom) {
  testing::TestApp();
  QtPlatform platform;
  Application app(platform, DrawHistory::Supplied(), ProgramScreens());
  platform.Attach(app);
  app.Start();
  platform.SetScreenRoom(QSize(1920, 1080));
  const QRect room(QGuiApplication::primaryScreen()->availableGeometry().topLeft(),
                   QSize(1920, 1080));
  QWidget* top = platform.topLevel();
  platform.TogglePlayedSets();
  platform.PlatformCommand(commands::kWhatChanceGives);
  Settle();
  auto* chance = static_cast<ChanceWindow*>(platform.chanceWindow());
  auto* mine = platform.myNumbersWindow();
  ASSERT_TRUE(chance != nullptr && mine != nullptr);
  // At 150 % the window is 960 wide at 320 (as the first start centres it): 640 free on its right,
  // 320 on its left, under the least width there, 480: both on the right, one above the other,
  // each 640 wide and half the room's height at most.
  platform.SetZoom(1.5);
  top->move(room.topLeft() + QPoint(320, 0));
  Settle();
  const int free = room.right() - Frame(top).right();  // 640 less the frame's
  ASSERT_GT(free, 600);
  ASSERT_GT(chance->naturalSize().width(), free);
  ExpectApart(platform, room, "at 150 %");
  for (const QWidget* window : {static_cast<QWidget*>(mine), static_cast<QWidget*>(chance)}) {
    EXPECT_EQ(Frame(window).left(), Frame(top).right() + 1);
    EXPECT_EQ(Frame(window).width(), free);
    EXPECT_LE(Frame(window).height(), 540);
  }
  EXPECT_EQ(Frame(chance).top(), Frame(mine).bottom() + 1);  // My numbers, shown first, above

  // Back at 100 %, the window at the room's left edge: room for both at their own sizes.
  platform.SetZoom(1.0);
  top->move(room.topLeft());
  Settle();
  ExpectApart(platform, room, "at 100 %");
  EXPECT_EQ(chance->size(), chance->naturalSize());
  EXPECT_EQ(mine->size(), mine->naturalSize());
  EXPECT_EQ(Frame(mine).left(), Frame(top).right() + 1);
  EXPECT_EQ(Frame(chance).left(), Frame(mine).right() + 1);

  // Moved to the middle: My numbers (700) fits on neither side. 640 free on the left, 640 less
  // the frame's on the right: My numbers, shown first, on the wider left, 640 wide; the chance
  // window on the right at its own size.
  top->move(room.topLeft() + QPoint(640, 300));
  Settle();
  ExpectApart(platform, room, "in the middle at 100 %");
  EXPECT_EQ(Frame(mine).left(), room.left());
  EXPECT_EQ(Frame(mine).right(), Frame(top).left() - 1);
  EXPECT_EQ(Frame(chance).left(), Frame(top).right() + 1);
  EXPECT_EQ(chance->size(), chance->naturalSize());
  app.Command(app.mainWindow(), commands::kExitProgram);
  Settle();
}

TEST(ToolWindows, BothComeBackAtTheNextStartWhereTheyWereInTheOrderShown) {
  testing::TestApp();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QSettings settings(dir.filePath(QStringLiteral("place.ini")), QSettings::IniFormat);
  settings.setValue(QStringLiteral("window/zoom"), 100);
  auto run = [&](const std::function<void(QtPlatform&)>& body) {
    QtPlatform platform;
    platform.SetPlaceSettings(&settings);
    platform.SetScreenRoom(QSize(4000, 3000));  // room for all three side by side
    Application app(platform, DrawHistory::Supplied(), ProgramScreens());
    platform.Attach(app);
    app.Start();
    Settle();
    body(platform);
    app.Command(app.mainWindow(), commands::kExitProgram);
    Settle();
  };
  auto besideBy = [](QtPlatform& platform, const QWidget* window) {
    return Frame(window).topLeft() - Frame(platform.topLevel()).topRight() - QPoint(1, 0);
  };
  QPoint chanceAt;
  run([&](QtPlatform& platform) {
    EXPECT_EQ(platform.myNumbersWindow(), nullptr) << "not made on the first start";
    // My numbers first: it takes the place right of the window, the chance window right of it.
    platform.TogglePlayedSets();
    platform.PlatformCommand(commands::kWhatChanceGives);
    Settle();
    ASSERT_NE(platform.myNumbersWindow(), nullptr);
    EXPECT_EQ(besideBy(platform, platform.myNumbersWindow()), QPoint(0, 0));
    EXPECT_EQ(besideBy(platform, platform.chanceWindow()),
              QPoint(Frame(platform.myNumbersWindow()).width(), 0));
    QWidget* mine = platform.myNumbersWindow();
    mine->move(Frame(mine).topLeft() + QPoint(0, 300));
    Settle();
    chanceAt = besideBy(platform, platform.chanceWindow());
  });
  EXPECT_EQ(settings.value(QStringLiteral("myNumbersWindow/shown")).toBool(), true);
  EXPECT_EQ(settings.value(QStringLiteral("myNumbersWindow/offset")).toPoint(), QPoint(0, 300));
  run([&](QtPlatform& platform) {
    ASSERT_NE(platform.myNumbersWindow(), nullptr);
    EXPECT_TRUE(platform.myNumbersWindow()->isVisible());
    EXPECT_TRUE(platform.chanceWindow()->isVisible());
    EXPECT_EQ(besideBy(platform, platform.myNumbersWindow()), QPoint(0, 300));
    EXPECT_EQ(besideBy(platform, platform.chanceWindow()), chanceAt);
    // Hidden from the context menu this time.
    std::unique_ptr<QMenu> menu = platform.ContextMenu();
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions()) {
      if (action->objectName() == QStringLiteral("myNumbers")) {
        EXPECT_TRUE(action->isChecked());
        action->trigger();
      }
    }
    Settle();
    EXPECT_FALSE(platform.myNumbersShown());
  });
  run([&](QtPlatform& platform) {
    EXPECT_EQ(platform.myNumbersWindow(), nullptr) << "hidden at the end, not made";
    EXPECT_TRUE(platform.chanceWindow()->isVisible());
  });
}

}  // namespace
}  // namespace varnel::qt
