// The program on its real platform layer, headless (offscreen).

#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/program_screens.h"
#include "qt/pixel_scale.h"
#include "qt/qt_dialog.h"
#include "qt/qt_platform.h"
#include "qt/qt_resources.h"
#include "qt/qt_surface.h"
#include "qt_test_app.h"
#include "shell/application.h"
#include "shell/resources/dialogs.h"
#include "support/probe_screens.h"

namespace varnel::qt {
namespace {

using namespace commands;

const std::vector<int> kMainMenuItems = {kAboutVarnel,
                                         kFrequencyAnalyzerHelp,
                                         kRegressionAnalyzerHelp,
                                         kConjunctionAnalyzerHelp,
                                         kOverdueChartHelp,
                                         kFrequencyChartHelp,
                                         kPatternsHelp,
                                         kEnterNewOrChangeOldDataHelp,
                                         kArchivesAndTrendGraphHelp,
                                         kSkippingHabitTableHelp,
                                         kRandomGeneratorHelp};

void Settle() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
}

QAction* FindAction(QWidget* page, int command) {
  for (QAction* action : page->findChildren<QAction*>()) {
    if (action->property("varnelCommand").toInt() == command)
      return action;
  }
  return nullptr;
}

QPushButton* FindButton(QWidget* page, int id) {
  return page->findChild<QPushButton*>(QStringLiteral("button%1").arg(id));
}

// The command of the menu item that opens `dialog`.
int CommandOf(const std::string& dialog) {
  for (int command :
       {kAboutVarnel, kFrequencyAnalyzerHelp, kRegressionAnalyzerHelp, kConjunctionAnalyzerHelp,
        kOverdueChartHelp, kFrequencyChartHelp, kPatternsHelp, kEnterNewOrChangeOldDataHelp,
        kArchivesAndTrendGraphHelp, kSkippingHabitTableHelp, kRandomGeneratorHelp,
        kChartSelectDateHelp, kChartViewHelp, kEntrySelectDateHelp, kEntryViewHelp,
        kGraphSelectDateHelp, kGraphViewHelp}) {
    if (DialogForCommand(command) == dialog)
      return command;
  }
  return 0;
}

class QtApplicationTest : public ::testing::Test {
 protected:
  explicit QtApplicationTest(const ScreenRegistry& screens = ProgramScreens()) {
    testing::TestApp();
    platform = std::make_unique<QtPlatform>();
    app = std::make_unique<Application>(*platform, DrawHistory::Supplied(), screens);
    platform->Attach(*app);
    platform->SetClock(ClockReading{12, 34, 56, 78});
    app->Start();
    Settle();
  }
  ~QtApplicationTest() override {
    app.reset();
    Settle();
    platform.reset();
  }

  QWidget* MainPage() { return mainPage; }
  QImage ActiveImage() {
    platform->PaintDue();
    return *platform->activeImage();
  }

  std::unique_ptr<QtPlatform> platform;
  std::unique_ptr<Application> app;
  QWidget* mainPage = nullptr;
  void SetUp() override { mainPage = platform->activePage(); }
};

TEST_F(QtApplicationTest, MainWindowHasItsTitleClientAreaAndElevenButtons) {
  ASSERT_EQ(platform->pageCount(), 1);
  EXPECT_EQ(platform->topLevel()->windowTitle(), QStringLiteral("Varnel Lottery Analyzer"));
  EXPECT_TRUE(platform->topLevel()->isVisible());
  QWidget* client = platform->activeClient();
  EXPECT_EQ(client->size(), QSize(640, 440));
  EXPECT_EQ(platform->topLevel()->minimumSize(), platform->topLevel()->maximumSize());

  struct Expected {
    int id;
    const char* text;
    QRect geometry;
  };
  const Expected expected[] = {
      {kFrequencyAnalyses, "Frequency Analyses", {10, 260, 229, 35}},
      {kRegressionAnalyses, "Regression Analyses", {30, 295, 229, 35}},
      {kConjunctionAnalyses, "Conjunction Analyses", {50, 330, 229, 35}},
      {kOverdueChart, "'OVERDUE' Chart", {70, 365, 229, 35}},
      {kFrequencyChart, "Frequency Chart", {90, 400, 229, 35}},
      {kPatterns, "Patterns", {399, 260, 229, 35}},
      {kSkippingHabitTable, "Skipping Habit Table", {379, 295, 229, 35}},
      {kArchivesAndTrendAnalyses, "Archives and Trend Analyses", {359, 330, 229, 35}},
      {kEnterNewOrChangeOldData, "Enter New or Change Old Data", {339, 365, 229, 35}},
      {kRandomGenerator, "Random Generator", {319, 400, 229, 35}},
      {kExitProgram, "Exit Program", {259, 260, 120, 70}},
  };
  const QList<QPushButton*> buttons = client->findChildren<QPushButton*>();
  ASSERT_EQ(buttons.size(), 11);
  for (int i = 0; i < 11; ++i) {
    const Expected& e = expected[i];
    QPushButton* button = buttons[i];  // in the order of creation
    EXPECT_EQ(button->property("varnelId").toInt(), e.id);
    EXPECT_EQ(button->text(), QString::fromLatin1(e.text));
    EXPECT_EQ(button->geometry(), e.geometry) << e.text;
    EXPECT_EQ(button->parentWidget(), client);
    EXPECT_FALSE(button->isDefault());
    EXPECT_FALSE(button->autoDefault());
    // Its text fits on it.
    EXPECT_LT(button->fontMetrics().horizontalAdvance(button->text()), e.geometry.width() - 8);
  }
}

TEST_F(QtApplicationTest, MainMenuHasAboutAndHelpAtTheRightEnd) {
  auto* bar = MainPage()->findChild<QMenuBar*>(QStringLiteral("menuBar"));
  ASSERT_NE(bar, nullptr);
  // One bar, so that Alt and the arrow keys reach both menus: "About", then "Help" after the
  // separator that puts it at the right end.
  ASSERT_EQ(bar->actions().size(), 3);
  EXPECT_TRUE(bar->actions()[1]->isSeparator());
  QMenu* about = bar->actions()[0]->menu();
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->title(), QStringLiteral("About"));
  ASSERT_EQ(about->actions().size(), 1);
  EXPECT_EQ(about->actions()[0]->text(), QStringLiteral("About Varnel Lottery Analyzer"));
  EXPECT_EQ(about->actions()[0]->property("varnelCommand").toInt(), kAboutVarnel);

