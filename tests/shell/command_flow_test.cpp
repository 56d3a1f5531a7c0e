/*
 * Drives a whole Application through commands on a fake platform and checks what follows: which
 * windows are open, the shared state, grayed menu items, repaint rectangles and dialogs. Probe
 * screens stand in for real ones, so the tests judge the shell's routing and not what a screen
 * computes. A command enters through a window, the application changes the state or opens, closes
 * or notifies a screen, and the probe writes any internal command it accepts to a log owned by the
 * fixture. Tests clear that log and the recorded rectangles just before the step they measure, so
 * that earlier steps don't count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/program_screens.h"
#include "shell/application.h"
#include "shell/command_ids.h"
#include "shell/resources/dialogs.h"
#include "support/fake_platform.h"
#include "support/probe_screens.h"

namespace varnel {
namespace {

using namespace commands;

// A screen that exists only here: it takes whatever ScreenState it is built for and records the
// internal commands it receives. Selectors (5, 7, 8) handle CmCalendarUpdate; views don't.
class ProbeScreen : public ScreenWindow {
 public:
  ProbeScreen(Application& app, int screenState, std::vector<int>& log)
      : ScreenWindow(app, screenState, "Probe " + std::to_string(screenState), "menu1"),
        screenState_(screenState),
        log_(log) {
    AddButton({kExit, "Exit", 7, 395, 625, 40});
    // The probe must leave the shared state as a browsable selector would. With the supplied 527
    // draws, screen 5 starts on the last draw, index 526, and screen 8 on index 0.
    if (screenState == 5 || screenState == 8) {
      state().browseLimit = history().drawCount();
      state().selectedDraw = screenState == 5 ? history().drawCount() - 1 : 0;
    }
    // Screen 7 also starts on the last draw, with entryBase one past it: 527 when selectedDraw is
    // 526.
    if (screenState == 7) {
      state().recentPos = 260;
      state().entryBase = history().drawCount();
      state().selectedDraw = history().drawCount() - 1;
    }
  }
  // Like the Skipping Habit Table, state 9 redraws its selection by its internal command.
  int SelectionUpdateCommand() const override { return screenState_ == 9 ? CmSkipTableUpdate : 0; }
  // A refusal returns false before anything is logged, so the log names only the screen that
  // accepted the command. That is how a test can tell that a view passed CmCalendarUpdate on to
  // its owner.
  bool InternalCommand(int id) override {
    const bool selector = screenState_ == 5 || screenState_ == 7 || screenState_ == 8;
    if (id == CmCalendarUpdate && !selector)
      return false;
    // What the handler sees tells the test that it ran before the sender went on.
    log_.push_back(id * 100 + screenState_);
    return true;
  }

 private:
  int screenState_;
  // Refers to the fixture's vector, so entries outlive the screen that wrote them, but the vector
  // must outlive every probe.
  std::vector<int>& log_;
};

// GoogleTest builds a new fixture for each test, so each one begins with a started application,
// only the main window open and an empty log.
class CommandFlow : public ::testing::Test {
 protected:
  CommandFlow()
      : probes(testing_support::WithScreens(
            ProgramScreens(),
            [this](Application& a, int s) { return std::make_unique<ProbeScreen>(a, s, log); })),
        app(platform, DrawHistory::Supplied(), probes) {
    // The clock has to be set before Start, which draws the random set from its reading; the first
    // test expects exact numbers.
    platform.clock = {0, 0, 0, 0};
    app.Start();
  }

  void Press(int id) { app.Command(app.activeWindow(), id); }
  // The argument counts down from the top window. With three windows open it is 2, which reaches
  // the main window at the bottom.
  FakeHost& MainHost() { return platform.Top(platform.open() - 1); }
  bool MainMenuEnabled() {
    for (int id :
         {kAboutVarnel, kFrequencyAnalyzerHelp, kRegressionAnalyzerHelp, kConjunctionAnalyzerHelp,
          kOverdueChartHelp, kFrequencyChartHelp, kPatternsHelp, kEnterNewOrChangeOldDataHelp,
          kArchivesAndTrendGraphHelp, kSkippingHabitTableHelp, kRandomGeneratorHelp}) {
      if (!MainHost().IsEnabled(id))
        return false;
    }
    return true;
  }
  // Not the opposite of MainMenuEnabled: if only some of the items are grayed, both return false,
  // so a half-updated menu fails either check.
  bool MainMenuGrayed() {
    for (int id :
         {kAboutVarnel, kFrequencyAnalyzerHelp, kRegressionAnalyzerHelp, kConjunctionAnalyzerHelp,
          kOverdueChartHelp, kFrequencyChartHelp, kPatternsHelp, kEnterNewOrChangeOldDataHelp,
          kArchivesAndTrendGraphHelp, kSkippingHabitTableHelp, kRandomGeneratorHelp}) {
      if (MainHost().IsEnabled(id))
        return false;
    }
    return true;
  }
  SharedState& s() { return app.state(); }

  // The order of these members matters. The application is built from the platform and the
  // registry, so it comes last and is destroyed first, while the log its probes write to still
  // exists.
  std::vector<int> log;
  ScreenRegistry probes;
  FakePlatform platform;
  Application app;
};

TEST_F(CommandFlow, StartPreparesTheSharedStateAndTheMainWindow) {
  EXPECT_EQ(s().screenState, 0);
  EXPECT_EQ(s().testedNumber, 1);
  EXPECT_EQ(app.history().drawCount(), 527);
  // Archive counts from 0, so 526 is the last of 527 draws; position 260 of the recent draws must
  // be that same draw.
  EXPECT_EQ(app.history().Recent(260), app.history().Archive(526));
  EXPECT_EQ(s().randomSet, (RandomSet{1, 2, 34, 8, 11}));  // drawn at the clock reading 0
  MainWindow& main = app.mainWindow();
  EXPECT_EQ(main.title(), "Varnel Lottery Analyzer");
  EXPECT_EQ(main.menu().name, "menum");
  // Written out because the buttons don't follow id order: kSkippingHabitTable (1008) stands
  // before 1007 and 1006.
  const std::vector<int> order = {kFrequencyAnalyses,
                                  kRegressionAnalyses,
                                  kConjunctionAnalyses,
                                  kOverdueChart,
                                  kFrequencyChart,
                                  kPatterns,
                                  kSkippingHabitTable,
                                  kArchivesAndTrendAnalyses,
                                  kEnterNewOrChangeOldData,
                                  kRandomGenerator,
                                  kExitProgram};
  // Stops the test on a wrong count, since the loop below indexes the buttons by this list.
  ASSERT_EQ(main.buttons().size(), order.size());
  for (std::size_t i = 0; i < order.size(); ++i)
    EXPECT_EQ(main.buttons()[i].id, order[i]);
  EXPECT_EQ(main.buttons()[10].text, "Exit Program");
  ASSERT_TRUE(platform.PaintDue(app));
  EXPECT_EQ(platform.Top().painted.ops(), std::vector<std::string>{"bitmap BITMAP_1 242 37"});
}

TEST_F(CommandFlow, EachLauncherOpensItsScreenAndExitReturns) {
  // Indexed by the launcher's distance from kFrequencyAnalyses, which needs the launcher ids to be
  // consecutive: 1006 - 1000 = 6 gives screen 7.
  const int opened[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  for (int launcher = kFrequencyAnalyses; launcher <= kRandomGenerator; ++launcher) {
    SCOPED_TRACE(launcher);
    Press(launcher);
    ASSERT_EQ(app.windowCount(), 2);
    EXPECT_EQ(s().screenState, opened[launcher - kFrequencyAnalyses]);
    EXPECT_EQ(app.activeWindow().owner(), &app.mainWindow());
    EXPECT_TRUE(MainMenuGrayed());
    // Opening the screen may have left rectangles here; clearing them leaves only what Exit
    // causes.
    MainHost().invalidated.clear();
    Press(kExit);
    EXPECT_EQ(app.windowCount(), 1);
    EXPECT_EQ(s().screenState, 0);
    EXPECT_TRUE(MainMenuEnabled());
    // The main window comes back whole.
    EXPECT_EQ(MainHost().invalidated, (std::vector<Rect>{{0, 0, 640, 440}}));
  }
}

TEST_F(CommandFlow, LaunchersAndExitProgramAreIgnoredWhileAScreenIsOpen) {
  Press(kConjunctionAnalyses);
  // Runs through 1000 to 1010, each sent from both windows, because neither route may open a
  // second screen or quit.
  for (int id = kFrequencyAnalyses; id <= kExitProgram; ++id) {
    app.Command(app.mainWindow(), id);  // the main window's own buttons
    app.Command(app.activeWindow(), id);
  }
  EXPECT_EQ(app.windowCount(), 2);
  EXPECT_EQ(s().screenState, 3);
  EXPECT_FALSE(platform.quit);
  Press(kExit);
  // The same command now quits, which shows that it was the open screen that held it back.
  Press(kExitProgram);
  EXPECT_TRUE(platform.quit);
  EXPECT_FALSE(app.running());
}

TEST_F(CommandFlow, SelectorViewsOpenAndReturnWithTheirMenuItems) {
  struct Case {
    int launcher;
    int selector;
    int view;
    int helpItem;
    bool stepItems;
  };
  for (const Case c : {Case{kFrequencyChart, 5, 11, kChartSelectDateHelp, true},
                       Case{kArchivesAndTrendAnalyses, 8, 12, kGraphSelectDateHelp, true},
                       Case{kEnterNewOrChangeOldData, 7, 13, kEntrySelectDateHelp, false}}) {
    SCOPED_TRACE(c.selector);
    Press(c.launcher);
    // Kept now because Top() will mean the view once kOpenView has run, and the checks below still
    // need the selector.
    FakeHost& selector = platform.Top();
    const int selected = s().selectedDraw;
    app.Command(app.mainWindow(), kOpenView);  // only the selector opens its view
    ASSERT_EQ(app.windowCount(), 2);
    Press(kOpenView);
    ASSERT_EQ(app.windowCount(), 3);
    EXPECT_EQ(s().screenState, c.view);
    EXPECT_FALSE(selector.IsEnabled(c.helpItem));
    // True only when both step items are grayed. For selector 7 the expected false means that at
    // least one of them stays enabled.
    EXPECT_EQ(!selector.IsEnabled(kGoBack100) && !selector.IsEnabled(kGoForward1000), c.stepItems);
    // The selector beneath ignores its own Exit, its navigation and a second kOpenView, and neither
    // it nor the main window leaves by the view's Exit.
    for (int id : {kExit, kOneDrawBack, kLastEnteredDraw, kGoBack100, kOpenView, kExitView}) {
      app.Command(selector.window(), id);
      app.Command(app.mainWindow(), id);
    }
    EXPECT_EQ(app.windowCount(), 3);
    EXPECT_EQ(s().screenState, c.view);
    EXPECT_EQ(s().selectedDraw, selected);
    selector.invalidated.clear();
    Press(kExitView);
    ASSERT_EQ(app.windowCount(), 2);
    EXPECT_EQ(s().screenState, c.selector);
    EXPECT_TRUE(selector.IsEnabled(c.helpItem));
    EXPECT_TRUE(selector.IsEnabled(kGoBack100) && selector.IsEnabled(kGoForward1000));
    EXPECT_EQ(selector.invalidated, (std::vector<Rect>{{0, 0, 640, 440}}));
    // The draw chosen in the selector must survive the round trip through the view.
    EXPECT_EQ(s().selectedDraw, selected);
    Press(kExit);
    ASSERT_EQ(s().screenState, 0);
  }
}

TEST_F(CommandFlow, TestedNumberAndPeriodCommandsRedrawTheRightWay) {
  struct Case {
    int screenLauncher;
    int command;
    int testedBefore;
    int testedAfter;
    int periodAfter;  // 0: unchanged
  };
  // Numbers run from 1 to 39 and wrap at both ends, so down from 1 gives 39 and up from 39 gives
  // 1. A direct choice is an offset from kNumberToTest1: 601 + 29 = 630 selects 30.
  const Case cases[] = {
      {kRegressionAnalyses, kNumberDown, 1, 39, 0},
      {kRegressionAnalyses, kNumberUp, 39, 1, 0},
      {kRegressionAnalyses, kNumberDown, 20, 19, 0},
      {kRegressionAnalyses, kNumberToTest1 + (30 - 1), 5, 30, 0},
      {kSkippingHabitTable, kNumberUp, 39, 1, 0},
      {kSkippingHabitTable, kNumberDown, 1, 39, 0},
      {kSkippingHabitTable, kNumberToTest1 + (7 - 1), 5, 7, 0},
      {kSkippingHabitTable, kSinceJanuary17, 5, 5, 6},
      {kSkippingHabitTable, kPast130Draws, 5, 5, 2},
      {kFrequencyAnalyses, kDraws65, 5, 5, 3},
      {kSkippingHabitTable, kDraws15, 5, 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Press(c.screenLauncher);
    // Set after the screen has opened, so the command is sure to start from this value.
    s().testedNumber = c.testedBefore;
    platform.Top().invalidated.clear();
    log.clear();
    Press(c.command);
    EXPECT_EQ(s().testedNumber, c.testedAfter);
    if (c.periodAfter) {
      EXPECT_EQ(s().timePeriod, c.periodAfter);
    }
    // On the Skipping Habit Table the menus and Number buttons update the table at once;
    // period buttons and every other screen repaint the chart area.
    const bool skipUpdate =
        s().screenState == 9 && !(c.command >= kDraws260 && c.command <= kDraws15);
    // kPast130Draws (102) lies outside 717 to 721, so on screen 9 it counts as a menu command and
    // expects the log entry 11117 * 100 + 9 = 1111709. kDraws15 (721) lies inside and expects a
    // repaint.
    if (skipUpdate) {
      EXPECT_EQ(log, std::vector<int>{CmSkipTableUpdate * 100 + 9});
      EXPECT_TRUE(platform.Top().invalidated.empty());
    } else {
      EXPECT_TRUE(log.empty());
      EXPECT_EQ(platform.Top().invalidated, (std::vector<Rect>{{3, 3, 637, 394}}));
    }
    // The next case's launcher would be ignored if this screen were still open.
    Press(kExit);
  }
  // The tested number outlives the screen that chose it.
  Press(kRegressionAnalyses);
  Press(kNumberToTest1 + (10 - 1));
  Press(kExit);
  Press(kSkippingHabitTable);
  EXPECT_EQ(s().testedNumber, 10);
}

TEST_F(CommandFlow, InternalCommandsReachTheActiveScreenOrItsOwner) {
  Press(kFrequencyChart);  // selector 5
  app.SendInternal(CmPatternsUpdate);
  EXPECT_EQ(log, std::vector<int>{CmPatternsUpdate * 100 + 5});
  Press(kOpenView);  // view 11 over it: it has no calendar, so the selector's handler runs
  log.clear();
  app.SendInternal(CmCalendarUpdate);
  EXPECT_EQ(log, std::vector<int>{CmCalendarUpdate * 100 + 5});
  log.clear();
  // The view accepts this one itself, as probes refuse only CmCalendarUpdate, so the entry ends in
  // 11 and not in the selector's 5.
  Press(CmSkipTableUpdate);  // an internal id arriving as a command goes the same way
  EXPECT_EQ(log, std::vector<int>{CmSkipTableUpdate * 100 + 11});
}

TEST_F(CommandFlow, MenuCommandsOpenTheirDialogsOnTheirWindow) {
  app.Command(app.mainWindow(), kAboutVarnel);
  EXPECT_EQ(MainHost().dialogs, std::vector<std::string>{"ABOUT"});
  Press(kPatterns);
  // Three of these help items belong to other screens, yet each dialog must open on the window
  // that got the command, in the order pressed.
  for (int id : {kPatternsHelp, kChartSelectDateHelp, kGraphViewHelp, kRandomGeneratorHelp})
    Press(id);
  EXPECT_EQ(platform.Top().dialogs,
            (std::vector<std::string>{"DIALOG_6", "DIALOG_5A", "DIALOG_8B", "DIALOG_0"}));
  // Still only ABOUT: none of the four dialogs went to the main window beneath.
  EXPECT_EQ(MainHost().dialogs.size(), 1u);
}

}  // namespace
}  // namespace varnel
