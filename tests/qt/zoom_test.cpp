// The windows at other zooms: laid out larger, drawn at the resolution they are shown at, and
// receiving the same clicks in client coordinates.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTransform>
#include <QWindow>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/program_screens.h"
#include "button_edges.h"
#include "qt/pixel_scale.h"
#include "qt/qt_dialog.h"
#include "qt/qt_platform.h"
#include "qt/qt_setup.h"
#include "qt/qt_surface.h"
#include "qt_test_app.h"
#include "shell/application.h"
#include "shell/command_ids.h"
#include "shell/recording_surface.h"
#include "shell/resources/dialogs.h"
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

// The program on the Qt platform, at a zoom.
struct Program {
  explicit Program(double zoom = 1.0) {
    testing::TestApp();
    platform = std::make_unique<QtPlatform>();
    platform->SetZoom(zoom);
    app = std::make_unique<Application>(*platform, DrawHistory::Supplied(), ProgramScreens());
    platform->Attach(*app);
    platform->SetClock(ClockReading{12, 34, 56, 78});
    platform->SetDialogHandler([](std::string_view, QDialog&) {});
    app->Start();
    Settle();
  }
  ~Program() {
    app.reset();
    Settle();
    platform.reset();
  }
  void Do(int command) {
    app->Command(app->activeWindow(), command);
    Settle();
  }
  // A left click at a point of the client widget, in its own (zoomed) coordinates.
  void ClickWidgetAt(QPointF at) {
    QWidget* client = platform->activeClient();
    QMouseEvent press(QEvent::MouseButtonPress, at, client->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(client, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, client->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(client, &release);
    Settle();
  }
  // The drawing operations of a fresh paint of the active window.
  std::vector<std::string> FreshOps() {
    RecordingSurface record;
    app->Paint(app->activeWindow(), record);
    return record.ops();
  }

  std::unique_ptr<QtPlatform> platform;
  std::unique_ptr<Application> app;
};

// A screen larger than the window at 300 %, for the tests of stepping through every zoom.
const QSize kRoomForEveryStep(4000, 3000);

QImage FreshPicture(Application& app, double k) {
  const PixelScale scale(k);
  QImage image(scale.Size(QSize(kClientWidth, kClientHeight)), QImage::Format_RGB32);
  image.fill(QColor(0xC0, 0xC0, 0xC0));
  QtSurface surface(image, scale);
  app.Paint(app.activeWindow(), surface);
  return image;
}

TEST(Zoom, EveryWindowIsLaidOutAndDrawnAtTheZoom) {
  Program unit;
  const QSize unitTop = unit.platform->topLevel()->size();
  for (const double zoom : kZoomSteps) {
    SCOPED_TRACE(zoom);
    Program program(zoom);
    const PixelScale scale(zoom);
    for (const std::vector<int>& steps : {std::vector<int>{},
                                          {commands::kFrequencyAnalyses},
                                          {commands::kEnterNewOrChangeOldData, commands::kOpenView},
                                          {commands::kSkippingHabitTable}}) {
      for (int id : steps)
        program.Do(id);
      QWidget* client = program.platform->activeClient();
      EXPECT_EQ(client->size(), scale.Size(QSize(640, 440)));
      // Offscreen, one device pixel to a widget pixel: the picture has the client's size.
      ASSERT_EQ(program.platform->activeScale(), zoom);
      program.platform->PaintDue();
      EXPECT_EQ(*program.platform->activeImage(), FreshPicture(*program.app, zoom));
      for (QPushButton* button : program.platform->activePage()->findChildren<QPushButton*>()) {
        const QRect documented = button->property("varnelGeometry").toRect();
        EXPECT_EQ(button->geometry(), scale.Rect(documented)) << button->text().toStdString();
        EXPECT_EQ(QFontInfo(button->font()).pixelSize(), scale.Width(13));
      }
    }
    // The window holds the client area and the menu bar, in the larger font.
    const QSize top = program.platform->topLevel()->size();
    EXPECT_EQ(top.width(), scale.Edge(unitTop.width()));
    EXPECT_GT(top.height(), scale.Edge(440) + scale.Width(13));
    // The menus keep their items, in the larger font.
    QWidget* page = program.platform->activePage();
    const QList<QMenu*> menus = page->findChildren<QMenu*>();
    ASSERT_FALSE(menus.isEmpty());
    for (QMenu* menu : menus)
      EXPECT_EQ(QFontInfo(menu->font()).pixelSize(), scale.Width(13))
          << menu->title().toStdString();
  }
}

TEST(Zoom, ZoomingBackToOneGivesTheDocumentedWindowAgain) {
  Program program;
  program.Do(commands::kConjunctionAnalyses);
  QWidget* page = program.platform->activePage();
  const QImage before = page->grab().toImage();
  program.platform->SetZoom(2.0);
  Settle();
  EXPECT_EQ(program.platform->activeClient()->size(), QSize(1280, 880));
  program.platform->SetZoom(1.0);
  Settle();
  EXPECT_EQ(program.platform->activeClient()->size(), QSize(640, 440));
  EXPECT_EQ(page->grab().toImage(), before);
}

// Records the areas a widget is asked to paint.
class PaintWatch : public QObject {
 public:
  explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
  QRegion painted;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      painted += static_cast<QPaintEvent*>(event)->region();
    return false;
  }
};

// What a screen marks for repaint in client coordinates reaches the screen at its zoomed place.
TEST(Zoom, AnAreaDueForRepaintIsShownWhereTheZoomPutsIt) {
  for (const double zoom : {1.0, 1.5, 2.0}) {
    SCOPED_TRACE(zoom);
    Program program(zoom);
    program.Do(commands::kFrequencyAnalyses);
    program.platform->activeClient()->repaint();  // the first paint is over
    PaintWatch watch(program.platform->activeClient());
    program.Do(commands::kDraws15);  // "15 Draws": the chart area (3,3)-(637,394) is due
    const QRect chart = PixelScale(zoom).Rect(QRect(QPoint(3, 3), QPoint(636, 393)));
    const QRect shown = watch.painted.boundingRect();
    EXPECT_TRUE((QRegion(chart) - watch.painted).isEmpty())
        << "painted " << shown.x() << "," << shown.y() << " " << shown.width() << "x"
        << shown.height();
    EXPECT_EQ(*program.platform->activeImage(), FreshPicture(*program.app, zoom));
  }
}

// A click anywhere on the device pixels of a client pixel is a click on that pixel, at every
// zoom: every click rule of the screens has the same effects.
TEST(Zoom, ClicksAreMappedBackToClientCoordinates) {
  struct Sweep {
    const char* name;
    std::vector<int> open;
    std::vector<QPoint> clicks;
  };
  std::vector<QPoint> columns;  // across the Conjunction Analyzer's columns and their edges
  for (int x = 30; x <= 639; x += 7)
    columns.emplace_back(x, 200 + x % 150);
  std::vector<QPoint> rows;  // Patterns: every row and the rows between
  for (int y = 20; y <= 370; y += 3)
    rows.emplace_back(37 + y, y);
  std::vector<QPoint> grid;  // the data-entry grid, its edges and beside it
  for (int y = 139; y <= 413; y += 11) {
    for (int x = 50; x <= 305; x += 17)
      grid.emplace_back(x, y);
  }
  const Sweep sweeps[] = {
      {"Conjunction Analyzer", {commands::kConjunctionAnalyses}, columns},
      {"Patterns", {commands::kPatterns}, rows},
      {"data entry", {commands::kEnterNewOrChangeOldData, commands::kOpenView}, grid}};
  using Effect = std::tuple<int, int, int>;  // testedNumber, clickX, clickY
  for (const Sweep& sweep : sweeps) {
    SCOPED_TRACE(sweep.name);
    Program unit;
    for (int id : sweep.open)
      unit.Do(id);
    std::vector<Effect> expected;
    for (const QPoint& at : sweep.clicks) {
      unit.ClickWidgetAt(QPointF(at) + QPointF(0.5, 0.5));
      const SharedState& s = unit.app->state();
      expected.emplace_back(s.testedNumber, s.clickX, s.clickY);
    }
    const std::vector<std::string> ops = unit.FreshOps();

    for (const double zoom : {1.25, 1.5, 2.0, 3.0}) {
      SCOPED_TRACE(zoom);
      const PixelScale scale(zoom);
      // The first and the last device pixel of each client pixel, in turn.
      for (const bool last : {false, true}) {
        Program program(zoom);
        for (int id : sweep.open)
          program.Do(id);
        for (size_t i = 0; i < sweep.clicks.size(); ++i) {
          const QPoint at = sweep.clicks[i];
          const QPointF device =
              last ? QPointF(scale.Edge(at.x() + 1) - 0.01, scale.Edge(at.y() + 1) - 0.01)
                   : QPointF(scale.Edge(at.x()), scale.Edge(at.y()));
          program.ClickWidgetAt(device);
          const SharedState& s = program.app->state();
          ASSERT_EQ(Effect(s.testedNumber, s.clickX, s.clickY), expected[i])
              << "click " << at.x() << "," << at.y() << (last ? " (last pixel)" : "");
        }
        EXPECT_EQ(program.FreshOps(), ops);
      }
    }
  }
}

// Left clicks as the window system delivers them, at a point of the top-level window. The point
// may lie between whole pixels: a pointer finer than the screen's pixels reports such points, and
// so does every pointer on a screen whose pixel ratio is not whole. Each call's clicks come long
// after the last call's, and follow each other at once: two make a double click.
void WindowSystemClicks(QWindow* window, QPointF at, int count = 1) {
  static int timestamp = 0;
  timestamp += 10000;
  const QPointF global = window->mapToGlobal(at);
  for (int i = 0; i < count; ++i) {
    qt_handleMouseEvent(window, at, global, Qt::LeftButton, Qt::LeftButton,
                        QEvent::MouseButtonPress, Qt::NoModifier, ++timestamp);
    qt_handleMouseEvent(window, at, global, Qt::NoButton, Qt::LeftButton,
                        QEvent::MouseButtonRelease, Qt::NoModifier, ++timestamp);
  }
}

// The buttons of the active page that a click at a point of the top-level window presses.
std::vector<int> PressedBy(Program& program, QPointF at) {
  std::vector<int> pressed;
  {
    QObject listening;
    for (QPushButton* button : program.platform->activePage()->findChildren<QPushButton*>()) {
      QObject::connect(button, &QPushButton::clicked, &listening, [&pressed, button] {
        pressed.push_back(button->property("varnelId").toInt());
      });
    }
    WindowSystemClicks(program.platform->topLevel()->windowHandle(), at);
  }
  Settle();
  return pressed;
}

// A click anywhere on a button's pixels presses it, and a click one pixel beside it does not: on
// the corners of every button of the main window and of a date selector, whose buttons touch, at
// 100 %, 150 % and 200 %, and on screens of pixel ratio 1.5 and 2 as well (the same test, run
// again by the build). A button's pixels are the device pixels it is shown on: its client pixels
// at the zoom, laid where the client area stands in the window, at the screen's ratio. Each
// device pixel is clicked at its corner (where the window system puts a mouse on it), at its
// middle, and just short of its far corner.
TEST(Zoom, AButtonTakesAClickAnywhereOnItsPixelsAndNoneBesideThem) {
  struct Window {
    const char* name;
    std::vector<int> open;
    const std::vector<testing::ButtonPlace>& buttons;
  };
  const Window windows[] = {
      {"main window", {}, testing::MainWindowButtons()},
      {"chart date selector", {commands::kFrequencyChart}, testing::ChartSelectorButtons()},
  };
  for (const double zoom : {1.0, 1.5, 2.0}) {
    for (const Window& window : windows) {
      SCOPED_TRACE(::testing::Message() << window.name << " at " << zoom);
      auto program = std::make_unique<Program>(zoom);
      auto open = [&] {
        for (int id : window.open)
          program->Do(id);
      };
      open();
      std::vector<std::pair<int, QRect>> described;
      for (const ButtonSpec& b : program->app->activeWindow().buttons())
        described.emplace_back(b.id, QRect(b.x, b.y, b.width, b.height));
      std::vector<std::pair<int, QRect>> table;
      for (const testing::ButtonPlace& b : window.buttons)
        table.emplace_back(b.id, b.rect);
      ASSERT_EQ(described, table) << "the window's buttons stand elsewhere";
      const int depth = program->app->windowCount();

      // Where the buttons are shown now (the menu bar above the client area can change its
      // height when a page comes back).
      auto shown = [&] {
        QWidget* top = program->platform->topLevel();
        const QPoint client = program->platform->activeClient()->mapTo(top, QPoint(0, 0));
        const PixelScale zoomed(zoom);
        const PixelScale device(top->windowHandle()->devicePixelRatio());
        std::vector<testing::ButtonPlace> places;
        for (const testing::ButtonPlace& b : window.buttons)
          places.push_back({b.id, device.Rect(zoomed.Rect(b.rect).translated(client))});
        return places;
      };
      const size_t cases = testing::EdgeClicks(window.buttons).size();
      for (size_t i = 0; i < cases; ++i) {
        for (const QPointF within : {QPointF(0, 0), QPointF(0.5, 0.5), QPointF(63, 63) / 64}) {
          const testing::EdgeClick click = testing::EdgeClicks(shown())[i];
          const double ratio = program->platform->topLevel()->windowHandle()->devicePixelRatio();
          const QPointF at = (QPointF(click.pixel) + within) / ratio;
          const std::vector<int> expected =
              click.pressed != 0 ? std::vector<int>{click.pressed} : std::vector<int>{};
          EXPECT_EQ(PressedBy(*program, at), expected)
              << click.what << ": device pixel " << click.pixel.x() << "," << click.pixel.y()
              << " clicked at " << at.x() << "," << at.y();
          // Back to the window under test.
          if (!program->app->running()) {
            program.reset();
            program = std::make_unique<Program>(zoom);
            open();
          }
          while (program->app->windowCount() > depth) {
            program->Do(program->app->state().screenState >= screens::kFrequencyChart
                            ? commands::kExitView
                            : commands::kExit);
          }
          if (program->app->windowCount() < depth)
            open();
        }
      }
    }
  }
}

// A double click is two clicks for a screen, between whole pixels as on them: on the data-entry
// grid it chooses the number and drops it again, as two clicks apart do, where one click leaves
// it chosen.
TEST(Zoom, ADoubleClickBetweenWholePixelsIsTwoClicks) {
  const std::vector<int> open = {commands::kEnterNewOrChangeOldData, commands::kOneDrawAhead,
                                 commands::kOpenView};
  for (const double zoom : {1.0, 1.5}) {
    // The client pixel of a number on the grid, its first device pixel in the window's
    // coordinates, and one between whole pixels.
    const PixelScale zoomed(zoom);
    const QPoint number(70, 160);
    for (const QPointF within : {QPointF(0, 0), QPointF(0.5, 0.5)}) {
      SCOPED_TRACE(::testing::Message() << zoom << " +" << within.x());
      auto picture = [&](std::vector<int> clicks) {
        Program program(zoom);
        for (int id : open)
          program.Do(id);
        QWidget* top = program.platform->topLevel();
        const QPointF at = QPointF(program.platform->activeClient()->mapTo(
                               top, QPoint(zoomed.Edge(number.x()), zoomed.Edge(number.y())))) +
                           within;
        for (int count : clicks)
          WindowSystemClicks(top->windowHandle(), at, count);
        Settle();
        return *program.platform->activeImage();
      };
      const QImage twice = picture({1, 1});
      EXPECT_NE(twice, picture({1}));
      EXPECT_EQ(picture({2}), twice);
    }
  }
}

TEST(Zoom, TheKeysStepThroughTheZoomsAndTheSettingsKeepTheChoice) {
  testing::TestApp();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QSettings settings(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
  auto program = std::make_unique<Program>();
  QtPlatform& platform = *program->platform;
  platform.SetPlaceSettings(&settings);
  platform.SetScreenRoom(kRoomForEveryStep);
  QWidget* top = platform.topLevel();
  auto* in = top->findChild<QAction*>(QStringLiteral("zoomIn"));
  auto* out = top->findChild<QAction*>(QStringLiteral("zoomOut"));
  auto* reset = top->findChild<QAction*>(QStringLiteral("zoomReset"));
  ASSERT_TRUE(in && out && reset);
  EXPECT_TRUE(in->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl++"))));
  EXPECT_EQ(out->shortcut(), QKeySequence(QStringLiteral("Ctrl+-")));
  EXPECT_EQ(reset->shortcut(), QKeySequence(QStringLiteral("Ctrl+0")));

  std::vector<double> seen;
  for (int i = 0; i < 6; ++i) {
    in->trigger();
    seen.push_back(platform.zoom());
  }
  EXPECT_EQ(seen, (std::vector<double>{1.25, 1.5, 2.0, 2.5, 3.0, 3.0}));
  seen.clear();
  for (int i = 0; i < 6; ++i) {
    out->trigger();
    seen.push_back(platform.zoom());
  }
  EXPECT_EQ(seen, (std::vector<double>{2.5, 2.0, 1.5, 1.25, 1.0, 1.0}));
  in->trigger();
  in->trigger();
  in->trigger();
  EXPECT_EQ(platform.zoom(), 2.0);
  EXPECT_EQ(settings.value(QStringLiteral("window/zoom")).toInt(), 200);
  reset->trigger();
  EXPECT_EQ(platform.zoom(), 1.0);
  in->trigger();
  EXPECT_EQ(settings.value(QStringLiteral("window/zoom")).toInt(), 125);
  program.reset();

  // The next start opens at the zoom chosen last.
  {
    testing::TestApp();
    QtPlatform next;
    next.SetPlaceSettings(&settings);
    next.SetScreenRoom(kRoomForEveryStep);
    Application app(next, DrawHistory::Supplied(), ProgramScreens());
    next.Attach(app);
    app.Start();
    EXPECT_EQ(next.zoom(), 1.25);
    EXPECT_EQ(next.activeClient()->size(), QSize(800, 550));
  }
}

TEST(Zoom, TheFirstStartOpensAtTheLargestStepThatFitsTheScreen) {
  testing::TestApp();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QSettings settings(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
  QtPlatform platform;
  platform.SetPlaceSettings(&settings);
  Application app(platform, DrawHistory::Supplied(), ProgramScreens());
  platform.Attach(app);
  app.Start();
  const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size();
  const QSize window = platform.topLevel()->size();
  EXPECT_LE(window.width(), room.width());
  EXPECT_LE(window.height(), room.height());
  const double chosen = platform.zoom();
  ASSERT_NE(std::find(kZoomSteps.begin(), kZoomSteps.end(), chosen), kZoomSteps.end());
  if (chosen != kZoomSteps.back()) {
    // The next step would not fit.
    platform.SetZoom(*std::next(std::find(kZoomSteps.begin(), kZoomSteps.end(), chosen)));
    const QSize larger = platform.topLevel()->sizeHint();
    EXPECT_TRUE(larger.width() > room.width() - 16 || larger.height() > room.height() - 48);
  }
}

TEST(Zoom, DialogsGrowWithTheZoom) {
  testing::TestApp();
  for (const char* name : {"ABOUT", "DIALOG_1", "DIALOG_5A"}) {
    const DialogResource* resource = FindDialog(name);
    ASSERT_NE(resource, nullptr) << name;
    const std::unique_ptr<QDialog> unit = BuildDialog(*resource, nullptr, QPoint(0, 0));
    const std::unique_ptr<QDialog> twice = BuildDialog(*resource, nullptr, QPoint(0, 0), 2.0);
    // Dialog units are whole pixels of the font's size, so not quite twice as large.
    EXPECT_NEAR(twice->width(), 2 * unit->width(), unit->width() / 6) << name;
    EXPECT_NEAR(twice->height(), 2 * unit->height(), unit->height() / 6) << name;
    EXPECT_NEAR(QFontInfo(twice->font()).pixelSize(), 2 * QFontInfo(unit->font()).pixelSize(), 1)
        << name;
  }
}

// Which zoom a window takes on a screen, worked out by hand: the window at the zoom `now` times
// step/now, plus its frame, must be within the room on both sides.
TEST(Zoom, TheZoomTakenIsTheLargestStepUpToTheWantedOneThatFitsTheScreen) {
  struct Case {
    double wanted, now;
    QSize window, frame, room;
    double expected;
  };
  const QSize window(640, 480);
  const QSize frame(16, 48);
  const Case cases[] = {
      // 1.5: 976 × 768 fits 1600 × 1000; 2.0: 1296 × 1008 is 8 too high.
      {3.0, 1.0, window, frame, QSize(1600, 1000), 1.5},
      {1.25, 1.0, window, frame, QSize(1600, 1000), 1.25},  // less than fits: as wanted
      {3.0, 1.0, window, frame, QSize(1296, 1008), 2.0},    // exactly the room
      {3.0, 1.0, window, frame, QSize(1295, 1008), 1.5},    // a pixel too narrow
      {3.0, 1.0, window, frame, QSize(1296, 1007), 1.5},    // a pixel too low
      {1.75, 1.0, window, frame, QSize(4000, 3000), 1.5},   // not a step: the step below
      {3.0, 1.0, window, frame, QSize(500, 400), 1.0},      // nothing fits: the smallest
      {3.0, 1.0, window, frame, QSize(), 1.0},
      // Told from 300 %, as the window of 1920 × 1371 on a 1600 × 1000 screen: at 2.0 it is
      // 1280 × 914, 1296 × 962 framed; at 2.5, 1600 × 1143.
      {3.0, 3.0, QSize(1920, 1371), frame, QSize(1600, 1000), 2.0},
      {3.0, 3.0, QSize(1920, 1371), QSize(), QSize(1600, 1143), 2.5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FittingZoom(c.wanted, c.now, c.window, c.frame, c.room), c.expected)
        << "wanted " << c.wanted << " from " << c.now << " on " << c.room.width() << " × "
        << c.room.height();
  }
}

// Through the keys, the start and a change of screen, on a screen with room for 150 % only: the
// room is the window's own size at 150 % (laid out, not estimated) and its frame.
TEST(Zoom, AStepPastTheScreenIsNotTakenAndAKeptZoomIsClampedToWhatFits) {
  testing::TestApp();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QSettings settings(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
  auto program = std::make_unique<Program>();
  QtPlatform& platform = *program->platform;
  QWidget* top = platform.topLevel();
  platform.SetZoom(1.5);
  const QSize atOneAndAHalf = top->size();
  platform.SetZoom(2.0);
  const QSize atTwo = top->size();
  platform.SetZoom(1.0);
  const QSize frame = top->frameGeometry().size() - top->size();  // the window manager's part
  const QSize room = atOneAndAHalf + frame + QSize(2, 2);
  ASSERT_GT(atTwo.height() + frame.height(), room.height());
  platform.SetPlaceSettings(&settings);
  platform.SetScreenRoom(room);
  EXPECT_EQ(platform.zoom(), 1.0);

  auto* in = top->findChild<QAction*>(QStringLiteral("zoomIn"));
  auto* out = top->findChild<QAction*>(QStringLiteral("zoomOut"));
  ASSERT_TRUE(in && out);
  std::vector<double> seen;
  for (int i = 0; i < 4; ++i) {
    in->trigger();
    seen.push_back(platform.zoom());
  }
  EXPECT_EQ(seen, (std::vector<double>{1.25, 1.5, 1.5, 1.5}));
  EXPECT_EQ(settings.value(QStringLiteral("window/zoom")).toInt(), 150);
  EXPECT_EQ(top->size(), atOneAndAHalf);

  // Another screen, smaller: down to what fits there; back on the larger one, the zoom chosen.
  platform.SetScreenRoom(QSize(room.width(), atOneAndAHalf.height() - 1));
  EXPECT_EQ(platform.zoom(), 1.25);
  platform.SetScreenRoom(room);
  EXPECT_EQ(platform.zoom(), 1.5);
  out->trigger();
  EXPECT_EQ(platform.zoom(), 1.25);
  program.reset();

  // A start with 300 % kept opens at what fits, and keeps the choice for a larger screen. The
  // window is not framed yet when its zoom is chosen: a frame of 16 × 48 is allowed for, and its
  // size told from its size at 100 % (the menu bar does not grow quite as the zoom: 3 pixels).
  settings.setValue(QStringLiteral("window/zoom"), 300);
  {
    testing::TestApp();
    QtPlatform next;
    next.SetPlaceSettings(&settings);
    next.SetScreenRoom(atOneAndAHalf + QSize(16, 48) + QSize(8, 8));
    Application app(next, DrawHistory::Supplied(), ProgramScreens());
    next.Attach(app);
    app.Start();
    EXPECT_EQ(next.zoom(), 1.5);
    EXPECT_EQ(next.topLevel()->size(), atOneAndAHalf);
    EXPECT_EQ(settings.value(QStringLiteral("window/zoom")).toInt(), 300);
    next.SetScreenRoom(kRoomForEveryStep);
    EXPECT_EQ(next.zoom(), 3.0);
  }
}

// The window has no maximize box: it is of fixed size (its minimum and maximum are its size, which
// a window manager takes as "not resizable"), and it keeps its title, minimize and close boxes. At
// every zoom the keys step to, the fixed size is the zoomed window's, on the widget and on the
// window handed to the window system.
TEST(Zoom, TheWindowAsksForNoMaximizeButtonAtEveryZoom) {
  Program program;
  QtPlatform& platform = *program.platform;
  platform.SetScreenRoom(kRoomForEveryStep);
  QWidget* top = platform.topLevel();
  const QSize unitTop = top->size();
  auto* in = top->findChild<QAction*>(QStringLiteral("zoomIn"));
  auto* out = top->findChild<QAction*>(QStringLiteral("zoomOut"));
  auto* reset = top->findChild<QAction*>(QStringLiteral("zoomReset"));
  ASSERT_TRUE(in && out && reset);
  std::vector<double> seen;
  const auto check = [&] {
    const double zoom = platform.zoom();
    SCOPED_TRACE(zoom);
    seen.push_back(zoom);
    Settle();
    const QSize size = top->size();
    EXPECT_EQ(size.width(), PixelScale(zoom).Edge(unitTop.width()));
    EXPECT_EQ(top->minimumSize(), size);
    EXPECT_EQ(top->maximumSize(), size);
    QWindow* window = top->windowHandle();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->minimumSize(), size);
    EXPECT_EQ(window->maximumSize(), size);
    for (const Qt::WindowFlags flags : {top->windowFlags(), window->flags()}) {
      EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
      EXPECT_FALSE(flags.testFlag(Qt::WindowFullscreenButtonHint));
      EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
      EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
      EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    }
  };
  check();
  for (int i = 0; i < 5; ++i) {
    in->trigger();
    check();
  }
  out->trigger();
  check();
  reset->trigger();
  check();
  EXPECT_EQ(seen, (std::vector<double>{1.0, 1.25, 1.5, 2.0, 2.5, 3.0, 2.5, 1.0}));
  EXPECT_EQ(top->size(), unitTop);
}

// The band of the focus mark that a row of pixels crosses from its left or its right end: where
// it starts, and how many pixels of the mark's colour follow (0 when the row has none).
std::pair<int, int> MarkBand(const QImage& image, int y, bool fromRight) {
  const int w = image.width();
  int at = 0;
  while (at < w && image.pixel(fromRight ? w - 1 - at : at, y) != kFocusMarkColor)
    ++at;
  int run = 0;
  while (at + run < w &&
         image.pixel(fromRight ? w - 1 - (at + run) : at + run, y) == kFocusMarkColor) {
    ++run;
  }
  return {at, run};
}

// A focused button shows a solid outline of the mark's colour, 2 pixels at 100 % and round(2·z)
// at zoom z, on each side; every pixel that the focus changes is the mark's, and without the
// focus the button is drawn as before.
TEST(Zoom, TheFocusedButtonHasAClearOutlineAtEveryZoom) {
  for (const auto& [zoom, width] : {std::pair{1.0, 2}, std::pair{1.5, 3}, std::pair{2.0, 4}}) {
    SCOPED_TRACE(zoom);
    Program program(zoom);
    QWidget* top = program.platform->topLevel();
    top->activateWindow();
    QApplication::setActiveWindow(top);
    Settle();
    auto* button = program.platform->activeClient()->findChild<QPushButton*>();
    ASSERT_NE(button, nullptr);
    const QImage plain = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    button->setFocus(Qt::TabFocusReason);
    Settle();
    ASSERT_TRUE(button->hasFocus());
    const QImage focused = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(focused.size(), plain.size());
    int marked = 0;
    for (int y = 0; y < plain.height(); ++y) {
      for (int x = 0; x < plain.width(); ++x) {
        EXPECT_NE(plain.pixel(x, y), kFocusMarkColor);
        if (focused.pixel(x, y) != plain.pixel(x, y)) {
          ASSERT_EQ(focused.pixel(x, y), kFocusMarkColor) << x << ", " << y;
          ++marked;
        }
      }
    }
    EXPECT_GT(marked, 0);
    // Through the middle of the button, across each of its sides: one band of the width, inside
    // the bevel and clear of the text.
    const int midY = focused.height() / 2;
    const auto [left, leftRun] = MarkBand(focused, midY, false);
    const auto [right, rightRun] = MarkBand(focused, midY, true);
    EXPECT_EQ(leftRun, width);
    EXPECT_EQ(rightRun, width);
    EXPECT_GE(left, 2);
    EXPECT_GE(right, 2);
    const QImage turned = focused.transformed(QTransform().rotate(90));
    const auto [top_, topRun] = MarkBand(turned, turned.height() / 2, true);
    const auto [bottom, bottomRun] = MarkBand(turned, turned.height() / 2, false);
    EXPECT_EQ(topRun, width);
    EXPECT_EQ(bottomRun, width);
    EXPECT_GE(top_, 2);
    EXPECT_GE(bottom, 2);

    // The focus back on the client area: the button as it was.
    program.platform->activeClient()->setFocus(Qt::TabFocusReason);
    Settle();
    EXPECT_EQ(button->grab().toImage().convertToFormat(QImage::Format_RGB32), plain);
  }
}

}  // namespace
}  // namespace varnel::qt