  QMenu* help = bar->actions()[2]->menu();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->title(), QStringLiteral("Help"));
  const std::vector<std::pair<int, const char*>> items = {
      {kFrequencyAnalyzerHelp, "Frequency Analyzer Help"},
      {kRegressionAnalyzerHelp, "Regression Analyzer Help"},
      {kConjunctionAnalyzerHelp, "Conjunction Analyzer Help"},
      {kOverdueChartHelp, "'OVERDUE' Chart Help"},
      {kFrequencyChartHelp, "Frequency Chart Help"},
      {kPatternsHelp, "'Patterns' Help"},
      {kSkippingHabitTableHelp, "Skipping Habit Table Help"},
      {kArchivesAndTrendGraphHelp, "Archives and Trend Graph Help"},
      {kEnterNewOrChangeOldDataHelp, "Enter New or Change Old Data Help"},
      {kRandomGeneratorHelp, "Random Generator Help"}};
  ASSERT_EQ(help->actions().size(), static_cast<qsizetype>(items.size()));
  for (size_t i = 0; i < items.size(); ++i) {
    QAction* action = help->actions()[static_cast<qsizetype>(i)];
    EXPECT_EQ(action->property("varnelCommand").toInt(), items[i].first);
    EXPECT_EQ(action->text(), QString::fromLatin1(items[i].second));
    EXPECT_TRUE(action->isEnabled());
  }
  // "Help" stands at the right end of the bar, "About" at the left.
  const QRect helpAt = bar->actionGeometry(bar->actions()[2]);
  EXPECT_GE(helpAt.right(), bar->width() - 8);
  EXPECT_GT(helpAt.left(), bar->width() / 2);
  EXPECT_LT(bar->actionGeometry(bar->actions()[0]).left(), 20);
}

TEST_F(QtApplicationTest, MainWindowShowsItsPicture) {
  ASSERT_TRUE(QFile::exists(QStringLiteral(":/varnel/bitmap_1.png"))) << "BITMAP_1 is not built in";
  const QImage image = ActiveImage();
  const QImage picture =
      QImage(QStringLiteral(":/varnel/bitmap_1.png")).convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(image.copy(242, 37, 163, 179), picture);
  QImage rest = image;
  for (int y = 37; y < 216; ++y) {
    for (int x = 242; x < 405; ++x)
      rest.setPixel(x, y, 0xFFC0C0C0);
  }
  QImage grey(rest.size(), QImage::Format_RGB32);
  grey.fill(QColor(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(rest, grey);
}

// The pictures decoded when the program is built are their PNG files, pixel for pixel, the
// icon's transparent ones included, and the window icon is the icon's.
TEST_F(QtApplicationTest, TheBuiltInPicturesAreTheirPngFiles) {
  for (const char* name : {"bitmap_1", "vn_icon"}) {
    SCOPED_TRACE(name);
    const QString file = QStringLiteral(":/varnel/%1.png").arg(QLatin1String(name));
    ASSERT_TRUE(QFile::exists(file));
    const QImage builtIn = BuiltInImage(name);
    ASSERT_FALSE(builtIn.isNull());
    EXPECT_EQ(builtIn, QImage(file).convertToFormat(QImage::Format_ARGB32));
  }
  EXPECT_TRUE(BuiltInImage("bitmap_2").isNull());
  // A pixmap keeps its pixels premultiplied: the colour of a transparent one is gone.
  const QImage shown = QApplication::windowIcon().pixmap(32, 32).toImage();
  EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied),
            QImage(QStringLiteral(":/varnel/vn_icon.png"))
                .convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

TEST_F(QtApplicationTest, ALauncherGraysTheMainMenuAndExitRestoresTheMainPageUnchanged) {
  const QImage before = ActiveImage();
  for (int launcher : {kRandomGenerator, kPatterns}) {
    SCOPED_TRACE(launcher);
    FindButton(MainPage(), launcher)->click();
    Settle();
    ASSERT_EQ(platform->pageCount(), 2);
    QWidget* screen = platform->activePage();
    EXPECT_NE(screen, MainPage());
    EXPECT_EQ(app->state().screenState, launcher == kRandomGenerator ? 10 : 6);
    EXPECT_EQ(platform->topLevel()->windowTitle(),
              QString::fromStdString(app->activeWindow().title()));
    EXPECT_EQ(platform->activeClient()->size(), QSize(640, 440));
    for (int item : kMainMenuItems)
      EXPECT_FALSE(FindAction(MainPage(), item)->isEnabled()) << item;
    // The screen's own help item is available.
    QAction* help =
        FindAction(screen, launcher == kRandomGenerator ? kRandomGeneratorHelp : kPatternsHelp);
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isEnabled());
    // The main window's launchers are covered, and ignored if they are reached anyway.
    app->Command(app->mainWindow(), kExitProgram);
    EXPECT_TRUE(app->running());

    QPushButton* exit = FindButton(screen, kExit);
    ASSERT_NE(exit, nullptr);
    exit->click();
    Settle();
    ASSERT_EQ(platform->pageCount(), 1);
    EXPECT_EQ(platform->activePage(), MainPage());
    EXPECT_EQ(app->state().screenState, 0);
    EXPECT_EQ(platform->topLevel()->windowTitle(), QStringLiteral("Varnel Lottery Analyzer"));
    for (int item : kMainMenuItems)
      EXPECT_TRUE(FindAction(MainPage(), item)->isEnabled()) << item;
    EXPECT_EQ(ActiveImage(), before);
  }
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    paints += event->type() == QEvent::Paint;
    return false;
  }
};

// The screens whose paint ends with their changing part draw it in that paint, not as a drawing
// outside it that would ask for a second paint.
TEST_F(QtApplicationTest, APaintOfAScreenWithAChangingPartIsOnePaintEvent) {
  const std::vector<std::vector<int>> opened = {
      {kPatterns}, {kSkippingHabitTable}, {kEnterNewOrChangeOldData, kOpenView}};
  for (const std::vector<int>& steps : opened) {
    SCOPED_TRACE(steps.front());
    for (int id : steps) {
      app->Command(app->activeWindow(), id);
      Settle();
    }
    PaintCounter counter(platform->activeClient());
    RecordingSurface record;
    platform->SetRecorder(&record);
    app->Command(app->activeWindow(), kDraws65);  // repaints the chart area
    Settle();
    platform->SetRecorder(nullptr);
    EXPECT_FALSE(record.ops().empty());
    EXPECT_EQ(counter.paints, 1);
    while (app->windowCount() > 1) {
      app->Command(app->activeWindow(), app->windowCount() == 3 ? kExitView : kExit);
      Settle();
    }
  }
}

// The window manager's close button (Alt+F4 too) belongs to the active page: a screen's Exit,
// "Exit Program" on the main page.
TEST_F(QtApplicationTest, TheWindowManagersCloseButtonIsTheActiveWindowsExit) {
  FindButton(MainPage(), kFrequencyChart)->click();
  FindButton(platform->activePage(), kOpenView)->click();
  Settle();
  ASSERT_EQ(platform->pageCount(), 3);
  EXPECT_FALSE(platform->topLevel()->close());  // the view's Exit, kExitView: back to its selector
  Settle();
  EXPECT_EQ(platform->pageCount(), 2);
  EXPECT_EQ(app->state().screenState, 5);
  EXPECT_FALSE(platform->topLevel()->close());  // the selector's Exit, kExit
  Settle();
  EXPECT_EQ(platform->pageCount(), 1);
  EXPECT_EQ(app->state().screenState, 0);
  for (int item : kMainMenuItems)
    EXPECT_TRUE(FindAction(MainPage(), item)->isEnabled()) << item;
  EXPECT_TRUE(platform->topLevel()->isVisible());
  EXPECT_TRUE(app->running());

  EXPECT_TRUE(platform->topLevel()->close());
  EXPECT_FALSE(app->running());
  EXPECT_TRUE(platform->quitRequested());
}

TEST_F(QtApplicationTest, ExitProgramEndsTheProgram) {
  FindButton(MainPage(), kExitProgram)->click();
  Settle();
  EXPECT_FALSE(app->running());
  EXPECT_TRUE(platform->quitRequested());
  EXPECT_FALSE(platform->topLevel()->isVisible());
  EXPECT_EQ(platform->pageCount(), 0);
}

// Runs `open`; while the dialog it opens is up, `inspect` sees it and then closes it somehow.
void WithModalDialog(const std::function<void()>& open,
                     const std::function<void(QDialog&)>& inspect) {
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr) << "no modal dialog is up";
    seen = true;
    inspect(*dialog);
    // Whatever the inspection did, never leave the test hanging.
    if (dialog->isVisible()) {
      ADD_FAILURE() << "the dialog did not close";
      dialog->reject();
    }
  });
  open();
  EXPECT_TRUE(seen);
}

TEST_F(QtApplicationTest, EveryDialogOpensModallyAsDescribedAndClosesWithOk) {
  const QPoint client = platform->activeClient()->mapToGlobal(QPoint(0, 0));
  for (const DialogResource& resource : AllDialogs()) {
    SCOPED_TRACE(resource.name);
    const int command = CommandOf(resource.name);
    ASSERT_NE(command, 0);
    const DialogUnits du = DialogUnitsOf(DialogFont(resource));
    const DialogLayout layout = LayOutDialog(resource, DialogFont(resource));
    WithModalDialog([&] { app->Command(app->mainWindow(), command); },
                    [&](QDialog& dialog) {
                      EXPECT_EQ(dialog.objectName(), QString::fromStdString(resource.name));
                      EXPECT_EQ(dialog.windowTitle(), QString::fromLatin1(resource.caption));
                      EXPECT_TRUE(dialog.isModal());
                      EXPECT_EQ(dialog.size(), layout.size);
                      EXPECT_EQ(dialog.pos(), client + QPoint(du.X(resource.x), du.Y(resource.y)));
                      // Every text stands where the layout puts it, fits its rectangle,
                      // wrapped, and shows whole in the dialog.
                      for (QLabel* label : dialog.findChildren<QLabel*>()) {
                        if (label->text().isEmpty())
                          continue;
                        bool placed = false;
                        for (size_t i = 0; i < resource.controls.size(); ++i) {
                          placed = placed || (DialogText(resource.controls[i]) == label->text() &&
                                              layout.controls[i] == label->geometry());
                        }
                        EXPECT_TRUE(placed) << label->text().toStdString();
                        EXPECT_LE(label->heightForWidth(label->width()), label->height())
                            << label->text().toStdString();
                        const QRect used = label->fontMetrics().boundingRect(
                            label->geometry(), Qt::TextWordWrap | label->alignment(),
                            label->text());
                        EXPECT_TRUE(dialog.rect().contains(used)) << label->text().toStdString();
                      }
                      QPushButton* ok = dialog.findChild<QPushButton*>(QStringLiteral("button1"));
                      ASSERT_NE(ok, nullptr);
                      EXPECT_EQ(ok->text(), QStringLiteral("OK"));
                      EXPECT_EQ(ok->size(), QSize(du.X(40), du.Y(18)));
                      EXPECT_TRUE(dialog.rect().contains(ok->geometry()));
                      ok->click();
                      EXPECT_FALSE(dialog.isVisible());
                    });
  }
  EXPECT_EQ(platform->pageCount(), 1);
  EXPECT_TRUE(app->running());
}

TEST_F(QtApplicationTest, AboutDialogShowsTheIconInItsFrame) {
  WithModalDialog(
      [&] { app->Command(app->mainWindow(), kAboutVarnel); },
      [&](QDialog& dialog) {
        auto* icon = dialog.findChild<QLabel*>(QStringLiteral("icon"));
        ASSERT_NE(icon, nullptr);
        if (QFile::exists(QStringLiteral(":/varnel/vn_icon.png"))) {
          EXPECT_EQ(icon->pixmap().size(), QSize(32, 32));
        }
        EXPECT_EQ(dialog.findChildren<QFrame*>().size() - dialog.findChildren<QLabel*>().size(),
                  1);  // the black frame
        dialog.reject();
      });
}

TEST_F(QtApplicationTest, EnterAndEscapeCloseADialog) {
  for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
    WithModalDialog([&] { app->Command(app->mainWindow(), kFrequencyAnalyzerHelp); },
                    [&](QDialog& dialog) {
                      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                      QCoreApplication::sendEvent(&dialog, &press);
                      EXPECT_FALSE(dialog.isVisible()) << "key " << key;
                    });
  }
}

// The window icon has the desktop icon's sizes too once the first paint is done; they are not
// read at start.
TEST_F(QtApplicationTest, TheWindowIconHasEverySizeAfterTheFirstPaint) {
  const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
  for (const QSize size :
       {QSize(32, 32), QSize(48, 48), QSize(64, 64), QSize(128, 128), QSize(256, 256)}) {
    EXPECT_TRUE(sizes.contains(size)) << size.width();
  }
  EXPECT_EQ(QApplication::windowIcon().pixmap(QSize(256, 256)).size(), QSize(256, 256));
}

// After the first paint, the glyphs of the screens' texts are readied while the program is idle,
// so that the first open of a screen does not pay for them.
TEST_F(QtApplicationTest, TheGlyphsAreReadiedWhileIdleAfterTheFirstPaint) {
  QElapsedTimer clock;
  clock.start();
  while (QtSurface::WarmUpGlyphs(0) && clock.elapsed() < 20000)
    QCoreApplication::processEvents();
  EXPECT_FALSE(QtSurface::WarmUpGlyphs(0));
}

// The work the first paint does not need (reading the saved history) runs on the turn after the
// first paint, or, when an event comes first, before the windows see that event; once.
TEST(StartWork, RunsAfterTheFirstPaintOrBeforeAnEarlierEvent) {
  testing::TestApp();
  for (const bool eventFirst : {false, true}) {
    SCOPED_TRACE(eventFirst ? "a command first" : "no event");
    QtPlatform platform;
    Application app(platform, DrawHistory::Supplied(), ProgramScreens());
    platform.Attach(app);
    platform.SetClock(ClockReading{12, 34, 56, 78});
    DrawHistory saved = DrawHistory::Supplied();
    saved.StoreDraw(DrawHistory::kNextRow, {1, 2, 3, 4, 5});
    int runs = 0;
    int screenStateThen = -1;
    platform.RunAfterFirstPaint([&] {
      ++runs;
      screenStateThen = app.state().screenState;
      app.history() = saved;
    });
    app.Start();
    EXPECT_EQ(runs, 0);
    if (eventFirst) {
      // "Frequency Analyses" before any paint: the screen opens on the saved history.
      QPushButton* launcher = FindButton(platform.activePage(), kFrequencyAnalyses);
      ASSERT_NE(launcher, nullptr);
      launcher->click();
      EXPECT_EQ(runs, 1);
      EXPECT_EQ(screenStateThen, 0);
      EXPECT_EQ(app.state().screenState, 1);
    }
    Settle();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(app.history().drawCount(), 528);
    Settle();
    EXPECT_EQ(runs, 1);
    app.Command(app.activeWindow(), kExit);  // out of the screen, if one is open
    Settle();
  }
}

// Collects what a page's client area is asked to repaint, and counts its buttons' paints.
class PaintSpy : public QObject {
 public:
  explicit PaintSpy(QWidget* client) : client_(client) {
    client->installEventFilter(this);
    for (QPushButton* button : client->findChildren<QPushButton*>())
      button->installEventFilter(this);
  }
  QRegion clientRegion;
  int buttonPaints = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      if (watched == client_) {
        clientRegion += static_cast<QPaintEvent*>(event)->region();
      } else {
        ++buttonPaints;
      }
    }
    return false;
  }

 private:
  QWidget* client_;
};

// The screens that draw at once: what changed in the picture reaches the screen, and nothing
// else is painted again, the buttons least of all; at every zoom, where the zoom puts it, and the
// picture is what the page paints afresh. So what the screen shows is a fresh paint too.
TEST_F(QtApplicationTest, AnImmediateDrawingRepaintsWhatItDrewAndNoButton) {
  struct Case {
    const char* what;
    std::vector<int> open;
    int command;   // sent to the screen, or 0 for a click
    QPoint click;  // in client coordinates
  };
  const Case cases[] = {
      {"a step on the date selector", {kFrequencyChart}, kOneDrawBack, {}},
      {"a step on the data-entry selector", {kEnterNewOrChangeOldData}, kEightDrawsBack, {}},
      {"a click on Patterns", {kPatterns}, 0, {300, 154}},
      {"Number UP on the Skipping Habit Table", {kSkippingHabitTable}, kNumberUp, {}},
      {"a click on the data-entry grid",
       {kEnterNewOrChangeOldData, kOneDrawAhead, kOpenView},
       0,
       {70, 160}},
  };
  for (const double zoom : {1.0, 1.5, 2.0}) {
    platform->SetZoom(zoom);
    Settle();
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.what << " at " << zoom);
      for (int id : c.open)
        app->Command(app->activeWindow(), id);
      Settle();
      QWidget* client = platform->activeClient();
      client->repaint();  // nothing is left due
      const QImage before = *platform->activeImage();
      PaintSpy spy(client);
      if (c.command != 0) {
        app->Command(app->activeWindow(), c.command);
      } else {
        // The middle of the client pixel's device pixels, in the widget's coordinates.
        const QRectF device(
            PixelScale(zoom * client->devicePixelRatioF()).Rect(QRect(c.click, QSize(1, 1))));
        const QPointF at = device.center() / client->devicePixelRatioF();
        QMouseEvent press(QEvent::MouseButtonPress, at, client->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(client, &press);
      }
      Settle();
      const QImage after = *platform->activeImage();
      // The picture is laid one pixel to a device pixel on screens of any pixel ratio.
      const double ratio = client->devicePixelRatioF();
      ASSERT_EQ(after.size(), PixelScale(zoom * ratio).Size(QSize(kClientWidth, kClientHeight)));
      int changed = 0;
      int stale = 0;
      for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
          if (after.pixel(x, y) != before.pixel(x, y)) {
            ++changed;
            const QPoint shownAt(static_cast<int>(std::floor((x + 0.5) / ratio)),
                                 static_cast<int>(std::floor((y + 0.5) / ratio)));
            if (!spy.clientRegion.contains(shownAt))
              ++stale;
          }
        }
      }
      EXPECT_GT(changed, 0);
      EXPECT_EQ(stale, 0) << "pixels drawn but not shown";
      EXPECT_EQ(spy.buttonPaints, 0);
      EXPECT_FALSE(QRegion(client->rect()).subtracted(spy.clientRegion).isEmpty())
          << "the whole client area was painted again";
      // A fresh paint of the page, its immediate drawing included, on a cleared picture.
      platform->PaintFresh();
      EXPECT_EQ(after, *platform->activeImage());
      while (app->windowCount() > 1)
        app->Command(app->activeWindow(), app->state().screenState > 10 ? kExitView : kExit);
      Settle();
    }
  }
}

// A screen of this test only: paints the whole client area in a colour that changes with every
// paint, and draws a small red frame at once where it is clicked.
class ProbeScreen : public ScreenWindow {
 public:
  ProbeScreen(Application& app, int state) : ScreenWindow(app, state, "Probe", "menu1") {
    AddButton({kExit, "Exit", 7, 395, 625, 40});
  }
  void Paint(Surface& surface) override {
    ++paints;
    const Color color{0, static_cast<std::uint8_t>(40 * paints), 0};
    surface.Line(0, 220, 640, 220, PenStyle::kSolid, 440, color);  // the whole client area
  }
  void LeftButtonDown(int x, int y) override {
    DrawNow([&](Surface& s) { s.Frame(x, y, x + 10, y + 10, 1, colors::kRed); });
  }
  int paints = 0;
};

class QtProbeTest : public QtApplicationTest {
 protected:
  QtProbeTest() : QtApplicationTest(Probes()) {}

  static const ScreenRegistry& Probes() {
    static const ScreenRegistry probes = testing_support::WithScreens(
        ProgramScreens(), [](Application& a, int state) -> std::unique_ptr<MainWindow> {
          return std::make_unique<ProbeScreen>(a, state);
        });
    return probes;
  }
};

TEST_F(QtProbeTest, APaintRunsForWhatIsDueWithoutErasingAndImmediateDrawingShowsAtOnce) {
  FindButton(MainPage(), kFrequencyAnalyses)->click();
  Settle();
  auto& probe = static_cast<ProbeScreen&>(app->activeWindow());
  QImage image = ActiveImage();
  EXPECT_EQ(probe.paints, 1);
  EXPECT_EQ(image.pixel(300, 200), qRgb(0, 40, 0));
  EXPECT_EQ(image.pixel(300, 420), qRgb(0, 40, 0));  // the whole client area was due

  probe.InvalidateChartArea();
  image = ActiveImage();
  EXPECT_EQ(probe.paints, 2);
  EXPECT_EQ(image.pixel(3, 3), qRgb(0, 80, 0));
  EXPECT_EQ(image.pixel(636, 393), qRgb(0, 80, 0));
  EXPECT_EQ(image.pixel(2, 3), qRgb(0, 40, 0));      // outside (3,3)-(637,394): not repainted,
  EXPECT_EQ(image.pixel(300, 394), qRgb(0, 40, 0));  // and not erased either

  // A click draws at once, outside any paint.
  QWidget* client = platform->activeClient();
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(100, 50),
                    client->mapToGlobal(QPointF(100, 50)), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(client, &press);
  EXPECT_EQ(platform->activeImage()->pixel(100, 50), qRgb(255, 0, 0));
  EXPECT_EQ(platform->activeImage()->pixel(105, 55), qRgb(0, 80, 0));
  EXPECT_EQ(probe.paints, 2);

  // What is recorded: the last paint, then the immediate drawing after it.
  RecordingSurface record;
  platform->SetRecorder(&record);
  probe.InvalidateChartArea();
  platform->PaintDue();
  QCoreApplication::sendEvent(client, &press);
  EXPECT_EQ(record.ops(), (std::vector<std::string>{"line 0 220 640 220 solid 440 #007800",
                                                    "frame 100 50 110 60 1 #FF0000"}));
  platform->SetRecorder(nullptr);
}

class QtKeysTest : public QtApplicationTest {
 protected:
  void SetUp() override {
    QtApplicationTest::SetUp();
    platform->topLevel()->activateWindow();
    Settle();
  }
  // Types `key` as the keyboard would: to the open menu, or to the widget that has the focus.
  // (Without a window manager nothing gives the window back its focus when a dialog closes.)
  void Type(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    if (QApplication::activePopupWidget() == nullptr && QApplication::focusWidget() == nullptr) {
      platform->topLevel()->activateWindow();
      Settle();
    }
    QWidget* target = QApplication::activePopupWidget();
    if (target == nullptr)
      target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr) << "nothing has the keyboard focus";
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
  }
  void Open(std::initializer_list<int> buttons) {
    for (int id : buttons) {
      FindButton(platform->activePage(), id)->click();
      Settle();
    }
  }
};

TEST_F(QtKeysTest, EscapeIsTheScreensExitF1ItsHelpAndCtrlQEndsFromTheMainWindowOnly) {
  Type(Qt::Key_Escape);  // nothing on the main window
  Open({kFrequencyChart, kOpenView});
  ASSERT_EQ(app->state().screenState, 11);
  WithModalDialog([&] { Type(Qt::Key_F1); },
                  [](QDialog& dialog) {
                    EXPECT_EQ(dialog.objectName(), QStringLiteral("DIALOG_5B"));
                    dialog.reject();
                  });
  Type(Qt::Key_Q, Qt::ControlModifier);  // ignored while a screen is open
  EXPECT_TRUE(app->running());
  Type(Qt::Key_Escape);
  Settle();
  EXPECT_EQ(app->state().screenState, 5);
  Type(Qt::Key_Escape);
  Settle();
  EXPECT_EQ(app->state().screenState, 0);
  ASSERT_EQ(platform->pageCount(), 1);
  // The main window's Help menu offers ten dialogs: F1 opens the menu.
  Type(Qt::Key_F1);
  Settle();
  auto* bar = MainPage()->findChild<QMenuBar*>(QStringLiteral("menuBar"));
  ASSERT_NE(bar, nullptr);
  QWidget* popup = QApplication::activePopupWidget();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup, bar->actions().back()->menu());
  Type(Qt::Key_Escape);  // closes the menu only
  Settle();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_TRUE(app->running());
  Type(Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(app->running());
  EXPECT_TRUE(platform->quitRequested());
}

TEST_F(QtKeysTest, EnterAndReturnPressTheFocusedButton) {
  FindButton(MainPage(), kRandomGenerator)->setFocus();
  Type(Qt::Key_Return);
  Settle();
  ASSERT_EQ(app->state().screenState, 10);
  FindButton(platform->activePage(), kExit)->setFocus();
  Type(Qt::Key_Enter, Qt::KeypadModifier);
  Settle();
  EXPECT_EQ(app->state().screenState, 0);
}

// Alt, then the arrow keys, reach every menu, "Help" at the right end included.
TEST_F(QtKeysTest, AltAndTheArrowKeysReachTheHelpMenu) {
  auto altClick = [] {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyPress(target, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(target, Qt::Key_Alt, Qt::NoModifier);
  };
  auto* mainBar = MainPage()->findChild<QMenuBar*>(QStringLiteral("menuBar"));
  altClick();
  EXPECT_EQ(mainBar->activeAction(), mainBar->actions().front());  // "About"
  Type(Qt::Key_Right);
  EXPECT_EQ(mainBar->activeAction(), mainBar->actions().back());  // "Help"
  Type(Qt::Key_Escape);
  Settle();

  Open({kFrequencyAnalyses});  // a screen whose only menu is "Help"
  auto* bar = platform->activePage()->findChild<QMenuBar*>(QStringLiteral("menuBar"));
  ASSERT_NE(bar, nullptr);
  altClick();
  ASSERT_EQ(bar->activeAction(), bar->actions().back());
  EXPECT_EQ(bar->activeAction()->text(), QStringLiteral("Help"));
  Type(Qt::Key_Down);  // opens it
  Settle();
  ASSERT_NE(QApplication::activePopupWidget(), nullptr);
  WithModalDialog([&] { Type(Qt::Key_Return); },
                  [](QDialog& dialog) {
                    EXPECT_EQ(dialog.objectName(), QStringLiteral("DIALOG_1"));
                    dialog.reject();
                  });
}

// After every key the data-entry screen shows what a fresh paint of its state shows, the entry
// going from invalid to valid and back.
// The calendar's keys as the keyboard sends them: Page Up from Tuesday February 25, 1997 (the
// newest draw) is the draw nearest Saturday January 25, Friday the 24th (508), then Tuesday
// December 24, 1996 (494); Page Down and the arrows step back the same way.
TEST_F(QtKeysTest, ThePageKeysAndArrowsMoveTheCalendar) {
  Open({kFrequencyChart});
  ASSERT_EQ(QApplication::focusWidget(), platform->activeClient());
  ASSERT_EQ(app->state().selectedDraw, 526);
  const std::pair<int, int> steps[] = {{Qt::Key_PageUp, 508},
                                       {Qt::Key_PageUp, 494},
                                       {Qt::Key_PageDown, 508},
                                       {Qt::Key_Right, 509},
                                       {Qt::Key_Left, 508}};
  for (const auto& [key, draw] : steps) {
    SCOPED_TRACE(key);
    Type(key);
    EXPECT_EQ(app->state().selectedDraw, draw);
    const QImage shown = ActiveImage();
    platform->PaintFresh();
    EXPECT_EQ(shown, *platform->activeImage());
  }
}

TEST_F(QtKeysTest, TheDataEntryGridFromTheKeyboardLeavesNoStalePixel) {
  Open({kEnterNewOrChangeOldData, kOneDrawAhead, kOpenView});  // the next draw: nothing chosen yet
  ASSERT_EQ(app->state().screenState, 13);
  ASSERT_EQ(QApplication::focusWidget(), platform->activeClient());
  const QImage before = ActiveImage();
  const int keys[] = {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Space, Qt::Key_Down,
                      Qt::Key_Space, Qt::Key_Space, Qt::Key_Left, Qt::Key_Left,  Qt::Key_2,
                      Qt::Key_5,     Qt::Key_3,     Qt::Key_9,    Qt::Key_7,     Qt::Key_Up,
                      Qt::Key_1,     Qt::Key_Space, Qt::Key_3,    Qt::Key_8,     Qt::Key_Left};
  int step = 0;
  auto typeAndCompare = [&](int key) {
    SCOPED_TRACE(step++);
    Type(key);
    const QImage shown = ActiveImage();
    platform->PaintFresh();
    EXPECT_EQ(shown, *platform->activeImage());
  };
  for (int key : keys)
    typeAndCompare(key);
  EXPECT_NE(*platform->activeImage(), before);
  // The cursor went on from 38 to 31, the outline of whose cell is magenta.
  EXPECT_EQ(platform->activeImage()->pixel(54 + 41 * 4 + 18, 141 + 39 * 2), qRgb(255, 0, 255));
  EXPECT_EQ(platform->activeImage()->pixel(54 + 41 * 5 + 18, 141 + 39 * 2), qRgb(0, 0, 127));
  // 7 out (the entry is no longer valid) and back in.
  typeAndCompare(Qt::Key_7);
  typeAndCompare(Qt::Key_7);
  // 9, 25, 39, 7 and 1 are chosen: Enter saves them as the new draw and returns to the selector.
  // (This platform has nowhere to keep the history, which it says instead of asking.)
  std::vector<std::string> told;
  platform->SetMessageHandler(
      [&](std::string_view, std::string_view text) { told.emplace_back(text); });
  Type(Qt::Key_Return);
  Settle();
  EXPECT_EQ(app->state().screenState, 7);
  ASSERT_EQ(app->history().drawCount(), 528);
  EXPECT_EQ(app->history().Archive(527), (Draw{{1, 7, 9, 25, 39}}));
  EXPECT_EQ(told.size(), 1u);
}

TEST_F(QtApplicationTest, BringToFrontRestoresAMinimizedWindow) {
  QWidget* top = platform->topLevel();
  top->showMinimized();
  Settle();
  ASSERT_TRUE(top->windowState() & Qt::WindowMinimized);
  platform->BringToFront();
  Settle();
  EXPECT_FALSE(top->windowState() & Qt::WindowMinimized);
  EXPECT_TRUE(top->isVisible());
  EXPECT_TRUE(top->isActiveWindow());
}

// The window opens in the middle of the screen the first time and where it was left later.
TEST(QtWindowPlace, TheWindowComesBackWhereTheUserLeftIt) {
  testing::TestApp();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QSettings settings(dir.filePath(QStringLiteral("place.ini")), QSettings::IniFormat);
  auto run = [&](const std::function<void(QWidget*)>& body) {
    QtPlatform platform;
    platform.SetPlaceSettings(&settings);
    Application app(platform, DrawHistory::Supplied(), ProgramScreens());
    platform.Attach(app);
    app.Start();
    Settle();
    body(platform.topLevel());
    app.Command(app.mainWindow(), kExitProgram);
    Settle();
  };
  run([](QWidget* top) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE((top->frameGeometry().center() - screen.center()).manhattanLength(), 40)
        << "first start: centred";
    top->move(123, 77);
    Settle();
  });
  ASSERT_TRUE(settings.contains(QStringLiteral("window/geometry")));
  run([](QWidget* top) { EXPECT_EQ(top->pos(), QPoint(123, 77)); });
}

}  // namespace
}  // namespace varnel::qt
